// Reading one .ics file: the text made fit for the iCalendar parser, the
// calendar's own properties, and the events grouped into series.
#include "platform/XACalendarStore.h"

#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/Todo>
#include <QFile>
#include <algorithm>
#include <climits>
#include <QTimeZone>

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

// The date a RECURRENCE-ID (or EXDATE) names for an all-day series. Some
// servers send a date-time there: midnight as written means that date; any
// other time is the instant of local midnight of the date meant.
QDate recurrenceDate(const QDateTime &recurrenceId)
{
    if (recurrenceId.time() == QTime(0, 0))
        return recurrenceId.date();
    return recurrenceId.toLocalTime().date();
}

// A series with its lengths; a single event is a series of one.
XACalendarStore::Series makeSeries(const KCalendarCore::Event::Ptr &event)
{
    XACalendarStore::Series s;
    s.event = event;
    if (event->allDay()) {
        // An all-day end is the last day itself.
        const int days = event->hasEndDate() ? int(event->dtStart().date().daysTo(event->dtEnd().date())) + 1 : 1;
        s.lengthDays = qMax(1, days);
        // A day more covers the shift between the series' zone and local time.
        s.lookbackSecs = qint64(s.lengthDays + 1) * 86400;
        // EXDATEs given as date-times leave out their dates, as moved instances do.
        if (event->recurs() && !event->hasRecurrenceId()) {
            const QList<QDateTime> excluded = event->recurrence()->exDateTimes();
            for (const QDateTime &at : excluded)
                s.movedDates.insert(recurrenceDate(at));
        }
        return s;
    }
    s.lengthSecs = event->hasEndDate() ? qMax<qint64>(0, event->dtStart().secsTo(event->dtEnd())) : 0;
    s.lookbackSecs = s.lengthSecs;
    if (event->recurs()) {
        // RDATE periods carry lengths of their own.
        const KCalendarCore::Recurrence *recurrence = event->recurrence();
        const QList<QDateTime> rdates = recurrence->rDateTimes();
        for (const QDateTime &rdate : rdates) {
            const KCalendarCore::Period period = recurrence->rDateTimePeriod(rdate);
            if (period.start().isValid()) {
                s.rdatePeriods = true;
                s.lookbackSecs = qMax(s.lookbackSecs, period.start().secsTo(period.end()));
            }
        }
    }
    return s;
}

bool isCancelled(const KCalendarCore::Event &event)
{
    return event.status() == KCalendarCore::Incidence::StatusCanceled;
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

QString zoneOf(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    if (time.timeSpec() == Qt::UTC)
        return QStringLiteral("UTC");
    if (time.timeSpec() == Qt::TimeZone)
        return QString::fromUtf8(time.timeZone().id());
    return QString();
}

// The to-dos of a parsed calendar, in the order their UIDs appear in the
// text (those the text does not name, last, by UID).
QVector<XACalendarStore::Todo> todosOfCalendar(const KCalendarCore::MemoryCalendar &calendar,
                                               const QStringList &order)
{
    KCalendarCore::Todo::List raw = calendar.rawTodos();
    std::stable_sort(raw.begin(), raw.end(), [&order](const KCalendarCore::Todo::Ptr &a,
                                                      const KCalendarCore::Todo::Ptr &b) {
        const int ia = order.indexOf(a->uid());
        const int ib = order.indexOf(b->uid());
        if (ia != ib)
            return (ia < 0 ? INT_MAX : ia) < (ib < 0 ? INT_MAX : ib);
        return a->uid() < b->uid();
    });
    QVector<XACalendarStore::Todo> list;
    list.reserve(raw.size());
    for (const KCalendarCore::Todo::Ptr &t : raw) {
        // A moved instance of a repeating to-do is not a reminder of its own.
        if (t->hasRecurrenceId())
            continue;
        XACalendarStore::Todo todo;
        todo.uid = t->uid();
        todo.title = t->summary();
        todo.notes = t->description();
        todo.location = t->location();
        todo.url = t->url().toString();
        todo.completed = t->isCompleted();
        if (todo.completed && t->hasCompletedDate())
            todo.completedAt = t->completed();
        if (t->hasDueDate())
            todo.due = t->dtDue(true);
        todo.timeZone = zoneOf(todo.due);
        todo.hasAlarms = t->hasEnabledAlarms();
        list.append(todo);
    }
    return list;
}

} // namespace

QByteArray XACalendarStore::normalizedText(const QByteArray &text)
{
    QList<QByteArray> lines = unfoldedLines(text);
    QSet<QByteArray> definedZones;
    bool hasVersion = false;
    int depth = 0;
    int calendarLine = -1;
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
        } else if (name == "END") {
            --depth;
        } else if (name == "VERSION" && depth == 1) {
            hasVersion = true;
        } else if (name == "TZID") {
            definedZones.insert(line.mid(colon + 1).trimmed());
        }
    }
    QHash<QByteArray, QByteArray> knownZones;
    QByteArray out;
    out.reserve(text.size() + 64);
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.trimmed().isEmpty())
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
    if (!file.open(QIODevice::ReadOnly))
        return ParsedFile();
    return parseText(file.readAll());
}

XACalendarStore::ParsedFile XACalendarStore::parseText(const QByteArray &bytes)
{
    ParsedFile parsed;
    const QByteArray text = normalizedText(bytes);
    // Anything but a calendar stays away from the parser (which logs it whole).
    if (!text.left(15).toUpper().startsWith("BEGIN:VCALENDAR"))
        return parsed;
    parsed.properties = calendarProperties(text.split('\n'));
    parsed.data.reset(new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
    KCalendarCore::ICalFormat format;
    if (!format.fromRawString(parsed.data, text)) {
        parsed.data.reset();
        return parsed;
    }
    parsed.series = seriesOfCalendar(parsed.data);
    parsed.hasEvents = !parsed.data->rawEvents().isEmpty();
    parsed.todos = todosOfCalendar(*parsed.data, todoUIDsInOrder(text.split('\n')));
    parsed.ok = true;
    return parsed;
}

QVector<XACalendarStore::Series>
XACalendarStore::seriesOfCalendar(const QSharedPointer<KCalendarCore::MemoryCalendar> &calendar)
{
    QVector<Series> list;
    QHash<QString, int> masters;
    const KCalendarCore::Event::List events = calendar->rawEvents();
    for (const KCalendarCore::Event::Ptr &event : events) {
        if (event->hasRecurrenceId())
            continue;
        masters.insert(event->uid(), list.size());
        list.append(makeSeries(event));
    }
    // Moved instances replace their start in the series (matched by date
    // for an all-day series) and are listed as single events; one whose
    // series is not in the file is listed all the same.
    for (const KCalendarCore::Event::Ptr &event : events) {
        if (!event->hasRecurrenceId())
            continue;
        const auto master = masters.constFind(event->uid());
        if (master != masters.constEnd()) {
            Series &s = list[master.value()];
            if (s.event->allDay())
                s.movedDates.insert(recurrenceDate(event->recurrenceId()));
            else
                s.movedInstants.insert(event->recurrenceId().toMSecsSinceEpoch());
        }
        list.append(makeSeries(event));
    }
    // Cancelled events stay out (a cancelled moved instance still removes
    // its start from the series above).
    list.erase(std::remove_if(list.begin(), list.end(), [](const Series &s) { return isCancelled(*s.event); }),
               list.end());
    return list;
}
