// Long seeded sequences of outline edits through the calls the window makes
// (drops of one or several tasks on a row or on empty space, a drop on a
// library project, moving to a project, deleting with and without subtasks,
// deleting a selection, restoring, converting into a project, lane
// changes), each step checked against the database and against a plain
// model of the outline kept by the test: every task where it should be and
// in its state, a live task's parent live and in its project, no cycle,
// lanes of the task's own project, every live task shown exactly once in
// its project's list under its parent, and a list sorted by hand showing
// dropped tasks where they were dropped. A failure names the seed and the
// steps that led there; the shortest sequences found are kept as cases.
#include "TaskFixture.h"
#include "TestEnvironment.h"

#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "store/XADBTransaction.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <memory>

using namespace TaskFixture;

namespace {

QSqlDatabase master() { return QSqlDatabase::database("MASTER"); }

// Serves both as the project UID stored with the Inbox tasks and as the UID of the list that shows
// them.
const QString kInbox = QStringLiteral("GLOBAL INBOX");

// One task as the outline should hold it.
struct Node
{
    // Empty for a top-level task, which matches a NULL super_uid as check() reads it.
    QString parent;
    QString project;
    // Empty when the task is in no lane. A set lane has to belong to the task's own project.
    QString lane;
    int deleted = 0; // 0 live, 1 in the trash
    bool completed = false;
};

using Outline = QMap<QString, Node>;

// Projects Q1 to Q3 (Q3 under Q1) and the Inbox; lanes LA1, LA2 of Q1 and
// LB1 of Q2. In each project three top-level tasks, each with two
// subtasks, each of those with one of its own, and the first of those with
// one more (four levels); some completed, some in lanes, a subtask in a
// lane too; three tasks in the Inbox.
Outline buildOutline()
{
    pinClock();
    QSqlDatabase db = TestDatabase::openFreshMaster();
    db.transaction();
    project(db, "Q1", "Queue one", QString(), 1);
    project(db, "Q2", "Queue two", QString(), 2);
    project(db, "Q3", "Queue three", "Q1", 3);
    insertRow(db, "aikanbanstreams",
              {{"uid", "LA1"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "Q1"}, {"name", "Doing"}});
    insertRow(db, "aikanbanstreams",
              {{"uid", "LA2"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "Q1"}, {"name", "Done"}});
    insertRow(db, "aikanbanstreams",
              {{"uid", "LB1"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "Q2"}, {"name", "Waiting"}});

    Outline outline;
    int n = 0;
    // Writes one task to the database and to the returned outline together, so both start out
    // equal. Optional columns are set just when they have a value.
    auto add = [&](const QString &uid, const QString &projectUID, const QString &parent, const QString &lane) {
        Node node;
        node.parent = parent;
        node.project = projectUID;
        node.lane = lane;
        // The counter runs on through all projects, so every seventh task added is completed. With
        // six tasks under each top-level one (itself included), the 7th is Q1-2, the 14th is
        // Q1-3.1 and the 56th, the last such one, is IN-2.
        node.completed = (++n % 7) == 0;
        QVariantMap more;
        if (!parent.isEmpty())
            more["super_uid"] = parent;
        if (!lane.isEmpty())
            more["kanban_uid"] = lane;
        if (node.completed)
            more["completed_dt"] = at(-1, 9, n % 60);
        task(db, uid, projectUID, "Task " + uid, more);
        outline.insert(uid, node);
    };
    const QMap<QString, QStringList> lanes{{"Q1", {"LA1", "LA2"}}, {"Q2", {"LB1"}}, {"Q3", {}}};
    for (const QString &p : {QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3")}) {
        for (int t = 1; t <= 3; ++t) {
            const QString top = QStringLiteral("%1-%2").arg(p).arg(t);
            const QStringList l = lanes.value(p);
            // Top-level tasks rotate through the project's lanes: in Q1, tasks 1 and 3 get LA2 and
            // task 2 gets LA1. Q2 has one lane, so its three all get LB1, and Q3 has none.
            add(top, p, QString(), l.isEmpty() ? QString() : l.at(t % l.size()));
            for (int c = 1; c <= 2; ++c) {
                const QString child = QStringLiteral("%1.%2").arg(top).arg(c);
                // The second subtask goes into the first lane whatever lane its parent has, so
                // Q1-1.2 sits in LA1 while Q1-1 sits in LA2.
                add(child, p, top, (c == 2 && !l.isEmpty()) ? l.first() : QString());
                const QString grand = child + ".1";
                add(grand, p, child, QString());
                if (c == 1)
                    add(grand + ".1", p, grand, QString());
            }
        }
    }
    add("IN-1", kInbox, QString(), QString());
    add("IN-2", kInbox, QString(), QString());
    add("IN-2.1", kInbox, "IN-2", QString());
    db.commit();
    return outline;
}

// Collects the tasks below uid, without uid itself, by scanning the whole outline for each task
// taken off the stack. Trashed tasks are included, because they move along with their subtree. The
// seen set starts with uid, so the walk ends even if the parents form a cycle.
QStringList descendantsIn(const Outline &outline, const QString &uid)
{
    QStringList out;
    QStringList stack{uid};
    QSet<QString> seen{uid};
    while (!stack.isEmpty()) {
        const QString at = stack.takeLast();
        for (auto it = outline.cbegin(); it != outline.cend(); ++it) {
            if (it->parent == at && !seen.contains(it.key())) {
                seen.insert(it.key());
                out << it.key();
                stack << it.key();
            }
        }
    }
    return out;
}

// Lists the parents from the nearest upwards and stops at an empty parent or at the first repeat.
// In a cycle the start turns up in its own result: with A under B and B under A, the ancestors of
// A are B and A. check() relies on this to find cycles.
QStringList ancestorsIn(const Outline &outline, const QString &uid)
{
    QStringList out;
    QString at = outline.value(uid).parent;
    while (!at.isEmpty() && !out.contains(at)) {
        out << at;
        at = outline.value(at).parent;
    }
    return out;
}

// Column 2 holds the task's UID. An invalid index gives an empty string, so the parent of a
// top-level row reads the same as an empty Node::parent.
QString uidAt(const QModelIndex &index)
{
    return index.isValid() ? index.sibling(index.row(), 2).data().toString() : QString();
}

// Every row of the loaded tree, depth first.
QList<QPersistentModelIndex> rowsOf(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QList<QPersistentModelIndex> out;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, 0, parent);
        out << row;
        out << rowsOf(model, row);
    }
    return out;
}

