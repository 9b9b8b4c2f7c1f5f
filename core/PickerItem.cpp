/*
 * Passes data and parent to the tree base, adding no state.
 */
#include "core/PickerItem.h"

PickerItem::PickerItem(const QList<QVariant> &data, PickerItem *parent)
    : XATreeItem<PickerItem>(data, parent)
{
}
