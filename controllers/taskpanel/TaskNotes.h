// Notes of tasks, projects and contexts: opening the note editor, clearing
// a note after asking, and the note edits kept until they are written (a
// task's note by task and list uid, a project's or context's by its uid).
// The work area keeps its members of these names as forwarders
// (controllers/taskpanel/TaskNotesForwarders.cpp) and writes a kept edit
// before its model changes.
#pragma once

#include <QModelIndex>
#include <QObject>
#include <QString>

class AIActionMapWidget;
class ActionModel;

class TaskNotes : public QObject
{
    Q_OBJECT

public:
    explicit TaskNotes(AIActionMapWidget *workArea);

    // --- The note editor ------------------------------------------------------------
    // Selects the task (unless it is the one selected task) and opens its
    // note 1 ms later.
    void showCommentInspectorForItem(const QString &uid);
    void showPendingCommentInspector();
    void showCommentInspectorForProject(const QString &uid);
    void showCommentInspectorForContext(const QString &uid);

    // --- Clearing, after a question ---------------------------------------------------
    void clearCommentForItem(const QString &uid);
    void clearPendingCommentForItem();
    void clearCommentForProjectOrContext(const QString &uid);
    void clearPendingCommentForProjectOrContext();

    // --- Edits kept until they are written ---------------------------------------------
    void cachedCommentChangedByIndex(const QModelIndex &index, const QString &newValue);
    // A project's or context's note (the list shown decides which on writing).
    void cachedListCommentChanged(const QString &uid, const QString &newValue);
    // Writes the kept edits; a task's note that cannot be written is kept
    // and the user told.
    void saveCachedUpdate();
    bool hasPendingCommentEdit() const;
    // The end of the run: writes the pending notes (a task's by its uid
    // when the list on screen does not hold it) and returns, once, what
    // could still not be written (the task or list is gone); none is
    // pending afterwards.
    QString takeUnwrittenComments();

private:
    bool writeCachedTaskComment();
    // The project's or context's note edit, when pending and it can be written.
    void writeCachedListComment();
    ActionModel *rowModel() const;

    AIActionMapWidget *_workArea;
    // A task's note edit, by task and list uid (the model may be replaced
    // or reset before it is written).
    bool _cachedCommentPending = false;
    QString _cachedCommentTaskUID;
    QString _cachedCommentProjectUID;
    QString _cachedCommentText;
    // A project's or context's note edit.
    bool _cachedListCommentPending = false;
    QString _cachedListCommentUID;
    QString _cachedListCommentText;
    // Uids kept for the deferred halves of the commands.
    QString _pendingCommentWindowUID;
    QString _pendingClearCommentUID;
};
