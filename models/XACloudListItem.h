#pragma once
// One row of a cloud page list (members, invitations, server status,
// activity): its column values, its parent and the children it owns. Each
// list names its own item type (Tag keeps the four types apart).
#include <QList>
#include <QVariant>

template <typename Tag>
class XACloudListItem
{
public:
    // Copies the values and stores the parent; the caller appends the item.
    explicit XACloudListItem(const QList<QVariant> &data, XACloudListItem *parent = nullptr)
        : _data(data)
        , _parent(parent)
    {
    }
    // Deletes the whole subtree, then the values.
    ~XACloudListItem() { qDeleteAll(_children); }
    XACloudListItem(const XACloudListItem &) = delete;
    XACloudListItem &operator=(const XACloudListItem &) = delete;

    // The item owns child from then on.
    void appendChild(XACloudListItem *child) { _children.append(child); }
    // Takes the first occurrence of child out, without deleting it; false
    // when it is not a child.
    bool removeChild(XACloudListItem *child) { return _children.removeOne(child); }
    // Deletes every child (and their subtrees).
    void deleteChildren()
    {
        const QList<XACloudListItem *> children = _children;
        _children.clear();
        qDeleteAll(children);
    }

    XACloudListItem *child(int row) const
    {
        return row >= 0 && row < _children.size() ? _children.at(row) : nullptr;
    }
    int childCount() const { return _children.size(); }
    int columnCount() const { return _data.size(); }
    QVariant data(int column) const
    {
        return column >= 0 && column < _data.size() ? _data.at(column) : QVariant();
    }
    void setData(int column, const QVariant &value)
    {
        if (column >= 0 && column < _data.size())
            _data[column] = value;
    }
    XACloudListItem *parent() const { return _parent; }
    // 0 without parent; else the position among the parent's children, -1
    // when it has been taken out.
    int row() const { return _parent ? _parent->_children.indexOf(const_cast<XACloudListItem *>(this)) : 0; }

private:
    QList<QVariant> _data;
    XACloudListItem *_parent;
    QList<XACloudListItem *> _children;
};
