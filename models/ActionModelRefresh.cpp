// ActionModel: refreshing the loaded tree after an edit with row signals
// instead of a model reset, so views keep their scroll position, selection
// and open rows.
//
// refreshItems() loads the list into a second tree exactly as reloadItems()
// would and then turns the shown tree into it level by level: rows that are
// gone are removed, new rows inserted, rows whose place changed moved (only
// the rows outside the longest run that kept its order), and rows whose
// values changed reported with dataChanged. Rows are matched by their uid
// (a virtual repeat row also by its occurrence; a section row by its marker
// and group), so the tree ends row for row the same as after a reload.
//
// A setter that changed fields no list statement filters or sorts on only
// re-reads the rows of its task; one that changed a sort column only moves
// the row to its new place among its siblings, found by asking SQLite to
// order the row against a few of them (binary search, with the list's own
// sort columns and the row-id tie-break of every list statement).
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace {

// The pattern of a whole word (a column name in an order text), made once
// per word and thread.
const QRegularExpression &wordPattern(const QString &word)
{
    static thread_local QHash<QString, QRegularExpression> patterns;
    auto found = patterns.find(word);
    if (found == patterns.end())
        found = patterns.insert(word, QRegularExpression(QStringLiteral("\\b%1\\b").arg(word)));
    return found.value();
}

// Rows of a level that differ this much are not worth announcing one by one.
const int kMinChangeLimit = 64;
const int kMaxChangeLimit = 1000;

bool isMarkerRow(const ActionItem *item)
{
    return item->columnCount() < 28;
}

// The identity of a row among its siblings (see the file comment); equal
// identities among siblings are told apart by their rank.
QVector<QString> rowKeys(const QList<ActionItem *> &rows)
{
    QVector<QString> keys;
    keys.reserve(rows.size());
    QHash<QString, int> seen;
    for (const ActionItem *item : rows) {
        QString key = isMarkerRow(item)
                          ? QStringLiteral("S\x1f") + item->data(col(TaskColumn::UID)).toString() + QLatin1Char('\x1f')
                                + item->data(col(TaskColumn::Project)).toString()
                          : QStringLiteral("T\x1f") + item->data(col(TaskColumn::UID)).toString() + QLatin1Char('\x1f')
                                + item->data(col(TaskColumn::RepeatDate)).toString();
        const int rank = seen.value(key, 0);
        seen.insert(key, rank + 1);
        if (rank > 0)
            key += QLatin1Char('#') + QString::number(rank);
        keys.append(key);
    }
    return keys;
}

QList<ActionItem *> childrenOf(const ActionItem *item)
{
    QList<ActionItem *> rows;
    rows.reserve(item->childCount());
    for (int i = 0; i < item->childCount(); ++i)
        rows.append(item->child(i));
    return rows;
}

// Marks the members of a longest increasing run of `sequence` (patience sorting).
QVector<bool> longestIncreasingRun(const QVector<int> &sequence)
{
    QVector<int> tails;        // index into sequence of the smallest tail per length
    QVector<int> previous(sequence.size(), -1);
    for (int i = 0; i < sequence.size(); ++i) {
        auto at = std::lower_bound(tails.begin(), tails.end(), sequence.at(i),
                                   [&](int index, int value) { return sequence.at(index) < value; });
        const int length = int(at - tails.begin());
        if (length > 0)
            previous[i] = tails.at(length - 1);
        if (at == tails.end())
            tails.append(i);
        else
            *at = i;
    }
    QVector<bool> member(sequence.size(), false);
    for (int i = tails.isEmpty() ? -1 : tails.last(); i >= 0; i = previous.at(i))
        member[i] = true;
    return member;
}

int countRows(const ActionItem *item)
{
    int count = 0;
    QVector<const ActionItem *> stack{item};
    while (!stack.isEmpty()) {
        const ActionItem *current = stack.takeLast();
        count += current->childCount();
        for (int i = 0; i < current->childCount(); ++i)
            stack.append(current->child(i));
    }
    return count;
}

} // namespace

