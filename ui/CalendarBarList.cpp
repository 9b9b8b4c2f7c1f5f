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

CalendarBarList::~CalendarBarList()
{
    qDeleteAll(_bars);
}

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
    // Day spans end at 23:59 (XADayWindow: that whole minute belongs to the day).
    auto at = [](const QDate &d, int h, int m) { return QDateTime(d, QTime(h, m, 0, 0)); };
    if (_type == 0) {
        _bars << new CalendarBarObject(QObject::tr("Month"), "MONTH", false, today.month(),
                                       at(today.addDays(-(today.day() - 1)), 0, 0),
                                       XADayWindow::dayEnd(today.addDays(today.daysInMonth() - today.day())), 0, 0, false);
        _bars << new CalendarBarObject(QObject::tr("Week"), "WEEK", false, today.weekNumber(),
                                       at(today.addDays(-today.dayOfWeek()), 0, 0),
                                       XADayWindow::dayEnd(today.addDays(7 - today.dayOfWeek())), 0, 0, false);
        _bars << new CalendarBarObject(QObject::tr("Overdue"), "OVERDUE", true, 0, at(QDate(1901, 1, 1), 0, 0),
                                       at(today, 0, 0), 0, 0, false);
        _bars << new CalendarBarObject(QObject::tr("Upcoming"), "UPCOMING", true, 0, at(today.addDays(1), 0, 0),
                                       now.addDays(14), 0, 0, false);
        for (int offset = -1; offset <= 13; ++offset) {
            const QDate day = today.addDays(offset);
            _bars << new CalendarBarObject(XAHelper::getWeekdayAsShortString(day), "DAY", false,
                                           day.day(), at(day, 0, 0), XADayWindow::dayEnd(day), 0, 0, offset == 0);
        }
    } else if (_type == 1) {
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
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<CalendarBarList>("com.plomvander.CalendarBarList", 1, 0, "CalendarBarList");
    qmlRegisterType<CalendarBarObject>("com.plomvander.CalendarBarObject", 1, 0, "CalendarBarObject");
}
