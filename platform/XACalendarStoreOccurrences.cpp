// Expanding the series of the calendars into the occurrences of a window.
#include "platform/XACalendarStore.h"

#include "core/XAHelper.h"
#include "core/XAReaderModule.h"
#include "platform/XACalendarReader.h"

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

} // namespace

void XACalendarStore::appendOccurrences(const Series &series, const QString &calendarIdentifier,
                                        const QDateTime &from, const QDateTime &till, QList<Event> &out)
{
    // A series comes from parseText, which had the calendar reader.
    const auto *reader = static_cast<const XACalendarReader *>(XAReaderModule::reader(XACalendarReader::readerName));
    if (!reader || !series.event)
        return;
    reader->appendOccurrences(series, calendarIdentifier, from, till, firstOfRepeated, out);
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
