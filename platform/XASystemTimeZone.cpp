#include "platform/XASystemTimeZone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <time.h>

namespace {

// The id TZ names now (pin() or refresh() set it); empty when they did not.
QByteArray &pinnedId()
{
    static QByteArray id;
    return id;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A zone file is a few kilobytes; anything far larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return QByteArray();
    return file.readAll();
}

bool plausibleId(const QByteArray &id)
{
    if (id.isEmpty() || id.startsWith('/') || id.contains("..") || id.size() > 200)
        return false;
    for (char c : id)
        if (!(QChar::isLetterOrNumber(uchar(c)) || c == '/' || c == '_' || c == '-' || c == '+'))
            return false;
    return true;
}

} // namespace

QByteArray XASystemTimeZone::zoneIdOf(const Paths &paths)
{
    const QByteArray local = bytesOf(paths.localtime);
    if (!local.startsWith("TZif"))
        return QByteArray();
    QList<QByteArray> candidates;
    // The link's target below a folder named zoneinfo.
    const QFileInfo link(paths.localtime);
    if (link.isSymLink()) {
        const QString target = QDir::cleanPath(QDir(link.absolutePath()).absoluteFilePath(link.symLinkTarget()));
        const int at = target.lastIndexOf(QLatin1String("/zoneinfo/"));
        if (at >= 0)
            candidates << target.mid(at + int(qstrlen("/zoneinfo/"))).toUtf8();
    }
    // The name the system keeps beside it.
    const QByteArray named = bytesOf(paths.timezone);
    candidates << named.left(named.indexOf('\n')).trimmed();
    for (const QByteArray &id : qAsConst(candidates))
        if (plausibleId(id) && bytesOf(paths.zoneinfo + QLatin1Char('/') + QString::fromUtf8(id)) == local)
            return id;
    return QByteArray();
}

bool XASystemTimeZone::pin()
{
    return pin(Paths());
}

bool XASystemTimeZone::pin(const Paths &paths)
{
    if (qEnvironmentVariableIsSet("TZ"))
        return false;
    const QByteArray id = zoneIdOf(paths);
    if (id.isEmpty())
        return false;
    qputenv("TZ", ':' + id);
    tzset();
    pinnedId() = id;
    return true;
}

bool XASystemTimeZone::pinned()
{
    return !pinnedId().isEmpty();
}

XASystemTimeZone::XASystemTimeZone(QObject *parent) : XASystemTimeZone(Paths(), parent) {}

XASystemTimeZone::XASystemTimeZone(const Paths &paths, QObject *parent) : QObject(parent), _paths(paths)
{
    if (!pinned())
        return;
    _watcher = new QFileSystemWatcher(this);
    _watcher->addPath(QFileInfo(_paths.localtime).absolutePath());
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, [this]() { refresh(); });
}

bool XASystemTimeZone::refresh()
{
    // Only the zone pin() named is kept up to date; a TZ set since (by the
    // user's own code or a test) stays.
    if (!pinned() || qgetenv("TZ") != ':' + pinnedId())
        return false;
    const QByteArray id = zoneIdOf(_paths);
    // A zone no id names: the C library reads the file itself (Qt takes
    // ":/etc/localtime" for "the system's zone" as well).
    const QByteArray value = ':' + (id.isEmpty() ? QFile::encodeName(_paths.localtime) : id);
    if (value.mid(1) == pinnedId())
        return false;
    qputenv("TZ", value);
    tzset();
    pinnedId() = value.mid(1);
    emit zoneChanged(id);
    return true;
}
