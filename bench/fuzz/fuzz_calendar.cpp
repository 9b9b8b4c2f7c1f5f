// Fuzz target: a calendar file (.ics) as the calendar store takes it: the
// text made fit for the parser and parsed, the calendar's name and colour,
// its to-dos, and the occurrences of every series over the windows the
// program asks for (a day, a month, a year) around a fixed date, written
// out as My Day's rows do. Every occurrence must lie in its window, and a
// window holds no more than the store's cap.
#include "core/XAHelper.h"
#include "platform/XACalendarStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {
// Local time with changes of the clocks: the fixed day is the one the
// clocks go back in autumn, where a wall-clock time happens twice.
const bool zoneSet = [] {
    qputenv("TZ", "Europe/Berlin");
    return true;
}();

bool overlaps(const XACalendarStore::Event &e, const QDateTime &from, const QDateTime &till)
{
    if (e.start == e.end)
        return from <= e.start && e.start < till;
    return e.start < till && e.end > from;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Q_UNUSED(zoneSet)
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const XACalendarStore::ParsedFile parsed = XACalendarStore::parseText(bytes);
    if (!parsed.ok)
        return 0;
    const XACalendarStore::Calendar calendar =
        XACalendarStore::calendarOf(QStringLiteral("/calendars/fuzz.ics"), parsed.properties);
    if (calendar.identifier.isEmpty() || calendar.title.isEmpty() || !calendar.color.isValid())
        __builtin_trap();
    QString sink;
    for (const XACalendarStore::Todo &t : parsed.todos) {
        sink = XAHelper::qDateTimeToSQLDate(t.due) + XAHelper::qDateTimeToSQLDate(t.completedAt);
    }

    const QDate day(2026, 10, 25);
    const QDateTime windows[][2] = {
        {QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))},
        {QDateTime(QDate(2026, 10, 1), QTime(0, 0)), QDateTime(QDate(2026, 11, 1), QTime(0, 0))},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))},
    };
    for (const auto &window : windows) {
        const QList<XACalendarStore::Event> events =
            XACalendarStore::occurrences(parsed.series, calendar.identifier, window[0], window[1]);
        if (events.size() > XACalendarStore::maxOccurrencesPerWindow)
            __builtin_trap();
        for (const XACalendarStore::Event &e : events) {
            if (e.calendarIdentifier != calendar.identifier || !overlaps(e, window[0], window[1]))
                __builtin_trap();
            // As the rows of My Day and the calendar views carry them.
            sink = XAHelper::qDateTimeToSQLDate(e.start) + XAHelper::qDateTimeToSQLDate(e.end) + e.timeZone;
        }
    }
    return 0;
}
