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

void ActionItem::prefetchTexts(int first, int last) const
{
    // The texts are in the row's own block, one after the other: the
    // lines from the first one's start to the last one's (at most 256
    // bytes, about a uid and a name).
    first = qMax(0, first);
    last = qMin(last, itemData.size() - 1);
    if (first > last)
        return;
    const char *from = static_cast<const char *>(itemData.text(first).data());
    if (!from)
        from = static_cast<const char *>(itemData.blockAddress());
    if (!from)
        return;
    for (int offset = 0; offset < 256; offset += 64)
        __builtin_prefetch(from + offset);
}
