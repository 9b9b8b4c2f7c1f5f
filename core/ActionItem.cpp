#include "core/ActionItem.h"

ActionItem::ActionItem(const QList<QVariant> &data, ActionItem *parent)
    : XATreeItem<ActionItem>(data, parent)
{
}

void ActionItem::insertChild(int row, ActionItem *child)
{
    insertChildAt(row, child);
}
