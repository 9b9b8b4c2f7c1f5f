// Reading one .ics file: the text made fit for the iCalendar parser, the
// calendar's own properties, and the events grouped into series.
#include "platform/XACalendarStore.h"

#include "core/XAReaderModule.h"
#include "platform/XACalendarReader.h"
#include "platform/XAFileTimeZone.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTimeZone>
#include <QTime>
#include <QVector>

#include <algorithm>
#include <memory>

namespace {
QString unescapeText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            out += (n == QLatin1Char('n') || n == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : n;
        } else {
            out += c;
        }
    }
    return out;
}

// The position of the colon that ends a content line's name and
// parameters (colons inside quoted parameter values do not count).
int valueColon(const QByteArray &line)
{
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

QByteArray propertyName(const QByteArray &line, int colon)
{
    int end = line.indexOf(';');
    if (end < 0 || end > colon)
        end = colon;
    return line.left(end).trimmed().toUpper();
}

QList<QByteArray> unfoldedLines(const QByteArray &text)
{
    QByteArray unfolded;
    unfolded.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r')
            continue;
        // A line break followed by a blank or tab continues the line.
        if (c == '\n' && i + 1 < text.size() && (text.at(i + 1) == ' ' || text.at(i + 1) == '\t')) {
            ++i;
            continue;
        }
        unfolded.append(c);
    }
    return unfolded.split('\n');
}

// Replaces the TZID parameter of a line by the IANA zone of a Windows zone
// name; the line stays as it is for any other name.
void mapWindowsZone(QByteArray &line, int colon, const QSet<QByteArray> &definedZones,
                    QHash<QByteArray, QByteArray> &known)
{
    const int at = line.left(colon).toUpper().indexOf(";TZID=");
    if (at < 0)
        return;
    const int start = at + 6;
    int end = start;
    bool quoted = end < line.size() && line.at(end) == '"';
    if (quoted) {
        end = line.indexOf('"', start + 1);
        if (end < 0)
            return;
        ++end;
    } else {
        while (end < colon && line.at(end) != ';')
            ++end;
    }
    QByteArray zone = line.mid(start, end - start);
    if (quoted)
        zone = zone.mid(1, zone.size() - 2);
    if (definedZones.contains(zone))
        return;
    // The zone database is asked once per name and file.
    auto mapped = known.find(zone);
    if (mapped == known.end()) {
        const QByteArray iana =
            QTimeZone::isTimeZoneIdAvailable(zone) ? QByteArray() : QTimeZone::windowsIdToDefaultIanaId(zone);
        mapped = known.insert(zone, iana);
    }
    if (!mapped.value().isEmpty())
        line.replace(start, end - start, mapped.value());
}

// The TZID parameter of a content line: where ";TZID=..." begins and ends,
// and the zone named (quotes taken off). False when there is none.
bool tzidParameter(const QByteArray &line, int colon, int *begin, int *end, QByteArray *zone)
{
    const int at = line.left(colon).toUpper().indexOf(";TZID=");
    if (at < 0)
        return false;
    const int start = at + 6;
    int stop = start;
    const bool quoted = stop < line.size() && line.at(stop) == '"';
    if (quoted) {
        stop = line.indexOf('"', start + 1);
        if (stop < 0 || stop > colon)
            return false;
        ++stop;
    } else {
        while (stop < colon && line.at(stop) != ';')
            ++stop;
    }
    *begin = at;
    *end = stop;
    *zone = line.mid(start, stop - start);
    if (quoted)
        *zone = zone->mid(1, zone->size() - 2);
    return true;
}

// The zones a file defines (VTIMEZONE) under names that are no zone of the
// system nor of Windows: the parser cannot place their times, the store
// does (XAFileTimeZone).
using FileZones = QHash<QByteArray, std::shared_ptr<const XAFileTimeZone>>;

bool isDateTimeText(const QByteArray &value)
{
    const QByteArray v = value.endsWith('Z') || value.endsWith('z') ? value.left(value.size() - 1) : value;
    return v.size() == 15 && (v.at(8) == 'T' || v.at(8) == 't');
}

