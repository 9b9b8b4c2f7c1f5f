// The day, time and duration pickers' side of the work area: the wheels'
// label lists and the setters that write a picked date into the current
// task or the project on screen. The pickers' QML binds to the lists as
// properties (QtHandler.datePickers) and calls the setters; the work area
// keeps its members of the same names, which forward here
// (controllers/bars/PickersForwarders.cpp).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QString>
#include <QStringList>

class AIActionMapWidget;

class DatePickersController : public QObject
{
    Q_OBJECT
    // Index of "Today" in dayNames
    Q_PROPERTY(int todayIndex READ todayIndex CONSTANT)
    Q_PROPERTY(QStringList months READ months CONSTANT)
    Q_PROPERTY(bool hasAMPM READ hasAMPM CONSTANT)
    Q_PROPERTY(QStringList hours READ hours CONSTANT)
    Q_PROPERTY(QStringList minutes READ minutes CONSTANT)
    Q_PROPERTY(QStringList ampm READ ampm CONSTANT)
    Q_PROPERTY(QStringList durationDays READ durationDays CONSTANT)
    Q_PROPERTY(QStringList durationHours READ durationHours CONSTANT)
    Q_PROPERTY(QStringList durationMinutes READ durationMinutes CONSTANT)
public:
    explicit DatePickersController(AIActionMapWidget *map);

    // --- wheel lists ---
    static int todayIndex() { return 700; }
    // 1400 day labels centred on today (built afresh at each call)
    Q_INVOKABLE QStringList dayNames() const;
    Q_INVOKABLE int dayIndexForLocalDate(const QString &text) const;
    // The reminder's day wheel for a stored local "yyyy-MM-dd[ HH:mm]" text
    // (none: empty): "labels" as dayNames, "days" the "yyyy-MM-dd" of each
    // row, "index" the stored day's row (else today's) and "today" today's
    // row. A stored day beyond those 1400 days is one more row at that end,
    // labelled with its year, so that it is shown and kept.
    Q_INVOKABLE QVariantMap dayWheel(const QString &localText) const;
    struct DayWheel
    {
        QStringList labels;
        QStringList days;
        int index = 0;
        int today = 0;
    };
    static DayWheel dayWheelAround(const QDate &today, const QDate &kept);
    // Where a reminder picker starts for a task without a reminder: 09:00
    // today before nine, else the next whole hour up to 21:00, else 09:00
    // the next day; never a time already past.
    static QDateTime reminderStartAfter(const QDateTime &now);
    // That time for now: "dayIndex" (in dayNames), "year", "month" (1-12),
    // "day", "hour" and "minute".
    Q_INVOKABLE QVariantMap reminderStart() const;
    static QString weekdayName(int code);
    static QString monthName(int code);
    Q_INVOKABLE QStringList daysOfMonth(int year, int month) const;
    static QStringList months();
    Q_INVOKABLE QStringList years(int yearmin, int yearmax) const;
    static bool hasAMPM();
    static QStringList hours();
    static QStringList minutes();
    static QStringList ampm();
    static QStringList durationDays();
    static QStringList durationHours();
    static QStringList durationMinutes();

    // --- setters of the current task and of the project on screen ---
    Q_INVOKABLE void clearReviewDate();
    Q_INVOKABLE void setReviewDate(int year, int month, int day, int hour, int minutes);
    Q_INVOKABLE void setReviewDateFromTumbler(int dateIndex, int hourIndex, int minuteIndex);
    Q_INVOKABLE void clearTaskDate(const QString &field);
    Q_INVOKABLE void setTaskDate(const QString &field, int year, int month0, int day);
    void setProjectDate(const QString &field, const QString &sqldts);
    Q_INVOKABLE void setProjectDate(const QString &field, int year, int month0, int day);
    Q_INVOKABLE void clearProjectDate(const QString &field);

private:
    void writeReviewDate(const QDateTime &local);
    AIActionMapWidget *_map;
};
