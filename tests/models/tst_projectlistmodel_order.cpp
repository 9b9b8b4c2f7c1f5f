// Re-parenting and the library's manual order: moves by drop, transfers by
// reorder drag (no project becomes its own ancestor, also through a deleted
// node or a circle of links already stored), moves of one task, library
// order rows written, removed and read back; and the read-only lookups.
#include "TestEnvironment.h"

#include "LibraryFixture.h"
#include "RecordingCloudDispatch.h"

#include <QSignalSpy>
#include <QtTest>

using namespace LibraryFixture;

namespace {

// Fetches the connection by name at each call, so no test keeps a handle that outlives its
// statement or reaches into the next test.
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

// Logs the statement with the database's error and returns false, so a caller that wraps it in
// QVERIFY stops at a bad setup instead of failing later on a puzzling comparison.
bool exec(const QString &sql)
{
    QSqlQuery query(master());
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// A table name cannot be bound as an SQL parameter, so it is put into the text and must come from
// the test itself; the uid is bound. A top-level node may give null or an empty string, which
// callers have to treat alike.
QVariant parentOf(const QString &table, const QString &uid)
{
    return value(master(), QString("select super_uid from %1 where uid=?").arg(table), {uid});
}

} // namespace

// Most checks look at a change from several sides: the returned bool, the parent stored in the
// database, the rows of the change log and, for some, the calls to the cloud dispatch. Reading the
// tables with direct SQL keeps the expected result independent of the model under test. Accepted
// and refused changes share the same data tables, so a refusal is also checked for leaving the old
// parent in place.
class TestProjectListModelOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void moves_data();
    void moves();
    void moveThroughADeletedNodeIsRefused();
    void transfers_data();
    void transfers();
    void transferWithEmptyTargetDoesNothing();
    void secondPairOfMoves();
    void walksEndOnStoredCircles();
    void taskMoves_data();
    void taskMoves();
    void projectOrderRowsReadBack();
    void contextOrderRowsReadBack();
    void lookups();
};

void TestProjectListModelOrder::initTestCase()
{
    registerModelTypes();
}

// Folds are kept in the settings and hide rows, so they are cleared first: tests such as
// transfers() count on every node being listed.
void TestProjectListModelOrder::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

void TestProjectListModelOrder::cleanup()
{
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
}

// For an accepted move, parent is the new parent; for a refused one it is the parent the node had
// before. A null parent beside a refusal thus means the node was at top level and stayed there, as
// with pA.
void TestProjectListModelOrder::moves_data()
{
    QTest::addColumn<bool>("isProject");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("parent"); // null: top level
    QTest::newRow("into another project") << true << "pB" << "pA" << true << QVariant("pB");
    // Dropping a project onto itself is taken as a wish for the top level here, while
    // moveAIProjectToAIProject() refuses the same pair, see secondPairOfMoves().
    QTest::newRow("onto itself: top level") << true << "pA1" << "pA1" << true << QVariant();
    QTest::newRow("onto the project section: top level") << true << "INTERNAL PROJECTS" << "pA1" << true << QVariant();
    QTest::newRow("onto an archive (empty target): top level") << true << "" << "pA11" << true << QVariant();
    QTest::newRow("into its own child") << true << "pA1" << "pA" << false << QVariant();
    // pA11 is two levels down, so comparing the target's direct parent with the moved project
    // would not be enough to refuse this.
    QTest::newRow("into its own grandchild") << true << "pA11" << "pA" << false << QVariant();
    QTest::newRow("onto no project") << true << "nobody" << "pA1" << false << QVariant("pA");
    QTest::newRow("onto a deleted project") << true << "pE" << "pA1" << false << QVariant("pA");
    QTest::newRow("onto the trash") << true << "GLOBAL DELETED" << "pA1" << false << QVariant("pA");
    // A joined shared project is listed alone: no project goes under it, it
    // goes under none.
    QTest::newRow("under a joined project") << true << "sZ" << "pA1" << false << QVariant("pA");
    QTest::newRow("a joined project under an own one") << true << "pA" << "sZ" << false << QVariant();
    QTest::newRow("a joined project onto the section") << true << "INTERNAL PROJECTS" << "sZ" << true << QVariant();
    QTest::newRow("context into another") << false << "cO" << "cH" << true << QVariant("cO");
    QTest::newRow("context into its child") << false << "cH1" << "cH" << false << QVariant();
    QTest::newRow("context onto the section") << false << "INTERNAL CONTEXTS" << "cO1" << true << QVariant();
    QTest::newRow("context onto a deleted one") << false << "cX" << "cO1" << false << QVariant("cO");
}

