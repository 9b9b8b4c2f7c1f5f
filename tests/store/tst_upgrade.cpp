// Schema upgrades of old database files to version 8: the resulting tables,
// columns and indexes, the date and duration rewrites, the backup copy, and
// an interrupted upgrade that is retried at the next opening.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The layout of a version 1 file: every table the upgrade does not create,
// without the columns it adds, with the indexes it does not create.
const char *const kVersion1[] = {
    "create table aiprojects (id integer not null primary key autoincrement, uid varchar(200), "
    "name varchar(255), super_uid varchar(200), type character(1), colorder integer, deleted_flag integer, "
    "viewsettings varchar(80), comment text, priority integer, flagged integer, category integer, "
    "delegatedto varchar(255), task_type integer, task_priority integer, task_owner varchar(255), "
    "informonprogress varchar(255), protectionlevel int, status integer, runstatus integer, "
    "start_dt datetime default null, end_dt datetime default null, deleted_dt datetime default null, "
    "publish_flag char(4))",
    "create index aiprojects_uid on aiprojects(uid)",
    "create index aiprojects_super_uid on aiprojects(super_uid)",
    "create index aiprojects_deleted_flag on aiprojects(deleted_flag)",
    "create index aiprojects_flagged on aiprojects(flagged)",
    "create table aiattachments (id integer not null primary key autoincrement, uid varchar(200), "
    "itemuid varchar(200), link varchar(1024), rating integer, comment varchar(1024), attachment blob, "
    "updatedts datetime, att_type varchar(40))",
    "create index aiattachments_uid on aiattachments(uid)",
    "create index aiattachments_itemuid on aiattachments(itemuid)",
    "create table aicontexts (id integer not null primary key autoincrement, uid varchar(200), "
    "super_uid varchar(200), subject varchar(255), type character(1), viewsettings varchar(80), "
    "deleted_flag integer, location_name varchar(400), location_altitude number(10,2), "
    "location_latitude number(10,2), location_longitude number(10,2), location_true_heading int, "
    "location_magnetic_heading int, location_street varchar(200), location_city varchar(200), "
    "location_zip varchar(10), location_country varchar(200), location_state varchar(200), "
    "adr_acronym varchar(200), adr_name varchar(100), adr_lastname varchar(100), adr_company varchar(100), "
    "adr_division varchar(100), adr_team varchar(100), adr_street varchar(200), adr_city varchar(200), "
    "adr_zip varchar(10), adr_state varchar(200), adr_country varchar(200), adr_ab_uid varchar(200), "
    "adr_ab_device varchar(200), adr_email varchar(400), adr_phone varchar(200), "
    "deleted_dt datetime default null, comment text, flagged integer)",
    "create index aicontexts_uid on aicontexts(uid)",
    "create index aicontexts_super_uid on aicontexts(super_uid)",
    "create index aicontexts_subject on aicontexts(subject)",
    "create table aiitemcontext (id integer not null primary key autoincrement, uid varchar(200), "
    "itemuid varchar(200), contextuid varchar(200), type char(1))",
    "create index aiitemcontext_uid on aiitemcontext(uid)",
    "create index aiitemcontext_itemuid on aiitemcontext(itemuid)",
    "create index aiitemcontext_contextuid on aiitemcontext(contextuid)",
    "create index aiitemcontext_type on aiitemcontext(type)",
    "create table aiitems (id integer not null primary key autoincrement, uid varchar(200), "
    "aiprojects_uid varchar(200), name varchar(255), priority integer not null default 1, "
    "start_dt datetime default null, end_dt datetime default null, review_dt datetime default null, "
    "repeat varchar(20), duration number(9,2), completed_dt datetime default null, "
    "flagged integer not null default 0, category integer, delegatedto varchar(255), consulted varchar(255), "
    "informonprogress varchar(255), progresspercent int, type character(1), super_uid varchar(200), "
    "location varchar(255), task_type integer, task_owner varchar(255), task text, deleted_flag integer, "
    "url varchar(1024), comment text, protectionlevel int, created_dt datetime default null, "
    "deleted_dt datetime default null)",
    "create index aiitems_uid on aiitems(uid)",
    "create index aiitems_aiprojects_uid on aiitems(aiprojects_uid)",
    "create index aiitems_completed_dt on aiitems(completed_dt)",
    "create index aiitems_deleted_flag on aiitems(deleted_flag)",
    "create index aiitems_review_dt on aiitems(review_dt)",
    "create table aiitempredecessors (id integer not null primary key autoincrement, uid varchar(200), "
    "itemuid varchar(200), predecessoruid varchar(200), delay varchar(20), comment varchar(1024))",
    "create index aiitempredecessors_uid on aiitempredecessors(uid)",
    "create index aiitempredecessors_itemuid on aiitempredecessors(itemuid)",
    "create index aiitempredecessors_predecessoruid on aiitempredecessors(predecessoruid)",
    "create table aiitemprogress (id integer not null primary key autoincrement, uid varchar(200), "
    "processedby varchar(200), results varchar(1024), nextsteps varchar(1024), entrydts datetime)",
    "create index aiitemprogress_uid on aiitemprogress(uid)",
    "create table aiprojectcontext (id integer not null primary key autoincrement, uid varchar(200), "
    "projectuid varchar(200), contextuid varchar(200), type char(1))",
    "create index aiprojectcontext_uid on aiprojectcontext(uid)",
    "create index aiprojectcontext_projectuid on aiprojectcontext(projectuid)",
    "create index aiprojectcontext_contextuid on aiprojectcontext(contextuid)",
    "create index aiprojectcontext_type on aiprojectcontext(type)",
    "create table aisync (id integer not null primary key autoincrement, syncpartner varchar(200), "
    "lastsync datetime, success varchar(20))",
    "create table aisynclog (id integer not null primary key autoincrement, uid varchar(200), "
    "changetype varchar(20), tablename varchar(200), dts datetime)",
    "create index aisynclog_uid on aisynclog(uid)",
    "create index aisynclog_tablename on aisynclog(tablename)",
    "create index aisynclog_changetype on aisynclog(changetype)",
    "create index aisynclog_dts on aisynclog(dts)",
    "create table aireminders (id integer not null primary key autoincrement, uid varchar(200), "
    "reminder_dt datetime default null, flagged integer, sleeptill datetime default null, itemuid varchar(200))",
    "create index aireminders_uid on aireminders(uid)",
    "create index aireminders_reminder_dt on aireminders(reminder_dt)",
    "create index aireminders_flagged on aireminders(flagged)",
    "create index aireminders_sleeptill on aireminders(sleeptill)",
};

