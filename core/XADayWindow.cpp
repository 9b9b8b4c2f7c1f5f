#include "core/XADayWindow.h"

QDateTime XADayWindow::dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0, 0, 0), Qt::LocalTime);
}

QDateTime XADayWindow::dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 0, 0), Qt::LocalTime);
}

bool XADayWindow::isDayEnd(const QDateTime &till)
{
    return till.isValid() && till.toLocalTime().time() == QTime(23, 59, 0, 0);
}

QDateTime XADayWindow::lastMoment(const QDateTime &till)
{
    if (!isDayEnd(till))
        return till;
    return QDateTime(till.toLocalTime().date(), QTime(23, 59, 59, 999), Qt::LocalTime);
}

QDateTime XADayWindow::endExclusive(const QDateTime &till)
{
    if (!till.isValid())
        return till;
    if (isDayEnd(till))
        return dayStart(till.toLocalTime().date().addDays(1));
    return till.addSecs(1);
}
