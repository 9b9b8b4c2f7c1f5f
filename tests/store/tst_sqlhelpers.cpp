// The shared SQL helpers (quoting, reading, aiconfig, table and column
// checks, counts, web links, note text) and the template folders.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/XAQMLHelper.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

#include <QSettings>
#include <QSqlQuery>

namespace {
// The second argument, false, tells Qt not to open the connection during the lookup, so a closed
// MASTER makes the next statement fail instead of being quietly reopened.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

// Prepares, binds by position and runs one statement on MASTER. A failing QVERIFY2 marks the test
// as failed and returns from this helper only, so the calling test goes on to its next line.
void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(master());
    QVERIFY2(q.prepare(sql), qPrintable(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql));
}
} // namespace

// Qt Test runs the private slots: init() and cleanup() around every test function and data row,
// and a slot ending in _data to fill the table for its namesake. As the Q_OBJECT class is declared
// in a .cpp, the .moc include at the end brings in its meta-object.
class TestSQLHelpers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void escapeString_data();
    void escapeString();
    void readingHelpers();
    void runOnDatabase();
    void readForUIDList();
    void activeCounts();
    void configValues();
    void tableAndColumnChecks_data();
    void tableAndColumnChecks();
    void webAttachment();
    void noteText();
    void currentLocale_data();
    void currentLocale();
    void templatePaths();
    void missingTemplateFileShowsOneDialog();
};

// The row counts in the tests are absolute numbers, so each run needs a new MASTER. The settings
// are cleared as well, or an appLanguage from one row would reach the next.
void TestSQLHelpers::init()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    TestEnvironment::clearSettings();
}

void TestSQLHelpers::cleanup()
{
    // The dialog test installs a responder that holds a reference to a local list. That list is
    // gone once the test returns, so the responder must be dropped here before anything else can
    // call it.
    XAQMLHelper::setResponder({});
    TestDatabase::closeMaster();
}

void TestSQLHelpers::escapeString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("one quote") << "O'Brien" << "O''Brien";
    // Each quote is doubled on its own: two in, four out. Double quotes, as in the next row, pass
    // through unchanged because they do not end an SQL string literal.
    QTest::newRow("two quotes") << "''" << "''''";
    QTest::newRow("none") << "plain \"text\"" << "plain \"text\"";
    QTest::newRow("empty") << "" << "";
}

void TestSQLHelpers::escapeString()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(DBHandler::escapeString(text), escaped);
}

void TestSQLHelpers::readingHelpers()
{
    exec("insert into aiitems (uid, name) values (?, ?)", {"a", "first"});
    // The quote in the uid would end a literal if the helper pasted values into the statement; the
    // lookup below finds the row only when the value is bound.
    exec("insert into aiitems (uid, name) values (?, ?)", {"b'x", "second"});
    QCOMPARE(XADBHelper::getValueFromSQL("select name from aiitems where uid=?", {"b'x"}).toString(),
             QString("second"));
    // An invalid QVariant stands both for "no row" and, on the next line, for a statement that
    // cannot run, so a caller cannot tell the two apart from the result.
    QVERIFY(!XADBHelper::getValueFromSQL("select name from aiitems where uid=?", {"none"}).isValid());
    QVERIFY(!XADBHelper::getValueFromSQL("select nonsense from nowhere").isValid());
    const QStringList names = {"first", "second"};
    QCOMPARE(XADBHelper::getSQLSingleResultList("select name from aiitems order by id"), names);
    QCOMPARE(XADBHelper::getStringListFromSQL("select name from aiitems where uid like ? order by id", {"%"}), names);
    QVERIFY(XADBHelper::getStringListFromSQL("select nonsense from nowhere").isEmpty());
    QVERIFY(XADBHelper::getSQLSingleResultList("select name from aiitems where 1=0").isEmpty());
}

