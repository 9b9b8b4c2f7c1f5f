// The tutorial entries: the rows of the program's own tutorial files reach a
// fresh database once, each with its change-log and queue row; a second run
// is refused; rows for phones and tablets, rows whose uid exists and files
// outside the program's resources are left out; damaged files change nothing.
#include "RecordingCloudDispatch.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "core/XAQMLHelper.h"
#include "exchange/XATutorialManager.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Runs one SQL statement on the MASTER connection and returns the first column of its first row as
// a number. A statement that fails or gives no row returns -1, so a misspelt table or column can't
// pass for an expected count of 0.
int count(const QString &sql)
{
    QSqlQuery query(sql, QSqlDatabase::database("MASTER"));
    return query.next() ? query.value(0).toInt() : -1;
}

QString file(const QString &lang)
{
    return QStringLiteral(":/QMLUI/Templates/%1/Import/DemoDatabase.plist").arg(lang);
}

// A file that can't be opened or parsed only causes a warning here, so callers check the number of
// rows themselves (60 per language) before they rely on them. The error text stays empty when the
// opening itself failed.
QList<XATutorialManager::Row> rowsOf(const QString &lang)
{
    QFile f(file(lang));
    QList<XATutorialManager::Row> rows;
    QString error;
    if (!f.open(QIODevice::ReadOnly) || !XATutorialManager::parseRows(f.readAll(), &rows, &error))
        qWarning() << "cannot read" << lang << error;
    return rows;
}
} // namespace

// Qt Test runs init() and cleanup() around each test function and around each data row, so no test
// sees rows left by another. The counts below are absolute for that reason.
class TestTutorialManager : public QObject
{
    Q_OBJECT

private slots:
    // The language is stored in the settings, not in the database, so a fresh database alone would
    // not undo the German choice made in languageFollowsTheSetting(). The English project titles
    // expected below depend on this value 1.
    void init()
    {
        QVERIFY(TestDatabase::openFreshMaster().isOpen());
        QSettings().setValue("appLanguage", 1);
    }

