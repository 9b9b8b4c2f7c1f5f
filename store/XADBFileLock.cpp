#include "store/XADBFileLock.h"

#include "core/XADebug.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

namespace {
struct Held
{
    QString database;
    std::unique_ptr<QLockFile> lock;
};

Held &held()
{
    // Freed at exit, which removes the lock file.
    static Held h;
    return h;
}
} // namespace

QString XADBFileLock::lockFileFor(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock");
}

bool XADBFileLock::acquire(const QString &databasePath, QString *why)
{
    if (databasePath.isEmpty() || databasePath == QLatin1String(":memory:"))
        return true;
    const QString database = QFileInfo(databasePath).absoluteFilePath();
    Held &h = held();
    if (h.lock && h.database == database)
        return true;
    auto lock = std::make_unique<QLockFile>(lockFileFor(database));
    // Only a living process holds it; a lock of an ended one is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString app;
            lock->getLockInfo(&pid, &host, &app);
            xaDebug() << "XADBFileLock: held by" << pid << host << app << database;
            if (why)
                *why = QCoreApplication::translate("DBHandler",
                                                   "The database \"%1\" is in use by another Quenmark (process %2 on "
                                                   "%3). Close it, or open that Quenmark's window, and try again.")
                           .arg(database)
                           .arg(pid)
                           .arg(host.isEmpty() ? QStringLiteral("this computer") : host);
            return false;
        }
        // A folder that takes no lock file (read-only media): nothing to
        // guard writes with, and SQLite refuses writes there anyway.
        xaDebug() << "XADBFileLock: no lock file possible beside" << database << lock->error();
        h.lock.reset();
        h.database.clear();
        return true;
    }
    h.lock = std::move(lock);
    h.database = database;
    return true;
}

void XADBFileLock::release()
{
    Held &h = held();
    h.lock.reset();
    h.database.clear();
}

QString XADBFileLock::lockedDatabase()
{
    return held().database;
}
