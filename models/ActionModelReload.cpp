// ActionModel: keeping the loaded tree in step with the database, finding
// rows by uid and the sections rows belong to.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"

#include <QSqlError>
#include <QSqlQuery>

bool ActionModel::isSectionStart(const QString &uid)
{
    return uid == SpecialList::SectionHeader || uid == SpecialList::RepeatingTasksSection
           || uid == SpecialList::RecentlyCompleted;
}

// Empties the tree and loads it again inside one model reset, so rows can be deleted and added
// without separate announcements. The root item itself survives. The by-uid index needs no call
// here: the handlers from _watchRowIndex drop it at both ends of the reset.
void ActionModel::reloadItems()
{
    xaDebug() << "ActionModel::reloadItems" << _selectedProjectUID;
    beginResetModel();
    // While this is set, removeRowFromView announces no removals of its own, which must not be
    // nested in a reset.
    _resetting = true;
    while (rootItem->childCount() > 0) {
        ActionItem *child = rootItem->child(0);
        rootItem->removeChild(child);
        delete child;
    }
    // Holds uids, as the subtask load that seeds it with its own task shows. Those left by the
    // previous load must not carry over into this one.
    treestack_.clear();
    setupModelDataFromDatabase(db, rootItem, QString(), _selectedProjectUID, loadflag, 0, _searchString, fromDate,
                               tillDate, aidflag, completedflag, showTaskStructureFlag, scopebarProjectUID,
                               scopebarContextUID, authenticationLevel, durationMin, durationMax);
    _resetting = false;
    endResetModel();
}

// Drops the loaded rows without reading anything back. A model that is already empty returns
// before the reset, so views are not disturbed for nothing.
void ActionModel::releaseRows()
{
    if (rootItem->childCount() == 0)
        return;
    beginResetModel();
    _resetting = true;
    // Taking the last child each time means no remaining sibling has to shift.
    while (rootItem->childCount() > 0)
        delete rootItem->takeChildAt(rootItem->childCount() - 1);
    treestack_.clear();
    // The start of the reset has dropped the index already; this also drops one built since, so no
    // pointer to a deleted row is left when views start asking again.
    _invalidateRowIndex();
    _resetting = false;
    endResetModel();
}

// Makes views lay out and ask for their data again without touching the database or the tree. The
// flag has to span both emits, because the layout handlers in _watchRowIndex run during them and
// would otherwise drop the index.
void ActionModel::reload()
{
    // No row moves: the rows by uid stay as they are.
    _layoutOnly = true;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    _layoutOnly = false;
}

// Announces one whole row as changed. The span starts at column 0 and normally covers column 2, so
// _rekeyRows also gets to check the row's uid. With 27 columns the end is min(27, 26) = 26; asking
// for column 27 there would give an invalid index as the end of the range.
void ActionModel::reloadIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QModelIndex parentIndex = index.parent();
    const QModelIndex first = this->index(index.row(), 0, parentIndex);
    // Column 27, or the last column there is below a 27-column section row.
    const QModelIndex last = this->index(index.row(), qMin(27, columnCount(parentIndex) - 1), parentIndex);
    // A row read again is no column write, even inside one's announcement.
    const int outerColumn = _columnBeingWritten;
    // -1 stands for no column write. The outer value is put back afterwards because this can run
    // in the middle of another change's announcement.
    _columnBeingWritten = -1;
    // An empty role list tells views that any role may have changed.
    emit dataChanged(first, last, QVector<int>());
    _columnBeingWritten = outerColumn;
}

// Reads one task's stored columns. The result is an empty list both when the query fails and when
// no task has the uid, so callers have to check the size before using a column.
QList<QVariant> ActionModel::_readTaskRow(QSqlDatabase db, const QString &uid)
{
    QList<QVariant> values;
    // Kept prepared with the model: every edit reads its row again.
    const QString sql = QStringLiteral("select ") + composeSQLColumns(false, QString(), false).text
        + QStringLiteral(" from aiitems where uid=?");
    QSqlQuery *query = _runKept(db, sql, {uid});
    if (!query) {
        xaDebug() << "ActionModel: reading task failed";
        return values;
    }
    while (query->next())
        values = buildQListFromDBRecord(*query, QString());
    // The statement is kept for the next call, so it is reset here rather than left active with
    // its result open.
    query->finish();
    return values;
}

