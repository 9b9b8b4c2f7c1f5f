// Project template files: the uid lists they walk, export to a ".qtb" file,
// import under new uids with change-log and dispatch rows, and the included
// templates of every language.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "core/XAHelper.h"
#include "models/ProjectListModel.h"
#include "store/DBHandler.h"
#include "store/XADBHelper.h"
#include "store/XATemplateImportPlan.h"

#include <QDir>
#include <QUrl>
#include <QRegularExpression>
#include <algorithm>
#include <QDomDocument>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSignalSpy>
#include <QThread>
#include <QRandomGenerator>

namespace {

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER", false);
}

// Unlike a helper with QVERIFY inside, this one reports failure as false, so the caller wraps it
// in its own QVERIFY and stops there. The warning keeps the SQL error text, which the bool loses.
bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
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

// Inserts a row with the given columns (names from the test's own lists).
bool insert(QSqlDatabase db, const QString &table, const QVariantMap &row)
{
    // keys() and values() of a QVariantMap both come in key order, so every value meets its own
    // column whatever order the caller wrote. For example {"uid", "a"}, {"name", "b"} becomes
    // "(name, uid) values (?, ?)" with b bound before a.
    QStringList marks;
    for (int i = 0; i < row.size(); ++i)
        marks << "?";
    return exec(db, "insert into " + table + " (" + QStringList(row.keys()).join(", ") + ") values ("
                        + marks.join(", ") + ")", row.values());
}

// Returns the first column of the first row. An invalid QVariant means no row or a failed
// statement, while an SQL NULL is valid but null. isNull() is true for both; nameOf() uses
// isValid() to tell them apart.
QVariant one(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec() && q.next())
        return q.value(0);
    return QVariant();
}

// NULL is written as "<null>" so that it differs from an empty string in comparisons. A statement
// that fails gives an empty list, the same as no rows.
QStringList column(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec()) {
        while (q.next())
            out << (q.value(0).isNull() ? QString("<null>") : q.value(0).toString());
    }
    return out;
}

// The same marking of NULL as in column(), so that a NULL turned into '' by an export or import
// shows up as a difference in describe().
QString show(const QVariant &v)
{
    return v.isNull() ? QString("<null>") : v.toString();
}

// The project fields that must come through export and import unchanged. The uid, the parent link,
// informonprogress, publish_flag and created_dt are not in the list, because a copy gets new ones
// or none.
const QStringList kProjectFields = {
    "name", "type", "colorder", "viewsettings", "defaults_behaviour", "comment", "priority", "flagged",
    "category", "delegatedto", "task_type", "task_priority", "task_owner", "task_protectionlevel",
    "protectionlevel", "status", "runstatus", "review_dt", "start_dt", "end_dt", "custom_icon_id"};
// The links between tasks and to lanes are absent here, since their uids change on import;
// describe() adds them by name.
const QStringList kTaskFields = {
    "name", "type", "priority", "start_dt", "end_dt", "completed_dt", "flagged", "category", "task_type",
    "task_owner", "delegatedto", "comment", "review_dt", "consulted", "location", "url", "repeat", "duration",
    "protectionlevel", "progresspercent", "repeat_dt"};
const QStringList kLaneFields = {"name", "colorder", "custom_icon_id", "color", "status", "comment", "flagged", "ASSOC_TYPE"};

// Gives "field=value" pairs in the order of the list. The table and field names go into the
// statement as text, so they must come from the constant lists above; the uid is bound. A uid
// without a row gives an empty text.
QString rowText(QSqlDatabase db, const QString &table, const QStringList &fields, const QString &uid)
{
    QSqlQuery q(db);
    q.prepare("select " + fields.join(", ") + " from " + table + " where uid=?");
    q.addBindValue(uid);
    QStringList out;
    if (q.exec() && q.next()) {
        for (int i = 0; i < fields.size(); ++i)
            out << fields.at(i) + "=" + show(q.value(i));
    }
    return out.join(" ");
}

// Turns a link into text that does not depend on uids: "<null>" for NULL, "''" for an empty link,
// the name for a row that exists, and "?" plus the uid for a link that leads nowhere. The first
// two stay apart so that a change from NULL to '' is seen.
QString nameOf(QSqlDatabase db, const QString &table, const QVariant &uid)
{
    if (uid.isNull())
        return "<null>";
    if (uid.toString().isEmpty())
        return "''";
    const QVariant name = one(db, "select name from " + table + " where uid=?", {uid});
    return name.isValid() ? name.toString() : "?" + uid.toString();
}

// The subtree of a project as text without uids: projects with their
// fields, lanes in their order, tasks (sorted by name) with their fields and
// their links by name.
QStringList describe(QSqlDatabase db, const QString &projectUid, int depth = 0)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    QStringList out;
    out << indent + "project " + rowText(db, "aiprojects", kProjectFields, projectUid);
    QStringList lanes;
    for (const QString &lane : ProjectListModel::getSwimLaneUIDListForProjectUID(projectUid, db)) {
        // The backlog heads the lane list of every project but is no lane of its own there, so it
        // says nothing about this project.
        if (lane != ProjectListModel::backlogSwimLaneUID())
            lanes << rowText(db, "aikanbanstreams", kLaneFields, lane);
    }
    out << indent + "  lanes " + lanes.join(" | ");
    QStringList tasks;
    QSqlQuery q(db);
    // There is no filter on deleted_flag, so trashed tasks are described too and roundTrip() has
    // to remove them from its expectation. The inner rowText() looks rows up by uid, so the uids
    // need to be unique for a true picture.
    q.prepare("select uid, super_uid, repeat_super_uid, kanban_uid from aiitems where aiprojects_uid=?");
    q.addBindValue(projectUid);
    q.exec();
    while (q.next()) {
        tasks << indent + "  task " + rowText(db, "aiitems", kTaskFields, q.value(0).toString())
                + " parent=" + nameOf(db, "aiitems", q.value(1)) + " repeatof=" + nameOf(db, "aiitems", q.value(2))
                + " lane=" + nameOf(db, "aikanbanstreams", q.value(3));
    }
    // The query has no order, and after an import the uids are new; sorting the finished lines
    // makes two descriptions comparable.
    tasks.sort();
    out << tasks;
    // Leaving out a deleted child also leaves out everything below it, because the recursion never
    // reaches it. The walk keeps no list of visited projects and so needs a tree without circles.
    QStringList children = column(db, "select uid from aiprojects where super_uid=? and "
                                      "(deleted_flag is null or deleted_flag=0) order by name", {projectUid});
    for (const QString &child : children)
        out << describe(db, child, depth + 1);
    return out;
}

// A parent of NULL and one of '' both mean top level. The fixed GLOBAL projects are left out, so a
// test sees only what it added or imported.
QStringList topLevel()
{
    return column(master(), "select uid from aiprojects where (super_uid is null or super_uid='') "
                            "and uid not like 'GLOBAL%' order by id");
}

// The top-level projects of MASTER other than those listed.
QStringList newTopLevelProjects(const QStringList &before)
{
    QStringList out;
    for (const QString &uid : topLevel()) {
        if (!before.contains(uid))
            out << uid;
    }
    return out;
}

// One connection name serves all template files, so calls of onFile() must follow each other and
// cannot be nested.
const QString kFile = QStringLiteral("TEMPLATEFILE");

// Runs a function on a template file's own connection.
template <typename F>
void onFile(const QString &path, F f)
{
    {
        // The inner block makes the local handle go out of scope before removeDatabase(); with a
        // handle still alive Qt warns that the connection is in use. SQLite creates a file that
        // does not exist yet, which is how the tests make their hand-written templates.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kFile);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        f(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(kFile);
}

} // namespace

// init() gives each test a new MASTER, and many tests replace it once more between export and
// import, so that the rows found afterwards can only come from the file. buildProject() is no
// slot, which keeps Qt Test from running it as a test.
class TestTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void uidLists();
    void exportWritesTheSubtree();
    void exportEdgeCases();
    void exportIsAllOrNothing();
    void roundTrip();
    void importMapsLinks();
    void importOlderLayout();
    void importFailures_data();
    void importFailures();
    void importIsAllOrNothing();
    void importKeepsEveryRow();
    void importFromFileUrl();
    void includedTemplates_data();
    void includedTemplates();
    void includedTemplateTemporaryCopy();
    void importOnAWorker();
    void workerImportFailures();
    void includedTemplateOnAWorker();
    void damagedFiles_data();
    void damagedFiles();
    void templatesWithoutProject();
    void planOfRandomTables();
    void tasksFiledInTheTrash();

private:
    void buildProject();
    QString tempDir() const { return TestEnvironment::homePath() + "/tmp"; }
    // The export folder is not emptied between tests, and an export refuses a destination that
    // exists. Each test therefore needs file names of its own.
    QString exportPath(const QString &name) const { return TestEnvironment::homePath() + "/export/" + name; }
};

void TestTemplates::initTestCase()
{
    // Temporary files of this process stay in its own folder.
    QDir().mkpath(TestEnvironment::homePath() + "/tmp");
    QDir().mkpath(TestEnvironment::homePath() + "/export");
    // On Unix, QDir::tempPath() takes its folder from TMPDIR. Setting it here, before any test
    // runs, lets cleanup() look at a folder that no other process writes to.
    qputenv("TMPDIR", (TestEnvironment::homePath() + "/tmp").toUtf8());
}