void TestSQLHelpers::runOnDatabase()
{
    QVERIFY(XADBHelper::runSQLOnDatabase("insert into aiitems (uid, name) values (?, ?)", master(), {"u1", "x'y"}));
    QCOMPARE(XADBHelper::getValueFromSQL("select name from aiitems where uid='u1'").toString(), QString("x'y"));
    // The failing statement must report false; together with the successful insert it also serves
    // the log count below, which has to stay at zero.
    QVERIFY(!XADBHelper::runSQLOnDatabase("insert into nowhere values (1)", master()));
    // No change-log row from either.
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 0);
}

// A read for a long list of uids: every listed row once, uids with quotes,
// backslashes and other scripts taken as they are, nothing for unknown
// uids, and a statement that cannot run answers false.
void TestSQLHelpers::readForUIDList()
{
    QStringList uids;
    for (int i = 0; i < 1200; ++i) {
        // Every third uid (0, 3, 6, ...) carries a quote, a backslash, double quotes and non-ASCII
        // letters; the others are plain, such as "U1".
        const QString uid = i % 3 == 0 ? QStringLiteral("it's \\ \"%1\" \u00e4\u6f22").arg(i) : QStringLiteral("U%1").arg(i);
        exec("insert into aiitems (uid, name) values (?, ?)", {uid, QStringLiteral("Task %1").arg(i)});
        // Only even numbers are asked for, 600 of the 1200 rows, so a read that ignored the list
        // would return too many.
        if (i % 2 == 0)
            uids << uid;
    }
    // An unknown uid makes the list 601 long while the expected result stays at 600 rows.
    uids << "NO-SUCH-UID";
    QStringList names;
    // The %1 marks the place of the uid list in the statement. The callback runs once per row, and
    // the checks on the first, second and last name also pin the order by id over the whole list.
    QVERIFY(XADBHelper::readForUIDList(master(), "select uid, name from aiitems where uid in (%1) order by id", uids,
                                       [&](const QSqlQuery &row) { names << row.value(1).toString(); }));
    QCOMPARE(names.size(), 600);
    QCOMPARE(names.first(), QStringLiteral("Task 0"));
    QCOMPARE(names.at(1), QStringLiteral("Task 2"));
    QCOMPARE(names.last(), QStringLiteral("Task 1198"));
    // An empty list is a success without rows: the answer is true and the callback must not run.
    QVERIFY(XADBHelper::readForUIDList(master(), "select uid from aiitems where uid in (%1)", {},
                                       [](const QSqlQuery &) { QFAIL("no uids, no rows"); }));
    QVERIFY(!XADBHelper::readForUIDList(master(), "select uid from no_such_table where uid in (%1)", uids,
                                        [](const QSqlQuery &) {}));
}

void TestSQLHelpers::activeCounts()
{
    QCOMPARE(XADBHelper::numberOfActiveProjects(), 0);
    QCOMPARE(XADBHelper::numberOfActiveTasks(), 0);
    exec("insert into aiprojects (uid, name, category) values ('p1', 'folder', 1)");
    exec("insert into aiprojects (uid, name, runstatus) values ('p2', 'on hold', 1)");
    // A deleted_flag of 0 has to count like NULL, as not deleted.
    exec("insert into aiprojects (uid, name, runstatus, deleted_flag) values ('p3', 'done', 3, 0)");
    exec("insert into aiprojects (uid, name, deleted_flag) values ('p4', 'deleted', 1)");
    exec("insert into aiitems (uid, name, completed_dt) values ('t1', 'done', '2024-01-01 10:00:00 +0000')");
    exec("insert into aiitems (uid, name) values ('t2', 'open')");
    exec("insert into aiitems (uid, name, deleted_flag) values ('t3', 'deleted', 1)");
    // Folder, on hold and done all count as active here, and only p4 with its deleted_flag drops
    // out: 4 - 1 = 3. The completed task t1 counts in the same way, which leaves 2 of 3 tasks.
    QCOMPARE(XADBHelper::numberOfActiveProjects(), 3);
    QCOMPARE(XADBHelper::numberOfActiveTasks(), 2);
}

