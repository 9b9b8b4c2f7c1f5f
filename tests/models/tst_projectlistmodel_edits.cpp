// Library edits and writes: setData by node kind and column, the change-log
// and dispatch rows, appends under each kind of parent (tree and picker),
// failed appends, removals with their descendants, and removeRows.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "RecordingCloudDispatch.h"

#include "models/ActionModel.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace LibraryFixture;

namespace {

// Looks the connection up by name on each call, so no handle is kept between tests; cleanup closes
// the connection after each of them.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

// Runs one statement on the master connection. The SQL and the driver's error go to the log,
// because the QVERIFY around a call would otherwise show only that it returned false.
bool exec(const QString &sql)
{
    QSqlQuery query(master());
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// Counts the whole change log, whatever the table or uid. A test takes the count before an edit
// and compares it afterwards, so a row logged for the wrong table or uid shows up as well.
int changeRows()
{
    return TestDatabase::rowCount("aisynclog");
}

} // namespace

// Qt Test calls the private slots: initTestCase once, init and cleanup around each test function
// and each of its data rows, and a slot ending in _data to supply the rows for the function it is
// named after. Because init builds the library again, one row may delete pA and the next still
// find it.
class TestProjectListModelEdits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void setDataByKindAndColumn_data();
    void setDataByKindAndColumn();
    void setDataFailureLeavesEverything();
    void changeLogWrite();
    void childAppends_data();
    void childAppends();
    void childAppendUnderFixedNodesWritesNothing_data();
    void childAppendUnderFixedNodesWritesNothing();
    void siblingAppends_data();
    void siblingAppends();
    void pickerAppends();
    void failedAppendsReturnNothing();
    void noLaneInAReadOnlySharedProject();
    void removalsTakeTheirDescendants_data();
    void removalsTakeTheirDescendants();
    void failedRemovalWritesNothing();
    void removeRowsAndRemoveRowFromView();
    void lookupsFollowTheTree();
};

void TestProjectListModelEdits::initTestCase()
{
    registerModelTypes();
}

// A failed QVERIFY here makes Qt Test skip the body of the test, so no test runs against a
// database that did not open.
void TestProjectListModelEdits::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

// Runs after a failed test too. The invalid QDateTime takes back a time pinned by pinClock, which
// would otherwise stay in force for the next test.
void TestProjectListModelEdits::cleanup()
{
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
}

// One row for each edit. An accepted edit names the database column it must reach and the text it
// must leave there; the table to read is worked out in the test from the kind of the row.
void TestProjectListModelEdits::setDataByKindAndColumn_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<QString>("field"); // empty: refused
    QTest::addColumn<QString>("stored");

    QTest::newRow("project name with a quote") << 1 << "pA" << 0 << QVariant("Alpha's") << "name" << "Alpha's";
    QTest::newRow("project category") << 1 << "pA" << 4 << QVariant("1") << "category" << "1";
    QTest::newRow("project flag") << 1 << "pA" << 5 << QVariant("0") << "flagged" << "0";
    QTest::newRow("project traffic light") << 1 << "pA" << 6 << QVariant("1") << "status" << "1";
    QTest::newRow("project run status") << 1 << "pA" << 7 << QVariant("3") << "runstatus" << "3";
    QTest::newRow("project task priority") << 1 << "pA" << 8 << QVariant("3") << "task_priority" << "3";
    QTest::newRow("project task type") << 1 << "pA" << 9 << QVariant("2") << "task_type" << "2";
    // The colour goes in as a number, while the other project values go in as text. The test
    // compares the cell with newValue as variants, and compares the stored value as text, hence 34
    // here and "34" there.
    QTest::newRow("project colour") << 1 << "pA" << 10 << QVariant(34) << "viewsettings" << "34";
    QTest::newRow("project in the focus list") << 0 << "pB" << 0 << QVariant("Beta two") << "name" << "Beta two";
    // These ten columns and the accepted ones above (0 and 4 to 10) together cover columns 0 to 17
    // of a project row, each exactly once in tree mode.
    for (int column : {1, 2, 3, 11, 12, 13, 14, 15, 16, 17})
        QTest::addRow("project column %d refused", column) << 1 << "pA" << column << QVariant("x") << "" << "";
    QTest::newRow("context subject") << 2 << "cH" << 0 << QVariant("@Home office") << "subject" << "@Home office";
    QTest::newRow("context colour") << 2 << "cH" << 10 << QVariant(5) << "viewsettings" << "5";
    // Columns 4 and 5 can be edited on a project but not on a context, so whether a column takes a
    // value depends on the kind of row as well as on its number.
    QTest::newRow("context category column refused") << 2 << "cH" << 4 << QVariant("1") << "" << "";
    QTest::newRow("context flag column refused") << 2 << "cH" << 5 << QVariant("1") << "" << "";
    // From here on the nodes refuse even column 0, the name, which projects and contexts accept.
    QTest::newRow("inbox refused") << 0 << "GLOBAL INBOX" << 0 << QVariant("In") << "" << "";
    QTest::newRow("archive folder refused") << 1 << "GLOBAL COMPLETED" << 0 << QVariant("Done") << "" << "";
    QTest::newRow("joined project refused") << 0 << "sZ" << 0 << QVariant("Mine") << "" << "";
    QTest::newRow("swim lane refused") << 4 << "lA" << 0 << QVariant("Lane") << "" << "";
}