void ActionModel::_loadTreeInto(ActionItem *root)
{
    ActionItem *shown = rootItem;
    rootItem = root;
    _invalidateRowIndex();
    // Nothing is announced while the second tree is built.
    _resetting = true;
    treestack_.clear();
    setupModelDataFromDatabase(db, rootItem, QString(), _selectedProjectUID, loadflag, 0, _searchString, fromDate,
                               tillDate, aidflag, completedflag, showTaskStructureFlag, scopebarProjectUID,
                               scopebarContextUID, authenticationLevel, durationMin, durationMax);
    _resetting = false;
    rootItem = shown;
    _invalidateRowIndex();
}

void ActionModel::refreshItems()
{
    xaDebug() << "ActionModel::refreshItems" << _selectedProjectUID;
    std::unique_ptr<ActionItem> fresh(new ActionItem(rootItem->values(), nullptr));
    _loadTreeInto(fresh.get());

    const int limit = qBound(kMinChangeLimit, (countRows(rootItem) + countRows(fresh.get())) / 4, kMaxChangeLimit);
    if (_differenceSize(rootItem, fresh.get(), limit) > limit) {
        beginResetModel();
        const QList<ActionItem *> old = rootItem->takeChildren();
        qDeleteAll(old);
        const QList<ActionItem *> rows = fresh->takeChildren();
        for (ActionItem *row : rows) {
            row->setParentItem(rootItem);
            rootItem->appendChild(row);
        }
        endResetModel();
        return;
    }
    _reconcileChildren(rootItem, fresh.get(), QModelIndex());
}

int ActionModel::_differenceSize(ActionItem *oldParent, ActionItem *newParent, int limit)
{
    const QList<ActionItem *> oldRows = childrenOf(oldParent);
    const QList<ActionItem *> newRows = childrenOf(newParent);
    const QVector<QString> oldKeys = rowKeys(oldRows);
    const QVector<QString> newKeys = rowKeys(newRows);
    QHash<QString, int> newAt;
    newAt.reserve(newKeys.size());
    for (int i = 0; i < newKeys.size(); ++i)
        newAt.insert(newKeys.at(i), i);

    int size = 0;
    QVector<int> kept;
    QVector<int> keptOld;
    for (int i = 0; i < oldKeys.size(); ++i) {
        auto at = newAt.constFind(oldKeys.at(i));
        if (at == newAt.constEnd()) {
            ++size;
            continue;
        }
        kept.append(at.value());
        keptOld.append(i);
    }
    size += newKeys.size() - kept.size();
    const QVector<bool> stable = longestIncreasingRun(kept);
    for (bool s : stable)
        size += s ? 0 : 1;
    if (size > limit)
        return size;
    for (int k = 0; k < kept.size(); ++k) {
        ActionItem *oldRow = oldRows.at(keptOld.at(k));
        ActionItem *newRow = newRows.at(kept.at(k));
        if (oldRow->values() != newRow->values())
            ++size;
        if (oldRow->childCount() > 0 || newRow->childCount() > 0)
            size += _differenceSize(oldRow, newRow, limit - size);
        if (size > limit)
            return size;
    }
    return size;
}

