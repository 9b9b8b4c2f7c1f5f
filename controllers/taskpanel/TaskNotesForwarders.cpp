// The work area's note commands and kept note edits, kept under their
// names for the callers (QML, the note window, the main window and the
// work area's own reloads): each hands its work to the notes, made on
// first use.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/taskpanel/TaskNotes.h"

TaskNotes *AIActionMapWidget::taskNotes() const
{
    if (!_taskNotes)
        _taskNotes = new TaskNotes(const_cast<AIActionMapWidget *>(this));
    return _taskNotes;
}

void AIActionMapWidget::showCommentInspectorForItem(QString uid) { taskNotes()->showCommentInspectorForItem(uid); }
void AIActionMapWidget::_showCommentInspectorForItem() { taskNotes()->showPendingCommentInspector(); }
void AIActionMapWidget::showCommentInspectorForProject(QString uid)
{
    taskNotes()->showCommentInspectorForProject(uid);
}
void AIActionMapWidget::showCommentInspectorForContext(QString uid)
{
    taskNotes()->showCommentInspectorForContext(uid);
}
void AIActionMapWidget::clearCommentForItem(QString uid) { taskNotes()->clearCommentForItem(uid); }
void AIActionMapWidget::_clearCommentForItem() { taskNotes()->clearPendingCommentForItem(); }
void AIActionMapWidget::clearCommentForProjectOrContext(QString projectUID)
{
    taskNotes()->clearCommentForProjectOrContext(projectUID);
}
void AIActionMapWidget::_clearCommentForProjectOrContext() { taskNotes()->clearPendingCommentForProjectOrContext(); }

// --- Edits kept until they are written -------------------------------------------------

void AIActionMapWidget::cachedCommentChangedByIndex(QModelIndex index, QString newValue)
{
    taskNotes()->cachedCommentChangedByIndex(index, newValue);
}
void AIActionMapWidget::cachedProjectCommentChanged(QString uid, QString newValue)
{
    taskNotes()->cachedListCommentChanged(uid, newValue);
}
void AIActionMapWidget::cachedContextCommentChanged(QString uid, QString newValue)
{
    taskNotes()->cachedListCommentChanged(uid, newValue);
}
void AIActionMapWidget::saveCachedUpdate() { taskNotes()->saveCachedUpdate(); }
bool AIActionMapWidget::hasPendingCommentEdit() const { return taskNotes()->hasPendingCommentEdit(); }
QString AIActionMapWidget::takeUnwrittenComments() { return taskNotes()->takeUnwrittenComments(); }
