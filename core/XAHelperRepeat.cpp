// Repeat rules: the occurrence search and the readable text of a repeat
// string ("d01", "w02:0100100", "m01:0:14", "y01:1:08:01").
#include "core/XAHelper.h"

#include "core/XAClock.h"
#include "core/XADebug.h"

#include <QtGlobal>

namespace {

// At most this many candidates are examined per search; the search first
// jumps to the candidate nearest the window, so the bound is only a guard.
const int kMaxPasses = 500;

int twoDigits(const QString &repeat, int position, bool *ok)
{
    return repeat.mid(position, 2).toInt(ok, 10);
}

// Sunday 0 ... Saturday 6, as in the repeat string.
int weekdayIndex(const QDate &date)
{
    return date.dayOfWeek() % 7;
}

QDate sundayOfWeek(const QDate &date)
{
    return date.addDays(-weekdayIndex(date));
}

// Smallest n >= 0 with n * step >= distance (step > 0).
qint64 stepsToReach(qint64 distance, qint64 step)
{
    if (distance <= 0)
        return 0;
    return (distance + step - 1) / step;
}

// The ordinal-th (1..5) given weekday of a month; invalid when the month
// has no such day (a fifth weekday it lacks).
QDate nthWeekdayOfMonth(int year, int month, int weekday, int ordinal)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    const int shift = (weekday - weekdayIndex(first) + 7) % 7;
    const QDate day = first.addDays(shift + 7 * (ordinal - 1));
    return day.month() == month ? day : QDate();
}

// The index-th day (0 = 1st) of a month; invalid when the month is shorter.
QDate dayOfMonth(int year, int month, int dayIndex)
{
    const QDate first(year, month, 1);
    if (!first.isValid() || dayIndex >= first.daysInMonth())
        return QDate();
    return first.addDays(dayIndex);
}

int monthsBetween(const QDate &from, const QDate &to)
{
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}

} // namespace

