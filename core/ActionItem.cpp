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
    for (int c = qMax(0, first); c <= last && c < itemData.size(); ++c) {
        // A QString is one pointer to its header, followed by its
        // characters: the header and the first 100 characters (a uid).
        if (const QString *t = storedText(c)) {
            const char *text = *reinterpret_cast<const char *const *>(t);
            __builtin_prefetch(text);
            __builtin_prefetch(text + 64);
            __builtin_prefetch(text + 128);
        }
    }
}
