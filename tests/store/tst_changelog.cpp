// Change-log and dispatch rows written with their data statements, in one
// transaction, and the nesting transaction they rely on.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/XAClock.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"
#include "store/XASyncBaseCopy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>

namespace {
QStringList rows(const QString &sql, QSqlDatabase db = QSqlDatabase::database("MASTER", false))
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("ERROR: ") + q.lastError().text()};
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i)
            f << q.value(i).toString();
        out << f.join('|');
    }
    return out;
}

int itemCount()
{
    return TestDatabase::rowCount("aiitems");
}

bool insertItem(const QString &uid, XAPrivateCloudSyncController *cloud = nullptr)
{
    return XADBHelper::runSQLWithChangeLogOnDatabase(
        QSqlDatabase::database("MASTER", false), "insert into aiitems (uid, name) values (?, ?)",
        {uid, QStringLiteral("n ") + uid}, "INSERT", "aiitems", uid, cloud);
}
} // namespace

class TestChangeLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void forms_data();
    void forms();
    void failedStatementWritesNoRows_data();
    void failedStatementWritesNoRows();
    void rowFailureUndoesTheChange_data();
    void rowFailureUndoesTheChange();
    void nestedTransactions();
    void statementsStayPrepared();
    void bulkOperationRollsBackAsOne();
    void changeLogTimeIsUtc();
    void dispatchUsesConnectionAtCallTime();
    void workerThreadNestsOnItsOwn();
    void columnTimesNoted_data();
    void columnTimesNoted();

private:
    QSqlDatabase _db;
};

void TestChangeLog::init()
{
    _db = QSqlDatabase();
    _db = TestDatabase::openFreshMaster();
    QVERIFY(_db.isOpen());
}

void TestChangeLog::cleanup()
{
    QCOMPARE(XADBTransaction::depthForConnection("MASTER"), 0);
    XAClock::setFixedNow(QDateTime());
    _db = QSqlDatabase();
    TestDatabase::closeMaster();
}

// Every form with and without the cloud stand-in: which rows appear.
void TestChangeLog::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("withCloud");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("items");        // rows in aiitems afterwards
    QTest::addColumn<bool>("logRow");
    QTest::addColumn<bool>("dispatchRow");

    QTest::newRow("model form") << "model" << "aiitems" << "u'1" << false << true << 0 << true << false;
    QTest::newRow("model form, cloud") << "model" << "aiitems" << "u'1" << true << true << 0 << true << true;
    QTest::newRow("model form, empty uid") << "model" << "aiitems" << "" << true << true << 0 << false << false;
    QTest::newRow("model form, unknown table") << "model" << "users" << "u1" << true << false << 0 << false << false;
    QTest::newRow("on database") << "ondb" << "aiprojects" << "u1" << false << true << 0 << true << true;
    QTest::newRow("on database, empty uid") << "ondb" << "aiprojects" << "" << false << true << 0 << false << false;
    QTest::newRow("on database, unknown table") << "ondb" << "aiitems x" << "u1" << false << false << 0 << false << false;
    QTest::newRow("with log") << "withlog" << "aiitems" << "u1" << false << true << 1 << true << false;
    QTest::newRow("with log, empty uid") << "withlog" << "aiitems" << "" << false << true << 1 << false << false;
    QTest::newRow("with log, unknown table") << "withlog" << "sqlite_master" << "u1" << false << false << 0 << false << false;
    QTest::newRow("statement") << "statement" << "aiitems" << "u1" << false << true << 1 << true << false;
    QTest::newRow("statement, cloud") << "statement" << "aiitems" << "u1" << true << true << 1 << true << true;
    QTest::newRow("statement, empty uid") << "statement" << "aiitems" << "" << true << true << 1 << false << false;
    QTest::newRow("statement, unknown table") << "statement" << "aiitem" << "u1" << true << false << 0 << false << false;
}