// One body serves projects and contexts; only the table, the model type and the method differ. The
// method takes the target first and the moved node second.
void TestProjectListModelOrder::moves()
{
    QFETCH(bool, isProject);
    QFETCH(QString, target);
    QFETCH(QString, moved);
    QFETCH(bool, accepted);
    QFETCH(QVariant, parent);
    const QString table = isProject ? "aiprojects" : "aicontexts";
    auto model = makeModel(isProject ? 1 : 2);
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    const bool result = isProject ? model->moveAIProjectUIDToAIProjectUID(target, moved)
                                  : model->moveAIContextUIDToAIContextUID(target, moved);
    QCOMPARE(result, accepted);
    // Accepted or refused, the library is rebuilt.
    QCOMPARE(reloaded.count(), 2);
    const QVariant stored = parentOf(table, moved);
    // Both null and an empty string count as top level, so the test does not depend on which of
    // the two a move writes.
    QCOMPARE(stored.isNull() || stored.toString().isEmpty(), parent.isNull());
    if (!parent.isNull())
        QCOMPARE(stored.toString(), parent.toString());
    // An accepted move leaves exactly one UPDATE row and one cloud call, a refused one leaves
    // neither. This would catch a refusal that comes after the write.
    QCOMPARE(changeLogRows(master(), "UPDATE", table, moved), accepted ? 1 : 0);
    QCOMPARE(cloud.calls.size(), accepted ? 1 : 0);
    if (accepted && !parent.isNull())
        QCOMPARE(model->indexForUID(moved).data(ProjectListModel::SuperUIDRole).toString(), parent.toString());
}

void TestProjectListModelOrder::moveThroughADeletedNodeIsRefused()
{
    // pA11 lives below the deleted pA1: the descendant list of pA does not
    // reach it, the walk up from pA11 does.
    QVERIFY(exec("update aiprojects set deleted_flag=1 where uid='pA1'"));
    auto model = makeModel(1);
    // The way up is pA11, the deleted pA1, then pA, so the target lies below the project to be
    // moved.
    QVERIFY(!model->moveAIProjectUIDToAIProjectUID("pA11", "pA"));
    // Here pA would take over the parent of pA11, which is pA1, a child of pA: the same circle by
    // another route.
    QVERIFY(!model->transferAIProjectSuperUID("pA", "pA11"));
    QVERIFY(!model->moveAIProjectToAIProject(QModelIndex(), QString(), "pA", "pA11"));
    QVERIFY(parentOf("aiprojects", "pA").isNull());
}

// The first uid is the node that gets a new parent, the second the item that follows it after the
// drag, whose parent it takes. For pA before pB1 that parent is pB, so pA ends up below pB. An
// empty second uid means there is no next item and leads to the top level.
void TestProjectListModelOrder::transfers_data()
{
    QTest::addColumn<bool>("isProject");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("parent");
    QTest::newRow("takes the next item's parent") << true << "pA" << "pB1" << true << QVariant("pB");
    QTest::newRow("next item at top level") << true << "pB1" << "pA" << true << QVariant();
    QTest::newRow("no next item") << true << "pB1" << "" << true << QVariant();
    // The parent of pA11 is pA1 itself, so taking it over would make pA1 its own parent.
    QTest::newRow("next item is its own child") << true << "pA1" << "pA11" << false << QVariant("pA");
    // The parent of pA11 is pA1, which is below pA. The source is no direct child here, so the
    // check has to follow the parent to be taken over and not just look at the source.
    QTest::newRow("next item below its own child") << true << "pA" << "pA11" << false << QVariant();
    QTest::newRow("a joined project takes no parent") << true << "sZ" << "pB1" << false << QVariant();
    QTest::newRow("context takes the next item's parent") << false << "cB" << "cO1" << true << QVariant("cO");
    QTest::newRow("context next item is its own child") << false << "cH" << "cH1" << false << QVariant();
}