void TestTemplates::init()
{
    QVERIFY(TestDatabase::openFreshMaster().isOpen());
    TestEnvironment::clearSettings();
}

void TestTemplates::cleanup()
{
    // This runs after each test and data row, so the check below covers failed imports as well. A
    // test that puts files into the temporary folder has to remove them itself before it ends.
    TestDatabase::closeMaster();
    // Nothing is left behind in the temporary folder.
    QCOMPARE(QDir(tempDir()).entryList(QDir::Files), QStringList());
}

// Root "Launch" inside the folder "Folder": sub-projects, lanes in a manual
// order, tasks with subtasks, a repeat link, lanes, NULLs and quotes.
void TestTemplates::buildProject()
{
    QSqlDatabase db = master();
    QVERIFY(insert(db, "aiprojects", {{"uid", "folder"}, {"name", "Folder"}, {"category", 1}}));
    // The root has a parent outside the exported subtree, and informonprogress, publish_flag and
    // created_dt values that must not travel, so the export has something to cut in each case.
    QVERIFY(insert(db, "aiprojects", {{"uid", "root"}, {"name", "Launch 'quoted'"}, {"super_uid", "folder"},
                                      {"colorder", 3}, {"viewsettings", "2491"}, {"defaults_behaviour", 2},
                                      {"comment", "note"}, {"task_priority", 2}, {"protectionlevel", 1},
                                      {"review_dt", "2024-04-01 08:00:00 +0000"}, {"custom_icon_id", 7},
                                      {"informonprogress", "sharedDB42"}, {"publish_flag", "0"},
                                      {"created_dt", "2024-01-01 00:00:00 +0000"}}));
    QVERIFY(insert(db, "aiprojects", {{"uid", "design"}, {"name", "Design"}, {"super_uid", "root"}, {"colorder", 1}}));
    QVERIFY(insert(db, "aiprojects", {{"uid", "mockups"}, {"name", "Mockups"}, {"super_uid", "design"}}));
    // "Old" is deleted but its child "Hidden" carries no flag. Hidden and its task h1 may be left
    // out only because of the parent above them.
    QVERIFY(insert(db, "aiprojects", {{"uid", "old"}, {"name", "Old"}, {"super_uid", "root"}, {"deleted_flag", 1}}));
    QVERIFY(insert(db, "aiprojects", {{"uid", "hidden"}, {"name", "Hidden"}, {"super_uid", "old"}}));

    const QStringList lanes = {"Todo", "Doing", "Done", "Dropped", "Unsorted"};
    for (int i = 0; i < lanes.size(); ++i) {
        // Only the first lane has a colour; the others store an explicit NULL, so both kinds of
        // value pass through the round trip.
        QVariantMap lane = {{"uid", "lane-" + lanes.at(i)}, {"name", lanes.at(i)}, {"ASSOC_TYPE", "P"},
                            {"ASSOC_TARGET", "root"}, {"colorder", i}, {"color", i == 0 ? QVariant("#ff0000") : QVariant()}};
        if (lanes.at(i) == "Dropped")
            lane.insert("deleted_flag", 1);
        QVERIFY(insert(db, "aikanbanstreams", lane));
    }
    // Manual order: Done, Todo, Doing; Unsorted has no order row.
    const QStringList order = {"Done", "Todo", "Doing"};
    for (int i = 0; i < order.size(); ++i) {
        QVERIFY(insert(db, "aikanbanstreamsorting", {{"uid", "s" + QString::number(i)}, {"ASSOC_TYPE", "L"},
                                                     {"ASSOC_TARGET", "root"}, {"aikanbanstreams_uid", "lane-" + order.at(i)},
                                                     {"sorting", i}}));
    }
    QVERIFY(insert(db, "aikanbanstreams", {{"uid", "lane-design"}, {"name", "Design lane"}, {"ASSOC_TYPE", "P"},
                                           {"ASSOC_TARGET", "design"}}));

    QVERIFY(insert(db, "aiitems", {{"uid", "t1"}, {"name", "Write plan"}, {"aiprojects_uid", "root"},
                                   {"start_dt", "2024-03-05 08:00:00 +0000"}, {"duration", 90}, {"flagged", 2},
                                   {"comment", "It's \"quoted\""}, {"kanban_uid", "lane-Doing"},
                                   {"informonprogress", "sharedDB42"}, {"consulted", "3"}, {"priority", 5}}));
    // Subtasks point to their parent with super_uid; t4 below uses the separate link
    // repeat_super_uid for the repeating task it belongs to.
    QVERIFY(insert(db, "aiitems", {{"uid", "t2"}, {"name", "Sub of plan"}, {"aiprojects_uid", "root"}, {"super_uid", "t1"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "t3"}, {"name", "Repeating"}, {"aiprojects_uid", "root"},
                                   {"repeat", "w01:0100000"}, {"start_dt", "2024-03-04 09:00:00 +0000"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "t4"}, {"name", "Occurrence"}, {"aiprojects_uid", "root"},
                                   {"repeat_super_uid", "t3"}, {"repeat_dt", "2024-03-11 09:00:00 +0000"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "t5"}, {"name", "Done task"}, {"aiprojects_uid", "root"},
                                   {"completed_dt", "2024-02-01 10:00:00 +0000"}, {"kanban_uid", "lane-Done"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "t6"}, {"name", "Trashed"}, {"aiprojects_uid", "root"}, {"deleted_flag", 1}}));
    // An empty url next to a NULL location: the two must still differ after export and import.
    QVERIFY(insert(db, "aiitems", {{"uid", "t7"}, {"name", "Sparse"}, {"aiprojects_uid", "root"}, {"url", ""},
                                   {"location", QVariant(QVariant::String)}}));
    // A task of the root whose parent is filed under a sub-project (listed later).
    QVERIFY(insert(db, "aiitems", {{"uid", "r1"}, {"name", "Below a mockup"}, {"aiprojects_uid", "root"}, {"super_uid", "m2"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "d1"}, {"name", "Sketch"}, {"aiprojects_uid", "design"}, {"kanban_uid", "lane-design"}}));
    // The parent t1 is filed under another project than its subtask. Together with r1, whose
    // parent lies in Mockups, links cross projects in both directions, so an import cannot resolve
    // them project by project.
    QVERIFY(insert(db, "aiitems", {{"uid", "m1"}, {"name", "Mockup A"}, {"aiprojects_uid", "mockups"}, {"super_uid", "t1"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "m2"}, {"name", "Mockup B"}, {"aiprojects_uid", "mockups"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "h1"}, {"name", "Hidden task"}, {"aiprojects_uid", "hidden"}}));
}

void TestTemplates::uidLists()
{
    buildProject();
    QSqlDatabase db = master();
    // Parents come before their children, and "old" is missing together with "hidden" below it.
    QCOMPARE(ProjectListModel::getSubprojectUIDListForProjectUID("root", db), QStringList({"design", "mockups"}));
    QCOMPARE(ProjectListModel::getSubprojectUIDListForProjectUID("folder", db), QStringList({"root", "design", "mockups"}));
    // An empty uid asks for every live project of the whole tree, not just for those without a
    // parent.
    const QStringList top = ProjectListModel::getSubprojectUIDListForProjectUID(QString(), db);
    QVERIFY(top.contains("folder"));
    QVERIFY(top.contains("root"));
    QVERIFY(top.indexOf("folder") < top.indexOf("design"));
    QVERIFY(!top.contains("hidden"));
    // The default connection is MASTER.
    QCOMPARE(ProjectListModel::getSubprojectUIDListForProjectUID("root"), QStringList({"design", "mockups"}));

    // The backlog leads, then the lanes with an order row, then those without one. The deleted
    // lane "Dropped" is not listed.
    QCOMPARE(ProjectListModel::getSwimLaneUIDListForProjectUID("root", db),
             QStringList({"INTERNAL SWIMLANE BACKLOG", "lane-Done", "lane-Todo", "lane-Doing", "lane-Unsorted"}));
    QCOMPARE(ProjectListModel::getSwimLaneUIDListForProjectUID("mockups", db), QStringList({"INTERNAL SWIMLANE BACKLOG"}));

    QStringList tasks = ProjectListModel::getTasksUIDListForProjectUID("root", db);
    // The tasks t1 to t7 and r1, 8 in all. Those of the sub-projects are not included, so an
    // export has to ask for each project by itself.
    QCOMPARE(tasks.size(), 8);
    QVERIFY(tasks.contains("t6"));   // deleted tasks are listed
    // Rows filed under a task uid follow it; a circle of such rows ends.
    QVERIFY(insert(db, "aiitems", {{"uid", "x1"}, {"name", "x1"}, {"aiprojects_uid", "t2"}}));
    // A second row with the uid t2, filed under x1, closes the circle t2, x1, t2. The walk has to
    // remember the uids it has listed or it would never end.
    QVERIFY(insert(db, "aiitems", {{"uid", "t2"}, {"name", "dup"}, {"aiprojects_uid", "x1"}}));
    tasks = ProjectListModel::getTasksUIDListForProjectUID("root", db);
    // x1 comes right after the task it is filed under, and not at the end of the list.
    QCOMPARE(tasks.indexOf("x1"), tasks.indexOf("t2") + 1);
    QCOMPARE(tasks.count("t2"), 1);

    // Projects whose parents run in a circle are listed once.
    QVERIFY(insert(db, "aiprojects", {{"uid", "c1"}, {"name", "c1"}, {"super_uid", "c2"}}));
    QVERIFY(insert(db, "aiprojects", {{"uid", "c2"}, {"name", "c2"}, {"super_uid", "c1"}}));
    // The starting project is not part of its own result, even though c1 is also a child of c2.
    QCOMPARE(ProjectListModel::getSubprojectUIDListForProjectUID("c1", db), QStringList({"c2"}));
    // Uids are values, not SQL.
    QCOMPARE(ProjectListModel::getSubprojectUIDListForProjectUID("x' or '1'='1", db), QStringList());
}