// Reads a single level in the order shown, without going into subtasks; checkHandOrder() compares
// neighbours in it.
QStringList levelUIDs(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(parent); ++r)
        out << uidAt(model->index(r, 0, parent));
    return out;
}

// Sort order 5 is the one whose row order is checked after a drop; the walks use 4 as the other
// order. With inPlace set, rows of a sub-project can appear in the list too.
ViewCase listOf(const QString &projectUID, int sortOrder = 4, bool inPlace = false)
{
    return view(projectUID).done(0).noRC().sort(sortOrder).places(inPlace ? 1 : 0);
}

// Such a row stands for no task of the outline, so it is not dragged, and a drop that would land
// under it counts as top level.
bool isMarker(const QString &uid)
{
    return uid.startsWith(QLatin1String("INTERNAL"));
}

// The walk of one run: its random choices and the steps taken (for the
// failure message).
class Walk
{
public:
    // Each step makes its change twice: in the database through the application's calls, and in
    // m_outline by the rules written here. check() then compares the two. The steps build new
    // models for the database as it stands, so nothing is carried from one step to the next but
    // the database, the outline and the project list.
    Walk(quint32 seed, Outline outline) : m_seed(seed), m_random(seed), m_outline(std::move(outline))
    {
        m_projects << "Q1" << "Q2" << "Q3" << kInbox;
    }

    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    const QStringList &steps() const { return m_steps; }

    // One random step and the checks after it.
    void step()
    {
        // The ranges are weights out of 17: drops 5, lane changes 3, moves to a project 2,
        // restores 2, and one each for the library drop, both deletes, the conversion and the
        // duplicate. The bound has to grow with any weight that is added.
        const int kind = int(m_random.bounded(17));
        if (kind < 5)
            drop();
        else if (kind < 7)
            moveToProject();
        else if (kind < 8)
            libraryDrop();
        else if (kind < 9)
            deleteOne();
        else if (kind < 10)
            deleteSelection();
        else if (kind < 12)
            restore();
        else if (kind < 13)
            convert();
        else if (kind < 14)
            duplicate();
        else
            lane();
        if (!failed())
            check();
    }

