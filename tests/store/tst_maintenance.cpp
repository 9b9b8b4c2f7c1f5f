// Maintenance: repairing the task tree, compacting the file, resetting all
// tables and forgetting a Wi-Fi sync partner.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/XAQMLHelper.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Looked up by name on each call. The false keeps Qt from opening a closed connection, so a helper
// cannot reopen the database behind a test.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

// The values are bound to the ? placeholders in order, so a quote in test data stays data. A
// failed prepare and a failed run both give false.
bool exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(master());
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

// Tasks as "uid>super" ("uid>" for none; "uid>super!" for a deleted task).
void addTasks(const QStringList &tasks)
{
    // A failing QVERIFY in here leaves only this helper; the calling test is marked failed but
    // runs on.
    for (const QString &task : tasks) {
        const QStringList parts = task.split('>');
        QString super = parts.value(1);
        // For "D>!" the second part is "!", which marks the task deleted and, once chopped, leaves
        // an empty parent.
        const bool deleted = super.endsWith('!');
        if (deleted)
            super.chop(1);
        // A null QVariant is stored as NULL. An empty string would be a value of its own, and
        // tree() would show "A>" instead of "A>-".
        QVERIFY(exec("insert into aiitems (uid, name, super_uid, deleted_flag) values (?, ?, ?, ?)",
                     {parts.at(0), "task " + parts.at(0), super.isEmpty() ? QVariant(QVariant::String) : super,
                      deleted ? 1 : 0}));
    }
}

// "uid>super" of every row, in row order; NULL shows as "-".
QStringList tree()
{
    QStringList out;
    QSqlQuery q(master());
    // The expected lists are compared element by element, so the order has to be fixed.
    q.exec("select uid, super_uid from aiitems order by id");
    while (q.next())
        out << q.value(0).toString() + ">" + (q.value(1).isNull() ? QString("-") : q.value(1).toString());
    return out;
}

// Gives each entry as "changetype tablename uid", for example "UPDATE aiitems A", in id order.
QStringList logRows()
{
    QStringList out;
    QSqlQuery q(master());
    q.exec("select changetype, tablename, uid from aisynclog order by id");
    while (q.next())
        out << q.value(0).toString() + " " + q.value(1).toString() + " " + q.value(2).toString();
    return out;
}

// In WAL mode, written pages can still sit in the -wal file, so both sizes count. A missing -wal
// file adds 0.
qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + "-wal").size();
}
} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cleanUp_data();
    void cleanUp();
    void walkFollowsTheChain();
    void cleanUpCompactsTheFile();
    void resetAllTables();
    void resetSyncWithPartner_data();
    void resetSyncWithPartner();
};

// Runs before every test function and every data row, so no tasks or log entries carry over from
// one to the next.
void TestMaintenance::init()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
}

// Also runs after a failed test. The responder set in resetSyncWithPartner holds a reference to a
// local list that is gone by now, so it must not outlive the test.
void TestMaintenance::cleanup()
{
    XAQMLHelper::setResponder({});
    TestDatabase::closeMaster();
}

void TestMaintenance::cleanUp_data()
{
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("repaired");

    QTest::newRow("missing parent") << QStringList{"A>nobody", "B>A"}
                                    << QStringList{"A>-", "B>A"} << QStringList{"A"};
    // The row of a deleted parent still exists, so the link to it is not broken and nothing is
    // logged.
    QTest::newRow("deleted parent kept") << QStringList{"D>!", "A>D"}
                                         << QStringList{"D>-", "A>D"} << QStringList{};
    QTest::newRow("own parent") << QStringList{"A>A", "B>A"}
                                << QStringList{"A>-", "B>A"} << QStringList{"A"};
    // Cutting one link is enough to open a cycle. Here it is the link of the row inserted first;
    // the next case swaps the rows and expects B to be cut instead.
    QTest::newRow("2-cycle") << QStringList{"A>B", "B>A"}
                             << QStringList{"A>-", "B>A"} << QStringList{"A"};
    QTest::newRow("2-cycle, other order") << QStringList{"B>A", "A>B"}
                                          << QStringList{"B>-", "A>B"} << QStringList{"B"};
    QTest::newRow("3-cycle") << QStringList{"A>B", "B>C", "C>A"}
                             << QStringList{"A>-", "B>C", "C>A"} << QStringList{"A"};
    // X comes first but lies outside the cycle. Its walk goes X, A, B, A, so A is the first uid
    // met twice and loses its parent, while X keeps its own.
    QTest::newRow("tail into a cycle") << QStringList{"X>A", "A>B", "B>A"}
                                       << QStringList{"X>A", "A>-", "B>A"} << QStringList{"A"};
    QTest::newRow("healthy chain") << QStringList{"A>", "B>A", "C>B", "D>C"}
                                   << QStringList{"A>-", "B>A", "C>B", "D>C"} << QStringList{};
    // Several rows with one uid: the walk follows the parent of the last.
    QTest::newRow("shared uid") << QStringList{"B>", "A>B", "A>A"}
                                << QStringList{"B>-", "A>-", "A>-"} << QStringList{"A"};
    // Both kinds of damage in one run: A loses a parent that does not exist, B is cut out of its
    // cycle with C, and D keeps its valid link to B.
    QTest::newRow("missing parent and cycle") << QStringList{"A>gone", "B>C", "C>B", "D>B"}
                                              << QStringList{"A>-", "B>-", "C>B", "D>B"}
                                              << QStringList{"A", "B"};
    QTest::newRow("quote in uids") << QStringList{"a'1>b'2", "b'2>a'1"}
                                   << QStringList{"a'1>-", "b'2>a'1"} << QStringList{"a'1"};
}

