/*
 * Converts between stored date-time text, instants and what the user reads or types, and also
 * cleans and escapes text and issues row ids. Stored text is UTC: readers go through
 * readStoredText() and then to local time, while typed text is turned into a local wall clock
 * first and from there into UTC. Both directions share a per-thread memo of local-time
 * conversions, which is checked against the current time zone each time it is fetched. Input that
 * can't be read mostly comes back as an invalid date or an empty string rather than as an error,
 * so callers have to test the result.
 */
#include "core/XAHelper.h"

#include "core/AppGlobals.h"
#include "core/LocaleHelper.h"
#include "core/XAClock.h"
#include "core/XADebug.h"

#include <QHostInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <cstdlib>
#include <limits>
#include <cstring>
#include <sys/stat.h>

namespace {

// Gives 19 characters. With " +0000" appended it gives 25, and these are the two lengths
// readStoredText() accepts.
const QString kStoredPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Reads stored date-time text (19 or 25 characters) as a UTC instant.
// The date and time are read as UTC wall-clock values, so no local
// daylight-saving gap can make a stored instant unreadable. The offset of
// the 25-character form is honoured with its hours and minutes.
QDateTime readStoredText(const QString &text)
{
    // The length is checked before any indexing, which makes the fixed positions up to 18, or up
    // to 24 in the long form, valid to read.
    const int length = text.length();
    if (length != 19 && length != 25)
        return QDateTime();
    if (text.at(10) != QLatin1Char(' '))
        return QDateTime();

    // The stored form, digits in every place, is read directly (lists read
    // thousands of these); anything else goes through Qt's format parser.
    const auto number = [&text](int from, int count) {
        // Returns -1 as soon as a place holds something other than an ASCII digit; the caller
        // takes a negative value as the sign to use the format parser instead.
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const ushort c = text.at(i).unicode();
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    QDate date;
    QTime time;
    if (text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') && text.at(13) == QLatin1Char(':')
        && text.at(16) == QLatin1Char(':') && year >= 0 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0
        && second >= 0) {
        date = QDate(year, month, day);
        time = QTime(hour, minute, second);
    } else {
        date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
    }
    // Digits alone don't make a date: month 13, 30 February or hour 24 pass the direct reading and
    // are stopped here.
    if (!date.isValid() || !time.isValid())
        return QDateTime();

    QDateTime utc(date, time, Qt::UTC);
    if (length == 25) {
        // Sign and hours at 20-22, minutes at 23-24; text that is no number counts as 0.
        const int hours = text.mid(20, 3).toInt();
        const int minutes = text.mid(23, 2).toInt();
        // The hours carry their own sign through toInt(), but the minutes don't, and "-00" would
        // lose it. With "-0130" the offset is -3600 - 1800 = -5400 seconds, so 08:30:00 becomes
        // 10:00:00 UTC; with "-0030" only this sign makes the offset negative.
        const int sign = text.at(20) == QLatin1Char('-') ? -1 : 1;
        const int offsetSeconds = hours * 3600 + sign * minutes * 60;
        utc = utc.addSecs(-offsetSeconds);
    }
    return utc;
}

// Local-time conversions, remembered per thread. Qt converts a local time
// through the C library, which, while TZ is unset, examines /etc/localtime on
// every call; the badge's count and the lists convert each repeat occurrence
// and date several times. What is remembered holds for one zone: it is
// forgotten when TZ changes and, while TZ is unset, when /etc/localtime
// changes (looked at once a second at most, the delay after which the C
// library itself would notice).
class LocalTimeMemo
{
public:
    // The one way to reach the memo, so that the zone check runs before any lookup. Each thread
    // has its own tables, which is why no lock is needed; the reference must not be handed to
    // another thread.
    static LocalTimeMemo &forThisThread()
    {
        thread_local LocalTimeMemo memo;
        memo.check();
        return memo;
    }

    // Wall clock (julian day and time of day) -> local date-time.
    QHash<qint64, QDateTime> wallClock;
    // UTC instant (ms since the epoch) -> the same instant in local time.
    QHash<qint64, QDateTime> fromUtc;

    // A full table is emptied as a whole instead of dropping single entries, which bounds the
    // memory without any bookkeeping of age. Losing entries costs only a new conversion.
    static void remember(QHash<qint64, QDateTime> &table, qint64 key, const QDateTime &value)
    {
        if (table.size() >= kMaxEntries)
            table.clear();
        table.insert(key, value);
    }

private:
    static constexpr int kMaxEntries = 20000;

    // Identifies the state of the zone file. Device and inode tell a replaced file from the old
    // one, while size and the two times tell a file rewritten in place.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        struct timespec modified = {0, 0};
        struct timespec changed = {0, 0};
        bool operator==(const FileStamp &o) const
        {
            return exists == o.exists && device == o.device && inode == o.inode && size == o.size
                && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
                && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };

    // stat() follows symbolic links, so when /etc/localtime is a link, pointing it at another zone
    // changes the stamp through the target's inode. If the file can't be examined, the stamp keeps
    // its defaults with exists false, which differs from that of an existing file.
    static FileStamp zoneFileStamp()
    {
        FileStamp stamp;
        struct stat info;
        if (::stat("/etc/localtime", &info) == 0) {
            stamp.exists = true;
            stamp.device = info.st_dev;
            stamp.inode = info.st_ino;
            stamp.size = info.st_size;
            stamp.modified = info.st_mtim;
            stamp.changed = info.st_ctim;
        }
        return stamp;
    }

    void forget()
    {
        wallClock.clear();
        fromUtc.clear();
    }

    // Runs on each fetch of the memo, so the usual path is kept short: one look at TZ and, while
    // TZ is unset, one look at the elapsed time.
    void check()
    {
        const char *tz = std::getenv("TZ");
        const bool tzSet = tz != nullptr;
        // An unset TZ and an empty one are kept apart by the flag, since the byte array alone
        // would look the same for both. Invalidating the timer forces a fresh look at the zone
        // file the next time TZ is unset, even within the same second.
        if (tzSet != _tzSet || (tzSet && std::strcmp(tz, _tz.constData()) != 0)) {
            forget();
            _tzSet = tzSet;
            _tz = tzSet ? QByteArray(tz) : QByteArray();
            _fileChecked.invalidate();
        }
        if (_tzSet)
            return;
        if (_fileChecked.isValid() && _fileChecked.elapsed() < 1000)
            return;
        const FileStamp stamp = zoneFileStamp();
        // An invalid timer means there is no earlier stamp to trust, either on first use or after
        // TZ changed, so the tables are emptied whatever the stamp says.
        if (!_fileChecked.isValid() || !(stamp == _file))
            forget();
        _file = stamp;
        _fileChecked.start();
    }

    QByteArray _tz;
    bool _tzSet = false;
    FileStamp _file;
    QElapsedTimer _fileChecked;
};

// The local wall clock of a date and time, as wallClockDateTime gives it.
QDateTime computeWallClock(const QDate &date, const QTime &time, const QDateTime &zoneOf, Qt::TimeSpec spec)
{
    // The named zone is fetched only when it is used; for other specs the instants are shown in
    // the system's local time.
    const QTimeZone zone = spec == Qt::TimeZone ? zoneOf.timeZone() : QTimeZone();
    const auto at = [&](qint64 msecs) {
        return spec == Qt::TimeZone ? QDateTime::fromMSecsSinceEpoch(msecs, zone)
                                    : QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
    };
    // The wall clock read as UTC, and the zone's offsets a day either side:
    // no zone changes its offset twice within two days.
    const qint64 naive = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const qint64 day = 24 * 3600 * 1000LL;
    // Both offsets are taken a full day away from the wall clock read as UTC, so the error in that
    // reading, which is the zone's own offset, can't carry a probe across to the wrong side of a
    // change. Equal offsets mean there is no change nearby and one subtraction is enough.
    const int before = at(naive - day).offsetFromUtc();
    const int after = at(naive + day).offsetFromUtc();
    if (before == after)
        return at(naive - before * 1000LL);

    // Near a change: the earliest instant that shows this wall clock (the
    // first of a repeated hour) ...
    QDateTime best;
    // A candidate counts only if converting it back shows the wanted wall clock. In Berlin on 27
    // October 2024, 02:30 occurs twice: the earlier offset of 7200 seconds gives 00:30 UTC and the
    // later one of 3600 gives 01:30 UTC. Both match, and the comparison keeps 00:30 UTC.
    for (const int offset : {before, after}) {
        const QDateTime candidate = at(naive - offset * 1000LL);
        if (candidate.date() == date && candidate.time() == time && (!best.isValid() || candidate < best))
            best = candidate;
    }
    if (best.isValid())
        return best;
    // ... or, for a time the change skips, the offset before it: 02:30 on a
    // night that jumps from 02:00 to 03:00 is 03:30.
    return at(naive - before * 1000LL);
}

// The UTC instant of a local wall-clock date and time (see wallClockDateTime).
QDateTime localWallClockToUtc(const QDate &date, const QTime &time)
{
    const QDateTime local = XAHelper::wallClockDateTime(date, time);
    return local.isValid() ? local.toUTC() : QDateTime();
}

// Writes an offset as sign, two-digit hours and two-digit minutes. The division works on the
// absolute value so that the sign appears once: -12600 seconds gives 3 hours and 30 minutes,
// written "-0330". Left-over seconds are dropped.
QString formatOffset(int offsetSeconds)
{
    const QChar sign = offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int absSeconds = qAbs(offsetSeconds);
    const int hours = absSeconds / 3600;
    const int minutes = (absSeconds % 3600) / 60;
    return QStringLiteral("%1%2%3")
        .arg(sign)
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'));
}

} // namespace

XAHelper::XAHelper(QObject *parent)
    : QObject(parent)
{
}

// --- Row uids and escaping ------------------------------------------------

QString XAHelper::plainTaskName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0x1b) || c == QChar(0x9b)) {
            // ESC [ ... final (CSI, also the one-character 0x9B), ESC ] ...
            // BEL or ESC \ (OSC), else ESC and the one character after it.
            const bool csi = c == QChar(0x9b) || (i + 1 < n && text.at(i + 1) == QLatin1Char('['));
            const bool osc = c == QChar(0x1b) && i + 1 < n && text.at(i + 1) == QLatin1Char(']');
            if (csi) {
                i += c == QChar(0x9b) ? 0 : 1;
                // Parameters are skipped until the next character is a final one, in the range
                // 0x40 to 0x7E. In ESC [31mRed the scan stops before "m", the step below consumes
                // it, and output resumes at "R". A sequence without a final character swallows the
                // rest of the text.
                while (i + 1 < n && !(text.at(i + 1).unicode() >= 0x40 && text.at(i + 1).unicode() <= 0x7e))
                    ++i;
                ++i; // the final character
            } else if (osc) {
                ++i;
                // Everything up to the terminator is dropped, including ordinary text; without a
                // terminator that is the whole remainder.
                while (i + 1 < n) {
                    ++i;
                    if (text.at(i) == QChar(0x07))
                        break;
                    if (text.at(i) == QChar(0x1b) && i + 1 < n && text.at(i + 1) == QLatin1Char('\\')) {
                        ++i;
                        break;
                    }
                }
            } else if (i + 1 < n) {
                ++i;
            }
            continue;
        }
        // This test must come before the control-character test, which would delete tabs and line
        // breaks and join the words around them. A run of breaks adds one space at most, and none
        // at the start or after an existing space: "a", line feed, tab, "b" gives "a b".
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0b)
            || c == QChar(0x0c) || c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029)) {
            if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')))
                out.append(QLatin1Char(' '));
            continue;
        }
        if (c.category() == QChar::Other_Control)
            continue;
        out.append(c);
    }
    return out.trimmed();
}

