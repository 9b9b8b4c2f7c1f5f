// The task commands: checks, one transaction of writes with their change-log
// rows, and the result the rows and the undo list are updated from.
#include "models/TaskCommands.h"

#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"
#include "store/XATaskState.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The operation and table names that write() hands to the change log. kItems also names the table
// in which setFields looks up a new parent task.
const QString kUpdate = QStringLiteral("UPDATE");
const QString kItems = QStringLiteral("aiitems");

// Adds a value unless it is empty or already listed, and keeps first-seen order. Callers rely on
// the empty check: a project lookup that finds nothing gives an empty string, which drops out
// here.
void appendOnce(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value))
        list << value;
}

// Each uid once, in order, without empty ones and section rows.
QStringList taskUIDs(const QStringList &uids)
{
    // For example A, "", B, A becomes A, B. The first place of a uid counts, so a caller that puts
    // a parent before its subtasks gets its result rows in that order. The set serves only the
    // lookup; the list keeps the order.
    QStringList out;
    QSet<QString> seen;
    for (const QString &uid : uids) {
        if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix) || seen.contains(uid))
            continue;
        seen.insert(uid);
        out << uid;
    }
    return out;
}

} // namespace

// The model may be null: the commands test the pointer before they use it and then return a result
// that is not ok. The private helpers that write or collect rely on that test having been made.
TaskCommands::TaskCommands(ActionModel *model)
    : m_model(model)
{
}

// Maps each task uid to its swim lane. Tasks without a lane have no entry, since the condition
// kanban_uid<>'' is not met by NULL either. A lane can only be read before the writes that clear
// it, so move() calls this ahead of its transaction.
QVariantMap TaskCommands::swimLanesOf(ActionModel *model, const QStringList &uids)
{
    QVariantMap lanes;
    if (!model || uids.isEmpty())
        return lanes;
    QSqlDatabase db = model->database();
    XADBHelper::forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        XADBStatement statement(db, QStringLiteral("select uid, kanban_uid from aiitems where kanban_uid<>'' and uid in (")
                                        + marks + QLatin1Char(')'));
        QSqlQuery &query = statement.query();
        query.setForwardOnly(true);
        if (!statement.exec(QVariant(chunk).toList()))
            return false;
        while (query.next())
            lanes.insert(query.value(0).toString(), query.value(1).toString());
        return true;
    });
    return lanes;
}

// Takes the state of the tasks before a command changes them, read in chunks of uids. A uid that
// is not stored, or whose chunk could not be read, has no entry; callers look each uid up and
// treat a missing one as a task to leave alone. Former values for the undo records and the former
// projects come from here.
QHash<QString, TaskCommands::Stored> TaskCommands::readStored(const QStringList &uids) const
{
    QHash<QString, Stored> stored;
    if (!m_model || uids.isEmpty())
        return stored;
    QSqlDatabase db = m_model->database();
    XADBHelper::forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        // The values are taken by position below, so the order of the selected columns and the
        // indexes 0 to 6 must change together. The last column is 1 for a live task and 0
        // otherwise.
        XADBStatement statement(db, QStringLiteral("select uid, completed_dt, repeat, aiprojects_uid, review_dt, "
                                                   "flagged, case when ")
                                        + XATaskState::live() + QStringLiteral(" then 1 else 0 end from aiitems "
                                                                               "where uid in (")
                                        + marks + QLatin1Char(')'));
        QSqlQuery &query = statement.query();
        query.setForwardOnly(true);
        if (!statement.exec(QVariant(chunk).toList())) {
            xaDebug() << "TaskCommands: read failed" << query.lastError().text();
            return false;
        }
        while (query.next()) {
            Stored s;
            s.completed = query.value(1).toString();
            s.repeat = query.value(2).toString();
            s.project = query.value(3).toString();
            s.review = query.value(4).toString();
            s.flag = query.value(5).toInt();
            s.live = query.value(6).toInt() == 1;
            stored.insert(query.value(0).toString(), s);
        }
        return true;
    });
    return stored;
}

// Without a canWrite callback every task may be written; with one, it decides for each uid.
bool TaskCommands::mayWrite(const QString &uid, const Options &options) const
{
    return !options.canWrite || options.canWrite(uid);
}