// Reads the row again into the same item, so its children and the pointers held by indexes and the
// by-uid map stay valid. Values go into the item directly, not through the model's setData, and
// are announced once at the end.
void ActionModel::reloadItemAtIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    const QString uid = item->data(col(TaskColumn::UID)).toString();
    QList<QVariant> values = _readTaskRow(db, uid);
    // A virtual repeat row carries its template's uid with an occurrence
    // the template's stored row does not hold: it keeps its occurrence (a
    // later edit then stores that occurrence instead of changing the template).
    const QString occurrence = item->data(col(TaskColumn::RepeatDate)).toString();
    // The size test comes first because a failed read gives an empty list, where at() would be out
    // of range. A row without an occurrence takes the stored value as it is.
    if (values.size() > col(TaskColumn::RepeatDate) && !occurrence.isEmpty()
        && values.at(col(TaskColumn::RepeatDate)).toString() != occurrence)
        values[col(TaskColumn::RepeatDate)] = occurrence;
    QVector<QVariant> kept = values.toVector();
    keepNoteStart(kept);
    for (int i = 0; i < kept.size(); ++i)
        item->setData(i, kept.at(i));
    reloadIndex(index);
}

// Refreshes the first row of the uid in pre-order; further rows of the same uid are left alone. A
// section header is not found this way, since the project passed on is empty, and so goes to the
// full reload if that is allowed.
void ActionModel::reloadItemWithUID(QString uid, bool fullReloadIfNotFound)
{
    if (uid.isEmpty())
        return;
    const QModelIndex found = indexForUID(uid, QString());
    if (found.isValid()) {
        reloadItemAtIndex(found);
        return;
    }
    if (fullReloadIfNotFound) {
        reloadItems();
        // Unlike in reload(), _layoutOnly is not set here, so these signals drop the by-uid index
        // and the next lookup builds it again.
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
}

// Takes only the project from the stored task and leaves the row's other columns as loaded. The
// index may be at any column, since the uid is fetched from the UID column of the same row.
void ActionModel::reloadProjectNameForIndexFromDatabase(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString uid =
        data(this->index(index.row(), col(TaskColumn::UID), index.parent()), Qt::DisplayRole).toString();
    QString project;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(QStringLiteral("select aiprojects_uid from aiitems where uid=?"))) {
        query.addBindValue(uid);
        if (query.exec()) {
            while (query.next())
                project = query.value(0).toString();
        }
    }
    // This goes through the model's own setData, unlike reloadItemAtIndex; the whole row is
    // announced after it.
    setData(this->index(index.row(), col(TaskColumn::Project), index.parent()), project, Qt::EditRole);
    reloadIndex(index);
}

// Reads from the database, so it also works for a task that has no row in the tree.
QList<QVariant> ActionModel::loadItemByUID(QString uid)
{
    return _readTaskRow(db, uid);
}

QModelIndex ActionModel::indexForUID(QString uid, QString projectuid) const
{
    // A section header is found by its project: the walk checks both.
    if (uid == SpecialList::SectionHeader)
        return parseIndexForUID(rootItem, uid, projectuid);
    // The list is in pre-order, so its first entry is the row a depth-first walk would have
    // reached first.
    const QVector<ActionItem *> &rows = _rowsForUID(uid);
    if (rows.isEmpty())
        return QModelIndex();
    return _indexForItem(rows.first());
}

// --- Rows by uid ---------------------------------------------------------------------
//
// Every row of the tree filed under its uid, in pre-order (the first row of a
// uid is the one a depth-first walk meets first). Built from the tree on
// first need; announced row changes keep it true (removed rows leave it
// before they are deleted), a reset or a layout change drops it. Silent
// changes of the tree (the loader, the repeat pass inside a reset) drop it
// or keep it true themselves.

void ActionModel::_invalidateRowIndex() const
{
    // Lookups are const and build the index on demand, so dropping it is always allowed. The maps
    // are emptied along with the flag so that they hold no pointers to rows that are then deleted.
    _rowIndexValid = false;
    _rowsByUID.clear();
    _uidOfRow.clear();
}