// As with moves, a refusal still rebuilds the list, hence two signals in either case. The 13 rows
// at the end are ten projects, the archives heading and its two entries; a project lost in a
// circle or listed twice would change that number.
void TestProjectListModelOrder::transfers()
{
    QFETCH(bool, isProject);
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(bool, accepted);
    QFETCH(QVariant, parent);
    const QString table = isProject ? "aiprojects" : "aicontexts";
    auto model = makeModel(isProject ? 1 : 2);
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    const bool result = isProject ? model->transferAIProjectSuperUID(target, source)
                                  : model->transferAIContextSuperUID(target, source);
    QCOMPARE(result, accepted);
    QCOMPARE(reloaded.count(), 2);
    const QVariant stored = parentOf(table, target);
    QCOMPARE(stored.isNull() || stored.toString().isEmpty(), parent.isNull());
    if (!parent.isNull())
        QCOMPARE(stored.toString(), parent.toString());
    QCOMPARE(changeLogRows(master(), "UPDATE", table, target), accepted ? 1 : 0);
    // The library still lists every live project once.
    if (isProject)
        QCOMPARE(model->rowCount(), 13);
}

// With no node to change, the call returns before the rebuild that a refused transfer goes
// through, so there is no signal at all. The project model answers the context call in the same
// way.
void TestProjectListModelOrder::transferWithEmptyTargetDoesNothing()
{
    auto model = makeModel(1);
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    QVERIFY(!model->transferAIProjectSuperUID(QString(), "pA"));
    QVERIFY(!model->transferAIContextSuperUID(QString(), "cH"));
    QCOMPARE(reloaded.count(), 0);
}

// These methods take the moved uid before the target, the reverse of
// moveAIProjectUIDToAIProjectUID(). Swapping the two would still compile, since both are strings.
void TestProjectListModelOrder::secondPairOfMoves()
{
    auto model = makeModel(1);
    // The change log is compared with its size at the start and not with zero, so rows from
    // setting up the library or the model do not matter.
    const int log = TestDatabase::rowCount("aisynclog");
    QVERIFY(!model->moveAIProjectToAIProject(QModelIndex(), QString(), "pA", "pA"));
    QVERIFY(!model->moveAIProjectToAIProject(QModelIndex(), QString(), "pA", "pA1"));
    QCOMPARE(TestDatabase::rowCount("aisynclog"), log);
    QVERIFY(model->moveAIProjectToAIProject(QModelIndex(), QString(), "pA1", "INTERNAL PROJECTS"));
    QVERIFY(parentOf("aiprojects", "pA1").isNull());
    QVERIFY(model->moveAIProjectToAIProject(QModelIndex(), QString(), "pA1", "pD"));
    // Level 1 means directly below a top-level project, which pD is.
    QCOMPARE(model->indexForUID("pA1").data(ProjectListModel::LevelRole).toInt(), 1);
    QVERIFY(model->moveAIContextToAIContext(QModelIndex(), QString(), "cH1", "INTERNAL CONTEXTS"));
    QVERIFY(parentOf("aicontexts", "cH1").isNull());
    QVERIFY(!model->moveAIContextToAIContext(QModelIndex(), QString(), "cH", "cH2"));
}