// Builds an id from a UTC time with milliseconds, the prefix and the host name. Ids from one
// process differ because no millisecond is issued twice, across all threads and prefixes.
QString XAHelper::createNewUID(const QString &prefix)
{
    // Guards lastIssued and the cached texts below; they must be read and changed together.
    static QMutex mutex;
    static qint64 lastIssued = 0;

    // Bulk writers ask for thousands of ids a second: the formatted second
    // and the host name are kept and only the milliseconds are written per
    // call. The host name is looked up again after a minute, so a renamed
    // host still shows in later ids.
    static qint64 cachedSecond = std::numeric_limits<qint64>::min();
    static QString cachedSecondText;
    static qint64 hostLookedUpAt = std::numeric_limits<qint64>::min();
    static QString cachedHost;

    qint64 ms = XAClock::nowUtc().toMSecsSinceEpoch();
    QString secondText;
    QString host;
    {
        QMutexLocker locker(&mutex);
        // If the clock stands still or goes back, the next free millisecond is used instead. A
        // burst of ids can therefore carry times slightly ahead of the clock: three calls within
        // millisecond 500 give 500, 501 and 502.
        if (ms <= lastIssued)
            ms = lastIssued + 1;
        lastIssued = ms;

        const qint64 second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        if (second != cachedSecond) {
            cachedSecond = second;
            cachedSecondText = QDateTime::fromMSecsSinceEpoch(second * 1000, Qt::UTC)
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "));
        }
        // The minimum value marks "not looked up yet" and is tested first, since subtracting it
        // from ms would overflow.
        if (hostLookedUpAt == std::numeric_limits<qint64>::min()
            || ms - hostLookedUpAt >= 60000 || ms < hostLookedUpAt) {
            cachedHost = QHostInfo::localHostName();
            hostLookedUpAt = ms;
        }
        // Copies are taken while the lock is held, so the id can be put together outside it
        // without another thread changing the texts.
        secondText = cachedSecondText;
        host = cachedHost;
    }

    // What remains of ms after its whole seconds, 0 to 999, is written as three digits: 7 becomes
    // "007". The 10 reserved below covers these three and the seven characters of " +0000/".
    const int milli = int(ms - (ms >= 0 ? ms / 1000 : (ms - 999) / 1000) * 1000);
    QString uid;
    uid.reserve(secondText.size() + 10 + prefix.size() + host.size());
    uid += secondText;
    uid += QChar(QLatin1Char(char('0' + milli / 100)));
    uid += QChar(QLatin1Char(char('0' + milli / 10 % 10)));
    uid += QChar(QLatin1Char(char('0' + milli % 10)));
    uid += QLatin1String(" +0000/");
    uid += prefix;
    uid += host;
    return uid;
}

