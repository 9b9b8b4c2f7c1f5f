#pragma once
// The item-model plumbing shared by the small models over one tree of items
// (pickers, progress history, template list): the model owns its root item,
// whose column values are the header labels, and maps indexes onto the
// items. Models add their roles, data and writes on top.
#include <QAbstractItemModel>
#include <memory>

template <class Item>
class XATreeModel : public QAbstractItemModel
{
public:
    explicit XATreeModel(const QList<QVariant> &headers, QObject *parent = nullptr)
        : QAbstractItemModel(parent), rootItem(new Item(headers, nullptr))
    {
    }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        Item *child = itemForIndex(parent)->child(row);
        return child ? createIndex(row, column, child) : QModelIndex();
    }

    QModelIndex parent(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        Item *parentItem = static_cast<Item *>(index.internalPointer())->parent();
        if (!parentItem || parentItem == rootItem.get())
            return QModelIndex();
        return createIndex(parentItem->row(), 0, parentItem);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.column() > 0)
            return 0;
        return itemForIndex(parent)->childCount();
    }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return itemForIndex(parent)->columnCount();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return rootItem->data(section);
        return QVariant();
    }

protected:
    // The item of a valid index; the root for an invalid one.
    Item *itemForIndex(const QModelIndex &index) const
    {
        return index.isValid() ? static_cast<Item *>(index.internalPointer()) : rootItem.get();
    }

    // Appends a row under the root without announcing it (for loads that run
    // before any view is attached, or inside a reset).
    Item *appendRootRow(const QList<QVariant> &values)
    {
        Item *item = new Item(values, rootItem.get());
        rootItem->appendChild(item);
        return item;
    }

    // Deletes every row under the root without announcing it.
    void clearRootRows()
    {
        while (rootItem->childCount() > 0) {
            Item *item = rootItem->child(0);
            rootItem->removeChild(item);
            delete item;
        }
    }

    // Tells attached views to read every row again: a layout change, then
    // dataChanged over column 0 of all rows (none without rows).
    void announceRefresh()
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        const int rows = rootItem->childCount();
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, 0), QVector<int>());
    }

    std::unique_ptr<Item> rootItem;
};
