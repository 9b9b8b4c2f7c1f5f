#pragma once
// The writes of task commands in one place: completing and reopening,
// trashing and restoring, moving to another project, a new review date, the
// flag bits and single fields. Each command checks what it may write, writes
// it in one transaction with the change-log rows, and returns what changed:
// the tasks, their projects and contexts, the values the rows show now and
// the undo records. It asks nobody anything: the caller asks the user first
// (open subtasks, a repeat template) and passes the answer in Options, and
// hands the result to ActionModel::applyCommandResult() for the rows.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

#include "core/UndoKind.h"

class ActionModel;

// One change the undo list can take back (UndoRedoObject's values).
struct TaskUndoRecord
{
    UndoKind kind = UndoKind::Completion;
    QString uid;
    QString field;
    QVariant oldValue;
    QVariant newValue;
    QVariant extraValue;
    QStringList formerProjects;
    QStringList newProjects;
    // The lanes the command took the tasks out of (UndoRedoObject::formerLanes).
    QVariantMap formerLanes;
};

// What a command changed. ok: the writes are stored (false: nothing was
// stored, the rows keep what they show).
struct TaskCommandResult
{
    bool ok = false;
    // The tasks written, in write order, each once.
    QStringList uids;
    // Their projects (before and after a move) and contexts (every link
    // type), each once.
    QStringList projects;
    QStringList contexts;
    // The stored values each written task shows now, by field name.
    QHash<QString, QVariantMap> values;
    // Whether a written task may now belong to other lists (trash, restore,
    // move): rows may have to leave or join the shown list.
    bool membershipChanged = false;
    QList<TaskUndoRecord> undo;
    // Why a completion wrote nothing where the caller may ask the user and
    // run it again with the answer in Options.
    enum class Refusal { None, OpenSubtasks, RepeatTemplate };
    Refusal refusal = Refusal::None;

    bool changed() const { return ok && !uids.isEmpty(); }
};

// What the caller decided before a command runs (the user's answers) and
// the write guard.
struct TaskCommandOptions
{
    // What completing a task with open subtasks does with them: refuse
    // (the default), complete them with it (the user agreed), or leave
    // them open.
    enum class OpenSubtasks { Refuse, Complete, Leave };
    OpenSubtasks openSubtasks = OpenSubtasks::Refuse;
    // Complete a repeat template (the user agreed that every occurrence
    // ends); without it, a template is refused.
    bool repeatTemplateConfirmed = false;
    // Reopening a subtask reopens its completed supertasks.
    bool reopenSupertasks = true;
    // Undo records in the result.
    bool recordUndo = true;
    // The write guard: tasks it refuses are left as they are. Empty: every
    // task may be written.
    std::function<bool(const QString &uid)> canWrite;
    // The completion time; invalid: now.
    QDateTime when;
    // Runs the writes of a batch command (trashSubtrees): work writes with
    // the model it is given; the runner may hand it a model of its own on
    // another connection (a worker's) and returns work's result. Empty: the
    // command's model writes, at once.
    std::function<bool(const std::function<bool(ActionModel *writer)> &work)> runWrites;
};

// A card's new place on a project's board: the lane it joins and the card
// order of each lane the drop changed.
struct LanePlacement
{
    // The lane the task joins (the backlog's uid: no lane); empty: the task
    // keeps its lane and only the orders are written.
    QString lane;
    // Each lane's cards in their new order, lane by lane (the lane the task
    // leaves first, then the one it joins).
    QList<QPair<QString, QStringList>> orders;
    // The board's project: the backlog's uid is the same on every board, so
    // only this project's backlog order is replaced.
    QString boardProject;
};

class TaskCommands
{
public:
    using Options = TaskCommandOptions;

    explicit TaskCommands(ActionModel *model);

    // The swim lane of each task of uids that is in one (uid to lane uid;
    // tasks in no lane are left out): what a move that takes tasks out of
    // their lanes keeps for its undo record.
    static QVariantMap swimLanesOf(ActionModel *model, const QStringList &uids);

