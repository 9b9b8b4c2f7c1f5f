#pragma once
// One row of the context picker (ContextModel).
#include "core/XATreeItem.h"

class ContextItem : public XATreeItem<ContextItem>
{
public:
    ContextItem(const QList<QVariant> &data, ContextItem *parent = nullptr);
};
