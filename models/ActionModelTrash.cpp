// ActionModel: moving many tasks with their subtrees to the trash at once
// (the work area's delete of a selection), and taking their rows out of the
// loaded tree without loading the list again.
//
// The subtrees are read level by level with bound uid lists, the writes run
// in one transaction (with or without a cloud dispatcher): a prepared update
// per task, the change-log and dispatch rows set-based; the stored rows,
// change rows, dispatch rows and their order are those of trashing each task
// (subtasks first, depth first) one after the other.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace {

// The rows of a select over a list of uids: "%1" in the statement stands
// for the list, bound as one JSON array (one value bound, however long the
// list; binding hundreds of marks one by one costs more than the lookups).
bool selectForUIDs(QSqlDatabase db, const QString &sqlWithList, const QStringList &uids,
                   const std::function<void(const QSqlQuery &)> &row)
{
    if (uids.isEmpty())
        return true;
    XADBStatement statement(db, sqlWithList.arg(QStringLiteral("(select value from json_each(?))")));
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.isPrepared())
        return false;
    if (!statement.exec({Json::stringArray(uids)})) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    while (query.next())
        row(query);
    return true;
}

// Depth first below uid, as getSubtasksUIDListForTaskUID walks it: a child
// already on the branch closes a cycle and is not followed again.
void walkChildren(const QHash<QString, QStringList> &children, const QString &uid, QSet<QString> &path,
                  QStringList &out)
{
    QStringList mine;
    for (const QString &child : children.value(uid)) {
        if (child.isEmpty() || mine.contains(child) || path.contains(child))
            continue;
        mine << child;
        out << child;
        path.insert(child);
        walkChildren(children, child, path, out);
        path.remove(child);
    }
}

bool isMarkerRow(const ActionItem *item)
{
    return item->columnCount() < 28;
}

bool isRecentlyCompletedSection(const ActionItem *item)
{
    return isMarkerRow(item) && item->data(col(TaskColumn::UID)).toString() == SpecialList::RecentlyCompleted;
}

} // namespace

QStringList ActionModel::getProjectUIDListForActionUIDs(const QStringList &uids)
{
    QStringList projects;
    selectForUIDs(db, QStringLiteral("select distinct aiprojects_uid from aiitems where uid in %1"), uids,
                  [&](const QSqlQuery &q) { projects << q.value(0).toString(); });
    return projects;
}

QHash<QString, QString> ActionModel::getProjectUIDsForActionUIDs(const QStringList &uids)
{
    QHash<QString, QString> projects;
    selectForUIDs(db, QStringLiteral("select uid, aiprojects_uid from aiitems where uid in %1"), uids,
                  [&](const QSqlQuery &q) { projects.insert(q.value(0).toString(), q.value(1).toString()); });
    return projects;
}

QHash<QString, QStringList> ActionModel::_childrenOfSubtrees(const QStringList &uids, bool *ok)
{
    // Every level below uids, read with one statement per level (and
    // chunk); the children of each task in stored order.
    QHash<QString, QStringList> children;
    QSet<QString> asked;
    QStringList level;
    for (const QString &uid : uids)
        if (!uid.isEmpty() && !asked.contains(uid)) {
            asked.insert(uid);
            level << uid;
        }
    *ok = true;
    while (!level.isEmpty() && *ok) {
        QStringList next;
        QVector<std::pair<qint64, std::pair<QString, QString>>> rows;
        *ok = selectForUIDs(db, QStringLiteral("select rowid, super_uid, uid from aiitems where super_uid in %1"),
                            level, [&](const QSqlQuery &q) {
                                rows.append({q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()}});
                            });
        std::sort(rows.begin(), rows.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &r : qAsConst(rows)) {
            children[r.second.first] << r.second.second;
            if (!asked.contains(r.second.second)) {
                asked.insert(r.second.second);
                next << r.second.second;
            }
        }
        level = next;
    }
    return children;
}

bool ActionModel::moveSubtreesToTrash(const QStringList &uids, QStringList *visited, QStringList *written)
{
    xaDebug() << "ActionModel::moveSubtreesToTrash" << uids.size();
    QStringList order;
    bool ok = false;
    const QHash<QString, QStringList> children = _childrenOfSubtrees(uids, &ok);
    if (!ok)
        return false;
    // Each task after its subtree, the tasks in the order given.
    for (const QString &uid : uids) {
        QSet<QString> path{uid};
        walkChildren(children, uid, path, order);
        order << uid;
    }

    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // One prepared update per task in walk order (a task in the trash
    // already, or reached twice, is left); then the change-log and dispatch
    // rows of the tasks written, set-based. All stand or fall together.
    const QString now = XAHelper::sqlDateTimeNowUTC();
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("update aiitems set deleted_flag=1, deleted_dt=? where uid=? and ")
                        + XATaskState::live())) {
        xaDebug() << "ActionModel: prepare failed" << update.lastError().text();
        return false;
    }
    QStringList done;
    for (const QString &uid : qAsConst(order)) {
        if (uid.isEmpty())
            continue;
        update.bindValue(0, now);
        update.bindValue(1, uid);
        if (!update.exec()) {
            xaDebug() << "ActionModel: trash write failed" << update.lastError().text();
            return false;
        }
        if (update.numRowsAffected() > 0)
            done << uid;
    }
    if (!XADBHelper::addChangeRowsForUIDsInTransaction(db, QStringLiteral("UPDATE"), QStringLiteral("aiitems"), done,
                                                       cloudDispatcher))
        return false;
    if (!transaction.commit())
        return false;
    if (visited)
        *visited = order;
    if (written)
        *written = done;
    return true;
}