// Appends to the uid lists without comparing positions, so the order is right only when filling
// empty maps from the root. Single rows added later go through _indexRow.
void ActionModel::_indexSubtree(ActionItem *item) const
{
    // Pre-order with an explicit stack: deep subtask chains stay off the call stack.
    QVector<ActionItem *> stack;
    stack.append(item);
    while (!stack.isEmpty()) {
        ActionItem *current = stack.takeLast();
        if (current != rootItem) {
            const QString uid = current->data(col(TaskColumn::UID)).toString();
            _rowsByUID[uid].append(current);
            _uidOfRow.insert(current, uid);
        }
        // Pushed last to first, so the first child is popped next. For children A (with child A1)
        // and B, the rows are filed as A, A1, B.
        for (int i = current->childCount() - 1; i >= 0; --i)
            stack.append(current->child(i));
    }
}

void ActionModel::_buildRowIndex() const
{
    _invalidateRowIndex();
    _indexSubtree(rootItem);
    _rowIndexValid = true;
}

void ActionModel::prepareRowIndex() const
{
    if (!_rowIndexValid)
        _buildRowIndex();
}

// Returns a reference into the index, good only until the index changes. A caller that inserts,
// removes or reloads rows while going through the list needs a copy.
const QVector<ActionItem *> &ActionModel::_rowsForUID(const QString &uid) const
{
    static const QVector<ActionItem *> none;
    if (!_rowIndexValid)
        _buildRowIndex();
    // constFind adds no entry for an unknown uid, which operator[] would do.
    auto it = _rowsByUID.constFind(uid);
    return it == _rowsByUID.constEnd() ? none : it.value();
}

// Takes a row and everything below it out of the index. It has to run while the items still exist
// and are linked, as it follows their children.
void ActionModel::_unindexSubtree(ActionItem *item) const
{
    if (!_rowIndexValid || !item)
        return;
    QVector<ActionItem *> stack;
    stack.append(item);
    while (!stack.isEmpty()) {
        ActionItem *current = stack.takeLast();
        auto filed = _uidOfRow.find(current);
        // The uid the row was filed under is used, not the one the item holds now, which may have
        // changed since.
        if (filed != _uidOfRow.end()) {
            auto rows = _rowsByUID.find(filed.value());
            if (rows != _rowsByUID.end()) {
                rows->removeOne(current);
                // Empty lists are erased, so a uid without rows has no entry.
                if (rows->isEmpty())
                    _rowsByUID.erase(rows);
            }
            _uidOfRow.erase(filed);
        }
        for (int i = 0; i < current->childCount(); ++i)
            stack.append(current->child(i));
    }
}

// Compares positions in the tree by row numbers from the root down. Path 1,0 comes before 1,2 at
// the second step; 1 comes before 1,0 because the shared part is equal and the shorter path wins.
// An item does not precede itself.
bool ActionModel::_precedes(const ActionItem *a, const ActionItem *b)
{
    // Row paths from the root; an ancestor comes before its descendants.
    const auto path = [](const ActionItem *item) {
        QVector<int> rows;
        for (const ActionItem *at = item; at && at->parent(); at = at->parent())
            rows.prepend(at->row());
        return rows;
    };
    const QVector<int> pa = path(a);
    const QVector<int> pb = path(b);
    for (int i = 0; i < qMin(pa.size(), pb.size()); ++i) {
        if (pa.at(i) != pb.at(i))
            return pa.at(i) < pb.at(i);
    }
    return pa.size() < pb.size();
}

// Files one row at its pre-order place among the rows of its uid. The item must already be linked
// into the tree, since _precedes reads its path. A row that is already filed is skipped, so
// calling this twice does no harm.
void ActionModel::_indexRow(ActionItem *item) const
{
    if (!_rowIndexValid || !item || _uidOfRow.contains(item))
        return;
    const QString uid = item->data(col(TaskColumn::UID)).toString();
    QVector<ActionItem *> &rows = _rowsByUID[uid];
    int at = rows.size();
    for (int i = 0; i < rows.size(); ++i) {
        // With rows of this uid at top-level rows 0 and 4, a new one at row 2 goes in before the
        // second, at position 1. If it precedes none, it goes to the end.
        if (_precedes(item, rows.at(i))) {
            at = i;
            break;
        }
    }
    rows.insert(at, item);
    _uidOfRow.insert(item, uid);
}