// Fills in the lists that the changed tasks touch. The projects come from the state read before
// the write, so they are the former ones; a command that also changes the project has to add the
// new one itself. Called after the commit, when result.uids is final.
void TaskCommands::collectProjectsAndContexts(TaskCommandResult &result, const QHash<QString, Stored> &stored) const
{
    for (const QString &uid : qAsConst(result.uids))
        appendOnce(result.projects, stored.value(uid).project);
    // A command that changed nothing asks for no contexts.
    if (result.uids.isEmpty())
        return;
    for (const QString &context : m_model->getContextUIDListForActionUIDs(result.uids))
        appendOnce(result.contexts, context);
}

// Tells whether a restored task would be back in a list the user can reach: the Inbox, or a
// project that is live together with all its parents. With P2 under P1, both must be undeleted; if
// P1 is deleted, P2 is out of reach although its own row is live.
bool TaskCommands::projectInReach(const QString &project) const
{
    // Tested before the prefixes, so that the refusal of special lists below cannot catch the
    // Inbox.
    if (project == SpecialList::Inbox)
        return true;
    // The trash and the completed list are no place of a live task.
    if (project.startsWith(SpecialList::GlobalPrefix) || project.startsWith(SpecialList::InternalPrefix))
        return false;
    // The parents walked with a visited set: a cycle in the data ends the walk.
    QSet<QString> seen;
    QString uid = project;
    while (!uid.isEmpty()) {
        if (seen.contains(uid))
            return false;
        seen.insert(uid);
        // coalesce turns the NULL parent of a top project into an empty string, which ends the
        // loop as a success. An invalid value is thereby left to mean that no live project with
        // this uid was found.
        const QVariant parent = m_model->getValueFromSQL(
            QStringLiteral("select coalesce(super_uid, '') from aiprojects where uid=? and "
                           "(deleted_flag=0 or deleted_flag is null)"),
            {uid});
        if (!parent.isValid())
            return false;
        uid = parent.toString();
    }
    // An empty project never enters the loop and counts as out of reach, so a task without a
    // project is restored to the Inbox.
    return !project.isEmpty();
}

// Begins with a comma because it is appended to other assignments. The lane goes too, since it
// belongs to the project that the task leaves. It has no placeholders, so the list of bound values
// stays as it is.
QString TaskCommands::toInboxAssignments()
{
    return QStringLiteral(", aiprojects_uid='GLOBAL INBOX', informonprogress=NULL, kanban_uid=NULL");
}

// Updates one task and adds its change-log rows. The assignments are put into the statement as
// they are, so they must be fixed text or checked column names; values go through placeholders. A
// false result means that the caller must return without committing, because the update may have
// run without its log rows.
bool TaskCommands::write(const QString &uid, const QString &assignments, const QVariantList &values) const
{
    // Inside the command's transaction: no savepoint of its own.
    QSqlDatabase db = m_model->database();
    XADBStatement statement(db, QStringLiteral("update aiitems set ") + assignments + QStringLiteral(" where uid=?"));
    // The uid is bound last, for the placeholder in the where clause. An update that touches no
    // row counts as a failure, which is why callers skip uids without a stored row before they get
    // here.
    if (!statement.exec(QVariantList(values) << uid) || statement.query().numRowsAffected() <= 0) {
        xaDebug() << "TaskCommands: write failed" << uid << statement.query().lastError().text();
        return false;
    }
    return XADBHelper::addChangeRowsInTransaction(db, kUpdate, kItems, uid, m_model->cloudDispatcher);
}

// --- Completion -----------------------------------------------------------------------

