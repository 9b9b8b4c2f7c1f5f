// Expanding the series of the calendars into the occurrences of a window.
#include "platform/XACalendarStore.h"

#include "core/XAHelper.h"
#include "core/XAReaderModule.h"
#include "platform/XACalendarReader.h"

#include <QElapsedTimer>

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
                                        const QDateTime &from, const QDateTime &till, QList<Event> &out,
                                        int limit)
{
    // A series comes from parseText, which had the calendar reader.
    const auto *reader = static_cast<const XACalendarReader *>(XAReaderModule::reader(XACalendarReader::readerName));
    if (!reader || !series.event)
        return;
    reader->appendOccurrences(series, calendarIdentifier, from, till, firstOfRepeated, out, limit);
}

namespace {
// By start; occurrences at one time in a fixed order (the parser's order is not).
void sortOccurrences(QList<XACalendarStore::Event> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const XACalendarStore::Event &a, const XACalendarStore::Event &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.title < b.title;
    });
}

// The time a window has taken, read before each recurring series and
// every few single events (a single event costs less than the clock).
class WindowClock
{
public:
    WindowClock() { _clock.start(); }
    bool expired(const XACalendarStore::Series &next)
    {
        if (!next.recurs && ++_singles % 16 != 0)
            return false;
        return _clock.hasExpired(XACalendarStore::windowTimeLimit());
    }

private:
    QElapsedTimer _clock;
    int _singles = 0;
};

// Appends the occurrences of series in [from, till) to list within the
// window's bounds; false when some were left out.
bool appendAll(const QVector<XACalendarStore::Series> &series, const QString &calendarIdentifier,
               const QDateTime &from, const QDateTime &till, QList<XACalendarStore::Event> &list,
               WindowClock &clock)
{
    for (const XACalendarStore::Series &s : series) {
        if (list.size() >= XACalendarStore::maxOccurrencesPerWindow || clock.expired(s))
            return false;
        XACalendarStore::appendOccurrences(s, calendarIdentifier, from, till, list,
                                           XACalendarStore::maxOccurrencesPerWindow);
    }
    return true;
}

void warnLeftOut(const QDateTime &from, const QDateTime &till)
{
    qWarning("Quenmark: calendar events from %s to %s left out (more than %d, or past %d ms)",
             qPrintable(from.toString(Qt::ISODate)), qPrintable(till.toString(Qt::ISODate)),
             XACalendarStore::maxOccurrencesPerWindow, XACalendarStore::windowTimeLimit());
}
} // namespace

QList<XACalendarStore::Event> XACalendarStore::occurrences(const QVector<Series> &series,
                                                           const QString &calendarIdentifier, const QDateTime &from,
                                                           const QDateTime &till)
{
    QList<Event> list;
    if (!from.isValid() || !till.isValid() || till <= from)
        return list;
    WindowClock clock;
    if (!appendAll(series, calendarIdentifier, from, till, list, clock))
        warnLeftOut(from, till);
    sortOccurrences(list);
    return list;
}

QList<XACalendarStore::Event> XACalendarStore::events(const QDateTime &from, const QDateTime &till,
                                                      const QStringList &calendarIdentifiers) const
{
    QList<Event> list;
    if (!from.isValid() || !till.isValid() || till <= from)
        return list;
    WindowClock clock;
    for (const Entry &e : _entries) {
        if (!calendarIdentifiers.isEmpty() && !calendarIdentifiers.contains(e.calendar.identifier))
            continue;
        if (!appendAll(e.series, e.calendar.identifier, from, till, list, clock)) {
            warnLeftOut(from, till);
            break;
        }
    }
    sortOccurrences(list);
    return list;
}
