// The work area's command slots, by the names QML, the menus and the other
// controllers call: each hands on to the work area's WorkAreaCommands.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaCommands.h"

// --- Completion --------------------------------------------------------------------
void AIActionMapWidget::toggleCompletedForIndex(QModelIndex index) { _commands->toggleCompletedForIndex(index); }
void AIActionMapWidget::completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    _commands->completeItemAtIndex(index, autoCompleteSubs);
}
QStringList AIActionMapWidget::_completeItemAtIndex(QModelIndex index, bool autoCompleteSubs)
{
    return _commands->completeRowAtIndex(index, autoCompleteSubs);
}
void AIActionMapWidget::uncompleteItemAtIndex(QModelIndex index) { _commands->uncompleteItemAtIndex(index); }
void AIActionMapWidget::completeItem(QString itemUID, bool autoCompleteSubs)
{
    _commands->completeItem(itemUID, autoCompleteSubs);
}
// The flag is accepted and changes nothing: a reopened task reopens its
// completed supertasks either way.
void AIActionMapWidget::uncompleteItem(QString itemUID, bool autoUncompleteSupers)
{
    Q_UNUSED(autoUncompleteSupers)
    _commands->uncompleteItem(itemUID);
}
void AIActionMapWidget::completeStateChangedForTasks(QStringList taskUIDs)
{
    _commands->completeStateChangedForTasks(taskUIDs);
}
void AIActionMapWidget::reloadContextCountForContextUIDList(QStringList uids)
{
    _commands->reloadContextCountForContextUIDList(uids);
}

// --- Trash -----------------------------------------------------------------------------
void AIActionMapWidget::delSelectedItem() { _commands->delSelectedItem(); }
void AIActionMapWidget::_delSelectedItem() { _commands->deleteSelection(); }
void AIActionMapWidget::deleteItem(QString uid) { _commands->deleteItem(uid); }
void AIActionMapWidget::_deleteItem(QString uid) { _commands->deleteItemNow(uid); }
void AIActionMapWidget::deleteItemAtIndex(QModelIndex index) { _commands->deleteItemAtIndex(index); }
QStringList AIActionMapWidget::_deleteItemAtIndex(QModelIndex index) { return _commands->deleteRowAtIndex(index); }
void AIActionMapWidget::undeleteItem(QString uid) { _commands->undeleteItem(uid); }
void AIActionMapWidget::_undeleteItem(QString uid) { _commands->undeleteItemNow(uid); }
