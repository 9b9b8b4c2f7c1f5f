/*
 * Turns the lines of a VTIMEZONE into a list of UTC transitions and answers offset questions by
 * binary search in it. fromLines collects the observances, ruleOnsets expands their yearly rules
 * into wall-clock onsets, and subtracting the offset in force before an onset makes it an instant.
 * Wall-clock values are held as QDateTime with spec UTC, so the arithmetic does not meet the
 * system's own zone. A zone that fromLines returns has at least one transition, sorted and with no
 * instant twice; the lookups rely on this.
 */
#include "platform/XAFileTimeZone.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QTime>

#include <algorithm>
#include <climits>

namespace {
constexpr int kLastYear = 2200;
// No real zone changes its clocks more often; a crafted one stops here.
constexpr int kMaxOnsetsPerObservance = 4000;
constexpr qint64 kDay = 86400;

// "19700329T020000" (or a date alone) as wall-clock fields; utc set for a
// trailing Z. Invalid for anything else.
QDateTime dateTimeValue(QByteArray value, bool *utc = nullptr)
{
    value = value.trimmed();
    const bool z = value.endsWith('Z') || value.endsWith('z');
    if (z)
        value.chop(1);
    if (utc)
        *utc = z;
    const QDate date = QDate::fromString(QString::fromLatin1(value.left(8)), QStringLiteral("yyyyMMdd"));
    if (!date.isValid())
        return QDateTime();
    QTime time(0, 0);
    // Eight characters alone mean midnight. Anything longer must have exactly 15 with the T at
    // index 8, so "19700329T0200" without seconds is refused.
    if (value.size() > 8) {
        if (value.size() != 15 || (value.at(8) != 'T' && value.at(8) != 't'))
            return QDateTime();
        time = QTime::fromString(QString::fromLatin1(value.mid(9, 6)), QStringLiteral("HHmmss"));
        if (!time.isValid())
            return QDateTime();
    }
    // UTC is only a label here: toSecsSinceEpoch() then counts the wall clock's own seconds, and
    // the callers subtract the offset themselves.
    return QDateTime(date, time, Qt::UTC);
}

// "+0315" or "-053000" in seconds; ok false for anything else.
int offsetValue(QByteArray value, bool *ok)
{
    value = value.trimmed();
    *ok = false;
    if ((value.size() != 5 && value.size() != 7) || (value.at(0) != '+' && value.at(0) != '-'))
        return 0;
    bool hOk = false, mOk = false, sOk = true;
    const int h = value.mid(1, 2).toInt(&hOk);
    const int m = value.mid(3, 2).toInt(&mOk);
    const int s = value.size() == 7 ? value.mid(5, 2).toInt(&sOk) : 0;
    // The limits keep an offset below one day, which the search window of utcOfWall depends on.
    if (!hOk || !mOk || !sOk || h > 23 || m > 59 || s > 59)
        return 0;
    *ok = true;
    // "+0315" gives 3 * 3600 + 15 * 60 = 11700, and "-053000" gives -19800.
    const int secs = h * 3600 + m * 60 + s;
    return value.at(0) == '-' ? -secs : secs;
}

// One STANDARD or DAYLIGHT block as read, before its onsets are worked out. The two flags tell a
// missing or unreadable offset from a real offset of zero.
struct Observance {
    QDateTime start; // wall clock, in the offset before the onset
    int from = 0;
    int to = 0;
    bool hasFrom = false;
    bool hasTo = false;
    QByteArray rule;
    // Each entry is the value of one RDATE line and may hold several dates separated by commas.
    QList<QByteArray> rdates; // whole lines
};

QList<int> intList(const QByteArray &value)
{
    // Parts that are no number are dropped, so an empty value gives an empty list, which
    // ruleOnsets takes as "not given".
    QList<int> list;
    for (const QByteArray &part : value.split(',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            list << n;
    }
    return list;
}

// The onsets (wall clock) of a yearly rule from the observance's start.
QList<QDateTime> ruleOnsets(const Observance &o)
{
    // Years, months and days are walked in ascending order, so the onsets do not go back in time.
    // The early returns for UNTIL and COUNT depend on that.
    QList<QDateTime> onsets;
    QHash<QByteArray, QByteArray> parts;
    for (const QByteArray &part : o.rule.split(';')) {
        const int eq = part.indexOf('=');
        if (eq > 0)
            parts.insert(part.left(eq).trimmed().toUpper(), part.mid(eq + 1).trimmed());
    }
    // Other frequencies give no onsets; the observance then has just its start and its RDATEs.
    if (parts.value("FREQ").toUpper() != "YEARLY")
        return onsets;
    // At least 1: an unreadable INTERVAL converts to 0, and the loop over the years would not
    // advance.
    const int interval = qMax(1, parts.value("INTERVAL", "1").toInt());
    const int count = parts.contains("COUNT") ? parts.value("COUNT").toInt() : INT_MAX;
    bool untilUtc = false;
    const QDateTime until = parts.contains("UNTIL") ? dateTimeValue(parts.value("UNTIL"), &untilUtc) : QDateTime();
    QList<int> months = intList(parts.value("BYMONTH"));
    if (months.isEmpty())
        months << o.start.date().month();
    std::sort(months.begin(), months.end());
    const QList<int> monthDays = intList(parts.value("BYMONTHDAY"));
    // BYDAY entries as (ordinal, weekday 1 = Monday).
    QList<QPair<int, int>> weekdays;
    static const QByteArray names[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    for (const QByteArray &raw : parts.value("BYDAY").split(',')) {
        const QByteArray entry = raw.trimmed().toUpper();
        if (entry.size() < 2)
            continue;
        const QByteArray day = entry.right(2);
        // An unknown name is found at the end of the array, index 7, and becomes 8, which is
        // skipped below.
        const int wd = int(std::find(std::begin(names), std::end(names), day) - std::begin(names)) + 1;
        if (wd > 7)
            continue;
        bool ok = true;
        const QByteArray ordinal = entry.left(entry.size() - 2);
        // Ordinal 0 stands for every such weekday of the month: "SU" gives (0, 7), "-1SU" gives
        // (-1, 7).
        const int n = ordinal.isEmpty() ? 0 : ordinal.toInt(&ok);
        if (ok)
            weekdays.append({n, wd});
    }
    const QTime time = o.start.time();
    int made = 0;
    // Onsets before 1800 name no time a calendar holds; a rule without a
    // count starts there (its years keep their step).
    int firstYear = o.start.date().year();
    // With a start in 1601 and an interval of 4, 199 / 4 * 4 = 196 leads to 1797, still in step
    // with 1601. A rule with COUNT cannot skip years, because each onset in them uses up part of
    // the count.
    if (count == INT_MAX && firstYear < 1800)
        firstYear += (1800 - firstYear) / interval * interval;
    for (int year = firstYear; year <= kLastYear; year += interval) {
        for (int month : months) {
            if (month < 1 || month > 12)
                continue;
            const int inMonth = QDate(year, month, 1).daysInMonth();
            QList<int> days;
            if (!monthDays.isEmpty()) {
                for (int md : monthDays) {
                    // Negative days count from the month's end: -1 in a month of 31 days is 31 - 1
                    // + 1 = 31.
                    const int d = md > 0 ? md : inMonth + md + 1;
                    if (d >= 1 && d <= inMonth)
                        days << d;
                }
                std::sort(days.begin(), days.end());
            } else if (weekdays.isEmpty()) {
                // A month too short for the start's day has no onset, such as February in a common
                // year for a start on the 29th.
                if (o.start.date().day() <= inMonth)
                    days << o.start.date().day();
            } else {
                // With BYDAY alone each day is a candidate and the weekday test below picks. With
                // BYMONTHDAY as well a day must pass both, so days 8 to 14 with SU give the second
                // Sunday.
                for (int d = 1; d <= inMonth; ++d)
                    days << d;
            }
            for (int d : days) {
                if (!weekdays.isEmpty()) {
                    const int wd = QDate(year, month, d).dayOfWeek();
                    // The ordinal may count from either end. In a month of 31 days the 25th is
                    // weekday number (25 - 1) / 7 + 1 = 4 from the front and (31 - 25) / 7 + 1 = 1
                    // from the back, so it matches both 4 and -1.
                    const bool matches = std::any_of(weekdays.begin(), weekdays.end(), [&](const QPair<int, int> &w) {
                        return w.second == wd
                            && (w.first == 0 || w.first == (d - 1) / 7 + 1 || w.first == -((inMonth - d) / 7 + 1));
                    });
                    if (!matches)
                        continue;
                }
                const QDateTime wall(QDate(year, month, d), time, Qt::UTC);
                // Drops the days of the first year before the start. An onset equal to the start
                // stays and counts towards COUNT; fromLines removes the double.
                if (wall < o.start)
                    continue;
                if (until.isValid()) {
                    // An UNTIL with Z is an instant, so the onset is converted before comparing:
                    // 02:00 with an offset of 3600 before it is 01:00 UTC. An onset exactly at
                    // UNTIL still counts.
                    const QDateTime at = untilUtc ? wall.addSecs(-o.from) : wall;
                    if (at > until)
                        return onsets;
                }
                onsets << wall;
                if (++made >= count || made >= kMaxOnsetsPerObservance)
                    return onsets;
            }
        }
    }
    return onsets;
}
} // namespace

std::shared_ptr<const XAFileTimeZone> XAFileTimeZone::fromLines(const QList<QByteArray> &lines)
{
    auto zone = std::make_shared<XAFileTimeZone>();
    QList<Observance> observances;
    // Points into observances and is taken anew after each append, since an append may move the
    // elements.
    Observance *open = nullptr;
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray head = line.left(colon);
        // Cuts off parameters, so "DTSTART;VALUE=DATE-TIME" is read as DTSTART.
        const QByteArray name = head.left(head.indexOf(';') < 0 ? head.size() : head.indexOf(';')).trimmed().toUpper();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "BEGIN" && (value.toUpper() == "STANDARD" || value.toUpper() == "DAYLIGHT")) {
            observances.append(Observance());
            open = &observances.last();
        } else if (name == "END" && open) {
            open = nullptr;
        } else if (name == "TZID" && !open) {
            zone->_id = QString::fromUtf8(value);
        } else if (open) {
            bool ok = false;
            if (name == "DTSTART") {
                open->start = dateTimeValue(value);
            } else if (name == "TZOFFSETFROM") {
                open->from = offsetValue(value, &ok);
                open->hasFrom = ok;
            } else if (name == "TZOFFSETTO") {
                open->to = offsetValue(value, &ok);
                open->hasTo = ok;
            } else if (name == "RRULE") {
                open->rule = value;
            } else if (name == "RDATE") {
                open->rdates << value;
            }
        }
    }
    for (const Observance &o : qAsConst(observances)) {
        if (!o.start.isValid() || !o.hasTo)
            continue;
        // Without a readable offset before the onset, the new offset is used to turn the onset
        // into an instant.
        const int from = o.hasFrom ? o.from : o.to;
        QList<qint64> instants;
        // The start is the first onset; the rule's and the dates' follow.
        instants << o.start.toSecsSinceEpoch() - from;
        if (!o.rule.isEmpty())
            for (const QDateTime &wall : ruleOnsets(o))
                instants << wall.toSecsSinceEpoch() - from;
        for (const QByteArray &list : o.rdates) {
            for (const QByteArray &raw : list.split(',')) {
                bool utc = false;
                // A period "start/end" counts by its start. A date with Z is an instant already,
                // so no offset is subtracted from it.
                const QDateTime at = dateTimeValue(raw.split('/').first(), &utc);
                if (at.isValid())
                    instants << at.toSecsSinceEpoch() - (utc ? 0 : from);
            }
        }
        for (qint64 utc : qAsConst(instants))
            zone->_transitions.append({utc, from, o.to});
    }
    // An empty list must not get out: periodOffset(0) reads the first transition.
    if (zone->_transitions.isEmpty())
        return nullptr;
    // The sort is stable and unique keeps the first of equals, so of two observances with the same
    // instant the one listed earlier in the file wins.
    std::stable_sort(zone->_transitions.begin(), zone->_transitions.end(),
                     [](const Transition &a, const Transition &b) { return a.utc < b.utc; });
    // One change per instant (a rule that lists its start twice).
    zone->_transitions.erase(std::unique(zone->_transitions.begin(), zone->_transitions.end(),
                                         [](const Transition &a, const Transition &b) { return a.utc == b.utc; }),
                             zone->_transitions.end());
    return zone;
}