void TestChangeLog::forms()
{
    QFETCH(QString, form);
    QFETCH(QString, table);
    QFETCH(QString, uid);
    QFETCH(bool, withCloud);
    QFETCH(bool, result);
    QFETCH(int, items);
    QFETCH(bool, logRow);
    QFETCH(bool, dispatchRow);

    XAClock::setFixedNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    RecordingCloudDispatch cloud;
    RecordingCloudDispatch *c = withCloud ? &cloud : nullptr;
    const QString change = form == "model" ? "UPDATE" : "INSERT";

    bool ok = false;
    if (form == "model") {
        ok = XADBHelper::addChangeOnTableForUID(_db, change, table, uid, c);
    } else if (form == "ondb") {
        ok = XADBHelper::addChangeOnTableForUIDOnDatabase(change, table, uid, _db);
    } else if (form == "withlog") {
        ok = XADBHelper::runSQLWithLog("insert into aiitems (uid, name) values (?, 'x')", {uid}, change, table, uid);
    } else {
        QSqlQuery q(_db);
        QVERIFY(q.prepare("insert into aiitems (uid, name) values (?, ?)"));
        q.addBindValue(uid);
        q.addBindValue("it's");
        ok = XADBHelper::execWithChangeLog(_db, q, change, table, uid, c);
    }
    QCOMPARE(ok, result);
    QCOMPARE(itemCount(), items);

    const QString expectedLog = change + "|" + table + "|" + uid + "|2024-05-06 07:08:09 +0000";
    QCOMPARE(rows("select changetype, tablename, uid, dts from aisynclog"),
             logRow ? QStringList{expectedLog} : QStringList{});
    QCOMPARE(rows("select action, tablename, uid from aisyncdispatch"),
             dispatchRow ? QStringList{change + "|" + table + "|" + uid} : QStringList{});
    if (withCloud) {
        const QList<RecordingCloudDispatch::Call> expected = dispatchRow
            ? QList<RecordingCloudDispatch::Call>{{change, table, uid}} : QList<RecordingCloudDispatch::Call>{};
        QVERIFY(cloud.calls == expected);
    }
}

// A data statement that fails leaves no change-log row, no dispatch row and
// no dispatch call.
void TestChangeLog::failedStatementWritesNoRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("no such table") << "insert into aiitemz (uid) values (?)";
    QTest::newRow("not null violated") << "insert into aiitems (uid, priority) values (?, null)";
    QTest::newRow("syntax") << "insert aiitems uid values (?)";
}

void TestChangeLog::failedStatementWritesNoRows()
{
    QFETCH(QString, sql);
    RecordingCloudDispatch cloud;
    QVERIFY(!XADBHelper::runSQLWithLog(sql, {"u1"}, "INSERT", "aiitems", "u1"));
    QVERIFY(!XADBHelper::runSQLWithChangeLogOnDatabase(_db, sql, {"u1"}, "INSERT", "aiitems", "u1", &cloud));
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 0);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 0);
    QVERIFY(cloud.calls.isEmpty());
}

// When the change-log (or dispatch) row cannot be written, the data change is
// undone too and the operation reports false: a change never goes unlogged.
void TestChangeLog::rowFailureUndoesTheChange_data()
{
    QTest::addColumn<QString>("dropTable");
    QTest::addColumn<bool>("withCloud");
    QTest::newRow("change log missing") << "aisynclog" << false;
    QTest::newRow("change log missing, cloud") << "aisynclog" << true;
    QTest::newRow("dispatch queue missing, cloud") << "aisyncdispatch" << true;
}

void TestChangeLog::rowFailureUndoesTheChange()
{
    QFETCH(QString, dropTable);
    QFETCH(bool, withCloud);
    QVERIFY(QSqlQuery(_db).exec("drop table " + dropTable));
    RecordingCloudDispatch cloud;

    QVERIFY(!insertItem("u1", withCloud ? &cloud : nullptr));
    QCOMPARE(itemCount(), 0);
    if (!withCloud) {
        QVERIFY(!XADBHelper::runSQLWithLog("insert into aiitems (uid) values ('u2')", "INSERT", "aiitems", "u2"));
        QCOMPARE(itemCount(), 0);
    }
    if (dropTable == "aisyncdispatch") {
        QCOMPARE(TestDatabase::rowCount("aisynclog"), 0);
        QCOMPARE(cloud.calls.size(), 1);
    }
    // The connection is usable afterwards (no transaction left open).
    QVERIFY(QSqlQuery(_db).exec("insert into aiitems (uid) values ('plain')"));
    QCOMPARE(itemCount(), 1);
}