// The main point is that every call returns: a walk that does not remember where it has been would
// run round the circle without end. The answers must also stay right for projects and contexts
// that merely hang on such a circle.
void TestProjectListModelOrder::walksEndOnStoredCircles()
{
    // Parent links in a circle, as a sync or an old version may leave them:
    // two projects below each other, one of them also below pD.
    QVERIFY(exec("insert into aiprojects (uid, name, super_uid) values ('q1', 'Loop one', 'q2'), "
                 "('q2', 'Loop two', 'q1'), ('q3', 'Loop three', 'q1')"));
    // A second row with the uid q1, so q1 has the parents q2 and pD. The link to pD is what
    // connects the circle to the visible tree.
    QVERIFY(exec("insert into aiprojects (uid, name, super_uid) values ('q1', 'Loop one again', 'pD')"));
    // r1 and r2 form a circle with no way in from the top level. r3 is stored twice, once below cB
    // and once as its own parent, the shortest circle there can be.
    QVERIFY(exec("insert into aicontexts (uid, subject, super_uid) values ('r1', '@Loop', 'r2'), "
                 "('r2', '@Loop two', 'r1'), ('r3', '@Loop three', 'cB'), ('r3', '@Loop three', 'r3')"));
    auto model = makeModel(1);
    const QStringList all = uids(*model);
    // Each branch lists q1 once, below it q2 and q3; q2 does not descend to q1 again.
    QCOMPARE(all.count("q1"), 1);
    QCOMPARE(all.count("q2"), 1);
    QVERIFY(model->isProjectUIDSuperOfProjectUID("q1", "q2"));
    // Going up from q2 leads to q1 and back to q2 without meeting pA, so the walk has to stop by
    // itself and answer no.
    QVERIFY(!model->isProjectUIDSuperOfProjectUID("pA", "q2"));
    // q2 is below q1, so q1 may not go into it, even though q1 is also below q2 already.
    QVERIFY(!model->moveAIProjectUIDToAIProjectUID("q2", "q1"));
    // The target sits on a circle, but pC is not part of it: a circle above the target is no
    // reason to refuse.
    QVERIFY(model->moveAIProjectUIDToAIProjectUID("q2", "pC"));
    QVERIFY(model->getSubprojectUIDListForProjectUID("q1", master()).contains("pC"));
    // pC now sits below q2: it may follow q3 below q1, q2 may not follow pC.
    QVERIFY(model->transferAIProjectSuperUID("pC", "q3"));
    // Puts pC back below q2, so that the next line asks q2 to take over the parent of pC, which is
    // q2 itself.
    QVERIFY(model->moveAIProjectUIDToAIProjectUID("q2", "pC"));
    QVERIFY(!model->transferAIProjectSuperUID("q2", "pC"));

    auto contexts = makeModel(2);
    // Listed once although two rows carry the uid: the one below cB is shown, the one that points
    // to itself adds nothing.
    QCOMPARE(uids(*contexts).count("r3"), 1);
    QVERIFY(!contexts->isContextUIDSuperOfContextUID("cH", "r1"));
    QVERIFY(contexts->getSubcontextUIDListForContextUID("r1").contains("r2"));
    // The way down from r1 reaches r2 and then r1 again; the starting context must not turn up in
    // its own list.
    QVERIFY(!contexts->getSubcontextUIDListForContextUID("r1").contains("r1"));
    // Folding everything walks the contexts as well and has to come to an end with the circles in
    // place.
    contexts->collapseAllContexts();
    QVERIFY(contexts->collapsedContexts().contains("cH"));
}

