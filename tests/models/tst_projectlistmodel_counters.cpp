// Library counters: open tasks of projects and special lists at two
// password levels, the trash and completed rules (one rule for completed,
// purged tasks never in the trash), context counts, the child tests, and the
// recounts of nodes in place.
#include "TestEnvironment.h"

#include "LibraryFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace LibraryFixture;

// Checks the open-task counts shown by the project, focus, context and lane models, both against
// fixed numbers and against the static single-count functions. Tests that change data do so with
// plain SQL on the MASTER connection, behind the back of the models. Nodes of a model that is
// already built keep their old numbers until a recount or a reload, while the static counts and
// the child tests see the change at once. Counts are compared as text, since an empty text stands
// for a count that failed and differs from "0". The last test fills in many nodes and takes the
// single count as the reference for the tree build.
class TestProjectListModelCounters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void projectCounts_data();
    void projectCounts();
    void contextCounts_data();
    void contextCounts();
    void childTests();
    void failedCountIsEmpty();
    void updateCountForIndexPicksTheRule();
    void recountSlots();
    void largeTreesCountAlike_data();
    void largeTreesCountAlike();
};

void TestProjectListModelCounters::initTestCase()
{
    registerModelTypes();
}

// Qt Test runs this before each test function and again before each data row, so a test may change
// or delete rows without affecting the next one. If the library does not open, the check fails
// here and the test body is skipped.
void TestProjectListModelCounters::init()
{
    TestEnvironment::clearSettings();
    QVERIFY(build().isOpen());
}

// Runs after a failed check too, so the next init() does not meet a leftover connection. In
// failedCountIsEmpty() the database is already closed by then, so closing it twice has to work.
void TestProjectListModelCounters::cleanup()
{
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
}

void TestProjectListModelCounters::projectCounts_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    // pA: t1 open, t2 with an empty completed_dt (open), t3 completed, t4
    // protected at 3, t5 in the trash, t6 in a sub-project.
    QTest::newRow("project at level 0") << "pA" << 0 << "2";
    // A task counts when its protection level is not above the given level: t4 at 3 stays out at
    // level 2, which leaves t1 and t2, and comes in at level 3 for a total of 3.
    QTest::newRow("project at level 2") << "pA" << 2 << "2";
    QTest::newRow("project at level 3") << "pA" << 3 << "3";
    // Counts do not roll up: t6 belongs to pA1 alone, which is why pA shows 2 and not 3 at level
    // 0.
    QTest::newRow("sub-project") << "pA1" << 0 << "1";
    QTest::newRow("inbox, empty protection counts") << "GLOBAL INBOX" << 0 << "2";
    // t3 and t13; t9 is completed but in the trash; t2's empty text is open.
    QTest::newRow("completed") << "GLOBAL COMPLETED" << 0 << "2";
    // t5, t9 (completed too) and t11 by its project; t10 was purged.
    QTest::newRow("trash without purged tasks") << "GLOBAL DELETED" << 0 << "3";
    QTest::newRow("project without tasks") << "pC" << 0 << "0";
    // Pasted into the SQL text, this uid would make the condition true for every row and give a
    // count above 0. Level 5 also lets t4 through, so protection is not what keeps the result at
    // 0.
    QTest::newRow("uid with a quote is a value") << "x' or '1'='1" << 5 << "0";
    QTest::newRow("unknown uid") << "nobody" << 0 << "0";
}

void TestProjectListModelCounters::projectCounts()
{
    QFETCH(QString, uid);
    QFETCH(int, level);
    QFETCH(QString, expected);
    QCOMPARE(ProjectListModel::countItemsForProject(uid, level), expected);
    // The tree build counts the same as the single count.
    auto model = makeModel(1, 1, level);
    const QModelIndex index = model->indexForUID(uid);
    // The rows with a made-up uid have no node in the tree, so for them only the static count is
    // compared.
    if (index.isValid())
        QCOMPARE(model->index(index.row(), ProjectListModel::ColumnCount).data().toString(), expected);
}

