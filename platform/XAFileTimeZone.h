#pragma once
// A time zone that a calendar file defines itself (a VTIMEZONE whose TZID
// names no zone of the system): its STANDARD and DAYLIGHT onsets (DTSTART,
// yearly RRULE by month with BYDAY / BYMONTHDAY, UNTIL, COUNT, RDATE) and
// their offsets, evaluated here because the calendar parser knows only the
// system's zones. Onsets are worked out from the first DTSTART up to the
// year 2200; later times keep the last offset.
//
// A wall-clock time that comes twice (the clocks went back) is taken at its
// first instant; one that does not come (the clocks went forward) is read
// with the offset in force before the gap, i.e. moved forward by the gap.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>
#include <memory>

class XAFileTimeZone
{
public:
    // From the unfolded lines of one VTIMEZONE (BEGIN and END included);
    // null when it holds no usable observance.
    static std::shared_ptr<const XAFileTimeZone> fromLines(const QList<QByteArray> &lines);

    QString id() const { return _id; }
    // The instant of a wall-clock time of this zone (the time spec of
    // wallClock is ignored), as a date-time carrying the offset in force.
    QDateTime instantOf(const QDateTime &wallClock) const;
    // The wall-clock time this zone shows at an instant (time spec UTC: the
    // fields are the wall clock's).
    QDateTime wallClockOf(const QDateTime &instant) const;
    // The offset from UTC (seconds) in force at an instant.
    int offsetAt(const QDateTime &instant) const;

private:
    struct Transition {
        qint64 utc = 0; // seconds since the epoch
        int from = 0;   // the offset before and after it, seconds
        int to = 0;
    };
    qint64 utcOfWall(qint64 wall) const;
    int offsetAtSecs(qint64 utc) const;
    // The offset of the period before transition k (k == size: after the last).
    int periodOffset(int k) const;

    QString _id;
    QVector<Transition> _transitions; // by time
};