// Makes one edit through setData and checks each place it may leave a trace: the stored value, the
// cell, the change log, the cloud dispatch and the dataChanged signals. A refused edit must leave
// none of them.
void TestProjectListModelEdits::setDataByKindAndColumn()
{
    QFETCH(int, modelType);
    QFETCH(QString, uid);
    QFETCH(int, column);
    QFETCH(QVariant, newValue);
    QFETCH(QString, field);
    QFETCH(QString, stored);

    auto model = makeModel(modelType, 1, 0, QString(), false, false, "pA");
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    QCOMPARE(model->privateCloudSyncController(), &cloud);
    const QModelIndex row = model->indexForUID(uid);
    QVERIFY(row.isValid());
    // The cell is addressed without a parent, so each uid in the data table has to be a top-level
    // row. A nested one such as pA1 would give its row number under pA, and the edit would land on
    // an unrelated top-level row.
    const QModelIndex cell = model->index(row.row(), column);
    const QVariant before = cell.data();
    // Column 1 holds the kind of the row: "C" means a context, and whatever else it holds is
    // looked for in aiprojects.
    const QString table = model->index(row.row(), 1).data().toString() == "C" ? "aicontexts" : "aiprojects";
    const int logBefore = changeRows();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    const bool ok = model->setData(cell, newValue, Qt::EditRole);
    // An empty field marks a refusal. The function has to return here, since the query below is
    // built from the field name.
    if (field.isEmpty()) {
        QVERIFY(!ok);
        QCOMPARE(cell.data(), before);
        QCOMPARE(changeRows(), logBefore);
        QCOMPARE(changed.count(), 0);
        QVERIFY(cloud.calls.isEmpty());
        return;
    }
    QVERIFY(ok);
    // Column and table names cannot be bound in SQL, so they are put in with arg, while the uid is
    // bound. Reading the table directly shows that the edit was stored and not just kept in the
    // model.
    QCOMPARE(value(master(), QString("select %1 from %2 where uid=?").arg(field, table), {uid}).toString(), stored);
    QCOMPARE(cell.data(), newValue);
    QCOMPARE(changeLogRows(master(), "UPDATE", table, uid), 1);
    QCOMPARE(cloud.calls.size(), 1);
    QCOMPARE(cloud.calls.first(), (RecordingCloudDispatch::Call{"UPDATE", table, uid}));
    // Editing the name sends one dataChanged. Editing another column sends two, the second of them
    // running from column 0 to column 10 of the row: a new flag in column 5, for example, gives
    // two signals.
    QCOMPARE(changed.count(), column == 0 ? 1 : 2);
    if (column != 0) {
        QCOMPARE(changed.at(1).at(0).toModelIndex().column(), 0);
        QCOMPARE(changed.at(1).at(1).toModelIndex().column(), 10);
    }
}

void TestProjectListModelEdits::setDataFailureLeavesEverything()
{
    auto model = makeModel(1);
    // The trigger aborts each update of aiprojects, so setData fails at the database and not at
    // its own checks. The model must then still show the old name, and nothing may be logged.
    QVERIFY(exec("create trigger refuse before update on aiprojects begin select raise(abort, 'refused'); end"));
    const QModelIndex name = model->indexForUID("pA");
    const int logBefore = changeRows();
    QVERIFY(!model->setData(name, "Other"));
    QCOMPARE(name.data().toString(), QString("Alpha"));
    QCOMPARE(changeRows(), logBefore);
    // An invalid index is refused too, whatever the state of the database.
    QVERIFY(!model->setData(QModelIndex(), "x"));
}