// What each later version added, as that version's program wrote it.
const QList<QStringList> &laterVersions()
{
    // Entry v - 2 holds the statements that turn a version v - 1 layout into version v, so
    // makeFixture can stack them: layout 4 is kVersion1 plus entries 0, 1 and 2. The order counts
    // within an entry and between entries, because a column must exist before its index, and entry
    // 0 must create aiitemsorting before entry 3 can add AITYPE to it. Changing an entry changes
    // the fixtures of that layout and of the later ones.
    static const QList<QStringList> deltas = {
        {   // 2
            "alter table aiprojects add column task_protectionlevel int default null",
            "alter table aiprojects add column review_dt datetime default null",
            "create index aiprojects_review_dt on aiprojects(review_dt)",
            "alter table aiprojects add column created_dt datetime default null",
            "alter table aiprojects add column modified_dt datetime default null",
            "alter table aiprojects add column custom_icon_id integer default null",
            "alter table aiprojects add column defaults_behaviour integer default 0",
            "alter table aicontexts add column status integer",
            "alter table aicontexts add column created_dt datetime default null",
            "alter table aicontexts add column modified_dt datetime default null",
            "alter table aiitemcontext add column deleted_flag int default null",
            "create index aiitemcontext_deleted_flag on aiitemcontext(deleted_flag)",
            "alter table aiprojectcontext add column deleted_flag int default null",
            "create index aiprojectcontext_deleted_flag on aiprojectcontext(deleted_flag)",
            "alter table aiitems add column repeat_super_uid varchar(200)",
            "alter table aiitems add column repeat_dt datetime default null",
            "create table aisyncdispatch (id integer not null primary key autoincrement, action varchar(255), "
            "tablename varchar(255), uid varchar(255))",
            "create index aisyncdispatch_uid on aisyncdispatch(uid)",
            "alter table aiattachments add column informonprogress varchar(200) default null",
            "create table aisyncmembers (id integer not null primary key autoincrement, uid varchar(200), "
            "accesstype varchar(20), accessuid varchar(200), name varchar(280), email varchar(400), "
            "status varchar(20), memberdbname varchar(200), deleted_flag int)",
            "create index aisyncmembers_uid on aisyncmembers(uid)",
            "create table aiitemsorting(id integer not null primary key autoincrement, uid varchar(200), "
            "aiprojects_uid varchar(200), super_uid varchar(200), itemuid varchar(200), sorting number(9))",
            "create index aiitemsorting_manualOrder on aiitemsorting(aiprojects_uid, super_uid, uid)",
        },
        {   // 3
            "alter table aiitemprogress add column itemuid varchar(200) default null",
            "alter table aiitemprogress add column progresspercent int",
            "create index aiitemprogress_itemuid on aiitemprogress(itemuid)",
        },
        {   // 4
            "alter table aicontexts add column custom_icon_id integer default null",
            "alter table aiitems add column kanban_uid varchar(200) default null",
            "create index aiitems_kanban_uid on aiitems(kanban_uid)",
            "alter table aiitemprogress add column created_dt datetime default null",
            "alter table aiitemprogress add column modified_dt datetime default null",
            "alter table aiitemprogress add column deleted_dt datetime default null",
            "alter table aiitemprogress add column deleted_flag int default null",
            "create index aiitemprogress_deleted_flag on aiitemprogress(deleted_flag)",
            "alter table aiattachments add column created_dt datetime default null",
            "alter table aiattachments add column modified_dt datetime default null",
            "alter table aiattachments add column deleted_dt datetime default null",
            "alter table aiattachments add column deleted_flag int default null",
            "create index aiattachments_deleted_flag on aiattachments(deleted_flag)",
            "create table aiitemdependencies(id integer not null primary key autoincrement, uid varchar(200), "
            "source_uid varchar(200), dest_uid varchar(200), type character(1), delay varchar(20) default null, "
            "custom_icon_id integer default null, deleted_flag integer, deleted_dt datetime default null, "
            "comment text, flagged integer, created_dt datetime default null, modified_dt datetime default null)",
            "create index aiitemdependencies_uid on aiitemdependencies(uid)",
            "create index aiitemdependencies_source_uid on aiitemdependencies(source_uid)",
            "create table aikanbanstreams(id integer not null primary key autoincrement, uid varchar(200), "
            "super_uid varchar(200), name varchar(255), custom_icon_id integer default null, "
            "color varchar(20) default null, status varchar(20) default null, deleted_flag integer, "
            "deleted_dt datetime default null, comment text, flagged integer, created_dt datetime default null, "
            "modified_dt datetime default null)",
            "create index aikanbanstreams_uid on aikanbanstreams(uid)",
        },
        {   // 5
            "alter table aiitemsorting add column AITYPE char(1) default 'P'",
            "alter table aiitemsorting add column AI_FROM varchar(8)",
            "alter table aiitemsorting add column AI_TILL varchar(8)",
            "create index aiitemsorting_aitype on aiitemsorting(AITYPE)",
            "create index aiitemsorting_AI_FROM on aiitemsorting(AI_FROM)",
            "create index aiitemsorting_AI_TILL on aiitemsorting(AI_TILL)",
        },
        {   // 6
            "alter table aikanbanstreams add column colorder integer",
            "alter table aikanbanstreams add column ASSOC_TYPE char(1) default 'P'",
            "alter table aikanbanstreams add column ASSOC_TARGET varchar(200)",
            "create index aikanbanstreams_ASSOC_TYPE on aikanbanstreams(ASSOC_TYPE)",
            "create index aikanbanstreams_ASSOC_TARGET on aikanbanstreams(ASSOC_TARGET)",
        },
        {   // 7
            "create table aikanbanstreamsorting(id integer not null primary key autoincrement, uid varchar(200), "
            "ASSOC_TYPE char(1) default 'P', ASSOC_TARGET varchar(200), AI_FROM varchar(8), AI_TILL varchar(8), "
            "aikanbanstreams_super_uid varchar(200), aikanbanstreams_uid varchar(200), sorting number(9))",
            "create index aikanbanstreamsorting_manualOrder on aikanbanstreamsorting(ASSOC_TYPE, ASSOC_TARGET, "
            "aikanbanstreams_super_uid, aikanbanstreams_uid)",
            "create index aikanbanstreamsorting_ASSOC_TYPE on aikanbanstreamsorting(ASSOC_TYPE)",
            "create index aikanbanstreamsorting_AI_FROM on aikanbanstreamsorting(AI_FROM)",
            "create index aikanbanstreamsorting_AI_TILL on aikanbanstreamsorting(AI_TILL)",
        },
    };
    return deltas;
}

