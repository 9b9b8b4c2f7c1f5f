/*
 * Runs one piece of work on an SQLite connection made for it on the calling thread, and takes that
 * connection down again within the same call. A process-wide counter gives each run its own
 * connection name, so two workers with the same prefix do not meet on one connection.
 */
#include "store/XADBWorkerConnection.h"

#include "core/XADebug.h"
#include "store/XADBShutdown.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

bool XADBWorkerConnection::run(const QString &prefix, const QString &file,
                               const std::function<void(QSqlDatabase)> &work, int pageCacheKiB)
{
    static QAtomicInt counter;
    const QString name = prefix + QString::number(counter.fetchAndAddRelaxed(1));
    bool opened = false;
    XADBShutdown::Worker worker;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Waits while the window's connection writes, rather than failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
        opened = db.open();
        if (opened && pageCacheKiB > 0) {
            QSqlQuery pragma(db);
            // A negative cache_size counts KiB, a positive one pages: 512 becomes -512, half a
            // MiB.
            pragma.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(pageCacheKiB));
        }
        if (opened)
            work(db);
        else
            xaDebug() << prefix << "no connection:" << db.lastError().text();
        db.close();
    }
    // Must stay outside the block above: Qt wants no QSqlDatabase copy or query left when a
    // connection is removed. For the same reason work must not keep db beyond its return.
    QSqlDatabase::removeDatabase(name);
    return opened;
}
