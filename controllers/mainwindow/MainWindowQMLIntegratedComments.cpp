// Notes of tasks, projects and contexts: one note window per item, or the
// editor inside the main window (setting displayCommentEditorInplace).
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "ui/AICommentInspector.h"
#include "ui/AICommentInspectorHandler.h"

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
    if (AICommentInspector *open = _commentInspectors.value(uid)) {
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
    if (itemType == 1)
        window->showForProject(uid, true);
    else if (itemType == 2)
        window->showForContext(uid, true);
    else
        window->showForTask(uid, true);
    _commentInspectors.insert(uid, window);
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
    QObject *loader = findRootObject("applicationCommentInspector_");
    if (!loader)
        return nullptr;
    return qvariant_cast<QQuickItem *>(loader->property("item"));
}

void MainWindowQMLIntegrated::loadAppCommentInspector(const QString &uid, int itemType)
{
    xaDebug() << "void MainWindowQMLIntegrated::loadAppCommentInspector(QString, int)" << uid << itemType;
    ActionModel *model = currentModel();
    if (!_rootItem || !model)
        return;
    // The edit is written back by uid, so a list reload meanwhile loses nothing.
    _appCommentUID = uid;
    _appCommentType = itemType;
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
    if (_commentHandler) {
        _commentHandler->setEditorItem(editor);
        _commentHandler->loadComment(comment, uid, itemType);
    } else {
        QMetaObject::invokeMethod(editor, "setComment", Qt::DirectConnection, Q_ARG(QVariant, comment));
        editor->setProperty("itemUID", uid);
        editor->setProperty("itemType", itemType);
    }
    bool readOnly = false;
    if (itemType == 0)
        readOnly = XAHelper::isProjectReadOnly(model, true, model->getProjectUIDForActionUID(uid));
    else if (itemType == 1)
        readOnly = XAHelper::isProjectReadOnly(model, true, uid);
    editor->setProperty("itemIsReadOnly", readOnly);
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
    const int type = editor->property("itemType").toInt();
    const QString uid = editor->property("itemUID").toString();
    const QString comment = editor->property("itemComment").toString();
    if (uid.isEmpty() || editor->property("itemIsReadOnly").toBool())
        return false;
    // Nothing typed: the editor's own HTML form of the stored text is not a change.
    const QVariant edited = editor->property("edited");
    if (edited.isValid() && !edited.toBool())
        return false;
    AIActionMapWidget *map = actionMapWidget();
    if (type == 2) {
        if (comment == model->getContextCommentForContextUID(uid))
            return false;
        model->setContextCommentForContextUID(uid, comment);
        if (map)
            map->reloadValuesForContextSettingsInspector();
        contextDataChanged(uid);
    } else if (type == 1) {
        if (comment == model->getProjectCommentForProjectUID(uid))
            return false;
        model->setProjectCommentForProjectUID(uid, comment);
        if (map)
            map->reloadValuesForProjectSettingsInspector();
        projectDataChanged(uid);
    } else {
        if (comment == model->getItemHTMLCommentForItemUID(uid))
            return false;
        // By uid, with the rich-text flag: the row found at load time may
        // belong to a list that was replaced meanwhile.
        model->setCommentForUID(uid, comment);
        model->setValueForUID(uid, QStringLiteral("delegatedto"), QStringLiteral("1"));
        taskDataChanged(uid);
    }
    return true;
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
    AICommentInspector *window = _commentInspectors.value(uid);
    if (window) {
        window->saveCachedUpdate();
        disconnect(window, &AICommentInspector::closeRequested, this, nullptr);
        disconnect(window, &AICommentInspector::projectCommentUpdated, this, nullptr);
        disconnect(window, &AICommentInspector::contextCommentUpdated, this, nullptr);
    }
    _commentInspectors.remove(uid);
    if (window) {
        _commentInspectorsToDestroy.insert(uid, window);
        QTimer::singleShot(100, this, &MainWindowQMLIntegrated::_closeCommentInspector);
    }
}

void MainWindowQMLIntegrated::_closeCommentInspector()
{
    const auto pending = _commentInspectorsToDestroy;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        delete it.value();
        _commentInspectorsToDestroy.remove(it.key());
    }
}

void MainWindowQMLIntegrated::closeAllCommentInspectors()
{
    xaDebug() << "void MainWindowQMLIntegrated::closeAllCommentInspectors()";
    const auto open = _commentInspectors;
    for (auto it = open.cbegin(); it != open.cend(); ++it) {
        AICommentInspector *window = it.value();
        if (!window)
            continue;
        window->hide();
        window->saveCachedUpdate();
        disconnect(window, &AICommentInspector::closeRequested, this, nullptr);
        disconnect(window, &AICommentInspector::projectCommentUpdated, this, nullptr);
        disconnect(window, &AICommentInspector::contextCommentUpdated, this, nullptr);
        _commentInspectorsToDestroy.insert(it.key(), window);
    }
    _commentInspectors.clear();
    _closeCommentInspector();
}

QStringList MainWindowQMLIntegrated::openCommentInspectorUIDs() const
{
    return _commentInspectors.keys();
}

// The note windows follow a new task model when their item is in it.
void MainWindowQMLIntegrated::commentInspectorsFollowModel(ActionModel *model)
{
    if (!model)
        return;
    for (AICommentInspector *window : qAsConst(_commentInspectors)) {
        if (window && model->indexForUID(window->taskUID(), QString()).isValid())
            window->setModel(model);
    }
}