// Covers the change log's own writer first without and then with a cloud controller, followed by
// the small SQL helpers of the model.
void TestProjectListModelEdits::changeLogWrite()
{
    // Kolkata is five and a half hours ahead of UTC, so a stamp written in local time would read
    // 14:30 and not the 09:00 +0000 expected below. The zone must be set before the change is
    // logged.
    TestEnvironment::setTimeZone("Asia/Kolkata");
    pinClock();
    auto model = makeModel(1);
    RecordingCloudDispatch cloud;
    const int before = changeRows();
    // An empty uid counts as success but writes no row, so callers may pass one without treating
    // it as an error.
    QVERIFY(model->addChangeOnTableForUID("UPDATE", "aiprojects", QString()));
    QCOMPARE(changeRows(), before);
    QVERIFY(model->addChangeOnTableForUID("UPDATE", "aiprojects", "pA"));
    QCOMPARE(changeRows(), before + 1);
    // The newest row is picked by id, since the fixed clock may give several rows the same time.
    QCOMPARE(value(master(), "select dts from aisynclog order by id desc limit 1").toString(),
             QString("2024-03-13 09:00:00 +0000"));
    // The controller is attached only now, which shows that the log row above was written without
    // one. Of the two calls that follow, the one with an empty uid must not reach the controller.
    model->setPrivateCloudSyncController(&cloud);
    QVERIFY(model->addChangeOnTableForUID("INSERT", "aicontexts", "cX"));
    QVERIFY(model->addChangeOnTableForUID("INSERT", "aicontexts", QString()));
    QCOMPARE(cloud.calls.size(), 1);
    // Two changes with a uid have been logged by now, yet the dispatch table holds a single row.
    QCOMPARE(TestDatabase::rowCount("aisyncdispatch"), 1);
    // The zone is changed again within the test, as cleanup sets back only the database and the
    // clock.
    TestEnvironment::setTimeZone("Europe/Berlin");

    // Each quote is doubled and no quotes are put around the result, so the caller has to supply
    // those.
    QCOMPARE(ProjectListModel::escapeString("it's 'x'"), QString("it''s ''x''"));
    // A query without a matching row gives an invalid QVariant, which callers can tell apart from
    // a stored text.
    QVERIFY(!model->getValueFromSQL("select name from aiprojects where uid='none'").isValid());
    QCOMPARE(model->getValueFromSQL("select name from aiprojects where uid=?", {"pA"}).toString(), QString("Alpha"));
    QVERIFY(!model->runCommand("update nosuchtable set x=1"));
}

// The type argument goes against the parent in the first and third rows: "C" under project pA1
// still makes a project, and "P" under context cO still makes a context. Only without a parent
// does the argument agree with the table. Levels count from 0, so a child of pA1, itself one below
// pA, is at level 2.
void TestProjectListModelEdits::childAppends_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("parentUID"); // empty: invalid index
    QTest::addColumn<QString>("typeArgument");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("storedParent");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("category");
    QTest::newRow("sub-project") << 1 << "pA1" << "C" << "aiprojects" << QVariant("pA1") << 2 << 2;
    // In the focus list the new row reports level 0 although it is inserted under pB.
    QTest::newRow("sub-project in the focus list") << 0 << "pB" << "P" << "aiprojects" << QVariant("pB") << 0 << 0;
    QTest::newRow("sub-context") << 2 << "cO" << "P" << "aicontexts" << QVariant("cO") << 1 << 1;
    QTest::newRow("top-level project") << 1 << "" << "P" << "aiprojects" << QVariant() << 0 << 1;
    QTest::newRow("top-level context") << 2 << "" << "C" << "aicontexts" << QVariant() << 0 << 0;
}