void TestSQLHelpers::configValues()
{
    DBHandler handler;
    // The value comes before the key in the arguments. The call returns the value that was there
    // before, empty for a new key.
    QCOMPARE(handler.setAIConfigValueForKey(master(), "8", "some.key"), QString());
    // A fresh database already holds the row "database.tables.version", so the first new key makes
    // two rows. Setting that key again below must update its row and keep the count at 2.
    QCOMPARE(TestDatabase::rowCount("aiconfig"), 2);
    QCOMPARE(handler.setAIConfigValueForKey(master(), "9", "some.key"), QString("8"));
    QCOMPARE(handler.getAIConfigValueForKey(master(), "some.key"), QString("9"));
    QCOMPARE(TestDatabase::rowCount("aiconfig"), 2);
    // Quotes in keys and values are values, not SQL.
    handler.setAIConfigValueForKey(master(), "it's", "key' or '1'='1");
    QCOMPARE(handler.getAIConfigValueForKey(master(), "key' or '1'='1"), QString("it's"));
    // Had the quoted key above run as a condition, it would have matched every row and overwritten
    // this version value too.
    QCOMPARE(handler.getAIConfigValueForKey(master(), "database.tables.version"), QString("8"));
    QCOMPARE(handler.getAIConfigValueForKey(master(), "missing"), QString());
}

void TestSQLHelpers::tableAndColumnChecks_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("tableFound");
    QTest::addColumn<bool>("columnFound");
    QTest::newRow("declared upper case") << "aiitemsorting" << "AITYPE" << true << true;
    // The column check compares letter case exactly, although SQLite itself would accept "aitype"
    // in a statement.
    QTest::newRow("other letter case") << "aiitemsorting" << "aitype" << true << false;
    QTest::newRow("plain") << "aiitems" << "kanban_uid" << true << true;
    QTest::newRow("missing column") << "aiitems" << "modified_dt" << true << false;
    QTest::newRow("missing table") << "aimissing" << "id" << false << false;
    // Pasted into a statement, this name would close the literal and comment out the rest; as a
    // value it is simply a table that does not exist.
    QTest::newRow("quote in name") << "aiitems') --" << "uid" << false << false;
}

void TestSQLHelpers::tableAndColumnChecks()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, tableFound);
    QFETCH(bool, columnFound);
    QCOMPARE(DBHandler::checkTableExists(master(), table), tableFound);
    QCOMPARE(DBHandler::checkTableForColumn(master(), table, column), columnFound);
}

void TestSQLHelpers::webAttachment()
{
    const QString url = "https://example.org/?q='x'&a=1";
    XADBHelper::addWebAttachmentToUID(url, "task'1");
    QSqlQuery q(master());
    QVERIFY(q.exec("select uid, itemuid, link, att_type from aiattachments"));
    QVERIFY(q.next());
    // The helper makes the attachment's uid itself, so it is read back here and compared with the
    // uid in the change-log row further down.
    const QString uid = q.value(0).toString();
    QCOMPARE(q.value(1).toString(), QString("task'1"));
    QCOMPARE(q.value(2).toString(), url);
    QCOMPARE(q.value(3).toString(), QString("URL"));
    QVERIFY(!q.next());
    QVERIFY(q.exec("select changetype, tablename, uid from aisynclog"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("INSERT"));
    QCOMPARE(q.value(1).toString(), QString("aiattachments"));
    QCOMPARE(q.value(2).toString(), uid);
    // This helper logs the insert but adds no dispatch row, unlike a template import, which writes
    // both.
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 0);
}

void TestSQLHelpers::noteText()
{
    // Only &, < and > become entities and a line feed becomes a break; both kinds of quotes stay
    // as they are.
    QCOMPARE(XADBHelper::textToHTML("a < b & c\nd > \"e\" 'f'"),
             QString("a &lt; b &amp; c<br />d &gt; \"e\" 'f'"));
    const QString html = "<html><body><p>  First line</p><p>Second &amp; last  </p></body></html>";
    // With false the paragraphs are joined by a line feed, with true by one blank. Blanks at the
    // outer edges go and entities are decoded in both cases.
    QCOMPARE(XADBHelper::flattenHTML(html, false), QString("First line\nSecond & last"));
    QCOMPARE(XADBHelper::flattenHTML(html, true), QString("First line Second & last"));
}