void TestChangeLog::nestedTransactions()
{
    {
        XADBTransaction outer(_db);
        QVERIFY(outer.isActive());
        QVERIFY(insertItem("a"));
        {
            XADBTransaction kept(_db);
            QVERIFY(insertItem("b"));
            QCOMPARE(XADBTransaction::depthForConnection("MASTER"), 2);
            QVERIFY(kept.commit());
            QVERIFY(!kept.commit()); // only once
        }
        {
            XADBTransaction undone(_db);
            QVERIFY(insertItem("c"));
            QVERIFY(undone.rollback());
        }
        {
            XADBTransaction dropped(_db); // destroyed without commit
            QVERIFY(insertItem("d"));
        }
        QCOMPARE(rows("select uid from aiitems order by uid"), (QStringList{"a", "b"}));
        QVERIFY(outer.commit());
    }
    QCOMPARE(rows("select uid from aiitems order by uid"), (QStringList{"a", "b"}));
    QCOMPARE(rows("select uid from aisynclog order by uid"), (QStringList{"a", "b"}));
    {
        XADBTransaction outer(_db);
        QVERIFY(insertItem("e"));
        XADBTransaction inner(_db);
        QVERIFY(insertItem("f"));
        QVERIFY(inner.commit());
        // outer destroyed uncommitted: the committed inner level goes too
    }
    QCOMPARE(rows("select uid from aiitems order by uid"), (QStringList{"a", "b"}));
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 2);

    // Committed work is on the file: another connection sees it.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
        other.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(other.open());
        QCOMPARE(rows("select uid from aiitems order by uid", other), (QStringList{"a", "b"}));
        other.close();
    }
    QSqlDatabase::removeDatabase("OTHER");

    // A commit while a read on the same connection is still being stepped.
    {
        QSqlQuery reading(_db);
        QVERIFY(reading.exec("select uid from aiprojects"));
        QVERIFY(reading.next());
        XADBTransaction t(_db);
        QVERIFY(insertItem("g"));
        QVERIFY(t.commit());
        QVERIFY(reading.next());
    }
    QCOMPARE(itemCount(), 3);

    XADBTransaction closed{QSqlDatabase()};
    QVERIFY(!closed.isActive());
    QVERIFY(!closed.commit());
}

