// The database file alone holds every committed change after the close's
// checkpoint, also while a statement of MASTER still holds a read open;
// the wait for worker connections is bounded; a backup made inside a
// transaction holds what the write-ahead log holds and nothing uncommitted.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "store/XADBHelper.h"
#include "store/XADBShutdown.h"
#include "store/XADBTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Adds count tasks named prefix + number to the Inbox through MASTER.
bool addTasks(const QString &prefix, int count)
{
    QSqlQuery q(QSqlDatabase::database("MASTER"));
    q.prepare("insert into aiitems (uid, name, aiprojects_uid) values (?, ?, 'GLOBAL INBOX')");
    for (int i = 0; i < count; ++i) {
        q.addBindValue(prefix + QString::number(i) + "-uid");
        q.addBindValue(prefix + QString::number(i));
        if (!q.exec())
            return false;
    }
    return true;
}

// Puts what opening wrote (schema, fixed rows) into the file and turns the
// automatic checkpoint off: from now on writes stay in the log.
void keepWritesInTheLog(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    q.exec("PRAGMA wal_autocheckpoint = 0");
}

// The tasks named with prefix in a copy of the database file alone (no
// -wal, no -shm beside it); -1 when the copy cannot be read.
int tasksInCopyOfFileAlone(const QString &file, const QString &prefix)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.qdb");
    if (!QFile::copy(file, copy))
        return -1;
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
        db.setDatabaseName(copy);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare("select count(*) from aiitems where name like ?");
            q.addBindValue(prefix + "%");
            if (q.exec() && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("copy");
    return count;
}

} // namespace

class TestDBShutdown : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkpointPutsTheLogIntoTheFile_data();
    void checkpointPutsTheLogIntoTheFile();
    void checkpointLeavesAnOpenTransaction();
    void readerElsewhereDoesNotHoldUpTheQuit();
    void closeMasterRemovesTheLog();
    void workerWaitIsBounded();
    void backupInsideATransaction();
};

void TestDBShutdown::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
}

void TestDBShutdown::cleanup()
{
    TestDatabase::closeMaster();
}

void TestDBShutdown::checkpointPutsTheLogIntoTheFile_data()
{
    QTest::addColumn<bool>("readOpen");
    QTest::newRow("no statement open") << false;
    QTest::newRow("a read left half-way") << true;
}

// Writes wait in the log (no automatic checkpoint); a copy of the file
// alone lacks them until the close's checkpoint puts them into the file.
void TestDBShutdown::checkpointPutsTheLogIntoTheFile()
{
    QFETCH(bool, readOpen);
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    keepWritesInTheLog(db);
    QVERIFY(addTasks("quit-", 79));
    const QString file = TestDatabase::masterPath();
    QCOMPARE(tasksInCopyOfFileAlone(file, "quit-"), 0);
    QVERIFY(QFileInfo(file + "-wal").size() > 0);

    // A read stepped once and not read to its end keeps a read open.
    QSqlQuery reading(db);
    reading.setForwardOnly(true);
    if (readOpen) {
        QVERIFY(reading.exec("select name from aiitems"));
        QVERIFY(reading.next());
    }
    const XADBShutdown::Outcome o = XADBShutdown::checkpoint(db);
    QVERIFY2(o.ok, qPrintable(o.error));
    QCOMPARE(o.busy, 0);
    QCOMPARE(o.statementsReset, readOpen ? 1 : 0);
    QCOMPARE(tasksInCopyOfFileAlone(file, "quit-"), 79);
    QCOMPARE(QFileInfo(file + "-wal").size(), 0); // TRUNCATE: the log is empty
}

// Uncommitted changes are not the file's: nothing is done, and the reason
// is given.
void TestDBShutdown::checkpointLeavesAnOpenTransaction()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    XADBTransaction transaction(db);
    QVERIFY(transaction.isActive());
    QVERIFY(addTasks("open-", 3));
    const XADBShutdown::Outcome o = XADBShutdown::checkpoint(db);
    QVERIFY(!o.ok);
    QVERIFY(o.error.contains("transaction"));
    QVERIFY(transaction.rollback());
}