    // One step written out as the failure message names it: "drop A+B on T
    // segment S in L sort N" (T "(empty)": empty space), "move A to P",
    // "convert A".
    void replay(const QString &line)
    {
        // The line is split at spaces and the number of words must fit, so a drop needs exactly
        // 10. A UID or list name with a space in it, or a step with an added note such as
        // "(refused)", ends as an unknown step.
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.value(0) == QLatin1String("drop") && words.size() == 10) {
            const QString list = words.at(7);
            const int sortOrder = words.at(9).toInt();
            std::unique_ptr<ActionModel> model(makeModel(master(), listOf(list, sortOrder)));
            const QModelIndex target =
                words.at(3) == QLatin1String("(empty)") ? QModelIndex() : model->indexForUID(words.at(3), QString());
            // An invalid index also stands for empty space, so a named target that is not in the
            // list has to fail here; otherwise it would be replayed as a different drop.
            if (words.at(3) != QLatin1String("(empty)") && !target.isValid())
                return fail(QStringLiteral("%1 is not in %2").arg(words.at(3), list));
            dropOn(model.get(), listOf(list, sortOrder), words.at(1).split(QLatin1Char('+')), target,
                   words.at(5).toInt());
        } else if (words.value(0) == QLatin1String("move") && words.size() == 4) {
            moveToProject(words.at(1), words.at(3));
        } else if (words.value(0) == QLatin1String("convert") && words.size() == 2) {
            convert(words.at(1));
        } else {
            fail(QStringLiteral("unknown step ") + line);
        }
        if (!failed())
            check();
    }

    // --- Steps as the window makes them ------------------------------------------

    void drop()
    {
        const QString list = pick(m_projects);
        const int sortOrder = m_random.bounded(2) ? 5 : 4;
        // Q1 shows its sub-project Q3 in place now and then.
        const bool inPlace = list == QLatin1String("Q1") && m_random.bounded(2);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(list, sortOrder, inPlace)));
        const QList<QPersistentModelIndex> rows = rowsOf(model.get());
        if (rows.isEmpty())
            return;
        // Up to three rows are drawn. Repeats and marker rows are left out, so fewer tasks, or
        // none, may remain to be dragged.
        QStringList dragged;
        const int count = 1 + int(m_random.bounded(3));
        for (int i = 0; i < count; ++i) {
            const QString uid = uidAt(rows.at(int(m_random.bounded(rows.size()))));
            if (!dragged.contains(uid) && !isMarker(uid))
                dragged << uid;
        }
        const bool onEmpty = m_random.bounded(8) == 0;
        const QModelIndex target = onEmpty ? QModelIndex() : QModelIndex(rows.at(int(m_random.bounded(rows.size()))));
        // Segment 0 drops below the target row, 1 above it and 2 into it as its first subtasks.
        const int segment = int(m_random.bounded(3));
        if (!dragged.isEmpty())
            dropOn(model.get(), listOf(list, sortOrder, inPlace), dragged, target, segment);
    }

    // The task list's drop handler: a task below another dragged one goes
    // with it; a target inside a dragged subtree refuses the drop.
    void dropOn(ActionModel *model, const ViewCase &shown, QStringList dragged, const QModelIndex &target, int segment)
    {
        const QString list = shown.uid;
        // Keeps just the dragged tasks with no other dragged task above them. Dragging Q1-1 and
        // Q1-1.2 leaves Q1-1, and Q1-1.2 keeps its parent and comes along; moving both would pull
        // the subtask out of its subtree.
        QStringList top;
        for (const QString &uid : qAsConst(dragged)) {
            bool below = false;
            for (const QString &other : qAsConst(dragged))
                below = below || (other != uid && model->supertaskListForUID(uid).contains(other));
            if (!below)
                top << uid;
        }
        const QString targetUID = uidAt(target);
        // The step is noted before anything is changed, so a failure during the drop already names
        // it.
        m_steps << QStringLiteral("drop %1 on %2 segment %3 in %4 sort %5")
                       .arg(top.join(QLatin1Char('+')), targetUID.isEmpty() ? QStringLiteral("(empty)") : targetUID)
                       .arg(segment)
                       .arg(list + (shown.inPlace ? QStringLiteral(" in place") : QString()))
                       .arg(model->itemSortOrder());
        if (!targetUID.isEmpty()) {
            // Landing on itself or anywhere in its own subtree would make a task its own ancestor,
            // as with Q1-1 dropped on Q1-1.1. One such task refuses the whole drop, and both the
            // database and the outline stay as they are.
            const QStringList above = model->supertaskListForUID(targetUID);
            for (const QString &uid : qAsConst(top))
                if (uid == targetUID || above.contains(uid)) {
                    m_steps.last() += QStringLiteral(" (refused)");
                    return;
                }
        }
        // The outline's expectation.
        QString newParent = targetUID.isEmpty() ? QString() : segment == 2 ? targetUID : uidAt(target.parent());
        if (isMarker(newParent))
            newParent.clear();
        // Column 3 holds the project of the target row. It is read from the row because a list of
        // Q1 with Q3 shown in place also has rows of Q3, and a task dropped there has to change to
        // Q3.
        const QString destination =
            targetUID.isEmpty() ? list : target.sibling(target.row(), 3).data().toString();
        QStringList placed;
        for (const QString &uid : qAsConst(top)) {
            if (uid == newParent)
                continue;
            placed << uid;
            Node &node = m_outline[uid];
            node.parent = newParent;
            // A new project takes the whole subtree along, trashed tasks included, and empties
            // their lanes, since a lane belongs to one project. A drop within the same project
            // leaves the lanes alone.
            if (node.project != destination) {
                for (const QString &moved : QStringList{uid} + descendantsIn(m_outline, uid)) {
                    m_outline[moved].project = destination;
                    m_outline[moved].lane.clear();
                }
            }
        }
        {
            XADBTransaction transaction(master());
            XAHelper::moveUIDListToIndex(top, target, segment, model);
            transaction.commit();
        }
        // Neighbours can be checked just where the list is sorted by hand and a real task was the
        // target; a drop on empty space names no row to compare with.
        if (model->itemSortOrder() == 5 && !targetUID.isEmpty() && !isMarker(targetUID) && !placed.isEmpty())
            checkHandOrder(shown, targetUID, segment, placed);
    }

    void moveToProject()
    {
        const QString uid = pickTask(true);
        const QString projectUID = pick(m_projects);
        if (!uid.isEmpty())
            moveToProject(uid, projectUID);
    }

    void moveToProject(const QString &uid, const QString &projectUID)
    {
        m_steps << QStringLiteral("move %1 to %2").arg(uid, projectUID);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(m_outline.value(uid).project)));
        const TaskCommandResult result = TaskCommands(model.get()).move(uid, projectUID);
        if (!result.ok)
            return fail(QStringLiteral("the move was refused"));
        // The moved task becomes top level and the tasks below it keep their parents. Lanes are
        // emptied throughout the subtree, even when the chosen project is the one the task is
        // already in.
        m_outline[uid].parent.clear();
        for (const QString &moved : QStringList{uid} + descendantsIn(m_outline, uid)) {
            m_outline[moved].project = projectUID;
            m_outline[moved].lane.clear();
        }
    }

    // Tasks dragged onto a project of the library: each to the project's
    // top level with its subtree (the work area's library drop).
    void libraryDrop()
    {
        const QString projectUID = pick(m_projects);
        QStringList uids;
        for (int i = 0, n = 1 + int(m_random.bounded(3)); i < n; ++i) {
            const QString uid = pickTask(true);
            if (!uid.isEmpty() && !uids.contains(uid))
                uids << uid;
        }
        if (uids.isEmpty())
            return;
        m_steps << QStringLiteral("library drop %1 on %2").arg(uids.join(QLatin1Char('+')), projectUID);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(projectUID)));
        QStringList top;
        for (const QString &uid : qAsConst(uids)) {
            bool below = false;
            for (const QString &other : qAsConst(uids))
                below = below || (other != uid && model->supertaskListForUID(uid).contains(other));
            if (!below)
                top << uid;
        }
        // Holds each top task together with all its subtasks, because the project is set for
        // exactly the UIDs handed over. A subtask left out would stay in the old project under a
        // parent in the new one.
        QStringList subtree;
        for (const QString &uid : qAsConst(top))
            subtree << uid << model->getSubtasksUIDListForTaskUID(uid, QString());
        XADBTransaction transaction(master());
        bool ok = true;
        // Just the top tasks lose their parent; those below keep theirs, so the subtrees arrive
        // whole. After the first call that fails, ok stays false and the remaining writes and the
        // commit are skipped.
        for (const QString &uid : qAsConst(top))
            ok = ok && model->setSuperUIDForUID(QString(), uid, QString(), true);
        ok = ok && model->setProjectUIDForUIDList(projectUID, subtree);
        if (!ok || !transaction.commit())
            return fail(QStringLiteral("the library drop failed"));
        for (const QString &uid : qAsConst(top)) {
            m_outline[uid].parent.clear();
            for (const QString &moved : QStringList{uid} + descendantsIn(m_outline, uid)) {
                m_outline[moved].project = projectUID;
                m_outline[moved].lane.clear();
            }
        }
    }

    // Delete on one task: alone, or with every subtask after the question.
    void deleteOne()
    {
        const QString uid = pickTask(true);
        if (uid.isEmpty())
            return;
        m_steps << QStringLiteral("delete %1").arg(uid);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(m_outline.value(uid).project)));
        // A task without live subtasks is trashed alone. Otherwise the list holds its subtasks and
        // then the task itself, so that no live task is left under a trashed parent.
        QStringList tasks{uid};
        if (model->hasUndeletedSubtasks(uid)) {
            tasks = model->getSubtasksUIDListForTaskUID(uid, QString());
            tasks << uid;
        }
        TaskCommands::Options options;
        options.recordUndo = false;
        if (!TaskCommands(model.get()).setTrashed(tasks, true, options).ok)
            return fail(QStringLiteral("the delete failed"));
        trashInOutline(uid);
    }

    void deleteSelection()
    {
        QStringList uids;
        for (int i = 0, n = 2 + int(m_random.bounded(3)); i < n; ++i) {
            const QString uid = pickTask(true);
            if (!uid.isEmpty() && !uids.contains(uid))
                uids << uid;
        }
        if (uids.isEmpty())
            return;
        m_steps << QStringLiteral("delete selection %1").arg(uids.join(QLatin1Char('+')));
        // The model shows the Inbox while the picked tasks may be in any project, so the command
        // has to work for tasks outside the model's own list.
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(kInbox)));
        TaskCommands::Options options;
        options.recordUndo = false;
        if (!TaskCommands(model.get()).trashSubtrees(uids, options).ok)
            return fail(QStringLiteral("the delete failed"));
        // The selection may hold a task and one of its own subtasks. Marking the second again
        // changes nothing, so the order does not matter.
        for (const QString &uid : qAsConst(uids))
            trashInOutline(uid);
    }

    void restore()
    {
        // Tasks that were made into projects are in the trash as well and can be drawn here.
        QStringList trashed;
        for (auto it = m_outline.cbegin(); it != m_outline.cend(); ++it)
            if (it->deleted == 1)
                trashed << it.key();
        if (trashed.isEmpty())
            return;
        const QString uid = pick(trashed);
        m_steps << QStringLiteral("restore %1").arg(uid);
        std::unique_ptr<ActionModel> model(makeModel(master(), view("GLOBAL DELETED")));
        if (!TaskCommands(model.get()).restore(uid).changed())
            return fail(QStringLiteral("the restore was refused"));
        // Just this one task comes back, at top level, with its project and lane unchanged; its
        // subtasks stay in the trash. If Q1-1 was deleted from the starting outline and Q1-1.2 is
        // restored, the latter is a top-level task of Q1, still in LA1.
        m_outline[uid].deleted = 0;
        m_outline[uid].parent.clear();
    }

    void convert()
    {
        const QString uid = pickTask(true);
        if (!uid.isEmpty())
            convert(uid);
    }

    void convert(const QString &uid)
    {
        m_steps << QStringLiteral("convert %1").arg(uid);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(m_outline.value(uid).project)));
        const QString projectUID = model->convertUIDToProject(uid);
        if (projectUID.isEmpty())
            return fail(QStringLiteral("the conversion failed"));
        // The new project joins the list, so later steps may choose it as a destination and
        // check() loads its list too.
        m_projects << projectUID;
        // The descendants are gathered once, before any parent is cleared; clearing first would
        // cut the deeper tasks off from uid. Direct subtasks become top level and deeper ones keep
        // their parent: after converting Q1-1, Q1-1.1 is top level and Q1-1.1.1 is still under it.
        for (const QString &moved : descendantsIn(m_outline, uid)) {
            Node &node = m_outline[moved];
            node.project = projectUID;
            node.lane.clear();
            if (node.parent == uid)
                node.parent.clear();
        }
        // The converted task itself goes to the trash and keeps its parent, project and lane.
        m_outline[uid].deleted = 1;
    }

    // Duplicate on one selected task: a copy beside it.
    void duplicate()
    {
        const QString uid = pickTask(true);
        if (uid.isEmpty())
            return;
        m_steps << QStringLiteral("duplicate %1").arg(uid);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(m_outline.value(uid).project)));
        const QModelIndex index = model->indexForUID(uid, QString());
        if (!index.isValid())
            return fail(QStringLiteral("%1 is not in its list").arg(uid));
        const QString copy = model->appendRowAsSiblingUsingTemplate(-1, index, uid);
        if (copy.isEmpty())
            return fail(QStringLiteral("no copy was made"));
        // The copy's UID is not known until now. It is added to the step so that later steps
        // naming the copy can be followed.
        m_steps.last() += QStringLiteral(" as ") + copy;
        // The copy is expected with the same parent, project and lane, and without the subtasks; a
        // copied subtask would be an unknown UID and fail check().
        m_outline.insert(copy, m_outline.value(uid));
    }

    void lane()
    {
        const QString uid = pickTask(true);
        const QStringList lanes{"LA1", "LA2", "LB1", QString()};
        const QString laneUID = pick(lanes);
        if (uid.isEmpty())
            return;
        m_steps << QStringLiteral("lane %1 to %2").arg(uid, laneUID.isEmpty() ? QStringLiteral("(backlog)") : laneUID);
        std::unique_ptr<ActionModel> model(makeModel(master(), listOf(m_outline.value(uid).project)));
        const TaskCommandResult result = TaskCommands(model.get()).moveToLane(uid, laneUID);
        const QString laneProject = laneUID == "LB1" ? "Q2" : laneUID.isEmpty() ? QString() : "Q1";
        // Leaving all lanes is open to any task, a lane just to tasks of its project. Q2-1 may go
        // to LB1 but must be refused for LA1. A change wrongly taken fails as much as one wrongly
        // refused.
        const bool allowed = laneUID.isEmpty() || laneProject == m_outline.value(uid).project;
        if (result.ok != allowed)
            return fail(QStringLiteral("the lane change was %1").arg(result.ok ? "taken" : "refused"));
        if (allowed)
            m_outline[uid].lane = laneUID;
    }

    // --- Checks ---------------------------------------------------------------------

    void checkHandOrder(const ViewCase &shown, const QString &targetUID, int segment, const QStringList &placed)
    {
        // The list is loaded anew, so the order compared is the stored one and not what the model
        // used for the drop has in memory.
        std::unique_ptr<ActionModel> model(makeModel(master(), shown));
        const QModelIndex target = model->indexForUID(targetUID, QString());
        if (!target.isValid())
            return fail(QStringLiteral("the drop target %1 left its list").arg(targetUID));
        QStringList level;
        QStringList expected;
        if (segment == 2) {
            // Tasks dropped into the target have to be its first subtasks, in the order they were
            // dragged. Subtasks hang on column 0 of a row, hence the sibling.
            level = levelUIDs(model.get(), target.sibling(target.row(), 0)).mid(0, placed.size());
            expected = placed;
        } else {
            const QStringList all = levelUIDs(model.get(), target.parent());
            const int at = all.indexOf(targetUID);
            if (segment == 1) {
                // Takes the rows just above the target and the target itself. With the target at 4
                // and two tasks placed, that is rows 2 to 4. With the target at 1 the start is
                // held at 0 and two rows come back, which cannot match the three expected.
                level = all.mid(qMax(0, at - placed.size()), at - qMax(0, at - placed.size()) + 1);
                expected = placed + QStringList{targetUID};
            } else {
                level = all.mid(at, placed.size() + 1);
                expected = QStringList{targetUID} + placed;
            }
        }
        if (level != expected)
            fail(QStringLiteral("the list sorted by hand shows %1 where %2 were dropped")
                     .arg(level.join(QLatin1Char(',')), expected.join(QLatin1Char(','))));
    }

    void check()
    {
        // The stored outline.
        QSqlQuery query(master());
        // Trashed tasks are read too, and NULL becomes an empty string or 0 so that it compares
        // equal to an unset field of the outline.
        query.exec("select uid, ifnull(super_uid,''), ifnull(aiprojects_uid,''), ifnull(kanban_uid,''), "
                   "ifnull(deleted_flag,0) from aiitems");
        Outline stored;
        while (query.next()) {
            Node node;
            node.parent = query.value(1).toString();
            node.project = query.value(2).toString();
            node.lane = query.value(3).toString();
            node.deleted = query.value(4).toInt();
            stored.insert(query.value(0).toString(), node);
        }
        // Both maps are sorted by UID, so equal key lists mean the same tasks, and the lookups
        // below find each one. A query that failed would leave stored empty and end here as well.
        if (stored.keys() != m_outline.keys())
            return fail(QStringLiteral("tasks lost or added"));
        for (auto it = m_outline.cbegin(); it != m_outline.cend(); ++it) {
            const Node &want = it.value();
            const Node &got = stored.value(it.key());
            if (got.parent != want.parent || got.project != want.project || got.lane != want.lane
                || got.deleted != want.deleted)
                return fail(QStringLiteral("%1 is under '%2' in %3, lane '%4', deleted %5; expected under '%6' in "
                                           "%7, lane '%8', deleted %9")
                                .arg(it.key(), got.parent, got.project, got.lane)
                                .arg(got.deleted)
                                .arg(want.parent, want.project, want.lane)
                                .arg(want.deleted));
        }
        // A live task's parent is live and in its project; no cycles;
        // lanes of the task's own project.
        const QHash<QString, QString> laneProjects{{"LA1", "Q1"}, {"LA2", "Q1"}, {"LB1", "Q2"}};
        // The database equals the expected outline by now, so these rules also catch an
        // expectation of this test that would itself break the outline.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            const Node &node = it.value();
            // A trashed task may hang under any parent; the cycle and lane rules below hold for it
            // all the same.
            if (node.deleted == 0 && !node.parent.isEmpty()) {
                const Node parent = stored.value(node.parent);
                if (!stored.contains(node.parent) || parent.deleted != 0 || parent.project != node.project)
                    return fail(QStringLiteral("live %1 hangs under %2 (deleted %3, in %4)")
                                    .arg(it.key(), node.parent)
                                    .arg(parent.deleted)
                                    .arg(parent.project));
            }
            if (ancestorsIn(stored, it.key()).contains(it.key()))
                return fail(QStringLiteral("%1 is its own ancestor").arg(it.key()));
            if (!node.lane.isEmpty() && laneProjects.value(node.lane) != node.project)
                return fail(QStringLiteral("%1 in %2 sits in lane %3 of another project")
                                .arg(it.key(), node.project, node.lane));
        }
        // Each project's list shows each of its live tasks once, under its
        // parent.
        for (const QString &projectUID : qAsConst(m_projects)) {
            // This draw comes from the same generator as the steps, one for each project. Adding
            // or removing a draw here changes which steps follow for a given seed.
            std::unique_ptr<ActionModel> model(makeModel(master(), listOf(projectUID, m_random.bounded(2) ? 5 : 4)));
            QHash<QString, QString> shown;
            for (const QPersistentModelIndex &row : rowsOf(model.get())) {
                const QString uid = uidAt(row);
                if (shown.contains(uid))
                    return fail(QStringLiteral("%1 shows twice in %2").arg(uid, projectUID));
                shown.insert(uid, uidAt(row.parent()));
            }
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                if (it->deleted != 0 || it->project != projectUID)
                    continue;
                if (!shown.contains(it.key()))
                    return fail(QStringLiteral("%1 of %2 shows in no list").arg(it.key(), projectUID));
                if (shown.value(it.key()) != it->parent)
                    return fail(QStringLiteral("%1 shows under '%2', stored under '%3'")
                                    .arg(it.key(), shown.value(it.key()), it->parent));
            }
            // Each live task of the project was found above and no UID showed twice, so a
            // differing count means extra rows: trashed tasks, or tasks of another project.
            if (shown.size() != std::count_if(stored.cbegin(), stored.cend(), [&](const Node &n) {
                    return n.deleted == 0 && n.project == projectUID;
                }))
                return fail(QStringLiteral("%1 shows tasks of other lists").arg(projectUID));
        }
    }

