#pragma once
// Keeps the program from writing on when the disk under the MASTER database
// fails. When a commit on MASTER ends in a disk error (SQLITE_IOERR) or a
// full disk (SQLITE_FULL), or the test write at open does:
//   - writes stop at once: MASTER is reopened with "PRAGMA query_only", so
//     every later write fails without touching the disk;
//   - the user is told once, through the message sink, naming the file and
//     whether the disk is full or reported an error;
//   - masterReopened() asks the views to read their rows again, so what the
//     program shows is what the file holds (a commit whose sync failed may
//     or may not be in the file);
//   - a test write is tried every retryInterval(); when it succeeds, writes
//     resume (writesResumed()).
// A file found damaged (XADBIntegrityCheck) is held the same way, for good:
// MASTER is opened again read-only, so no write reaches the file, and no
// test write is tried, until another file is opened.
// GUI thread only, like MASTER.
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QTimer>

class XADBWriteGuard : public QObject
{
    Q_OBJECT
public:
    static XADBWriteGuard *instance();

    // Whether writes to MASTER are stopped.
    bool writesSuspended() const;
    // The text the user was (or will be) told; empty while writing works.
    QString suspensionText() const;

    // Looks at a failed commit (or write) on db: a disk error or full disk
    // on MASTER stops the writes. Other errors and connections are ignored.
    void noteFailure(QSqlDatabase db, const QSqlError &error);
    // Writes a test change on db (MASTER) and commits it; a disk error or
    // full disk stops the writes as above. True when the write succeeded.
    bool checkWritable(QSqlDatabase db);

    // A new MASTER is being opened: the state of the old one is dropped, and
    // failures are left to the open (which reports them) until watch().
    void beginOpen();
    void watch();

    // MASTER's file is damaged: it is opened again read-only and writes stay
    // stopped until another file is opened (beginOpen). text says why; the
    // caller tells the user.
    void holdDamagedFile(const QString &text);
    bool fileDamaged() const;

    int retryInterval() const;
    void setRetryInterval(int milliseconds);

    // A statement of MASTER waited its busy timeout for a lock held by
    // another connection and failed: the user is told that the change was
    // not saved (once in a while, not for every statement), and the views
    // read their rows again (masterReopened), so they show what the file holds.
    void noteLockedOut(const QString &path);

    // Whether an error is one of the disk's (SQLITE_IOERR or SQLITE_FULL).
    static bool isDiskError(const QSqlError &error);

signals:
    void writesSuspended(const QString &text);
    void writesResumed();
    // MASTER was closed and opened again, or a write of it failed: views
    // read their rows anew.
    void masterReopened();

private:
    XADBWriteGuard();
    void suspend(const QString &path, const QSqlError &error);
    void reopenMaster();
    void retry();
    // The test write itself, with its error.
    static bool testWrite(QSqlDatabase db, QSqlError *error);
    bool runTestWrite(QSqlDatabase db, QSqlError *error);

    bool _suspended = false;
    bool _reopenQueued = false;
    bool _testing = false;
    bool _watching = true;
    bool _damaged = false;
    bool _lockedOutReloadQueued = false;
    qint64 _lockedOutToldAt = -1;
    QString _text;
    QTimer _retryTimer;
};