    // The responder set in secondRunIsRefused() refers to a list local to that test. It is taken
    // away here because cleanup() also runs when a failed check has left the test early.
    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        TestDatabase::closeMaster();
    }

    void desktopRowsWithTheirLogAndQueueRows()
    {
        // Declared before the manager, so it is destroyed after it and the pointer handed over
        // stays valid for the manager's whole life.
        RecordingCloudDispatch cloud;
        XATutorialManager manager;
        manager.setPrivateCloudSyncController(&cloud);
        QSignalSpy created(&manager, &XATutorialManager::tutorialEntriesCreated);
        // Taken before the run because only the growth of the log is compared with 38, whatever
        // the fresh database already holds.
        const int before = count("select count(*) from aisynclog");
        QVERIFY(manager.createTutorial());
        QCOMPARE(created.count(), 1);
        // The sum of the tables checked next: 2 projects, 13 contexts, 13 tasks, 9 task-context
        // links and 1 attachment. Change these numbers together when a tutorial file gains or
        // loses a desktop row.
        QCOMPARE(manager.insertedRowCount(), 38);
        QCOMPARE(count("select count(*) from aiprojects where uid like '%DEMOPROJECT%'"), 2);
        QCOMPARE(count("select count(*) from aicontexts where uid like 'MDEMO%'"), 13);
        QCOMPARE(count("select count(*) from aiitems where uid like 'MDEMO%'"), 13);
        QCOMPARE(count("select count(*) from aiitemcontext where uid like 'MDEMO%'"), 9);
        QCOMPARE(count("select count(*) from aiattachments where uid like 'MDEMO%'"), 1);
        QCOMPARE(count("select count(*) from aiprojects where name='Tutorial I (Basics)' and flagged=1"), 1);
        QCOMPARE(count("select count(*) from aiprojects where name='Tutorial II (Review and Contexts)' and flagged=1"), 1);
        // One change-log row per row, all of one kind, and one queue row each.
        QCOMPARE(count("select count(*) from aisynclog") - before, 38);
        QCOMPARE(count("select count(*) from aisynclog where uid like 'MDEMO%' and changetype='INSERT'"), 38);
        // 38 log rows with 38 different uids mean one row per uid. Without the distinct count, one
        // uid logged twice could hide another that was never logged.
        QCOMPARE(count("select count(distinct uid) from aisynclog where uid like 'MDEMO%'"), 38);
        QCOMPARE(cloud.calls.size(), 38);
        QCOMPARE(count("select count(*) from aisyncdispatch where uid like 'MDEMO%'"), 38);
        QVERIFY(manager.checkForTutorialEntries());
    }

    void secondRunIsRefused()
    {
        QStringList dialogs;
        // Answers each dialog with 0 and records its first text. Comparing the whole list then
        // shows that each run raised exactly one dialog, and which one.
        XAQMLHelper::setResponder([&dialogs](const QString &, const QStringList &texts) {
            dialogs << texts.value(0);
            return 0;
        });
        XATutorialManager manager;
        QSignalSpy created(&manager, &XATutorialManager::tutorialEntriesCreated);
        manager.createDatabaseEntries(0);
        QCOMPARE(dialogs, QStringList{"Tutorial entries created"});
        // Counted after the first run, so an equal count later means that the second run added no
        // task.
        const int rows = count("select count(*) from aiitems");
        manager.createDatabaseEntries(0);
        QCOMPARE(dialogs, (QStringList{"Tutorial entries created", "Tutorial entries already exist"}));
        QCOMPARE(count("select count(*) from aiitems"), rows);
        QCOMPARE(created.count(), 1);
    }

    void existingUidGetsNoSecondRowNorLog()
    {
        // Takes one of the tutorial's own uids before the run, with plain SQL that goes past the
        // manager. The run then inserts 38 - 1 = 37 rows, the task keeps the name 'mine', and its
        // uid gets no log row.
        QSqlQuery insert(QSqlDatabase::database("MASTER"));
        QVERIFY(insert.exec("insert into aiitems (uid, aiprojects_uid, name) values "
                            "('MDEMOTASK-DESK-01', 'GLOBAL INBOX', 'mine')"));
        XATutorialManager manager;
        QVERIFY(manager.createTutorial());
        QCOMPARE(manager.insertedRowCount(), 37);
        QCOMPARE(count("select count(*) from aiitems where uid='MDEMOTASK-DESK-01'"), 1);
        QCOMPARE(count("select count(*) from aiitems where uid='MDEMOTASK-DESK-01' and name='mine'"), 1);
        QCOMPARE(count("select count(*) from aisynclog where uid='MDEMOTASK-DESK-01'"), 0);
    }

    void rowsByTarget()
    {
        const QList<XATutorialManager::Row> rows = rowsOf("en");
        QCOMPARE(rows.size(), 60);
        int none = 0, desk = 0, mac = 0, phone = 0;
        for (const auto &row : rows) {
            if (row.target.isEmpty())
                ++none;
            else if (row.target == "Windows, Mac")
                ++desk;
            else if (row.target == "Mac")
                ++mac;
            else
                ++phone;
            // A row without a target counts as a desktop row; a row with one must name "Mac". Both
            // "Windows, Mac" and "Mac" pass, and a target without "Mac" is refused.
            QCOMPARE(XATutorialManager::rowIsForDesktop(row), !row.target.isEmpty() ? row.target.contains("Mac") : true);
        }
        // 17 + 20 + 1 = 38 rows are for the desktop, the number createTutorial() inserts. The
        // other 22 of the 60 are left out.
        QCOMPARE(QList<int>({none, desk, mac, phone}), QList<int>({17, 20, 1, 22}));
    }

    // Every statement of the three files (phone rows too) runs on a fresh database.
    void everyStatementRuns_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
        QTest::newRow("fr") << "fr";
    }

    void everyStatementRuns()
    {
        QFETCH(QString, lang);
        const QList<XATutorialManager::Row> rows = rowsOf(lang);
        QCOMPARE(rows.size(), 60);
        // Executes each row's SQL directly, without the target filter of createTutorial(). That is
        // why 27 tasks are expected below and not 13. The languages can't clash over uids, as
        // init() gives each data row a new database.
        for (const auto &row : rows) {
            QSqlQuery query(QSqlDatabase::database("MASTER"));
            QVERIFY2(query.exec(row.sql), qPrintable(row.uid + ": " + query.lastError().text()));
        }
        QCOMPARE(count("select count(*) from aiitems where uid like 'MDEMO%'"), 27);
        QCOMPARE(count("select count(*) from aiprojects where flagged=1 and uid like '%DEMOPROJECT%'"), 2);
    }

    void languageFollowsTheSetting()
    {
        // Overrides the value from init() before the manager exists; 2 selects the German file,
        // recognised by its project title.
        QSettings().setValue("appLanguage", 2);
        XATutorialManager manager;
        QVERIFY(manager.createTutorial());
        QCOMPARE(count("select count(*) from aiprojects where name='Tutorial I (Grundlagen)'"), 1);
    }

    // Each row fails at another point: no markup at all, well-formed XML with a wrong root, a
    // plist of another version, a string left open inside a dict, and no bytes.
    void damagedOrForeignFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not xml") << QByteArray("INSERT INTO aiitems (uid) VALUES ('x')");
        QTest::newRow("other root") << QByteArray("<html><array><dict/></array></html>");
        QTest::newRow("version 2") << QByteArray("<plist version=\"2.0\"><array/></plist>");
        QTest::newRow("broken") << QByteArray("<plist version=\"1.0\"><array><dict><key>uid</key><string>x</dict>");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedOrForeignFilesChangeNothing()
    {
        QFETCH(QByteArray, data);
        QList<XATutorialManager::Row> rows;
        QString error;
        QVERIFY(!XATutorialManager::parseRows(data, &rows, &error));
        QVERIFY(!error.isEmpty());
        // Matters most for the "broken" data, where a uid has already begun when the error comes:
        // no half-read row may reach the caller.
        QVERIFY(rows.isEmpty());
    }

    void onlyProgramFilesAreRead()
    {
        XATutorialManager manager;
        QSignalSpy created(&manager, &XATutorialManager::tutorialEntriesCreated);
        QTemporaryFile outside;
        QVERIFY(outside.open());
        QFile own(file("en"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The copy has the same bytes as the English resource file, so its refusal can only come
        // from where it lies, not from its content.
        outside.write(own.readAll());
        // Closing flushes the copy to disk but keeps the file, so its name still leads to complete
        // data.
        outside.close();
        QVERIFY(!manager.createTutorialFromFile(outside.fileName()));
        QVERIFY(!manager.errorText().isEmpty());
        // This path has the form of a resource path, but with the language folder "xx"; it too
        // must fail with an error text.
        QVERIFY(!manager.createTutorialFromFile(":/QMLUI/Templates/xx/Import/DemoDatabase.plist"));
        QVERIFY(!manager.errorText().isEmpty());
        QCOMPARE(created.count(), 0);
        QCOMPARE(count("select count(*) from aiitems where uid like 'MDEMO%'"), 0);

        QFile::remove(outside.fileName());
    }
};

QUENMARK_TEST_MAIN(TestTutorialManager)
#include "tst_tutorialmanager.moc"
