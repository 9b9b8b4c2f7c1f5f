/*
 * Builds the filter buttons that the QML shows, as date spans or as duration ranges. The
 * constructor fills _bars from one given moment and nothing refills it, so a list kept past
 * midnight still describes the old day. The QML reaches the bars through list, while items returns
 * a separate list of the same pointers. A type other than 0 or 1 leaves the list empty.
 */
#include "ui/CalendarBarList.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include <QQmlEngine>
#include <QTimer>

CalendarBarList::CalendarBarList(int type, QObject *parent)
    : CalendarBarList(type, XAClock::now(), parent)
{
}

CalendarBarList::CalendarBarList(int type, const QDateTime &now, QObject *parent)
    : QObject(parent)
    , _type(type)
{
    build(now);
    emit listChanged();
}

// The bars are made without a parent, so they have to be deleted here; pointers taken from bars or
// items are dead afterwards.
CalendarBarList::~CalendarBarList()
{
    qDeleteAll(_bars);
}

// Gives the QML direct access to _bars, not a copy.
QQmlListProperty<CalendarBarObject> CalendarBarList::list()
{
    return QQmlListProperty<CalendarBarObject>(this, &_bars);
}

QList<QObject *> CalendarBarList::items() const
{
    QList<QObject *> list;
    for (CalendarBarObject *b : _bars)
        list << b;
    return list;
}

void CalendarBarList::build(const QDateTime &now)
{
    const QDate today = now.date();
    // Day spans start at the day's first moment (01:00 where the clocks skip
    // midnight) and end at 23:59 (XADayWindow: that whole minute belongs to
    // the day).
    const auto start = [](const QDate &d) { return XADayWindow::dayStart(d); };
    if (_type == 0) {
        // The number is the month. On 15 March the span starts 14 days back, on the 1st, and ends
        // 31 - 15 = 16 days ahead, on the 31st.
        _bars << new CalendarBarObject(QObject::tr("Month"), "MONTH", false, today.month(),
                                       start(today.addDays(-(today.day() - 1))),
                                       XADayWindow::dayEnd(today.addDays(today.daysInMonth() - today.day())), 0, 0, false);
        _bars << new CalendarBarObject(QObject::tr("Week"), "WEEK", false, today.weekNumber(),
                                       start(today.addDays(-today.dayOfWeek())),
                                       XADayWindow::dayEnd(today.addDays(7 - today.dayOfWeek())), 0, 0, false);
        _bars << new CalendarBarObject(QObject::tr("Overdue"), "OVERDUE", true, 0, QDateTime(QDate(1901, 1, 1), QTime(0, 0)),
                                       start(today), 0, 0, false);
        _bars << new CalendarBarObject(QObject::tr("Upcoming"), "UPCOMING", true, 0, start(today.addDays(1)),
                                       now.addDays(14), 0, 0, false);
        // Fifteen bars, from yesterday to thirteen days ahead; only today's, at offset 0, gets the
        // marker.
        for (int offset = -1; offset <= 13; ++offset) {
            const QDate day = today.addDays(offset);
            _bars << new CalendarBarObject(XAHelper::getWeekdayAsShortString(day), "DAY", false,
                                           day.day(), start(day), XADayWindow::dayEnd(day), 0, 0, offset == 0);
        }
    } else if (_type == 1) {
        // from and to are minutes, both included, and each range starts one minute after the
        // previous one ends, so no duration falls between two bars. number is in the unit of the
        // title: 90 minutes lies in 61 to 120, the "Hours" bar with 2.
        struct D { const char *title; const char *action; bool small; int number; int from; int to; };
        static const D rows[] = {{"Open", "OPEN", true, 0, 0, 0},          {"Mins", "MIN", false, 10, 1, 10},
                                 {"Mins", "MIN", false, 30, 11, 30},       {"Hour", "MIN", false, 1, 31, 60},
                                 {"Hours", "MIN", false, 2, 61, 120},      {"Hours", "MIN", false, 4, 121, 240},
                                 {"Day", "MIN", false, 1, 241, 1440},      {"Days", "MIN", false, 2, 1441, 2880},
                                 {"Longer", "LONGER", true, 0, 2881, 525600}};
        for (const D &r : rows)
            _bars << new CalendarBarObject(QObject::tr(r.title), QString::fromLatin1(r.action), r.small, r.number,
                                           QDateTime(), QDateTime(), r.from, r.to, false);
    }
}

void CalendarBarList::registerQmlTypes()
{
    // The flag makes repeated calls return before registering again.
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<CalendarBarList>("com.plomvander.CalendarBarList", 1, 0, "CalendarBarList");
    qmlRegisterType<CalendarBarObject>("com.plomvander.CalendarBarObject", 1, 0, "CalendarBarObject");
}