// Doubles single quotes for use inside an SQL string literal, so "it's" becomes "it''s". The
// surrounding quotes are left to the caller, and no other character is changed.
QString XAHelper::dbescapeString(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\''), QStringLiteral("''"));
    return result;
}

QString XAHelper::htmlescapeString(const QString &text)
{
    // Empty text and a single space become a visible blank, so that the result always has content.
    // Longer runs of spaces pass unchanged.
    if (text.isEmpty() || text == QLatin1String(" "))
        return QStringLiteral("&nbsp;");
    // One pass; the same text as replacing "&", "<", ">", the double quote,
    // "'" and the line break in this order, since no replacement brings in
    // a character a later one would replace again.
    int special = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '&' || u == '<' || u == '>' || u == '"' || u == '\'' || u == '\n')
            ++special;
    }
    if (special == 0)
        return text;
    QString result;
    // The longest replacements, "&quot;" and "&apos;", put six characters in place of one, so five
    // extra for each special character is enough to avoid growing the string.
    result.reserve(text.size() + 5 * special);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': result += QLatin1String("&amp;"); break;
        case '<': result += QLatin1String("&lt;"); break;
        case '>': result += QLatin1String("&gt;"); break;
        case '"': result += QLatin1String("&quot;"); break;
        case '\'': result += QLatin1String("&apos;"); break;
        case '\n': result += QLatin1String("<br/>"); break;
        default: result += c; break;
        }
    }
    return result;
}

