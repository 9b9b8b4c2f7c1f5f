// Notes of tasks, projects and contexts: one note window per item, or the
// editor inside the main window (setting displayCommentEditorInplace).
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowNotes.h"
#include "core/SpecialList.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "ui/AICommentInspector.h"
#include "ui/AICommentInspectorHandler.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>

namespace {
bool commentEditorInplace()
{
    return QSettings().value(QStringLiteral("displayCommentEditorInplace"), false).toBool();
}
} // namespace

void MainWindowQMLIntegrated::showCommentInspector(const QString &uid, int itemType)
{
    xaDebug() << "void MainWindowQMLIntegrated::showCommentInspector(QString, int)" << uid << itemType;
    if (commentEditorInplace()) {
        loadAppCommentInspector(uid, itemType);
        return;
    }
    if (AICommentInspector *open = _notes.window(uid)) {
        open->show();
        open->raise();
        open->requestActivate();
        return;
    }
    AIActionMapWidget *map = actionMapWidget();
    ActionModel *model = map ? map->activeModel() : nullptr;
    if (!model)
        model = currentModel();
    if (!model)
        return;
    auto *window = new AICommentInspector(nullptr);
    using M = MainWindowQMLIntegrated;
    connect(window, &AICommentInspector::closeRequested, this, &M::closeCommentInspector);
    connect(window, &AICommentInspector::taskCommentUpdated, this, &M::taskDataChanged);
    connect(window, &AICommentInspector::projectCommentUpdated, this,
            qOverload<const QString &>(&M::projectDataChanged));
    connect(window, &AICommentInspector::contextCommentUpdated, this, &M::contextDataChanged);
    window->setModel(model);
    // A panel's model (dashboard, matrix) goes when its panels are built
    // again; the window then follows the list's model, so that what the user
    // types next is still written.
    if (model != currentModel()) {
        connect(model, &QObject::destroyed, window, [this, window]() {
            if (ActionModel *list = currentModel())
                window->setModel(list);
        });
    }
    if (itemType == 1)
        window->showForProject(uid, true);
    else if (itemType == 2)
        window->showForContext(uid, true);
    else
        window->showForTask(uid, true);
    _notes.addWindow(uid, window);
}

void MainWindowQMLIntegrated::showCommentInspectorForProject(const QString &uid)
{
    showCommentInspector(uid, 1);
}

void MainWindowQMLIntegrated::showCommentInspectorForContext(const QString &uid)
{
    showCommentInspector(uid, 2);
}

QQuickItem *MainWindowQMLIntegrated::appCommentEditorItem() const
{
    return qobject_cast<QQuickItem *>(_notes.editor());
}

void MainWindowQMLIntegrated::loadAppCommentInspector(const QString &uid, int itemType)
{
    xaDebug() << "void MainWindowQMLIntegrated::loadAppCommentInspector(QString, int)" << uid << itemType;
    ActionModel *model = currentModel();
    if (!_rootItem || !model)
        return;
    // The edit is written back by uid, so a list reload meanwhile loses nothing.
    bool readOnly = false;
    if (itemType == 0)
        readOnly = XAHelper::isProjectReadOnly(model, true, model->getProjectUIDForActionUID(uid));
    else if (itemType == 1)
        readOnly = XAHelper::isProjectReadOnly(model, true, uid);
    _notes.setItem(uid, itemType, readOnly);
    if (_engine && !_notesPublished) {
        _engine->rootContext()->setContextProperty(QStringLiteral("NoteEditor"), &_notes);
        _notesPublished = true;
    }
    QMetaObject::invokeMethod(_rootItem, "loadCommentInspector", Qt::DirectConnection);
    QString comment;
    if (itemType == 1)
        comment = model->getProjectCommentForProjectUID(uid);
    else if (itemType == 2)
        comment = model->getContextCommentForContextUID(uid);
    else
        comment = model->getItemHTMLCommentForItemUID(uid);
    QQuickItem *editor = appCommentEditorItem();
    if (!editor) {
        xaDebug() << "loadAppCommentInspector: no editor item";
        return;
    }
    // The handler's ribbon commands act on this editor.
    if (_commentHandler)
        _commentHandler->setEditorItem(editor);
    QMetaObject::invokeMethod(editor, "setComment", Qt::DirectConnection, Q_ARG(QVariant, comment));
    QMetaObject::invokeMethod(editor, "activateInputFocus", Qt::DirectConnection);
    if (comment.isEmpty())
        QMetaObject::invokeMethod(editor, "setupInputForEmptyComment", Qt::DirectConnection);
}

