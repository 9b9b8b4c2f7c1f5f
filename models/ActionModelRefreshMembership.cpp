// ActionModel: refreshing the loaded tree after an edit that decides whether
// one task is shown at all (its completion or its trash flag), without
// loading the whole list again.
//
// Only the task's own row can come or go: the list statement of the task's
// level is asked about that one row (wrapped, with the uid bound), the row
// is removed (with the rows below it), inserted at its sorted place (with
// its subtasks, loaded as a load would) or re-read and moved; then the
// Recently Completed section is read again and reconciled. Lists whose rows
// depend on more than the row itself (a search, a row limit, the manual
// order, grouping, in-place sub-folders, the day lists with repeats) are
// refreshed whole, as before.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "store/XADBRowReader.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>
#include <utility>

namespace {

const QString kRecentlyCompleted = SpecialList::RecentlyCompleted;

bool isMarker(const ActionItem *item)
{
    return item->columnCount() < 28;
}

// Whether item sits inside the Recently Completed section.
bool inRecentlyCompleted(const ActionItem *item)
{
    for (const ActionItem *at = item->parent(); at; at = at->parent()) {
        if (isMarker(at) && at->data(col(TaskColumn::UID)).toString() == kRecentlyCompleted)
            return true;
    }
    return false;
}

} // namespace

int ActionModel::_sortedPlace(ActionItem *parentItem, const QString &uid, const ActionItem *skip)
{
    bool comparable = false;
    const QString order = _shownOrderColumns(&comparable);
    if (!comparable || !parentItem)
        return -1;
    // The level's task rows come first, in list order; section rows follow
    // (found from the end: a level of tens of thousands of rows is not
    // walked row by row). The skipped row is left out of the count.
    int taskRows = parentItem->childCount();
    while (taskRows > 0 && isMarker(parentItem->child(taskRows - 1)))
        --taskRows;
    const int skipped = skip ? skip->row() : -1;
    const bool skipIsTaskRow = skipped >= 0 && skipped < taskRows && parentItem->child(skipped) == skip;
    const int count = taskRows - (skipIsTaskRow ? 1 : 0);
    const auto rowAt = [&](int i) -> const ActionItem * {
        return parentItem->child(skipIsTaskRow && i >= skipped ? i + 1 : i);
    };
    if (count <= 0)
        return 0;

    const QString sql = QStringLiteral("select ai.uid from aiitems ai where ai.uid in (?, ?) order by ") + order
        + QStringLiteral(", ai.id limit 1");
    bool failed = false;
    // Whether uid comes before the sibling in list order: the statement is
    // kept prepared with the model and asked about a row or two dozen times
    // per edit.
    const auto before = [&](const ActionItem *sibling) {
        QSqlQuery *query = _runKept(db, sql, {uid, sibling->data(col(TaskColumn::UID)).toString()});
        if (!query || !query->next()) {
            xaDebug() << "ActionModel: row order query failed";
            if (query)
                query->finish();
            failed = true;
            return false;
        }
        const bool first = query->value(0).toString() == uid;
        query->finish();
        return first;
    };
    int low = 0;
    int high = count;
    while (low < high && !failed) {
        const int middle = (low + high) / 2;
        if (before(rowAt(middle)))
            high = middle;
        else
            low = middle + 1;
    }
    return failed ? -1 : low;
}