void TestProjectListModelCounters::contextCounts_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");
    // t1 linked twice (plain and R) counts once; t2's only link is removed.
    QTest::newRow("linked twice counts once") << "cH" << 0 << "1";
    // t6 open; t3 completed.
    QTest::newRow("completed tasks not counted") << "cO" << 0 << "1";
    QTest::newRow("sub-context counts its own links") << "cH1" << 0 << "1";
    QTest::newRow("no links") << "cB" << 0 << "0";
}

void TestProjectListModelCounters::contextCounts()
{
    QFETCH(QString, uid);
    QFETCH(int, level);
    QFETCH(QString, expected);
    QCOMPARE(ProjectListModel::countItemsForContext(uid, level), expected);
    auto model = makeModel(2, 1, level);
    const QModelIndex index = model->indexForUID(uid);
    // Unlike in projectCounts(), each uid of the data table must have a node here, so a missing
    // one is a failure and not a skipped comparison.
    QVERIFY(index.isValid());
    QCOMPARE(model->index(index.row(), ProjectListModel::ColumnCount).data().toString(), expected);

    // A protected task counts only at its level.
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    // These are the tasks behind the non-zero expectations of the table. Raised to level 4 they
    // drop out at level 3, giving 0, and return at level 4 with the same count as before; cB stays
    // at 0 both times.
    QVERIFY(query.exec("update aiitems set protectionlevel=4 where uid in ('t1', 't6', 't12')"));
    QCOMPARE(ProjectListModel::countItemsForContext(uid, 3), QString("0"));
    QCOMPARE(ProjectListModel::countItemsForContext(uid, 4), expected);
}

// The first half asks the model after flags were changed in the database but before any reload, so
// the answers must come from the database and not from the nodes. A child with deleted_flag set no
// longer makes its parent a parent: pD1 loses pD11, while pD keeps its child pD1.
void TestProjectListModelCounters::childTests()
{
    auto model = makeModel(1);
    QVERIFY(model->checkProjectHasChildren("pA"));
    QVERIFY(!model->checkProjectHasChildren("pA11"));
    QVERIFY(model->checkProjectHasChildren("pE"));
    QVERIFY(model->checkContextHasChildren("cO"));
    QVERIFY(!model->checkContextHasChildren("cB"));
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    QVERIFY(query.exec("update aiprojects set deleted_flag=1 where uid='pD11'"));
    QVERIFY(query.exec("update aicontexts set deleted_flag=1 where uid='cO1'"));
    QVERIFY(!model->checkProjectHasChildren("pD1"));
    QVERIFY(!model->checkContextHasChildren("cO"));
    // The build agrees.
    model->fullReloadFromDB();
    QCOMPARE(model->indexForUID("pD1").data(ProjectListModel::HasChildrenRole), QVariant(false));
    QCOMPARE(model->indexForUID("pD").data(ProjectListModel::HasChildrenRole), QVariant(true));
    auto contexts = makeModel(2);
    QCOMPARE(contexts->indexForUID("cO").data(ProjectListModel::HasChildrenRole), QVariant(false));
    QCOMPARE(contexts->indexForUID("cH").data(ProjectListModel::HasChildrenRole), QVariant(true));
}

void TestProjectListModelCounters::failedCountIsEmpty()
{
    // With the connection gone the count queries cannot run. The result must then be empty,
    // because "0" would claim that the project or context has no open tasks.
    TestDatabase::closeMaster();
    QCOMPARE(ProjectListModel::countItemsForProject("pA", 0), QString());
    QCOMPARE(ProjectListModel::countItemsForContext("cH", 0), QString());
}

