#include "core/XADayWindow.h"

#include "core/XAHelper.h"

// A day's bounds come from the wall clock by the zone's rules, never from a
// local date and time made directly: where the clocks jump from 00:00 to
// 01:00 (the Azores, Chile, Cuba, Egypt, Lebanon) the day has no 00:00, and
// where they jump from 23:00 to 00:00 it has no 23:59; such a QDateTime is
// invalid, and an invalid bound lifts the window's limit altogether. Where
// an hour after midnight or before it comes twice, the day starts at the
// first 00:00 and ends after the second 23:59.

QDateTime XADayWindow::dayStart(const QDate &day)
{
    // The earliest moment that shows 00:00, or, when the clocks skip it,
    // the moment they jump to.
    return XAHelper::wallClockDateTime(day, QTime(0, 0, 0, 0));
}

QDateTime XADayWindow::dayEnd(const QDate &day)
{
    // One minute before the next day starts: 23:59 (the later one when the
    // hour comes twice), or 22:59 where the clocks jump from 23:00.
    const QDateTime next = dayStart(day.addDays(1));
    return next.isValid() ? next.addSecs(-60) : QDateTime();
}

bool XADayWindow::isDayEnd(const QDateTime &till)
{
    if (!till.isValid())
        return false;
    const QDateTime local = till.toLocalTime();
    return local.time() == QTime(23, 59, 0, 0) || till == dayEnd(local.date());
}

QDateTime XADayWindow::lastMoment(const QDateTime &till)
{
    if (!isDayEnd(till))
        return till;
    return dayStart(till.toLocalTime().date().addDays(1)).addMSecs(-1);
}

QDateTime XADayWindow::endExclusive(const QDateTime &till)
{
    if (!till.isValid())
        return till;
    if (isDayEnd(till))
        return dayStart(till.toLocalTime().date().addDays(1));
    return till.addSecs(1);
}
