#pragma once
// The item model shared by the cloud page lists: a tree of owned items under
// a root that holds the column names, shown to QML as a flat list with
// named roles. Each list derives from it with its own item type and adds
// what it loads and writes.
#include <QAbstractItemModel>
#include <QHash>
#include <QPixmap>

template <typename Item>
class XACloudListModel : public QAbstractItemModel
{
public:
    ~XACloudListModel() override { delete _root; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (!hasIndex(row, column, parent))
            return QModelIndex();
        Item *child = itemFor(parent)->child(row);
        return child ? createIndex(row, column, child) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return QModelIndex();
        Item *parentItem = static_cast<Item *>(index.internalPointer())->parent();
        if (!parentItem || parentItem == _root)
            return QModelIndex();
        return createIndex(parentItem->row(), 0, parentItem);
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.column() > 0)
            return 0;
        return itemFor(parent)->childCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return itemFor(parent)->columnCount();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return _root->data(section);
        return QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return _roleNames; }

    // Takes a row out of the view (and frees it); the data source is left alone.
    bool removeRowFromView(int row, const QModelIndex &parent = QModelIndex())
    {
        Item *parentItem = itemFor(parent);
        Item *child = parentItem->child(row);
        if (!child)
            return false;
        beginRemoveRows(parent, row, row);
        parentItem->removeChild(child);
        delete child;
        endRemoveRows();
        return true;
    }

    Item *rootItem() const { return _root; }

protected:
    // headers: the column names; roles: role number -> (column, name).
    XACloudListModel(const QList<QVariant> &headers, int displayColumn, QObject *parent)
        : QAbstractItemModel(parent)
        , _root(new Item(headers, nullptr))
        , _displayColumn(displayColumn)
    {
    }
    void addRole(int role, int column, const QByteArray &name)
    {
        _roleNames.insert(role, name);
        _roleColumns.insert(role, column);
    }

    Item *itemFor(const QModelIndex &index) const
    {
        return index.isValid() ? static_cast<Item *>(index.internalPointer()) : _root;
    }

    // Display gives the display column for every column, edit the index's
    // own column, the named roles their columns.
    QVariant cellData(const QModelIndex &index, int role) const
    {
        if (!index.isValid())
            return QVariant();
        Item *item = static_cast<Item *>(index.internalPointer());
        switch (role) {
        case Qt::DisplayRole: return item->data(_displayColumn);
        case Qt::EditRole: return item->data(index.column());
        case Qt::DecorationRole:
            return QPixmap(item->parent() == _root ? QStringLiteral(":images/FocusActivityLevel-2-12.png")
                                                   : QStringLiteral(":images/FocusActivity-2-12.png"));
        default: break;
        }
        const auto it = _roleColumns.constFind(role);
        return it == _roleColumns.constEnd() ? QVariant() : item->data(it.value());
    }

    // Tells the views to read every row again (nothing is reloaded).
    void refreshViews()
    {
        notifyLayout();
        if (_root->childCount() > 0)
            emit dataChanged(index(0, 0), index(_root->childCount() - 1, 0), QVector<int>());
    }
    void notifyLayout()
    {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
    }
    // Deletes every row; callers wrap it in a model reset.
    void deleteRows() { _root->deleteChildren(); }

    Item *_root;

private:
    int _displayColumn;
    QHash<int, QByteArray> _roleNames;
    QHash<int, int> _roleColumns;
};