QDateTime wallClockText(const QByteArray &value, bool *utc)
{
    *utc = value.endsWith('Z') || value.endsWith('z');
    const QDate date = QDate::fromString(QString::fromLatin1(value.left(8)), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(QString::fromLatin1(value.mid(9, 6)), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QByteArray utcText(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// How a date-time of a component is written for the parser. A series in a
// file's zone (anchor) is expanded in that zone's wall clock, written as
// UTC so that the parser keeps it as it is (the store places each
// occurrence afterwards); anything else in a file's zone is written as the
// instant it names.
struct Frame {
    std::shared_ptr<const XAFileTimeZone> anchor;

    // One value ("20240305T090000", with Z, or a date) read in the zone
    // named (a file's, a system's, none), written for the parser; empty when
    // it cannot be placed.
    QByteArray place(const QByteArray &value, const QByteArray &zoneName, const FileZones &zones) const
    {
        if (!isDateTimeText(value))
            return value;
        bool utc = false;
        const QDateTime wall = wallClockText(value, &utc);
        if (!wall.isValid())
            return QByteArray();
        QDateTime instant;
        if (!utc && anchor && zones.value(zoneName) == anchor) {
            // The series' own zone: its wall clock as written.
            return utcText(wall);
        }
        if (utc) {
            instant = wall;
        } else if (zones.contains(zoneName)) {
            instant = zones.value(zoneName)->instantOf(wall);
        } else if (!zoneName.isEmpty()) {
            const QTimeZone zone(zoneName);
            if (!zone.isValid())
                return QByteArray();
            instant = QDateTime(wall.date(), wall.time(), zone);
        } else if (anchor) {
            // A floating time beside a start in the zone: its wall clock.
            return utcText(wall);
        } else {
            return QByteArray();
        }
        return utcText(anchor ? anchor->wallClockOf(instant) : instant);
    }
};

// A date-time line (or list of values, or periods) written for the frame;
// false when it stays as it is.
bool placeLine(QByteArray &line, int colon, const Frame &frame, const FileZones &zones)
{
    QByteArray zone;
    int begin = 0;
    int end = 0;
    const bool hasZone = tzidParameter(line, colon, &begin, &end, &zone);
    QByteArray head = line.left(colon);
    if (hasZone)
        head.remove(begin, end - begin);
    QList<QByteArray> items = line.mid(colon + 1).trimmed().split(',');
    for (QByteArray &item : items) {
        QList<QByteArray> parts = item.split('/');
        for (QByteArray &part : parts) {
            const QByteArray placed = frame.place(part.trimmed(), zone, zones);
            if (placed.isEmpty())
                return false;
            part = placed;
        }
        item = parts.join('/');
    }
    line = head + ':' + items.join(',');
    return true;
}

// UNTIL of a repeat rule of a series in a file's zone, in that zone's wall clock.
void placeRuleEnd(QByteArray &line, int colon, const Frame &frame)
{
    QList<QByteArray> parts = line.mid(colon + 1).split(';');
    for (QByteArray &part : parts) {
        if (!part.trimmed().toUpper().startsWith("UNTIL="))
            continue;
        const QByteArray value = part.mid(part.indexOf('=') + 1).trimmed();
        bool utc = false;
        const QDateTime wall = isDateTimeText(value) ? wallClockText(value, &utc) : QDateTime();
        if (wall.isValid())
            part = "UNTIL=" + utcText(utc ? frame.anchor->wallClockOf(wall) : wall);
    }
    line = line.left(colon + 1) + parts.join(';');
}

// The zone a component's own line names when it is one of the file's
// (and the line holds a date-time), else null.
std::shared_ptr<const XAFileTimeZone> fileZoneOfLine(const QByteArray &line, int colon, const FileZones &zones)
{
    QByteArray zone;
    int begin = 0;
    int end = 0;
    if (!tzidParameter(line, colon, &begin, &end, &zone) || !zones.contains(zone))
        return nullptr;
    if (!isDateTimeText(line.mid(colon + 1).trimmed().split(',').first()))
        return nullptr;
    return zones.value(zone);
}

// The lines of one component (nested ones included) written for the
// parser: see Frame. masters: the zone of each series' start by UID, for
// the RECURRENCE-ID of a moved instance.
QList<QByteArray> placeComponent(QList<QByteArray> lines, const FileZones &zones,
                                 const QHash<QByteArray, std::shared_ptr<const XAFileTimeZone>> &masters)
{
    const QByteArray kind = lines.first().mid(lines.first().indexOf(':') + 1).trimmed().toUpper();
    Frame own;
    QByteArray uid;
    QByteArray marked; // a line naming the component's own file zone
    int depth = 0;
    for (const QByteArray &line : qAsConst(lines)) {
        const int colon = valueColon(line);
        if (colon <= 0)
            continue;
        const QByteArray name = propertyName(line, colon);
        if (name == "BEGIN")
            ++depth;
        else if (name == "END")
            --depth;
        else if (depth == 1 && name == "UID")
            uid = line.mid(colon + 1).trimmed();
        else if (depth == 1 && ((kind == "VEVENT" && name == "DTSTART") || (kind == "VTODO" && name == "DUE"))) {
            const auto zone = fileZoneOfLine(line, colon, zones);
            if (zone) {
                marked = "X-QUENMARK-FILE-TZID:" + zone->id().toUtf8();
                if (kind == "VEVENT")
                    own.anchor = zone;
            }
        }
    }
    Frame moved = own;
    if (masters.contains(uid))
        moved.anchor = masters.value(uid);
    const Frame plain;
    depth = 0;
    for (QByteArray &line : lines) {
        const int colon = valueColon(line);
        if (colon <= 0)
            continue;
        const QByteArray name = propertyName(line, colon);
        if (name == "BEGIN" || name == "END") {
            depth += name == "BEGIN" ? 1 : -1;
            continue;
        }
        const bool ownLine = depth == 1;
        const Frame &frame = !ownLine ? plain : name == "RECURRENCE-ID" ? moved : own;
        QByteArray zone;
        int begin = 0;
        int end = 0;
        const bool inFileZone = tzidParameter(line, colon, &begin, &end, &zone) && zones.contains(zone);
        if (frame.anchor && (name == "RRULE" || name == "EXRULE")) {
            placeRuleEnd(line, colon, frame);
        } else if (inFileZone
                   || (frame.anchor
                       && (name == "DTSTART" || name == "DTEND" || name == "DUE" || name == "RECURRENCE-ID"
                           || name == "EXDATE" || name == "RDATE"))) {
            QByteArray placed = line;
            if (placeLine(placed, colon, frame, zones))
                line = placed;
        }
    }
    if (!marked.isEmpty())
        lines.insert(1, marked);
    // A RECURRENCE-ID written in a zone's wall clock says which.
    if (moved.anchor && kind == "VEVENT"
        && std::any_of(lines.begin(), lines.end(), [](const QByteArray &l) {
               return l.toUpper().startsWith("RECURRENCE-ID");
           }))
        lines.insert(1, "X-QUENMARK-RECURRENCE-TZID:" + moved.anchor->id().toUtf8());
    return lines;
}

// The text with the times of the file's own zones (see FileZones) written
// as the parser can read them, and those zones (left out of the text).
QByteArray placeFileZones(const QByteArray &text, FileZones &zones)
{
    if (!text.contains("VTIMEZONE") && !text.toUpper().contains("VTIMEZONE"))
        return text;
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The zones, and where each of their definitions lies.
    QVector<QPair<int, int>> definitions;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().toUpper() != "BEGIN:VTIMEZONE")
            continue;
        int j = i + 1;
        while (j < lines.size() && lines.at(j).trimmed().toUpper() != "END:VTIMEZONE")
            ++j;
        const QList<QByteArray> block = lines.mid(i, qMin(j, lines.size() - 1) - i + 1);
        const auto zone = XAFileTimeZone::fromLines(block);
        if (zone) {
            const QByteArray id = zone->id().toUtf8();
            if (!id.isEmpty() && !zones.contains(id) && !QTimeZone::isTimeZoneIdAvailable(id)
                && QTimeZone::windowsIdToDefaultIanaId(id).isEmpty()) {
                zones.insert(id, zone);
                definitions.append({i, j});
            }
        }
        i = j;
    }
    if (zones.isEmpty())
        return text;
    // The zone of each series' start, by UID.
    QHash<QByteArray, std::shared_ptr<const XAFileTimeZone>> masters;
    {
        int depth = 0;
        bool event = false;
        bool moved = false;
        QByteArray uid;
        std::shared_ptr<const XAFileTimeZone> start;
        for (const QByteArray &line : qAsConst(lines)) {
            const int colon = valueColon(line);
            if (colon <= 0)
                continue;
            const QByteArray name = propertyName(line, colon);
            if (name == "BEGIN") {
                ++depth;
                if (depth == 2) {
                    event = line.mid(colon + 1).trimmed().toUpper() == "VEVENT";
                    moved = false;
                    uid.clear();
                    start = nullptr;
                }
            } else if (name == "END") {
                if (depth == 2 && event && !moved)
                    masters.insert(uid, start);
                --depth;
            } else if (depth == 2 && event) {
                if (name == "UID")
                    uid = line.mid(colon + 1).trimmed();
                else if (name == "RECURRENCE-ID")
                    moved = true;
                else if (name == "DTSTART")
                    start = fileZoneOfLine(line, colon, zones);
            }
        }
    }
    QByteArray out;
    out.reserve(text.size() + 256);
    int depth = 0;
    int definition = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (definition < definitions.size() && i == definitions.at(definition).first) {
            i = definitions.at(definition++).second;
            continue;
        }
        const QByteArray &line = lines.at(i);
        const int colon = valueColon(line);
        const QByteArray name = colon > 0 ? propertyName(line, colon) : QByteArray();
        if (name == "BEGIN" && depth == 1) {
            // A component of the calendar, whole.
            int j = i;
            int inner = 0;
            for (; j < lines.size(); ++j) {
                const int c = valueColon(lines.at(j));
                const QByteArray n = c > 0 ? propertyName(lines.at(j), c) : QByteArray();
                if (n == "BEGIN")
                    ++inner;
                else if (n == "END" && --inner == 0)
                    break;
            }
            for (const QByteArray &placed : placeComponent(lines.mid(i, j - i + 1), zones, masters))
                out += placed + "\r\n";
            i = j;
            continue;
        }
        if (name == "BEGIN")
            ++depth;
        else if (name == "END")
            --depth;
        if (!line.isEmpty())
            out += line + "\r\n";
    }
    return out;
}

// The calendar parser turns a repeat rule (RRULE, EXRULE) into every
// combination of its BY lists at once (BYSECOND x BYMINUTE x BYHOUR x ...),
// and expanding a window walks them all in each period of the rule, up to
// 10,000 periods (a rule that repeats within a day reaches that in every
// window). A rule past these bounds is left out (its event keeps its first
// occurrence), as are the rules of a component past the first four. The
// rules calendar programs write combine a few values (weekdays of a month:
// 7 x 12); a crafted rule made the parser allocate without end.
constexpr qint64 kMaxRuleCombinations = 100;
constexpr qint64 kMaxSubDailyRuleCombinations = 20;
constexpr int kMaxRulesPerComponent = 4;

bool isRepeatRule(const QByteArray &name)
{
    return name == "RRULE" || name == "EXRULE";
}

// Whether a repeat rule's value stays within the bounds above.
bool ruleWithinBounds(const QByteArray &value)
{
    QHash<QByteArray, qint64> lists;
    QByteArray frequency;
    for (const QByteArray &part : value.split(';')) {
        const int eq = part.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = part.left(eq).trimmed().toUpper();
        const QByteArray list = part.mid(eq + 1);
        if (name == "FREQ")
            frequency = list.trimmed().toUpper();
        else if (name.startsWith("BY") && name != "BYSETPOS")
            // A name given twice counts with its longer list.
            lists[name] = qMax(lists.value(name), qint64(list.count(',')) + 1);
    }
    qint64 combinations = 1;
    for (const qint64 n : qAsConst(lists)) {
        combinations *= n;
        if (combinations > kMaxRuleCombinations)
            return false;
    }
    const bool subDaily = frequency == "SECONDLY" || frequency == "MINUTELY" || frequency == "HOURLY";
    return !subDaily || combinations <= kMaxSubDailyRuleCombinations;
}

QHash<QString, QString> calendarProperties(const QList<QByteArray> &lines)
{
    QHash<QString, QString> props;
    bool inCalendar = false;
    for (const QByteArray &line : lines) {
        const int colon = valueColon(line);
        if (colon <= 0)
            continue;
        const QByteArray name = propertyName(line, colon);
        const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        if (name == "BEGIN") {
            if (value.compare(QLatin1String("VCALENDAR"), Qt::CaseInsensitive) == 0) {
                inCalendar = true;
                continue;
            }
            if (inCalendar)
                break;
        }
        if (inCalendar && !props.contains(QString::fromLatin1(name)))
            props.insert(QString::fromLatin1(name), unescapeText(value));
    }
    return props;
}

// The UIDs of the VTODO components in the order of the text.
QStringList todoUIDsInOrder(const QList<QByteArray> &lines)
{
    QStringList uids;
    int todoDepth = 0;
    int depth = 0;
    for (const QByteArray &line : lines) {
        const int colon = valueColon(line);
        if (colon <= 0)
            continue;
        const QByteArray name = propertyName(line, colon);
        const QByteArray value = line.mid(colon + 1).trimmed().toUpper();
        if (name == "BEGIN") {
            ++depth;
            if (value == "VTODO" && !todoDepth)
                todoDepth = depth;
        } else if (name == "END") {
            if (depth == todoDepth)
                todoDepth = 0;
            --depth;
        } else if (name == "UID" && todoDepth && depth == todoDepth) {
            const QString uid = unescapeText(QString::fromUtf8(line.mid(colon + 1)).trimmed());
            if (!uids.contains(uid))
                uids.append(uid);
        }
    }
    return uids;
}

} // namespace