void TestTemplates::exportWritesTheSubtree()
{
    buildProject();
    DBHandler handler;
    const QString path = exportPath("launch.qtb");
    // Taken after buildProject(), so the comparison below shows that an export adds nothing to the
    // change log of MASTER.
    const int logRows = TestDatabase::rowCount("aisynclog");
    QVERIFY(handler.exportProjectToTemplateFile(nullptr, "root", path));
    QVERIFY(QFile::exists(path));
    QCOMPARE(TestDatabase::rowCount("aisynclog"), logRows);

    onFile(path, [](QSqlDatabase file) {
        QCOMPARE(DBHandler().getAIConfigValueForKey(file, "database.tables.version"), QString("8"));
        // The file has the complete set of tables, also those that a template leaves empty, so it
        // can be opened like any other database of this layout.
        for (const QString &table : XADBHelper::knownTableNames()) {
            QVERIFY2(DBHandler::checkTableExists(file, table), qPrintable(table));
            // Expected are root, design and mockups (3); the four live lanes of root and the one
            // of design (5); twelve tasks less the trashed t6 and the hidden h1 (10); and the
            // version row in aiconfig (1). All others are empty, aikanbanstreamsorting included,
            // as the manual order is carried by the order of the lane rows.
            const int rows = one(file, "select count(*) from " + table).toInt();
            if (table == "aiprojects")
                QCOMPARE(rows, 3);
            else if (table == "aikanbanstreams")
                QCOMPARE(rows, 5);
            else if (table == "aiitems")
                QCOMPARE(rows, 10);
            else if (table == "aiconfig")
                QCOMPARE(rows, 1);
            else
                QCOMPARE(rows, 0);
        }
        // Sub-projects first, the root last; the root has no parent in the file.
        QCOMPARE(column(file, "select uid from aiprojects order by id"), QStringList({"design", "mockups", "root"}));
        // toString() gives an empty text for NULL as well, so the next line is needed to show that
        // an empty string is really stored.
        QCOMPARE(one(file, "select super_uid from aiprojects where uid='root'").toString(), QString(""));
        QVERIFY(!one(file, "select super_uid from aiprojects where uid='root'").isNull());
        // Only the root loses its parent; links inside the subtree keep the old uids, which the
        // import later replaces.
        QCOMPARE(one(file, "select super_uid from aiprojects where uid='mockups'").toString(), QString("design"));
        // Lanes in their manual order; the deleted lane stays out.
        QCOMPARE(column(file, "select name from aikanbanstreams where ASSOC_TARGET='root' order by id"),
                 QStringList({"Done", "Todo", "Doing", "Unsorted"}));
        // Tasks in the trash stay out; values and NULLs are kept as they are.
        QCOMPARE(one(file, "select count(*) from aiitems where uid in ('t6', 'h1')").toInt(), 0);
        QCOMPARE(one(file, "select completed_dt from aiitems where uid='t5'").toString(), QString("2024-02-01 10:00:00 +0000"));
        QVERIFY(one(file, "select location from aiitems where uid='t7'").isNull());
        QVERIFY(one(file, "select category from aiitems where uid='t7'").isNull());
        // typeof() shows how SQLite stored the value. An empty string has to remain text, and on
        // the next line the duration 90 has to remain an integer, where binding every value as a
        // string could blur both.
        QCOMPARE(one(file, "select typeof(url) from aiitems where uid='t7'").toString(), QString("text"));
        QCOMPARE(one(file, "select typeof(duration) from aiitems where uid='t1'").toString(), QString("integer"));
        QCOMPARE(one(file, "select comment from aiitems where uid='t1'").toString(), QString("It's \"quoted\""));
        // The creation time of the original is not part of the template.
        QVERIFY(one(file, "select created_dt from aiprojects where uid='root'").isNull());
        // The share key and member type of the sender's account stay out.
        QCOMPARE(one(file, "select count(*) from aiprojects where informonprogress is not null "
                           "or publish_flag is not null").toInt(), 0);
        QCOMPARE(one(file, "select count(*) from aiitems where informonprogress is not null").toInt(), 0);
    });
}

void TestTemplates::exportEdgeCases()
{
    // The parent "somewhere" does not exist. The export has to treat this project like any other
    // root and write an empty parent.
    QVERIFY(insert(master(), "aiprojects", {{"uid", "lonely"}, {"name", "Lonely"}, {"super_uid", "somewhere"}}));
    DBHandler handler;
    const QString path = exportPath("lonely.qtb");
    QVERIFY(handler.exportProjectToTemplateFile(nullptr, "lonely", path));
    onFile(path, [](QSqlDatabase file) {
        QCOMPARE(column(file, "select uid from aiprojects"), QStringList({"lonely"}));
        QCOMPARE(column(file, "select super_uid from aiprojects"), QStringList({""}));
        QCOMPARE(one(file, "select count(*) from aiitems").toInt(), 0);
        QCOMPARE(one(file, "select count(*) from aikanbanstreams").toInt(), 0);
    });
    // A project that does not exist gives no file.
    QVERIFY(!handler.exportProjectToTemplateFile(nullptr, "no such project", exportPath("none.qtb")));
    // A refused export must not leave an empty file behind either.
    QVERIFY(!QFile::exists(exportPath("none.qtb")));
    // A destination that exists is not replaced, and nothing is left over.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The first export above already wrote this path. The answer is false, and the comparison of
    // all bytes shows that the earlier file was not touched.
    QVERIFY(!handler.exportProjectToTemplateFile(nullptr, "lonely", path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestTemplates::exportIsAllOrNothing()
{
    // A task the template schema refuses (no priority): no file at all.
    QSqlDatabase db = master();
    // The table of MASTER is rebuilt without constraints, so that it can hold a task whose
    // priority is NULL. The file gets the normal schema, which refuses that row, and the error
    // therefore comes up in the middle of an export.
    QVERIFY(exec(db, "drop table aiitems"));
    QVERIFY(exec(db, "create table aiitems (id integer primary key autoincrement, uid varchar(200), "
                     "aiprojects_uid varchar(200), name varchar(255), priority integer, kanban_uid varchar(200), "
                     "start_dt datetime, end_dt datetime, review_dt datetime, repeat varchar(20), duration number(9,2), "
                     "completed_dt datetime, flagged integer, category integer, delegatedto varchar(255), "
                     "consulted varchar(255), informonprogress varchar(255), progresspercent int, type character(1), "
                     "super_uid varchar(200), location varchar(255), task_type integer, task_owner varchar(255), "
                     "task text, deleted_flag integer, url varchar(1024), comment text, protectionlevel int, "
                     "created_dt datetime, deleted_dt datetime, repeat_super_uid varchar(200), repeat_dt datetime)"));
    QVERIFY(insert(db, "aiprojects", {{"uid", "p"}, {"name", "P"}}));
    // This task could be written without trouble. It makes sure that one good row is not enough to
    // leave a file.
    QVERIFY(insert(db, "aiitems", {{"uid", "ok"}, {"name", "fine"}, {"aiprojects_uid", "p"}, {"priority", 1}, {"flagged", 0}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "bad"}, {"name", "no priority"}, {"aiprojects_uid", "p"}, {"flagged", 0}}));
    DBHandler handler;
    const QString path = exportPath("partial.qtb");
    QVERIFY(!handler.exportProjectToTemplateFile(nullptr, "p", path));
    QVERIFY(!QFile::exists(path));
}

void TestTemplates::roundTrip()
{
    buildProject();
    // Must be taken before openFreshMaster() below, which throws the original project away.
    const QStringList original = describe(master(), "root");
    DBHandler handler;
    const QString path = exportPath("roundtrip.qtb");
    QVERIFY(handler.exportProjectToTemplateFile(nullptr, "root", path));

    // The file as a database of its own, then its import into an empty one.
    const QStringList oldUids = column(master(), "select uid from aiprojects union all select uid from aiitems "
                                                 "union all select uid from aikanbanstreams");
    // From here on MASTER holds nothing of the original, so whatever is found later came out of
    // the file.
    TestDatabase::openFreshMaster();
    const QStringList before = topLevel();
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, "selected-entry", "file://" + path));
    const QStringList added = newTopLevelProjects(before);
    QCOMPARE(added.size(), 1);
    const QString root = added.first();

    QStringList expected = original;
    // Trashed rows are not carried.
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](const QString &l) { return l.contains("name=Trashed"); }), expected.end());
    // The comparison covers fields, lane order, nesting and all links by name. Task r1 is a good
    // case: its line must still read "parent=Mockup B", although that parent belongs to a project
    // listed later.
    QCOMPARE(describe(master(), root), expected);

    // New uids with their list positions; no uid of the file survives.
    QVERIFY2(root.contains("+0000/0/"), qPrintable(root));
    // Index 0 is the backlog, so value(1) is the first lane of the project itself. The new uids
    // contain "+0000/" and a position: 0 for the root, 1 for this lane.
    const QStringList lanes = ProjectListModel::getSwimLaneUIDListForProjectUID(root, master());
    QVERIFY2(lanes.value(1).contains("+0000/1/"), qPrintable(lanes.value(1)));
    const QStringList newUids = column(master(), "select uid from aiprojects where uid not like 'GLOBAL%' union all "
                                                 "select uid from aiitems union all select uid from aikanbanstreams");
    // The 3 projects, 10 tasks and 5 lanes written by the export give 18 uids, the number that the
    // log and dispatch tables have to match below.
    QCOMPARE(newUids.size(), 3 + 10 + 5);
    for (const QString &uid : newUids)
        QVERIFY2(!oldUids.contains(uid), qPrintable(uid));

    // One change-log row and one dispatch row per inserted row.
    QCOMPARE(column(master(), "select distinct changetype from aisynclog"), QStringList({"INSERT"}));
    QCOMPARE(column(master(), "select distinct action from aisyncdispatch"), QStringList({"INSERT"}));
    QCOMPARE(TestDatabase::rowCount("aisynclog"), newUids.size());
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), newUids.size());
    // Counts the rows whose uid has exactly one log row and exactly one dispatch row for its
    // table, and compares that with all rows of the table. Totals alone would not show one row
    // logged twice and another not at all.
    for (const QString &table : {QString("aiprojects"), QString("aiitems"), QString("aikanbanstreams")}) {
        QCOMPARE(one(master(), "select count(*) from " + table + " t where uid not like 'GLOBAL%' and "
                               "(select count(*) from aisynclog l where l.uid=t.uid and l.tablename=?) = 1 and "
                               "(select count(*) from aisyncdispatch d where d.uid=t.uid and d.tablename=?) = 1",
                     {table, table}).toInt(),
                 one(master(), "select count(*) from " + table + " where uid not like 'GLOBAL%'").toInt());
    }

    // Share key and member type are not taken over; a second import is a new copy.
    QVERIFY(one(master(), "select informonprogress from aiprojects where uid=?", {root}).isNull());
    QVERIFY(one(master(), "select publish_flag from aiprojects where uid=?", {root}).isNull());
    QCOMPARE(one(master(), "select count(*) from aiitems where informonprogress is not null").toInt(), 0);
    // Imported projects keep created_dt at NULL, while tasks get a time stamp. In the pattern on
    // the next line each underscore matches one character, so the check is on the shape of the
    // stamp and not on its value.
    QVERIFY(one(master(), "select created_dt from aiprojects where uid=?", {root}).isNull());
    QCOMPARE(one(master(), "select count(*) from aiitems where created_dt like '____-__-__ __:__:__ +0000'").toInt(), 10);
    // The second import of the same file must not collide with the first: its uids are made anew.
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), path));
    QCOMPARE(newTopLevelProjects(before).size(), 2);
    // Adding the first copy to the known projects leaves just the second one to describe.
    QCOMPARE(describe(master(), newTopLevelProjects(QStringList(before) << root).first()), expected);
}

