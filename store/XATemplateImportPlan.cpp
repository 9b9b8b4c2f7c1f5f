/*
 * Turns the three tables of a template into ordered lists of rows to insert and maps of their new
 * links, keyed by row index. Links are resolved from uid to row index first, and only then to the
 * new uids. The order in make() matters: lanes and tasks get in only through projects already
 * planned, and the tasks' own links are filled in last, when the new uids of lanes and tasks are
 * all known.
 */
#include "store/XATemplateImportPlan.h"
#include "core/SpecialList.h"

#include <functional>

namespace {
// Text that is no number counts as live too, since toInt() gives 0 for it; 1 and 2 do not.
bool isLive(const QVariant &flag)
{
    return flag.isNull() || flag.toString().isEmpty() || flag.toInt() == 0;
}

// A column the file lacks has index -1 and reads as empty text, as if the row held a blank there.
// For a column that exists, the row must hold a value at that index.
QString textAt(const XATemplateImportPlan::Table &table, int row, int column)
{
    return column < 0 ? QString() : table.rows.at(row).at(column).toString();
}

// The first row of each non-empty uid.
QHash<QString, int> firstRowByUid(const XATemplateImportPlan::Table &table)
{
    QHash<QString, int> first;
    const int uidColumn = table.column(QStringLiteral("uid"));
    for (int r = 0; r < table.rows.size(); ++r) {
        const QString uid = textAt(table, r, uidColumn);
        // Rows without a uid stay out, so an empty link finds nothing. Of rows sharing a uid,
        // links lead to the first.
        if (!uid.isEmpty() && !first.contains(uid))
            first.insert(uid, r);
    }
    return first;
}

// Parent row of each row (-1: none) from a link column; a row that names
// itself has none. Circles are cut at their first row in file order.
QVector<int> parentRows(const XATemplateImportPlan::Table &table, const QString &linkColumn,
                        const QHash<QString, int> &first, int *circlesCut)
{
    const int link = table.column(linkColumn);
    QVector<int> parent(table.rows.size(), -1);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QString target = textAt(table, r, link);
        // A parent uid that is not in the table also gives -1, which puts the row at the top
        // level.
        const int p = target.isEmpty() ? -1 : first.value(target, -1);
        parent[r] = p == r ? -1 : p;
    }
    // 0 unvisited, 1 on the current walk, 2 done.
    QVector<char> state(table.rows.size(), 0);
    QVector<int> path;
    for (int start = 0; start < table.rows.size(); ++start) {
        path.clear();
        int r = start;
        // Climbs from start until the chain ends or meets a visited row. State 2 there means an
        // earlier walk has settled the rest; state 1 means this walk has run into itself. No row
        // is walked twice, which keeps the work linear.
        while (r >= 0 && state[r] == 0) {
            state[r] = 1;
            path << r;
            r = parent[r];
        }
        if (r >= 0 && state[r] == 1) {
            // A circle: the rows of the path from r on. Cut at the first in file order.
            int cut = r;
            // With parents 2->5, 5->3, 3->4 and 4->5, the walk from 2 has the path 2, 5, 3, 4 and
            // meets 5 again. The circle is 5, 3, 4, so row 3 loses its parent; row 2 only leads
            // into the circle and keeps its own.
            for (int i = path.indexOf(r); i < path.size(); ++i)
                cut = qMin(cut, path.at(i));
            parent[cut] = -1;
            ++*circlesCut;
        }
        for (int p : qAsConst(path))
            state[p] = 2;
    }
    return parent;
}
} // namespace