private:
    // Keeps the first failure, since later ones may just follow from it. The step number counts
    // the steps noted, so it is 0 for the check of the starting outline, and turns that found
    // nothing to do are not counted.
    void fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("seed %1, step %2: %3\n  ").arg(m_seed).arg(m_steps.size()).arg(why)
                        + m_steps.join(QStringLiteral("\n  "));
    }

    void trashInOutline(const QString &uid)
    {
        for (const QString &task : QStringList{uid} + descendantsIn(m_outline, uid))
            if (m_outline[task].deleted == 0)
                m_outline[task].deleted = 1;
    }

    // The list must not be empty; callers with a list that can be empty test it first.
    QString pick(const QStringList &list) { return list.at(int(m_random.bounded(list.size()))); }

    // Draws from the tasks in UID order, live ones alone when live is set, and gives an empty
    // string when there are none.
    QString pickTask(bool live)
    {
        QStringList tasks;
        for (auto it = m_outline.cbegin(); it != m_outline.cend(); ++it)
            if (!live || it->deleted == 0)
                tasks << it.key();
        return tasks.isEmpty() ? QString() : pick(tasks);
    }

    quint32 m_seed;
    QRandomGenerator m_random;
    Outline m_outline;
    // Starts with the four fixed lists and grows by one with each conversion.
    QStringList m_projects;
    QStringList m_steps;
    QString m_failure;
};

} // namespace