// Checks that a child append shows at once in the model, under the right parent, and that the same
// row, with its parent and category, is in the database. The quote in the name would break a
// statement that pasted it in unescaped.
void TestProjectListModelEdits::childAppends()
{
    QFETCH(int, modelType);
    QFETCH(QString, parentUID);
    QFETCH(QString, typeArgument);
    QFETCH(QString, table);
    QFETCH(QVariant, storedParent);
    QFETCH(int, level);
    QFETCH(int, category);

    auto model = makeModel(modelType);
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    const QModelIndex parent = parentUID.isEmpty() ? QModelIndex() : model->indexForUID(parentUID);
    QVERIFY(parentUID.isEmpty() || parent.isValid());
    // Must be read before the append, as the check afterwards expects exactly one more row under
    // this parent.
    const int rowsBefore = model->rowCount(parent);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);

    const QString uid = model->appendRowAsChildReturningUID(0, parent, "It's new", QString(), typeArgument, category);
    QVERIFY(!uid.isEmpty());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model->rowCount(parent), rowsBefore + 1);
    const QModelIndex node = model->indexForUID(uid);
    QVERIFY(node.isValid());
    // The expected parent is rebuilt in column 0, because an index's column takes part in
    // comparison and parent() is expected to answer with column 0.
    QCOMPARE(node.parent(), parent.isValid() ? model->index(parent.row(), 0, parent.parent()) : QModelIndex());
    QCOMPARE(node.data(ProjectListModel::LevelRole).toInt(), level);
    QCOMPARE(node.data(ProjectListModel::NameRole).toString(), QString("It's new"));
    QCOMPARE(node.data(ProjectListModel::SuperUIDRole).toString(), storedParent.toString());

    const QString nameColumn = table == "aicontexts" ? "subject" : "name";
    QCOMPARE(value(master(), QString("select %1 from %2 where uid=?").arg(nameColumn, table), {uid}).toString(),
             QString("It's new"));
    // A top-level row must store NULL and not an empty text. Both turn into "" through toString,
    // so isNull is compared separately.
    const QVariant super = value(master(), QString("select super_uid from %1 where uid=?").arg(table), {uid});
    QCOMPARE(super.isNull(), storedParent.isNull());
    QCOMPARE(super.toString(), storedParent.toString());
    if (table == "aiprojects")
        QCOMPARE(value(master(), "select category from aiprojects where uid=?", {uid}).toInt(), category);
    QCOMPARE(changeLogRows(master(), "INSERT", table, uid), 1);
    QCOMPARE(cloud.calls.size(), 1);

    // appendRowAsChild always writes category 0.
    QVERIFY(model->appendRowAsChild(0, QModelIndex(), "Plain", QString(), "P", 2));
    QCOMPARE(value(master(), "select category from aiprojects where name='Plain'").toInt(), 0);
}

// These nodes take neither children nor siblings through the append methods, whichever type
// argument is passed.
void TestProjectListModelEdits::childAppendUnderFixedNodesWritesNothing_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("parentUID");
    QTest::newRow("inbox") << 0 << "GLOBAL INBOX";
    QTest::newRow("section header") << 0 << "INTERNAL QUICK ACCESS";
    QTest::newRow("archive folder") << 1 << "GLOBAL DELETED";
    QTest::newRow("joined project") << 0 << "sZ";
    QTest::newRow("swim lane") << 4 << "lA";
}

// Tries all three ways of appending at the node and expects no signal and no new row in any of the
// tables watched.
void TestProjectListModelEdits::childAppendUnderFixedNodesWritesNothing()
{
    QFETCH(int, modelType);
    QFETCH(QString, parentUID);
    auto model = makeModel(modelType, 1, 0, QString(), false, false, "pA");
    const QModelIndex parent = model->indexForUID(parentUID);
    QVERIFY(parent.isValid());
    const int projects = TestDatabase::rowCount("aiprojects");
    const int contexts = TestDatabase::rowCount("aicontexts");
    const int log = changeRows();
    // Watching the announcement of an insert and not its end also catches one that was begun and
    // then given up. layoutChanged covers a model that reports the change in that way.
    QSignalSpy about(model.get(), &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QCOMPARE(model->appendRowAsChildReturningUID(0, parent, "x", QString(), "P", 0), QString());
    QVERIFY(!model->appendRowAsChild(0, parent, "x", QString(), "P", 0));
    QVERIFY(!model->appendRowAsSibling(0, parent, "x", QString(), "P", 0));
    QCOMPARE(about.count(), 0);
    QCOMPARE(layout.count(), 0);
    QCOMPARE(TestDatabase::rowCount("aiprojects"), projects);
    QCOMPARE(TestDatabase::rowCount("aicontexts"), contexts);
    QCOMPARE(changeRows(), log);
}

// The stored parent is the sibling's own: beside pA11, which lies under pA1, the new row gets pA1
// and level 2. Again the type argument does not outweigh the kind of a given sibling.
void TestProjectListModelEdits::siblingAppends_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("siblingUID"); // empty: invalid index
    QTest::addColumn<QString>("typeArgument");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("storedParent");
    QTest::addColumn<int>("level");
    QTest::newRow("beside a sub-project") << 1 << "pA11" << "C" << "aiprojects" << QVariant("pA1") << 2;
    QTest::newRow("beside a top-level project") << 1 << "pB" << "P" << "aiprojects" << QVariant() << 0;
    QTest::newRow("beside a sub-context") << 2 << "cH2" << "P" << "aicontexts" << QVariant("cH") << 1;
    QTest::newRow("no sibling: top-level project") << 1 << "" << "P" << "aiprojects" << QVariant() << 0;
    QTest::newRow("no sibling: top-level context") << 2 << "" << "C" << "aicontexts" << QVariant() << 0;
}