// Returns the leading lines without a line break after the last one: with n = 2, three lines "a",
// "b", "c" give "a" and "b" joined by one break. The limit is tested after a line is added, so
// zero or a negative n still returns the first line.
QString XAHelper::firstNLines(const QString &text, int n)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    QString result;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            result += QLatin1Char('\n');
        result += lines.at(i);
        if (i >= n - 1)
            break;
    }
    return result;
}

// --- Stored date-time text ----------------------------------------------

QString XAHelper::qDateTimeToSQLDate(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return dateTime.toUTC().toString(kStoredPattern) + QStringLiteral(" +0000");
}

// Finds the instant at which the clock of a zone shows this date and time. The zone is taken from
// zoneOf, or is local time when zoneOf is invalid; only the zone of zoneOf matters, not its date
// or time.
QDateTime XAHelper::wallClockDateTime(const QDate &date, const QTime &time, const QDateTime &zoneOf)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const Qt::TimeSpec spec = zoneOf.isValid() ? zoneOf.timeSpec() : Qt::LocalTime;
    // UTC and fixed offsets have no clock changes, so each wall clock names exactly one instant
    // and needs no search.
    if (spec == Qt::UTC)
        return QDateTime(date, time, Qt::UTC);
    if (spec == Qt::OffsetFromUTC)
        return QDateTime(date, time, Qt::OffsetFromUTC, zoneOf.offsetFromUtc());

    // The memo's key holds only date and time, so results for a named zone must stay out of it;
    // they would be mistaken for local ones.
    if (spec != Qt::LocalTime || date.year() < 1 || date.year() > 9999)
        return computeWallClock(date, time, zoneOf, spec);
    LocalTimeMemo &memo = LocalTimeMemo::forThisThread();
    // Milliseconds since the start of julian day 0. The time of day is less than one day's worth,
    // so two different wall clocks can't share a key.
    const qint64 key = date.toJulianDay() * (24 * 3600 * 1000LL) + time.msecsSinceStartOfDay();
    const auto known = memo.wallClock.constFind(key);
    if (known != memo.wallClock.constEnd())
        return known.value();
    const QDateTime local = computeWallClock(date, time, zoneOf, spec);
    LocalTimeMemo::remember(memo.wallClock, key, local);
    return local;
}