void TestTemplates::importMapsLinks()
{
    // A hand-made file: empty dates, a deleted task, a completed task, a lane
    // link to a deleted lane and a parent that is not in the file.
    const QString path = exportPath("links.qtb");
    // The export never writes rows like these, so they are put into the file by hand.
    onFile(path, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        QVERIFY(insert(file, "aiprojects", {{"uid", "P"}, {"name", "P"}, {"super_uid", ""}, {"informonprogress", "key"},
                                            {"publish_flag", "1"}}));
        QVERIFY(insert(file, "aikanbanstreams", {{"uid", "L1"}, {"name", "Lane"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "P"}}));
        QVERIFY(insert(file, "aikanbanstreams", {{"uid", "L2"}, {"name", "Gone"}, {"ASSOC_TYPE", "P"}, {"ASSOC_TARGET", "P"},
                                                 {"deleted_flag", 1}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "a"}, {"name", "empty dates"}, {"aiprojects_uid", "P"}, {"start_dt", ""},
                                         {"end_dt", "2024-05-01 10:00:00 +0000"}, {"kanban_uid", "L1"}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "b"}, {"name", "in the trash"}, {"aiprojects_uid", "P"}, {"deleted_flag", 1}}));
        // L2 is deleted in the file, so this lane link has no row to point to after the import.
        QVERIFY(insert(file, "aiitems", {{"uid", "c"}, {"name", "completed"}, {"aiprojects_uid", "P"},
                                         {"completed_dt", "2024-01-02 03:04:05 +0000"}, {"kanban_uid", "L2"}}));
        // Three kinds of link in one row: a parent that is missing from the file, a repeat
        // template that is in the trash, and the backlog, which has no row of its own.
        QVERIFY(insert(file, "aiitems", {{"uid", "d"}, {"name", "orphan"}, {"aiprojects_uid", "P"}, {"super_uid", "elsewhere"},
                                         {"repeat_super_uid", "b"}, {"kanban_uid", "INTERNAL SWIMLANE BACKLOG"}}));
    });
    DBHandler handler;
    const QStringList before = topLevel();
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), path));
    const QString root = newTopLevelProjects(before).value(0);
    QVERIFY(!root.isEmpty());
    QSqlDatabase db = master();
    // "in the trash" is missing, while a completed task is imported like an open one.
    QCOMPARE(column(db, "select name from aiitems order by id"), QStringList({"empty dates", "completed", "orphan"}));
    // An empty date string becomes NULL, and the end date beside it is taken over as it stands.
    QVERIFY(one(db, "select start_dt from aiitems where name='empty dates'").isNull());
    QCOMPARE(one(db, "select end_dt from aiitems where name='empty dates'").toString(), QString("2024-05-01 10:00:00 +0000"));
    // The lane link L1 must have become the new uid of the lane, which is looked up by name
    // because the uid is made during the import.
    QCOMPARE(one(db, "select kanban_uid from aiitems where name='empty dates'").toString(),
             one(db, "select uid from aikanbanstreams where name='Lane'").toString());
    QCOMPARE(one(db, "select completed_dt from aiitems where name='completed'").toString(), QString("2024-01-02 03:04:05 +0000"));
    // A link whose target is not imported ends up empty; the old uid must not remain, since it
    // could name some other row in this database. The same holds for the two links of the orphan
    // below.
    QCOMPARE(one(db, "select kanban_uid from aiitems where name='completed'").toString(), QString(""));
    QCOMPARE(one(db, "select super_uid from aiitems where name='orphan'").toString(), QString(""));
    QCOMPARE(one(db, "select repeat_super_uid from aiitems where name='orphan'").toString(), QString(""));
    // The backlog is a fixed name that is the same in every database, so it passes through without
    // being mapped.
    QCOMPARE(one(db, "select kanban_uid from aiitems where name='orphan'").toString(), QString("INTERNAL SWIMLANE BACKLOG"));
    QCOMPARE(one(db, "select count(*) from aiitems where deleted_flag is not null").toInt(), 0);
    QCOMPARE(column(db, "select name from aikanbanstreams"), QStringList({"Lane"}));
    // The lane's owner has to follow the project to its new uid, or the lane would belong to
    // nothing.
    QCOMPARE(one(db, "select ASSOC_TARGET from aikanbanstreams").toString(), root);
    QVERIFY(one(db, "select informonprogress from aiprojects where uid=?", {root}).isNull());
    QVERIFY(one(db, "select publish_flag from aiprojects where uid=?", {root}).isNull());
}