void TestProjectListModelEdits::siblingAppends()
{
    QFETCH(int, modelType);
    QFETCH(QString, siblingUID);
    QFETCH(QString, typeArgument);
    QFETCH(QString, table);
    QFETCH(QVariant, storedParent);
    QFETCH(int, level);

    auto model = makeModel(modelType);
    const QModelIndex sibling = siblingUID.isEmpty() ? QModelIndex() : model->indexForUID(siblingUID);
    const int rowsBefore = model->rowCount();
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QVERIFY(model->appendRowAsSibling(0, sibling, "Next to it", QString(), typeArgument, 0));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model->rowCount(), rowsBefore + 1);
    // Until the next reload the new row stands last at the top level, even when its sibling is
    // nested, and it already reports its final level. Beside pA11 it is thus a top-level row with
    // level 2.
    const QModelIndex node = model->index(model->rowCount() - 1, 0);
    QCOMPARE(node.data(ProjectListModel::NameRole).toString(), QString("Next to it"));
    QCOMPARE(node.data(ProjectListModel::LevelRole).toInt(), level);
    const QString uid = node.data(ProjectListModel::UIDRole).toString();
    const QVariant super = value(master(), QString("select super_uid from %1 where uid=?").arg(table), {uid});
    QCOMPARE(super.isNull(), storedParent.isNull());
    QCOMPARE(super.toString(), storedParent.toString());
    QCOMPARE(changeLogRows(master(), "INSERT", table, uid), 1);

    // After the reload the new row stands beside its sibling.
    model->reloadProjects();
    // The index has to be looked up again, since the one from before the reload can no longer be
    // relied on.
    const QModelIndex reloaded = model->indexForUID(uid);
    QVERIFY(reloaded.isValid());
    QCOMPARE(reloaded.data(ProjectListModel::LevelRole).toInt(), level);
}

