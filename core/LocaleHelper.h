#pragma once
// Dates and times for QML in the user's locale: a fixed set of formats, the
// day labels of the date pickers, the order of day, month and year, the
// first day of the week, the decimal point, and stored date-time text shown
// in the locale. Registered as the QML type "com.plomvander.LocaleHelper" 1.0.
// Holds the default locale of the moment it is made.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTime>

class LocaleHelper : public QObject
{
    Q_OBJECT
public:
    enum DateTimeFormat {
        DateBEGIN = 0,
        DateFullLong,
        DateFullShort,
        DateWeekdayMonthDate,
        DateWeekdayDateShort,
        DateMonthYear,
        DateDay,
        DateMonth,
        DateMonthShort,
        DateYear,
        DateWeekYear,
        DateWeekYearShort,
        DateEND,
        TimeBEGIN,
        TimeFullLong,
        TimeFullShort,
        TimeEND,
        DateTimeBEGIN,
        DateTimeFullLong,
        DateTimeFullShort,
        DateTimeEND
    };
    Q_ENUM(DateTimeFormat)

    enum DayOfWeek {
        DaySunday = 1,
        DayMonday,
        DayTuesday,
        DayWednesday,
        DayThursday,
        DayFriday,
        DaySaturday
    };
    Q_ENUM(DayOfWeek)

    explicit LocaleHelper(QObject *parent = nullptr);

    // "Today" for today, else the date as "ddd d MMM".
    Q_INVOKABLE QString pickerDateByDaysFromNow(int daysFromNow) const;
    Q_INVOKABLE QString pickerDate(const QDate &date) const;

    // A format outside the operation's range gives the empty text and a warning.
    Q_INVOKABLE QString localDate(const QDate &date, int format) const;
    Q_INVOKABLE QString localTime(const QTime &time, int format) const;
    Q_INVOKABLE QString localDateTime(const QDateTime &datetime, int format) const;
    Q_INVOKABLE QString currentDate(int format) const;
    Q_INVOKABLE QString currentTime(int format) const;
    Q_INVOKABLE QString currentDateTime(int format) const;

    // The locale's short time pattern without seconds (some locales, the C
    // locale among them, put seconds into their short form).
    static QString shortTimePattern(const QLocale &locale);
    // That pattern for the helper's locale, and the short date with it.
    Q_INVOKABLE QString shortTimeFormat() const;
    Q_INVOKABLE QString shortDateTimeFormat() const;

    // The translated order of numeric dates ("mdy", "dmy", ...), or empty.
    Q_INVOKABLE QString numericDateOrder() const;
    // A DayOfWeek value: the translation's first digit 1-7, else Sunday (1).
    Q_INVOKABLE int firstDayOfWeek() const;
    Q_INVOKABLE QString decimalPoint() const;

    Q_INVOKABLE QString sqlDateToLocaleAdjustedDate(const QString &sqlDate) const;
    Q_INVOKABLE QString sqlDateToLocaleDate(const QString &sqlDate, bool timeOnly = false) const;

private:
    QLocale _locale;
};
