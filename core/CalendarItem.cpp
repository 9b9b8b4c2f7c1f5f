/*
 * Passes the row's values and its parent on to the shared tree item base.
 */
#include "core/CalendarItem.h"

CalendarItem::CalendarItem(const QList<QVariant> &data, CalendarItem *parent)
    : XATreeItem<CalendarItem>(data, parent)
{
}
