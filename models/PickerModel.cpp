/*
 * Serves option picker entries as rows of a label and an action. Rows enter through
 * addPickerAction and are dropped together by reloadItems, while the editing calls a view may make
 * leave them untouched.
 */
#include "models/PickerModel.h"
#include "core/TaskColumn.h"

#include "core/XADebug.h"

#include <QPixmap>

PickerModel::PickerModel(QObject *parent)
    : XATreeModel<PickerItem>({QStringLiteral("label"), QStringLiteral("action")}, parent)
{
}

PickerModel::~PickerModel() = default;

QVariant PickerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const PickerItem *item = itemForIndex(index);
    switch (role) {
    // The roles find their cell through TaskColumn, so the order {label, action} in
    // addPickerAction has to match the columns of Name and Type.
    case LabelRole: return item->data(col(TaskColumn::Name));
    case ActionRole:
    // The plain display text is the action, not the label; views that want the label ask for
    // LabelRole.
    case Qt::DisplayRole: return item->data(col(TaskColumn::Type));
    case Qt::EditRole:
        return item->data(index.column());
    case Qt::DecorationRole:
        // Top-level rows and nested rows get different pictures; addPickerAction makes top-level
        // rows.
        return QPixmap(item->parent() == rootItem.get() ? QStringLiteral(":images/FocusActivityLevel-2-12.png")
                                                        : QStringLiteral(":images/FocusActivity-2-12.png"));
    default:
        return QVariant();
    }
}

void PickerModel::addPickerAction(QString label, QString action)
{
    // Counted before the append, because beginInsertRows needs the place the row will have: with
    // three rows present, the new one is row 3.
    const int row = rootItem->childCount();
    beginInsertRows(QModelIndex(), row, row);
    appendRootRow({label, action});
    endInsertRows();
}

bool PickerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Q_UNUSED(role)
    xaDebug() << "PickerModel::setData" << value << data(index, Qt::EditRole);
    return true;
}

bool PickerModel::removeRows(int row, int count, const QModelIndex &parent)
{
    Q_UNUSED(count)
    xaDebug() << "PickerModel::removeRows" << row << parent.row() << parent.column();
    return false;
}

Qt::ItemFlags PickerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QHash<int, QByteArray> PickerModel::roleNames() const
{
    return {{LabelRole, "label"}, {ActionRole, "action"}};
}

void PickerModel::setNeedsRefresh()
{
    announceRefresh();
}

void PickerModel::reloadItems()
{
    // The rows go between the two reset calls, so that views drop their indexes to them.
    beginResetModel();
    clearRootRows();
    endResetModel();
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}
