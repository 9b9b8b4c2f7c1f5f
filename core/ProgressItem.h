#pragma once
// One progress report of a task (ProgressModel).
#include "core/XATreeItem.h"

class ProgressItem : public XATreeItem<ProgressItem>
{
public:
    ProgressItem(const QList<QVariant> &data, ProgressItem *parent = nullptr);
};
