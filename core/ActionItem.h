#pragma once
// One row of the task tree (ActionModel).
#include "core/XATreeItem.h"

#include "core/ActionItemValues.h"

#include <type_traits>

class ActionItem : public XATreeItem<ActionItem, ActionItemValues>
{
public:
    ActionItem(ActionItemValues values, ActionItem *parent = nullptr);
    // From a QList<QVariant> (a template so that a braced list of values
    // picks the constructor above).
    template <class List, std::enable_if_t<std::is_same<List, QList<QVariant>>::value, int> = 0>
    ActionItem(const List &data, ActionItem *parent = nullptr)
        : ActionItem(data.toVector(), parent)
    {
    }

    // Inserts child before position row; a row outside 0..childCount() is
    // clamped (prepend / append).
    void insertChild(int row, ActionItem *child);

    // All values of the row, and replacing them all at once.
    const ActionItemValues &values() const { return itemData; }
    // The second step of prefetchArrays(): asks the processor to load the
    // texts of columns first to last, up to about 100 characters each (call
    // it once the arrays are loaded).
    void prefetchTexts(int first, int last) const;
    // The text held in column c in place (no conversion, no copy); not a
    // text (isText() false) where the column holds another value (then
    // data() converts).
    ActionItemValues::Text storedText(int c) const { return itemData.text(c); }
    // The text of column c: the stored one, else the value's as text.
    QString text(int c) const
    {
        const ActionItemValues::Text t = itemData.text(c);
        if (t.isText())
            return t.toString();
        return itemData.at(c).toString();
    }
    void setValues(const ActionItemValues &values) { itemData = values; }
    // Unlinks every child and hands them over in row order (not deleted).
    QList<ActionItem *> takeChildren();
    // Unlinks the child at row (not deleted); null outside the rows.
    ActionItem *takeChildAt(int row);
    void setParentItem(ActionItem *parent) { parentItem = parent; }
};