void ActionModel::_reconcileChildren(ActionItem *oldParent, ActionItem *newParent, const QModelIndex &parentIndex)
{
    QList<ActionItem *> newRows = newParent->takeChildren();
    const QVector<QString> newKeys = rowKeys(newRows);
    QHash<QString, int> newAt;
    newAt.reserve(newKeys.size());
    for (int i = 0; i < newKeys.size(); ++i)
        newAt.insert(newKeys.at(i), i);

    // 1. Rows that are gone, bottom up, a run of neighbours at a time.
    {
        const QVector<QString> oldKeys = rowKeys(childrenOf(oldParent));
        for (int i = oldKeys.size() - 1; i >= 0; --i) {
            if (newAt.contains(oldKeys.at(i)))
                continue;
            const int last = i;
            while (i > 0 && !newAt.contains(oldKeys.at(i - 1)))
                --i;
            beginRemoveRows(parentIndex, i, last);
            for (int row = last; row >= i; --row)
                delete oldParent->takeChildAt(row);
            endRemoveRows();
        }
    }

    // 2. The rows that stay, by their new place; the longest run already in
    // order stays where it is, every other row is moved.
    const QList<ActionItem *> remaining = childrenOf(oldParent);
    const QVector<QString> remainingKeys = rowKeys(remaining);
    QVector<ActionItem *> oldFor(newRows.size(), nullptr);
    QVector<int> sequence;
    sequence.reserve(remaining.size());
    for (int i = 0; i < remaining.size(); ++i) {
        const int at = newAt.value(remainingKeys.at(i));
        oldFor[at] = remaining.at(i);
        sequence.append(at);
    }
    const QVector<bool> stableRun = longestIncreasingRun(sequence);
    QSet<const ActionItem *> stable;
    for (int i = 0; i < remaining.size(); ++i) {
        if (stableRun.at(i))
            stable.insert(remaining.at(i));
    }

    // 3. In the new order, each row that is not in the run goes right after
    // the row before it (moved, or inserted when it is new).
    ActionItem *previous = nullptr;
    for (int k = 0; k < newRows.size(); ++k) {
        ActionItem *item = oldFor.at(k);
        if (item && stable.contains(item)) {
            previous = item;
            continue;
        }
        const int destination = previous ? previous->row() + 1 : 0;
        if (item) {
            const int from = item->row();
            if (from != destination) {
                if (!beginMoveRows(parentIndex, from, from, parentIndex, destination)) {
                    xaDebug() << "ActionModel: refresh could not move a row";
                } else {
                    oldParent->takeChildAt(from);
                    oldParent->insertChild(destination > from ? destination - 1 : destination, item);
                    endMoveRows();
                }
            }
        } else {
            item = newRows.at(k);
            newRows[k] = nullptr;
            beginInsertRows(parentIndex, destination, destination);
            item->setParentItem(oldParent);
            oldParent->insertChild(destination, item);
            endInsertRows();
        }
        previous = item;
    }

    // 4. Values of the rows that stayed, then their children.
    for (int k = 0; k < newRows.size(); ++k) {
        ActionItem *source = newRows.at(k);
        if (!source)
            continue;
        ActionItem *item = oldParent->child(k);
        if (!item)
            continue;
        const QModelIndex rowIndex = createIndex(k, 0, item);
        if (item->values() != source->values()) {
            item->setValues(source->values());
            reloadIndex(rowIndex);
        }
        if (item->childCount() > 0 || source->childCount() > 0)
            _reconcileChildren(item, source, rowIndex);
        delete source;
        newRows[k] = nullptr;
    }
}

// --- After a setter ----------------------------------------------------------------------

ActionModel::EditEffect ActionModel::_editEffect(const QStringList &fields) const
{
    // Fields that decide which rows a list shows, its sections or its levels.
    static const QSet<QString> rowFields = {
        QStringLiteral("uid"), QStringLiteral("type"), QStringLiteral("aiprojects_uid"),
        QStringLiteral("super_uid"), QStringLiteral("completed_dt"), QStringLiteral("deleted_flag"),
        QStringLiteral("protectionlevel"), QStringLiteral("task_type"), QStringLiteral("repeat"),
        QStringLiteral("repeat_super_uid"), QStringLiteral("repeat_dt"), QStringLiteral("kanban_uid"),
        QStringLiteral("start_dt"), QStringLiteral("end_dt"), QStringLiteral("review_dt")};
    // A search, a row limit and the lists with a repeat pass or with
    // subtasks of other lists: every field can count.
    const bool nextSteps = _selectedProjectUID == SpecialList::NextSteps;
    const bool reviewPanel =
        loadflag == LoadByDashboardPanel && _selectedProjectUID.startsWith(SpecialList::InternalPrefix);
    if (!_searchString.isEmpty() || nextSteps || reviewPanel)
        return EditEffect::Rows;

    bool comparable = false;
    const QString order = _shownOrderColumns(&comparable);
    const bool flagList = (loadflag >= LoadByMatrixImportant && loadflag <= LoadByMatrixNotFlagged)
                          || _selectedProjectUID == SpecialList::Flagged
                          || _selectedProjectUID == SpecialList::Important || _selectedProjectUID == SpecialList::Urgent
                          || _selectedProjectUID == SpecialList::UrgentAndImportant;
    // The dates decide rows only in lists whose statements test them (date
    // windows, filters); elsewhere they only sort.
    static const QSet<QString> dateFields = {QStringLiteral("start_dt"), QStringLiteral("end_dt"),
                                             QStringLiteral("review_dt")};
    EditEffect effect = EditEffect::RowsOnly;
    for (const QString &field : fields) {
        if (rowFields.contains(field) && !(dateFields.contains(field) && !_listConditionsMention(field)))
            return EditEffect::Rows;
        if ((field == QLatin1String("flagged") && flagList)
            || (field == QLatin1String("priority") && _selectedProjectUID == SpecialList::Priority)
            || (field == QLatin1String("duration") && _selectedProjectUID == SpecialList::ByDuration))
            return EditEffect::Rows;
        // A sort column: the row moves, or, where it cannot be placed by
        // comparison (or a row limit makes the order decide the rows), the
        // whole list is refreshed.
        if (order.contains(wordPattern(field))) {
            if (!comparable || rowLimit > 0)
                return EditEffect::Rows;
            effect = EditEffect::Order;
        }
    }
    return effect;
}

