#pragma once
// The common design of the tree items of every item model: a parent pointer,
// an ordered list of owned children and one QVariant per model column.
// Plain class, no virtual functions; each item class derives from
// XATreeItem<ItsOwnClass> and is always handled by pointer. Values is the
// container of the row's values: QList<QVariant>, or a compact row
// (ActionItemValues) for the items of long lists (one block a row instead
// of one allocation per value).
//
// Ownership: an item deletes its children (and so its whole subtree) with
// itself. The constructor does not add the item to its parent, and
// appendChild does not set the child's parent pointer; callers do both.
// removeChild only unlinks: the removed item stays allocated and keeps its
// parent pointer.
#include <QList>
#include <QVariant>
#include <QVector>

template <class Derived, class Values = QList<QVariant>>
class XATreeItem
{
public:
    XATreeItem(const Values &data, Derived *parent)
        : itemData(data), parentItem(parent)
    {
    }
    XATreeItem(Values &&data, Derived *parent)
        : itemData(std::move(data)), parentItem(parent)
    {
    }

    ~XATreeItem()
    {
        qDeleteAll(childItems);
        childItems.clear();
    }

    XATreeItem(const XATreeItem &) = delete;
    XATreeItem &operator=(const XATreeItem &) = delete;

    void appendChild(Derived *child) { childItems.append(child); }

    // Unlinks the first occurrence of the pointer; the child is not deleted.
    void removeChild(Derived *child) { childItems.removeOne(child); }

    // The child at row, or null outside 0..childCount()-1.
    Derived *child(int row) const
    {
        if (row < 0 || row >= childItems.size())
            return nullptr;
        return childItems.at(row);
    }

    int childCount() const { return childItems.size(); }
    int columnCount() const { return itemData.size(); }

    // The value at column, or an invalid QVariant outside the columns.
    QVariant data(int column) const
    {
        if (column < 0 || column >= itemData.size())
            return QVariant();
        return itemData.at(column);
    }

    // Replaces the value at an existing column; any other column is ignored.
    void setData(int column, const QVariant &value)
    {
        if (column < 0 || column >= itemData.size())
            return;
        itemData[column] = value;
    }

    Derived *parent() const { return parentItem; }

    // A hint for walks over many items, each in memory of its own: asks the
    // processor to load the headers of the item's value and child arrays
    // (call it once the item itself is loaded, a few items ahead). Qt's
    // containers and the compact row hold one pointer to their block.
    void prefetchArrays() const
    {
        const char *values = *reinterpret_cast<const char *const *>(&itemData);
        __builtin_prefetch(values);
        __builtin_prefetch(values + 64);
        __builtin_prefetch(*reinterpret_cast<const char *const *>(&childItems));
    }

    // Position in the parent's children (first occurrence); 0 without a
    // parent; -1 when the parent does not list this item.
    int row() const
    {
        if (!parentItem)
            return 0;
        const XATreeItem *p = parentItem;
        return p->childItems.indexOf(const_cast<Derived *>(static_cast<const Derived *>(this)));
    }

protected:
    // Inserts before position row; a row below 0 prepends, one past the end appends.
    void insertChildAt(int row, Derived *child)
    {
        if (row < 0)
            row = 0;
        if (row > childItems.size())
            row = childItems.size();
        childItems.insert(row, child);
    }

    QList<Derived *> childItems;
    Values itemData;
    Derived *parentItem;
};
