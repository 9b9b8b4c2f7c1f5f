/*
 * Leaves storing the values and parent entirely to the XATreeItem base.
 */
#include "core/SubtasksItem.h"

SubtasksItem::SubtasksItem(const QList<QVariant> &data, SubtasksItem *parent)
    : XATreeItem<SubtasksItem>(data, parent)
{
}