// The helpers below share this one connection name, and each removes its connection before
// returning a result. addDatabase replaces an existing connection of the same name, so no helper
// may be called from inside a block that still works on a fixture connection.
const QString kFixture = QStringLiteral("FIXTURE");

// Prepares and runs a single statement, binding the values to its ? marks in order; a null
// QVariant is stored as NULL. SQLite resolves table and column names while preparing, so a
// statement must come after the ones that create what it names. The error is logged here because
// makeFixture ignores the result, and the warning is then the trace that a fixture statement
// failed.
bool run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    return true;
}

// The running number keeps two fixtures of the same layout apart: the first call with "v1" yields
// v1-1.qdb, and a later one never gets that name again within this run. Without it a test would
// reopen the tables and rows an earlier test left behind.
QString newPath(const QString &name)
{
    static int n = 0;
    const QString folder = TestEnvironment::homePath() + "/fixtures";
    QDir().mkpath(folder);
    return folder + QStringLiteral("/%1-%2.qdb").arg(name).arg(++n);
}

// A file in the layout of a version (1 to 7); versionText is stored in
// aiconfig unless it is null (then aiconfig is missing), extra statements run last.
QString makeFixture(int layout, const QString &versionText, const QStringList &extra = {})
{
    // The result is an empty string when the file cannot be opened. The inbox row is inserted
    // after the extra statements, so extras that change aiprojects must leave it a uid, name and
    // colorder to fill.
    const QString path = newPath(QStringLiteral("v%1").arg(layout));
    {
        // The inner block ends the life of db before removeDatabase is called. Qt warns that the
        // connection is still in use if a QSqlDatabase copy or a query on it exists at that
        // moment, so the same block appears in the other helpers.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        if (!db.open())
            return QString();
        // One transaction around the whole build spares SQLite a separate commit, with its disk
        // sync, for each of the many statements.
        run(db, "begin");
        for (const char *sql : kVersion1)
            run(db, QLatin1String(sql));
        // Layout 1 skips this loop, and layout 3 runs entries 0 and 1, which are the steps to
        // versions 2 and 3.
        for (int v = 2; v <= layout; ++v) {
            for (const QString &sql : laterVersions().at(v - 2))
                run(db, sql);
        }
        // Three cases come out of versionText. A null string leaves aiconfig out altogether, "-"
        // creates the table without a version row, and other text is stored as given, even if it
        // is not a number.
        if (!versionText.isNull()) {
            run(db, "create table aiconfig (id integer not null primary key autoincrement, ckey varchar(255), "
                    "value varchar(255))");
            run(db, "create index aiconfig_ckey on aiconfig(ckey)");
            if (versionText != QLatin1String("-"))
                run(db, "insert into aiconfig (ckey, value) values ('database.tables.version', ?)", {versionText});
        }
        for (const QString &sql : extra)
            run(db, sql);
        // This is the one row that each fixture has in aiprojects. masterOpenUpgrades counts on
        // it: a count of 1 after the upgrade shows that the row was kept and no further one was
        // added.
        run(db, "insert into aiprojects (id, uid, name, colorder) values (-1, 'GLOBAL INBOX', 'Inbox', -1)");
        run(db, "commit");
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    return path;
}

// Runs the upgrade on a file through its own connection.
bool upgrade(const QString &path, QString *backup = nullptr)
{
    // Stays false when the file cannot be opened, and then the caller's backup string is left
    // untouched as well.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        if (db.open()) {
            // A new handler for each call means that the backup path read below belongs to this
            // run and not to an earlier upgrade. It stays empty when the file needed no upgrade,
            // which several tests use as the sign that nothing was copied.
            DBHandler handler;
            ok = handler.fixupDB(db);
            if (backup)
                *backup = handler.lastUpgradeBackupPath();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(kFixture);
    return ok;
}

// Reads from a file: table -> ordered column names, index names, rows.
struct Layout
{
    // The column names keep the table's own order and letter case, so a test can check the order
    // or sort them first, as it needs.
    QMap<QString, QStringList> columns;
    // Only the column names inside the parentheses are lower-cased, for example
    // "aiitemsorting(aitype,aiprojects_uid,super_uid,uid)". QMap keeps its keys sorted, so two key
    // lists can be compared whatever order the indexes were created in.
    QMap<QString, QString> indexes;   // name -> table(columns)
    // Empty when aiconfig or its version row does not exist.
    QString version;
    QStringList tables;
};

// Collects the layout from SQLite's own catalogue and not from the program's code, so the tests
// judge the file itself. The result of open is not checked; a file that cannot be opened gives an
// empty Layout, which the comparisons in the tests then reject.
Layout readLayout(const QString &path)
{
    Layout layout;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // The name filter drops SQLite's internal tables, such as sqlite_sequence, which appears
        // as soon as a table uses autoincrement. The sorting by name makes the lists of two files
        // comparable with a plain QCOMPARE.
        q.exec("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name");
        while (q.next())
            layout.tables << q.value(0).toString();
        for (const QString &table : qAsConst(layout.tables)) {
            QSqlQuery c(db);
            c.prepare("select name from pragma_table_info(?)");
            c.addBindValue(table);
            c.exec();
            while (c.next())
                layout.columns[table] << c.value(0).toString();
        }
        // Indexes that SQLite creates by itself, for a unique constraint for instance, have no sql
        // text and are left out, as their names are not chosen by the program.
        q.exec("select name, tbl_name from sqlite_master where type='index' and sql is not null");
        while (q.next()) {
            QSqlQuery c(db);
            // The order by seqno matters, because the order of the columns is part of what an
            // index is: (aitype, uid) and (uid, aitype) serve different queries.
            c.prepare("select name from pragma_index_info(?) order by seqno");
            c.addBindValue(q.value(0));
            c.exec();
            QStringList cols;
            while (c.next())
                cols << c.value(0).toString().toLower();
            layout.indexes[q.value(0).toString()] = q.value(1).toString() + "(" + cols.join(",") + ")";
        }
        // exec fails when the file has no aiconfig table, and next fails when the row is absent;
        // in both cases version simply stays empty.
        if (q.exec("select value from aiconfig where ckey='database.tables.version'") && q.next())
            layout.version = q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    return layout;
}

// Every table's schema text and rows, to see whether anything changed.
QByteArray contentHash(const QString &path)
{
    // Two files get the same hash when their schema texts and the rows read below agree, even if
    // their bytes on disk differ. That makes it fit to compare a file with its backup copy, or
    // with itself after a second opening.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Tables, indexes and views are all listed here, so an added index changes the hash too.
        // The sorting by name keeps the hash independent of the order in which they were created.
        q.exec("select type, name, sql from sqlite_master order by name");
        QStringList tables;
        while (q.next()) {
            hash.addData(q.value(2).toString().toUtf8());
            if (q.value(0).toString() == "table" && !q.value(1).toString().startsWith("sqlite_"))
                tables << q.value(1).toString();
        }
        for (const QString &table : tables) {
            // A table name cannot be bound as a value and has to be joined into the SQL text, so
            // rows are read only from tables that isKnownTable accepts. Other tables still count
            // with their schema text from the loop above.
            if (!XADBHelper::isKnownTable(table))
                continue;
            QSqlQuery r(db);
            r.exec("select * from " + table + " order by rowid");
            while (r.next()) {
                // NULL is written as "<null>" so that it differs from an empty text, and the '|'
                // after each value keeps the neighbours "ab", "c" apart from "a", "bc".
                for (int i = 0; i < r.record().count(); ++i)
                    hash.addData((r.value(i).isNull() ? QString("<null>") : r.value(i).toString()).toUtf8() + '|');
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    return hash.result();
}

// Builds the reference that upgraded files are measured against: a new file filled by the
// program's own table creation, with no upgrade step involved. A table or column added there but
// not to the upgrade makes upgradesToVersion8 fail.
Layout freshLayout()
{
    const QString path = newPath("fresh");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        db.open();
        DBHandler().createSQLiteTablesOnConnection(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    return readLayout(path);
}

// Returns the first column of the first row. A failed statement or an empty result gives an
// invalid QVariant, which reads as null, as 0 or as an empty string, so a test expecting one of
// these cannot tell the cases apart by this call alone.
QVariant value(const QString &path, const QString &sql)
{
    QVariant result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            result = q.value(0);
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    return result;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending. Each test builds its own file through makeFixture, upgrades it
// and reads it back over a new connection, so what is checked is what reached the file. The tests
// that open the master connection also write QSettings, which they clear at their end.
class TestUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void upgradesToVersion8_data();
    void upgradesToVersion8();
    void upgradedLayoutDiffers();
    void guardsSkipWholeGroups();
    void newerFilesStayUnchanged_data();
    void newerFilesStayUnchanged();
    void convertsDates_data();
    void convertsDates();
    void convertsDurations_data();
    void convertsDurations();
    void laterVersionsKeepTheirValues();
    void secondOpeningChangesNothing();
    void backupBeforeTheFirstStep();
    void interruptedUpgradeIsRetried();
    void masterOpenUpgrades();
    void failedUpgradeRefusesOpen_data();
    void failedUpgradeRefusesOpen();

private:
    // Filled once in initTestCase and only read afterwards, so the tests do not depend on the
    // order in which they run.
    Layout _fresh;
};

void TestUpgrade::initTestCase()
{
    _fresh = freshLayout();
    // The number adds up from the fixture statements: 11 tables of version 1, 3 from version 2, 2
    // from version 4 and 1 from version 7 make 17, and aiconfig and logindetails bring it to 19.
    // Whoever adds a table must raise it. If the check fails, Qt Test skips the test functions,
    // which would have no valid reference.
    QCOMPARE(_fresh.tables.size(), 19);
}

// Qt Test calls this after each test function and each data row, also when a QVERIFY has returned
// early. A master connection left by a failed test therefore does not carry over into the next
// one.
void TestUpgrade::cleanup()
{
    TestDatabase::closeMaster();
}

void TestUpgrade::upgradesToVersion8_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("version");
    // The null QString makes makeFixture leave out aiconfig, so the upgrade has to create that
    // table before it can store a version.
    QTest::newRow("no aiconfig") << 1 << QString();
    QTest::newRow("version 1") << 1 << "1";
    // Here aiconfig exists but holds no version; the upgrade must start from version 1 and add the
    // row.
    QTest::newRow("no version row") << 1 << "-";
    // Text that is not a number is expected to count as an old file and go through the upgrade,
    // not to be refused.
    QTest::newRow("garbage version") << 1 << "eight";
    QTest::newRow("version 2") << 2 << "2";
    QTest::newRow("version 4") << 4 << "4";
    QTest::newRow("version 5") << 5 << "5";
    QTest::newRow("version 7") << 7 << "7";
    // A layout newer than its stored number: every step finds its work done.
    QTest::newRow("version 7 layout stored as 1") << 7 << "1";
}

void TestUpgrade::upgradesToVersion8()
{
    QFETCH(int, layout);
    QFETCH(QString, version);
    const QString path = makeFixture(layout, version);
    QVERIFY(!path.isEmpty());
    QVERIFY(upgrade(path));

    const Layout after = readLayout(path);
    QCOMPARE(after.version, QString("8"));
    QCOMPARE(after.tables, _fresh.tables);
    for (const QString &table : _fresh.tables) {
        QStringList expected = _fresh.columns.value(table);
        QStringList actual = after.columns.value(table);
        // Both lists are sorted because an upgraded table has its added columns at the end, while
        // a new file may declare them elsewhere. The order itself is checked in
        // upgradedLayoutDiffers.
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }
    // The comparison covers the names alone, since aiitemsorting_manualOrder has different columns
    // in an upgraded and in a new file.
    QCOMPARE(QStringList(after.indexes.keys()), QStringList(_fresh.indexes.keys()));
    // Storing the new version must replace the old row and not add a second one; with two rows it
    // would be a matter of chance which version the next opening reads.
    QCOMPARE(value(path, "select count(*) from aiconfig where ckey='database.tables.version'").toInt(), 1);
}

// Pins down the places where an upgraded file may differ from a new one, which upgradesToVersion8
// passes over by sorting columns and comparing index names only. A change in the upgrade that
// brings the two closer together fails here and has to be made on purpose.
void TestUpgrade::upgradedLayoutDiffers()
{
    const QString path = makeFixture(1, "1");
    QVERIFY(upgrade(path));
    const Layout after = readLayout(path);
    // The six columns of version 2 come first, followed by the three that version 5 appends.
    QCOMPARE(after.columns.value("aiitemsorting"),
             QStringList({"id", "uid", "aiprojects_uid", "super_uid", "itemuid", "sorting", "AITYPE", "AI_FROM", "AI_TILL"}));
    // Thirteen columns date from version 4; colorder, ASSOC_TYPE and ASSOC_TARGET follow from
    // version 6.
    QCOMPARE(after.columns.value("aikanbanstreams"),
             QStringList({"id", "uid", "super_uid", "name", "custom_icon_id", "color", "status", "deleted_flag",
                          "deleted_dt", "comment", "flagged", "created_dt", "modified_dt", "colorder", "ASSOC_TYPE",
                          "ASSOC_TARGET"}));
    QCOMPARE(after.columns.value("logindetails").mid(0, 4), QStringList({"id", "memberdbname", "email", "uid"}));
    // The index is created in the step to version 2, when the table has no AITYPE yet, and the
    // later steps leave it alone. In a new file the index of the same name begins with that
    // column.
    QCOMPARE(after.indexes.value("aiitemsorting_manualOrder"), QString("aiitemsorting(aiprojects_uid,super_uid,uid)"));
    QCOMPARE(_fresh.indexes.value("aiitemsorting_manualOrder"), QString("aiitemsorting(aitype,aiprojects_uid,super_uid,uid)"));
    // The lane kind defaults to 'P' in an upgraded file.
    QCOMPARE(value(path, "select dflt_value from pragma_table_info('aikanbanstreams') where name='ASSOC_TYPE'").toString(),
             QString("'P'"));
}

// The upgrade tests for one table or column and then runs or skips a whole group of statements.
// These three cases record what a file looks like when that test finds its object already there:
// the version still reaches 8, but the rest of the group is not made up for.
void TestUpgrade::guardsSkipWholeGroups()
{
    // Version 4 whose aiitemsorting already has AITYPE: the whole group stays out.
    QString path = makeFixture(4, "4", {"alter table aiitemsorting add column AITYPE char(1) default 'P'"});
    QVERIFY(upgrade(path));
    Layout after = readLayout(path);
    QCOMPARE(after.version, QString("8"));
    QVERIFY(after.columns.value("aiitemsorting").contains("AITYPE"));
    // AITYPE alone decides for the group, so AI_FROM is not added although the file does not have
    // it, and the indexes of the group stay out with it.
    QVERIFY(!after.columns.value("aiitemsorting").contains("AI_FROM"));
    QVERIFY(!after.indexes.contains("aiitemsorting_aitype"));
    QVERIFY(!after.indexes.contains("aiitemsorting_AI_FROM"));

    // Version 1 that already has aiitemsorting: no manual-order index.
    path = makeFixture(1, "1", {"create table aiitemsorting(id integer not null primary key autoincrement, "
                                "uid varchar(200), aiprojects_uid varchar(200), super_uid varchar(200), "
                                "itemuid varchar(200), sorting number(9))"});
    QVERIFY(upgrade(path));
    after = readLayout(path);
    QCOMPARE(after.version, QString("8"));
    // The table's creation and its manual-order index form one group in the step to version 2, and
    // the existing table skips both. The step to version 5 has its own test on AITYPE, which is
    // not there yet, so that group runs and creates aiitemsorting_aitype.
    QVERIFY(!after.indexes.contains("aiitemsorting_manualOrder"));
    QVERIFY(after.indexes.contains("aiitemsorting_aitype"));

    // An index of the name the upgrade creates is already there: the step goes on.
    path = makeFixture(1, "1", {"create index aisyncdispatch_uid on aiitems(name)"});
    // A name already taken by an index does not stop the upgrade, unlike a table that cannot be
    // altered or created, which interruptedUpgradeIsRetried and failedUpgradeRefusesOpen show to
    // be an error.
    QVERIFY(upgrade(path));
    after = readLayout(path);
    QCOMPARE(after.version, QString("8"));
    QVERIFY(after.tables.contains("aisyncdispatch"));
}

void TestUpgrade::newerFilesStayUnchanged_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("8") << "8";
    QTest::newRow("9") << "9";
}

void TestUpgrade::newerFilesStayUnchanged()
{
    QFETCH(QString, version);
    // An old layout that claims a current version is not touched.
    const QString path = makeFixture(1, version);
    // The hash is taken after the fixture is complete and before the upgrade, so it covers the
    // stored version as well as the old layout.
    const QByteArray before = contentHash(path);
    QString backup;
    QVERIFY(upgrade(path, &backup));
    QCOMPARE(contentHash(path), before);
    // fixupDB reports success for such a file, so the empty path is what shows that it returned
    // without starting an upgrade.
    QVERIFY(backup.isEmpty());
    // A file marked 9 must keep its 9; writing 8 over it would make a newer file look older than
    // it is.
    QCOMPARE(readLayout(path).version, version);
}

void TestUpgrade::convertsDates_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("converted");
    // A value of 19 characters has no offset and is taken as UTC: the clock time stays and "
    // +0000" is appended.
    QTest::newRow("19 characters") << QVariant("2012-03-04 10:00:00") << QVariant("2012-03-04 10:00:00 +0000");
    // The offset is subtracted to reach UTC: 10:00 at +0200 becomes 08:00, and in the next row
    // 10:00 at -0500 becomes 15:00.
    QTest::newRow("+0200") << QVariant("2012-03-04 10:00:00 +0200") << QVariant("2012-03-04 08:00:00 +0000");
    QTest::newRow("-0500") << QVariant("2012-03-04 10:00:00 -0500") << QVariant("2012-03-04 15:00:00 +0000");
    // 10:00 less 5 hours 30 minutes is 04:30. A conversion that looked at the hours of the offset
    // alone would give 05:00.
    QTest::newRow("+0530 with its minutes") << QVariant("2012-03-04 10:00:00 +0530") << QVariant("2012-03-04 04:30:00 +0000");
    // 01:00 less 2 hours is 23:00 on the day before, so day, month and year have to change along
    // with the hour.
    QTest::newRow("across midnight") << QVariant("2012-01-01 01:00:00 +0200") << QVariant("2011-12-31 23:00:00 +0000");
    QTest::newRow("already UTC") << QVariant("2012-03-04 10:00:00 +0000") << QVariant("2012-03-04 10:00:00 +0000");
    // NULL must stay NULL and, in the next row, an empty text must stay an empty text; neither may
    // turn into a date or into the other.
    QTest::newRow("null") << QVariant(QVariant::String) << QVariant(QVariant::String);
    QTest::newRow("empty") << QVariant("") << QVariant("");
    QTest::newRow("date only") << QVariant("2012-03-04") << QVariant("2012-03-04");
    // This text also has 19 characters, like the first row, but month 13 and hour 99 do not exist.
    // Length alone must not decide, and what cannot be read as a date is left as it was.
    QTest::newRow("not a date") << QVariant("2012-13-45 99:00:00") << QVariant("2012-13-45 99:00:00");
}

void TestUpgrade::convertsDates()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, converted);
    const QString path = makeFixture(1, "1");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Two rows share a uid: each keeps its own value.
        QVERIFY(run(db, "insert into aiitems (uid, name, start_dt, end_dt, review_dt) values ('t1', 'a', ?, ?, ?)",
                    {stored, stored, stored}));
        QVERIFY(run(db, "insert into aiitems (uid, name, start_dt) values ('t1', 'b', '2000-01-01 00:00:00 -0100')"));
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    QVERIFY(upgrade(path));
    for (const QString &column : {QString("start_dt"), QString("end_dt"), QString("review_dt")}) {
        const QVariant after = value(path, "select " + column + " from aiitems where name='a'");
        // toString gives an empty string for NULL as well as for an empty text, so the null state
        // needs a comparison of its own.
        QCOMPARE(after.isNull(), converted.isNull());
        QCOMPARE(after.toString(), converted.toString());
    }
    // 00:00 at -0100 is 01:00 UTC. Row 'b' has the same uid as row 'a', so an update that picked
    // its rows by uid would have written one row's date into the other.
    QCOMPARE(value(path, "select start_dt from aiitems where name='b'").toString(), QString("2000-01-01 01:00:00 +0000"));
}

