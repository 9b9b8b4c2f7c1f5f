#pragma once
// The C library takes the system's time zone from /etc/localtime. While TZ
// is unset it looks at that file again (a stat) on every local-time
// conversion, and the date lists of a library with repeating tasks make
// hundreds of thousands of them. So the process names the system's zone in
// TZ once, by the IANA id whose zone file holds the same bytes (the zone
// the C library and Qt would read anyway), and a watch on the folder of
// /etc/localtime names the new zone when the system's zone changes, so
// local times still follow the zone of the moment. A TZ set by the user is
// left alone, and so is a system whose zone no id names.
#include <QByteArray>
#include <QObject>
#include <QString>

class QFileSystemWatcher;

class XASystemTimeZone : public QObject
{
    Q_OBJECT
public:
    struct Paths {
        QString localtime = QStringLiteral("/etc/localtime");
        QString timezone = QStringLiteral("/etc/timezone");
        QString zoneinfo = QStringLiteral("/usr/share/zoneinfo");
    };

    // The IANA id of the zone the localtime file holds: the target of the
    // symbolic link below a zoneinfo folder, else the timezone file's first
    // line; only when the zoneinfo folder's file of that id holds the same
    // bytes. Empty when nothing names it so.
    static QByteArray zoneIdOf(const Paths &paths);

    // At start, before any thread: names the system's zone in TZ when TZ is
    // unset; true when it did (only then does a watch have work to do).
    static bool pin();
    static bool pin(const Paths &paths);
    static bool pinned();

    // Watches the localtime file's folder (a change of zone replaces the
    // link) while TZ holds the zone pin() named.
    explicit XASystemTimeZone(QObject *parent = nullptr);
    explicit XASystemTimeZone(const Paths &paths, QObject *parent = nullptr);

    // Reads the system's zone again and names it in TZ when it changed;
    // true when it did.
    bool refresh();

signals:
    void zoneChanged(const QByteArray &ianaId);

private:
    Paths _paths;
    QFileSystemWatcher *_watcher = nullptr;
};