void TestProjectListModelCounters::updateCountForIndexPicksTheRule()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    // Both models are built before t1 is completed, so they start with the old numbers and each
    // new number below comes from updateCountForIndex().
    auto model = makeModel(1);
    auto contexts = makeModel(2);
    QSqlQuery query(db);
    QVERIFY(query.exec("update aiitems set completed_dt='2024-03-13 09:00:00 +0000' where uid='t1'"));

    const QModelIndex completed = model->indexForUID("GLOBAL COMPLETED");
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->updateCountForIndex(completed);
    QCOMPARE(changed.count(), 1);
    // The fixture has two completed tasks, t3 and t13; t1 makes three, and t2 makes four further
    // down.
    QCOMPARE(model->index(completed.row(), 3).data().toString(), QString("3"));
    // The same count again tells no view; a changed one does.
    model->updateCountForIndex(completed);
    QCOMPARE(changed.count(), 1);
    QVERIFY(query.exec("update aiitems set completed_dt='2024-03-13 09:00:00 +0000' where uid='t2'"));
    model->updateCountForIndex(completed);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model->index(completed.row(), 3).data().toString(), QString("4"));
    QVERIFY(query.exec("update aiitems set completed_dt='' where uid='t2'"));
    // t2 is open again and t1 is still completed, so pA goes from 2 to 1. An open-task count for
    // this node and a completed count for the special list show that the rule follows the node.
    const QModelIndex alpha = model->indexForUID("pA");
    model->updateCountForIndex(alpha);
    QCOMPARE(model->index(alpha.row(), 3).data().toString(), QString("1"));

    // t1 was the one open task counted for cH, so completing it leaves 0.
    const QModelIndex home = contexts->indexForUID("cH");
    contexts->updateCountForIndex(home);
    QCOMPARE(contexts->index(home.row(), 3).data().toString(), QString("0"));

    // A lane counts by project uid: nothing.
    auto lanes = makeModel(4, 1, 0, QString(), false, false, "pA");
    lanes->updateCountForIndex(lanes->indexForUID("lA"));
    QCOMPARE(lanes->index(lanes->indexForUID("lA").row(), 3).data().toString(), QString("0"));
}

// The models are built first and the rows changed afterwards, so a slot that does nothing leaves
// the old number in place and fails the comparison.
void TestProjectListModelCounters::recountSlots()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    auto tree = makeModel(1);
    auto focus = makeModel(0);
    auto contexts = makeModel(2);
    auto lanes = makeModel(4, 1, 0, QString(), false, false, "pA");
    QSqlQuery query(db);
    QVERIFY(query.exec("insert into aiitems (uid, aiprojects_uid, name) values ('n1', 'pB', 'a'), "
                       "('n2', 'GLOBAL INBOX', 'b'), ('n3', 'pB', 'c')"));
    QVERIFY(query.exec("update aiitems set deleted_flag=1 where uid='t12'"));
    QVERIFY(query.exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('k9', 'n1', 'cB')"));

    QSignalSpy treeChanged(tree.get(), &QAbstractItemModel::dataChanged);
    tree->recountItemsForAllArchives();
    // The trash held three tasks and t12 is the fourth. pB must still show its old 1 on the next
    // line, which proves that the archive recount leaves ordinary projects alone.
    QCOMPARE(tree->index(tree->indexForUID("GLOBAL DELETED").row(), 3).data().toString(), QString("4"));
    QCOMPARE(tree->index(tree->indexForUID("pB").row(), 3).data().toString(), QString("1"));
    QVERIFY(treeChanged.count() >= 1);
    tree->recountItemsForAllProjects();
    // pB gains n1 and n3 and loses t12 to the trash: 1 + 2 - 1 = 2.
    QCOMPARE(tree->index(tree->indexForUID("pB").row(), 3).data().toString(), QString("2"));

    focus->recountItemsForAllProjects();
    QCOMPARE(focus->index(focus->indexForUID("GLOBAL INBOX").row(), 3).data().toString(), QString("3"));
    QCOMPARE(focus->index(focus->indexForUID("pB").row(), 3).data().toString(), QString("2"));

    contexts->recountItemsForAllContexts();
    QCOMPARE(contexts->index(contexts->indexForUID("cB").row(), 3).data().toString(), QString("1"));
    // t12 still has its link to cH1, but a task in the trash does not count for a context.
    QCOMPARE(contexts->index(contexts->indexForUID("cH1").row(), 3).data().toString(), QString("0"));

    // Kinds without such nodes: no effect.
    QSignalSpy laneChanged(lanes.get(), &QAbstractItemModel::dataChanged);
    lanes->recountItemsForAllProjects();
    lanes->recountItemsForAllContexts();
    lanes->recountItemsForAllArchives();
    QCOMPARE(laneChanged.count(), 0);
    QSignalSpy contextChanged(contexts.get(), &QAbstractItemModel::dataChanged);
    contexts->recountItemsForAllProjects();
    contexts->recountItemsForAllArchives();
    QCOMPARE(contextChanged.count(), 0);
}