// Formats the clock's value as it stands, without converting it; the appended offset relies on
// nowUtc() giving UTC.
QString XAHelper::sqlDateTimeNowUTC()
{
    return XAClock::nowUtc().toString(kStoredPattern) + QStringLiteral(" +0000");
}

// Reads stored text as local time. The memo is keyed by the instant and not by the text, so
// "10:00:00 +0000" and "12:00:00 +0200" of one day share an entry. Unreadable text returns before
// the memo is touched.
QDateTime XAHelper::sqlDateToQDateTime(const QString &sqlDate)
{
    const QDateTime utc = readStoredText(sqlDate);
    if (!utc.isValid())
        return QDateTime();
    LocalTimeMemo &memo = LocalTimeMemo::forThisThread();
    const qint64 key = utc.toMSecsSinceEpoch();
    const auto known = memo.fromUtc.constFind(key);
    if (known != memo.fromUtc.constEnd())
        return known.value();
    const QDateTime local = utc.toLocalTime();
    LocalTimeMemo::remember(memo.fromUtc, key, local);
    return local;
}

// Shows stored text in the user's short formats. timeOnly wins when both flags are set. Text that
// is present but unreadable gives an empty string with either flag, and a single space with
// neither.
QString XAHelper::sqlDateToLocaleDate(const QString &sqlDate, bool timeOnly, bool dateOnly)
{
    if (sqlDate.isEmpty())
        return QString();

    const QDateTime local = sqlDateToQDateTime(sqlDate);
    const QLocale locale;
    const QString dateText = local.isValid() ? locale.toString(local.date(), QLocale::ShortFormat) : QString();
    const QString timeText = local.isValid() ? locale.toString(local.time(), LocaleHelper::shortTimePattern(locale)) : QString();

    if (timeOnly)
        return timeText;
    if (dateOnly)
        return dateText;
    return dateText + QLatin1Char(' ') + timeText;
}

QString XAHelper::sqlDateToLocaleDateOnly(const QString &sqlDate)
{
    const QDateTime local = sqlDateToQDateTime(sqlDate);
    if (!local.isValid())
        return QString();
    return QLocale().toString(local.date(), QLocale::ShortFormat);
}

// The result is local time in the stored layout but without an offset. It is meant for showing or
// splitting, not for reading back: sqlDateToQDateTime() would take it as UTC.
QString XAHelper::sqlDateToLocaleAdjustedDate(const QString &sqlDate)
{
    const QDateTime local = sqlDateToQDateTime(sqlDate);
    if (!local.isValid())
        return QString();
    return local.toString(kStoredPattern);
}

// Compares instants, so the offsets of the two texts may differ. An empty reference means the
// present moment. Equal instants are not overdue, and neither is anything when one of the two
// texts can't be read.
bool XAHelper::isSQLDateOverdue(const QString &sqlDate, const QString &reference)
{
    const QDateTime date = sqlDateToQDateTime(sqlDate);
    if (!date.isValid())
        return false;
    const QDateTime point = reference.isEmpty() ? XAClock::now() : sqlDateToQDateTime(reference);
    if (!point.isValid())
        return false;
    return date < point;
}