void TestMaintenance::cleanUp()
{
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, after);
    QFETCH(QStringList, repaired);
    addTasks(tasks);

    DBHandler handler;
    handler.cleanUpDatabase(master());
    QCOMPARE(tree(), after);
    QStringList expectedLog;
    // One log entry per repaired uid, in the order of the list; an empty list means the log must
    // stay empty.
    for (const QString &uid : repaired)
        expectedLog << "UPDATE aiitems " + uid;
    QCOMPARE(logRows(), expectedLog);
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 0);

    // A second run finds nothing left to repair.
    handler.cleanUpDatabase(master());
    QCOMPARE(tree(), after);
    QCOMPARE(logRows(), expectedLog);
}

void TestMaintenance::walkFollowsTheChain()
{
    addTasks({"X>A", "A>B", "B>A", "T>"});
    DBHandler handler;
    QCOMPARE(handler.getSuperUIDForActionUID("X", master()), QString("A"));
    // A task without a parent and a uid without a row both give an empty string.
    QCOMPARE(handler.getSuperUIDForActionUID("T", master()), QString());
    QCOMPARE(handler.getSuperUIDForActionUID("none", master()), QString());
    // The result is the uid where the chain closes, not the one where the walk began. A chain that
    // ends, as T's does, gives an empty string.
    QCOMPARE(handler.getDuplicateInSuperUIDForActionUID("X", master()), QString("A"));
    QCOMPARE(handler.getDuplicateInSuperUIDForActionUID("T", master()), QString());
}