// The expected text joins five columns with bars, an empty place standing for null or empty. In
// the first row, "pA|1|2024-03-12 10:00:00 +0000|sub|" reads: project pA, deleted, completion time
// kept, parent task sub, no share key.
void TestProjectListModelOrder::taskMoves_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("clearParent");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("copyShare");
    QTest::addColumn<QString>("expected"); // project|deleted|completed|super|informonprogress
    // Reset is asked for here and has no effect: a task in the trash keeps its completion time.
    // The same flag does clear it when the target is a project, as in the row for pB.
    QTest::newRow("to the trash keeps project and completion")
        << "t3" << "GLOBAL DELETED" << false << true << false << "pA|1|2024-03-12 10:00:00 +0000|sub|";
    QTest::newRow("to the trash leaving the parent") << "t3" << "GLOBAL DELETED" << true << false << false
                                                    << "pA|1|2024-03-12 10:00:00 +0000||";
    // The trash and the completed list are not stored as projects: the task keeps pA and gets a
    // flag or a time instead.
    QTest::newRow("to completed") << "t1" << "GLOBAL COMPLETED" << false << false << false
                                  << "pA||2024-03-13 09:00:00 +0000|sub|";
    QTest::newRow("to a project with reset") << "t3" << "pB" << false << true << false << "pB|||sub|";
    QTest::newRow("to a project without reset") << "t3" << "pB" << false << false << false
                                                << "pB||2024-03-12 10:00:00 +0000|sub|";
    // With both flags set, the parent task is cleared and the key of sZ is copied to the task's
    // own informonprogress.
    QTest::newRow("to a joined project taking its share key") << "t1" << "sZ" << true << false << true
                                                              << "sZ||||key-1";
}

void TestProjectListModelOrder::taskMoves()
{
    QFETCH(QString, task);
    QFETCH(QString, target);
    QFETCH(bool, clearParent);
    QFETCH(bool, reset);
    QFETCH(bool, copyShare);
    QFETCH(QString, expected);
    // Gives both tasks a parent, so that clearing it and keeping it lead to different results.
    QVERIFY(exec("update aiitems set super_uid='sub' where uid in ('t1', 't3')"));
    auto model = makeModel(1);
    QSignalSpy reloaded(model.get(), &ProjectListModel::projectListDidReload);
    QVERIFY(model->moveAIItemToAIProject(task, target, clearParent, reset, copyShare));
    // Moving a task does not rebuild the list, unlike moving a project or context.
    QCOMPARE(reloaded.count(), 0);
    // In SQL, joining text with NULL gives NULL, so without coalesce one unset column would wipe
    // out the whole string.
    QCOMPARE(value(master(), "select aiprojects_uid || '|' || coalesce(deleted_flag, '') || '|' || "
                             "coalesce(completed_dt, '') || '|' || coalesce(super_uid, '') || '|' || "
                             "coalesce(informonprogress, '') from aiitems where uid=?",
                   {task}).toString(),
             expected);
    // One log row for the move, however many columns it changed.
    QCOMPARE(changeLogRows(master(), "UPDATE", "aiitems", task), 1);
}

