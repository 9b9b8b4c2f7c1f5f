#pragma once
// One row of the task tree (ActionModel).
#include "core/XATreeItem.h"

class ActionItem : public XATreeItem<ActionItem>
{
public:
    ActionItem(const QList<QVariant> &data, ActionItem *parent = nullptr);

    // Inserts child before position row; a row outside 0..childCount() is
    // clamped (prepend / append).
    void insertChild(int row, ActionItem *child);
};
