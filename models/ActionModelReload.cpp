// ActionModel: keeping the loaded tree in step with the database, finding
// rows by uid and the sections rows belong to.
#include "models/ActionModel.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"

#include <QSqlError>
#include <QSqlQuery>

bool ActionModel::isSectionStart(const QString &uid)
{
    return uid == QLatin1String("INTERNAL SECTION HEADER") || uid == QLatin1String("INTERNAL REPEATING TASKS")
        || uid == QLatin1String("INTERNAL RECENTLY COMPLETED");
}

void ActionModel::reloadItems()
{
    xaDebug() << "ActionModel::reloadItems" << _selectedProjectUID;
    beginResetModel();
    _resetting = true;
    while (rootItem->childCount() > 0) {
        ActionItem *child = rootItem->child(0);
        rootItem->removeChild(child);
        delete child;
    }
    treestack_.clear();
    setupModelDataFromDatabase(db, rootItem, QString(), _selectedProjectUID, loadflag, 0, _searchString, fromDate,
                               tillDate, aidflag, completedflag, showTaskStructureFlag, scopebarProjectUID,
                               scopebarContextUID, authenticationLevel, durationMin, durationMax);
    _resetting = false;
    endResetModel();
}

void ActionModel::reload()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void ActionModel::reloadIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QModelIndex parentIndex = index.parent();
    const QModelIndex first = this->index(index.row(), 0, parentIndex);
    // Column 27, or the last column there is below a 27-column section row.
    const QModelIndex last = this->index(index.row(), qMin(27, columnCount(parentIndex) - 1), parentIndex);
    emit dataChanged(first, last, QVector<int>());
}

QList<QVariant> ActionModel::_readTaskRow(QSqlDatabase db, const QString &uid)
{
    QList<QVariant> values;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select ") + composeSQLColumns(false, QString(), false).text
                       + QStringLiteral(" from aiitems where uid=?"))) {
        xaDebug() << "ActionModel: reading task failed" << query.lastError().text();
        return values;
    }
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: reading task failed" << query.lastError().text();
        return values;
    }
    while (query.next())
        values = buildQListFromDBRecord(query, QString());
    return values;
}

void ActionModel::reloadItemAtIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    const QString uid = item->data(2).toString();
    QList<QVariant> values = _readTaskRow(db, uid);
    // A virtual repeat row carries its template's uid with an occurrence
    // the template's stored row does not hold: it keeps its occurrence (a
    // later edit then stores that occurrence instead of changing the template).
    const QString occurrence = item->data(26).toString();
    if (values.size() > 26 && !occurrence.isEmpty() && values.at(26).toString() != occurrence)
        values[26] = occurrence;
    for (int i = 0; i < values.size(); ++i)
        item->setData(i, values.at(i));
    reloadIndex(index);
}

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
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
}

void ActionModel::reloadProjectNameForIndexFromDatabase(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QString uid = data(this->index(index.row(), 2, index.parent()), Qt::DisplayRole).toString();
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
    setData(this->index(index.row(), 3, index.parent()), project, Qt::EditRole);
    reloadIndex(index);
}

QList<QVariant> ActionModel::loadItemByUID(QString uid)
{
    return _readTaskRow(db, uid);
}

QModelIndex ActionModel::indexForUID(QString uid, QString projectuid) const
{
    return parseIndexForUID(rootItem, uid, projectuid);
}

QModelIndex ActionModel::parseIndexForUID(ActionItem *item, QString uid, QString projectuid) const
{
    if (!item)
        return QModelIndex();
    const bool sectionHeader = uid == QLatin1String("INTERNAL SECTION HEADER");
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (child->data(2).toString() == uid
            && (!sectionHeader || (!projectuid.isEmpty() && child->data(3).toString() == projectuid)))
            return createIndex(i, 0, child);
        if (child->childCount() > 0) {
            const QModelIndex found = parseIndexForUID(child, uid, projectuid);
            if (found.isValid())
                return found;
        }
    }
    return QModelIndex();
}

QModelIndex ActionModel::parseIndexForSectionUID(QString projectuid, ActionItem *item) const
{
    if (!item)
        item = rootItem;
    for (int i = 0; i < item->childCount(); ++i) {
        ActionItem *child = item->child(i);
        if (child->data(2).toString() == QLatin1String("INTERNAL SECTION HEADER")
            && child->data(3).toString() == projectuid)
            return createIndex(i, 0, child);
        if (child->childCount() > 0) {
            const QModelIndex found = parseIndexForSectionUID(projectuid, child);
            if (found.isValid())
                return found;
        }
    }
    return QModelIndex();
}

QModelIndex ActionModel::sectionHeaderForIndex(const QModelIndex &index) const
{
    QModelIndex current = index;
    while (current.isValid()) {
        const ActionItem *item = static_cast<ActionItem *>(current.internalPointer());
        if (item && isSectionStart(item->data(2).toString()))
            return current;
        current = parent(current);
    }
    return current;
}

int ActionModel::nextSectionStartsAtRow(const QModelIndex &index, bool useIndexAsParent) const
{
    if (!index.isValid())
        return -1;
    ActionItem *item = static_cast<ActionItem *>(index.internalPointer());
    ActionItem *parentItem = useIndexAsParent ? item : item->parent();
    if (!parentItem)
        parentItem = rootItem;
    for (int i = 0; i < parentItem->childCount(); ++i) {
        if (isSectionStart(parentItem->child(i)->data(2).toString()))
            return i;
    }
    return -1;
}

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
    if (!beginMoveRows(sourceParent, src, src, destinationParent, dst)) {
        xaDebug() << "Model failed to lock move rows";
        return false;
    }
    // The row keeps its item, and so its children.
    ActionItem *moved = parentItem->child(src);
    parentItem->removeChild(moved);
    parentItem->insertChild(dst > src ? dst - 1 : dst, moved);
    endMoveRows();
    return true;
}

bool ActionModel::removeRowFromView(int row, const QModelIndex &parent)
{
    ActionItem *parentItem = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
    ActionItem *child = parentItem ? parentItem->child(row) : nullptr;
    if (!child)
        return true;
    // Inside a model reset the views learn of the new tree at its end.
    if (!_resetting)
        beginRemoveRows(parent, row, row);
    parentItem->removeChild(child);
    delete child;
    if (!_resetting)
        endRemoveRows();
    return true;
}