bool ActionModel::_refreshMembershipInPlace(const QString &uid, const QStringList &fields)
{
    for (const QString &field : fields) {
        if (field != QLatin1String("completed_dt") && field != QLatin1String("deleted_flag"))
            return false;
    }
    // Lists whose rows depend on other rows or on more than the list statement.
    const bool nextSteps = _selectedProjectUID == SpecialList::NextSteps;
    const bool reviewPanel =
        loadflag == LoadByDashboardPanel && _selectedProjectUID.startsWith(SpecialList::InternalPrefix);
    const bool subfolders = inPlaceSubfolders != 0;
    if (uid.isEmpty() || !_searchString.isEmpty() || nextSteps || reviewPanel || subfolders || rowLimit > 0
        || groupingStyle == 1 || _loadCache)
        return false;
    bool comparable = false;
    _shownOrderColumns(&comparable);
    if (!comparable)
        return false;

    // The task's rows in the list (not those of the Recently Completed section).
    ActionItem *shown = nullptr;
    for (ActionItem *item : _rowsForUID(uid)) {
        if (inRecentlyCompleted(item))
            continue;
        if (shown)
            return false; // shown twice: not a list this refresh knows
        shown = item;
    }

    // The level the task belongs to and that level's statement.
    const int structureFlag = scopebarContextUID.isEmpty() ? showTaskStructureFlag : 1;
    const bool withSubtasks = modelSupportsSubtasks(_selectedProjectUID, loadflag) && structureFlag == 0;
    ActionItem *level = rootItem;
    QString superUID;
    if (withSubtasks) {
        superUID = getValueFromSQL(QStringLiteral("select super_uid from aiitems where uid=?"), {uid}).toString();
        if (!superUID.isEmpty()) {
            level = nullptr;
            for (ActionItem *item : _rowsForUID(superUID)) {
                if (inRecentlyCompleted(item))
                    continue;
                if (level)
                    return false;
                level = item;
            }
        }
    }
    if (shown && shown->parent() != level)
        return false; // the tree does not hold the row where a load puts it

    // The row as the level's statement gives it, or none.
    ActionItemValues values;
    if (level) {
        const SQLStatement levelStatement = superUID.isEmpty()
            ? _composeModelSQL(false, QString(), _selectedProjectUID, loadflag, _searchString, fromDate, tillDate,
                               aidflag, completedflag, structureFlag, scopebarProjectUID, scopebarContextUID,
                               authenticationLevel, durationMin, durationMax, SubtaskLevels::Given)
            : _composeModelSQL(false, superUID, _selectedProjectUID, loadflag, QString(), fromDate, tillDate, aidflag,
                               completedflag, 0, scopebarProjectUID, scopebarContextUID, authenticationLevel, -1, -1,
                               SubtaskLevels::Given);
        if (levelStatement.text.isEmpty())
            return false;
        // The task's row is found through the uid index (left to itself,
        // SQLite may walk the list's project instead); a statement that
        // cannot use it fails and the list is refreshed whole.
        SQLStatement inner = levelStatement;
        static const QRegularExpression mainTable(QStringLiteral("\\bfrom aiitems ai\\b"));
        const QRegularExpressionMatch table = mainTable.match(inner.text);
        if (!table.hasMatch())
            return false;
        inner.text.insert(table.capturedEnd(), QStringLiteral(" indexed by aiitems_uid"));
        SQLStatement one;
        one << QStringLiteral("select * from (") << inner << QStringLiteral(") where uid=");
        one.bind(uid);
        one << QStringLiteral(" limit 1");
        QList<ActionItemValues> rows;
        if (!_runRows(db, one, rows, 1))
            return false;
        if (!rows.isEmpty())
            values = rows.first();
    }

    if (shown && values.isEmpty()) {
        // Out of the list, with the rows below it.
        ActionItem *parentItem = shown->parent();
        const int row = shown->row();
        beginRemoveRows(_indexForItem(parentItem), row, row);
        delete parentItem->takeChildAt(row);
        endRemoveRows();
    } else if (shown) {
        // Still shown: new values, then its place among its siblings.
        if (shown->values() != values) {
            shown->setValues(values);
            reloadIndex(_indexForItem(shown));
        }
        const int place = _sortedPlace(level, uid, shown);
        if (place < 0)
            return false;
        const int from = shown->row();
        if (place != from) {
            const QModelIndex parentIndex = _indexForItem(level);
            if (!beginMoveRows(parentIndex, from, from, parentIndex, place < from ? place : place + 1))
                return false;
            level->takeChildAt(from);
            level->insertChild(place, shown);
            endMoveRows();
        }
    } else if (!values.isEmpty()) {
        // Into the list at its place, with its subtasks as a load reads them.
        const int place = _sortedPlace(level, uid, nullptr);
        if (place < 0)
            return false;
        std::unique_ptr<ActionItem> item(new ActionItem(values, level));
        if (withSubtasks) {
            // The load files no rows of the shown tree: the rows by uid stay.
            QHash<QString, QVector<ActionItem *>> rowsByUID;
            QHash<const ActionItem *, QString> uidOfRow;
            const bool indexValid = _rowIndexValid;
            std::swap(rowsByUID, _rowsByUID);
            std::swap(uidOfRow, _uidOfRow);
            QSet<QString> walked{uid};
            std::swap(walked, treestack_);
            const bool resetting = _resetting;
            _resetting = true;
            setupModelDataFromDatabase(db, item.get(), uid, _selectedProjectUID, loadflag, 0, QString(), fromDate,
                                       tillDate, aidflag, completedflag, 0, scopebarProjectUID, scopebarContextUID,
                                       authenticationLevel, -1, -1);
            _resetting = resetting;
            std::swap(walked, treestack_);
            std::swap(rowsByUID, _rowsByUID);
            std::swap(uidOfRow, _uidOfRow);
            _rowIndexValid = indexValid;
        }
        beginInsertRows(_indexForItem(level), place, place);
        level->insertChild(place, item.release());
        endInsertRows();
    }

    if (showRecentlyCompleted)
        _refreshRecentlyCompletedSection();
    _isFlatModelCheck();
    return true;
}

void ActionModel::_refreshRecentlyCompletedSection()
{
    std::unique_ptr<ActionItem> holder(new ActionItem(rootItem->values(), nullptr));
    _loadRecentlyCompleted(db, holder.get(), _selectedProjectUID, _searchString, fromDate, tillDate,
                           authenticationLevel);
    ActionItem *fresh = holder->childCount() > 0 ? holder->child(0) : nullptr;
    const int last = rootItem->childCount() - 1;
    ActionItem *shown = last >= 0 && isMarker(rootItem->child(last))
                                && rootItem->child(last)->data(col(TaskColumn::UID)).toString() == kRecentlyCompleted
                            ? rootItem->child(last)
                            : nullptr;
    if (shown && fresh) {
        const QModelIndex at = createIndex(last, 0, shown);
        if (shown->values() != fresh->values()) {
            shown->setValues(fresh->values());
            reloadIndex(at);
        }
        _reconcileChildren(shown, fresh, at);
    } else if (shown) {
        beginRemoveRows(QModelIndex(), last, last);
        delete rootItem->takeChildAt(last);
        endRemoveRows();
    } else if (fresh) {
        holder->takeChildAt(0);
        fresh->setParentItem(rootItem);
        beginInsertRows(QModelIndex(), last + 1, last + 1);
        rootItem->appendChild(fresh);
        endInsertRows();
    }
}