bool XAHelper::repeatsInTimespan(QDateTime start, QDateTime end, QString repeat, QDateTime from,
                                 QDateTime till, QDateTime *next, bool strict)
{
    xaDebug() << "bool XAHelper::repeatsInTimespan" << start << end << repeat << from << till << strict;
    if (repeat.length() < 3)
        return false;
    if (!till.isValid() && !end.isValid())
        return true;

    // Without a start the rule is anchored at the start of today, so the same
    // occurrence keeps the same time text from one call to the next.
    const QDateTime first = start.isValid() ? start : XAHelper::wallClockDateTime(XAClock::today(), QTime(0, 0));
    QDateTime upper;
    if (end.isValid())
        upper = (till.isValid() && till < end) ? till : end;
    else
        upper = till;
    const QDateTime lower = (!from.isValid() || from < first) ? first : from;
    xaDebug() << "limits" << lower << upper;

    bool ok = false;
    const int interval = twoDigits(repeat, 1, &ok);
    if (!ok || interval <= 0)
        return false;

    const QChar kind = repeat.at(0);
    const int requiredLength = kind == QLatin1Char('w') || kind == QLatin1Char('y') ? 11
        : kind == QLatin1Char('m')                                                 ? 8
                                                                                   : 0;
    if (kind != QLatin1Char('d') && kind != QLatin1Char('w') && kind != QLatin1Char('m')
        && kind != QLatin1Char('y'))
        return false;
    if (requiredLength && repeat.length() != requiredLength) {
        xaDebug() << "not loaded - illegal string length" << repeat;
        return false;
    }

    const QDate lowerDate = lower.date();
    const QDate upperDate = upper.date();
    // Whether a day lies at or after the lower limit (after it when strict).
    const auto afterLower = [&](const QDate &day) {
        return strict ? day > lowerDate : day >= lowerDate;
    };
    // Whether an occurrence (a date-time) lies inside the upper limit.
    const auto beforeUpper = [&](const QDateTime &when) {
        if (upper < when)
            return false;
        return !till.isValid() || when.date() <= upperDate;
    };
    // A day at start's time of day, in start's zone; a time that a
    // daylight-saving change skips on that day moves on with the clock.
    const auto atStartTime = [&](const QDate &day) {
        return XAHelper::wallClockDateTime(day, first.time(), first);
    };

    QDate found;
    // The task's own first date is always an occurrence. Without a start
    // the rule counts from today, and today is an occurrence only when the
    // rule names it (a rule for Fridays has none on a Thursday).
    if (start.isValid() && afterLower(first.date()) && beforeUpper(first))
        found = first.date();

    if (!found.isValid() && kind == QLatin1Char('d')) {
        const qint64 distance = first.date().daysTo(lowerDate) + (strict ? 1 : 0);
        // A daily rule names the day it counts from.
        qint64 pass = stepsToReach(distance, interval);
        if (start.isValid())
            pass = qMax<qint64>(1, pass);
        for (int n = 0; n < kMaxPasses; ++n, ++pass) {
            const QDate day = first.date().addDays(pass * interval);
            if (upper < atStartTime(day))
                break;
            if (afterLower(day) && beforeUpper(atStartTime(day))) {
                found = day;
                break;
            }
        }
    } else if (!found.isValid() && kind == QLatin1Char('w')) {
        const QString flags = repeat.mid(4, 7);
        const QDate firstSunday = sundayOfWeek(first.date());
        // The first week whose Saturday reaches the lower limit.
        qint64 week = stepsToReach(firstSunday.daysTo(lowerDate) - 6, 7 * qint64(interval));
        for (int n = 0; n < kMaxPasses && !found.isValid(); ++n, ++week) {
            const QDate sunday = firstSunday.addDays(week * 7 * interval);
            if (till.isValid() && sunday > till.date())
                break;
            if (sunday > upperDate)
                break;
            for (int d = 0; d < 7; ++d) {
                if (flags.at(d) != QLatin1Char('1'))
                    continue;
                const QDate day = sunday.addDays(d);
                // As for every kind: the occurrence itself (the day at
                // start's time) lies within the upper limit.
                if (afterLower(day) && beforeUpper(atStartTime(day))) {
                    found = day;
                    break;
                }
            }
        }
    } else if (!found.isValid()) {
        // Monthly (ordinal at 4, day or weekday at 6) or yearly (ordinal at
        // 4, month at 6, day or weekday at 9).
        const bool yearly = kind == QLatin1Char('y');
        bool okOrdinal = false;
        const int ordinal = repeat.mid(4, 1).toInt(&okOrdinal, 10);
        bool okMonth = true;
        const int monthIndex = yearly ? twoDigits(repeat, 6, &okMonth) : 0;
        bool okDay = false;
        const int dayField = twoDigits(repeat, yearly ? 9 : 6, &okDay);
        if (!okOrdinal || !okMonth || !okDay || ordinal < 0 || ordinal > 5
            || (yearly && (monthIndex < 0 || monthIndex > 11))
            || (ordinal == 0 && (dayField < 0 || dayField > 30))
            || (ordinal > 0 && (dayField < 0 || dayField > 6))) {
            xaDebug() << "illegal repeat fields" << repeat;
            return false;
        }
        const QDate firstMonth(first.date().year(), yearly ? monthIndex + 1 : first.date().month(), 1);
        const int stepMonths = yearly ? 12 * interval : interval;
        qint64 pass = stepsToReach(monthsBetween(firstMonth, QDate(lowerDate.year(), lowerDate.month(), 1)),
                                   stepMonths);
        for (int n = 0; n < kMaxPasses; ++n, ++pass) {
            const QDate month = firstMonth.addMonths(int(pass * stepMonths));
            if (!month.isValid() || month > upperDate)
                break;
            const QDate day = ordinal == 0
                ? dayOfMonth(month.year(), month.month(), dayField)
                : nthWeekdayOfMonth(month.year(), month.month(), dayField, ordinal);
            if (!day.isValid())
                continue;   // the month has no such day: no occurrence in it
            if (afterLower(day) && beforeUpper(atStartTime(day))) {
                found = day;
                break;
            }
        }
    }

    if (found.isValid() && next) {
        *next = atStartTime(found);
        xaDebug() << "occurrence" << *next;
    }
    return found.isValid();
}

bool XAHelper::isValidRepeatString(const QString &repeat)
{
    if (repeat.isEmpty())
        return true;
    if (repeat.length() < 3)
        return false;
    const QChar kind = repeat.at(0);
    bool ok = false;
    const int interval = twoDigits(repeat, 1, &ok);
    if (!ok || interval < 1 || interval > 99 || !repeat.at(1).isDigit() || !repeat.at(2).isDigit())
        return false;
    const auto digits = [&](int position, int length, int low, int high) {
        const QString field = repeat.mid(position, length);
        for (const QChar c : field) {
            if (!c.isDigit())
                return false;
        }
        bool fieldOk = false;
        const int value = field.toInt(&fieldOk, 10);
        return fieldOk && field.length() == length && value >= low && value <= high;
    };
    if (kind == QLatin1Char('d'))
        return repeat.length() == 3;
    if (kind == QLatin1Char('w')) {
        if (repeat.length() != 11)
            return false;
        for (int d = 4; d < 11; ++d) {
            if (repeat.at(d) != QLatin1Char('0') && repeat.at(d) != QLatin1Char('1'))
                return false;
        }
        return true;
    }
    if (kind == QLatin1Char('m')) {
        if (repeat.length() != 8 || !digits(4, 1, 0, 5))
            return false;
        return repeat.at(4) == QLatin1Char('0') ? digits(6, 2, 0, 30) : digits(6, 2, 0, 6);
    }
    if (kind == QLatin1Char('y')) {
        if (repeat.length() != 11 || !digits(4, 1, 0, 5) || !digits(6, 2, 0, 11))
            return false;
        return repeat.at(4) == QLatin1Char('0') ? digits(9, 2, 0, 30) : digits(9, 2, 0, 6);
    }
    return false;
}