TaskCommandResult TaskCommands::complete(const QString &uid, const Options &options)
{
    // Completes one task after the checks that a single completion needs: open subtasks first,
    // then the stored state, then the repeat template, then permission. The first two kinds of
    // refusal are named in the result so that the caller can ask and call again with other
    // options; the remaining cases return a result that is not ok, without a reason.
    TaskCommandResult result;
    if (!m_model || uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return result;
    // The subtasks are looked up only if the answer matters. With Leave, openSubtasks is false and
    // the task is completed alone, whatever is below it.
    const bool openSubtasks =
        options.openSubtasks != Options::OpenSubtasks::Leave && m_model->hasOpenSubtasks(uid);
    if (openSubtasks && options.openSubtasks == Options::OpenSubtasks::Refuse) {
        xaDebug() << "TaskCommands: refused, open subtasks" << uid;
        result.refusal = TaskCommandResult::Refusal::OpenSubtasks;
        return result;
    }
    QStringList tasks;
    tasks << uid;
    if (openSubtasks)
        tasks << m_model->getSubtasksUIDListForTaskUID(uid, QString());
    tasks = taskUIDs(tasks);
    const QHash<QString, Stored> stored = readStored(tasks);
    const auto own = stored.constFind(uid);
    // Without this return, completeStored would skip the task itself but still complete its
    // subtasks and report success.
    if (own == stored.constEnd() || XATaskState::isCompletedValue(own->completed))
        return result;
    if (!own->repeat.isEmpty() && !options.repeatTemplateConfirmed) {
        xaDebug() << "TaskCommands: refused, a repeat template" << uid;
        result.refusal = TaskCommandResult::Refusal::RepeatTemplate;
        return result;
    }
    // Asked here for the task itself, although completeStored asks again for each one: a task that
    // may not be written must stop the whole command, not just be left out while its subtasks are
    // completed.
    if (!mayWrite(uid, options))
        return result;
    Options single = options;
    single.repeatTemplateConfirmed = true;
    // The task first, then its subtree (as the rows are shown).
    return completeStored(tasks, stored, single);
}

// Completes exactly the listed tasks. Unlike complete(), it neither looks for subtasks nor refuses
// repeat templates, so a caller who needs those questions answered has to ask them first.
TaskCommandResult TaskCommands::completeTasks(const QStringList &uids, const Options &options)
{
    if (!m_model)
        return TaskCommandResult();
    const QStringList tasks = taskUIDs(uids);
    return completeStored(tasks, readStored(tasks), options);
}

// The shared writing part of complete() and completeTasks(), in one transaction. Tasks that are
// not stored, already completed or not writable are passed over, so the result can be ok with an
// empty uids list.
TaskCommandResult TaskCommands::completeStored(const QStringList &tasks, const QHash<QString, Stored> &stored,
                                               const Options &options)
{
    TaskCommandResult result;
    // Taken once, so that all tasks of one command get the same completion time. An invalid
    // options.when stands for now.
    const QDateTime when = options.when.isValid() ? options.when : XAClock::now();
    const QString text = XAHelper::qDateTimeToSQLDate(when);
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    for (const QString &uid : tasks) {
        const auto s = stored.constFind(uid);
        if (s == stored.constEnd() || XATaskState::isCompletedValue(s->completed) || !mayWrite(uid, options))
            continue;
        // One failed write gives up the whole command. A new empty result is returned, because the
        // one being filled already lists tasks whose writes are not committed.
        if (!write(uid, QStringLiteral("completed_dt=?"), {text}))
            return TaskCommandResult();
        result.uids << uid;
        result.values[uid].insert(QStringLiteral("completed_dt"), text);
        // The former value is an empty string, since only open tasks get this far.
        if (options.recordUndo)
            result.undo << TaskUndoRecord{UndoKind::Completion, uid, QStringLiteral("completed_dt"), QString(), when,
                                          QVariant(), {}, {}};
    }
    if (!transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    collectProjectsAndContexts(result, stored);
    return result;
}

// Reopens a task and, if asked, its supertasks, so that an open task does not stay below a
// completed one. Supertasks that are already open are passed over, and so is the task itself if it
// was open; the result is then still ok.
TaskCommandResult TaskCommands::uncomplete(const QString &uid, const Options &options)
{
    TaskCommandResult result;
    if (!m_model || uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return result;
    QStringList tasks;
    if (options.reopenSupertasks && m_model->hasClosedSupertasks(uid))
        tasks = m_model->supertaskListForUID(uid);
    tasks << uid;
    tasks = taskUIDs(tasks);
    // Read before the transaction because the stored completion date is the former value in the
    // undo record; once completed_dt is NULL it could not be recovered.
    const QHash<QString, Stored> stored = readStored(tasks);
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    for (const QString &task : qAsConst(tasks)) {
        const auto s = stored.constFind(task);
        if (s == stored.constEnd() || !XATaskState::isCompletedValue(s->completed) || !mayWrite(task, options))
            continue;
        if (!write(task, QStringLiteral("completed_dt=NULL"), {}))
            return TaskCommandResult();
        result.uids << task;
        // A null string variant stands for the NULL just written, so the shown rows are cleared in
        // the same way as the database.
        result.values[task].insert(QStringLiteral("completed_dt"), QVariant(QVariant::String));
        if (options.recordUndo)
            result.undo << TaskUndoRecord{UndoKind::Completion, task, QStringLiteral("completed_dt"), s->completed,
                                          QString(), QVariant(), {}, {}};
    }
    if (!transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    collectProjectsAndContexts(result, stored);
    return result;
}

// Reads the stored state only to choose the direction. The chosen command reads the task again and
// applies its own checks, so a refusal by complete() for open subtasks or a repeat template
// reaches the caller unchanged.
TaskCommandResult TaskCommands::toggleCompleted(const QString &uid, const Options &options)
{
    if (!m_model || uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return TaskCommandResult();
    const QHash<QString, Stored> stored = readStored({uid});
    const auto own = stored.constFind(uid);
    if (own == stored.constEnd())
        return TaskCommandResult();
    return XATaskState::isCompletedValue(own->completed) ? uncomplete(uid, options) : complete(uid, options);
}

// --- Trash ------------------------------------------------------------------------------

TaskCommandResult TaskCommands::setTrashed(const QStringList &uids, bool trashed, const Options &options)
{
    // Moves exactly the listed tasks into the trash or back, without their subtasks;
    // trashSubtrees() is the command for whole subtrees. Unlike restore(), it leaves the parent
    // link as it is.
    TaskCommandResult result;
    if (!m_model)
        return result;
    const QStringList tasks = taskUIDs(uids);
    const QHash<QString, Stored> stored = readStored(tasks);
    const QString now = XAHelper::sqlDateTimeNowUTC();
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    for (const QString &uid : tasks) {
        const auto s = stored.constFind(uid);
        // Live must equal trashed for there to be something to do: a live task can be trashed
        // (true, true) and a task that is not live can come back (false, false). The mixed cases
        // are already in the wanted state and are passed over.
        if (s == stored.constEnd() || s->live != trashed || !mayWrite(uid, options))
            continue;
        // A task of a deleted project would come back where the library
        // does not reach: it comes back in the Inbox.
        const bool toInbox = !trashed && !projectInReach(s->project);
        const bool ok = trashed ? write(uid, QStringLiteral("deleted_flag=1, deleted_dt=?"), {now})
                                : write(uid,
                                        QStringLiteral("deleted_flag=NULL, deleted_dt=NULL")
                                            + (toInbox ? toInboxAssignments() : QString()),
                                        {});
        if (!ok)
            return TaskCommandResult();
        result.uids << uid;
        // The value mirrors what was written: "1" for a trashed task, null for one taken back.
        result.values[uid].insert(QStringLiteral("deleted_flag"),
                                  trashed ? QVariant(QStringLiteral("1")) : QVariant(QVariant::String));
        if (toInbox) {
            result.values[uid].insert(QStringLiteral("aiprojects_uid"), QString(SpecialList::Inbox));
            result.values[uid].insert(QStringLiteral("kanban_uid"), QVariant(QVariant::String));
            appendOnce(result.projects, SpecialList::Inbox);
        }
        if (options.recordUndo)
            result.undo << TaskUndoRecord{UndoKind::Trash, uid, QStringLiteral("deleted_flag"),
                                          trashed ? QString() : QStringLiteral("1"),
                                          trashed ? QStringLiteral("1") : QString(), QVariant(), {}, {}};
    }
    if (!transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    result.membershipChanged = !result.uids.isEmpty();
    collectProjectsAndContexts(result, stored);
    return result;
}

TaskCommandResult TaskCommands::trashSubtrees(const QStringList &uids, const Options &options)
{
    // Moves tasks with everything below them to the trash. The writing is left to the model's
    // batch, so there is no transaction here, and the result is built from the uids that the batch
    // reports as written.
    TaskCommandResult result;
    if (!m_model)
        return result;
    QStringList tasks;
    // Permission is asked before the batch starts, once for each listed task.
    for (const QString &uid : taskUIDs(uids))
        if (mayWrite(uid, options))
            tasks << uid;
    // One batch: each task after its subtree, with the change-log rows.
    QStringList visited;
    QStringList written;
    QStringList projects;
    QStringList contexts;
    // The lists and contexts are read by the writer too, after its commit.
    const auto work = [&](ActionModel *writer) {
        if (!writer->moveSubtreesToTrash(tasks, &visited, &written))
            return false;
        projects = writer->getProjectUIDListForActionUIDs(written);
        // Every context of the subtrees walked, in walk order (a context
        // linked to several tasks once for each).
        contexts = writer->getContextUIDListForActionUIDs(visited);
        return true;
    };
    if (!(options.runWrites ? options.runWrites(work) : work(m_model)))
        return result;
    result.ok = true;
    result.uids = written;
    result.membershipChanged = !written.isEmpty();
    // Only the tasks really written get a value and an undo record; those merely visited on the
    // walk count for the contexts alone.
    for (const QString &uid : qAsConst(written)) {
        result.values[uid].insert(QStringLiteral("deleted_flag"), QStringLiteral("1"));
        if (options.recordUndo)
            result.undo << TaskUndoRecord{UndoKind::Trash, uid, QStringLiteral("deleted_flag"), QStringLiteral("0"),
                                          QStringLiteral("1"), QVariant(), {}, {}};
    }
    for (const QString &project : qAsConst(projects))
        appendOnce(result.projects, project);
    result.contexts = contexts;
    return result;
}

TaskCommandResult TaskCommands::restore(const QString &uid, const Options &options)
{
    // Takes one task out of the trash as a task of its own: the link to its parent is cut, because
    // that parent may still be in the trash. If its project is out of reach, it goes to the Inbox
    // as well. Its subtasks are not changed.
    TaskCommandResult result;
    if (!m_model || uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return result;
    const QHash<QString, Stored> stored = readStored({uid});
    const auto s = stored.constFind(uid);
    // Only a task in the trash (not one purged from it).
    if (s == stored.constEnd() || s->live || !mayWrite(uid, options)
        || !m_model
                ->getValueFromSQL(QStringLiteral("select 1 from aiitems where uid=? and ") + XATaskState::inTrash(),
                                  {uid})
                .isValid())
        return result;
    // Read before the update sets super_uid to NULL. It decides whether the link has to be cut and
    // is kept for undo.
    const QString formerParent =
        m_model->getLastValueFromSQL(QStringLiteral("select super_uid from aiitems where uid=?"), {uid}).toString();
    const bool hadParent = !formerParent.isEmpty();
    // A task of a deleted project would come back where the library does
    // not reach: it comes back in the Inbox.
    const bool toInbox = !projectInReach(s->project);
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    // The commit is reached only if the write succeeded, as || stops at the first true operand.
    if (!write(uid,
               (hadParent ? QStringLiteral("deleted_flag=NULL, deleted_dt=NULL, super_uid=NULL")
                          : QStringLiteral("deleted_flag=NULL, deleted_dt=NULL"))
                   + (toInbox ? toInboxAssignments() : QString()),
               {})
        || !transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    result.uids << uid;
    result.membershipChanged = true;
    result.values[uid].insert(QStringLiteral("deleted_flag"), QVariant(QVariant::String));
    if (hadParent)
        result.values[uid].insert(QStringLiteral("super_uid"), QVariant(QVariant::String));
    // The Inbox is added here because collectProjectsAndContexts knows only the former project.
    // Both lists are then named in the result, the one left and the one joined.
    if (toInbox) {
        result.values[uid].insert(QStringLiteral("aiprojects_uid"), QString(SpecialList::Inbox));
        result.values[uid].insert(QStringLiteral("kanban_uid"), QVariant(QVariant::String));
        appendOnce(result.projects, SpecialList::Inbox);
    }
    if (options.recordUndo)
        // The parent the task leaves goes with the record: undo puts the
        // task back under it in the trash.
        result.undo << TaskUndoRecord{UndoKind::Trash, uid, QStringLiteral("deleted_flag"), QStringLiteral("1"),
                                      QString(), hadParent ? QVariant(formerParent) : QVariant(), {}, {}};
    collectProjectsAndContexts(result, stored);
    return result;
}

// --- Moves ------------------------------------------------------------------------------

TaskCommandResult TaskCommands::move(const QString &uid, const QString &projectUID, const Options &options)
{
    // Moves a task with its whole subtree to another project. The target, the task and the
    // permission are checked first; then all that undo needs is read, and only after that does the
    // transaction begin, since the writes overwrite parent, project and lane.
    TaskCommandResult result;
    if (!m_model || uid.isEmpty() || projectUID.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return result;
    // The target: the Inbox or a live project (a project that is not stored
    // would leave the task in no list).
    const bool inbox = projectUID == SpecialList::Inbox;
    if (!inbox
        && (projectUID.startsWith(SpecialList::GlobalPrefix) || projectUID.startsWith(SpecialList::InternalPrefix)
            || !m_model
                    ->getValueFromSQL(QStringLiteral("select 1 from aiprojects where uid=? and "
                                                     "(deleted_flag=0 or deleted_flag is null)"),
                                      {projectUID})
                    .isValid())) {
        xaDebug() << "TaskCommands: refused, not a project" << projectUID;
        return result;
    }
    const QHash<QString, Stored> own = readStored({uid});
    const auto s = own.constFind(uid);
    if (s == own.constEnd() || !mayWrite(uid, options))
        return result;
    // The target project's informonprogress value, which every moved task takes over. If there is
    // none, it is written as NULL, so no value from the former project stays behind.
    const QString share =
        m_model->getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"), {projectUID})
            .toString();
    const QString formerParent =
        m_model->getLastValueFromSQL(QStringLiteral("select super_uid from aiitems where uid=?"), {uid}).toString();
    // The task and everything below it change project (and leave their
    // lanes); only the task leaves its parent.
    QStringList tasks{uid};
    tasks << m_model->getSubtasksUIDListForTaskUID(uid, QString());
    tasks = taskUIDs(tasks);
    const QHash<QString, Stored> stored = readStored(tasks);
    // Every task leaves its lane: undo puts them back.
    const QVariantMap lanes = options.recordUndo ? swimLanesOf(m_model, tasks) : QVariantMap();
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    for (const QString &task : qAsConst(tasks)) {
        // A uid without a stored row would make write() fail and with it the whole move, so it is
        // passed over.
        if (!stored.contains(task))
            continue;
        const QString assignments = task == uid
            ? QStringLiteral("super_uid=NULL, aiprojects_uid=?, informonprogress=?, kanban_uid=NULL")
            : QStringLiteral("aiprojects_uid=?, informonprogress=?, kanban_uid=NULL");
        if (!write(task, assignments, {projectUID, XADBHelper::nullIfEmpty(share)}))
            return result;
        result.uids << task;
        QVariantMap &values = result.values[task];
        values.insert(QStringLiteral("aiprojects_uid"), projectUID);
        values.insert(QStringLiteral("kanban_uid"), QVariant(QVariant::String));
        if (task == uid)
            values.insert(QStringLiteral("super_uid"), QVariant(QVariant::String));
    }
    if (!transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    result.membershipChanged = true;
    if (options.recordUndo) {
        // The pair is the former and the new project, in that order. It is left invalid if the
        // task stays in its project and only leaves its parent and lane.
        const QVariant projects =
            s->project != projectUID ? QVariant(QStringList{s->project, projectUID}) : QVariant();
        // One record covers the whole subtree: it names the moved task and its former parent, and
        // lanes holds the former lane of each task that had one.
        result.undo << TaskUndoRecord{UndoKind::Move, uid, QStringLiteral("super_uid"), formerParent, QString(),
                                      projects, {}, {}, lanes};
    }
    appendOnce(result.projects, s->project);
    appendOnce(result.projects, projectUID);
    for (const QString &context : m_model->getContextUIDListForActionUIDs(result.uids))
        appendOnce(result.contexts, context);
    return result;
}

// --- Dates, flags and fields ------------------------------------------------------------

TaskCommandResult TaskCommands::reschedule(const QStringList &uids, const QDateTime &review, const Options &options)
{
    // Sets the review date of the listed tasks, or clears it if the given date is invalid: the
    // text is then empty, and NULL is what the row gets.
    TaskCommandResult result;
    if (!m_model)
        return result;
    const QStringList tasks = taskUIDs(uids);
    const QHash<QString, Stored> stored = readStored(tasks);
    const QString text = review.isValid() ? XAHelper::qDateTimeToSQLDate(review) : QString();
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    for (const QString &uid : tasks) {
        const auto s = stored.constFind(uid);
        if (s == stored.constEnd() || !mayWrite(uid, options))
            continue;
        if (!write(uid, QStringLiteral("review_dt=?"), {XADBHelper::nullIfEmpty(text)}))
            return TaskCommandResult();
        result.uids << uid;
        result.values[uid].insert(QStringLiteral("review_dt"), text.isEmpty() ? QVariant(QVariant::String) : text);
        // Each record holds the task's own former date, so tasks that had different dates before a
        // common change get them back one by one.
        if (options.recordUndo)
            result.undo << TaskUndoRecord{UndoKind::DateOrDuration, uid, QStringLiteral("review_dt"), s->review, text,
                                          QVariant(), {}, {}};
    }
    if (!transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    // In a list that shows tasks by their review date the rows leave or join.
    result.membershipChanged = !result.uids.isEmpty();
    collectProjectsAndContexts(result, stored);
    return result;
}

TaskCommandResult TaskCommands::setFlag(const QString &uid, int flag, const Options &options)
{
    // The stored flag is a number from 0 to 3; anything else is turned down before the database is
    // touched.
    if (flag < 0 || flag > 3)
        return TaskCommandResult();
    return setField(uid, QStringLiteral("flagged"), flag, options);
}

TaskCommandResult TaskCommands::setField(const QString &uid, const QString &field, const QVariant &value,
                                         const Options &options)
{
    QVariantMap fields;
    fields.insert(field, value);
    return setFields(uid, fields, options);
}

TaskCommandResult TaskCommands::setFields(const QString &uid, const QVariantMap &fields, const Options &options)
{
    // Writes several columns of one task in a single update. All fields are checked and converted
    // before anything is written, so one unknown name or unusable value refuses the whole set.
    // setFlag() and setField() end up here too.
    TaskCommandResult result;
    if (!m_model || uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix) || fields.isEmpty())
        return result;
    // The field names go into the statement: only the known ones, and not
    // the uid itself.
    QStringList assignments;
    QVariantList bound;
    QVariantMap shown;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QString &field = it.key();
        if (ActionModel::getColumnFromFieldName(field) < 0 || field == QLatin1String("uid")) {
            xaDebug() << "TaskCommands: refused, unknown field" << field;
            return result;
        }
        QVariant value;
        if (!it.value().isValid() || !ActionModel::_fieldValueForStatement(field, it.value(), &value))
            return result;
        // A project or parent that is not stored would leave the task in no
        // list.
        const QString target = value.toString();
        // An empty target passes: it takes the task out of its project or parent and needs no row
        // to exist.
        if (!target.isEmpty()
            && ((field == QLatin1String("aiprojects_uid") && !m_model->_rowExists(QStringLiteral("aiprojects"), target))
                || (field == QLatin1String("super_uid") && !m_model->_rowExists(kItems, target)))) {
            xaDebug() << "TaskCommands: refused, no such project or parent" << target;
            return result;
        }
        assignments << field + QStringLiteral("=?");
        bound << value;
        shown.insert(field, value);
    }
    // A task moved to another project leaves its swim lane.
    if (fields.contains(QStringLiteral("aiprojects_uid")) && !fields.contains(QStringLiteral("kanban_uid"))) {
        assignments << QStringLiteral("kanban_uid=?");
        bound << QString(QLatin1String(""));
        shown.insert(QStringLiteral("kanban_uid"), QString(QLatin1String("")));
    }
    const QHash<QString, Stored> stored = readStored({uid});
    if (!stored.contains(uid) || !mayWrite(uid, options))
        return result;
    // The former review date and duration for the undo list.
    QStringList undoable;
    // Only these two fields get an undo record in this command; changes to other fields are
    // written without one.
    if (options.recordUndo)
        for (const QString &field : {QStringLiteral("review_dt"), QStringLiteral("duration")})
            if (fields.contains(field))
                undoable << field;
    QHash<QString, QString> former;
    for (const QString &field : qAsConst(undoable))
        former.insert(field,
                      m_model
                          ->getLastValueFromSQL(QStringLiteral("select ") + field
                                                    + QStringLiteral(" from aiitems where uid=?"),
                                                {uid})
                          .toString());
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    if (!write(uid, assignments.join(QStringLiteral(", ")), bound) || !transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    result.uids << uid;
    result.values.insert(uid, shown);
    collectProjectsAndContexts(result, stored);
    // Adds the new project to the former one. If the project was not among the fields, the value
    // is empty and appendOnce ignores it.
    appendOnce(result.projects, shown.value(QStringLiteral("aiprojects_uid")).toString());
    for (const QString &field : qAsConst(undoable))
        result.undo << TaskUndoRecord{UndoKind::DateOrDuration, uid, field, former.value(field),
                                      shown.value(field).toString(), QVariant(), {}, {}};
    return result;
}

TaskCommandResult TaskCommands::placeInLane(const QString &uid, const LanePlacement &placement, const Options &options)
{
    // Sets a task's lane and the manual order of lanes in one transaction, so that a drop on the
    // board is stored whole or not at all. An empty placement.lane keeps the lane and stores only
    // the orders; the result is then ok but lists no changed task.
    TaskCommandResult result;
    if (!m_model || uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return result;
    const QHash<QString, Stored> stored = readStored({uid});
    if (!stored.contains(uid) || !mayWrite(uid, options))
        return result;
    const bool toBacklog = placement.lane == SpecialList::SwimLaneBacklog;
    bool moved = false;
    XADBTransaction transaction(m_model->database());
    if (!transaction.isActive())
        return result;
    if (!placement.lane.isEmpty()) {
        const QString now = m_model->getSwimLaneUIDForTaskUID(uid);
        // The backlog is no lane of its own: a task without one is in it.
        if (now != placement.lane && !(toBacklog && now.isEmpty())) {
            // Checks that the lane is a live lane of the task's project.
            if (!m_model->setSwimLaneForTaskUID(placement.lane, uid))
                return TaskCommandResult();
            moved = true;
        }
    }
    // Each entry pairs a lane with its tasks from top to bottom. The old order is removed first,
    // so no position is left over from a task that has gone elsewhere. For the tasks C, A the new
    // positions are C 0 and A 1.
    for (const auto &order : placement.orders) {
        if (!m_model->removeManualSortingForSwimLane(order.first, placement.boardProject))
            return TaskCommandResult();
        for (int i = 0; i < order.second.size(); ++i)
            if (!m_model->saveManualSortOrderInSwimLane(order.first, QString(), order.second.at(i), i))
                return TaskCommandResult();
    }
    if (!transaction.commit())
        return TaskCommandResult();
    result.ok = true;
    if (moved) {
        result.uids << uid;
        // The backlog is shown as no lane, in line with the test above that counts a task without
        // a lane as being in it.
        result.values[uid].insert(QStringLiteral("kanban_uid"),
                                  toBacklog ? QVariant(QVariant::String) : QVariant(placement.lane));
        result.membershipChanged = true;
        collectProjectsAndContexts(result, stored);
    }
    return result;
}

// For callers that pick a lane without ordering its tasks. The empty uid must be translated here,
// because to placeInLane an empty lane means leaving the lane as it is.
TaskCommandResult TaskCommands::moveToLane(const QString &uid, const QString &laneUID, const Options &options)
{
    LanePlacement placement;
    // No lane (the lane pickers' "Backlog" entry) is the backlog.
    placement.lane = laneUID.isEmpty() ? QString(SpecialList::SwimLaneBacklog) : laneUID;
    return placeInLane(uid, placement, options);
}
