#include "platform/XACalendarStore.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"

#include <KCalendarCore/Event>
#include <KCalendarCore/FileStorage>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>
#include <KCalendarCore/OccurrenceIterator>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSettings>
#include <QTimeZone>
#include <algorithm>

namespace {
// Colours for calendars whose file names none.
const char *const kPalette[] = {"#3d7bd9", "#e5484d", "#34a853", "#e0a21b",
                                "#8e5cd9", "#12a4b6", "#f06f2b", "#6b7280"};

QColor paletteColor(const QString &identifier)
{
    const QByteArray digest = QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Md5);
    const int n = int(sizeof kPalette / sizeof kPalette[0]);
    return QColor(QLatin1String(kPalette[quint8(digest.at(0)) % n]));
}

QString unescapeText(QString value)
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

// The properties of the VCALENDAR itself (before its first component),
// names in upper case. Lines are unfolded first.
QHash<QString, QString> calendarProperties(const QString &path)
{
    QHash<QString, QString> props;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return props;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n "), QString()).replace(QLatin1String("\n\t"), QString());
    bool inCalendar = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        int nameEnd = line.indexOf(QLatin1Char(';'));
        if (nameEnd < 0 || nameEnd > colon)
            nameEnd = colon;
        const QString name = line.left(nameEnd).trimmed().toUpper();
        const QString value = line.mid(colon + 1);
        if (name == QLatin1String("BEGIN")) {
            if (value.trimmed().compare(QLatin1String("VCALENDAR"), Qt::CaseInsensitive) == 0) {
                inCalendar = true;
                continue;
            }
            if (inCalendar)
                break;
        }
        if (inCalendar && !props.contains(name))
            props.insert(name, unescapeText(value.trimmed()));
    }
    return props;
}

QColor colorFromProperties(const QHash<QString, QString> &props)
{
    // RFC 7986 COLOR: a CSS colour name (QColor knows the SVG names) or #rrggbb.
    const QColor named(props.value(QStringLiteral("COLOR")).trimmed().toLower());
    if (named.isValid())
        return named;
    // Apple's colour is "#rrggbb" or "#rrggbbaa".
    QString apple = props.value(QStringLiteral("X-APPLE-CALENDAR-COLOR")).trimmed();
    if (apple.size() == 9 && apple.startsWith(QLatin1Char('#')))
        apple.truncate(7);
    const QColor appleColor(apple);
    return appleColor.isValid() ? appleColor : QColor();
}
} // namespace

XACalendarStore::XACalendarStore(const QString &folder, QObject *parent)
    : QObject(parent)
    , _folder(folder.isEmpty() ? folderFromSettings() : folder)
{
    _reloadTimer.setSingleShot(true);
    _reloadTimer.setInterval(150);
    connect(&_reloadTimer, &QTimer::timeout, this, &XACalendarStore::reloadAfterChange);
    connect(&_watcher, &QFileSystemWatcher::directoryChanged, this, &XACalendarStore::scheduleReload);
    connect(&_watcher, &QFileSystemWatcher::fileChanged, this, &XACalendarStore::scheduleReload);
    reload();
}

XACalendarStore::~XACalendarStore() = default;

QString XACalendarStore::defaultFolder()
{
    return XADBHelper::defaultPathForStorageFolder() + QStringLiteral("/Calendars");
}

QString XACalendarStore::folderFromSettings()
{
    QSettings settings;
    const QString folder = settings.value(QStringLiteral("calendarFolderPath"), QString()).toString().trimmed();
    return folder.isEmpty() ? defaultFolder() : folder;
}

void XACalendarStore::setFolder(const QString &folder)
{
    if (folder == _folder)
        return;
    _folder = folder;
    reload();
    emit eventStoreDidChange();
}

QList<XACalendarStore::Calendar> XACalendarStore::calendars() const
{
    QList<Calendar> list;
    for (const Entry &e : _entries)
        list.append(e.calendar);
    return list;
}

void XACalendarStore::reload()
{
    xaDebug() << "void XACalendarStore::reload()" << _folder;
    _entries.clear();
    // The default folder is made so that the user finds where calendars go.
    if (_folder == defaultFolder())
        QDir().mkpath(_folder);
    const QDir dir(_folder);
    QSet<QString> seen;
    const QStringList files = dir.entryList({QStringLiteral("*.ics"), QStringLiteral("*.ICS")},
                                            QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        QSharedPointer<KCalendarCore::MemoryCalendar> data(
            new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
        KCalendarCore::FileStorage storage(data, path, new KCalendarCore::ICalFormat());
        if (!storage.load()) {
            xaDebug() << "CALENDAR FILE NOT READABLE" << path;
            continue;
        }
        const QHash<QString, QString> props = calendarProperties(path);
        Calendar cal;
        cal.filePath = path;
        cal.identifier = props.value(QStringLiteral("X-WR-RELCALID")).trimmed();
        if (cal.identifier.isEmpty())
            cal.identifier = QFileInfo(name).completeBaseName();
        // Two files that claim one identifier stay two calendars.
        if (seen.contains(cal.identifier))
            cal.identifier += QStringLiteral("#") + name;
        seen.insert(cal.identifier);
        cal.title = props.value(QStringLiteral("X-WR-CALNAME")).trimmed();
        if (cal.title.isEmpty())
            cal.title = QFileInfo(name).completeBaseName();
        cal.color = colorFromProperties(props);
        if (!cal.color.isValid())
            cal.color = paletteColor(cal.identifier);
        _entries.append({cal, data});
    }
    watchFolder();
}

void XACalendarStore::watchFolder()
{
    const QStringList watched = _watcher.files() + _watcher.directories();
    if (!watched.isEmpty())
        _watcher.removePaths(watched);
    if (!QDir(_folder).exists())
        return;
    _watcher.addPath(_folder);
    for (const Entry &e : _entries)
        _watcher.addPath(e.calendar.filePath);
}

void XACalendarStore::scheduleReload()
{
    _reloadTimer.start();
}

void XACalendarStore::reloadAfterChange()
{
    reload();
    emit eventStoreDidChange();
}

QList<XACalendarStore::Event> XACalendarStore::events(const QDateTime &from, const QDateTime &till,
                                                      const QStringList &calendarIdentifiers) const
{
    QList<Event> list;
    if (!from.isValid() || !till.isValid() || till < from)
        return list;
    for (const Entry &e : _entries) {
        if (!calendarIdentifiers.isEmpty() && !calendarIdentifiers.contains(e.calendar.identifier))
            continue;
        KCalendarCore::OccurrenceIterator it(*e.data, from, till);
        while (it.hasNext()) {
            it.next();
            const KCalendarCore::Incidence::Ptr incidence = it.incidence();
            if (!incidence || incidence->type() != KCalendarCore::IncidenceBase::TypeEvent)
                continue;
            const auto event = incidence.staticCast<KCalendarCore::Event>();
            Event out;
            out.calendarIdentifier = e.calendar.identifier;
            out.uid = event->uid();
            out.title = event->summary();
            out.location = event->location();
            out.notes = event->description();
            out.allDay = event->allDay();
            out.start = it.occurrenceStartDate();
            const qint64 length = event->dtStart().secsTo(event->dtEnd());
            out.end = out.start.addSecs(out.allDay ? length + 86400 : length);
            if (out.end < from || out.start > till)
                continue;
            list.append(out);
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Event &a, const Event &b) { return a.start < b.start; });
    return list;
}
