// Expanding the series of the calendars into the occurrences of a window.
#include "platform/XACalendarStore.h"

#include "core/XAHelper.h"
#include "core/XADayWindow.h"
#include "core/XAReaderModule.h"
#include "platform/XACalendarReader.h"
#include "platform/XAFileTimeZone.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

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

// Whether an occurrence lies in [from, till) (one of no length: its start).
bool inWindow(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &till)
{
    if (start == end)
        return from <= start && start < till;
    return start < till && end > from;
}
} // namespace

bool XACalendarStore::appendOccurrences(const Series &series, const QString &calendarIdentifier,
                                        const QDateTime &from, const QDateTime &till, QList<Event> &out,
                                        int limit)
{
    // A series comes from parseText, which had the calendar reader.
    const auto *reader = static_cast<const XACalendarReader *>(XAReaderModule::reader(XACalendarReader::readerName));
    if (!reader || !series.event)
        return true;
    if (!series.fileZone) {
        const int first = out.size();
        const bool whole =
            reader->appendOccurrences(series, calendarIdentifier, from, till, firstOfRepeated, out, limit);
        // A moved instance of a series in a zone of the file's own names
        // its start in that zone's wall clock.
        if (series.recurrenceZone)
            for (int i = first; i < out.size(); ++i)
                out[i].recurrenceId = series.recurrenceZone->instantOf(out.at(i).recurrenceId);
        return whole;
    }
    // A series in a zone of the file's own comes in that zone's wall clock
    // (written as UTC): asked a day wider on each side (no offset reaches a
    // day), each occurrence placed by the zone's rules, and those outside
    // the window dropped again.
    const XAFileTimeZone &zone = *series.fileZone;
    const int first = out.size();
    const bool whole =
        reader->appendOccurrences(series, calendarIdentifier, from.addDays(-1), till.addDays(1), firstOfRepeated, out, limit);
    // The wider window may have used up the count: the series is cut short.
    const bool full = out.size() >= limit;
    int kept = first;
    for (int i = first; i < out.size(); ++i) {
        Event e = out.at(i);
        if (!e.allDay) {
            // The wall-clock end of each occurrence: as written for a single
            // event, the series' hours for each repeat.
            const qint64 length = e.start.secsTo(e.end);
            const QDateTime wallStart(e.start.date(), e.start.time(), Qt::UTC);
            e.start = zone.instantOf(wallStart);
            e.end = qMax(e.start, zone.instantOf(wallStart.addSecs(length)));
            if (series.recurrenceZone)
                e.recurrenceId = series.recurrenceZone->instantOf(e.recurrenceId);
            e.timeZone = zone.id();
        }
        if (!inWindow(e.start, e.end, from, till))
            continue;
        out[kept++] = e;
    }
    out.erase(out.begin() + kept, out.end());
    return whole && !full;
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

// Why the expansion of one file for a window stopped.
enum class Stop { Done, TooMany, OutOfTime, Cut };

// Appends the occurrences of a file's series in [from, till) to list until
// it holds cap (a series the parser cuts short, repeating more often than
// it lists, reaches the cap too: its file holds more); before each recurring series and every 16 single events (a
// single event costs less than the clock) asks check(the ns clock has run)
// whether to stop.
template <class Check>
Stop expandSeries(const QVector<XACalendarStore::Series> &series, const QString &calendarIdentifier,
                  const QDateTime &from, const QDateTime &till, QList<XACalendarStore::Event> &list, int cap,
                  const QElapsedTimer &clock, Check check)
{
    int singles = 0;
    for (const XACalendarStore::Series &s : series) {
        if (s.recurs || ++singles % 16 == 0) {
            const Stop stop = check(clock.nsecsElapsed());
            if (stop != Stop::Done)
                return stop;
        }
        if (!XACalendarStore::appendOccurrences(s, calendarIdentifier, from, till, list, cap) || list.size() >= cap)
            return Stop::TooMany;
    }
    return Stop::Done;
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
    // The windows asked for until the event loop turns again are one
    // refresh, which shares the time bounds.
    if (!_refresh.open) {
        _refresh.open = true;
        QTimer::singleShot(0, this, [this] { _refresh = Refresh(); });
    }
    for (const Entry &e : _entries) {
        if (!calendarIdentifiers.isEmpty() && !calendarIdentifiers.contains(e.calendar.identifier))
            continue;
        if (e.series.isEmpty() || _leftOut.contains(e.calendar.filePath))
            continue;
        if (expandFile(e, from, till, list) == Expansion::RefreshCut)
            break;
    }
    sortOccurrences(list);
    return list;
}

XACalendarStore::Expansion XACalendarStore::expandFile(const Entry &entry, const QDateTime &from,
                                                       const QDateTime &till, QList<Event> &list) const
{
    ++_fileExpansions;
    const int first = list.size();
    const qint64 limit = qint64(windowTimeLimit()) * 1000000;
    qint64 &fileSpent = _refresh.spentByFile[entry.calendar.filePath];
    QElapsedTimer clock;
    clock.start();
    const Stop stop = expandSeries(entry.series, entry.calendar.identifier, from, till, list,
                                   first + maxOccurrencesPerWindow, clock, [&](qint64 elapsed) {
                                       if (fileSpent + elapsed >= limit)
                                           return Stop::OutOfTime;
                                       if (_refresh.spent + elapsed >= 2 * limit)
                                           return Stop::Cut;
                                       return Stop::Done;
                                   });
    Expansion outcome = stop == Stop::Done ? Expansion::Done
        : stop == Stop::Cut                ? Expansion::RefreshCut
                                           : Expansion::LeftOut;
    const bool tooMany = stop == Stop::TooMany;
    const qint64 elapsed = clock.nsecsElapsed();
    fileSpent += elapsed;
    _refresh.spent += elapsed;
    if (outcome == Expansion::Done && fileSpent >= limit)
        outcome = Expansion::LeftOut;
    if (outcome == Expansion::Done)
        return outcome;
    // A file is listed whole or not at all.
    list.erase(list.begin() + first, list.end());
    if (outcome == Expansion::LeftOut) {
        leaveOut(entry, tooMany);
    } else if (!_refresh.cutWarned) {
        _refresh.cutWarned = true;
        qWarning("Quenmark: calendar events from %s on left out (the calendars took over %d ms to list)",
                 qPrintable(from.toString(Qt::ISODate)), 2 * windowTimeLimit());
    }
    return outcome;
}

XACalendarStore::Bound XACalendarStore::probeExpansion(const QVector<Series> &series, const QVector<Window> &windows,
                                                       qint64 limitNsecs, qint64 maxNsecs,
                                                       const std::atomic_bool *cancelled)
{
    const auto usable = [](const Window &w) { return w.from.isValid() && w.till.isValid() && w.from < w.till; };
    QDateTime spanFrom;
    QDateTime spanTill;
    int count = 0;
    for (const Window &w : windows) {
        if (!usable(w))
            continue;
        ++count;
        if (!spanFrom.isValid() || w.from < spanFrom)
            spanFrom = w.from;
        if (!spanTill.isValid() || w.till > spanTill)
            spanTill = w.till;
    }
    if (!count)
        return Bound::None;
    QElapsedTimer total;
    total.start();
    QList<Event> list;
    // The span first: most files end here.
    Stop stop = expandSeries(series, QString(), spanFrom, spanTill, list, maxOccurrencesPerWindow, total,
                             [&](qint64 elapsed) {
                                 if (cancelled && *cancelled)
                                     return Stop::Cut;
                                 return elapsed >= limitNsecs || elapsed >= maxNsecs ? Stop::OutOfTime : Stop::Done;
                             });
    if (stop == Stop::Cut)
        return Bound::None;
    if (stop == Stop::OutOfTime)
        return Bound::Time;
    if (stop == Stop::Done && total.nsecsElapsed() * count < limitNsecs)
        return Bound::None;
    // Window by window, as events() expands them: the bound's time anew,
    // the try's own within maxNsecs.
    QElapsedTimer clock;
    clock.start();
    for (const Window &w : windows) {
        if (!usable(w))
            continue;
        list.clear();
        stop = expandSeries(series, QString(), w.from, w.till, list, maxOccurrencesPerWindow, clock,
                            [&](qint64 elapsed) {
                                if (cancelled && *cancelled)
                                    return Stop::Cut;
                                return elapsed >= limitNsecs || total.nsecsElapsed() >= maxNsecs ? Stop::OutOfTime
                                                                                                 : Stop::Done;
                            });
        if (stop == Stop::TooMany)
            return Bound::Occurrences;
        if (stop == Stop::OutOfTime)
            return Bound::Time;
        if (stop == Stop::Cut)
            return Bound::None;
    }
    // As in events(): the windows together took the whole time.
    return clock.nsecsElapsed() >= limitNsecs || total.nsecsElapsed() >= maxNsecs ? Bound::Time : Bound::None;
}

QVector<XACalendarStore::Window> XACalendarStore::probeWindows(const QDateTime &now)
{
    QVector<Window> windows;
    for (int k = -1; k < 28; ++k) {
        // Local days, as My Day takes them (each from its first moment).
        const QDate day = now.toLocalTime().date().addDays(k);
        windows.append({XADayWindow::dayStart(day), XADayWindow::dayStart(day.addDays(1))});
    }
    return windows;
}

void XACalendarStore::leaveOut(const Entry &entry, bool tooMany) const
{
    _leftOut.insert(entry.calendar.filePath, {entry.fileSize, entry.fileModified, tooMany});
    if (tooMany)
        qWarning("Quenmark: calendar file left out until it changes (more than %d occurrences in a window): %s",
                 maxOccurrencesPerWindow, qPrintable(entry.calendar.filePath));
    else
        qWarning("Quenmark: calendar file left out until it changes (its events took over %d ms to list): %s",
                 windowTimeLimit(), qPrintable(entry.calendar.filePath));
}

QString XACalendarStore::readerError() const
{
    return leftOutNote(_readerError);
}

QString XACalendarStore::preferencesNote() const
{
    return leftOutNote(_readerError.isEmpty() ? QString()
                                              : tr("The calendar files could not be read. %1").arg(_readerError));
}

QString XACalendarStore::leftOutNote(const QString &readerPart) const
{
    QStringList parts;
    if (!readerPart.isEmpty())
        parts << readerPart;
    bool leftOut = false;
    for (const Entry &e : _entries) {
        const auto it = _leftOut.constFind(e.calendar.filePath);
        if (it == _leftOut.constEnd())
            continue;
        leftOut = true;
        const QString name = QFileInfo(e.calendar.filePath).fileName();
        parts << (it->tooMany ? tr("The calendar file \"%1\" was left out: its repeating events are too many to list.")
                              : tr("The calendar file \"%1\" was left out: its repeating events take too long to list."))
                     .arg(name);
    }
    if (leftOut)
        parts << tr("A file left out is read again when it changes.");
    return parts.join(QLatin1Char(' '));
}
