/*
 * Local time, UTC and today's date all derive from one stored instant while it is valid, otherwise
 * from the system clock.
 */
#include "core/XAClock.h"

namespace {
QDateTime &fixedInstant()
{
    // Starts out invalid, so the real clock applies until setFixedNow is called.
    static QDateTime instant;
    return instant;
}
} // namespace

QDateTime XAClock::now()
{
    if (fixedInstant().isValid())
        return fixedInstant().toLocalTime();
    return QDateTime::currentDateTime();
}

QDateTime XAClock::nowUtc()
{
    if (fixedInstant().isValid())
        return fixedInstant().toUTC();
    return QDateTime::currentDateTimeUtc();
}

QDate XAClock::today()
{
    return now().date();
}

void XAClock::setFixedNow(const QDateTime &instant)
{
    fixedInstant() = instant;
}

bool XAClock::isFixed()
{
    return fixedInstant().isValid();
}