QByteArray XACalendarStore::normalizedText(const QByteArray &text)
{
    QList<QByteArray> lines = unfoldedLines(text);
    QSet<QByteArray> definedZones;
    bool hasVersion = false;
    int depth = 0;
    int calendarLine = -1;
    // The repeat rules kept in each open component (innermost last), and
    // the lines of those left out.
    QVector<int> rules{0};
    QSet<int> leftOut;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const int colon = valueColon(line);
        if (colon <= 0)
            continue;
        const QByteArray name = propertyName(line, colon);
        if (name == "BEGIN") {
            if (depth == 0 && calendarLine < 0 && line.mid(colon + 1).trimmed().toUpper() == "VCALENDAR")
                calendarLine = i;
            ++depth;
            rules.append(0);
        } else if (name == "END") {
            --depth;
            if (rules.size() > 1)
                rules.removeLast();
        } else if (name == "VERSION" && depth == 1) {
            hasVersion = true;
        } else if (name == "TZID") {
            definedZones.insert(line.mid(colon + 1).trimmed());
        } else if (isRepeatRule(name)) {
            if (rules.last() >= kMaxRulesPerComponent || !ruleWithinBounds(line.mid(colon + 1)))
                leftOut.insert(i);
            else
                ++rules.last();
        }
    }
    if (!leftOut.isEmpty())
        qWarning("Quenmark: calendar file: %d repeat rules left out (too many, or too many combinations)",
                 int(leftOut.size()));
    QHash<QByteArray, QByteArray> knownZones;
    QByteArray out;
    out.reserve(text.size() + 64);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.trimmed().isEmpty() || leftOut.contains(i))
            continue;
        const int colon = valueColon(line);
        if (colon > 0 && line.left(colon).contains(';'))
            mapWindowsZone(line, colon, definedZones, knownZones);
        out += line;
        out += "\r\n";
        if (i == calendarLine && !hasVersion)
            out += "VERSION:2.0\r\n";
    }
    return out;
}

