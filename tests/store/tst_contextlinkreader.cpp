// The contexts linked to a list of tasks, read link by link, follow every
// change of the links and contexts: made through the same connection or
// through another one on the same file, and in another database opened
// under the same connection name. The way that reads each task's links
// (nothing kept from one call to the next) gives the expected list.
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "store/XAContextLinkReader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

using R = XAContextLinkReader;

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

const QVector<QString> kTasks = {"t3", "t1", "t2", "t4"};

} // namespace

class TestContextLinkReader : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        QVERIFY(db.isOpen());
        fill(db, {"cA", "cB", "cC"});
    }

    void cleanup() { TestDatabase::closeMaster(); }

    void linksFollowEveryChange()
    {
        // A second connection on the same file, as another part of the
        // program or another program would write.
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
            other.setDatabaseName(TestDatabase::masterPath());
            QVERIFY(other.open());
        }
        QSqlDatabase other = QSqlDatabase::database("OTHER", false);
        struct Step
        {
            const char *name;
            QSqlDatabase db;
            QString sql;
        };
        const QList<Step> steps = {
            {"nothing changed", master(), QString()},
            {"a link added", master(), "insert into aiitemcontext (uid, itemuid, contextuid) values ('k9', 't2', 'cC')"},
            {"a link deleted", master(), "update aiitemcontext set deleted_flag=1 where uid='k1'"},
            {"a context deleted", master(), "update aicontexts set deleted_flag=1 where uid='cB'"},
            {"a link moved", master(), "update aiitemcontext set contextuid='cA' where uid='k9'"},
            {"a role link", master(), "insert into aiitemcontext (uid, itemuid, contextuid, type) values ('k8', 't3', 'cB', 'R')"},
            {"a context back", master(), "update aicontexts set deleted_flag=0 where uid='cB'"},
            {"nothing changed again", master(), QString()},
            {"a link added elsewhere", other, "insert into aiitemcontext (uid, itemuid, contextuid) values ('k7', 't4', 'cC')"},
            {"a link deleted elsewhere", other, "delete from aiitemcontext where uid='k2'"},
            {"a context deleted elsewhere", other, "update aicontexts set deleted_flag=1 where uid='cA'"},
        };
        for (const Step &step : steps) {
            if (!step.sql.isEmpty()) {
                QVERIFY2(exec(step.db, step.sql), step.name);
                // Nothing kept serves the changed database.
                QVERIFY2(!R::keptTaskContexts(master(), false).isValid(), step.name);
                QVERIFY2(!R::keptTaskContexts(master(), true).isValid(), step.name);
            }
            for (const bool roles : {false, true}) {
                bool expectedOk = false, ok = false;
                const QStringList expected = R::contextsOf(master(), kTasks, roles, R::Strategy::ByTask, &expectedOk);
                QVERIFY(expectedOk);
                // Twice: read, then (nothing changed) as kept.
                for (int i = 0; i < 2; ++i) {
                    QCOMPARE(R::contextsOf(master(), kTasks, roles, R::Strategy::ByLink, &ok), expected);
                    QVERIFY2(ok, step.name);
                }
                // The tasks handed one by one, from the kept links.
                R::TaskContexts gathered = R::keptTaskContexts(master(), roles);
                QVERIFY2(gathered.isValid(), step.name);
                for (const QString &task : kTasks)
                    gathered.addTask(task);
                QCOMPARE(gathered.contexts(), expected);
            }
        }
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("OTHER");
    }

    void anotherDatabaseUnderTheSameName()
    {
        // Links read in one database say nothing of another one opened
        // under the same connection name.
        const QStringList first = R::contextsOf(master(), kTasks, true, R::Strategy::ByLink);
        QCOMPARE(first, R::contextsOf(master(), kTasks, true, R::Strategy::ByTask));
        QVERIFY(!first.isEmpty());
        QSqlDatabase db = TestDatabase::openFreshMaster();
        QVERIFY(db.isOpen());
        fill(db, {"cC"});
        const QStringList second = R::contextsOf(master(), kTasks, true, R::Strategy::ByLink);
        QCOMPARE(second, R::contextsOf(master(), kTasks, true, R::Strategy::ByTask));
        QCOMPARE(second, QStringList{"cC"});
    }

    void fileReplacedWhileClosed()
    {
        // The same file opened again after another program changed it
        // while the connection was closed: a new connection that has made
        // no change and seen no commit, maybe at the old one's address.
        const QString path = TestDatabase::masterPath();
        const auto reopen = [&path]() {
            QSqlDatabase::database("MASTER", false).close();
            QSqlDatabase::removeDatabase("MASTER");
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "MASTER");
            db.setDatabaseName(path);
            return db.open();
        };
        QVERIFY(reopen());
        const QStringList before = R::contextsOf(master(), kTasks, true, R::Strategy::ByLink);
        QCOMPARE(before, R::contextsOf(master(), kTasks, true, R::Strategy::ByTask));
        QVERIFY(before.contains("cA"));
        QSqlDatabase::database("MASTER", false).close();
        QTest::qWait(20);
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QVERIFY(exec(other, "update aicontexts set deleted_flag=1 where uid='cA'"));
            other.close();
        }
        QSqlDatabase::removeDatabase("OTHER");
        QVERIFY(reopen());
        const QStringList after = R::contextsOf(master(), kTasks, true, R::Strategy::ByLink);
        QCOMPARE(after, R::contextsOf(master(), kTasks, true, R::Strategy::ByTask));
        QVERIFY(!after.contains("cA"));
    }

    // A long list handed one by one finds the contexts of exactly its
    // linked tasks among many tasks without links, whatever their uids
    // share: uids of one pattern, of one length, short ones, one another's
    // ends.
    void manyTasksOneByOne()
    {
        QSqlDatabase db = master();
        QVERIFY(db.transaction());
        QVector<QString> tasks;
        QSqlQuery link(db);
        QVERIFY(link.prepare("insert into aiitemcontext (uid, itemuid, contextuid) values (?, ?, ?)"));
        for (int i = 0; i < 6000; ++i) {
            // Every seventh task is linked, to one of 97 contexts by turns.
            const QString uid = i % 3 == 0 ? QStringLiteral("2024-01-01 00:00:00 000 +0000/task-%1").arg(i)
                              : i % 3 == 1 ? QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'))
                                           : QStringLiteral("s%1").arg(i);
            tasks << uid;
            if (i % 7 == 0) {
                link.addBindValue(QStringLiteral("m%1").arg(i));
                link.addBindValue(uid);
                link.addBindValue(QStringLiteral("c%1").arg(i % 97));
                QVERIFY(link.exec());
            }
        }
        for (int c = 0; c < 97; ++c)
            QVERIFY(exec(db, QStringLiteral("insert into aicontexts (uid, subject) values ('c%1', 'c%1')").arg(c)));
        QVERIFY(db.commit());
        bool ok = false;
        const QStringList expected = R::contextsOf(db, tasks, false, R::Strategy::ByTask, &ok);
        QVERIFY(ok);
        QCOMPARE(expected.size(), 97);
        QCOMPARE(R::contextsOf(db, tasks, false, R::Strategy::ByLink, &ok), expected);
        R::TaskContexts gathered = R::keptTaskContexts(db, false);
        QVERIFY(gathered.isValid());
        for (const QString &task : tasks)
            gathered.addTask(task);
        QCOMPARE(gathered.contexts(), expected);
        // In another order, the order of first links follows.
        R::TaskContexts reversed = R::keptTaskContexts(db, false);
        QVector<QString> backwards(tasks.crbegin(), tasks.crend());
        for (const QString &task : backwards)
            reversed.addTask(task);
        QCOMPARE(reversed.contexts(), R::contextsOf(db, backwards, false, R::Strategy::ByTask));
    }

    // Task uids of any text find their links in the kept links, and only
    // their own: accented, CJK, outside the BMP, the UTF-8 bytes of one
    // read as Latin-1 characters (another uid), one the start of another,
    // empty; links of several tasks interleaved.
    void uidsOfAnyText()
    {
        QSqlDatabase db = master();
        const QVector<QString> uids = {QStringLiteral("tâche"), QString::fromUtf8("\xc3\x83\xc2\xa2") /* "Ã¢" */,
                                       QStringLiteral("任务-1"), QStringLiteral("任务-12"),
                                       QString::fromUtf8("\xf0\x9f\x93\x8c pin"), QStringLiteral("plain"),
                                       QString(QLatin1String(""))};
        for (int c = 0; c < 5; ++c)
            QVERIFY(exec(db, QStringLiteral("insert into aicontexts (uid, subject) values ('u%1', 'u%1')").arg(c)));
        QSqlQuery link(db);
        QVERIFY(link.prepare("insert into aiitemcontext (uid, itemuid, contextuid) values (?, ?, ?)"));
        int n = 0;
        // Round by round: each task's links come between the others'.
        for (int round = 0; round < 3; ++round) {
            for (int t = 0; t < uids.size(); ++t) {
                if (t == 5) // "plain" has no links
                    continue;
                link.addBindValue(QStringLiteral("x%1").arg(++n));
                link.addBindValue(uids.at(t));
                link.addBindValue(QStringLiteral("u%1").arg((t + 2 * round) % 5));
                QVERIFY(link.exec());
            }
        }
        for (int t = 0; t < uids.size(); ++t) {
            const QVector<QString> one{uids.at(t)};
            const QStringList expected = R::contextsOf(db, one, false, R::Strategy::ByTask);
            QCOMPARE(expected.isEmpty(), t == 5);
            QCOMPARE(R::contextsOf(db, one, false, R::Strategy::ByLink), expected);
            R::TaskContexts gathered = R::keptTaskContexts(db, false);
            QVERIFY(gathered.isValid());
            gathered.addTask(uids.at(t));
            QCOMPARE(gathered.contexts(), expected);
        }
        QCOMPARE(R::contextsOf(db, uids, false, R::Strategy::ByLink), R::contextsOf(db, uids, false, R::Strategy::ByTask));
    }

    // A list with at least a sixteenth as many tasks as links reads every
    // link once and keeps them for the next lists; a shorter one looks its
    // tasks up. Both give the contexts the look-up gives.
    void longListsKeepTheLinks_data()
    {
        QTest::addColumn<int>("listTasks");
        QTest::addColumn<bool>("kept");
        // 32 links here and the fresh file's own: 36 by the highest id.
        QTest::newRow("one task of 8") << 1 << false;
        QTest::newRow("three tasks of 8") << 3 << true;
        QTest::newRow("every task") << 8 << true;
    }
    void longListsKeepTheLinks()
    {
        QFETCH(int, listTasks);
        QFETCH(bool, kept);
        QSqlDatabase db = master();
        for (int c = 0; c < 4; ++c)
            QVERIFY(exec(db, QStringLiteral("insert into aicontexts (uid, subject) values ('c%1', 'c%1')").arg(c)));
        int n = 0;
        for (int t = 0; t < 8; ++t)
            for (int c = 0; c < 4; ++c)
                QVERIFY(exec(db, QStringLiteral("insert into aiitemcontext (uid, itemuid, contextuid) values "
                                                "('k%1', 't%2', 'c%3')")
                                     .arg(++n)
                                     .arg(t)
                                     .arg((t + c) % 4)));
        QVector<QString> tasks;
        for (int t = 0; t < listTasks; ++t)
            tasks << QStringLiteral("t%1").arg(t);
        bool ok = false;
        const QStringList contexts = R::contextsOf(db, tasks, false, R::Strategy::Auto, &ok);
        QVERIFY(ok);
        QCOMPARE(contexts, R::contextsOf(db, tasks, false, R::Strategy::ByTask));
        QCOMPARE(R::keptTaskContexts(db, false).isValid(), kept);
    }

private:
    // Contexts and the tasks t1..t4, each task linked to the contexts in
    // turn (link k<n> for the n-th link).
    static void fill(QSqlDatabase db, const QStringList &contexts)
    {
        for (const QString &c : contexts)
            QVERIFY(exec(db, QStringLiteral("insert into aicontexts (uid, subject) values ('%1', '%1')").arg(c)));
        int n = 0;
        for (const QString &t : {"t1", "t2", "t3", "t4"}) {
            QVERIFY(exec(db, QStringLiteral("insert into aiitems (uid, name) values ('%1', '%1')").arg(t)));
            const QString c = contexts.at(n % contexts.size());
            ++n;
            QVERIFY(exec(db, QStringLiteral("insert into aiitemcontext (uid, itemuid, contextuid) values ('k%1', '%2', '%3')")
                                 .arg(n)
                                 .arg(t, c)));
        }
    }
};

QUENMARK_TEST_MAIN(TestContextLinkReader)
#include "tst_contextlinkreader.moc"