// Statements are prepared once and borrowed again by text: on the window's
// thread from one command to the next (within a bound), on other threads
// while a transaction is open. The same text in use runs apart; a kept
// statement holds no read open, and is prepared again on a connection opened
// anew.
void TestChangeLog::statementsStayPrepared()
{
    RecordingCloudDispatch cloud;
    QVERIFY(insertItem("outside", &cloud));
    const int keptOutside = XADBStatementCache::size("MASTER");
    QVERIFY(keptOutside > 0); // kept on the window's thread without a transaction
    {
        XADBTransaction bulk(_db);
        QVERIFY(insertItem("a", &cloud));
        const int kept = XADBStatementCache::size("MASTER");
        QVERIFY(kept >= keptOutside);
        for (int i = 0; i < 20; ++i)
            QVERIFY(insertItem(QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), &cloud));
        QCOMPARE(XADBStatementCache::size("MASTER"), kept); // the same statements again

        // A statement that fails (no priority) leaves the kept one usable.
        const QString sql = QStringLiteral("insert into aiprojects (uid, name, task_priority) values (?, ?, ?)");
        QVERIFY(XADBStatement(_db, sql).exec({"p1", "one", "1"}));
        QVERIFY(!XADBStatement(_db, "insert into aiitems (uid, priority) values (?, ?)")
                     .exec({"bad", QVariant(QVariant::String)}));
        QVERIFY(!XADBStatement(_db, "insert into aiitems (uid, priority) values (?, ?)")
                     .exec({"bad", QVariant(QVariant::String)}));
        QVERIFY(XADBStatement(_db, "insert into aiitems (uid, priority) values (?, ?)").exec({"n99", 1}));
        QVERIFY(XADBStatement(_db, sql).exec({"p2", "two", "2"}));

        // Read row by row while the same text runs to the end inside: both see every row.
        const QString read = QStringLiteral("select uid from aiitems where uid like ? order by uid");
        XADBStatement outer(_db, read);
        QVERIFY(outer.exec({"n0%"}));
        QStringList outerRows;
        while (outer.query().next()) {
            outerRows << outer.query().value(0).toString();
            XADBStatement inner(_db, read);
            QVERIFY(inner.exec({"n1%"}));
            int innerRows = 0;
            while (inner.query().next())
                ++innerRows;
            QCOMPARE(innerRows, 10);
            QVERIFY(inner.query().lastQuery() == read);
        }
        QCOMPARE(outerRows.size(), 10);
        QCOMPARE(outerRows.first(), QStringLiteral("n00"));
        QCOMPARE(outerRows.last(), QStringLiteral("n09"));
        QVERIFY(bulk.commit());
    }
    QVERIFY(XADBStatementCache::size("MASTER") >= keptOutside); // still kept on the window's thread
    QCOMPARE(itemCount(), 23);
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 22);
    QCOMPARE(rows("select uid from aisyncdispatch where uid like 'n%' order by id").size(), 20);
    QCOMPARE(rows("select name from aiprojects where uid in ('p1', 'p2') order by uid"),
             (QStringList{"one", "two"}));

    // A kept statement holds no read open: another connection writes, and
    // the next reading through the kept statement sees it.
    const QString count = QStringLiteral("select count(*) from aiitems where uid like ?");
    const auto countThroughKept = [&]() {
        XADBStatement statement(_db, count);
        return statement.exec({"n%"}) && statement.query().next() ? statement.query().value(0).toInt() : -1;
    };
    QCOMPARE(countThroughKept(), 21);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
        other.setDatabaseName(TestDatabase::masterPath());
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        QVERIFY(other.open());
        QSqlQuery write(other);
        QVERIFY2(write.exec("insert into aiitems (uid, name) values ('n98', 'from elsewhere')"),
                 qPrintable(write.lastError().text()));
        other.close();
    }
    QSqlDatabase::removeDatabase("OTHER");
    QCOMPARE(countThroughKept(), 22);

    // The connection closed and opened again: the statements are prepared anew.
    _db.close();
    QVERIFY(_db.open());
    QCOMPARE(countThroughKept(), 22);
    QVERIFY(insertItem("again", &cloud));
    QCOMPARE(rows("select name from aiitems where uid='again'"), QStringList{"n again"});

    // Many different texts: no more than the bound is kept.
    for (int i = 0; i < XADBStatementCache::maxKept() + 20; ++i)
        QVERIFY(XADBStatement(_db, QStringLiteral("select %1").arg(i)).exec({}));
    QVERIFY(XADBStatementCache::size("MASTER") <= XADBStatementCache::maxKept());

    // A connection of the window's thread closed and removed: the next
    // connection seen lets its kept statements go.
    {
        QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "SIDE");
        side.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(side.open());
        QVERIFY(XADBStatement(side, count).exec({"n%"}));
        QCOMPARE(XADBStatementCache::size("SIDE"), 1);
        side.close();
    }
    QSqlDatabase::removeDatabase("SIDE");
    {
        QSqlDatabase next = QSqlDatabase::addDatabase("QSQLITE", "NEXT");
        next.setDatabaseName(TestDatabase::masterPath());
        QVERIFY(next.open());
        QVERIFY(XADBStatement(next, count).exec({"n%"}));
        QCOMPARE(XADBStatementCache::size("SIDE"), 0);
        QVERIFY(XADBStatementCache::size("MASTER") > 0);
        next.close();
    }
    QSqlDatabase::removeDatabase("NEXT");

    // Another thread keeps its statements only while its transaction is open.
    const QString path = TestDatabase::masterPath();
    std::atomic<int> outsideKept{-1}, insideKept{-1}, afterKept{-1};
    QThread *worker = QThread::create([&]() {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "WORKER");
            db.setDatabaseName(path);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            if (db.open()) {
                XADBStatement(db, count).exec({"n%"});
                outsideKept = XADBStatementCache::size("WORKER");
                {
                    XADBTransaction transaction(db);
                    XADBStatement(db, count).exec({"n%"});
                    insideKept = XADBStatementCache::size("WORKER");
                    transaction.commit();
                }
                afterKept = XADBStatementCache::size("WORKER");
                db.close();
            }
        }
        QSqlDatabase::removeDatabase("WORKER");
    });
    worker->start();
    QVERIFY(worker->wait(60000));
    delete worker;
    QCOMPARE(outsideKept.load(), 0);
    QCOMPARE(insideKept.load(), 1);
    QCOMPARE(afterKept.load(), 0);

    // Savepoints named by depth nest and roll back as before, twice over.
    for (int round = 0; round < 2; ++round) {
        XADBTransaction outer(_db);
        {
            XADBTransaction level(_db);
            QVERIFY(insertItem(QStringLiteral("kept%1").arg(round), &cloud));
            {
                XADBTransaction deeper(_db);
                QVERIFY(insertItem(QStringLiteral("dropped%1").arg(round), &cloud));
            }
            QVERIFY(level.commit());
        }
        QVERIFY(outer.commit());
    }
    QCOMPARE(rows("select uid from aiitems where uid like 'kept%' or uid like 'dropped%' order by uid"),
             (QStringList{"kept0", "kept1"}));
}