void TestUpgrade::convertsDurations_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("converted");
    // Two parts mean hours and minutes: 1 * 60 + 30 = 90.
    QTest::newRow("1:30") << QVariant("1:30") << "90";
    // Three parts mean days, hours and minutes: 0 * 1440 + 2 * 60 + 15 = 135. The next row is two
    // full days, 2 * 1440 = 2880.
    QTest::newRow("0:2:15") << QVariant("0:2:15") << "135";
    QTest::newRow("2:0:0") << QVariant("2:0:0") << "2880";
    // The part "30.5" is not a whole number and adds nothing, which leaves the 60 minutes of the
    // one hour.
    QTest::newRow("1:30.5") << QVariant("1:30.5") << "60";
    // A value without a colon is already a plain number and stays as it is, including the fraction
    // in the next row.
    QTest::newRow("90") << QVariant(90) << "90";
    QTest::newRow("1.5") << QVariant(1.5) << "1.5";
    QTest::newRow("null") << QVariant(QVariant::String) << "";
}

void TestUpgrade::convertsDurations()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, converted);
    const QString path = makeFixture(1, "1");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(run(db, "insert into aiitems (uid, name, duration) values ('t1', 'a', ?)", {stored}));
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    QVERIFY(upgrade(path));
    QCOMPARE(value(path, "select duration from aiitems").toString(), converted);
}

