#include "platform/XAOSXHelper.h"

#include "core/XADebug.h"
#include "platform/XACalendarStore.h"
#include "core/CalendarObject.h"

XAOSXHelper::XAOSXHelper(QObject *parent)
    : QObject(parent)
{
}

QList<CalendarObject *> XAOSXHelper::calendarList(void *store)
{
    QList<CalendarObject *> list;
    if (!store)
        return list;
    const auto *calendarStore = static_cast<XACalendarStore *>(store);
    const QList<XACalendarStore::Calendar> calendars = calendarStore->calendars();
    if (calendars.isEmpty()) {
        xaDebug() << "calendarsForEntityType:EKEntityTypeEvent - Empty calArray.";
        return list;
    }
    for (const XACalendarStore::Calendar &c : calendars) {
        list.append(new CalendarObject({QStringLiteral("UNDEFINED"), c.title, c.identifier, c.color}));
    }
    return list;
}
