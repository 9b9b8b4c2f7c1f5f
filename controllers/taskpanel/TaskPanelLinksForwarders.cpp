// The work area's links to the task panel, kept under their names for the
// callers (QML, the pickers, the main window's connections): the panel's
// visibility on a selection and the notices of a picker's change.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/taskpanel/TaskPanelLinks.h"

TaskPanelLinks *AIActionMapWidget::taskPanelLinks() const
{
    if (!_taskPanelLinks)
        _taskPanelLinks = new TaskPanelLinks(const_cast<AIActionMapWidget *>(this));
    return _taskPanelLinks;
}

bool AIActionMapWidget::autoshowTaskInspector() const { return TaskPanelLinks::autoshowTaskInspector(); }
bool AIActionMapWidget::autohideTaskInspector() const { return TaskPanelLinks::autohideTaskInspector(); }
void AIActionMapWidget::applyInspectorForSelectionCount(int count)
{
    taskPanelLinks()->applyInspectorForSelectionCount(count);
}
void AIActionMapWidget::inspectorStatusChanged(bool display) { TaskPanelLinks::inspectorStatusChanged(display); }
void AIActionMapWidget::contextAssignmentChanged(QString uid) { taskPanelLinks()->contextAssignmentChanged(uid); }

// The pickers' notices: the counts of the lists, the project pane, the contexts.
void AIActionMapWidget::projectAssignmentChanged(QString uid) { emit itemCountInListChanged(QString(), uid); }
void AIActionMapWidget::contextAssignmentForCurrentProjectChanged(QString)
{
    reloadValuesForProjectSettingsInspector();
}
void AIActionMapWidget::setContextModelInvalidated() { emit contextModelInvalidated(); }

// The main window duplicates the current task and reloads after an import.
void AIActionMapWidget::duplicateCurrentItem(bool autoEdit)
{
    closeAllPickers(nullptr, false);
    if (autoEdit)
        emit requestDuplicate();
    else
        emit requestDuplicatePlain();
}
void AIActionMapWidget::_requestFullReload()
{
    closeAllPickers(nullptr, false);
    emit reloadAfterImportRequested();
}