void TestUpgrade::laterVersionsKeepTheirValues()
{
    // Only the step to version 2 rewrites values.
    const QString path = makeFixture(2, "2", {
        "insert into aiitems (uid, name, start_dt, duration) values ('t', 'n', '2012-03-04 10:00:00', '1:30')"});
    // The layout is already at version 2, so the upgrade begins with the step to version 3. The
    // date stays without an offset and the duration keeps its colon form, although the same values
    // in a version 1 file would become "2012-03-04 10:00:00 +0000" and 90.
    QVERIFY(upgrade(path));
    QCOMPARE(value(path, "select start_dt from aiitems").toString(), QString("2012-03-04 10:00:00"));
    QCOMPARE(value(path, "select duration from aiitems").toString(), QString("1:30"));
}

void TestUpgrade::secondOpeningChangesNothing()
{
    const QString path = makeFixture(1, QString(), {
        "insert into aiitems (uid, name, start_dt, duration) values ('t', 'n', '2012-03-04 10:00:00 +0200', '1:0:5')"});
    QVERIFY(upgrade(path));
    const QByteArray once = contentHash(path);
    QString backup;
    // The first run has stored version 8, so this one must find nothing to do: the same content
    // hash and no second backup.
    QVERIFY(upgrade(path, &backup));
    QCOMPARE(contentHash(path), once);
    QVERIFY(backup.isEmpty());
    // 1:0:5 is 1 * 1440 + 0 * 60 + 5 = 1445 minutes.
    QCOMPARE(value(path, "select duration from aiitems").toInt(), 1445);
}

