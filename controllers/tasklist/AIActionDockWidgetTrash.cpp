// Moving tasks to and from the trash, and the two bulk trash commands
// (empty the trash, move every completed task to it), each confirmed first.
#include "controllers/tasklist/AIActionDockWidget.h"
#include "core/SpecialList.h"

#include <QPointer>
#include <QTimer>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

void AIActionDockWidget::delSelectedItem()
{
    // The work area asks and moves the selected tasks (1 ms later).
    if (AIActionMapWidget *map = mapWidget())
        map->delSelectedItem();
}

namespace {
// Whether the shown list must be read again after a task went to or came
// back from the trash: it is the task's project, the trash, or shows it.
bool listShowsTask(const QString &listUID, const QString &project, bool rowOnScreen)
{
    return rowOnScreen || listUID == project || listUID == SpecialList::Trash;
}
} // namespace

void AIActionDockWidget::deleteItemWithUID(QString uid)
{
    xaDebug() << "void AIActionDockWidget::deleteItemWithUID(QString uid)" << uid;
    setTaskDeleted(uid, true);
}

void AIActionDockWidget::undoDeleteItemWithUID(QString uid)
{
    xaDebug() << "void AIActionDockWidget::undoDeleteItemWithUID(QString uid)" << uid;
    setTaskDeleted(uid, false);
}

void AIActionDockWidget::setTaskDeleted(const QString &uid, bool deleted)
{
    ActionModel *model = this->model();
    if (!model || uid.isEmpty())
        return;
    const bool onScreen = model->indexForUID(uid, QString()).isValid();
    // The undo list holds the record that calls this, so none is made here.
    TaskCommands::Options options;
    options.recordUndo = false;
    TaskCommands(model).setTrashed({uid}, deleted, options);
    if (listShowsTask(currentSelectionUID(), model->getProjectUIDForActionUID(uid), onScreen))
        reloadWithFilterApplied(false, false);
    emit itemCountInListChanged(uid, QString());
    emit itemCountInListChanged(QString(), SpecialList::Trash);
    if (_mapWidget && _model)
        _mapWidget->reloadContextCountForContextUIDList(
            _model->getContextUIDListForActionUID(uid, QStringLiteral("ALL")));
}

// --- Bulk trash commands ----------------------------------------------------------------

void AIActionDockWidget::emptyTrash()
{
    xaDebug() << "void AIActionDockWidget::emptyTrash()";
    // The dialog opens after the triggering menu or signal has returned.
    QTimer::singleShot(1, this, &AIActionDockWidget::_emptyTrash);
}

void AIActionDockWidget::moveAllCompletedToTrash()
{
    xaDebug() << "void AIActionDockWidget::moveAllCompletedToTrash()";
    QTimer::singleShot(1, this, &AIActionDockWidget::_moveAllCompletedToTrash);
}

void AIActionDockWidget::_emptyTrash()
{
    runTrashCommand(true);
}

void AIActionDockWidget::_moveAllCompletedToTrash()
{
    runTrashCommand(false);
}

void AIActionDockWidget::runTrashCommand(bool emptyTrash)
{
    // One confirmation at a time: a trigger while one is open is ignored,
    // so one answer never acts twice.
    if (_trashDialogOpen) {
        xaDebug() << "trash command ignored: a confirmation is open";
        return;
    }
    _trashDialogOpen = true;
    const QPointer<AIActionDockWidget> alive(this);
    auto *dialog = new XAQMLHelper();
    int answer = 0;
    if (emptyTrash) {
        answer = dialog->execDialogForApplication(
            tr("Empty Trash"), tr("Empty Trash"),
            tr("Do you really want to permanently delete all items from the Trash? This action cannot be undone."),
            QString(), QString(), tr("Cancel"), tr("Empty Trash"));
    } else {
        answer = dialog->execDialogForApplication(
            tr("Move all Completed items to Trash"), tr("Move all Completed items to Trash"),
            tr("Do you really want to move all Completed items to the Trash? This action cannot be undone."),
            QString(), QString(), tr("Cancel"), tr("Move to Trash"));
    }
    dialog->deleteLater();
    // The window may have closed while the dialog waited.
    if (!alive)
        return;
    _trashDialogOpen = false;
    xaDebug() << (emptyTrash ? "Empty trash answer" : "Move completed answer") << answer;
    if (answer != 1 || !_mapWidget)
        return;
    if (emptyTrash)
        _mapWidget->emptyTrash();
    else
        _mapWidget->moveAllCompletedToTrash();
}
