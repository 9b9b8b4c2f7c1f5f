// Tasks from links: the add link of an e-mailed task (name, note, type)
// makes an Inbox task; any other link becomes a task that keeps the link.
// Links come from outside (any page or mail): they only ever make a task.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAHtmlSanitizer.h"
#include "core/XAQMLHelper.h"
#include "exchange/XADropParser.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

namespace {
const QString kInbox = SpecialList::Inbox;
}

void AIActionDockWidget::addNewItem(QUrl url, QString title)
{
    xaDebug() << "AIActionDockWidget::addNewItem";
    _lastOutsideAddSaved = true;
    const XADropParser::AddLink addLink = XADropParser::parseAddLink(url);
    if (addLink.schemeLink) {
        if (!addLink.addForm) {
            xaDebug() << "not an add link; ignored";
            return;
        }
        xaDebug() << "NAME: " << addLink.name.left(200) << "note length" << addLink.note.size();
        if (!addLink.name.isEmpty())
            osRequestedAdd(addLink.name, addLink.note, addLink.html);
        xaDebug() << "Add new Item as Sibling completed 1.";
        return;
    }

    ActionModel *model = this->model();
    AIActionMapWidget *map = _mapWidget;
    const QString text = url.toString();
    if (!model || !map || text.isEmpty())
        return;
    QString name = XAHelper::plainTaskName(title.isEmpty() ? text : title);
    name = name.left(XADropParser::maxAddLinkNameChars);
    xaDebug() << "AIActionDockWidget::addNewItem title=" << name.left(200);
    // A file link from outside is kept as the task's name only: no file is
    // read for a link nobody dropped.
    const QString link = url.isLocalFile() ? QString() : text;
    QString context;
    const QString target = quickAddTarget(_currentSelectionUID, &context);
    const bool projectList = target == _currentSelectionUID && _currentLoadFlag != ActionModel::LoadByContextUID;
    const QModelIndex reference = projectList ? map->currentIndex() : QModelIndex();
    const QString uid = model->appendRowAsSibling(-1, reference, -1, name, link, QString(),
                                                  projectList ? QString() : target, true);
    _lastOutsideAddSaved = !uid.isEmpty();
    if (!uid.isEmpty() && !context.isEmpty())
        model->addContextToUID(context, uid, QString());
    if (!model->lastAttachmentError.isEmpty()) {
        const QString error = model->lastAttachmentError;
        model->lastAttachmentError.clear();
        XAQMLHelper dialog;
        dialog.execSimpleDialogWithCloseButton(tr("Error Processing Drop"), error);
    }
    emit itemCountInListChanged(QString(), QString());
    emit itemSelectionChanged(model->indexForUID(uid, QString()), true, true);
    xaDebug() << "Add new Item as Sibling completed 1.";
}

bool AIActionDockWidget::osRequestedAdd(QString title, QString note, bool noteIsHTML)
{
    xaDebug() << "AIActionDockWidget::osRequestedAdd" << title.left(200) << "note length" << note.size();
    _lastOutsideAddSaved = false;
    ActionModel *model = this->model();
    if (!model || title.isEmpty())
        return false;
    // A rich-text note from outside keeps no scripts and loads nothing.
    if (noteIsHTML && !note.isEmpty())
        note = XAHtmlSanitizer::sanitize(note);
    // The note with bound values and its change rows (so it syncs).
    // True when there is nothing to write or the write was stored.
    const auto writeNote = [&](const QString &uid, bool onScreen) {
        if (uid.isEmpty())
            return false;
        if (note.isEmpty())
            return true;
        // The note and its rich-text mark in one write; a shown row takes
        // them from the result. A new task has nothing to undo.
        QVariantMap fields;
        fields.insert(QStringLiteral("comment"), note);
        if (noteIsHTML)
            fields.insert(QStringLiteral("delegatedto"), 1);
        TaskCommands::Options options;
        options.recordUndo = false;
        const TaskCommandResult result = TaskCommands(model).setFields(uid, fields, options);
        if (!result.changed())
            return false;
        if (onScreen)
            model->applyCommandResult(result);
        return true;
    };

    if (_currentSelectionUID == kInbox) {
        const QString uid = model->appendRowAsSibling(-1, QModelIndex(), -1, title, QString(), QString(), QString(), true);
        _lastOutsideAddSaved = writeNote(uid, true);
        const QModelIndex row = model->indexForUID(uid, QString());
        AIActionMapWidget *map = mapWidget();
        if (row.isValid() && map) {
            // The row shows the stored note already (the command's result):
            // selected and edited without reading it again.
            if (QItemSelectionModel *selection = map->selectionModel())
                selection->clearSelection();
            map->hideContextMenu();
            map->selectItemByUID(uid, false);
            QTimer::singleShot(100, map, &AIActionMapWidget::edit);
        }
        emit itemCountInListChanged(QString(), QString());
        emit itemSelectionChanged(model->indexForUID(uid, QString()), true, false);
        return _lastOutsideAddSaved;
    }
    const QString uid = model->appendRowAsSibling(-1, QModelIndex(), -1, title, QString(), QString(), kInbox, false);
    _lastOutsideAddSaved = writeNote(uid, false);
    emit itemCountInListChanged(QString(), kInbox);
    return _lastOutsideAddSaved;
}