// Writes the in-window editor's text when it differs from the stored one;
// true when it wrote.
bool MainWindowQMLIntegrated::saveAppCommentEditor()
{
    QQuickItem *editor = appCommentEditorItem();
    ActionModel *model = currentModel();
    if (!editor || !model)
        return false;
    const int type = _notes.type();
    const QString uid = _notes.uid();
    const QString comment = _notes.text();
    if (uid.isEmpty() || _notes.readOnly())
        return false;
    // Nothing typed: the editor's own HTML form of the stored text is not a change.
    if (!_notes.edited())
        return false;
    AIActionMapWidget *map = actionMapWidget();
    bool written = false;
    if (type == 2) {
        if (comment == model->getContextCommentForContextUID(uid))
            return false;
        written = model->setContextCommentForContextUID(uid, comment);
        if (map)
            map->reloadValuesForContextSettingsInspector();
        contextDataChanged(uid);
    } else if (type == 1) {
        if (comment == model->getProjectCommentForProjectUID(uid))
            return false;
        written = model->setProjectCommentForProjectUID(uid, comment);
        if (map)
            map->reloadValuesForProjectSettingsInspector();
        projectDataChanged(uid);
    } else {
        if (comment == model->getItemHTMLCommentForItemUID(uid))
            return false;
        // By uid, with the rich-text flag: the row found at load time may
        // belong to a list that was replaced meanwhile.
        written = model->setCommentForUID(uid, comment)
            && model->setValueForUID(uid, QStringLiteral("delegatedto"), QStringLiteral("1"));
        taskDataChanged(uid);
    }
    if (!written) {
        // Taken once: the editor's text is not offered again.
        _notes.setEdited(false);
        keepUnwrittenNote(QString(), comment);
    }
    return true;
}

// A note its item did not take (the item was deleted for good, here or by a
// sync, or the write failed) becomes a new task in the Inbox, and the user
// is told where it went: what was typed is never dropped silently.
void MainWindowQMLIntegrated::keepUnwrittenNote(const QString &itemTitle, const QString &note)
{
    if (note.isEmpty())
        return;
    ActionModel *model = currentModel();
    const QString title = itemTitle.trimmed().isEmpty() ? tr("Kept note") : tr("Note of \"%1\"").arg(itemTitle.trimmed());
    const QString uid = model ? model->appendRowToCollection(SpecialList::Inbox, title, QString(), QString(), QString(),
                                                             QString(), note, QString())
                              : QString();
    xaDebug() << "note kept as a new Inbox task" << uid;
    if (uid.isEmpty()) {
        showInfoPanel(tr("Not saved: a note could not be written to the database."));
        return;
    }
    itemCountInCurrentListChanged(uid, SpecialList::Inbox);
    showInfoPanel(tr("The note could not be saved to its item, which no longer exists. It was kept as the task "
                     "\"%1\" in the Inbox.").arg(title.left(80)));
}

void MainWindowQMLIntegrated::keepUnwrittenNote(AICommentInspector *window)
{
    if (window)
        keepUnwrittenNote(window->windowTitle(), window->takeUnwrittenText());
}

void MainWindowQMLIntegrated::hideCommentInspector()
{
    xaDebug() << "void MainWindowQMLIntegrated::hideCommentInspector()";
    saveAppCommentEditor();
    QTimer::singleShot(1, this, &MainWindowQMLIntegrated::unloadAppCommentInspector);
}

void MainWindowQMLIntegrated::unloadAppCommentInspector()
{
    if (_rootItem)
        QMetaObject::invokeMethod(_rootItem, "unloadCommentInspector", Qt::DirectConnection);
}

void MainWindowQMLIntegrated::closeCommentInspector(const QString &uid)
{
    xaDebug() << "void MainWindowQMLIntegrated::closeCommentInspector(QString)" << uid;
    if (commentEditorInplace()) {
        unloadAppCommentInspector();
        return;
    }
    if (AICommentInspector *window = _notes.window(uid)) {
        window->saveCachedUpdate();
        keepUnwrittenNote(window);
        disconnect(window, &AICommentInspector::closeRequested, this, nullptr);
        disconnect(window, &AICommentInspector::projectCommentUpdated, this, nullptr);
        disconnect(window, &AICommentInspector::contextCommentUpdated, this, nullptr);
    }
    _notes.closeWindow(uid);
}

void MainWindowQMLIntegrated::_closeCommentInspector()
{
    _notes.deleteClosedWindows();
}

void MainWindowQMLIntegrated::closeAllCommentInspectors()
{
    xaDebug() << "void MainWindowQMLIntegrated::closeAllCommentInspectors()";
    const QStringList uids = _notes.windowUIDs();
    for (const QString &uid : uids) {
        if (AICommentInspector *window = _notes.window(uid)) {
            window->hide();
            window->saveCachedUpdate();
            keepUnwrittenNote(window);
            disconnect(window, &AICommentInspector::closeRequested, this, nullptr);
            disconnect(window, &AICommentInspector::projectCommentUpdated, this, nullptr);
            disconnect(window, &AICommentInspector::contextCommentUpdated, this, nullptr);
        }
        _notes.closeWindow(uid);
    }
    _notes.deleteClosedWindows();
}

QStringList MainWindowQMLIntegrated::openCommentInspectorUIDs() const
{
    return _notes.windowUIDs();
}

// Every note window follows the new task model, also when the list does not
// hold its item (a project's or context's note never is a row): the old
// model is deleted, and a window left without one would drop what the user
// types next. The window reads and writes its note by uid.
void MainWindowQMLIntegrated::commentInspectorsFollowModel(ActionModel *model)
{
    if (!model)
        return;
    for (AICommentInspector *window : _notes.windows()) {
        if (window)
            window->setModel(model);
    }
}