XACalendarStore::ParsedFile XACalendarStore::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
        return ParsedFile();
    // (read(maxFileBytes + 1) would take a buffer of that size for every file.)
    const QByteArray bytes = file.readAll();
    if (bytes.size() > maxFileBytes)
        return ParsedFile();
    return parseText(bytes);
}

XACalendarStore::ParsedFile XACalendarStore::parseText(const QByteArray &bytes)
{
    ParsedFile parsed;
    const QByteArray text = normalizedText(bytes);
    // Anything but a calendar stays away from the parser (which logs it whole).
    if (!text.left(15).toUpper().startsWith("BEGIN:VCALENDAR"))
        return parsed;
    QString error;
    const auto *reader = static_cast<const XACalendarReader *>(XAReaderModule::reader(XACalendarReader::readerName, &error));
    if (!reader) {
        parsed.readerError = QCoreApplication::translate("XACalendarStore", "The calendar reader could not be loaded: %1")
                                 .arg(error);
        return parsed;
    }
    const QList<QByteArray> lines = text.split('\n');
    parsed.properties = calendarProperties(lines);
    FileZones zones;
    const QByteArray placed = placeFileZones(text, zones);
    reader->parse(placed, todoUIDsInOrder(lines), parsed);
    if (zones.isEmpty())
        return parsed;
    // Series and due dates in a zone of the file's own take it along.
    for (Series &s : parsed.series) {
        if (!s.fileZoneId.isEmpty())
            s.fileZone = zones.value(s.fileZoneId.toUtf8());
        if (!s.recurrenceZoneId.isEmpty())
            s.recurrenceZone = zones.value(s.recurrenceZoneId.toUtf8());
    }
    for (Todo &t : parsed.todos) {
        const auto zone = t.timeZone.isEmpty() ? nullptr : zones.value(t.timeZone.toUtf8());
        if (zone && t.due.isValid())
            t.due = t.due.toOffsetFromUtc(zone->offsetAt(t.due));
    }
    return parsed;
}