// Order rows share one table with other sort rows and are told apart by the text in
// aiprojects_uid: "PSORT " and the uid for a project, "CSORT " for a context, the bare uid for
// tasks. The test follows the rows through saving, reading and removing, and checks that rows of
// the other two kinds are left alone.
void TestProjectListModelOrder::projectOrderRowsReadBack()
{
    auto model = makeModel(1, 0);
    RecordingCloudDispatch cloud;
    model->setPrivateCloudSyncController(&cloud);
    // A task-order row of a project shares the table and must stay.
    QVERIFY(exec("insert into aiitemsorting (uid, aiprojects_uid, itemuid, sorting) values ('so1', 'pA', 't1', 0), "
                 "('so2', 'CSORT cB', null, 4)"));
    // No project order exists yet, so this removes nothing, and the two rows inserted above must
    // survive it. The cloud calls are counted from here on.
    model->removeProjectSortOrder();
    model->saveProjectSortOrder("pC", 0);
    model->saveProjectSortOrder("pD", 1);
    // Negative positions are allowed and sort before the others. The number matters only among
    // siblings: pA2 with -5 comes first below pA, not first in the list.
    model->saveProjectSortOrder("pA2", -5);
    model->saveProjectSortOrder("pA", 2);
    model->reloadProjects();
    // pB has no order row and comes last; pA's children: pA2 (-5) before pA1 (none).
    QCOMPARE(uids(*model).mid(0, 10), (QStringList{"pC", "pD", "pD1", "pD11", "pA", "pA2", "pA1", "pA11", "pB", "pB1"}));
    QCOMPARE(value(master(), "select count(*) from aiitemsorting where aiprojects_uid like 'PSORT %'").toInt(), 4);
    QCOMPARE(value(master(), "select sorting from aiitemsorting where aiprojects_uid='PSORT pA2'").toInt(), -5);
    // Only the four saves are logged; the two rows inserted by direct SQL leave no trace in the
    // change log.
    QCOMPARE(value(master(), "select count(*) from aisynclog where changetype='INSERT' and tablename='aiitemsorting'")
                 .toInt(),
             4);
    QCOMPARE(cloud.calls.size(), 4);

    // A second save without removal adds a row; the first one counts.
    model->saveProjectSortOrder("pB", 9);
    // If this later row counted, pB would move to the front with -9. It stays last because the
    // earlier 9 holds, which is above the 2 of pA.
    model->saveProjectSortOrder("pB", -9);
    model->reloadProjects();
    QCOMPARE(uids(*model).mid(8, 2), (QStringList{"pB", "pB1"}));

    // Removing the order takes every project row (with a change-log row
    // each) and nothing else; the order survives a new model (a restart).
    auto again = makeModel(1, 0);
    QCOMPARE(uids(*again).first(), QString("pC"));
    model->removeProjectSortOrder();
    QCOMPARE(value(master(), "select count(*) from aiitemsorting where aiprojects_uid like 'PSORT%'").toInt(), 0);
    // The two left are so1 and so2.
    QCOMPARE(value(master(), "select count(*) from aiitemsorting").toInt(), 2);
    // Four rows from the first round and two for pB make six, so both rows of a project saved
    // twice are removed and logged one by one.
    QCOMPARE(value(master(), "select count(*) from aisynclog where changetype='DELETE' and tablename='aiitemsorting'")
                 .toInt(),
             6);
    // A second removal finds no rows and must not add to the change log.
    model->removeProjectSortOrder();
    QCOMPARE(value(master(), "select count(*) from aisynclog where changetype='DELETE'").toInt(), 6);
}

// The context side of the same rules: cO (0) and cB (1) come before cH, which has no row, and
// below cH the saved cH2 comes before cH1. No foreign rows were added here, so the table ends up
// empty.
void TestProjectListModelOrder::contextOrderRowsReadBack()
{
    auto model = makeModel(2, 0);
    model->removeContextSortOrder();
    model->saveContextSortOrder("cO", 0);
    model->saveContextSortOrder("cB", 1);
    model->saveContextSortOrder("cH2", 0);
    model->reloadContexts();
    QCOMPARE(uids(*model), (QStringList{"cO", "cO1", "cB", "cH", "cH2", "cH1"}));
    model->removeContextSortOrder();
    QCOMPARE(value(master(), "select count(*) from aiitemsorting").toInt(), 0);
}