    // Completes an open task (and, with OpenSubtasks::Complete, its open
    // subtree; subtasks already completed keep their time). Refused: a
    // completed task, a task with open subtasks under OpenSubtasks::Refuse,
    // a repeat template without repeatTemplateConfirmed.
    TaskCommandResult complete(const QString &uid, const Options &options = Options());
    // Completes the open tasks among uids, each alone (no subtree).
    TaskCommandResult completeTasks(const QStringList &uids, const Options &options = Options());
    // Reopens a completed task (and its completed supertasks with
    // reopenSupertasks).
    TaskCommandResult uncomplete(const QString &uid, const Options &options = Options());
    // A subtask's check box: completes the task when it is open (as
    // complete), reopens it when it is completed (as uncomplete), by its
    // stored state.
    TaskCommandResult toggleCompleted(const QString &uid, const Options &options = Options());
    // Trashes (or restores) the tasks; a task already in that state is left.
    // A restored task whose project was deleted comes back in the Inbox.
    TaskCommandResult setTrashed(const QStringList &uids, bool trashed, const Options &options = Options());
    // Trashes every task of uids with its whole subtree (each task after its
    // subtasks, in one transaction); tasks in the trash already are left.
    // The result's contexts are those of every task walked.
    TaskCommandResult trashSubtrees(const QStringList &uids, const Options &options = Options());
    // Brings a task back from the trash as a task of its project's top
    // level (its parent may still lie in the trash); a task whose project was
    // deleted comes back in the Inbox. Refused: a task that is not in the
    // trash.
    TaskCommandResult restore(const QString &uid, const Options &options = Options());
    // Moves the task into a stored project (out of its parent and lane).
    TaskCommandResult move(const QString &uid, const QString &projectUID, const Options &options = Options());
    // A new review date for each task (invalid: none).
    TaskCommandResult reschedule(const QStringList &uids, const QDateTime &review, const Options &options = Options());
    // The flag bits (1 important, 2 urgent).
    TaskCommandResult setFlag(const QString &uid, int flag, const Options &options = Options());
    // One known field of the task; values are checked as ActionModel::setData
    // checks them (a project or parent must be stored; a task that changes
    // project leaves its swim lane). Undo records for review date and
    // duration.
    TaskCommandResult setField(const QString &uid, const QString &field, const QVariant &value,
                               const Options &options = Options());
    // Several known fields of the task in one write (a note with its
    // rich-text mark, a list's presets), each checked as setField checks it.
    TaskCommandResult setFields(const QString &uid, const QVariantMap &fields, const Options &options = Options());

    // Puts the task into a lane of its project's board and writes the lanes'
    // card orders, in one transaction. Refused (nothing written): a task the
    // guard refuses, a lane that is no live lane of the task's project.
    TaskCommandResult placeInLane(const QString &uid, const LanePlacement &placement,
                                  const Options &options = Options());
    // The task into a lane (the backlog's uid or none: out of its lane), its place
    // in the lane's order left as it is.
    TaskCommandResult moveToLane(const QString &uid, const QString &laneUID, const Options &options = Options());

private:
    struct Stored
    {
        QString completed;
        QString repeat;
        QString project;
        QString review;
        int flag = 0;
        bool live = false;
    };
    // The stored state of each task of uids that exists (one statement).
    QHash<QString, Stored> readStored(const QStringList &uids) const;
    // completeTasks over tasks already made unique and read.
    TaskCommandResult completeStored(const QStringList &tasks, const QHash<QString, Stored> &stored,
                                     const Options &options);
    bool mayWrite(const QString &uid, const Options &options) const;
    // Projects and contexts of the written tasks into the result.
    void collectProjectsAndContexts(TaskCommandResult &result, const QHash<QString, Stored> &stored) const;
    // Whether the library shows the project's tasks: the Inbox, or a stored
    // live project whose parents are all live.
    bool projectInReach(const QString &project) const;
    // The assignments (and their values) that bring a restored task of a
    // project out of reach into the Inbox, out of its lane.
    static QString toInboxAssignments();
    // One update of one task with its change-log rows (in the caller's
    // transaction).
    bool write(const QString &uid, const QString &assignments, const QVariantList &values) const;

    ActionModel *m_model = nullptr;
};