void TestSQLHelpers::currentLocale_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("locale");
    // Setting 0 follows the system, so this row expects an English locale in the test process. A
    // number without a language of its own, such as 7, falls back to "en".
    QTest::newRow("system (English)") << 0 << "en";
    QTest::newRow("1") << 1 << "en";
    QTest::newRow("German") << 2 << "de";
    QTest::newRow("French") << 3 << "fr";
    QTest::newRow("other") << 7 << "en";
}

void TestSQLHelpers::currentLocale()
{
    QFETCH(int, language);
    QFETCH(QString, locale);
    QSettings().setValue("appLanguage", language);
    QCOMPARE(XADBHelper::currentLocale(), locale);
}

void TestSQLHelpers::templatePaths()
{
    QSettings().setValue("appLanguage", 2);
    QCOMPARE(XADBHelper::getPathFromExportTemplateFolder("ActionListFull.html"),
             QString(":/QMLUI/Templates/de/Export/ActionListFull.html"));
    QCOMPARE(XADBHelper::getPathFromImportTemplateFolder("DemoDatabase.plist"),
             QString(":/QMLUI/Templates/de/Import/DemoDatabase.plist"));
    // The flag picks between the "qrc:" URL form and the ":/" path form of the same resource;
    // QFile understands only the latter.
    QCOMPARE(XADBHelper::getURLFromProjectTemplateQRC("Umzug_2017-06-07.qtb", true),
             QString("qrc:/QMLUI/Templates/de/Projects/Umzug_2017-06-07.qtb"));
    QCOMPARE(XADBHelper::getURLFromProjectTemplateQRC("Umzug_2017-06-07.qtb", false),
             QString(":/QMLUI/Templates/de/Projects/Umzug_2017-06-07.qtb"));
    QVERIFY(XADBHelper::getPathFromProjectTemplateFolder("x.qtb")
                .endsWith("/../Resources/QMLUI/Templates/de/Projects/x.qtb"));
    const QString userFolder = XADBHelper::getUDFTemplatePath();
    QVERIFY(userFolder.endsWith("/Plomvander/Templates"));
    // The language changes while the path of the user's own folder must not. The index read below
    // then comes from the French folder.
    QSettings().setValue("appLanguage", 3);
    QCOMPARE(XADBHelper::getUDFTemplatePath(), userFolder);

    // The included index is compiled in for the language.
    const QString index = XADBHelper::getFileFromProjectTemplateFolder("Templates.plist");
    QVERIFY(index.contains("<plist version=\"1.0\">"));
    QVERIFY(index.contains(QString::fromUtf8("Déménagement")));

    const QString path = TestEnvironment::homePath() + "/note.txt";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("template text");
    file.close();
    QCOMPARE(XADBHelper::getFileFromPath(path), QString("template text"));
}

void TestSQLHelpers::missingTemplateFileShowsOneDialog()
{
    QStringList shown;
    // Keeps the first and third text of each dialog and answers 1, so no real window waits for a
    // click.
    XAQMLHelper::setResponder([&shown](const QString &, const QStringList &texts) {
        shown << texts.value(0) + "|" + texts.value(2);
        return 1;
    });
    QCOMPARE(XADBHelper::getFileFromProjectTemplateFolder("Missing.qtb"), QString());
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.at(0).startsWith("Error|"));
    QVERIFY(shown.at(0).endsWith(" for Missing.qtb"));
    QCOMPARE(XADBHelper::getFileFromExportTemplateFolder("Missing.html"), QString());
    QCOMPARE(XADBHelper::getFileFromPath(TestEnvironment::homePath() + "/missing.txt"), QString());
    // One dialog per failed read: the project file, the export file and the plain path make three,
    // and none is reported twice.
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.at(2).startsWith("Error|OPEN TEMPLATE FILE: "));
}

QUENMARK_TEST_MAIN(TestSQLHelpers)
#include "tst_sqlhelpers.moc"
