/*
 * Turns dates and times into display text for one locale, copied into the object when it is made.
 * Each formatting call first checks the format number against its own stretch of the shared enum,
 * then picks a pattern from the locale or from a translation and lets the locale fill it in. The
 * current-time calls read XAClock and pass the value on to these formatters, so a pinned clock
 * governs them too. Short times go through shortTimePattern, which strips the seconds.
 */
#include "core/LocaleHelper.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"

#include <QtGlobal>

LocaleHelper::LocaleHelper(QObject *parent)
    : QObject(parent)
{
}

QString LocaleHelper::pickerDateByDaysFromNow(int daysFromNow) const
{
    // Counts from the same clock that pickerDate compares with, so 0 gives "Today" under a pinned
    // clock too; negative counts reach into the past.
    return pickerDate(XAClock::today().addDays(daysFromNow));
}

QString LocaleHelper::pickerDate(const QDate &date) const
{
    if (date == XAClock::today())
        return tr("Today");
    return _locale.toString(date, QStringLiteral("ddd d MMM"));
}

QString LocaleHelper::localDate(const QDate &date, int format) const
{
    // The BEGIN and END values are markers, not formats, so both ends are excluded: dates are 1 to
    // 11, and a time format such as 14 is refused here.
    if (format <= DateBEGIN || format >= DateEND) {
        qWarning("LocaleHelper: invalid date format: %d", format);
        return QString();
    }
    QString pattern;
    switch (format) {
    case DateFullLong: pattern = _locale.dateFormat(QLocale::LongFormat); break;
    case DateFullShort: pattern = _locale.dateFormat(QLocale::ShortFormat); break;
    // Translators may reorder the fields of these patterns, while the names of days and months
    // still come from _locale.
    case DateWeekdayMonthDate: pattern = tr("dddd, MMMM d"); break;
    case DateWeekdayDateShort: pattern = tr("ddd d"); break;
    case DateMonthYear: pattern = tr("MMMM yyyy"); break;
    case DateDay: pattern = tr("d"); break;
    case DateMonth: pattern = tr("MMMM"); break;
    case DateMonthShort: pattern = tr("MMM"); break;
    case DateYear: pattern = tr("yyyy"); break;
    default:
        qWarning("LocaleHelper: unexpected format string");
        return QString();
    }
    return _locale.toString(date, pattern);
}

QString LocaleHelper::localTime(const QTime &time, int format) const
{
    if (format <= TimeBEGIN || format >= TimeEND) {
        qWarning("LocaleHelper: invalid time format: %d", format);
        return QString();
    }
    // After the range check only the short and the long format remain, so whatever is not short is
    // long.
    if (format == TimeFullShort)
        return _locale.toString(time, shortTimePattern(_locale));
    return _locale.toString(time, _locale.timeFormat(QLocale::LongFormat));
}

QString LocaleHelper::localDateTime(const QDateTime &datetime, int format) const
{
    if (format <= DateTimeBEGIN || format >= DateTimeEND) {
        qWarning("LocaleHelper: invalid datetime format: %d", format);
        return QString();
    }
    // The date and the time are formatted apart so that the time part can use the pattern without
    // seconds.
    if (format == DateTimeFullShort)
        return _locale.toString(datetime.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + _locale.toString(datetime.time(), shortTimePattern(_locale));
    return _locale.toString(datetime, _locale.dateTimeFormat(QLocale::LongFormat));
}

QString LocaleHelper::currentDate(int format) const
{
    return localDate(XAClock::now().date(), format);
}

QString LocaleHelper::currentTime(int format) const
{
    return localTime(XAClock::now().time(), format);
}

QString LocaleHelper::currentDateTime(int format) const
{
    return localDateTime(XAClock::now(), format);
}

QString LocaleHelper::shortTimePattern(const QLocale &locale)
{
    // Drops every seconds field ("s", "ss", with a fraction "zzz" after it)
    // together with the separator before it; quoted literal text stays.
    const QString pattern = locale.timeFormat(QLocale::ShortFormat);
    QString out;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Quotes are copied along with their text, since the result is itself a pattern. A doubled
        // quote flips the state twice and leaves it as it was.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
            continue;
        }
        if (quoted || c != QLatin1Char('s')) {
            out += c;
            continue;
        }
        // The separator was copied before the seconds were met, so it is taken back from the
        // output: "HH:mm:ss" has reached "HH:mm:" here and becomes "HH:mm". A space stays, so
        // "h:mm:ss AP" gives "h:mm AP".
        while (!out.isEmpty() && (out.endsWith(QLatin1Char(':')) || out.endsWith(QLatin1Char('.'))))
            out.chop(1);
        while (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('s'))
            ++i;
        // A dot or comma goes only when a "z" follows it. For "ss.zzz" i stands on the last "s",
        // moves by 2 to the first "z", and the loop below takes the rest.
        if (i + 1 < pattern.size() && (pattern.at(i + 1) == QLatin1Char('.') || pattern.at(i + 1) == QLatin1Char(','))
            && i + 2 < pattern.size() && pattern.at(i + 2) == QLatin1Char('z')) {
            i += 2;
            while (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('z'))
                ++i;
        }
    }
    // A pattern of seconds alone, such as "ss", leaves nothing, hence the fallback.
    return out.trimmed().isEmpty() ? QStringLiteral("HH:mm") : out;
}

QString LocaleHelper::shortTimeFormat() const
{
    return shortTimePattern(_locale);
}

QString LocaleHelper::shortDateTimeFormat() const
{
    return _locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + shortTimePattern(_locale);
}

QString LocaleHelper::numericDateOrder() const
{
    const QString order = tr("mdy");
    // Three characters that include all three letters can only be a permutation: "dmy" passes,
    // "mmd" and "d/m/y" do not.
    if (order.size() == 3 && order.contains(QLatin1Char('m')) && order.contains(QLatin1Char('d'))
        && order.contains(QLatin1Char('y')))
        return order;
    return QString();
}

int LocaleHelper::firstDayOfWeek() const
{
    const QString day = tr("1");
    // Only the first character counts: "2" gives Monday, while "0", "8" or an empty translation
    // falls through to Sunday.
    if (!day.isEmpty() && day.at(0) >= QLatin1Char('1') && day.at(0) <= QLatin1Char('7'))
        return day.at(0).digitValue();
    return DaySunday;
}

QString LocaleHelper::decimalPoint() const
{
    return QString(_locale.decimalPoint());
}

QString LocaleHelper::sqlDateToLocaleAdjustedDate(const QString &sqlDate) const
{
    return XAHelper::sqlDateToLocaleAdjustedDate(sqlDate);
}

QString LocaleHelper::sqlDateToLocaleDate(const QString &sqlDate, bool timeOnly) const
{
    return XAHelper::sqlDateToLocaleDate(sqlDate, timeOnly, false);
}