// Runs on every dataChanged, so changes whose columns leave out column 2 are turned away first,
// and then rows whose uid is still the one they were filed under.
void ActionModel::_rekeyRows(const QModelIndex &topLeft, const QModelIndex &bottomRight) const
{
    if (!_rowIndexValid || !topLeft.isValid() || topLeft.column() > 2 || bottomRight.column() < 2)
        return;
    const QModelIndex parentIndex = topLeft.parent();
    ActionItem *parentItem = parentIndex.isValid() ? static_cast<ActionItem *>(parentIndex.internalPointer()) : rootItem;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        ActionItem *item = parentItem->child(row);
        if (!item || _uidOfRow.value(item) == item->data(col(TaskColumn::UID)).toString())
            continue;
        // Only this row changed its uid: file it anew (its children keep theirs).
        auto filed = _uidOfRow.find(item);
        if (filed != _uidOfRow.end()) {
            auto rows = _rowsByUID.find(filed.value());
            if (rows != _rowsByUID.end()) {
                rows->removeOne(item);
                if (rows->isEmpty())
                    _rowsByUID.erase(rows);
            }
            // This has to go before _indexRow, which ignores a row that still has an entry here.
            _uidOfRow.erase(filed);
        }
        _indexRow(item);
    }
}

// Ties the index to the model's own signals, so code that announces its row changes properly need
// not update it. Each handler does nothing while the index is not built; the next lookup then
// reads the finished tree.
void ActionModel::_watchRowIndex()
{
    const auto drop = [this]() { _invalidateRowIndex(); };
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, drop);
    // Dropped again at the end, because a lookup during the reset may have built the index from a
    // half-loaded tree.
    connect(this, &QAbstractItemModel::modelReset, this, drop);
    const auto layout = [this]() {
        if (!_layoutOnly)
            _invalidateRowIndex();
    };
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, layout);
    connect(this, &QAbstractItemModel::layoutChanged, this, layout);
    // Has to be the signal before the removal: afterwards the rows are no longer under their
    // parent and may be deleted.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (!_rowIndexValid)
            return;
        ActionItem *parentItem = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
        for (int row = first; row <= last; ++row)
            _unindexSubtree(parentItem->child(row));
    });
    const auto fileRows = [this](ActionItem *parentItem, int first, int last) {
        for (int row = first; row <= last; ++row) {
            ActionItem *item = parentItem->child(row);
            if (!item)
                continue;
            // The rows and their subtrees, each at its pre-order place.
            QVector<ActionItem *> stack;
            stack.append(item);
            while (!stack.isEmpty()) {
                ActionItem *current = stack.takeLast();
                _indexRow(current);
                for (int i = current->childCount() - 1; i >= 0; --i)
                    stack.append(current->child(i));
            }
        }
    };
    // Filed only after the insertion, when the new rows have their final row numbers.
    connect(this, &QAbstractItemModel::rowsInserted, this, [this, fileRows](const QModelIndex &parent, int first, int last) {
        if (!_rowIndexValid)
            return;
        fileRows(parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem, first, last);
    });
    connect(this, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &parent, int first, int last, const QModelIndex &destination, int row) {
                if (!_rowIndexValid)
                    return;
                // A moved row can change which row of its uid comes first:
                // rows whose uid has other rows are filed anew.
                ActionItem *target = destination.isValid() ? static_cast<ActionItem *>(destination.internalPointer()) : rootItem;
                const int count = last - first + 1;
                // Qt gives the destination as counted before the move. Moving row 1 to destination
                // 4 under the same parent leaves it at 4 - 1 = 3; moving row 3 up to 1 leaves it
                // at 1.
                const int start = (parent == destination && row > first) ? row - count : row;
                for (int r = start; r < start + count; ++r) {
                    QVector<ActionItem *> stack;
                    if (ActionItem *item = target->child(r))
                        stack.append(item);
                    while (!stack.isEmpty()) {
                        ActionItem *current = stack.takeLast();
                        auto filed = _uidOfRow.find(current);
                        if (filed != _uidOfRow.end()) {
                            auto rows = _rowsByUID.find(filed.value());
                            // A row that is alone under its uid has no order to lose. With more
                            // than one, taking this row out cannot empty the list, so no entry
                            // needs erasing.
                            if (rows != _rowsByUID.end() && rows->size() > 1) {
                                rows->removeOne(current);
                                _uidOfRow.erase(filed);
                                _indexRow(current);
                            }
                        }
                        for (int i = current->childCount() - 1; i >= 0; --i)
                            stack.append(current->child(i));
                    }
                }
            });
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) { _rekeyRows(topLeft, bottomRight); });
}

