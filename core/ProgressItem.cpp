/*
 * The shared tree base receives both arguments; nothing is kept here.
 */
#include "core/ProgressItem.h"

ProgressItem::ProgressItem(const QList<QVariant> &data, ProgressItem *parent)
    : XATreeItem<ProgressItem>(data, parent)
{
}