void TestTemplates::importOlderLayout()
{
    // A file of the first layout: no lanes, fewer project and task columns.
    const QString path = exportPath("old.qtb");
    onFile(path, [](QSqlDatabase file) {
        // Compared with the present layout, aiprojects has no review_dt, defaults_behaviour or
        // custom_icon_id, aiitems has no kanban_uid, and the aikanbanstreams table is missing
        // altogether. The import has to work from the columns that are there.
        QVERIFY(exec(file, "create table aiprojects (id integer primary key autoincrement, uid varchar(200), "
                           "name varchar(255), super_uid varchar(200), type character(1), colorder integer, "
                           "deleted_flag integer, viewsettings varchar(80), comment text, priority integer, flagged integer, "
                           "category integer, delegatedto varchar(255), task_type integer, task_priority integer, "
                           "task_owner varchar(255), task_protectionlevel int, informonprogress varchar(255), "
                           "protectionlevel int, status integer, runstatus integer, start_dt datetime, end_dt datetime, "
                           "publish_flag char(4))"));
        QVERIFY(exec(file, "create table aiitems (id integer primary key autoincrement, uid varchar(200), "
                           "aiprojects_uid varchar(200), name varchar(255), priority integer, start_dt datetime, "
                           "end_dt datetime, review_dt datetime, repeat varchar(20), duration number(9,2), "
                           "completed_dt datetime, flagged integer, category integer, delegatedto varchar(255), "
                           "consulted varchar(255), informonprogress varchar(255), progresspercent int, type character(1), "
                           "super_uid varchar(200), location varchar(255), task_type integer, task_owner varchar(255), "
                           "deleted_flag integer, url varchar(1024), comment text, protectionlevel int, "
                           "repeat_super_uid varchar(200), repeat_dt datetime)"));
        // The old writer stored every value as text, NULL as ''.
        QVERIFY(exec(file, "insert into aiprojects (uid, name, super_uid, colorder, comment) values ('R', 'Old root', '', '', '')"));
        // The columns that are not named here are NULL, so the file mixes NULL with the empty
        // strings of the row above.
        QVERIFY(exec(file, "insert into aiprojects (uid, name, super_uid) values ('S', 'Old sub', 'R')"));
        // The empty deleted_flag must count as not deleted, and the empty start_dt has to become
        // NULL.
        QVERIFY(exec(file, "insert into aiitems (uid, name, aiprojects_uid, priority, flagged, start_dt, deleted_flag) "
                           "values ('x', 'Old task', 'S', '', '', '', '')"));
        // SQLite turns the text '1' into a number in an integer column, so this row is in the
        // trash and must be skipped.
        QVERIFY(exec(file, "insert into aiitems (uid, name, aiprojects_uid, priority, flagged, deleted_flag) "
                           "values ('y', 'Old trash', 'S', 1, 0, '1')"));
        // The parent link uses the old uid 'x'; the check further down expects the new uid of "Old
        // task" in its place.
        QVERIFY(exec(file, "insert into aiitems (uid, name, aiprojects_uid, super_uid) values ('z', 'Old child', 'S', 'x')"));
    });
    DBHandler handler;
    const QStringList before = topLevel();
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), path));
    const QString root = newTopLevelProjects(before).value(0);
    QSqlDatabase db = master();
    QCOMPARE(one(db, "select name from aiprojects where uid=?", {root}).toString(), QString("Old root"));
    QCOMPARE(ProjectListModel::getSubprojectUIDListForProjectUID(root, db).size(), 1);
    QCOMPARE(column(db, "select name from aiitems order by id"), QStringList({"Old task", "Old child"}));
    QVERIFY(one(db, "select start_dt from aiitems where name='Old task'").isNull());
    // There is no such column in the file. toInt() gives 0 for NULL too, so both a default of 0
    // and a missing value are accepted.
    QCOMPARE(one(db, "select defaults_behaviour from aiprojects where uid=?", {root}).toInt(), 0);
    // Without a lane column in the file the value stays NULL, whereas a link that is present but
    // cannot be resolved ends up as an empty string in importMapsLinks().
    QVERIFY(one(db, "select kanban_uid from aiitems where name='Old task'").isNull());
    QCOMPARE(one(db, "select super_uid from aiitems where name='Old child'").toString(),
             one(db, "select uid from aiitems where name='Old task'").toString());
    QCOMPARE(TestDatabase::rowCount("aikanbanstreams"), 0);
}

void TestTemplates::importFailures_data()
{
    QTest::addColumn<QString>("kind");
    // The name "missing" has no branch in the test, so no file is created for it.
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("a database without projects") << "other";
}

void TestTemplates::importFailures()
{
    QFETCH(QString, kind);
    const QString path = exportPath(kind + ".qtb");
    if (kind == "garbage") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 5000 bytes of 'x' do not begin with the header of an SQLite file. The QFile closes at
        // the end of the block, so the bytes are on disk before the import opens the file.
        f.write(QByteArray(5000, 'x'));
    } else if (kind == "other") {
        onFile(path, [](QSqlDatabase file) { QVERIFY(exec(file, "create table something (a)")); });
    }
    // Counted beforehand because a fresh database already holds the fixed projects.
    const int projects = TestDatabase::rowCount("aiprojects");
    DBHandler handler;
    QVERIFY(!handler.importProjectFromTemplateFile(nullptr, QString(), path));
    QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
    QCOMPARE(TestDatabase::rowCount("aisynclog"), 0);
    // The file itself is only read.
    if (kind == "garbage")
        QCOMPARE(QFileInfo(path).size(), qint64(5000));
}

void TestTemplates::importIsAllOrNothing()
{
    buildProject();
    DBHandler handler;
    const QString path = exportPath("boom.qtb");
    QVERIFY(handler.exportProjectToTemplateFile(nullptr, "root", path));
    TestDatabase::openFreshMaster();
    // The database refuses one of the tasks.
    QVERIFY(exec(master(), "create trigger refuse before insert on aiitems when new.name = 'Mockup B' "
                           "begin select raise(abort, 'refused'); end"));
    // All known tables are counted, not only aiitems: projects, lanes, log rows and dispatch rows
    // may already have been written when the trigger stops the task.
    QStringList counts;
    for (const QString &table : XADBHelper::knownTableNames())
        counts << QString::number(TestDatabase::rowCount(table));
    // raise(abort) undoes only the one failing insert and leaves the transaction open. The counts
    // can be equal only if the import itself rolls back everything it did before.
    QVERIFY(!handler.importProjectFromTemplateFile(nullptr, QString(), path));
    QStringList after;
    for (const QString &table : XADBHelper::knownTableNames())
        after << QString::number(TestDatabase::rowCount(table));
    QCOMPARE(after, counts);
}

// The titles are in the order of the entries in each index, and the lanes are expected in every
// project of every template of that language.
void TestTemplates::includedTemplates_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("lanes");
    QTest::newRow("en") << 1 << "en"
                        << QStringList{"Out of Office", "New Coworker", "Doing a Presentation", "Moving"}
                        << QStringList{"Upcoming", "In Progress", "Review"};
    QTest::newRow("de") << 2 << "de"
                        << QStringList{QString::fromUtf8("Abwesenheit aus Büro (Urlaub)"),
                                       QString::fromUtf8("Einführung neuer Mitarbeiter"), "Einen Vortrag halten", "Umzug"}
                        << QStringList{QString::fromUtf8("Nächste Aufgaben"), "In Bearbeitung", "Freigabe"};
    // These texts are compared letter for letter with the names inside the template files, so a
    // spelling can be changed here only together with the files.
    QTest::newRow("fr") << 3 << "fr"
                        << QStringList{"Absent du bureau", QString::fromUtf8("Nouveau collègue"),
                                       QString::fromUtf8("Faire une présentation"), QString::fromUtf8("Déménagement")}
                        << QStringList{QString::fromUtf8("Prochaine tâche"), QString::fromUtf8("Tâche en progrès"),
                                       QString::fromUtf8("Contrôller tâche")};
}

void TestTemplates::includedTemplates()
{
    QFETCH(int, language);
    QFETCH(QString, locale);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, lanes);
    // The import picks its folder from this setting, while the index below is opened by the locale
    // given in the row. The test would fail if the two did not agree.
    QSettings().setValue("appLanguage", language);

    // The index: one dict per template with uid, title, comment, image, template.
    QDomDocument index;
    QFile plist(":/QMLUI/Templates/" + locale + "/Projects/Templates.plist");
    QVERIFY(plist.open(QIODevice::ReadOnly));
    QVERIFY(index.setContent(&plist));
    QCOMPARE(index.documentElement().tagName(), QString("plist"));
    QCOMPARE(index.documentElement().attribute("version"), QString("1.0"));
    const QDomNodeList dicts = index.documentElement().firstChildElement("array").elementsByTagName("dict");
    QCOMPARE(dicts.size(), 4);
    for (const QString &icon : {QString("ProjectTemplate.png"), QString("ProjectTemplate36px.png"),
                                QString("ProjectTemplate48px.png")})
        QVERIFY(QFile::exists(":/QMLUI/Templates/" + locale + "/Projects/" + icon));

    DBHandler handler;
    QSqlDatabase db = master();
    for (int i = 0; i < dicts.size(); ++i) {
        QMap<QString, QString> entry;
        const QDomNodeList children = dicts.at(i).childNodes();
        // A plist dict holds keys and values as alternating children: child 0 is a key, child 1
        // its value, child 2 the next key. The bound c + 1 keeps a key without a value from being
        // read past the end.
        for (int c = 0; c + 1 < children.size(); c += 2)
            entry[children.at(c).toElement().text()] = children.at(c + 1).toElement().text();
        // QMap sorts its keys, so the comparison does not depend on their order in the file, but
        // an extra or missing key fails it.
        QCOMPARE(QStringList(entry.keys()), QStringList({"comment", "image", "template", "title", "uid"}));
        QCOMPARE(entry.value("title"), titles.at(i));
        QCOMPARE(entry.value("image"), QString("ProjectTemplate"));
        QCOMPARE(entry.value("comment"), QString());

        // All four templates go into the same MASTER, so the projects and the task count are taken
        // anew before each import and only the difference is checked.
        const QStringList before = topLevel();
        const int tasksBefore = TestDatabase::rowCount("aiitems");
        QVERIFY2(handler.importProjectFromIncludedTemplateFile(nullptr, QString(), entry.value("template")),
                 qPrintable(entry.value("template")));
        const QStringList added = newTopLevelProjects(before);
        QCOMPARE(added.size(), 1);
        const QString root = added.first();
        QCOMPARE(one(db, "select name from aiprojects where uid=?", {root}).toString(), titles.at(i));
        const QStringList subs = ProjectListModel::getSubprojectUIDListForProjectUID(root, db);
        QVERIFY2(subs.size() == 3 || subs.size() == 6, qPrintable(QString::number(subs.size())));
        // The template for moving house has a different file name in each language and is the one
        // with six sub-projects; the check before this allows three or six for any of them.
        if (entry.value("template").contains(QRegularExpression("Moving|Umzug|Demenagement")))
            QCOMPARE(subs.size(), 6);
        // All tasks sit in the sub-projects; the root has none of its own.
        QCOMPARE(ProjectListModel::getTasksUIDListForProjectUID(root, db).size(), 0);
        const QStringList projects = QStringList(subs) << root;
        for (const QString &project : projects) {
            QStringList names;
            for (const QString &lane : ProjectListModel::getSwimLaneUIDListForProjectUID(project, db)) {
                if (lane != ProjectListModel::backlogSwimLaneUID())
                    names << one(db, "select name from aikanbanstreams where uid=?", {lane}).toString();
            }
            QCOMPARE(names, lanes);
        }
        const int tasks = TestDatabase::rowCount("aiitems") - tasksBefore;
        QVERIFY2(tasks >= 16 && tasks <= 49, qPrintable(QString::number(tasks)));
        // Sub-project titles are numbered 01, 02, ...
        QStringList subNames;
        for (const QString &sub : subs)
            subNames << one(db, "select name from aiprojects where uid=?", {sub}).toString().left(2);
        // Only the first two characters of each title are kept. Sorted, they must be "01", "02"
        // and so on without a gap: n = 0 gives 1, padded to two digits.
        subNames.sort();
        for (int n = 0; n < subNames.size(); ++n)
            QCOMPARE(subNames.at(n), QString("%1").arg(n + 1, 2, 10, QLatin1Char('0')));
    }
    // Looks at the tasks of all four imports together: a template must bring no dates, no
    // completed tasks and no trash.
    QCOMPARE(one(db, "select count(*) from aiitems where start_dt is not null or end_dt is not null or "
                     "completed_dt is not null or deleted_flag is not null").toInt(), 0);
    // Every imported row writes one row to each table, so the two totals stay equal over four
    // imports.
    QCOMPARE(TestDatabase::rowCount("aisynclog"), TestDatabase::rowCount("aisyncdispatch"));
}