void TestMaintenance::cleanUpCompactsTheFile()
{
    // 1500 rows of 4000 characters make about 6 MB, well above the 4 MiB checked below.
    const QString filler(4000, QLatin1Char('x'));
    QVERIFY(exec("begin"));
    for (int i = 0; i < 1500; ++i)
        QVERIFY(exec("insert into aiitems (uid, name, comment) values (?, 'x', ?)", {QString::number(i), filler}));
    QVERIFY(exec("commit"));
    // SQLite keeps the emptied pages in the file for reuse, so deleting alone does not shrink it.
    QVERIFY(exec("delete from aiitems"));
    // Moves the log into the main file and cuts the log to zero, so that the size taken next is
    // not inflated by a leftover -wal file.
    QVERIFY(exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 before = fileSize(TestDatabase::masterPath());
    QVERIFY(before > 4 * 1024 * 1024);

    DBHandler handler;
    handler.cleanUpDatabase(master());
    const qint64 after = fileSize(TestDatabase::masterPath());
    QVERIFY2(after < before / 4, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
    QCOMPARE(TestDatabase::rowCount("aiprojects"), 3);
}

void TestMaintenance::resetAllTables()
{
    for (const QString &table : XADBHelper::knownTableNames()) {
        // These four tables are filled below with columns of their own; the others take a row with
        // just a uid.
        if (table == "aiconfig" || table == "logindetails" || table == "aiprojects" || table == "aisync")
            continue;
        QVERIFY2(exec("insert into " + table + " (uid) values ('row')"), qPrintable(table));
    }
    QVERIFY(exec("insert into aisync (syncpartner, lastsync) values ('partner', '2024-01-01')"));
    QVERIFY(exec("insert into aiprojects (uid, name) values ('p', 'project')"));
    // With one fixed project missing and a user project added, the reset has to restore the one
    // and remove the other.
    QVERIFY(exec("delete from aiprojects where uid='GLOBAL DELETED'"));
    QVERIFY(exec("insert into aiconfig (ckey, value) values ('cloud.key', 'kept')"));
    QVERIFY(exec("insert into logindetails (uid, email) values ('me', 'me@example.org')"));

    DBHandler handler;
    handler.resetAllTables(master());

    for (const QString &table : XADBHelper::knownTableNames()) {
        // Tables not named below must end up empty, aisync among them. For aiconfig, 2 counts the
        // cloud.key row and one more.
        int expected = 0;
        if (table == "aiprojects")
            expected = 3;
        else if (table == "aiconfig")
            expected = 2;
        else if (table == "logindetails")
            expected = 1;
        QCOMPARE(TestDatabase::rowCount(table), expected);
    }
    QSqlQuery q(master());
    // The row count of 3 would also fit a wrong set of projects, so ids and uids are compared too.
    QVERIFY(q.exec("select id, uid from aiprojects order by id"));
    QStringList fixed;
    while (q.next())
        fixed << q.value(0).toString() + " " + q.value(1).toString();
    QCOMPARE(fixed, QStringList({"-1 GLOBAL INBOX", "65534 GLOBAL COMPLETED", "65535 GLOBAL DELETED"}));
}

void TestMaintenance::resetSyncWithPartner_data()
{
    QTest::addColumn<QString>("partner");
    QTest::addColumn<bool>("dropTable");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("partner with a quote") << "Mac of O'Brien" << false << "Application Sync Reset Completed"
                                          << QStringList{"other"};
    // A delete that matches no row is still a success, so the dialog reports completion.
    QTest::newRow("unknown partner") << "nobody" << false << "Application Sync Reset Completed"
                                     << QStringList{"Mac of O'Brien", "other"};
    // Pasted into the statement, this name would close the string and add a condition true for
    // every row. Both partners must remain.
    QTest::newRow("quote is no SQL") << "x' or '1'='1" << false << "Application Sync Reset Completed"
                                     << QStringList{"Mac of O'Brien", "other"};
    // Without the table the delete cannot work. The empty list is a filler, since the remaining
    // rows are not compared in this case.
    QTest::newRow("failing delete") << "other" << true << "Application Sync Reset Failed" << QStringList{};
}

void TestMaintenance::resetSyncWithPartner()
{
    QFETCH(QString, partner);
    QFETCH(bool, dropTable);
    QFETCH(QString, title);
    QFETCH(QStringList, remaining);
    QVERIFY(exec("insert into aisync (syncpartner, lastsync, success) values (?, '2024-01-01 10:00:00 +0000', 'true')",
                 {"Mac of O'Brien"}));
    QVERIFY(exec("insert into aisync (syncpartner, lastsync, success) values (?, '2024-01-01 10:00:00 +0000', 'true')",
                 {"other"}));
    if (dropTable)
        QVERIFY(exec("drop table aisync"));

    QList<QStringList> dialogs;
    // Answers in place of a real dialog and puts the kind before the texts, which shifts each text
    // up by one index.
    XAQMLHelper::setResponder([&dialogs](const QString &kind, const QStringList &texts) {
        dialogs << (QStringList{kind} + texts);
        return 1;
    });
    DBHandler handler;
    handler.resetSyncWithPartner(master(), partner);

    // Exactly one dialog, on success and on failure alike.
    QCOMPARE(dialogs.size(), 1);
    const QStringList d = dialogs.first();
    // kind, window title, text, informative text, detailed text, help, cancel, ok
    QCOMPARE(d.value(0), QString("message"));
    QCOMPARE(d.value(1), title);
    QCOMPARE(d.value(2), title);
    // The wording is left open; it only has to be there.
    QVERIFY(!d.value(3).isEmpty());
    QCOMPARE(d.value(4), QString());
    QCOMPARE(d.value(5), QString());
    QCOMPARE(d.value(6), QString());
    QCOMPARE(d.value(7), QString("Close"));

    if (!dropTable) {
        QCOMPARE(XADBHelper::getSQLSingleResultList("select syncpartner from aisync order by id"), remaining);
    }
}

// The test class is declared in this source file, so its moc output has to be included after it.
QUENMARK_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
