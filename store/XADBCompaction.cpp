#include "store/XADBCompaction.h"

#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBRowReader.h"
#include "store/XADBWriteGuard.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <sqlite3.h>

namespace {

// How long a statement of the window waits for a lock before it fails (the
// busy timeout the connection builder gives MASTER).
const int kWindowBusyTimeoutMs = 5000;

struct State {
    QMutex mutex;                 // guards running and the window's file name
    QList<sqlite3 *> running;     // handles of vacuums under way
    QString windowFile;
    sqlite3 *window = nullptr;    // the handle the window's handler is on
    QMutex serial;                // one compaction at a time
    QAtomicInt generation;        // moved on by stopAll()
    QAtomicInt givenWay;
    QAtomicInt quietMs = 2000;
    QElapsedTimer clock;
    std::atomic<qint64> lastLockMet{-1000000};

    State() { clock.start(); }
};

State &state()
{
    static State s;
    return s;
}

void interruptRunning()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    for (sqlite3 *h : qAsConst(s.running))
        sqlite3_interrupt(h);
}

// MASTER's busy handler: a vacuum holding the lock is interrupted; otherwise
// the wait is that of SQLite's busy timeout, and giving up is told.
int windowBusyHandler(void *, int count)
{
    State &s = state();
    s.lastLockMet = s.clock.elapsed();
    interruptRunning();
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static const int totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    const int last = int(sizeof(delays) / sizeof(delays[0])) - 1;
    int delay;
    int prior;
    if (count <= last) {
        delay = delays[count];
        prior = totals[count];
    } else {
        delay = delays[last];
        prior = totals[last] + delay * (count - last);
    }
    if (prior + delay > kWindowBusyTimeoutMs) {
        delay = kWindowBusyTimeoutMs - prior;
        if (delay <= 0) {
            QString file;
            {
                QMutexLocker lock(&s.mutex);
                file = s.windowFile;
            }
            XADBWriteGuard *guard = XADBWriteGuard::instance();
            QMetaObject::invokeMethod(guard, [guard, file]() { guard->noteLockedOut(file); }, Qt::QueuedConnection);
            return 0;
        }
    }
    sqlite3_sleep(delay);
    return 1;
}

bool stopped(int generation)
{
    return state().generation.loadAcquire() != generation;
}

// Waits until the window has met no lock for the quiet time.
void waitForQuiet(int generation)
{
    State &s = state();
    for (;;) {
        if (stopped(generation))
            return;
        const qint64 since = s.clock.elapsed() - s.lastLockMet.load();
        const qint64 quiet = s.quietMs.loadAcquire();
        if (since >= quiet)
            return;
        QThread::msleep(ulong(qBound<qint64>(5, quiet - since, 100)));
    }
}

// Copies the write-ahead log into the file without the write lock (the file
// shrinks once every frame is in it), then empties the log if that can be
// done at once: emptying it takes the write lock and waits for readers.
void copyLogIntoFile(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        xaDebug() << "compaction: checkpoint failed:" << query.lastError().text();
    query.finish();
    int previous = 0;
    if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
        previous = query.value(0).toInt();
    query.finish();
    query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    query.finish();
    if (query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && query.next())
        xaDebug() << "compaction: log emptied:" << (query.value(0).toInt() == 0);
    query.finish();
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(previous));
}

} // namespace

bool XADBCompaction::compact(QSqlDatabase db)
{
    State &s = state();
    const int generation = s.generation.loadAcquire();
    QMutexLocker serial(&s.serial);
    sqlite3 *h = XADBRowReader::nativeHandle(db);
    if (!h) {
        QSqlQuery query(db);
        const bool ok = query.exec(QStringLiteral("vacuum"));
        if (!ok)
            xaDebug() << "compaction failed:" << query.lastError().text();
        return ok;
    }
    {
        QMutexLocker lock(&s.mutex);
        s.running << h;
    }
    bool ok = false;
    for (int attempt = 1;; ++attempt) {
        if (stopped(generation)) {
            xaDebug() << "compaction stopped";
            break;
        }
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("vacuum"))) {
            ok = true;
            break;
        }
        const QSqlError error = query.lastError();
        if (DBHandler::sqliteResultCode(error) != SQLITE_INTERRUPT) {
            xaDebug() << "compaction failed:" << error.text();
            break;
        }
        if (stopped(generation)) {
            xaDebug() << "compaction stopped";
            break;
        }
        s.givenWay.ref();
        xaDebug() << "compaction gave way to a write of the window, attempt" << attempt;
        if (attempt >= maxAttempts()) {
            xaDebug() << "compaction left for later: the window kept writing";
            break;
        }
        waitForQuiet(generation);
    }
    {
        QMutexLocker lock(&s.mutex);
        s.running.removeAll(h);
    }
    if (ok)
        copyLogIntoFile(db);
    return ok;
}

void XADBCompaction::installOnWindowConnection(QSqlDatabase db)
{
    sqlite3 *h = XADBRowReader::nativeHandle(db);
    if (!h)
        return;
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.windowFile = db.databaseName();
        s.window = h;
    }
    sqlite3_busy_handler(h, windowBusyHandler, nullptr);
}

int XADBCompaction::busyWaitMilliseconds(QSqlDatabase db)
{
    sqlite3 *h = XADBRowReader::nativeHandle(db);
    if (!h)
        return 0;
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.window == h)
            return kWindowBusyTimeoutMs;
    }
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
        return query.value(0).toInt();
    return 0;
}

void XADBCompaction::stopAll()
{
    State &s = state();
    s.generation.ref();
    interruptRunning();
}

int XADBCompaction::timesGivenWay()
{
    return state().givenWay.loadAcquire();
}

int XADBCompaction::quietMilliseconds()
{
    return state().quietMs.loadAcquire();
}

void XADBCompaction::setQuietMilliseconds(int milliseconds)
{
    state().quietMs.storeRelease(qMax(0, milliseconds));
}

int XADBCompaction::maxAttempts()
{
    return 20;
}
