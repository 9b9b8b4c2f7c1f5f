#pragma once
// The one place where the program reads "now". Tests may pin it.
#include <QDateTime>

class XAClock
{
public:
    // Current local date-time, or the pinned value (converted to local time).
    static QDateTime now();
    // Current UTC date-time, or the pinned value in UTC.
    static QDateTime nowUtc();
    static QDate today();

    // Pins "now" to a fixed instant (tests). An invalid value unpins it.
    static void setFixedNow(const QDateTime &instant);
    static bool isFixed();
};