// Turns typed text into stored UTC text by its number of space-separated words: a date, a date and
// a time, or a date, a time and an AM/PM marker. In a zone two hours ahead of UTC, "2024-06-05
// 5:30 PM" becomes 17:30:00 local and is returned as "2024-06-05 15:30:00 +0000".
QString XAHelper::localeDateToSQLDate(const QString &text)
{
    xaDebug() << "XAHelper::localeDateToSQLDate" << text;
    if (text.isEmpty())
        return QString();

    const QStringList words = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    QString dateText;
    QString timeText;
    // Empty parts count as words. A doubled space between date and time therefore lands in the
    // three-word case, where joining the empty word to the time still gives the right text.
    switch (words.size()) {
    case 1:
        dateText = convertLocaleDateToSQLNotation(words.at(0));
        timeText = QStringLiteral("00:00:00");
        break;
    case 2:
        dateText = convertLocaleDateToSQLNotation(words.at(0));
        timeText = convertLocaleTimeToSQLNotation(words.at(1));
        break;
    case 3:
        dateText = convertLocaleDateToSQLNotation(words.at(0));
        timeText = convertLocaleTimeToSQLNotation(words.at(1) + words.at(2));
        break;
    default:
        // Four or more words: no date, time or offset.
        return QStringLiteral("  ");
    }

    // The converters below only arrange and pad numbers in places, so this strict parse is where
    // values such as month 13 or hour 25 are refused.
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    const QDateTime utc = (date.isValid() && time.isValid()) ? localWallClockToUtc(date, time) : QDateTime();
    if (!utc.isValid()) {
        // An unreadable part leaves a text that no reader takes for a date.
        const QString result = dateText + QLatin1Char(' ') + timeText + QStringLiteral(" +0000");
        xaDebug() << "XAHelper::localeDateToSQLDate unreadable" << result;
        return result;
    }

    const QString result = qDateTimeToSQLDate(utc);
    xaDebug() << "XAHelper::localeDateToSQLDate result" << result;
    return result;
}

