// Data store benchmarks: upgrading a large version-1 file, importing a
// template of about 500 rows, the clean-up of a task tree with 50,000
// subtasks, and the answer to opening a file another program holds locked.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "models/ProjectListModel.h"
#include "core/XAQMLHelper.h"
#include "store/DBHandler.h"
#include "store/PreferencesDBHandlerLocal.h"
#include "store/XADBHelper.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Binds the values to the placeholders in list order and runs the statement once. A failed prepare
// returns false without a message; a failed execution also logs the SQL and the error. The
// connection is taken by value because QSqlDatabase is only a handle, so the copy works on the
// same connection and inside the caller's transaction.
bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    const bool ok = q.exec();
    if (!ok)
        qWarning() << sql << q.lastError().text();
    return ok;
}

// A version 1 file: the tables the upgrade alters with a few of their
// columns, and tasks with old date and duration text.
void writeVersion1File(const QString &path, int tasks)
{
    // A file left by an earlier run would already hold these tables, and the create statements
    // would fail.
    QFile::remove(path);
    {
        // The inner scope ends the life of the connection handle and the insert query before
        // removeDatabase runs, since Qt warns about a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "BENCHV1");
        db.setDatabaseName(path);
        db.open();
        // One transaction around all inserts; otherwise SQLite would commit each of the rows on
        // its own.
        exec(db, "begin");
        exec(db, "create table aiprojects (id integer primary key autoincrement, uid varchar(200), name varchar(255), "
                 "super_uid varchar(200), deleted_flag integer)");
        exec(db, "create table aicontexts (id integer primary key autoincrement, uid varchar(200), subject varchar(255))");
        exec(db, "create table aiitemcontext (id integer primary key autoincrement, uid varchar(200), itemuid varchar(200))");
        exec(db, "create table aiprojectcontext (id integer primary key autoincrement, uid varchar(200), projectuid varchar(200))");
        exec(db, "create table aiattachments (id integer primary key autoincrement, uid varchar(200), itemuid varchar(200))");
        exec(db, "create table aiitemprogress (id integer primary key autoincrement, uid varchar(200))");
        exec(db, "create table aiitems (id integer primary key autoincrement, uid varchar(200), aiprojects_uid varchar(200), "
                 "name varchar(255), priority integer not null default 1, start_dt datetime, end_dt datetime, "
                 "review_dt datetime, duration number(9,2), completed_dt datetime, flagged integer not null default 0, "
                 "super_uid varchar(200), deleted_flag integer)");
        exec(db, "create index aiitems_uid on aiitems(uid)");
        exec(db, "create table aiconfig (id integer primary key autoincrement, ckey varchar(255), value varchar(255))");
        exec(db, "insert into aiconfig (ckey, value) values ('database.tables.version', '1')");
        QSqlQuery insert(db);
        insert.prepare("insert into aiitems (uid, aiprojects_uid, name, start_dt, end_dt, review_dt, duration) "
                       "values (?, 'P', ?, ?, ?, ?, ?)");
        for (int i = 0; i < tasks; ++i) {
            insert.addBindValue(QStringLiteral("task-%1").arg(i));
            insert.addBindValue(QStringLiteral("Task %1").arg(i));
            // Days run from 01 to 28 and then repeat, so the date is valid for any i: 0 gives
            // 2012-03-01, 27 gives 2012-03-28, 28 gives 2012-03-01 again. This text has no UTC
            // offset, unlike the two dates below.
            insert.addBindValue(QStringLiteral("2012-03-%1 10:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            // Odd tasks get an end date, even ones NULL; the review date below is set for every
            // third task. The upgrade thus meets dates with a positive offset, with a negative
            // one, with none, and missing dates.
            insert.addBindValue(i % 2 ? QVariant(QStringLiteral("2012-04-01 10:00:00 +0200")) : QVariant());
            insert.addBindValue(i % 3 ? QVariant() : QVariant(QStringLiteral("2012-05-01 08:30:00 -0500")));
            // Two text forms of a duration: 1:30 has to become 90 minutes and 0:2:15 has to become
            // 2 * 60 + 15 = 135, the two numbers the upgrade benchmark looks for.
            insert.addBindValue(i % 4 ? QVariant(QStringLiteral("1:30")) : QVariant(QStringLiteral("0:2:15")));
            insert.exec();
        }
        exec(db, "commit");
        db.close();
    }
    QSqlDatabase::removeDatabase("BENCHV1");
}

} // namespace

// Qt Test calls initTestCase before the other slots. Each benchmark builds its own data, so none
// relies on the rows of another.
class BenchDataStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void upgradeVersion1File();
    void importTemplate();
    void cleanUpSubtasks();
    void openLockedFile();
};

void BenchDataStore::initTestCase()
{
    QDir().mkpath(TestEnvironment::homePath() + "/tmp");
    // Qt takes its temporary path from TMPDIR on Unix and does not create the directory, hence the
    // mkpath first.
    qputenv("TMPDIR", (TestEnvironment::homePath() + "/tmp").toUtf8());
}