// Both tests drive a Walk on a newly built outline, one with random steps and one with steps
// written out, and stop at the first failure. The database is closed after each run.
class TestOutlineSequences : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestDatabase::closeMaster(); }

    // Random sequences, each from a fresh outline.
    void randomSequencesKeepTheOutlineWhole_data()
    {
        QTest::addColumn<quint32>("seed");
        const int seeds = qEnvironmentVariableIntValue("QUENMARK_OUTLINE_SEEDS");
        const quint32 first = quint32(qEnvironmentVariableIntValue("QUENMARK_OUTLINE_FIRST_SEED"));
        // Seeds start one above the first-seed variable: unset, they are 1 to 12. To run seed 57
        // alone, set the first seed to 56 and the number of seeds to 1.
        for (int i = 0; i < (seeds > 0 ? seeds : 12); ++i)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(first + quint32(i) + 1)))
                << quint32(first + quint32(i) + 1);
    }

    void randomSequencesKeepTheOutlineWhole()
    {
        QFETCH(quint32, seed);
        // Testing whether the variable is set lets 0 count as a real value, which checks just the
        // starting outline.
        const int steps = qEnvironmentVariableIsSet("QUENMARK_OUTLINE_STEPS")
                              ? qEnvironmentVariableIntValue("QUENMARK_OUTLINE_STEPS")
                              : 120;
        Walk walk(seed, buildOutline());
        // Confirms that the database and the outline agree before any step, so a later failure
        // comes from a step. It also draws random numbers and is therefore part of the sequence of
        // a seed.
        walk.check();
        for (int i = 0; i < steps && !walk.failed(); ++i)
            walk.step();
        if (walk.failed())
            QFAIL(qPrintable(walk.failure()));
    }

    // The shortest sequences the walks found a fault with.
    void keptSequences_data()
    {
        QTest::addColumn<QStringList>("steps");
        // A task keeps one place in a list sorted by hand: the row of the
        // level it left must not outrank the row of its new level.
        QTest::newRow("dropped into another level of a list sorted by hand")
            << QStringList{"drop Q1-3 on Q1-1 segment 1 in Q1 sort 5", "drop Q1-2 on Q1-1.1.1 segment 1 in Q1 sort 5"};
        // Q1-2 first goes under Q1-1.1, below Q1-1.1.1, then back to the top level through empty
        // space, and last directly above Q1-1. The place it had among the subtasks must not decide
        // where it shows at the top level.
        QTest::newRow("moved to another level, then ordered there")
            << QStringList{"drop Q1-2 on Q1-1.1.1 segment 0 in Q1 sort 5", "drop Q1-2 on (empty) segment 0 in Q1 sort 4",
                           "drop Q1-2 on Q1-1 segment 1 in Q1 sort 5"};
        // The subtasks of a task made a project leave the lanes of the
        // former project's board.
        QTest::newRow("converted with subtasks in a lane") << QStringList{"convert Q1-1"};
    }

    void keptSequences()
    {
        QFETCH(QStringList, steps);
        // The steps are given, so the seed affects nothing but the sort orders that check() draws.
        Walk walk(0, buildOutline());
        for (const QString &step : qAsConst(steps)) {
            walk.replay(step);
            if (walk.failed())
                QFAIL(qPrintable(walk.failure()));
        }
    }
};

QUENMARK_TEST_MAIN(TestOutlineSequences)
#include "tst_outline_sequences.moc"