void TestTemplates::includedTemplateTemporaryCopy()
{
    QSettings().setValue("appLanguage", 1);
    // The first temporary name is taken: the copy goes to the next one and is removed.
    const QString taken = tempDir() + "/template.qtb";
    // An empty file is enough to occupy the name.
    QFile f(taken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    DBHandler handler;
    QVERIFY(handler.importProjectFromIncludedTemplateFile(nullptr, QString(), "Moving_2017-06-07.qtb"));
    // Just the file made by the test is left. The import neither used nor removed it, and its own
    // copy is gone.
    QCOMPARE(QDir(tempDir()).entryList(QDir::Files), QStringList({"template.qtb"}));
    QFile::remove(taken);
    QVERIFY(!handler.importProjectFromIncludedTemplateFile(nullptr, QString(), "Missing.qtb"));
    // The first call takes the name x.qtb, so a second call with the same argument has to move on
    // to x0.qtb.
    QCOMPARE(handler.getTempDBFilePath("x"), tempDir() + "/x.qtb");
    QCOMPARE(handler.getTempDBFilePath("x"), tempDir() + "/x0.qtb");
    // Without these two removals the check in cleanup() would find the files and fail the test.
    QFile::remove(tempDir() + "/x.qtb");
    QFile::remove(tempDir() + "/x0.qtb");
}

// Every row of a template file arrives under a uid of its own: rows that
// share a uid, a row without one, projects that are each other's parent (cut
// at the first met, which comes in at the top) and a task that is its own
// parent; what is left out is counted.
void TestTemplates::importKeepsEveryRow()
{
    const QString path = exportPath("awkward.qtb");
    onFile(path, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        QVERIFY(insert(file, "aiprojects", {{"uid", "P"}, {"name", "Top"}, {"super_uid", ""}}));
        // C1 and C2 name each other as parent, so neither can be reached from the top level.
        QVERIFY(insert(file, "aiprojects", {{"uid", "C1"}, {"name", "Circle one"}, {"super_uid", "C2"}}));
        QVERIFY(insert(file, "aiprojects", {{"uid", "C2"}, {"name", "Circle two"}, {"super_uid", "C1"}}));
        // Two rows share the uid "dup". A map from old to new uid has room for only one of them,
        // so the rows themselves have to be tracked.
        QVERIFY(insert(file, "aiitems", {{"uid", "dup"}, {"name", "twin a"}, {"aiprojects_uid", "P"}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "dup"}, {"name", "twin b"}, {"aiprojects_uid", "P"}}));
        // A NULL uid cannot be the target of a link, but the row is still a task of P and must
        // arrive.
        QVERIFY(insert(file, "aiitems", {{"uid", QVariant(QVariant::String)}, {"name", "no uid"}, {"aiprojects_uid", "P"}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "self"}, {"name", "own parent"}, {"aiprojects_uid", "P"},
                                         {"super_uid", "self"}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "k"}, {"name", "in the circle"}, {"aiprojects_uid", "C2"}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "t"}, {"name", "trashed"}, {"aiprojects_uid", "P"}, {"deleted_flag", 1}}));
    });
    DBHandler handler;
    const QStringList before = topLevel();
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), QUrl::fromLocalFile(path).toString()));
    QSqlDatabase db = master();
    const QStringList tops = newTopLevelProjects(before);
    QStringList topNames;
    for (const QString &uid : tops)
        topNames << nameOf(db, "aiprojects", uid);
    topNames.sort();
    // C1 comes first in the file, so its parent link is the one that is cut. C2 keeps its link and
    // stays below it, as the next check shows.
    QCOMPARE(topNames, QStringList({"Circle one", "Top"}));
    QCOMPARE(nameOf(db, "aiprojects", one(db, "select super_uid from aiprojects where name='Circle two'")),
             QString("Circle one"));
    QCOMPARE(column(db, "select name from aiitems order by id"),
             QStringList({"twin a", "twin b", "no uid", "own parent", "in the circle"}));
    // Five tasks and five different uids, none of them empty; the twins must not share one.
    QCOMPARE(one(db, "select count(distinct uid) from aiitems where uid is not null and uid <> ''").toInt(), 5);
    QCOMPARE(one(db, "select count(*) from aiitems where uid in ('dup', 'self', 'k')").toInt(), 0);
    QCOMPARE(one(db, "select super_uid from aiitems where name='own parent'").toString(), QString(""));
    // The task keeps its project even though that project was part of the circle.
    QCOMPARE(nameOf(db, "aiprojects", one(db, "select aiprojects_uid from aiitems where name='in the circle'")),
             QString("Circle two"));
    // Imported are 3 projects and 5 tasks, 8 rows; the trashed task is the one skipped row.
    // Together they account for all 9 rows of the file.
    QCOMPARE(handler.lastImportedRows(), 8);
    QCOMPARE(handler.lastSkippedRows(), 1);
}

// A path with a blank, given as a "file://" URL with "%20", is the same file.
void TestTemplates::importFromFileUrl()
{
    const QString path = exportPath("with blank.qtb");
    onFile(path, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        QVERIFY(insert(file, "aiprojects", {{"uid", "P"}, {"name", "Blank"}, {"super_uid", ""}}));
    });
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Makes sure that the URL really contains an encoded blank; otherwise the test would pass
    // without trying the decoding.
    QVERIFY(url.contains("%20"));
    const QStringList before = topLevel();
    QVERIFY(DBHandler().importProjectFromTemplateFile(nullptr, QString(), url));
    QCOMPARE(newTopLevelProjects(before).size(), 1);
}