// Another connection still reading (a worker past its wait): the
// checkpoint copies every frame its read allows, waits no longer than
// asked, and tells that the log could not be emptied.
void TestDBShutdown::readerElsewhereDoesNotHoldUpTheQuit()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    keepWritesInTheLog(db);
    QVERIFY(addTasks("late-", 30));
    const QString file = TestDatabase::masterPath();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "reader");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery reading(other);
        reading.setForwardOnly(true);
        QVERIFY(reading.exec("select name from aiitems"));
        QVERIFY(reading.next()); // a read open, begun after the writes
        const XADBShutdown::Outcome o = XADBShutdown::checkpoint(db, 100);
        QCOMPARE(o.busy, 1);
        QVERIFY(o.logFrames > 0);
        QCOMPARE(o.checkpointedFrames, o.logFrames);
        QVERIFY2(o.ok, qPrintable(o.error)); // every frame is in the file
        QCOMPARE(tasksInCopyOfFileAlone(file, "late-"), 30);
        reading.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase("reader");
    // Once the reader is gone the log is emptied.
    const XADBShutdown::Outcome after = XADBShutdown::checkpoint(db);
    QCOMPARE(after.busy, 0);
    QCOMPARE(QFileInfo(file + "-wal").size(), 0);
}

// The end of the run: the log goes into the file and is removed with the
// connection.
void TestDBShutdown::closeMasterRemovesTheLog()
{
    keepWritesInTheLog(QSqlDatabase::database("MASTER"));
    QVERIFY(addTasks("end-", 12));
    const QString file = TestDatabase::masterPath();
    const XADBShutdown::Outcome o = XADBShutdown::closeMaster();
    QVERIFY2(o.ok, qPrintable(o.error));
    QVERIFY(o.closed);
    QVERIFY(!QSqlDatabase::database("MASTER", false).isOpen());
    QVERIFY(!QFileInfo::exists(file + "-wal"));
    QCOMPARE(tasksInCopyOfFileAlone(file, "end-"), 12);
}

// A worker connection still at work is waited for up to the limit and
// counted as left; once it ends the wait returns at once.
void TestDBShutdown::workerWaitIsBounded()
{
    QCOMPARE(XADBShutdown::activeWorkers(), 0);
    QSemaphore started, release;
    QThread *thread = QThread::create([&]() {
        XADBShutdown::Worker worker;
        started.release();
        release.acquire();
    });
    thread->start();
    started.acquire();
    QCOMPARE(XADBShutdown::activeWorkers(), 1);
    QVERIFY(!XADBShutdown::waitForWorkers(50));
    const XADBShutdown::Outcome busy = XADBShutdown::checkpointMaster(50);
    QCOMPARE(busy.workersLeft, 1);
    QVERIFY(busy.ok); // the worker held no read: the file still gets the log
    release.release();
    QVERIFY(XADBShutdown::waitForWorkers(60000));
    QVERIFY(thread->wait(60000));
    delete thread;
    QCOMPARE(XADBShutdown::activeWorkers(), 0);
}

// A backup while MASTER is inside a transaction: every committed change
// (still in the log) is in it, the open transaction's are not.
void TestDBShutdown::backupInsideATransaction()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    keepWritesInTheLog(db);
    QVERIFY(addTasks("kept-", 20));
    QTemporaryDir dir;
    const QString target = dir.filePath("backup.qdb");
    {
        XADBTransaction transaction(db);
        QVERIFY(transaction.isActive());
        QVERIFY(addTasks("pending-", 5));
        QVERIFY(XADBHelper::writeBackupCopy(db, target));
        QVERIFY(transaction.rollback());
    }
    QCOMPARE(tasksInCopyOfFileAlone(target, "kept-"), 20);
    QCOMPARE(tasksInCopyOfFileAlone(target, "pending-"), 0);
}

QUENMARK_TEST_MAIN(TestDBShutdown)
#include "tst_dbshutdown.moc"
