#include "core/ActionItem.h"

ActionItem::ActionItem(ActionItemValues values, ActionItem *parent)
    : XATreeItem<ActionItem, ActionItemValues>(std::move(values), parent)
{
}


void ActionItem::insertChild(int row, ActionItem *child)
{
    insertChildAt(row, child);
}

QList<ActionItem *> ActionItem::takeChildren()
{
    QList<ActionItem *> children;
    children.swap(childItems);
    return children;
}

ActionItem *ActionItem::takeChildAt(int row)
{
    if (row < 0 || row >= childItems.size())
        return nullptr;
    return childItems.takeAt(row);
}
