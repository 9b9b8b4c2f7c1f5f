#pragma once
// Static helpers shared by every subsystem: row uids, text escaping, the
// stored date-time text and its locale conversions, weekday and month names.
// Never instantiated; the class name is the translation context of its texts.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class XAHelper : public QObject
{
    Q_OBJECT
public:
    explicit XAHelper(QObject *parent = nullptr);

    // --- Row uids and escaping ------------------------------------------
    // "yyyy-MM-dd HH:mm:ss zzz +0000/" + prefix + host name, in UTC; unique
    // within the process (a repeated millisecond is moved 1 ms past the last).
    static QString createNewUID(const QString &prefix = QString());
    static QString dbescapeString(const QString &text);
    static QString htmlescapeString(const QString &text);
    static QString firstNLines(const QString &text, int n);

    // --- Stored date-time text ("yyyy-MM-dd HH:mm:ss +0000", UTC) --------
    // Writes a date-time as stored text (converted to UTC); empty if invalid.
    static QString qDateTimeToSQLDate(const QDateTime &dateTime);
    // The current time (XAClock) as stored text, whole seconds.
    static QString sqlDateTimeNowUTC();

    static QDateTime sqlDateToQDateTime(const QString &sqlDate);
    static QString sqlDateToLocaleDate(const QString &sqlDate, bool timeOnly = false, bool dateOnly = false);
    static QString sqlDateToLocaleDateOnly(const QString &sqlDate);
    static QString sqlDateToLocaleAdjustedDate(const QString &sqlDate);
    static bool isSQLDateOverdue(const QString &sqlDate, const QString &reference = QString());
    static QString localeDateToSQLDate(const QString &text);
    static QString convertLocaleDateToSQLNotation(const QString &word);
    static QString convertLocaleTimeToSQLNotation(const QString &word);
    static QString getLocaleTimeZoneOffset();
    static QString getWeekdayAsString(const QDate &date);
    static QString getWeekdayAsShortString(const QDate &date);
    static QString getMonthAsString(const QDate &date);
    static QString appBaseFontFamily();
};
