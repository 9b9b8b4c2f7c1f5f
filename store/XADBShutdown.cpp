#include "store/XADBShutdown.h"
#include "store/XADBFileLock.h"

#include "core/XADebug.h"
#include "store/XADBCompaction.h"
#include "store/XADBRowReader.h"
#include "store/XADBTransaction.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QWaitCondition>
#include <sqlite3.h>

namespace {

struct WorkerCount {
    QMutex mutex;
    QWaitCondition ended;
    int count = 0;
};

WorkerCount &workers()
{
    static WorkerCount w;
    return w;
}

// Runs one statement on the raw connection and gives its first row's
// integer columns (at most three); false when it failed (error set).
bool runForRow(sqlite3 *h, const char *sql, int *values, int count, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            for (int i = 0; i < count; ++i)
                values[i] = sqlite3_column_int(stmt, i);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK && error)
        *error = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

QString journalMode(sqlite3 *h)
{
    QString mode;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA journal_mode", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower();
    sqlite3_finalize(stmt);
    return mode;
}

const QString kMaster = QStringLiteral("MASTER");

} // namespace

XADBShutdown::Worker::Worker()
{
    WorkerCount &w = workers();
    QMutexLocker lock(&w.mutex);
    ++w.count;
}

XADBShutdown::Worker::~Worker()
{
    WorkerCount &w = workers();
    QMutexLocker lock(&w.mutex);
    --w.count;
    w.ended.wakeAll();
}

int XADBShutdown::activeWorkers()
{
    WorkerCount &w = workers();
    QMutexLocker lock(&w.mutex);
    return w.count;
}

bool XADBShutdown::waitForWorkers(int timeoutMs)
{
    WorkerCount &w = workers();
    QMutexLocker lock(&w.mutex);
    QDeadlineTimer deadline(qMax(0, timeoutMs));
    while (w.count > 0) {
        if (!w.ended.wait(&w.mutex, deadline))
            break;
    }
    return w.count == 0;
}

XADBShutdown::Outcome XADBShutdown::checkpoint(QSqlDatabase db, int timeoutMs)
{
    Outcome o;
    if (!db.isValid() || !db.isOpen()) {
        o.error = QStringLiteral("the connection is not open");
        return o;
    }
    if (db.driverName() != QLatin1String("QSQLITE")) {
        o.ok = true; // a database server keeps its own files
        return o;
    }
    sqlite3 *h = XADBRowReader::nativeHandle(db);
    if (!h) {
        o.error = QStringLiteral("no SQLite handle");
        return o;
    }
    const char *file = sqlite3_db_filename(h, "main");
    if (!file || !*file) {
        o.ok = true; // a database in memory has no file
        return o;
    }
    if (journalMode(h) != QLatin1String("wal")) {
        o.ok = true; // a rollback journal leaves every commit in the file
        return o;
    }
    if (sqlite3_db_readonly(h, "main") == 1) {
        o.error = QStringLiteral("the connection is read-only");
        return o;
    }
    if (!sqlite3_get_autocommit(h) || XADBTransaction::depthForConnection(db.connectionName()) > 0) {
        o.error = QStringLiteral("a transaction is open");
        return o;
    }
    // A statement stepped but not read to its end keeps a read open, and a
    // read of this connection stops the checkpoint. At the close no caller
    // reads on: every such statement is reset (it stays prepared).
    for (sqlite3_stmt *stmt = sqlite3_next_stmt(h, nullptr); stmt; stmt = sqlite3_next_stmt(h, stmt)) {
        if (sqlite3_stmt_busy(stmt)) {
            sqlite3_reset(stmt);
            ++o.statementsReset;
        }
    }
    // Other connections' reads and writes are waited for, bounded.
    int previousTimeout = 0;
    runForRow(h, "PRAGMA busy_timeout", &previousTimeout, 1, nullptr);
    sqlite3_busy_timeout(h, qMax(0, timeoutMs));
    int row[3] = {-1, -1, -1};
    const bool ran = runForRow(h, "PRAGMA wal_checkpoint(TRUNCATE)", row, 3, &o.error);
    if (db.connectionName() == kMaster)
        XADBCompaction::installOnWindowConnection(db);
    else
        sqlite3_busy_timeout(h, previousTimeout);
    if (!ran)
        return o;
    o.busy = row[0];
    o.logFrames = row[1];
    o.checkpointedFrames = row[2];
    // Complete (busy 0: the log is empty now), or held up only in emptying
    // the log after every frame was copied into the file.
    o.ok = o.busy == 0 || (o.logFrames >= 0 && o.checkpointedFrames == o.logFrames);
    if (!o.ok)
        o.error = QStringLiteral("busy: %1 of %2 frames copied").arg(o.checkpointedFrames).arg(o.logFrames);
    return o;
}

XADBShutdown::Outcome XADBShutdown::checkpointMaster(int timeoutMs)
{
    // A compaction under way is rolled back rather than waited for.
    XADBCompaction::stopAll();
    const bool idle = waitForWorkers(timeoutMs);
    const int left = idle ? 0 : activeWorkers();
    if (!idle)
        xaDebug() << "database close: worker connections still busy:" << left;
    Outcome o = checkpoint(QSqlDatabase::database(kMaster, false), timeoutMs);
    o.workersLeft = left;
    xaDebug() << "database checkpoint:" << (o.ok ? "complete" : "incomplete") << "busy" << o.busy << "log"
              << o.logFrames << "checkpointed" << o.checkpointedFrames << "statements reset" << o.statementsReset
              << o.error;
    return o;
}

XADBShutdown::Outcome XADBShutdown::closeMaster(int timeoutMs)
{
    if (!QSqlDatabase::contains(kMaster)) {
        Outcome none;
        none.ok = true;
        return none;
    }
    QSqlDatabase db = QSqlDatabase::database(kMaster, false);
    if (!db.isOpen()) {
        Outcome none;
        none.ok = true;
        return none;
    }
    Outcome o = checkpointMaster(timeoutMs);
    const QString errorBefore = db.lastError().text();
    db.close();
    // The driver reports a close SQLite refused (a statement left open).
    o.closed = !db.isOpen() && db.lastError().text() == errorBefore;
    if (!o.closed)
        xaDebug() << "database close:" << db.lastError().text();
    else
        XADBFileLock::release();   // the file is free for another program now
    return o;
}