QString XAHelper::readableStringFromRepeatString(QString repeat)
{
    if (repeat.length() < 3)
        return QString();
    const int n = repeat.mid(1, 2).toInt();
    const QChar kind = repeat.at(0);

    if (kind == QLatin1Char('d')) {
        if (n >= 2)
            return tr("Every %1 days").arg(n);
        if (n == 1)
            return tr("Every day");
        return QString();
    }

    if (kind == QLatin1Char('w')) {
        QString result = n >= 2 ? tr("Every %1 weeks on").arg(n) : tr("Every week on");
        if (repeat.length() == 11) {
            for (int d = 0; d < 7; ++d) {
                if (repeat.at(4 + d) == QLatin1Char('1'))
                    result += QLatin1Char(' ') + repeatWeekdayString(d);
            }
        } else {
            xaDebug() << "not loaded - illegal string length" << repeat;
        }
        return result;
    }

    if (kind != QLatin1Char('m') && kind != QLatin1Char('y'))
        return QString();
    if (repeat.length() < 6)
        return QString();

    QString ordinalWord;
    switch (repeat.at(4).toLatin1()) {
    case '1': ordinalWord = tr("first"); break;
    case '2': ordinalWord = tr("second"); break;
    case '3': ordinalWord = tr("third"); break;
    case '4': ordinalWord = tr("fourth"); break;
    case '5': ordinalWord = tr("fifth"); break;
    default: break;
    }
    const bool byDay = repeat.at(4) == QLatin1Char('0');

    if (kind == QLatin1Char('y')) {
        QString result = n >= 2 ? tr("Every %1 years on the %2").arg(n).arg(ordinalWord)
                                : tr("Every year on the %1").arg(ordinalWord);
        if (repeat.length() == 11) {
            const int field = repeat.mid(9, 2).toInt();
            if (byDay)
                result += repeatDayString(field);
            else
                result += QStringLiteral(" %1").arg(repeatWeekdayString(field));
            result += tr(" of %1").arg(repeatMonthString(repeat.mid(6, 2).toInt()));
        } else {
            xaDebug() << "not loaded - illegal string length" << repeat;
        }
        return result;
    }

    QString result = n >= 2 ? tr("Every %1 months on the %2").arg(n).arg(ordinalWord)
                            : tr("Every month on the %1").arg(ordinalWord);
    if (repeat.length() == 8) {
        const int field = repeat.mid(6, 2).toInt();
        if (byDay)
            result += repeatDayString(field);
        else
            result += QStringLiteral(" %1").arg(repeatWeekdayString(field));
    } else {
        xaDebug() << "not loaded - illegal string length" << repeat;
    }
    return result;
}

QString XAHelper::repeatDayString(int dayIndex)
{
    switch (dayIndex) {
    case 0: return tr("1st");
    case 1: return tr("2nd");
    case 2: return tr("3rd");
    default: break;
    }
    if (dayIndex < 0)
        return QString();
    return tr("%1th").arg(dayIndex + 1);
}

QString XAHelper::repeatWeekdayString(int weekday)
{
    switch (weekday) {
    case 0: return tr("Sunday");
    case 1: return tr("Monday");
    case 2: return tr("Tuesday");
    case 3: return tr("Wednesday");
    case 4: return tr("Thursday");
    case 5: return tr("Friday");
    case 6: return tr("Saturday");
    default: return QString();
    }
}

QString XAHelper::repeatMonthString(int monthIndex)
{
    switch (monthIndex) {
    case 0: return tr("January");
    case 1: return tr("February");
    case 2: return tr("March");
    case 3: return tr("April");
    case 4: return tr("May");
    case 5: return tr("June");
    case 6: return tr("July");
    case 7: return tr("August");
    case 8: return tr("September");
    case 9: return tr("October");
    case 10: return tr("November");
    case 11: return tr("December");
    default: return QString();
    }
}