// appendProject, appendContext and appendSwimlane write to the database and return the new uid.
// For the picker the test also shows that its rows stay as they were until a reload reads the new
// ones in.
void TestProjectListModelEdits::pickerAppends()
{
    auto picker = makeModel(3, 1, 0, QString(), true, true);
    RecordingCloudDispatch cloud;
    picker->setPrivateCloudSyncController(&cloud);
    const QStringList before = uids(*picker);
    QSignalSpy anyInsert(picker.get(), &QAbstractItemModel::rowsInserted);

    // What the picker's "Search or create..." field does with a new name.
    const QString top = picker->appendProject("Client's");
    // An empty parent passed explicitly must act like one left out: both rows store NULL as their
    // parent.
    const QString empty = picker->appendProject("Empty parent", QString());
    const QString sub = picker->appendProject("Under Alpha", "pA");
    QVERIFY(!top.isEmpty() && !empty.isEmpty() && !sub.isEmpty());
    QCOMPARE(uids(*picker), before);
    QCOMPARE(anyInsert.count(), 0);
    QVERIFY(value(master(), "select super_uid from aiprojects where uid=?", {top}).isNull());
    QVERIFY(value(master(), "select super_uid from aiprojects where uid=?", {empty}).isNull());
    QCOMPARE(value(master(), "select super_uid from aiprojects where uid=?", {sub}).toString(), QString("pA"));
    QCOMPARE(value(master(), "select name from aiprojects where uid=?", {top}).toString(), QString("Client's"));
    QCOMPARE(changeLogRows(master(), "INSERT", "aiprojects", top), 1);
    QCOMPARE(cloud.calls.size(), 3);

    // Only this reload makes the three projects visible. The one created under pA then comes out
    // at level 1.
    picker->reloadProjects();
    QVERIFY(picker->indexForUID(top).isValid());
    QCOMPARE(picker->indexForUID(sub).data(ProjectListModel::LevelRole).toInt(), 1);

    auto contexts = makeModel(2);
    const QString context = contexts->appendContext("@Phone");
    // The uid returned by the first append serves as the parent here, without a reload in between.
    const QString subContext = contexts->appendContext("@Mobile", context);
    QVERIFY(value(master(), "select super_uid from aicontexts where uid=?", {context}).isNull());
    QCOMPARE(changeLogRows(master(), "INSERT", "aicontexts", subContext), 1);
    contexts->reloadContexts();
    QCOMPARE(contexts->indexForUID(subContext).data(ProjectListModel::LevelRole).toInt(), 1);

    auto lanes = makeModel(4, 1, 0, QString(), false, false, "pA");
    const QString lane = lanes->appendSwimlane("Review's", QString(), "pA");
    QVERIFY(!lane.isEmpty());
    // In SQL the || operator gives NULL if either side is NULL, so this one comparison also fails
    // when the type or the target was not stored.
    QCOMPARE(value(master(), "select ASSOC_TYPE || '/' || ASSOC_TARGET from aikanbanstreams where uid=?", {lane})
                 .toString(),
             QString("P/pA"));
    QVERIFY(value(master(), "select super_uid from aikanbanstreams where uid=?", {lane}).isNull());
    QCOMPARE(changeLogRows(master(), "INSERT", "aikanbanstreams", lane), 1);
    lanes->fullReloadFromDB();
    QCOMPARE(uids(*lanes).last(), lane);
}

// A joined project shared read-only takes no new lane (the task panel's lane
// picker creates lanes through the model); one shared for editing does.
void TestProjectListModelEdits::noLaneInAReadOnlySharedProject()
{
    ActionModel::installProjectLookup();
    // Both projects carry an owner in informonprogress and differ in publish_flag, "0" against
    // "1", which is what separates the refused lane from the accepted one.
    QVERIFY(exec("insert into aiprojects (uid, name, informonprogress, publish_flag) values "
                 "('sRead', 'Read only', 'owner@example.org', '0'), ('sEdit', 'Editable', 'owner@example.org', '1')"));
    auto lanes = makeModel(4, 1, 0, QString(), false, false, "sRead");
    const int log = changeRows();
    QCOMPARE(lanes->appendSwimlane("Refused", QString(), "sRead"), QString());
    QCOMPARE(value(master(), "select count(*) from aikanbanstreams where ASSOC_TARGET='sRead'").toInt(), 0);
    QCOMPARE(changeRows(), log);
    // The same model, made for sRead, accepts a lane for sEdit: the project passed to the call
    // decides, not the one the model was opened with.
    QVERIFY(!lanes->appendSwimlane("Taken", QString(), "sEdit").isEmpty());
}

// With inserts refused in all three tables, each append has to report the failure by an empty uid
// or false, log nothing, and not announce a row to the views. The write must therefore come before
// the insert is begun in the model.
void TestProjectListModelEdits::failedAppendsReturnNothing()
{
    auto model = makeModel(1);
    QVERIFY(exec("create trigger refuseP before insert on aiprojects begin select raise(abort, 'refused'); end"));
    QVERIFY(exec("create trigger refuseC before insert on aicontexts begin select raise(abort, 'refused'); end"));
    QVERIFY(exec("create trigger refuseK before insert on aikanbanstreams begin select raise(abort, 'refused'); end"));
    const int log = changeRows();
    QSignalSpy about(model.get(), &QAbstractItemModel::rowsAboutToBeInserted);
    const int rowsBefore = model->rowCount();
    QCOMPARE(model->appendProject("x"), QString());
    QCOMPARE(model->appendContext("x"), QString());
    QCOMPARE(model->appendSwimlane("x", QString(), "pA"), QString());
    // pA does accept children, so this failure comes from the trigger and not from the rule about
    // fixed nodes.
    QCOMPARE(model->appendRowAsChildReturningUID(0, model->indexForUID("pA"), "x", QString(), "P", 0), QString());
    QVERIFY(!model->appendRowAsSibling(0, model->indexForUID("pA"), "x", QString(), "P", 0));
    QVERIFY(!model->appendRowAsSibling(0, QModelIndex(), "x", QString(), "P", 0));
    QCOMPARE(about.count(), 0);
    QCOMPARE(model->rowCount(), rowsBefore);
    QCOMPARE(changeRows(), log);
}

