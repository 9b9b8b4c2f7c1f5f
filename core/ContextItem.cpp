/*
 * Passes the row's values and its parent on to the shared tree item base.
 */
#include "core/ContextItem.h"

ContextItem::ContextItem(const QList<QVariant> &data, ContextItem *parent)
    : XATreeItem<ContextItem>(data, parent)
{
}
