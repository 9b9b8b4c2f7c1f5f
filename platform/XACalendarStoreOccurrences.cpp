// Expanding the series of the calendars into the occurrences of a window.
#include "platform/XACalendarStore.h"

#include "core/XAHelper.h"

#include <KCalendarCore/Recurrence>
#include <QTimeZone>
#include <algorithm>

namespace {
// A wall-clock time that the clocks show twice (they went back) stands
// for its first instant; Qt picks the later one.
QDateTime firstOfRepeated(const QDateTime &time)
{
    const Qt::TimeSpec spec = time.timeSpec();
    if (spec != Qt::TimeZone && spec != Qt::LocalTime)
        return time;
    // Only just after the clocks went back (no change exceeds three hours).
    const QDateTime before = time.addSecs(-3 * 3600);
    if (before.offsetFromUtc() <= time.offsetFromUtc())
        return time;
    return XAHelper::wallClockDateTime(time.date(), time.time(), time);
}

bool inWindow(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &till)
{
    if (start == end)
        return from <= start && start < till;
    return start < till && end > from;
}

QString zoneText(const QDateTime &time)
{
    switch (time.timeSpec()) {
    case Qt::TimeZone:
        return QString::fromUtf8(time.timeZone().id());
    case Qt::UTC:
        return QStringLiteral("UTC");
    case Qt::OffsetFromUTC:
        return QTimeZone(time.offsetFromUtc()).id();
    default:
        return QString();
    }
}
} // namespace

void XACalendarStore::appendOccurrences(const Series &series, const QString &calendarIdentifier,
                                        const QDateTime &from, const QDateTime &till, QList<Event> &out)
{
    const KCalendarCore::Event &event = *series.event;
    const bool allDay = event.allDay();
    const KCalendarCore::Recurrence *recurrence =
        event.recurs() && !event.hasRecurrenceId() ? event.recurrence() : nullptr;

    auto add = [&](const QDateTime &at) {
        Event o;
        if (allDay) {
            const QDate day = at.date();
            o.start = QDateTime(day, QTime(0, 0), Qt::LocalTime);
            o.end = QDateTime(day.addDays(series.lengthDays), QTime(0, 0), Qt::LocalTime);
        } else {
            o.start = firstOfRepeated(at);
            qint64 length = series.lengthSecs;
            if (series.rdatePeriods && recurrence->rDateTimes().contains(at)) {
                const KCalendarCore::Period period = recurrence->rDateTimePeriod(at);
                if (period.start().isValid())
                    length = period.start().secsTo(period.end());
            }
            o.end = o.start.addSecs(length);
        }
        if (!inWindow(o.start, o.end, from, till))
            return;
        o.calendarIdentifier = calendarIdentifier;
        o.uid = event.uid();
        o.title = event.summary();
        o.location = event.location();
        o.notes = event.description();
        o.url = event.url().toString();
        o.timeZone = allDay ? QString() : zoneText(event.dtStart());
        o.recurrenceId = event.recurrenceId();
        o.allDay = allDay;
        o.hasAlarms = event.hasEnabledAlarms();
        out.append(o);
    };

    if (!recurrence) {
        add(event.dtStart());
        return;
    }
    // Occurrences that started before the window may still run into it.
    const QList<QDateTime> times = recurrence->timesInInterval(from.addSecs(-series.lookbackSecs), till);
    for (const QDateTime &at : times) {
        if (allDay ? series.movedDates.contains(at.date()) : series.movedInstants.contains(at.toMSecsSinceEpoch()))
            continue;
        add(at);
    }
}

QList<XACalendarStore::Event> XACalendarStore::events(const QDateTime &from, const QDateTime &till,
                                                      const QStringList &calendarIdentifiers) const
{
    QList<Event> list;
    if (!from.isValid() || !till.isValid() || till <= from)
        return list;
    for (const Entry &e : _entries) {
        if (!calendarIdentifiers.isEmpty() && !calendarIdentifiers.contains(e.calendar.identifier))
            continue;
        for (const Series &s : e.series)
            appendOccurrences(s, e.calendar.identifier, from, till, list);
    }
    // By start; occurrences at one time in a fixed order (the parser's order is not).
    std::stable_sort(list.begin(), list.end(), [](const Event &a, const Event &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.title < b.title;
    });
    return list;
}