// The removed list holds the uid itself and everything below it, down to pA11 two levels under pA.
// A project already deleted still takes its live child along, and a uid without a row still counts
// as a success.
void TestProjectListModelEdits::removalsTakeTheirDescendants_data()
{
    QTest::addColumn<bool>("isProject");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QStringList>("removed");
    QTest::newRow("project with two levels below") << true << "pA" << QStringList{"pA", "pA1", "pA11", "pA2"};
    QTest::newRow("leaf project") << true << "pB1" << QStringList{"pB1"};
    QTest::newRow("deleted project's live child") << true << "pE" << QStringList{"pE", "pE1"};
    QTest::newRow("context with sub-contexts") << false << "cH" << QStringList{"cH", "cH1", "cH2"};
    QTest::newRow("uid without a row") << true << "nobody" << QStringList{"nobody"};
}

// Removal sets deleted_flag and keeps the row, which is why the log entries are of the kind
// UPDATE. Each uid gets its own log entry and its own dispatch, four for pA, but the model resets
// only once.
void TestProjectListModelEdits::removalsTakeTheirDescendants()
{
    QFETCH(bool, isProject);
    QFETCH(QString, uid);
    QFETCH(QStringList, removed);
    const QString table = isProject ? "aiprojects" : "aicontexts";
    auto model = makeModel(isProject ? 1 : 2);
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(isProject ? model->removeProject(uid) : model->removeContext(uid));
    QCOMPARE(reset.count(), 1);
    for (const QString &each : removed) {
        QVERIFY(!model->indexForUID(each).isValid());
        QCOMPARE(changeLogRows(master(), "UPDATE", table, each), 1);
        // "nobody" has no row whose flag could be read, although its log entry is expected above.
        if (each != "nobody")
            QCOMPARE(value(master(), QString("select deleted_flag from %1 where uid=?").arg(table), {each}).toInt(), 1);
    }
    QCOMPARE(cloud.calls.size(), removed.size());
    // Tasks keep their rows and values.
    QCOMPARE(value(master(), "select count(*) from aiitems where deleted_flag=1").toInt(), 2);
    // Siblings stay.
    QVERIFY(model->indexForUID(isProject ? "pD" : "cO").isValid());
}

void TestProjectListModelEdits::failedRemovalWritesNothing()
{
    auto model = makeModel(1);
    // Only the update of pA11, the deepest row, is refused, so the removal fails on a descendant
    // while pA itself could be flagged.
    QVERIFY(exec("create trigger refuse before update on aiprojects when old.uid='pA11' "
                 "begin select raise(abort, 'refused'); end"));
    const int log = changeRows();
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(!model->removeProject("pA"));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changeRows(), log);
    // The one flagged project is the one the fixture holds as deleted. A higher count would mean
    // that pA or another descendant stayed flagged after the failure, so the removal has to be all
    // or nothing.
    QCOMPARE(value(master(), "select count(*) from aiprojects where deleted_flag=1").toInt(), 1);
    QVERIFY(model->indexForUID("pA").isValid());
}