// Returns the date as yyyy-MM-dd, or an empty string if no known form fits. A word with a hyphen
// is taken as year, month and day in that order and is not tried against the locale forms.
QString XAHelper::convertLocaleDateToSQLNotation(const QString &word)
{
    xaDebug() << "XAHelper::convertLocaleDateToSQLNotation" << word;

    if (word.contains(QLatin1Char('-'))) {
        const QStringList parts = word.split(QLatin1Char('-'), Qt::KeepEmptyParts);
        if (parts.size() != 3) {
            xaDebug() << "XAHelper::convertLocaleDateToSQLNotation no date";
            return QString();
        }
        // Pads without checking: "2024-6-5" becomes "2024-06-05", and a part that is no number
        // becomes zeros. The caller has to validate the result.
        const QString result = QStringLiteral("%1-%2-%3")
                                   .arg(parts.at(0).toInt(), 4, 10, QLatin1Char('0'))
                                   .arg(parts.at(1).toInt(), 2, 10, QLatin1Char('0'))
                                   .arg(parts.at(2).toInt(), 2, 10, QLatin1Char('0'));
        xaDebug() << "XAHelper::convertLocaleDateToSQLNotation result" << result;
        return result;
    }

    // A two-digit year of the short forms is read in the 1900s: move it on a century.
    auto shortForm = [](const QDate &date) {
        // With a US English locale, "3/4/24" is read as 4 March 1924 and becomes 2024-03-04.
        return date.isValid() ? date.addYears(100) : QDate();
    };

    // The first form that fits wins, so the order settles ambiguous words: the application's
    // locale is asked before the system's, and the fixed day.month.year form comes last.
    QDate date = QDate::fromString(word, Qt::TextDate);
    if (!date.isValid())
        date = shortForm(QLocale().toDate(word, QLocale::ShortFormat));
    if (!date.isValid())
        date = QLocale().toDate(word, QLocale::LongFormat);
    if (!date.isValid())
        date = shortForm(QLocale::system().toDate(word, QLocale::ShortFormat));
    if (!date.isValid())
        date = QLocale::system().toDate(word, QLocale::LongFormat);
    if (!date.isValid())
        date = QDate::fromString(word, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(word, QStringLiteral("d.M.yyyy"));

    if (!date.isValid()) {
        xaDebug() << "XAHelper::convertLocaleDateToSQLNotation no date";
        return QString();
    }
    const QString result = date.toString(QStringLiteral("yyyy-MM-dd"));
    xaDebug() << "XAHelper::convertLocaleDateToSQLNotation result" << result;
    return result;
}

// Returns the time as HH:mm:ss; missing minutes or seconds become 00, so "5PM" gives "17:00:00".
// Parts that are no number count as 0, and the ranges are left for the caller to check.
QString XAHelper::convertLocaleTimeToSQLNotation(const QString &word)
{
    static const QStringList amMarkers = {QStringLiteral("AM"), QStringLiteral("am"), QStringLiteral("a.m."),
                                          QStringLiteral("A.M."), QStringLiteral("a"), QStringLiteral("A")};
    static const QStringList pmMarkers = {QStringLiteral("PM"), QStringLiteral("pm"), QStringLiteral("p.m."),
                                          QStringLiteral("P.M."), QStringLiteral("p"), QStringLiteral("P")};

    auto containsAny = [&word](const QStringList &markers) {
        for (const QString &marker : markers) {
            if (word.contains(marker))
                return true;
        }
        return false;
    };
    const bool am = containsAny(amMarkers);
    const bool pm = containsAny(pmMarkers);

    QString rest = word;
    // The marker and all that follows it are cut off before the split, since "30PM" would not
    // convert to a number.
    if (am || pm) {
        for (int i = 0; i < word.length(); ++i) {
            const QChar c = word.at(i);
            if (c == QLatin1Char(' ') || c == QLatin1Char('A') || c == QLatin1Char('a')
                || c == QLatin1Char('P') || c == QLatin1Char('p')) {
                rest = word.left(i);
                break;
            }
        }
    }

    const QStringList parts = rest.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() < 1 || parts.size() > 3)
        return QString();

    int hour = parts.at(0).toInt();
    // 12 PM is noon and stays 12; 12 AM is midnight; other PM hours move on by 12.
    if (pm && hour < 12)
        hour += 12;
    else if (am && !pm && hour == 12)
        hour = 0;
    const int minute = parts.size() > 1 ? parts.at(1).toInt() : 0;
    const int second = parts.size() > 2 ? parts.at(2).toInt() : 0;

    return QStringLiteral("%1:%2:%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

// The offset in force at this moment, which in zones with daylight saving differs between summer
// and winter. It should not be applied to other dates.
QString XAHelper::getLocaleTimeZoneOffset()
{
    const QString result = formatOffset(XAClock::now().offsetFromUtc());
    xaDebug() << "XAHelper::getLocaleTimeZoneOffset" << result;
    return result;
}

// Qt numbers the days from 1 for Monday to 7 for Sunday; 0 stands in for an invalid date and leads
// to the empty string. The names are literals inside tr() so that the translation tools can find
// them, and they follow the installed translation rather than QLocale.
QString XAHelper::getWeekdayAsString(const QDate &date)
{
    switch (date.isValid() ? date.dayOfWeek() : 0) {
    case 1: return tr("Monday");
    case 2: return tr("Tuesday");
    case 3: return tr("Wednesday");
    case 4: return tr("Thursday");
    case 5: return tr("Friday");
    case 6: return tr("Saturday");
    case 7: return tr("Sunday");
    default: return QString();
    }
}

// Separate literals rather than a shortened full name, because a translation may abbreviate
// differently.
QString XAHelper::getWeekdayAsShortString(const QDate &date)
{
    switch (date.isValid() ? date.dayOfWeek() : 0) {
    case 1: return tr("MON");
    case 2: return tr("TUE");
    case 3: return tr("WED");
    case 4: return tr("THU");
    case 5: return tr("FRI");
    case 6: return tr("SAT");
    case 7: return tr("SUN");
    default: return QString();
    }
}

QString XAHelper::getMonthAsString(const QDate &date)
{
    switch (date.isValid() ? date.month() : 0) {
    case 1: return tr("January");
    case 2: return tr("February");
    case 3: return tr("March");
    case 4: return tr("April");
    case 5: return tr("May");
    case 6: return tr("June");
    case 7: return tr("July");
    case 8: return tr("August");
    case 9: return tr("September");
    case 10: return tr("October");
    case 11: return tr("November");
    case 12: return tr("December");
    default: return QString();
    }
}

// Passes the value on as it is, even when empty; XAFontFallbacks::baseFamily() is the variant that
// puts "Open Sans" in its place.
QString XAHelper::appBaseFontFamily()
{
    return applicationBaseFont();
}