// The import on a worker thread: progress from that thread while the rows
// are written, then one completion signal on the caller's thread naming
// the new top-level project, whose rows are in MASTER by then.
void TestTemplates::importOnAWorker()
{
    const QString path = exportPath("big.qtb");
    onFile(path, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        QVERIFY(insert(file, "aiprojects", {{"uid", "P"}, {"name", "Big"}, {"super_uid", ""}}));
        QVERIFY(insert(file, "aiprojects", {{"uid", "S"}, {"name", "Sub"}, {"super_uid", "P"}}));
        // With one transaction around the loop SQLite commits once; on its own, each of the 1200
        // inserts would be a commit to disk.
        QVERIFY(exec(file, "begin"));
        // Odd numbers go to P and even ones to S, 600 tasks each, so the rows are spread over two
        // projects.
        for (int i = 0; i < 1200; ++i)
            QVERIFY(insert(file, "aiitems", {{"uid", QString("t%1").arg(i)}, {"name", QString("task %1").arg(i)},
                                             {"aiprojects_uid", i % 2 ? "P" : "S"}}));
        QVERIFY(exec(file, "commit"));
    });
    const QStringList before = topLevel();
    DBHandler handler;
    QThread *const caller = QThread::currentThread();
    QList<QPair<int, int>> steps;
    bool everyStepOnAWorker = true;
    // With Qt::DirectConnection the slot runs in the thread that emits, which is the only way to
    // see here that the progress comes from the worker. The worker thus writes to steps, and the
    // test may read the list only after the import has ended.
    connect(&handler, &DBHandler::templateImportProgress, this,
            [&](int done, int total) {
                everyStepOnAWorker = everyStepOnAWorker && QThread::currentThread() != caller;
                steps << qMakePair(done, total);
            },
            Qt::DirectConnection);
    QSignalSpy finished(&handler, &DBHandler::templateImportFinished);
    QList<int> delivered;   // progress as the caller's thread receives it
    // The same signal with the default connection: as this object lives in the caller's thread,
    // each call is queued there and runs when the event loop does.
    connect(&handler, &DBHandler::templateImportProgress, this, [&](int done, int) {
        QCOMPARE(QThread::currentThread(), caller);
        delivered << done;
    });

    handler.startImportProjectFromTemplateFile(QString(), path);
    // The start returns while the work is still going on, and the running state has to be set by
    // then.
    QVERIFY(handler.isImportRunning());
    // The macro keeps the event loop turning while it waits. A plain sleep would block the queued
    // progress and the completion signal, which are delivered on this thread.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY(!handler.isImportRunning());

    // The arguments are success, the uid of the new project, the imported rows and the skipped
    // rows.
    const QList<QVariant> args = finished.first();
    QCOMPARE(args.at(0).toBool(), true);
    const QString root = args.at(1).toString();
    QCOMPARE(newTopLevelProjects(before), QStringList{root});
    QCOMPARE(nameOf(master(), "aiprojects", root), QString("Big"));
    // The 2 projects and 1200 tasks; the change log must show the same 1202 inserts.
    QCOMPARE(args.at(2).toInt(), 1202);
    QCOMPARE(args.at(3).toInt(), 0);
    QCOMPARE(handler.lastImportedProjectUID(), root);
    QCOMPARE(one(master(), "select count(*) from aiitems where name like 'task %'").toInt(), 1200);
    QCOMPARE(one(master(), "select count(*) from aisynclog where changetype='INSERT'").toInt(), 1202);

    QVERIFY(everyStepOnAWorker);
    QVERIFY(steps.size() >= 10);
    // The last step reports done equal to total, so a progress display ends at its full length.
    QCOMPARE(steps.last(), qMakePair(1202, 1202));
    // Every step must be larger than the one before: no number is repeated and none goes back.
    for (int i = 1; i < steps.size(); ++i)
        QVERIFY(steps.at(i).first > steps.at(i - 1).first);
    // Every step reached the caller's thread before the end.
    QCOMPARE(delivered.size(), steps.size());
    QCOMPARE(delivered.last(), 1202);
}

// A started import always ends with its signal: a missing file, a file that
// is no template, a second start while one runs.
void TestTemplates::workerImportFailures()
{
    DBHandler handler;
    QSignalSpy finished(&handler, &DBHandler::templateImportFinished);
    const QString missing = exportPath("missing.qtb");
    handler.startImportProjectFromTemplateFile(QString(), missing);
    QTRY_COMPARE(finished.count(), 1);
    // A failed import has no uid to name and reports 0 imported and 0 skipped rows.
    QCOMPARE(finished.first(), (QList<QVariant>{false, QString(), 0, 0}));
    QVERIFY2(handler.lastImportError().contains(missing), qPrintable(handler.lastImportError()));

    const QString notTemplate = exportPath("plain.qtb");
    // This is a valid SQLite file, so opening it works; the refusal has to come from the missing
    // template tables.
    onFile(notTemplate, [](QSqlDatabase file) { QVERIFY(exec(file, "create table notes (t text)")); });
    handler.startImportProjectFromTemplateFile(QString(), notTemplate);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(finished.last().at(0).toBool(), false);
    QVERIFY2(handler.lastImportError().contains("not a Quenmark template"), qPrintable(handler.lastImportError()));

    const QString path = exportPath("one.qtb");
    onFile(path, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        QVERIFY(insert(file, "aiprojects", {{"uid", "P"}, {"name", "One"}, {"super_uid", ""}}));
    });
    const QStringList before = topLevel();
    handler.startImportProjectFromTemplateFile(QString(), path);
    // This second start comes while the first may still be running. It is refused, but it must
    // still send a completion signal of its own, or its caller would wait for ever.
    handler.startImportProjectFromTemplateFile(QString(), path);
    QVERIFY(handler.waitForImport(20000));
    // Two signals from the failures above and two from this pair make four. The event loop has to
    // run once more for them, because a finished import does not mean that its signal has been
    // delivered.
    QTRY_COMPARE(finished.count(), 4);
    // Which of the two signals arrives first is not fixed, so the results are sorted; false sorts
    // before true.
    QList<bool> results{finished.at(2).at(0).toBool(), finished.at(3).at(0).toBool()};
    std::sort(results.begin(), results.end());
    QCOMPARE(results, (QList<bool>{false, true}));
    QCOMPARE(newTopLevelProjects(before).size(), 1);
}

// An included template on a worker: its temporary copy is gone at the end.
void TestTemplates::includedTemplateOnAWorker()
{
    QSettings().setValue("appLanguage", 1);
    DBHandler handler;
    QSignalSpy finished(&handler, &DBHandler::templateImportFinished);
    const QStringList before = topLevel();
    handler.startImportProjectFromIncludedTemplateFile(QString(), "Moving_2017-06-07.qtb");
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(newTopLevelProjects(before), QStringList{finished.first().at(1).toString()});
    // The copy has to be removed before the completion signal arrives, because a slot may look at
    // the folder or start the next import right away.
    QCOMPARE(QDir(tempDir()).entryList(QDir::Files), QStringList());

    // A name that is not among the included templates must end with a signal too, as it does for a
    // file path.
    handler.startImportProjectFromIncludedTemplateFile(QString(), "Missing.qtb");
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(finished.last().at(0).toBool(), false);
}

// A template file damaged on the way (a torn page in its tasks, cut short):
// refused as a whole, nothing of it in the database, the file untouched.
void TestTemplates::damagedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("torn page among the tasks") << "torn";
    QTest::newRow("cut short among the tasks") << "cut";
    QTest::newRow("only the header") << "header";
    QTest::newRow("empty file") << "empty";
}

void TestTemplates::damagedFiles()
{
    QFETCH(QString, damage);
    const QString path = exportPath("damaged-" + damage + ".qtb");
    onFile(path, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        // At first the file is a valid small template, so a refusal later on can only be due to
        // the damage.
        QVERIFY(insert(file, "aiprojects", {{"uid", "P"}, {"name", "Damaged"}, {"super_uid", ""}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "a"}, {"name", "first"}, {"aiprojects_uid", "P"}}));
    });
    // The "cut" case needs the filling as well: with many tasks in the file, half of its length
    // ends among them. The result must be above 0, which shows that pages were really damaged.
    if (damage == "torn" || damage == "cut")
        QVERIFY(TestDatabase::fillAndDamageMiddlePages(path, 3000) > 0);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // For "cut" the second half goes. For "header" 100 bytes are left, the length of the
        // header of an SQLite file. For "empty" nothing is left, which SQLite opens as a database
        // without tables, so the import has to notice by itself that there is no template in it.
        if (damage == "cut")
            QVERIFY(f.resize(f.size() / 2));
        else if (damage == "header")
            QVERIFY(f.resize(100));
        else if (damage == "empty")
            QVERIFY(f.resize(0));
    }
    // Read after the damage was done, so the comparison at the end shows whether the import wrote
    // to the file.
    const QByteArray bytes = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QStringList counts;
    for (const QString &table : XADBHelper::knownTableNames())
        counts << table + "=" + QString::number(TestDatabase::rowCount(table));
    DBHandler handler;
    QVERIFY(!handler.importProjectFromTemplateFile(nullptr, QString(), path));
    // A false answer alone would not tell the user anything; there must be a text for the dialog
    // too.
    QVERIFY(!handler.lastImportError().isEmpty());
    QStringList after;
    for (const QString &table : XADBHelper::knownTableNames())
        after << table + "=" + QString::number(TestDatabase::rowCount(table));
    // The texts include the table names, so a difference in the output shows at once which table
    // changed.
    QCOMPARE(after, counts);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

// A template that yields no project is refused, not reported as made: a
// file with the tables but no project, a file of a fixed list. Saving a
// fixed list as a template writes no file.
void TestTemplates::templatesWithoutProject()
{
    const QString empty = exportPath("empty-tables.qtb");
    onFile(empty, [](QSqlDatabase file) { DBHandler().createSQLiteTablesOnConnection(file); });
    const QString inbox = exportPath("inbox.qtb");
    onFile(inbox, [](QSqlDatabase file) {
        DBHandler().createSQLiteTablesOnConnection(file);
        // The project has the uid of a fixed list that every database already has. Importing it
        // would make a second inbox, so it does not count as a project, and its task must not come
        // in alone.
        QVERIFY(insert(file, "aiprojects", {{"uid", "GLOBAL INBOX"}, {"name", "Inbox"}, {"super_uid", ""}}));
        QVERIFY(insert(file, "aiitems", {{"uid", "a"}, {"name", "in the inbox"}, {"aiprojects_uid", "GLOBAL INBOX"}}));
    });
    DBHandler handler;
    for (const QString &path : {empty, inbox}) {
        const int projects = TestDatabase::rowCount("aiprojects");
        QVERIFY2(!handler.importProjectFromTemplateFile(nullptr, QString(), path), qPrintable(path));
        // The same handler is used for both files, and each refusal has to leave an error text.
        QVERIFY(!handler.lastImportError().isEmpty());
        QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
        QCOMPARE(TestDatabase::rowCount("aiitems"), 0);
        QCOMPARE(TestDatabase::rowCount("aisynclog"), 0);
    }
    // With a task in the inbox there would be something to write, so the refusal below is about
    // the fixed list and not about an empty project.
    QVERIFY(insert(master(), "aiitems", {{"uid", "i1"}, {"name", "Inbox task"}, {"aiprojects_uid", "GLOBAL INBOX"},
                                         {"priority", 1}, {"flagged", 0}}));
    for (const QString &fixed : {QString("GLOBAL INBOX"), QString("INTERNAL PROJECTS")}) {
        QVERIFY(!handler.exportProjectToTemplateFile(nullptr, fixed, exportPath("fixed.qtb")));
        QVERIFY(!QFile::exists(exportPath("fixed.qtb")));
    }
    // Looks for leftover ".part" files in the whole folder, so it also covers the exports of the
    // tests that ran before.
    QCOMPARE(QDir(TestEnvironment::homePath() + "/export").entryList({"*.part"}, QDir::Files), QStringList());
}