// A bulk operation wraps many changes; a failing one among them keeps its
// own effects out, and the whole can still be undone as one.
void TestChangeLog::bulkOperationRollsBackAsOne()
{
    RecordingCloudDispatch cloud;
    {
        XADBTransaction bulk(_db);
        QVERIFY(insertItem("a", &cloud));
        QVERIFY(!XADBHelper::runSQLWithChangeLogOnDatabase(_db, "insert into aiitems (uid, priority) values (?, null)",
                                                           {"bad"}, "INSERT", "aiitems", "bad", &cloud));
        QVERIFY(insertItem("b", &cloud));
        QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 2);
        QVERIFY(bulk.commit());
    }
    QCOMPARE(rows("select uid from aiitems order by uid"), (QStringList{"a", "b"}));
    QCOMPARE(rows("select uid from aisyncdispatch order by id"), (QStringList{"a", "b"}));
    {
        XADBTransaction bulk(_db);
        QVERIFY(insertItem("c", &cloud));
        QVERIFY(insertItem("d", &cloud));
        QVERIFY(bulk.rollback());
    }
    QCOMPARE(itemCount(), 2);
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 2);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 2);
    QCOMPARE(cloud.calls.size(), 4);
}

// The change-log time is UTC: 00:30 in a zone east of UTC is the previous day.
void TestChangeLog::changeLogTimeIsUtc()
{
    TestEnvironment::setTimeZone("Asia/Kolkata");
    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 1), QTime(0, 30, 15), Qt::LocalTime).toUTC());
    QVERIFY(insertItem("u1"));
    TestEnvironment::setTimeZone("Europe/Berlin");
    const QStringList dts = rows("select dts from aisynclog");
    QCOMPARE(dts, QStringList{"2024-02-29 19:00:15 +0000"});
    QCOMPARE(dts.first().size(), 25);
    QCOMPARE(XADBHelper::changeLogTimeText(), QString("2024-02-29 19:00:15 +0000"));
}

// The controller takes MASTER by name when it writes, not when it is made;
// a connection set on it is used instead. The push slot leaves the queue alone.
void TestChangeLog::dispatchUsesConnectionAtCallTime()
{
    _db = QSqlDatabase();
    TestDatabase::closeMaster();
    XAPrivateCloudSyncController controller; // made before MASTER exists
    QVERIFY(!controller.verifySyncConnection(false));
    _db = TestDatabase::openFreshMaster();
    controller.dispatchSyncRequest("INSERT", "aiitems", "x'1");
    QVERIFY(controller.lastDispatchSucceeded());
    controller.dispatchSyncRequest("INSERT", "no_table", "x2");
    QVERIFY(!controller.lastDispatchSucceeded());
    QCOMPARE(rows("select action, tablename, uid from aisyncdispatch"), QStringList{"INSERT|aiitems|x'1"});

    const QString firstPath = TestDatabase::masterPath();
    _db = QSqlDatabase();
    _db = TestDatabase::openFreshMaster(); // MASTER reopened on another file
    controller.dispatchSyncRequest("UPDATE", "aiprojects", "p1");
    QCOMPARE(rows("select action, tablename, uid from aisyncdispatch"), QStringList{"UPDATE|aiprojects|p1"});

    {
        QSqlDatabase first = QSqlDatabase::addDatabase("QSQLITE", "FIRST");
        first.setDatabaseName(firstPath);
        QVERIFY(first.open());
        controller.setDatabase(first);
        controller.dispatchSyncRequest("DELETE", "aiattachments", "a1");
        QCOMPARE(rows("select uid from aisyncdispatch order by id", first), (QStringList{"x'1", "a1"}));
        controller.setDatabase(QSqlDatabase());
        first.close();
    }
    QSqlDatabase::removeDatabase("FIRST");

    controller.dispatchProcessNextPushRequest();
    QTest::qWait(10);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 1);
}

