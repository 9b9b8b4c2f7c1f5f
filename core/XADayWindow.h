#pragma once
// Day windows. A day runs from 00:00 to its end, written 23:59 (the form the
// filter bar's buttons, the day lists and the statistics carry); the whole
// of that last minute belongs to the day. Every list, count and tile that
// asks for a day's tasks applies its bounds through here, so a task at
// 23:59:30 is in today's list, on today's button and in today's statistics.
#include <QDateTime>

class XADayWindow
{
public:
    // 00:00:00.000 of the day, local time.
    static QDateTime dayStart(const QDate &day);
    // 23:59:00.000 of the day, local time: how a day's end is written.
    static QDateTime dayEnd(const QDate &day);
    // Whether an upper bound is a day's end (23:59:00.000 local time).
    static bool isDayEnd(const QDateTime &till);
    // The last moment an inclusive upper bound ("<= till") reaches: a day's
    // end reaches to 23:59:59.999 of its day; any other bound is itself.
    static QDateTime lastMoment(const QDateTime &till);
    // The first moment past an upper bound, for half-open spans ("< end"):
    // the next midnight after a day's end; one second past any other bound
    // (stored times have whole seconds). An invalid bound stays invalid.
    static QDateTime endExclusive(const QDateTime &till);
};
