// The work area's task panel writes and task commands, kept under their
// names for the callers (QML, the context menus, the main window's
// connections): each hands its work to the panel's edits, made on first use.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/taskpanel/TaskPanelEdits.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaSelection.h"

// Fills the pointer on the first call and hands back the same object on each later one, which is
// why the forwarders below go through this getter and not through _taskEdits, null until then. The
// member is mutable so that a const getter can set it; the const_cast is needed because the edits
// write through the work area they are given.
TaskPanelEdits *AIActionMapWidget::taskEdits() const
{
    if (!_taskEdits)
        _taskEdits = new TaskPanelEdits(const_cast<AIActionMapWidget *>(this));
    return _taskEdits;
}

void AIActionMapWidget::loadInspectorValues() { taskEdits()->loadInspectorValues(); }
// Among the forwarders to the edits this is the one whose name differs from its target, so a
// search for the slot's name does not lead to editTitle.
void AIActionMapWidget::_editInspectorTitle() { taskEdits()->editTitle(); }

// --- One field of the current task ---------------------------------------------------------

void AIActionMapWidget::dateChanged(QString field, QString sqldts, bool updateProject)
{
    taskEdits()->dateChanged(field, sqldts, updateProject);
}
void AIActionMapWidget::repeatStringChanged(QString repeatString) { taskEdits()->repeatStringChanged(repeatString); }
// The index is unnamed and unused: the rule takes the same path as in the one-argument overload,
// whatever row the caller passes.
void AIActionMapWidget::repeatStringChanged(QModelIndex, QString repeatString)
{
    taskEdits()->repeatStringChanged(repeatString);
}
void AIActionMapWidget::selectionSetFieldToValue(QString field, QVariant value)
{
    taskEdits()->selectionSetFieldToValue(field, value);
}
void AIActionMapWidget::selectedItemDurationChanged(int minutes) { taskEdits()->selectedItemDurationChanged(minutes); }
void AIActionMapWidget::selectedItemProgressChanged(int progress) { taskEdits()->selectedItemProgressChanged(progress); }
void AIActionMapWidget::selectedItemAIDChanged(int aid) { taskEdits()->selectedItemAIDChanged(aid); }
void AIActionMapWidget::selectedItemPriorityChanged(int priority) { taskEdits()->selectedItemPriorityChanged(priority); }
void AIActionMapWidget::selectedItemProtectionLevelChanged(int level)
{
    taskEdits()->selectedItemProtectionLevelChanged(level);
}
void AIActionMapWidget::addProgress(QString uid, int percent, QString results)
{
    taskEdits()->addProgress(uid, percent, results);
}

// --- Commands on one task ------------------------------------------------------------------

void AIActionMapWidget::addSubtaskForTask(QString projectUID, QString super_uid, QString title)
{
    taskEdits()->addSubtaskForTask(projectUID, super_uid, title);
}
void AIActionMapWidget::toggleSubtaskCompleted(QString uid) { taskEdits()->toggleSubtaskCompleted(uid); }
void AIActionMapWidget::setFlagForItem(QModelIndex index, int flag) { taskEdits()->setFlagForItem(index, flag); }
void AIActionMapWidget::setImportantForItem(QModelIndex index, bool important)
{
    taskEdits()->setImportantForItem(index, important);
}
void AIActionMapWidget::setUrgentForItem(QModelIndex index, bool urgent) { taskEdits()->setUrgentForItem(index, urgent); }
void AIActionMapWidget::removeContextForTypeFromItem(QString pillUID, QString pillType, QString itemUID)
{
    taskEdits()->removeContextForTypeFromItem(pillUID, pillType, itemUID);
}

// --- The row values the task panel takes from the rows' refresh -------------------------

int AIActionMapWidget::rowRefreshColumn() const { return _nodeValues->rowRefreshForColumn(); }
// Keeps just the project name of the row's extras. _nodeValues needs no first-use getter like
// taskEdits(), because the work area's constructor makes it.
QString AIActionMapWidget::rowProjectName(const QString &uid, const QString &projectUID)
{
    return _nodeValues->rowExtras(uid, projectUID).projectName;
}
QString AIActionMapWidget::notePreview(const QString &html) { return _nodeValues->notePreview(html); }
void AIActionMapWidget::clearSingleRowPills() { _nodeValues->clearSingleRowPills(); }
// Hands on a reference, not a snapshot: a caller that needs this card after the selection has
// moved on should copy the index. Being persistent, the index follows its row when the model moves
// it and turns invalid when the row is removed.
const QPersistentModelIndex &AIActionMapWidget::kanbanLastSelectionIndex() const
{
    return _selection->kanbanLastSelectionIndex();
}
