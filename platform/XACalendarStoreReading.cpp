// Reading one .ics file: the text made fit for the iCalendar parser, the
// calendar's own properties, and the events grouped into series.
#include "platform/XACalendarStore.h"

#include "core/XAReaderModule.h"
#include "platform/XACalendarReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>
#include <QVector>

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
    reader->parse(text, todoUIDsInOrder(lines), parsed);
    return parsed;
}
