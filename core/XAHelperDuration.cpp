// Duration text: days, hours and minutes joined by ":" (D:H:M), stored as
// whole minutes in the database.
#include "core/XAHelper.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {

// Empty parts are kept because the number of fields decides the form: three are D:H:M, two are
// H:M, one is a text without a colon. "1::5" thus still has three fields, and its empty hour reads
// as 0.
QStringList durationFields(const QString &text)
{
    return text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
}

// The separator of the decimal-hour form: "," before ".", none otherwise.
QChar decimalSeparator(const QString &text)
{
    if (text.contains(QLatin1Char(',')))
        return QLatin1Char(',');
    if (text.contains(QLatin1Char('.')))
        return QLatin1Char('.');
    // The null character tells the hour and minute readers that there is no decimal form, and both
    // then return 0.
    return QChar();
}

} // namespace

QString XAHelper::minutesToDurationString(int minutes)
{
    // 1565 minutes give 1 day, 125 / 60 = 2 hours and 5 minutes, so "1:2:5", without padding. For
    // a negative value each part carries the sign: -90 becomes "0:-1:-30", which adds up to -90
    // again when read back.
    const int days = minutes / 1440;
    const int hours = (minutes % 1440) / 60;
    const int rest = minutes % 60;
    return QStringLiteral("%1:%2:%3").arg(days).arg(hours).arg(rest);
}

int XAHelper::durationStringToMinutes(QString text)
{
    // Summed in 64 bits and held to the int range: huge parts give the
    // largest duration, never a negative one.
    const qint64 minutes = qint64(daysFromDurationString(text)) * 1440 + qint64(hoursFromDurationString(text)) * 60
        + minutesFromDurationString(text);
    return int(qBound<qint64>(std::numeric_limits<int>::min(), minutes, std::numeric_limits<int>::max()));
}

int XAHelper::daysFromDurationString(QString text)
{
    const QStringList fields = durationFields(text);
    // Only the three-field form has days. "30:15" stays at 30 hours and is not carried over into a
    // day.
    if (fields.size() == 3)
        return fields.at(0).toInt();
    return 0;
}

int XAHelper::hoursFromDurationString(QString text)
{
    const QStringList fields = durationFields(text);
    if (fields.size() == 2)
        return fields.at(0).toInt();
    if (fields.size() == 3)
        return fields.at(1).toInt();
    const QChar separator = decimalSeparator(text);
    if (separator.isNull())
        return 0;
    // Only the whole hours before the separator count here, 1 for "1,5";
    // minutesFromDurationString() supplies the fraction.
    return text.split(separator, Qt::KeepEmptyParts).at(0).toInt();
}

int XAHelper::minutesFromDurationString(QString text)
{
    const QStringList fields = durationFields(text);
    if (fields.size() == 2)
        return fields.at(1).toInt();
    if (fields.size() == 3)
        return fields.at(2).toInt();
    const QChar separator = decimalSeparator(text);
    if (separator.isNull())
        return 0;
    const QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return 0;
    // The digits are put behind "0." so that their place value counts and a comma never reaches
    // toFloat(), which expects a point. "2.25" gives 0.25 * 60 = 15 minutes; "1.33" gives 19.8,
    // cut to 19.
    const float fraction = (QStringLiteral("0.") + pieces.at(1)).toFloat();
    return int(std::trunc(std::fabs(fraction * 60.0f)));
}

QString XAHelper::readableStringFromDurationString(QString text, bool shortForm)
{
    // A plain number must become D:H:M first, because the three part readers would return 0 for
    // it: "45" turns into "0:0:45".
    if (!text.contains(QLatin1Char(':')))
        text = minutesToDurationString(text.toInt());

    const int days = daysFromDurationString(text);
    const int hours = hoursFromDurationString(text);
    const int minutes = minutesFromDurationString(text);

    if (shortForm) {
        QString result;
        if (days > 0)
            result += QStringLiteral("%1d ").arg(days);
        // The clock part appears as soon as one of its two values is positive, and qMax shows a
        // negative partner as 00. "1:2:5" gives "1d 02:05h".
        if (hours > 0 || minutes > 0) {
            result += QStringLiteral("%1:%2h")
                          .arg(qMax(hours, 0), 2, 10, QLatin1Char('0'))
                          .arg(qMax(minutes, 0), 2, 10, QLatin1Char('0'));
        }
        return result;
    }

    // Only positive parts are collected, so a zero duration leaves the list empty and join()
    // returns an empty text.
    QStringList pieces;
    if (days > 0)
        pieces << tr("%1 days").arg(days);
    if (hours > 0)
        pieces << tr("%1 hours").arg(hours);
    if (minutes > 0)
        pieces << tr("%1 minutes").arg(minutes);
    return pieces.join(QStringLiteral(", "));
}