// Sets removeRows, which deletes in the database and logs, against removeRowFromView, which only
// changes what the model shows.
void TestProjectListModelEdits::removeRowsAndRemoveRowFromView()
{
    auto model = makeModel(1);
    const QString first = model->appendRowAsChildReturningUID(0, model->indexForUID("pC"), "One", QString(), "P", 0);
    const QString second = model->appendRowAsChildReturningUID(0, model->indexForUID("pC"), "Two", QString(), "P", 0);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    const QModelIndex gamma = model->indexForUID("pC");
    QCOMPARE(model->rowCount(gamma), 2);
    // Taken after the two appends, which add log rows of their own.
    const int log = changeRows();

    // A top-level row (invalid parent) is refused.
    QVERIFY(!model->removeRows(gamma.row(), 1, QModelIndex()));
    // Three rows are asked for where two exist. The whole call is refused, without removing the
    // two that are there.
    QVERIFY(!model->removeRows(0, 3, gamma));
    QCOMPARE(changeRows(), log);

    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QVERIFY(model->removeRows(0, 2, gamma));
    // Both rows go in a single signal, whose arguments after the parent are the first and last
    // row: 0 and 1.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 0);
    QCOMPARE(removed.at(0).at(2).toInt(), 1);
    QCOMPARE(model->rowCount(gamma), 0);
    QCOMPARE(value(master(), "select deleted_flag from aiprojects where uid=?", {first}).toInt(), 1);
    QCOMPARE(value(master(), "select deleted_flag from aiprojects where uid=?", {second}).toInt(), 1);
    QCOMPARE(changeRows(), log + 2);

    // A row taken out of the view only.
    const int rows = model->rowCount();
    // Unlike removeRows, this accepts a top-level row with an invalid parent. The NULL flag read
    // below shows that pB was not marked as deleted.
    QVERIFY(model->removeRowFromView(model->indexForUID("pB").row(), QModelIndex()));
    QCOMPARE(model->rowCount(), rows - 1);
    QVERIFY(!model->indexForUID("pB").isValid());
    QVERIFY(value(master(), "select deleted_flag from aiprojects where uid='pB'").isNull());
    QVERIFY(!model->removeRowFromView(rows + 5, QModelIndex()));
    QCOMPARE(changeRows(), log + 2);
}

// A row looked up by uid is the row a walk of the model finds first, also
// after rows went before it, rows came and the tree was read again (the
// rows' places are kept between lookups).
void TestProjectListModelEdits::lookupsFollowTheTree()
{
    auto model = makeModel(1);
    // Collects the expected place of each uid by going through the tree depth first, without using
    // indexForUID.
    const auto walk = [&model] {
        QHash<QString, QPersistentModelIndex> found;
        // A std::function is used because the lambda calls itself, which needs a name it can
        // capture by reference.
        std::function<void(const QModelIndex &)> visit = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                const QString uid =
                    model->index(row, ProjectListModel::ColumnUID, parent).data(Qt::DisplayRole).toString();
                // A uid can occur more than once; the first place met is kept, and a row is
                // recorded before its children are visited.
                if (!found.contains(uid))
                    found.insert(uid, index);
                visit(index);
            }
        };
        visit(QModelIndex());
        return found;
    };
    const auto lookupsMatch = [&model, &walk] {
        const QHash<QString, QPersistentModelIndex> expected = walk();
        // With an empty or nearly empty tree the loop below would pass without proving anything,
        // so fewer than five uids count as a failure.
        if (expected.size() < 5)
            return false;
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
            if (model->indexForUID(it.key()) != QModelIndex(it.value())) {
                // The caller sees only true or false, so the uid that went wrong is named here.
                qWarning("%s found at another row", qPrintable(it.key()));
                return false;
            }
        }
        return true;
    };
    // This first round also looks up each uid once, so places kept from it would be out of date
    // after the changes that follow.
    QVERIFY(lookupsMatch());
    // The first row goes: the rows after it move up.
    const QString first = model->index(0, ProjectListModel::ColumnUID).data(Qt::DisplayRole).toString();
    // Row 1 becomes row 0 and so on, so a kept row number would now be one too high for each
    // remaining top-level row.
    QVERIFY(model->removeRowFromView(0, QModelIndex()));
    QVERIFY(!model->indexForUID(first).isValid());
    QVERIFY(lookupsMatch());
    // A row comes under a project.
    const QString added = model->appendRowAsChildReturningUID(0, model->indexForUID("pA"), "New", QString(), "P", 0);
    QVERIFY(model->indexForUID(added).isValid());
    QVERIFY(lookupsMatch());
    // The tree read again (the removed row is back).
    model->fullReloadFromDB();
    // The row was taken out of the view only and its record was left alone, so reading the
    // database again brings it back.
    QVERIFY(model->indexForUID(first).isValid());
    QVERIFY(lookupsMatch());
}

// The class with Q_OBJECT is declared in a .cpp file, so the output of moc has to be included
// below, after the full class definition.
QUENMARK_TEST_MAIN(TestProjectListModelEdits)
#include "tst_projectlistmodel_edits.moc"
