#pragma once
// One entry of an option picker model (PickerModel): label and action.
#include "core/XATreeItem.h"

class PickerItem : public XATreeItem<PickerItem>
{
public:
    PickerItem(const QList<QVariant> &data, PickerItem *parent = nullptr);
};
