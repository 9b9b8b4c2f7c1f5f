/*
 * Runs a write job on a pool thread or directly on master, and returns only once it has ended, so
 * work may refer to the caller's locals. On the worker path work is in another thread and must use
 * only the connection handed to it.
 */
#include "store/XADBBackgroundWrite.h"

#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"
#include "store/XADBWorkerConnection.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

bool XADBBackgroundWrite::usesWorker(QSqlDatabase master)
{
    const QString file = master.databaseName();
    return master.isOpen() && master.driverName() == QLatin1String("QSQLITE") && !file.isEmpty()
        && file != QLatin1String(":memory:") && !file.startsWith(QLatin1String("file::memory:"))
        && !file.contains(QLatin1String("mode=memory"))
        && XADBTransaction::depthForConnection(master.connectionName()) == 0;
}

bool XADBBackgroundWrite::run(QSqlDatabase master, const std::function<bool(QSqlDatabase)> &work)
{
    if (!usesWorker(master))
        return work(master);
    const QString file = master.databaseName();
    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    // The file name crosses over, not master: a QSqlDatabase may be used only in the thread that
    // created it.
    watcher.setFuture(QtConcurrent::run([file, work]() {
        bool result = false;
        XADBWorkerConnection::run(QStringLiteral("WRITE"), file, [&result, &work](QSqlDatabase db) {
            DBHandler::prepareSQLiteConnection(db);
            result = work(db);
        });
        return result;
    }));
    // The window's events go on meanwhile (its progress, redraws).
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    watcher.waitForFinished();
    const bool result = watcher.result();
    xaDebug() << "XADBBackgroundWrite: done" << result;
    return result;
}