int XAFileTimeZone::periodOffset(int k) const
{
    // n transitions bound n + 1 periods. Period 0 has no transition before it and takes the first
    // one's old offset; period k takes the new offset of transition k - 1.
    return k == 0 ? _transitions.first().from : _transitions.at(k - 1).to;
}

int XAFileTimeZone::offsetAtSecs(qint64 utc) const
{
    // Counts the transitions at or before the instant, so at the very second of a change the new
    // offset is in force.
    const auto it = std::upper_bound(_transitions.begin(), _transitions.end(), utc,
                                     [](qint64 t, const Transition &tr) { return t < tr.utc; });
    return periodOffset(int(it - _transitions.begin()));
}

qint64 XAFileTimeZone::utcOfWall(qint64 wall) const
{
    // Tries each nearby period's offset and keeps an instant that falls inside that same period.
    // If clocks go back from 7200 to 3600 at 01:00 UTC, 02:30 fits as 00:30 and as 01:30 UTC, and
    // the smaller wins.
    const int n = _transitions.size();
    // The periods that may hold the instant (offsets stay within a day).
    const auto first = std::lower_bound(_transitions.begin(), _transitions.end(), wall - 2 * kDay,
                                        [](const Transition &tr, qint64 t) { return tr.utc < t; });
    const int lowest = int(first - _transitions.begin());
    qint64 best = LLONG_MAX;
    int last = lowest;
    for (int k = lowest; k <= n; ++k) {
        // Period k begins at transition k - 1. Once that lies two days past the wall time, no
        // later period can hold the instant.
        if (k > lowest && _transitions.at(k - 1).utc > wall + 2 * kDay)
            break;
        last = k;
        const qint64 u = wall - periodOffset(k);
        const bool afterStart = k == 0 || _transitions.at(k - 1).utc <= u;
        const bool beforeEnd = k == n || u < _transitions.at(k).utc;
        // The first instant that shows this wall clock.
        if (afterStart && beforeEnd && u < best)
            best = u;
    }
    if (best != LLONG_MAX)
        return best;
    // In a gap: read with the offset before it.
    for (int j = lowest; j < n && j <= last; ++j) {
        // If clocks go forward from 3600 to 7200 at 01:00 UTC, the wall times from 02:00 up to
        // 03:00 are missing. 02:30 is read as 01:30 UTC, which the zone shows as 03:30.
        const int before = periodOffset(j);
        const int after = periodOffset(j + 1);
        const qint64 at = _transitions.at(j).utc;
        if (after > before && at + before <= wall && wall < at + after)
            return wall - before;
    }
    // Reached when neither search matched; lowest is at most n, so it is a valid period.
    return wall - periodOffset(lowest);
}

QDateTime XAFileTimeZone::instantOf(const QDateTime &wallClock) const
{
    if (!wallClock.isValid())
        return QDateTime();
    const QDateTime fields(wallClock.date(), wallClock.time(), Qt::UTC);
    const qint64 wall = fields.toSecsSinceEpoch();
    const qint64 utc = utcOfWall(wall);
    const int msecs = wallClock.time().msec();
    return QDateTime::fromMSecsSinceEpoch(utc * 1000 + msecs, Qt::OffsetFromUTC, offsetAtSecs(utc));
}

QDateTime XAFileTimeZone::wallClockOf(const QDateTime &instant) const
{
    if (!instant.isValid())
        return QDateTime();
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Rounds down for instants before 1970 too: -1 ms belongs to second -1, while plain division
    // would give 0 and could land behind a transition.
    const qint64 utc = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    return QDateTime::fromMSecsSinceEpoch(ms + qint64(offsetAtSecs(utc)) * 1000, Qt::UTC);
}

int XAFileTimeZone::offsetAt(const QDateTime &instant) const
{
    return offsetAtSecs(instant.toSecsSinceEpoch());
}