void BenchDataStore::upgradeVersion1File()
{
    const QString path = TestEnvironment::homePath() + "/v1.qdb";
    writeVersion1File(path, 50000);
    // Declared outside the scope so that the result can still be checked once the connection is
    // gone.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "BENCHUPGRADE");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        DBHandler::prepareSQLiteConnection(db);
        DBHandler handler;
        // Measured once only, because the upgrade changes the file: a second pass would start from
        // version 8.
        QBENCHMARK_ONCE {
            ok = handler.fixupDB(db);
        }
        QCOMPARE(handler.getAIConfigValueForKey(db, "database.tables.version"), QString("8"));
        QSqlQuery q(db);
        // A row counts only if both its start date and its duration were converted, so one missed
        // task makes the total fall short of 50,000.
        QVERIFY(q.exec("select count(*) from aiitems where start_dt like '%+0000' and duration in (90, 135)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 50000);
        db.close();
    }
    QSqlDatabase::removeDatabase("BENCHUPGRADE");
    QVERIFY(ok);
}

void BenchDataStore::importTemplate()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    // One root, four sub-projects with three lanes each, 480 tasks (every
    // fourth a subtask): about 500 rows.
    QVERIFY(exec(db, "begin"));
    QVERIFY(exec(db, "insert into aiprojects (uid, name) values ('root', 'Root')"));
    for (int p = 0; p < 4; ++p) {
        const QString project = QStringLiteral("sub%1").arg(p);
        QVERIFY(exec(db, "insert into aiprojects (uid, name, super_uid) values (?, ?, 'root')", {project, project}));
        for (int l = 0; l < 3; ++l) {
            QVERIFY(exec(db, "insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET) values (?, ?, 'P', ?)",
                         {project + QStringLiteral("-lane%1").arg(l), QStringLiteral("Lane %1").arg(l), project}));
        }
        for (int t = 0; t < 120; ++t) {
            const QString uid = project + QStringLiteral("-task%1").arg(t);
            // Tasks 0, 4, 8 and so on become subtasks of the task after them, which is inserted
            // later. That parent has t % 4 == 1 and so no parent itself, which keeps the nesting
            // one level deep. Each lane gets 40 of the 120 tasks.
            QVERIFY(exec(db, "insert into aiitems (uid, name, aiprojects_uid, super_uid, kanban_uid, comment) "
                             "values (?, ?, ?, ?, ?, 'A note of some length for the task')",
                         {uid, QStringLiteral("Task %1").arg(t), project,
                          t % 4 ? QVariant() : QVariant(project + QStringLiteral("-task%1").arg(t + 1)),
                          project + QStringLiteral("-lane%1").arg(t % 3)}));
        }
    }
    QVERIFY(exec(db, "commit"));
    DBHandler handler;
    const QString file = TestEnvironment::homePath() + "/bench-template.qtb";
    QFile::remove(file);
    QVERIFY(handler.exportProjectToTemplateFile(nullptr, "root", file));
    // The body may run several times, and nothing is reset in between: a later pass imports into
    // the database the earlier ones left.
    QBENCHMARK {
        QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), file));
    }
    TestDatabase::closeMaster();
}

void BenchDataStore::cleanUpSubtasks()
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    // 10,000 parents with five subtasks each; 100 subtasks lost their
    // parent, 50 pairs of parents point at each other.
    QVERIFY(exec(db, "begin"));
    QSqlQuery insert(db);
    insert.prepare("insert into aiitems (uid, name, aiprojects_uid, super_uid) values (?, ?, 'P', ?)");
    for (int p = 0; p < 10000; ++p) {
        const QString parent = QStringLiteral("parent-%1").arg(p);
        insert.addBindValue(parent);
        insert.addBindValue(parent);
        // Flipping the lowest bit pairs neighbours: 0 with 1, 2 with 3, up to 98 with 99. That
        // makes 50 loops of two parents.
        insert.addBindValue(p < 100 ? QVariant(QStringLiteral("parent-%1").arg(p ^ 1)) : QVariant());
        QVERIFY(insert.exec());
        for (int s = 0; s < 5; ++s) {
            const QString uid = parent + QStringLiteral("-%1").arg(s);
            insert.addBindValue(uid);
            insert.addBindValue(uid);
            // True for the first subtask of parents 50, 150, up to 9950, which is 100 rows. Their
            // super_uid, such as gone-parent-50-0, matches no task.
            insert.addBindValue(p % 100 == 50 && s == 0 ? QStringLiteral("gone-") + uid : parent);
            QVERIFY(insert.exec());
        }
    }
    QVERIFY(exec(db, "commit"));
    DBHandler handler;
    QBENCHMARK_ONCE {
        handler.cleanUpDatabase(db);
    }
    // One entry for each lost parent and one for each loop, not one for each of its two members.
    // The count covers the whole table, so the inserts above must add no entries of their own.
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 100 + 50);
    TestDatabase::closeMaster();
}

// Opening a database file another program holds locked: refused after one
// wait of the busy timeout (5 s), not after a wait per statement.
void BenchDataStore::openLockedFile()
{
    // Answers 1 to whatever is asked, and stays installed until the empty responder at the end
    // replaces it.
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    const QString file = XADBHelper::defaultPathForDatabaseFile(true);
    QVERIFY(PreferencesDBHandlerLocal().createDatabaseWithPath(file));
    TestDatabase::closeMaster();
    {
        // A second connection stands in for the other program, as SQLite locks also hold between
        // connections of one process.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "OTHER");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery hold(other);
        // EXCLUSIVE takes the lock at once, while a plain BEGIN would wait for the first access to
        // the file.
        QVERIFY(hold.exec("BEGIN EXCLUSIVE"));
        bool refused = false;
        DBHandler handler;
        // The length of the wait shows in the reported time; the check below covers only the
        // refusal.
        QBENCHMARK_ONCE {
            refused = !handler.createAndOpenMasterDBConnection();
        }
        QVERIFY(refused);
        QVERIFY(hold.exec("ROLLBACK"));
        // Lets go of the query's hold on the connection before it is closed and removed.
        hold = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase("OTHER");
    TestDatabase::closeMaster();
    XAQMLHelper::setResponder({});
}

QUENMARK_TEST_MAIN(BenchDataStore)
#include "bench_datastore.moc"
