/*
 * Stops writes to MASTER after a disk error and lets them go on once the disk takes a write again.
 * A failure enters through noteFailure() or checkWritable() and leads to suspend(), which blocks
 * writes at once and leaves closing and reopening the connection to the event loop. From then on
 * the timer calls retry(), whose test write decides whether the suspension ends. A damaged file
 * takes a path of its own, holdDamagedFile(), which the timer does not undo. An open calls
 * beginOpen() first and watch() when failures should count again. The flags have no lock, so
 * everything here belongs on one thread.
 */
#include "store/XADBWriteGuard.h"

#include "core/AppGlobals.h"
#include "core/XANotices.h"
#include "core/XADebug.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
const QString kMaster = QStringLiteral("MASTER");

void setQueryOnly(QSqlDatabase db, bool on)
{
    QSqlQuery query(db);
    if (!query.exec(on ? QStringLiteral("PRAGMA query_only = 1") : QStringLiteral("PRAGMA query_only = 0")))
        xaDebug() << "query_only failed:" << query.lastError().text();
}
} // namespace

XADBWriteGuard *XADBWriteGuard::instance()
{
    // Created on first use and not deleted, so the timer and the signal connections last until the
    // process ends.
    static XADBWriteGuard *guard = new XADBWriteGuard();
    return guard;
}

XADBWriteGuard::XADBWriteGuard()
{
    _retryTimer.setInterval(5000);
    connect(&_retryTimer, &QTimer::timeout, this, &XADBWriteGuard::retry);
}

bool XADBWriteGuard::writesSuspended() const
{
    return _suspended;
}

QString XADBWriteGuard::suspensionText() const
{
    return _text;
}

int XADBWriteGuard::retryInterval() const
{
    return _retryTimer.interval();
}

void XADBWriteGuard::setRetryInterval(int milliseconds)
{
    _retryTimer.setInterval(milliseconds);
}

bool XADBWriteGuard::isDiskError(const QSqlError &error)
{
    const int code = DBHandler::sqliteResultCode(error);
    return code == 10 || code == 13; // SQLITE_IOERR, SQLITE_FULL
}

// Clears the suspension and the damage mark together, as both belong to the file being left. With
// _watching off, noteFailure() ignores errors during the open; checkWritable() does not look at
// that flag, so its test write can still stop the writes.
void XADBWriteGuard::beginOpen()
{
    _watching = false;
    _damaged = false;
    _suspended = false;
    _text.clear();
    _retryTimer.stop();
}

void XADBWriteGuard::watch()
{
    _watching = true;
}

bool XADBWriteGuard::fileDamaged() const
{
    return _damaged;
}

// query_only goes on before the connection is closed, so writes are already refused if the
// reopening goes wrong. _damaged also makes suspend() and retry() return early; without it a later
// disk error would start the timer again, and a successful test would lift the hold.
void XADBWriteGuard::holdDamagedFile(const QString &text)
{
    _damaged = true;
    _suspended = true;
    _text = text;
    _retryTimer.stop();
    xaDebug() << "writes stopped, damaged file:" << _text;
    // The false keeps Qt from opening a closed connection as a side effect of looking it up.
    QSqlDatabase db = QSqlDatabase::database(kMaster, false);
    if (db.isValid() && db.driverName() == QLatin1String("QSQLITE")) {
        setQueryOnly(db, true);
        // Opened read-only: not even a checkpoint of the log reaches the file.
        QString options = db.connectOptions();
        // Options are separated by semicolons: "QSQLITE_BUSY_TIMEOUT=60000" becomes
        // "QSQLITE_BUSY_TIMEOUT=60000;QSQLITE_OPEN_READONLY". Qt reads them only when the
        // connection opens, hence the close before they are set.
        if (!options.contains(QLatin1String("QSQLITE_OPEN_READONLY")))
            options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("QSQLITE_OPEN_READONLY");
        db.close();
        db.setConnectOptions(options);
        if (db.open()) {
            setQueryOnly(db, true);
            QSqlQuery cache(db);
            cache.exec(DBHandler::pageCachePragma());
        } else {
            xaDebug() << "MASTER could not be reopened read-only:" << db.lastError().text();
        }
    }
    emit writesSuspended(_text);
    // The views read their rows again once the caller (an open under way)
    // has finished.
    QTimer::singleShot(0, this, [this]() { emit masterReopened(); });
}

void XADBWriteGuard::noteFailure(QSqlDatabase db, const QSqlError &error)
{
    // _testing is checked because a test write can fail with the same disk errors; runTestWrite()
    // sets it for the length of the test, and checkWritable() or retry() then acts on the returned
    // error.
    if (_testing || !_watching || db.connectionName() != kMaster || !isDiskError(error))
        return;
    suspend(db.databaseName(), error);
}

// Call this with no transaction open on db. Inside one, commit() only releases a savepoint, and
// success would say nothing about the disk. On the early returns the destructor of transaction
// rolls the work back.
bool XADBWriteGuard::testWrite(QSqlDatabase db, QSqlError *error)
{
    XADBTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.lastError();
        return false;
    }
    // Sets the file's user version to the value it has: page 1 is written
    // and synced (SQLite skips rewriting a row with identical content, but
    // not the header), and no data changes.
    QSqlQuery query(db);
    int userVersion = 0;
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        userVersion = query.value(0).toInt();
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion))) {
        *error = query.lastError();
        return false;
    }
    query.finish();
    if (!transaction.commit()) {
        *error = transaction.lastError();
        return false;
    }
    return true;
}

bool XADBWriteGuard::runTestWrite(QSqlDatabase db, QSqlError *error)
{
    // The test's own failure is judged by its caller, not by noteFailure().
    _testing = true;
    const bool ok = testWrite(db, error);
    _testing = false;
    return ok;
}