XATemplateImportPlan XATemplateImportPlan::make(const Table &projects, const Table &lanes, const Table &tasks,
                                                const std::function<QString(const QString &)> &newUid)
{
    XATemplateImportPlan plan;

    // Projects: live ones, parents first; a trashed project keeps its branch out.
    const QHash<QString, int> firstProject = firstRowByUid(projects);
    const QVector<int> projectParents = parentRows(projects, QStringLiteral("super_uid"), firstProject, &plan.circlesCut);
    const int projectDeleted = projects.column(QStringLiteral("deleted_flag"));
    const int projectUidColumn = projects.column(QStringLiteral("uid"));
    QVector<QVector<int>> children(projects.rows.size());
    QVector<int> roots;
    for (int r = 0; r < projects.rows.size(); ++r) {
        const QString uid = textAt(projects, r, projectUidColumn);
        // The fixed lists of a database are no part of a template.
        if (uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix))
            continue;
        // A project below a fixed list is filed as that list's child. The list is not among the
        // roots, so the walk does not reach the child and it is left out.
        if (projectParents[r] < 0)
            roots << r;
        else
            children[projectParents[r]] << r;
    }
    // Adds a project and then its branch, so a parent's new uid exists before its children ask for
    // it. Returning at a trashed project leaves the whole branch unvisited. The recursion ends
    // because parentRows() has cut the circles.
    std::function<void(int, const QString &)> addProject = [&](int r, const QString &parentUid) {
        if (projectDeleted >= 0 && !isLive(projects.rows.at(r).at(projectDeleted)))
            return;
        Entry entry;
        entry.row = r;
        entry.newUid = newUid(QString::number(plan.projects.size()) + QLatin1Char('/'));
        plan.projects << entry;
        plan.projectParent.insert(r, parentUid);
        plan.projectUid.insert(r, entry.newUid);
        for (int child : qAsConst(children[r]))
            addProject(child, entry.newUid);
    };
    for (int r : qAsConst(roots))
        addProject(r, QString());
    // Counts trashed projects, their branches and the fixed lists in one go: 10 rows with 7
    // planned add 3.
    plan.skipped += projects.rows.size() - plan.projects.size();
    // The project a uid names (first row of that uid), when imported.
    QHash<QString, int> importedProject;
    for (const Entry &e : qAsConst(plan.projects)) {
        const QString uid = textAt(projects, e.row, projectUidColumn);
        // When the first row of a uid was left out, a later imported row with that uid does not
        // take its place: lanes and tasks naming the uid find no project.
        if (!uid.isEmpty() && firstProject.value(uid) == e.row)
            importedProject.insert(uid, e.row);
    }

    // Lanes: live lanes of an imported project, numbered from 1 in each (the
    // backlog holds 0).
    QHash<QString, QString> laneUid;
    QHash<int, int> laneCount;
    const int laneUidColumn = lanes.column(QStringLiteral("uid"));
    const int laneTarget = lanes.column(QStringLiteral("ASSOC_TARGET"));
    const int laneType = lanes.column(QStringLiteral("ASSOC_TYPE"));
    const int laneDeleted = lanes.column(QStringLiteral("deleted_flag"));
    for (int r = 0; r < lanes.rows.size(); ++r) {
        const int project = importedProject.value(textAt(lanes, r, laneTarget), -1);
        const QString type = textAt(lanes, r, laneType);
        // A blank ASSOC_TYPE passes like "P". A blank target finds no project, as empty uids are
        // not in importedProject.
        if (project < 0 || (!type.isEmpty() && type != QLatin1String("P"))
            || (laneDeleted >= 0 && !isLive(lanes.rows.at(r).at(laneDeleted)))) {
            ++plan.skipped;
            continue;
        }
        Entry entry;
        entry.row = r;
        entry.project = project;
        const int n = ++laneCount[project];
        entry.newUid = newUid(QString::number(n) + QLatin1Char('/'));
        plan.lanes << entry;
        const QString uid = textAt(lanes, r, laneUidColumn);
        // Only imported lanes get here, so a trashed lane does not hide a later live one with the
        // same uid.
        if (!uid.isEmpty() && !laneUid.contains(uid))
            laneUid.insert(uid, entry.newUid);
    }

    // Tasks: live ones whose chain of aiprojects_uid (a project, or a task
    // filed under one) reaches an imported project.
    const QHash<QString, int> firstTask = firstRowByUid(tasks);
    const int taskProjectColumn = tasks.column(QStringLiteral("aiprojects_uid"));
    const int taskDeleted = tasks.column(QStringLiteral("deleted_flag"));
    QVector<int> taskProject(tasks.rows.size(), -2); // -2 unknown, -1 none
    for (int start = 0; start < tasks.rows.size(); ++start) {
        QVector<int> path;
        int r = start;
        int project = -1;
        while (true) {
            // An answer found by an earlier walk is reused. If task 2 lies in project 1 and task 4
            // is filed under task 2, the walk from 4 stops at 2 and takes 1. In a circle of tasks
            // the walk meets its own -1 and the whole path gets none.
            if (taskProject[r] != -2) {
                project = taskProject[r];
                break;
            }
            taskProject[r] = -1; // guards against a circle of tasks
            path << r;
            const QString owner = textAt(tasks, r, taskProjectColumn);
            // A project is looked up before a task, so it wins where both have the uid. The walk
            // ignores deleted_flag: a live task filed under a trashed one still reaches the
            // project.
            const auto p = importedProject.constFind(owner);
            if (p != importedProject.constEnd()) {
                project = p.value();
                break;
            }
            const int next = owner.isEmpty() ? -1 : firstTask.value(owner, -1);
            if (next < 0 || next == r)
                break;
            r = next;
        }
        for (int p : qAsConst(path))
            taskProject[p] = project;
    }
    QHash<int, QString> taskUid;
    QHash<int, int> taskCount;
    // A task filed under the trash is in the trash, whatever its flag.
    const int taskSuperColumn = tasks.column(QStringLiteral("super_uid"));
    for (int r = 0; r < tasks.rows.size(); ++r) {
        if (taskProject[r] < 0 || (taskDeleted >= 0 && !isLive(tasks.rows.at(r).at(taskDeleted)))
            || textAt(tasks, r, taskSuperColumn) == SpecialList::Trash) {
            ++plan.skipped;
            continue;
        }
        Entry entry;
        entry.row = r;
        entry.project = taskProject[r];
        // Counted per project from 0, unlike the lanes: the first two tasks of a project ask for
        // "0/" and "1/".
        entry.newUid = newUid(QString::number(taskCount[entry.project]++) + QLatin1Char('/'));
        plan.tasks << entry;
        taskUid.insert(r, entry.newUid);
    }
    const QVector<int> taskParents = parentRows(tasks, QStringLiteral("super_uid"), firstTask, &plan.circlesCut);
    const int repeatColumn = tasks.column(QStringLiteral("repeat_super_uid"));
    const int laneColumn = tasks.column(QStringLiteral("kanban_uid"));
    for (const Entry &e : qAsConst(plan.tasks)) {
        // Done in a second pass because a parent may stand later in the file than its child. A
        // missing parent (-1) and one that was left out are both absent from taskUid, so the task
        // gets empty text and goes to the top level.
        plan.taskParent.insert(e.row, taskUid.value(taskParents[e.row]));
        const QString repeat = textAt(tasks, e.row, repeatColumn);
        const int repeatRow = repeat.isEmpty() ? -1 : firstTask.value(repeat, -1);
        plan.taskRepeatTemplate.insert(e.row, repeatRow == e.row ? QString() : taskUid.value(repeatRow));
        const QString lane = textAt(tasks, e.row, laneColumn);
        // The backlog keeps its fixed uid; another lane is replaced by its new uid, or by empty
        // text when it was not imported.
        plan.taskLane.insert(e.row, lane == SpecialList::SwimLaneBacklog ? lane : laneUid.value(lane));
    }
    return plan;
}