QStringList ActionModel::getContextUIDListForActionUIDs(const QStringList &uids)
{
    // The links of every task, each task's in subject order, as one
    // getContextUIDListForActionUID(uid, "ALL") per uid would give them.
    QStringList distinct;
    QSet<QString> seen;
    for (const QString &uid : uids)
        if (!seen.contains(uid)) {
            seen.insert(uid);
            distinct << uid;
        }
    QHash<QString, QStringList> byTask;
    // The links are found from the list by the itemuid index: written as
    // "itemuid in (...)" SQLite walked every live link by the deleted_flag
    // index instead (170 ms at 100,000 tasks against 1 ms).
    selectForUIDs(db,
                  QStringLiteral("select ic.itemuid, cs.uid from %1 j, aiitemcontext ic, aicontexts cs where "
                                 "ic.itemuid = j.value and cs.uid = ic.contextuid and (cs.deleted_flag=0 or "
                                 "cs.deleted_flag is null) and (ic.deleted_flag=0 or ic.deleted_flag is null) "
                                 "order by cs.subject"),
                  distinct, [&](const QSqlQuery &q) { byTask[q.value(0).toString()] << q.value(1).toString(); });
    QStringList out;
    for (const QString &uid : uids)
        out << byTask.value(uid);
    return out;
}

bool ActionModel::removeTrashedRows(const QStringList &uids)
{
    // Lists that show trashed tasks, or whose rows depend on other rows
    // (searches, row limits, groups, repeats), are loaded again by the
    // caller.
    const bool nextSteps = _selectedProjectUID == SpecialList::NextSteps;
    const bool reviewPanel =
        loadflag == LoadByDashboardPanel && _selectedProjectUID.startsWith(SpecialList::InternalPrefix);
    if (_selectedProjectUID == SpecialList::Trash || !_searchString.isEmpty() || nextSteps || reviewPanel
        || rowLimit > 0 || groupingStyle == 1 || _loadCache)
        return false;

    // Every row of the tasks, less those inside another removed row; the
    // Recently Completed section is read again afterwards.
    QSet<ActionItem *> marked;
    for (const QString &uid : uids)
        for (ActionItem *item : _rowsForUID(uid))
            marked.insert(item);
    QHash<ActionItem *, QVector<ActionItem *>> byParent;
    bool recentlyCompleted = false;
    for (ActionItem *item : qAsConst(marked)) {
        bool skip = false;
        for (ActionItem *at = item->parent(); at && !skip; at = at->parent()) {
            if (isRecentlyCompletedSection(at)) {
                recentlyCompleted = true;
                skip = true;
            }
            skip = skip || marked.contains(at);
        }
        if (!skip)
            byParent[item->parent()].append(item);
    }
    // A section that would be left empty is dropped by a load: load again.
    for (auto it = byParent.constBegin(); it != byParent.constEnd(); ++it) {
        ActionItem *parentItem = it.key();
        if (parentItem && parentItem != rootItem && isMarkerRow(parentItem)
            && parentItem->childCount() == it.value().size())
            return false;
    }

    // Runs of neighbouring rows go in one step, from the last row up.
    for (auto it = byParent.constBegin(); it != byParent.constEnd(); ++it) {
        ActionItem *parentItem = it.key();
        if (!parentItem)
            continue;
        const QSet<ActionItem *> gone(it.value().cbegin(), it.value().cend());
        QVector<int> rows;
        for (int r = 0; r < parentItem->childCount(); ++r)
            if (gone.contains(parentItem->child(r)))
                rows.append(r);
        const QModelIndex parentIndex = _indexForItem(parentItem);
        int end = rows.size() - 1;
        while (end >= 0) {
            int start = end;
            while (start > 0 && rows.at(start - 1) == rows.at(start) - 1)
                --start;
            const int first = rows.at(start);
            const int last = rows.at(end);
            beginRemoveRows(parentIndex, first, last);
            QList<ActionItem *> taken;
            for (int r = last; r >= first; --r)
                taken << parentItem->takeChildAt(r);
            endRemoveRows();
            qDeleteAll(taken);
            end = start - 1;
        }
    }
    // The section changes only when it showed one of the tasks.
    if (showRecentlyCompleted && recentlyCompleted)
        _refreshRecentlyCompletedSection();
    _isFlatModelCheck();
    return true;
}
