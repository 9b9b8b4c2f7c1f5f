#pragma once
// One row of the sub-task picker (SubtasksModel).
#include "core/XATreeItem.h"

class SubtasksItem : public XATreeItem<SubtasksItem>
{
public:
    SubtasksItem(const QList<QVariant> &data, SubtasksItem *parent = nullptr);
};
