#include "modules/XACalendarReaderKCal.h"

#include <KCalendarCore/Event>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/Recurrence>
#include <KCalendarCore/Todo>
#include <QTimeZone>
#include <algorithm>
#include <climits>

namespace {
using Series = XACalendarStore::Series;

// The event a series holds (the store keeps it opaque).
const KCalendarCore::Event &eventOf(const Series &series)
{
    return **static_cast<const KCalendarCore::Event::Ptr *>(series.event.get());
}

std::shared_ptr<const void> holdEvent(const KCalendarCore::Event::Ptr &event)
{
    return std::shared_ptr<const void>(new KCalendarCore::Event::Ptr(event), [](const void *p) {
        delete static_cast<const KCalendarCore::Event::Ptr *>(p);
    });
}

// The date a RECURRENCE-ID (or EXDATE) names for an all-day series. Some
// servers send a date-time there: midnight as written means that date; any
// other time is the instant of local midnight of the date meant.
QDate recurrenceDate(const QDateTime &recurrenceId)
{
    if (recurrenceId.time() == QTime(0, 0))
        return recurrenceId.date();
    return recurrenceId.toLocalTime().date();
}

// The store names here the zone of the file's own that an event's start
// or a to-do's due date was in (their times come as that zone's wall clock
// written as UTC, or as UTC).
constexpr char fileZoneProperty[] = "X-QUENMARK-FILE-TZID";
// And the zone a moved instance's RECURRENCE-ID came in, likewise.
constexpr char recurrenceZoneProperty[] = "X-QUENMARK-RECURRENCE-TZID";

// A series with its lengths; a single event is a series of one.
Series makeSeries(const KCalendarCore::Event::Ptr &event)
{
    Series s;
    s.event = holdEvent(event);
    s.recurs = event->recurs() && !event->hasRecurrenceId();
    s.fileZoneId = event->nonKDECustomProperty(fileZoneProperty);
    s.recurrenceZoneId = event->nonKDECustomProperty(recurrenceZoneProperty);
    // The end as DTEND gives it, or as the start and DURATION give it (an
    // event without either has no length: one day when it is all-day).
    const bool hasEnd = event->hasEndDate() || event->hasDuration();
    if (event->allDay()) {
        // An all-day end is the last day itself.
        const int days = hasEnd ? int(event->dtStart().date().daysTo(event->dtEnd().date())) + 1 : 1;
        s.lengthDays = qMax(1, days);
        // A day more covers the shift between the series' zone and local time.
        s.lookbackSecs = qint64(s.lengthDays + 1) * 86400;
        // EXDATEs given as date-times leave out their dates, as moved instances do.
        if (event->recurs() && !event->hasRecurrenceId()) {
            const QList<QDateTime> excluded = event->recurrence()->exDateTimes();
            for (const QDateTime &at : excluded)
                s.movedDates.insert(recurrenceDate(at));
        }
        return s;
    }
    s.lengthSecs = hasEnd ? qMax<qint64>(0, event->dtStart().secsTo(event->dtEnd())) : 0;
    s.lookbackSecs = s.lengthSecs;
    // A moved instance is a single event, whatever recurrence it carries.
    if (event->recurs() && !event->hasRecurrenceId()) {
        // RDATE periods carry lengths of their own.
        const KCalendarCore::Recurrence *recurrence = event->recurrence();
        const QList<QDateTime> rdates = recurrence->rDateTimes();
        for (const QDateTime &rdate : rdates) {
            const KCalendarCore::Period period = recurrence->rDateTimePeriod(rdate);
            if (period.start().isValid()) {
                s.rdatePeriods = true;
                s.lookbackSecs = qMax(s.lookbackSecs, period.start().secsTo(period.end()));
            }
        }
    }
    return s;
}

bool isCancelled(const KCalendarCore::Event &event)
{
    return event.status() == KCalendarCore::Incidence::StatusCanceled;
}

// The events of a parsed calendar, ready to expand.
QVector<Series> seriesOfCalendar(const KCalendarCore::MemoryCalendar &calendar)
{
    QVector<Series> list;
    QHash<QString, int> masters;
    const KCalendarCore::Event::List events = calendar.rawEvents();
    for (const KCalendarCore::Event::Ptr &event : events) {
        if (event->hasRecurrenceId())
            continue;
        masters.insert(event->uid(), list.size());
        list.append(makeSeries(event));
    }
    // Moved instances replace their start in the series (matched by date
    // for an all-day series) and are listed as single events; one whose
    // series is not in the file is listed all the same.
    for (const KCalendarCore::Event::Ptr &event : events) {
        if (!event->hasRecurrenceId())
            continue;
        const auto master = masters.constFind(event->uid());
        if (master != masters.constEnd()) {
            Series &s = list[master.value()];
            if (eventOf(s).allDay())
                s.movedDates.insert(recurrenceDate(event->recurrenceId()));
            else
                s.movedInstants.insert(event->recurrenceId().toMSecsSinceEpoch());
        }
        list.append(makeSeries(event));
    }
    // Cancelled events stay out (a cancelled moved instance still removes
    // its start from the series above).
    list.erase(std::remove_if(list.begin(), list.end(), [](const Series &s) { return isCancelled(eventOf(s)); }),
               list.end());
    return list;
}

QString zoneOf(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    if (time.timeSpec() == Qt::UTC)
        return QStringLiteral("UTC");
    if (time.timeSpec() == Qt::TimeZone)
        return QString::fromUtf8(time.timeZone().id());
    return QString();
}

// The to-dos of a parsed calendar, in the order their UIDs appear in the
// text (those the text does not name, last, by UID).
QVector<XACalendarStore::Todo> todosOfCalendar(const KCalendarCore::MemoryCalendar &calendar,
                                               const QStringList &order)
{
    KCalendarCore::Todo::List raw = calendar.rawTodos();
    std::stable_sort(raw.begin(), raw.end(), [&order](const KCalendarCore::Todo::Ptr &a,
                                                      const KCalendarCore::Todo::Ptr &b) {
        const int ia = order.indexOf(a->uid());
        const int ib = order.indexOf(b->uid());
        if (ia != ib)
            return (ia < 0 ? INT_MAX : ia) < (ib < 0 ? INT_MAX : ib);
        return a->uid() < b->uid();
    });
    QVector<XACalendarStore::Todo> list;
    list.reserve(raw.size());
    for (const KCalendarCore::Todo::Ptr &t : raw) {
        // A moved instance of a repeating to-do is not a reminder of its own.
        if (t->hasRecurrenceId())
            continue;
        XACalendarStore::Todo todo;
        todo.uid = t->uid();
        todo.title = t->summary();
        todo.notes = t->description();
        todo.location = t->location();
        todo.url = t->url().toString();
        todo.completed = t->isCompleted();
        if (todo.completed && t->hasCompletedDate())
            todo.completedAt = t->completed();
        if (t->hasDueDate())
            todo.due = t->dtDue(true);
        const QString fileZone = t->nonKDECustomProperty(fileZoneProperty);
        todo.timeZone = fileZone.isEmpty() ? zoneOf(todo.due) : fileZone;
        todo.hasAlarms = t->hasEnabledAlarms();
        list.append(todo);
    }
    return list;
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

void XACalendarReaderKCal::parse(const QByteArray &text, const QStringList &todoOrder,
                                 XACalendarStore::ParsedFile &parsed) const
{
    KCalendarCore::MemoryCalendar::Ptr calendar(new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
    KCalendarCore::ICalFormat format;
    if (!format.fromRawString(calendar, text))
        return;
    parsed.data = calendar;
    parsed.series = seriesOfCalendar(*calendar);
    parsed.hasEvents = !calendar->rawEvents().isEmpty();
    parsed.todos = todosOfCalendar(*calendar, todoOrder);
    parsed.ok = true;
}

bool XACalendarReaderKCal::appendOccurrences(const Series &series, const QString &calendarIdentifier,
                                             const QDateTime &from, const QDateTime &till, StartRule startRule,
                                             QList<XACalendarStore::Event> &out, int limit) const
{
    if (out.size() >= limit)
        return true;
    const KCalendarCore::Event &event = eventOf(series);
    const bool allDay = event.allDay();
    const KCalendarCore::Recurrence *recurrence =
        event.recurs() && !event.hasRecurrenceId() ? event.recurrence() : nullptr;

    auto add = [&](const QDateTime &at) {
        XACalendarStore::Event o;
        if (allDay) {
            const QDate day = at.date();
            // From the day's first moment (01:00 where the clocks skip
            // midnight; the first 00:00 where midnight comes twice).
            o.start = startRule(day.startOfDay(Qt::LocalTime));
            o.end = startRule(day.addDays(series.lengthDays).startOfDay(Qt::LocalTime));
        } else {
            o.start = startRule(at);
            qint64 length = series.lengthSecs;
            if (series.rdatePeriods && recurrence && recurrence->rDateTimes().contains(at)) {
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
        return true;
    }
    // Occurrences that started before the window may still run into it
    // (those of the last year and a day). A second more: a rule that
    // repeats within a day and has no BY parts leaves out an occurrence at
    // the very start of the span asked for (KCalendarCore 5.103).
    const qint64 lookback = qMin(series.lookbackSecs, XACalendarStore::maxLookbackSecs);
    const QList<QDateTime> times = recurrence->timesInInterval(from.addSecs(-lookback - 1), till);
    for (const QDateTime &at : times) {
        if (out.size() >= limit)
            break;
        if (allDay ? series.movedDates.contains(at.date()) : series.movedInstants.contains(at.toMSecsSinceEpoch()))
            continue;
        add(at);
    }
    // The parser gives at most this many times a call (its loop limit):
    // a series that repeats more often in the window is cut short there.
    constexpr int parserTimesPerCall = 10000;
    return times.size() < parserTimesPerCall;
}