// The import's plan on random tables (shared and missing uids, links to
// anything, circles, trashed rows): every row is imported or counted as
// skipped, each imported row once under a uid of its own, and every link
// names an imported row of the right kind or nothing.
void TestTemplates::planOfRandomTables()
{
    // The fixed seed gives the same tables in every run, so a failure in "round 17" can be
    // repeated and examined.
    QRandomGenerator random(20261217);
    // bounded() excludes its upper limit, so the index always fits the list; the list must not be
    // empty.
    const auto pick = [&random](const QStringList &from) {
        return from.at(int(random.bounded(quint32(from.size()))));
    };
    for (int round = 0; round < 300; ++round) {
        // All three tables draw from one small pool. That makes shared uids, links to rows of the
        // wrong kind and circles common, and the first entry, a null string, stands for a missing
        // uid.
        QStringList uids = {QString(), "p1", "p2", "p3", "t1", "t2", "t3", "l1", "l2", "GLOBAL INBOX",
                            "INTERNAL SWIMLANE BACKLOG", "x"};
        // A table is a list of column names and its rows; the values in each row added below must
        // follow the order of these names.
        XATemplateImportPlan::Table projects{{"uid", "super_uid", "deleted_flag"}, {}};
        XATemplateImportPlan::Table lanes{{"uid", "ASSOC_TYPE", "ASSOC_TARGET", "deleted_flag"}, {}};
        XATemplateImportPlan::Table tasks{{"uid", "aiprojects_uid", "super_uid", "repeat_super_uid", "kanban_uid",
                                           "deleted_flag"}, {}};
        // About one row in four is in the trash; the others have NULL and not 0.
        const auto flag = [&random]() { return random.bounded(4) == 0 ? QVariant(1) : QVariant(); };
        // Gives 0 to 5 projects, so some rounds have lanes and tasks with no project at all, and
        // the plan has to skip them.
        for (int i = int(random.bounded(6)); i > 0; --i)
            projects.rows << QVector<QVariant>{pick(uids), pick(uids), flag()};
        for (int i = int(random.bounded(5)); i > 0; --i)
            lanes.rows << QVector<QVariant>{pick(uids), pick({"P", "", "C"}), pick(uids), flag()};
        for (int i = int(random.bounded(10)); i > 0; --i)
            tasks.rows << QVector<QVariant>{pick(uids), pick(uids), pick(uids), pick(uids), pick(uids), flag()};
        int made = 0;
        // The uid maker is passed in as a function. Here it counts upwards, so two equal uids in a
        // plan can only mean that one was used twice.
        const XATemplateImportPlan plan = XATemplateImportPlan::make(
            projects, lanes, tasks, [&made](const QString &prefix) { return prefix + QString::number(++made); });
        const QString seen = QString("round %1").arg(round);
        // No row may vanish without being counted, whatever the reason for leaving it out.
        QCOMPARE(plan.imported() + plan.skipped, projects.rows.size() + lanes.rows.size() + tasks.rows.size());
        QSet<QString> newUids, projectUids, laneUids, taskUids;
        QSet<int> rows;
        // All new project uids are collected before the next loop looks at the parents, because a
        // parent may stand after its child in the plan.
        for (const auto &e : plan.projects) {
            QVERIFY2(!rows.contains(e.row), qPrintable(seen));
            rows << e.row;
            projectUids << e.newUid;
        }
        for (const auto &e : plan.projects) {
            const QString parent = plan.projectParent.value(e.row);
            QVERIFY2(parent.isEmpty() || projectUids.contains(parent), qPrintable(seen));
            QVERIFY2(parent != e.newUid, qPrintable(seen));
            // Rows of the fixed lists must not be imported as projects; their old uid is in column
            // 0.
            QVERIFY2(!projects.rows.at(e.row).at(0).toString().startsWith("GLOBAL"), qPrintable(seen));
        }
        for (const auto &e : plan.lanes) {
            laneUids << e.newUid;
            // A lane needs an imported project as its owner; the same is asked of each task below.
            QVERIFY2(plan.projectUid.contains(e.project), qPrintable(seen));
        }
        for (const auto &e : plan.tasks) {
            taskUids << e.newUid;
            QVERIFY2(plan.projectUid.contains(e.project), qPrintable(seen));
        }
        // A second pass over the tasks, for the same reason as with the projects: a link may lead
        // to a task that comes later. Each link has to name an imported task other than the task
        // itself, or be empty.
        for (const auto &e : plan.tasks) {
            const QString parent = plan.taskParent.value(e.row);
            QVERIFY2(parent.isEmpty() || (taskUids.contains(parent) && parent != e.newUid), qPrintable(seen));
            const QString repeat = plan.taskRepeatTemplate.value(e.row);
            QVERIFY2(repeat.isEmpty() || (taskUids.contains(repeat) && repeat != e.newUid), qPrintable(seen));
            const QString lane = plan.taskLane.value(e.row);
            // Besides the lanes of this plan only the backlog is allowed, which is kept under its
            // fixed name.
            QVERIFY2(lane.isEmpty() || lane == "INTERNAL SWIMLANE BACKLOG" || laneUids.contains(lane), qPrintable(seen));
        }
        // The union has as many members as there are imported rows only if no uid is shared, not
        // even between a project and a task.
        newUids = projectUids + laneUids + taskUids;
        QCOMPARE(newUids.size(), plan.imported());
        // The parent chains of imported tasks end (no circle survives).
        for (const auto &e : plan.tasks) {
            QString at = e.newUid;
            int steps = 0;
            QHash<QString, QString> parentOf;
            for (const auto &t : plan.tasks)
                parentOf.insert(t.newUid, plan.taskParent.value(t.row));
            // A chain through n tasks is at its end after at most n moves, and the loop allows n +
            // 1. In a circle the moves run out while the uid is still not empty, and the check
            // below fails instead of the test hanging.
            while (!at.isEmpty() && steps++ <= plan.tasks.size())
                at = parentOf.value(at);
            QVERIFY2(at.isEmpty(), qPrintable(seen));
        }
    }
}

// A task filed under the trash (its parent "GLOBAL DELETED") is in the
// trash, whatever its flag: it stays out of a template, and one in a file
// is not made live.
void TestTemplates::tasksFiledInTheTrash()
{
    QSqlDatabase db = master();
    QVERIFY(insert(db, "aiprojects", {{"uid", "P"}, {"name", "Kept"}}));
    QVERIFY(insert(db, "aiitems", {{"uid", "live"}, {"name", "live"}, {"aiprojects_uid", "P"}, {"priority", 1},
                                   {"flagged", 0}}));
    // There is no deleted_flag on this task; its parent "GLOBAL DELETED" alone puts it in the
    // trash.
    QVERIFY(insert(db, "aiitems", {{"uid", "binned"}, {"name", "binned"}, {"aiprojects_uid", "P"}, {"priority", 1},
                                   {"flagged", 0}, {"super_uid", "GLOBAL DELETED"}}));
    DBHandler handler;
    const QString path = exportPath("binned.qtb");
    QVERIFY(handler.exportProjectToTemplateFile(nullptr, "P", path));
    onFile(path, [](QSqlDatabase file) {
        // First the export is checked, then a binned task is added to the same file by hand, as
        // the export does not write one itself. The file then serves for the import half of the
        // test.
        QCOMPARE(column(file, "select name from aiitems"), QStringList{"live"});
        QVERIFY(insert(file, "aiitems", {{"uid", "old"}, {"name", "binned in the file"}, {"aiprojects_uid", "P"},
                                         {"super_uid", "GLOBAL DELETED"}}));
    });
    // Without a new MASTER the tasks "live" and "binned" from above would still be in the table
    // and spoil the comparison.
    TestDatabase::openFreshMaster();
    QVERIFY(handler.importProjectFromTemplateFile(nullptr, QString(), path));
    QCOMPARE(column(master(), "select name from aiitems"), QStringList{"live"});
    // The binned task is counted as skipped, so the user can be told that a row was left out.
    QCOMPARE(handler.lastSkippedRows(), 1);
}

QUENMARK_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