// Mostly reads without changes in between, so the rows inserted at the start serve all the checks.
// The one later update marks sZ as deleted, and the lines after it depend on that.
void TestProjectListModelOrder::lookups()
{
    QVERIFY(exec("insert into aisyncmembers (uid, accessuid, accesstype) values ('m3', 'GLOBAL INBOX', 'PROJECT;1'), "
                 "('m4', 'pB', 'P')"));
    QVERIFY(exec("insert into aiprojects (uid, name, informonprogress, publish_flag) values "
                 "('sY', 'Shared Y', 'key-2', 'x')"));
    QVERIFY(exec("insert into aisyncmembers (uid, accessuid, accesstype) values ('m5', 'sY', 'P')"));
    auto model = makeModel(1);
    QCOMPARE(model->getProjectShareFlagForProjectUID("pA"), QString("2"));
    QCOMPARE(model->getProjectShareFlagForProjectUID("GLOBAL INBOX"), QString("2"));
    QCOMPARE(model->getProjectShareFlagForProjectUID("sZ"), QString("0"));
    // sY and sZ both answer as joined projects, yet the flags differ; an unshared project such as
    // pC gives an empty string, not "0".
    QCOMPARE(model->getProjectShareFlagForProjectUID("sY"), QString("1"));
    QCOMPARE(model->getProjectShareFlagForProjectUID("pC"), QString());
    QVERIFY(exec("update aiprojects set deleted_flag=1 where uid='sZ'"));
    // The same project answers "2" and no longer "0" once its row is marked deleted, while its
    // member type below is still 0.
    QCOMPARE(model->getProjectShareFlagForProjectUID("sZ"), QString("2"));

    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("sZ"), 0);
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("sY"), 0);
    // -1 stands for no joined project, be it an own one like pA or a built-in list. It has to
    // differ from 0, which is a real member type.
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("pA"), -1);
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("GLOBAL INBOX"), -1);
    QCOMPARE(model->getProjectMemberTypeForSharedProjectUID("INTERNAL REVIEW TODAY"), -1);

    QCOMPARE(model->getProjectNameForProjectUID("GLOBAL DELETED"), QString("TRASH"));
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL REVIEW URGENT AND IMPORTANT"), QString("Urgent and Important"));
    // A built-in uid without a name in this lookup gives an empty string, the same as the unknown
    // uid below, so callers cannot tell the two apart.
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL REVIEW NEXT STEPS"), QString());
    // pE is deleted and still has its name: this lookup does not filter by the deleted flag.
    QCOMPARE(model->getProjectNameForProjectUID("pE"), QString("Epsilon"));
    QCOMPARE(model->getProjectNameForProjectUID("nobody"), QString());

    QVERIFY(model->isProjectUIDSuperOfProjectUID("pA", "pA11"));
    // A uid counts as above itself, even one that no project has. Callers that use this to refuse
    // a move thereby cover the move onto itself.
    QVERIFY(model->isProjectUIDSuperOfProjectUID("x", "x"));
    QVERIFY(!model->isProjectUIDSuperOfProjectUID("pB", "pA11"));
    QVERIFY(!model->isProjectUIDSuperOfProjectUID("pA11", "pA"));
    // cX is deleted, and the walk up from it still finds cO. The list of subcontexts further down
    // leaves cX out, so the two directions do not answer alike for deleted contexts.
    QVERIFY(model->isContextUIDSuperOfContextUID("cO", "cX"));

    QCOMPARE(model->getContextsForUID("pA", QString()), QString("@Bob"));
    QCOMPARE(model->getContextsForUID("pA", "ALL"), QString());
    QCOMPARE(model->getProjectUIDForActionUID("t6"), QString("pA1"));
    // Only deleted tasks are left out; the completed t3 is in the list.
    QCOMPARE(model->getUndeletedTasksForProjectUID("pA"), (QStringList{"t1", "t2", "t3", "t4"}));
    // t1 appears twice, so the list is not free of duplicates and its length is not the number of
    // tasks.
    QCOMPARE(model->getTasksUIDListForContextUID("cH"), (QStringList{"t1", "t1", "t2"}));
    QCOMPARE(model->getSubcontextUIDListForContextUID("cO"), QStringList{"cO1"});
    // An empty uid asks for every live context at any level, not for the children of an unnamed
    // one.
    QStringList all = model->getSubcontextUIDListForContextUID(QString());
    all.sort();
    QCOMPARE(all, (QStringList{"cB", "cH", "cH1", "cH2", "cO", "cO1"}));
}

// As the class with Q_OBJECT is defined in this source file, the generated moc code has to be
// included here, after the class.
QUENMARK_TEST_MAIN(TestProjectListModelOrder)
#include "tst_projectlistmodel_order.moc"