// A worker thread with a connection of its own to the same file nests its
// transactions on its own while the GUI thread nests on MASTER, both at once.
void TestChangeLog::workerThreadNestsOnItsOwn()
{
    const QString path = TestDatabase::masterPath();
    std::atomic<bool> go{false};
    std::atomic<int> workerFailures{0};
    std::atomic<int> workerDepthAfter{-1};
    QThread *worker = QThread::create([&]() {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "WORKER");
            db.setDatabaseName(path);
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            if (!db.open()) {
                ++workerFailures;
            } else {
                while (!go)
                    QThread::yieldCurrentThread();
                for (int i = 0; i < 300; ++i) {
                    XADBTransaction outer(db);
                    XADBTransaction inner(db);
                    if (!outer.isActive() || !inner.isActive() || XADBTransaction::depthForConnection("WORKER") != 2
                        || XADBTransaction::depthForConnection("MASTER") != 0)
                        ++workerFailures;
                    if (!inner.commit() || !outer.commit())
                        ++workerFailures;
                }
                workerDepthAfter = XADBTransaction::depthForConnection("WORKER");
                db.close();
            }
        }
        QSqlDatabase::removeDatabase("WORKER");
    });
    worker->start();
    go = true;
    for (int i = 0; i < 300; ++i) {
        XADBTransaction outer(_db);
        XADBTransaction inner(_db);
        QVERIFY(outer.isActive() && inner.isActive());
        QCOMPARE(XADBTransaction::depthForConnection("MASTER"), 2);
        QCOMPARE(XADBTransaction::depthForConnection("WORKER"), 0);
        QVERIFY(inner.commit());
        QVERIFY(outer.commit());
    }
    QVERIFY(worker->wait(60000));
    delete worker;
    QCOMPARE(workerFailures.load(), 0);
    QCOMPARE(workerDepthAfter.load(), 0);
}

// A logged write notes, for rows with a base copy (the cloud's, or a Wi-Fi
// partner's only), the columns whose value now differs from it: every row
// of a write of many, a number changed by a hair, nothing for a value
// written again unchanged.
void TestChangeLog::columnTimesNoted_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("rows");           // the rows written: t0, t1, ...
    QTest::addColumn<QStringList>("noted");   // the columns noted for each

    QTest::newRow("a name") << "update aiitems set name=? where uid='t0'" << QVariantList{"Hedge"} << 1
                            << QStringList{"name"};
    QTest::newRow("a number by a hair") << "update aiitems set duration=? where uid='t0'"
                                        << QVariantList{1.5000000000001} << 1 << QStringList{"duration"};
    QTest::newRow("written again unchanged") << "update aiitems set name=? where uid='t0'"
                                             << QVariantList{"Task 0"} << 1 << QStringList{};
    QTest::newRow("300 rows in one write") << "update aiitems set name='Hedge', duration=2" << QVariantList{} << 300
                                           << QStringList{"duration", "name"};
}

void TestChangeLog::columnTimesNoted()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(int, rows);
    QFETCH(QStringList, noted);

    QStringList uids;
    {
        XADBTransaction fill(_db);
        QSqlQuery insert(_db);
        QVERIFY(insert.prepare("insert into aiitems (uid, name, duration) values (?, ?, 1.5)"));
        for (int i = 0; i < 300; ++i) {
            uids << QStringLiteral("t%1").arg(i);
            insert.addBindValue(uids.last());
            insert.addBindValue(QStringLiteral("Task %1").arg(i));
            QVERIFY(insert.exec());
        }
        // Even rows synced with the cloud, odd ones with a Wi-Fi partner only.
        QStringList even, odd;
        for (int i = 0; i < uids.size(); ++i)
            (i % 2 ? odd : even) << uids.at(i);
        QVERIFY(XASyncBaseCopy::storeCurrentRows(_db, "aiitems", even));
        QVERIFY(XASyncBaseCopy::storePartnerRows(_db, "partner", "aiitems", &odd));
        QVERIFY(fill.commit());
    }
    XAClock::setFixedNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    {
        XADBTransaction write(_db);
        QSqlQuery update(_db);
        QVERIFY(update.prepare(sql));
        for (const QVariant &value : values)
            update.addBindValue(value);
        QVERIFY(update.exec());
        QVERIFY(XADBHelper::insertChangeLogRows(_db, "UPDATE", "aiitems", uids.mid(0, rows)));
        QVERIFY(write.commit());
    }
    const QStringList stored = ::rows("select uid, times from aisynccolumntimes where tablename='aiitems'");
    QCOMPARE(stored.size(), noted.isEmpty() ? 0 : rows);
    for (const QString &row : stored) {
        const QJsonObject times = QJsonDocument::fromJson(row.section('|', 1).toUtf8()).object();
        QVERIFY2(times.keys() == noted, qPrintable(row));
        for (const QString &column : noted)
            QCOMPARE(times.value(column).toArray().at(0).toString(), QString("2024-05-06 07:08:09 +0000"));
    }
}

QUENMARK_TEST_MAIN(TestChangeLog)
#include "tst_changelog.moc"