void TestProjectListModelCounters::largeTreesCountAlike_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("level");
    QTest::newRow("project tree") << 1 << "" << 0;
    QTest::newRow("project tree at level 3") << 1 << "" << 3;
    QTest::newRow("project search") << 1 << "bulk" << 0;
    QTest::newRow("focus list") << 0 << "" << 0;
    QTest::newRow("context tree") << 2 << "" << 0;
    QTest::newRow("context search") << 2 << "bulk" << 3;
}

void TestProjectListModelCounters::largeTreesCountAlike()
{
    // Enough nodes for the grouped counts: each node must show what the
    // single count gives.
    QFETCH(int, modelType);
    QFETCH(QString, search);
    QFETCH(int, level);
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    db.transaction();
    for (int i = 0; i < 40; ++i) {
        const QString project = QString("bp%1").arg(i);
        const QString context = QString("bc%1").arg(i);
        // Projects form groups of four: bp5, bp6 and bp7 lie under bp4, and each index divisible
        // by 4 is a root. Contexts nest differently, with indexes not divisible by 5 placed
        // directly under bc0.
        insertRow(db, "aiprojects", {{"uid", project}, {"name", QString("Bulk %1").arg(i)},
                                     {"super_uid", i % 4 ? QVariant(QString("bp%1").arg(i - i % 4)) : null()}});
        insertRow(db, "aicontexts", {{"uid", context}, {"subject", QString("@bulk %1").arg(i)},
                                     {"super_uid", i % 5 ? QVariant("bc0") : null()}});
        // Project i gets i % 6 tasks, so the groups differ in size and some are empty. With five
        // tasks, as for i = 5, tasks 0 and 1 are open, 2 is protected at 3, 3 is completed and 4
        // is in the trash: the count is 2 at level 0 and 3 at level 3.
        for (int t = 0; t < i % 6; ++t) {
            const QString task = QString("bt%1-%2").arg(i).arg(t);
            insertRow(db, "aiitems", {{"uid", task}, {"aiprojects_uid", project}, {"name", task},
                                      {"protectionlevel", t == 2 ? QVariant(3) : QVariant()},
                                      {"completed_dt", t == 3 ? QVariant("2024-03-01 10:00:00 +0000") : QVariant()},
                                      {"deleted_flag", t == 4 ? QVariant(1) : QVariant()}});
            insertRow(db, "aiitemcontext", {{"uid", "bl" + task}, {"itemuid", task}, {"contextuid", context}});
            // The second link of the same task to the same context would raise the context count
            // by one if links were counted instead of tasks.
            if (t == 1)
                insertRow(db, "aiitemcontext", {{"uid", "bm" + task}, {"itemuid", task}, {"contextuid", context},
                                                {"type", "R"}});
        }
    }
    db.commit();
    auto model = makeModel(modelType, 1, level, QString(), false, false, QString(), search);
    int checked = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString type = model->index(row, 1).data().toString();
        const QString uid = model->index(row, 2).data().toString();
        const QString shown = model->index(row, 3).data().toString();
        // Special lists go through the project count as well, with their own uid as the key. Rows
        // of other types have no single count to compare with and are passed over.
        if (type == "P" || type == "S") {
            QCOMPARE(shown, ProjectListModel::countItemsForProject(uid, level));
            ++checked;
        } else if (type == "C") {
            QCOMPARE(shown, ProjectListModel::countItemsForContext(uid, level));
            ++checked;
        }
    }
    // Without this floor a model that came up empty, or a search that matched nothing, would pass
    // with no comparison made.
    QVERIFY(checked >= 40);
}

QUENMARK_TEST_MAIN(TestProjectListModelCounters)
#include "tst_projectlistmodel_counters.moc"