// Depth-first walk that returns the first match. Section headers share one uid, so a header must
// also match the project, and an empty project finds none.
QModelIndex ActionModel::parseIndexForUID(ActionItem *item, QString uid, QString projectuid) const
{
    if (!item)
        return QModelIndex();
    const bool sectionHeader = uid == SpecialList::SectionHeader;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (child->data(col(TaskColumn::UID)).toString() == uid
            && (!sectionHeader
                || (!projectuid.isEmpty() && child->data(col(TaskColumn::Project)).toString() == projectuid)))
            return createIndex(i, 0, child);
        if (child->childCount() > 0) {
            const QModelIndex found = parseIndexForUID(child, uid, projectuid);
            if (found.isValid())
                return found;
        }
    }
    return QModelIndex();
}

// A null item means the whole tree. Unlike parseIndexForUID, an empty project is accepted here and
// finds a header whose own project is empty.
QModelIndex ActionModel::parseIndexForSectionUID(QString projectuid, ActionItem *item) const
{
    if (!item)
        item = rootItem;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (child->data(col(TaskColumn::UID)).toString() == SpecialList::SectionHeader
            && child->data(col(TaskColumn::Project)).toString() == projectuid)
            return createIndex(i, 0, child);
        if (child->childCount() > 0) {
            const QModelIndex found = parseIndexForSectionUID(projectuid, child);
            if (found.isValid())
                return found;
        }
    }
    return QModelIndex();
}

// Climbs from the row towards the root and returns the nearest section row, which is the row
// itself if it starts a section. Without one the result is an invalid index.
QModelIndex ActionModel::sectionHeaderForIndex(const QModelIndex &index) const
{
    QModelIndex current = index;
    while (current.isValid()) {
        const ActionItem *item = static_cast<ActionItem *>(current.internalPointer());
        if (item && isSectionStart(item->data(col(TaskColumn::UID)).toString()))
            return current;
        current = parent(current);
    }
    return current;
}

// Gives the first section row of a level: the children of the index, or the row's own siblings
// when useIndexAsParent is false. The scan begins at row 0 whatever row the index is at. -1 means
// no section row or an invalid index.
int ActionModel::nextSectionStartsAtRow(const QModelIndex &index, bool useIndexAsParent) const
{
    if (!index.isValid())
        return -1;
    ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    ActionItem *parentItem = useIndexAsParent ? item : item->parent();
    if (!parentItem)
        parentItem = rootItem;
    for (int i = 0; i < parentItem->childCount(); ++i) {
        if (isSectionStart(parentItem->child(i)->data(col(TaskColumn::UID)).toString()))
            return i;
    }
    return -1;
}

// Moves a row in the tree only. dst is the row to move in front of, counted before the move, so
// childCount() means the end.
bool ActionModel::moveRowNoDB(const QModelIndex &sourceParent, int src, const QModelIndex &destinationParent, int dst)
{
    // Only moves within one parent are made here; anything else is no move.
    if (sourceParent != destinationParent)
        return false;
    ActionItem *parentItem = sourceParent.isValid() ? static_cast<ActionItem *>(sourceParent.internalPointer()) : rootItem;
    if (src < 0 || src >= parentItem->childCount() || dst < 0 || dst > parentItem->childCount())
        return false;
    // Already in place.
    if (dst == src)
        return true;
    // Qt also refuses dst = src + 1, which would leave the row where it is; that case ends here
    // with false.
    if (!beginMoveRows(sourceParent, src, src, destinationParent, dst)) {
        xaDebug() << "Model failed to lock move rows";
        return false;
    }
    // The row keeps its item, and so its children.
    ActionItem *moved = parentItem->child(src);
    parentItem->removeChild(moved);
    // Taking the row out shifts the later ones up by one: from src 1 to dst 4 it is inserted at 3.
    // Moving up needs no correction.
    parentItem->insertChild(dst > src ? dst - 1 : dst, moved);
    endMoveRows();
    return true;
}

// Takes the row out of the tree and deletes its item, without a database write. A row that does
// not exist counts as removed and gives true.
bool ActionModel::removeRowFromView(int row, const QModelIndex &parent)
{
    ActionItem *parentItem = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
    ActionItem *child = parentItem ? parentItem->child(row) : nullptr;
    if (!child)
        return true;
    // Inside a model reset the views learn of the new tree at its end.
    if (!_resetting)
        beginRemoveRows(parent, row, row);
    else
        _unindexSubtree(child);
    parentItem->removeChild(child);
    delete child;
    if (!_resetting)
        endRemoveRows();
    return true;
}