bool ActionModel::_listConditionsMention(const QString &field) const
{
    // The conditions of every statement a load of this list runs: its top
    // level, a level of subtasks and the subtasks of the whole list.
    auto *self = const_cast<ActionModel *>(this);
    const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(field)));
    const QString anyParent = SpecialList::AnyParent;
    for (int k = 0; k < 3; ++k) {
        const SQLStatement st = self->_composeModelSQL(
            false, k == 1 ? anyParent : QString(), _selectedProjectUID, loadflag, _searchString, fromDate, tillDate,
            aidflag, completedflag, k == 0 ? showTaskStructureFlag : 0, scopebarProjectUID, scopebarContextUID,
            authenticationLevel, durationMin, durationMax, k == 2 ? SubtaskLevels::All : SubtaskLevels::Given);
        // The column list names every field; the conditions follow the table.
        QString text = st.text;
        int from = -1;
        for (const QString &table : {QStringLiteral(" from aiitems ai"), QStringLiteral(" from aiitems ")}) {
            from = text.indexOf(table);
            if (from >= 0)
                break;
        }
        if (from < 0)
            return true; // a statement of another form: assume it does
        text = text.mid(from);
        const int order = text.lastIndexOf(QLatin1String(" order by "));
        if (order >= 0)
            text.truncate(order);
        if (text.contains(word))
            return true;
    }
    return false;
}

bool ActionModel::_moveRowToSortedPlace(ActionItem *item)
{
    ActionItem *parentItem = item ? item->parent() : nullptr;
    if (!parentItem || isMarkerRow(item))
        return false;
    const int from = item->row();
    const int place = _sortedPlace(parentItem, item->data(col(TaskColumn::UID)).toString(), item);
    if (from < 0 || place < 0)
        return false;
    if (place == from)
        return true;
    const QModelIndex parentIndex = _indexForItem(parentItem);
    const int destination = place < from ? place : place + 1;
    if (!beginMoveRows(parentIndex, from, from, parentIndex, destination))
        return false;
    parentItem->takeChildAt(from);
    parentItem->insertChild(place, item);
    endMoveRows();
    return true;
}

void ActionModel::_refreshAfterEdit(const QString &uid, const QStringList &fields)
{
    const EditEffect effect = _editEffect(fields);
    if (effect == EditEffect::Rows) {
        if (!_refreshMembershipInPlace(uid, fields))
            refreshItems();
        return;
    }
    const QVector<ActionItem *> rows = _rowsForUID(uid);
    if (rows.isEmpty())
        return; // not shown, and the edit cannot bring it in
    if (effect == EditEffect::Order && rows.size() != 1) {
        refreshItems();
        return;
    }
    ActionItemValues stored = _readTaskRow(db, uid).toVector();
    keepNoteStart(stored);
    if (stored.isEmpty()) {
        refreshItems();
        return;
    }
    for (ActionItem *item : rows) {
        ActionItemValues values = stored;
        // A virtual repeat row keeps its occurrence (as reloadItemAtIndex).
        const QString occurrence = item->data(col(TaskColumn::RepeatDate)).toString();
        if (!isMarkerRow(item) && !occurrence.isEmpty()
            && values.at(col(TaskColumn::RepeatDate)).toString() != occurrence)
            values[col(TaskColumn::RepeatDate)] = occurrence;
        if (isMarkerRow(item) || item->values() == values)
            continue;
        item->setValues(values);
        reloadIndex(_indexForItem(item));
    }
    if (effect == EditEffect::Order && !_moveRowToSortedPlace(rows.first()))
        refreshItems();
}