bool XADBWriteGuard::checkWritable(QSqlDatabase db)
{
    QSqlError error;
    const bool ok = runTestWrite(db, &error);
    if (!ok) {
        xaDebug() << "test write failed:" << error.text();
        if (db.connectionName() == kMaster && isDiskError(error))
            suspend(db.databaseName(), error);
    }
    return ok;
}

// The callers let only codes 10 and 13 through, so the branch that is not "full" means an I/O
// error. The first error wins: while writes are stopped, further failures change neither the text
// nor the timer and send no second signal.
void XADBWriteGuard::suspend(const QString &path, const QSqlError &error)
{
    if (_suspended || _damaged)
        return;
    _suspended = true;
    const QString name = path;
    if (DBHandler::sqliteResultCode(error) == 13) {
        _text = tr("The disk holding the database \"%1\" is full. Quenmark has stopped saving changes; the "
                   "last change was not saved. Make room on the disk: Quenmark saves again as soon as it can.")
                    .arg(name);
    } else {
        _text = tr("The disk holding the database \"%1\" reported an error while saving (%2). The disk may be "
                   "failing. Quenmark has stopped saving changes and shows what the file holds; the last "
                   "change may not have been saved. Copy your files to a safe place. Quenmark saves again "
                   "once a test write succeeds.")
                    .arg(name, DBHandler::errorReason(error));
    }
    xaDebug() << "writes suspended:" << _text;
    // No write reaches the disk from here on; the rest runs once the caller
    // has unwound.
    setQueryOnly(QSqlDatabase::database(kMaster, false), true);
    emit writesSuspended(_text);
    // Closing MASTER here would invalidate queries the caller may still be using, so it waits for
    // the event loop. The flag keeps one reopening queued even if writes resume and stop again
    // before it runs.
    if (!_reopenQueued) {
        _reopenQueued = true;
        QTimer::singleShot(0, this, &XADBWriteGuard::reopenMaster);
    }
    _retryTimer.start();
}

void XADBWriteGuard::reopenMaster()
{
    _reopenQueued = false;
    QSqlDatabase db = QSqlDatabase::database(kMaster, false);
    if (db.isValid() && db.driverName() == QLatin1String("QSQLITE")) {
        // A fresh connection reads the file as it is, also frames of a
        // commit whose sync failed, if the file kept them.
        db.close();
        if (db.open()) {
            DBHandler::prepareSQLiteConnection(db);
            // Uses the state of this moment, not that of the time of queueing: if beginOpen() has
            // cleared _suspended meanwhile, query_only goes off and the notice below is skipped.
            setQueryOnly(db, _suspended);
        } else {
            xaDebug() << "MASTER could not be reopened:" << db.lastError().text();
        }
    }
    // Sent also when the reopening failed, so listeners must cope with a closed MASTER.
    emit masterReopened();
    if (_suspended && !_text.isEmpty()) {
        XAMessageSink::Message message;
        message.text = tr("Changes Are Not Being Saved");
        message.informativeText = _text.toHtmlEscaped();
        message.confirmButton = tr("OK");
        // Told without waiting: start-up, hand-overs and a request to end
        // the program go on while the box is on screen.
        globalShowNotice(message);
    }
}

// Called by the timer, every 5000 ms unless setRetryInterval() changed it. A failed test leaves
// the timer running for another try; the other ways out stop it.
void XADBWriteGuard::retry()
{
    if (!_suspended || _damaged) {
        _retryTimer.stop();
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(kMaster, false);
    // The suspension ends here without writesResumed(), which is sent only after a successful test
    // write.
    if (!db.isOpen()) {
        // MASTER is closed: nothing is left to protect.
        _suspended = false;
        _text.clear();
        _retryTimer.stop();
        return;
    }
    // The test cannot write while query_only is on. It is lifted just for the test and put back on
    // failure before control returns to the event loop, so no other event handler runs in between.
    setQueryOnly(db, false);
    QSqlError error;
    if (!runTestWrite(db, &error)) {
        xaDebug() << "test write still fails:" << error.text();
        setQueryOnly(db, true);
        return;
    }
    xaDebug() << "test write succeeded; writes resume";
    _suspended = false;
    _text.clear();
    _retryTimer.stop();
    emit writesResumed();
}

// A lock is not a disk fault, so writes are not suspended and no timer starts. The reload and the
// box are limited separately: views are told to reload even when the box is held back.
void XADBWriteGuard::noteLockedOut(const QString &path)
{
    xaDebug() << "a statement gave up waiting for the lock of" << path;
    if (!_lockedOutReloadQueued) {
        _lockedOutReloadQueued = true;
        QTimer::singleShot(0, this, [this]() {
            _lockedOutReloadQueued = false;
            emit masterReopened();
        });
    }
    // One box for a burst of failed statements.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // -1 means nothing was told yet, so the first failure shows the box. After a box at 100000 ms,
    // a failure at 129999 stays silent and one at 130000 is told. Silent failures do not move
    // _lockedOutToldAt, so a steady run of them still brings a box from time to time.
    if (_lockedOutToldAt >= 0 && now - _lockedOutToldAt < 30000)
        return;
    _lockedOutToldAt = now;
    XAMessageSink::Message message;
    message.text = tr("A Change Was Not Saved");
    message.informativeText =
        tr("The database \"%1\" stayed in use by other work for too long, so Quenmark could not save your "
           "last change. The lists now show what the database holds; please make the change again.")
            .arg(path)
            .toHtmlEscaped();
    message.confirmButton = tr("OK");
    globalShowNotice(message);
}
