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

    // All values of the row, and replacing them all at once.
    const QList<QVariant> &values() const { return itemData; }
    void setValues(const QList<QVariant> &values) { itemData = values; }
    // Unlinks every child and hands them over in row order (not deleted).
    QList<ActionItem *> takeChildren();
    // Unlinks the child at row (not deleted); null outside the rows.
    ActionItem *takeChildAt(int row);
    void setParentItem(ActionItem *parent) { parentItem = parent; }
};