void TestUpgrade::backupBeforeTheFirstStep()
{
    const QString path = makeFixture(1, "1", {
        "insert into aiitems (uid, name, start_dt) values ('t', 'n', '2012-03-04 10:00:00')"});
    const QByteArray original = contentHash(path);
    QString backup;
    QVERIFY(upgrade(path, &backup));
    QVERIFY(!backup.isEmpty());
    QVERIFY(QFile::exists(backup));
    // The expected folder is asked from the program and not spelled out, and both sides are made
    // absolute so that a relative path does not cause a false mismatch.
    QCOMPARE(QFileInfo(backup).absolutePath(), QFileInfo(XADBHelper::activePathForDatabaseBackup(false)).absoluteFilePath());
    QVERIFY(QFileInfo(backup).fileName().startsWith("Quenmark Backup "));
    // The copy is the file as it was before the upgrade.
    QCOMPARE(contentHash(backup), original);
    // Shows that the upgrade really changed the file. Without this, the equality above would also
    // hold if no step had run.
    QVERIFY(contentHash(path) != original);
}

void TestUpgrade::interruptedUpgradeIsRetried()
{
    // A version 3 file without aiattachments: the step to version 4 fails at
    // its fourth group, after the first three did their work.
    const QString path = makeFixture(3, "3", {"drop table aiattachments"});
    // Dropping aiattachments removes its indexes too, so the step to version 4 has no table to add
    // its columns to and fixupDB returns false.
    QVERIFY(!upgrade(path));
    Layout after = readLayout(path);
    // The version is the last one fully reached, so the next opening takes up the same step again.
    QCOMPARE(after.version, QString("3"));
    // Nothing of the failed step stays: no column without its index.
    QVERIFY(!after.columns.value("aiitems").contains("kanban_uid"));
    QVERIFY(!after.indexes.contains("aiitems_kanban_uid"));
    QVERIFY(!after.columns.value("aicontexts").contains("custom_icon_id"));
    QVERIFY(!after.tables.contains("aikanbanstreams"));

    // Trying again changes nothing while the cause remains ...
    const QByteArray failed = contentHash(path);
    QVERIFY(!upgrade(path));
    QCOMPARE(contentHash(path), failed);

    // ... and completes once it is gone.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFixture);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The table comes back as a version 3 file has it, with informonprogress from version 2
        // but without deleted_flag and the date columns that the step to version 4 adds. Creating
        // those here would let the guard skip the group under test.
        QVERIFY(run(db, "create table aiattachments (id integer not null primary key autoincrement, uid varchar(200), "
                        "itemuid varchar(200), link varchar(1024), rating integer, comment varchar(1024), "
                        "attachment blob, updatedts datetime, att_type varchar(40), "
                        "informonprogress varchar(200) default null)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(kFixture);
    QVERIFY(upgrade(path));
    after = readLayout(path);
    QCOMPARE(after.version, QString("8"));
    QVERIFY(after.columns.value("aiitems").contains("kanban_uid"));
    QVERIFY(after.indexes.contains("aiitems_kanban_uid"));
    // This index comes from the very group that failed before, so its presence shows that the
    // retry ran that group to its end.
    QVERIFY(after.indexes.contains("aiattachments_deleted_flag"));
}

void TestUpgrade::masterOpenUpgrades()
{
    // Opening an old file as the program's database brings it to version 8,
    // keeping its rows and adding no fixed rows.
    const QString path = makeFixture(1, QString(), {
        "insert into aiitems (uid, name, start_dt) values ('t', 'n', '2012-03-04 10:00:00 +0200')"});
    QSettings settings;
    settings.setValue("prefDBDatabaseSelection", 0);
    settings.setValue("prefDBDatabaseName", path);
    settings.setValue("migratedToSandbox", 1);
    // The settings have to be written out before the handler opens its database, since that is how
    // it learns the path of the fixture.
    settings.sync();
    {
        DBHandler handler;
        QVERIFY(handler.createAndOpenMasterDBConnection());
        // The false asks for the connection without opening it. A master connection that had been
        // left closed would otherwise be opened by this lookup and hide the problem.
        QSqlDatabase db = QSqlDatabase::database("MASTER", false);
        QCOMPARE(handler.getAIConfigValueForKey(db, "database.tables.version"), QString("8"));
        QCOMPARE(XADBHelper::getValueFromSQL("select start_dt from aiitems").toString(), QString("2012-03-04 08:00:00 +0000"));
        QCOMPARE(XADBHelper::getValueFromSQL("select count(*) from aiprojects").toInt(), 1);
    }
    TestDatabase::closeMaster();

    TestEnvironment::clearSettings();
}

// A failed step ends the open: the reason and the backup are named, and the
// file stays byte for byte as it was.
void TestUpgrade::failedUpgradeRefusesOpen_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("reason");
    // The third column is a text that the error message must contain; here it is the table that
    // the step to version 4 cannot alter.
    QTest::newRow("missing table") << 3 << QStringList{"drop table aiattachments"} << "aiattachments";
    // A view where version 7 creates its table: the name collides.
    QTest::newRow("name collision") << 6
        << QStringList{"create view aikanbanstreamsorting as select 1 as ASSOC_TYPE"} << "aikanbanstreamsorting";
    // The steps to versions 2 to 6 succeed here before the one to version 7 meets the view. As the
    // test compares the file's bytes, the work of those earlier steps must not remain in the file
    // either.
    QTest::newRow("from version 1") << 1 << QStringList{"create view aikanbanstreamsorting as select 1 as x"}
                                    << "version 7";
}

void TestUpgrade::failedUpgradeRefusesOpen()
{
    QFETCH(int, layout);
    QFETCH(QStringList, extra);
    QFETCH(QString, reason);
    // Layout 1 is built without aiconfig, and the others store their own number.
    const QString path = makeFixture(layout, layout == 1 ? QString() : QString::number(layout), extra);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The raw bytes are a stricter measure than contentHash: a rewritten page or a changed header
    // counter would show even if tables and rows looked the same. The file is closed again so that
    // this handle is out of the way when the handler opens the database.
    const QByteArray before = f.readAll();
    f.close();

    QSettings settings;
    settings.setValue("prefDBDatabaseSelection", 0);
    settings.setValue("prefDBDatabaseName", path);
    settings.setValue("migratedToSandbox", 1);
    settings.sync();
    DBHandler handler;
    QVERIFY(!handler.createAndOpenMasterDBConnection());
    const QString error = handler.lastOpenError();
    // The message has to let the user act on it, so it must name the file, say that the upgrade
    // failed and give the cause. QVERIFY2 prints the actual text when one of these is absent.
    QVERIFY2(error.contains(path) && error.contains("could not be upgraded") && error.contains(reason),
             qPrintable(error));
    const QString backup = handler.lastUpgradeBackupPath();
    QVERIFY(!backup.isEmpty());
    QVERIFY2(error.contains(backup), qPrintable(error));
    QVERIFY(QFile::exists(backup));
    // The connection has to be closed before the file is read again, so that the comparison sees
    // its final state on disk.
    TestDatabase::closeMaster();

    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == before);
    // SQLite's write-ahead log carries the database path plus "-wal". A leftover log could hold
    // changes that the main file does not show, and the byte comparison above would miss them.
    QVERIFY(!QFile::exists(path + "-wal"));
    TestEnvironment::clearSettings();
}

// The .moc include below is needed because a class with Q_OBJECT is declared in this .cpp file;
// without it the generated meta-object code would be absent and the program would not link.
QUENMARK_TEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
