#pragma once
// One row of the calendar event model: a day group row or an event, 14
// values in the model's column order. The desktop layer's event list
// (XAOSXHelper::calendarEventList) hands events out as rows of this kind.
#include "core/XATreeItem.h"

class CalendarItem : public XATreeItem<CalendarItem>
{
public:
    CalendarItem(const QList<QVariant> &data, CalendarItem *parent = nullptr);
};
