// Kanban swim lanes: the lane list in lane order, lane titles and colours,
// new lanes and lane tasks (with the project's defaults), only lanes of the
// task's own project accepted, removing a lane takes its tasks to the
// backlog, only the name and colour of a lane written by name, and card
// and lane order of two projects kept apart (the backlog uid is shared).
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/ActionItem.h"
#include "models/ActionModel.h"

#include <QtTest>
#include <algorithm>
#include <memory>

using namespace TaskFixture;

namespace {

// Drives an ActionModel through the operations of a kanban board and checks the stored rows, the
// change log and the cloud dispatch log. Every test starts from the database, model and recording
// cloud that init() makes, and adds its own lanes first, because their uids come from the model. A
// WriteLog mark taken just before a call limits the later log checks to what that call wrote. The
// backlog has two forms: its cards' order rows carry this uid, while the lane column of a backlog
// task is NULL.
const QString kBacklog = QStringLiteral("INTERNAL SWIMLANE BACKLOG");

// With the default arguments the model belongs to no project or lane, so calls have to name the
// project themselves. backlogOrderNeedsItsProject relies on that, and twoProjectsKeepTheirOrder
// passes a project to get the opposite case.
std::unique_ptr<ActionModel> plainModel(QSqlDatabase db, const QString &project = QString(), int loadflag = 0,
                                        const QString &lane = QString())
{
    ListQuery listQuery;
    listQuery.uid = project;
    listQuery.loadFlag = loadflag;
    listQuery.sortOrder = 5;
    listQuery.showRecentlyCompleted = false;
    listQuery.swimLaneUID = lane;
    return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
}

// Returns the raw column as a QVariant so that tests can tell NULL, the backlog, from a stored
// uid; the model's own getter turns NULL into an empty string.
QVariant laneOf(QSqlDatabase db, const QString &task)
{
    return WriteLog::field(db, "kanban_uid", task);
}

// The card rows ("K") as "lane:task=position", sorted.
QStringList cardRows(QSqlDatabase db)
{
    QStringList rows;
    QSqlQuery query(db);
    // No project filter, so cards of other projects and the fixture's own cards show up too. A
    // test comparing the whole list must include them.
    query.exec("select aikanbanstreams_uid, ASSOC_TARGET, sorting from aikanbanstreamsorting where ASSOC_TYPE='K'");
    while (query.next())
        rows << query.value(0).toString() + ":" + query.value(1).toString() + "=" + query.value(2).toString();
    // The statement has no order and lane uids are generated, so the rows are sorted here and
    // expected lists go through sorted() to match.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// A lane model's rows, each as all its values.
QStringList laneRows(const ActionModel &lane)
{
    QStringList rows;
    for (int r = 0; r < lane.rowCount(); ++r) {
        // The index's internal pointer is the ActionItem of the row. A null one gives an empty
        // string rather than being skipped, so the list keeps one entry per model row.
        const auto *item = static_cast<const ActionItem *>(lane.index(r, 0).internalPointer());
        QStringList values;
        for (int c = 0; item && c < item->columnCount(); ++c)
            values << item->text(c);
        // The separator also ends the first value, which lets a test look for a name with
        // startsWith("Echo again|") without matching longer names.
        rows << values.join('|');
    }
    return rows;
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestActionModelKanban : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void laneListOrder();
    void titlesAndColours();
    void lanesWithTheirLooks_data();
    void lanesWithTheirLooks();
    void newLane();
    void laneFieldsByName_data();
    void laneFieldsByName();
    void laneFieldsOfVirtualLanes();
    void tasksInLanes();
    void taskDefaults_data();
    void taskDefaults();
    void laneOfAnotherProjectIsRefused();
    void removingALaneEmptiesIt();
    void twoProjectsKeepTheirOrder();
    void backlogOrderNeedsItsProject();
    void removeAllOrder();
    void lanesReadOnSharedStatements_data();
    void lanesReadOnSharedStatements();

private:
    QSqlDatabase db;
    std::unique_ptr<ActionModel> model;
    // Owned here, with the model getting a plain pointer. Members are destroyed in reverse order,
    // which would end cloud before model, so cleanup() resets them explicitly.
    std::unique_ptr<RecordingCloudDispatch> cloud;
};

void TestActionModelKanban::init()
{
    db = build();
    model = plainModel(db);
    cloud.reset(new RecordingCloudDispatch);
    model->setPrivateCloudSyncController(cloud.get());
}

void TestActionModelKanban::cleanup()
{
    // The model has to go before the cloud object it points to, and both before the database is
    // closed.
    model.reset();
    cloud.reset();
    TestDatabase::closeMaster();
}

void TestActionModelKanban::laneListOrder()
{
    // A project without lanes still answers with the backlog, which has no stored row.
    QCOMPARE(model->getSwimLaneUIDListForProjectUID("P-SORT"), QStringList{kBacklog});

    const QString a = model->addNewSwimLaneForProject("A", "P-SORT");
    const QString b = model->addNewSwimLaneForProject("B", "P-SORT");
    const QString c = model->addNewSwimLaneForProject("C", "P-SORT");
    const QString gone = model->addNewSwimLaneForProject("Gone", "P-SORT");
    model->addNewSwimLaneForProject("Elsewhere", "P-BETA");
    // Positions are stored against the order of creation, B at 0 and A at 1, so creation order
    // cannot pass for lane order. C gets no position and is expected after the placed lanes.
    QVERIFY(model->saveSwimLaneSortOrderInProject(a, "", "P-SORT", 1));
    QVERIFY(model->saveSwimLaneSortOrderInProject(b, "", "P-SORT", 0));
    QVERIFY(model->removeSwimLaneForSwimLaneUID(gone));
    QCOMPARE(model->getSwimLaneUIDListForProjectUID("P-SORT"), (QStringList{kBacklog, b, a, c}));

    // Renumbering the lanes: the old lane rows go first.
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeManualSortingForSwimLanesInProject("P-SORT"));
    // Two rows, those of A and B; C had no position stored and so there is nothing to log for it.
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 2);
    QVERIFY(model->saveSwimLaneSortOrderInProject(c, "", "P-SORT", 0));
    QVERIFY(model->saveSwimLaneSortOrderInProject(a, "", "P-SORT", 1));
    QVERIFY(model->saveSwimLaneSortOrderInProject(b, "", "P-SORT", 2));
    QCOMPARE(model->getSwimLaneUIDListForProjectUID("P-SORT"), (QStringList{kBacklog, c, a, b}));
    // Three rows for three lanes show that the new positions did not pile up on the old ones.
    QCOMPARE(WriteLog::value(db, "select count(*) from aikanbanstreamsorting where ASSOC_TYPE='L' and "
                                 "aikanbanstreams_super_uid=''").toInt(), 3);
}

void TestActionModelKanban::titlesAndColours()
{
    // The apostrophe would break a statement that pasted the name in unescaped; the same name is
    // read back below.
    const QString lane = model->addNewSwimLaneForProject("Doing 'now'", "P-SORT");
    QCOMPARE(model->getSwimLaneNameForSwimLaneUID(lane, true), QString("Doing 'now'"));
    QCOMPARE(model->getSwimLaneNameForSwimLaneUID("", true), QString("Backlog"));
    QCOMPARE(model->getSwimLaneNameForSwimLaneUID(kBacklog, false), QString("Backlog"));
    QCOMPARE(model->getSwimLaneNameForSwimLaneUID("INTERNAL ADD LIST", true), QString("Add List"));
    QCOMPARE(model->getSwimLaneColorIdForSwimLaneUID(lane), 0);
    // The backlog and the "Add List" lane have no row to hold a colour and answer with 9, where a
    // new stored lane answers 0.
    QCOMPARE(model->getSwimLaneColorIdForSwimLaneUID(kBacklog), 9);
    QCOMPARE(model->getSwimLaneColorIdForSwimLaneUID("INTERNAL ADD LIST"), 9);

    QVERIFY(model->setSwimLaneColorIdForSwimLaneUID(lane, 4));
    QVERIFY(model->removeSwimLaneForSwimLaneUID(lane));
    // Removal marks the lane's row as deleted and keeps it, so reading by uid still gives name and
    // colour. Only the project's lane list leaves it out.
    QCOMPARE(model->getSwimLaneNameForSwimLaneUID(lane, true), QString("Doing 'now'"));
    QCOMPARE(model->getSwimLaneColorIdForSwimLaneUID(lane), 4);
}

// The board reads its lanes' names and colours in one statement: the same
// lanes, names and colour ids as the reads lane by lane.
void TestActionModelKanban::lanesWithTheirLooks_data()
{
    QTest::addColumn<QVariant>("colour");   // the stored colour text, or null
    QTest::addColumn<int>("colorId");
    QTest::newRow("no colour stored") << QVariant(QVariant::String) << 0;
    QTest::newRow("empty colour") << QVariant(QString()) << 0;
    QTest::newRow("a colour") << QVariant(QString("5")) << 5;
    // Text that does not read as a number is expected to give 0, the same id as a lane without a
    // colour.
    QTest::newRow("not a number") << QVariant(QString("blue")) << 0;
}

void TestActionModelKanban::lanesWithTheirLooks()
{
    QFETCH(QVariant, colour);
    QFETCH(int, colorId);
    const QString a = model->addNewSwimLaneForProject("Doing 'now'", "P-SORT");
    const QString b = model->addNewSwimLaneForProject("Next", "P-SORT");
    const QString gone = model->addNewSwimLaneForProject("Gone", "P-SORT");
    model->addNewSwimLaneForProject("Elsewhere", "P-BETA");
    QVERIFY(model->saveSwimLaneSortOrderInProject(b, "", "P-SORT", 0));
    QVERIFY(model->removeSwimLaneForSwimLaneUID(gone));
    {
        // Written with plain SQL because the model's setter takes a numeric id and could not store
        // NULL or "blue". The block ends the query before the model reads the lanes.
        QSqlQuery update(db);
        QVERIFY(update.prepare("update aikanbanstreams set color=? where uid=?"));
        update.addBindValue(colour);
        update.addBindValue(a);
        QVERIFY(update.exec());
    }
    QVERIFY(model->setSwimLaneColorIdForSwimLaneUID(b, 3));

    const QVector<ActionModel::SwimLaneLook> lanes = model->getSwimLanesForProjectUID("P-SORT");
    QStringList uids;
    // Checks the combined read against the single reads for every lane returned, the backlog
    // included, so the two ways cannot drift apart.
    for (const ActionModel::SwimLaneLook &lane : lanes) {
        uids << lane.uid;
        QCOMPARE(lane.name, model->getSwimLaneNameForSwimLaneUID(lane.uid, true));
        QCOMPARE(lane.colorId, model->getSwimLaneColorIdForSwimLaneUID(lane.uid));
    }
    // B has position 0 and A has none, so A comes last and index 2 below is the lane with the
    // colour under test. The removed lane and the P-BETA lane must be missing.
    QCOMPARE(uids, (QStringList{kBacklog, b, a}));
    QCOMPARE(uids, model->getSwimLaneUIDListForProjectUID("P-SORT"));
    QCOMPARE(lanes.at(2).name, QString("Doing 'now'"));
    QCOMPARE(lanes.at(2).colorId, colorId);
    QCOMPARE(lanes.at(1).colorId, 3);
    QCOMPARE(lanes.at(0).colorId, 9);
    QCOMPARE(lanes.at(0).name, QString("Backlog"));
}

void TestActionModelKanban::newLane()
{
    WriteLog::Mark mark = WriteLog::mark(db);
    const QString lane = model->addNewSwimLaneForProject("Review", "P-SORT");
    QVERIFY(!lane.isEmpty());
    // One insert is logged, and the same entry is sent to the cloud.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"INSERT aikanbanstreams " + lane});
    QCOMPARE(WriteLog::dispatchRows(db, mark), QStringList{"INSERT aikanbanstreams " + lane});
    // The two columns are joined: type "P" followed by target "P-SORT" reads "PP-SORT".
    QCOMPARE(WriteLog::value(db, "select ASSOC_TYPE || ASSOC_TARGET from aikanbanstreams where uid=?", {lane}).toString(),
             QString("PP-SORT"));

    // Makes SQLite abort the insert, to reach the failure path. It blocks later lane inserts too,
    // so it comes at the end of the test.
    QVERIFY(WriteLog::exec(db, "create trigger fail_lane before insert on aikanbanstreams begin select raise(abort, 'no'); end"));
    mark = WriteLog::mark(db);
    QCOMPARE(model->addNewSwimLaneForProject("Lost", "P-SORT"), QString());
    // A failed insert must leave no log entry, or a lane that does not exist would be reported as
    // a change.
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
}

void TestActionModelKanban::laneFieldsByName_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name") << "name" << true;
    QTest::newRow("color") << "color" << true;
    // Accepting this field would move the lane to another project while its tasks stayed behind.
    QTest::newRow("project") << "ASSOC_TARGET" << false;
    QTest::newRow("uid") << "uid" << false;
    QTest::newRow("removed flag") << "deleted_flag" << false;
    // A column name cannot be a bound value in SQL, so a field text that carries extra assignments
    // has to be refused as a whole.
    QTest::newRow("statement") << "name='x', ASSOC_TARGET" << false;
}

// A lane without a stored row (the backlog, "Add List", an unknown uid)
// changes nothing: nothing is logged or sent, and the answer is false.
void TestActionModelKanban::laneFieldsOfVirtualLanes()
{
    const WriteLog::Mark mark = WriteLog::mark(db);
    for (const QString &lane : {kBacklog, QString("INTERNAL ADD LIST"), QString("no-such-lane")}) {
        // Setting a colour must check that a row was really changed: an SQL update that matches
        // nothing succeeds without an error.
        QVERIFY(!model->setSwimLaneColorIdForSwimLaneUID(lane, 3));
        QVERIFY(!model->setSwimLaneFieldForSwimLaneUID(lane, "name", "x"));
    }
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
}

void TestActionModelKanban::laneFieldsByName()
{
    QFETCH(QString, field);
    QFETCH(bool, accepted);
    const QString lane = model->addNewSwimLaneForProject("Lane", "P-SORT");
    const WriteLog::Mark mark = WriteLog::mark(db);
    // "7" is usable both as a name and as a colour id, so one value serves every row of the table.
    QCOMPARE(model->setSwimLaneFieldForSwimLaneUID(lane, field, "7"), accepted);
    QCOMPARE(WriteLog::changeRows(db, mark), accepted ? QStringList{"UPDATE aikanbanstreams " + lane} : QStringList());
    // The lane is still listed under P-SORT with its old uid, which shows that refused writes to
    // the project, uid or removed flag had no effect.
    QCOMPARE(model->getSwimLaneUIDListForProjectUID("P-SORT"), (QStringList{kBacklog, lane}));
    if (field == "name")
        QCOMPARE(model->getSwimLaneNameForSwimLaneUID(lane, true), QString("7"));
}

void TestActionModelKanban::tasksInLanes()
{
    const QString lane = model->addNewSwimLaneForProject("Doing", "P-SORT");
    WriteLog::Mark mark = WriteLog::mark(db);
    const QString inLane = model->addTaskInSwimLane(lane, "P-SORT", "Card's title", QString());
    QVERIFY(!inLane.isEmpty());
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"INSERT aiitems " + inLane});
    QCOMPARE(laneOf(db, inLane).toString(), lane);
    QCOMPARE(WriteLog::field(db, "name", inLane).toString(), QString("Card's title"));
    // The empty parent passed above must be stored as NULL and not as an empty string.
    QVERIFY(WriteLog::field(db, "super_uid", inLane).isNull());
    // An exact match needs the task's creation and this line to read the same clock value.
    QCOMPARE(WriteLog::field(db, "created_dt", inLane).toString(), XAHelper::sqlDateTimeNowUTC());

    // The backlog uid goes in but NULL is stored. The parent is the card made above, which covers
    // the case of a subtask.
    const QString inBacklog = model->addTaskInSwimLane(kBacklog, "P-SORT", "Backlog card", inLane);
    QVERIFY(laneOf(db, inBacklog).isNull());
    QCOMPARE(WriteLog::field(db, "super_uid", inBacklog).toString(), inLane);
    QVERIFY(laneOf(db, model->addTaskInSwimLane("", "P-SORT", "Backlog too", QString())).isNull());

    // Completed tasks stay among the lane's tasks; the backlog is never listed.
    QVERIFY(WriteLog::exec(db, "update aiitems set completed_dt='2024-03-12 10:00:00 +0000' where uid='S1'"));
    QVERIFY(model->setSwimLaneForTaskUID(lane, "S1"));
    QStringList tasks = model->getItemsUIDListForSwimLaneInProject(lane, "P-SORT");
    // The order of this list is not under test, and inLane is a generated uid, so both sides are
    // sorted before comparing.
    std::sort(tasks.begin(), tasks.end());
    QStringList expected{inLane, "S1"};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(tasks, expected);
    // Empty although two backlog cards were just added: this call does not serve the backlog.
    QVERIFY(model->getItemsUIDListForSwimLaneInProject(kBacklog, "P-SORT").isEmpty());
    QCOMPARE(model->getSwimLaneUIDForTaskUID("S1"), lane);

    // Back to the backlog by either name: NULL.
    for (const QString &backlog : {kBacklog, QString()}) {
        // Puts S1 back into the lane in each round, so that the second name also has a real move
        // to make. The mark follows it, which keeps this write out of the count.
        QVERIFY(model->setSwimLaneForTaskUID(lane, "S1"));
        mark = WriteLog::mark(db);
        QVERIFY(model->setSwimLaneForTaskUID(backlog, "S1"));
        QVERIFY(laneOf(db, "S1").isNull());
        QCOMPARE(WriteLog::changeRows(db, mark), QStringList{"UPDATE aiitems S1"});
        QCOMPARE(model->getSwimLaneUIDForTaskUID("S1"), QString());
    }

    QVERIFY(WriteLog::exec(db, "create trigger fail_task before insert on aiitems begin select raise(abort, 'no'); end"));
    mark = WriteLog::mark(db);
    // When the insert fails the caller gets an empty uid, and the log stays empty as for a failed
    // lane.
    QCOMPARE(model->addTaskInSwimLane(lane, "P-SORT", "Lost", QString()), QString());
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
}

void TestActionModelKanban::taskDefaults_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QString>("expected"); // task_type priority protectionlevel flagged
    // Behaviour 2 copies the stored defaults: type 1, priority 3, protection level 2. No flag
    // default is set, so flagged stays 0.
    QTest::newRow("project defaults") << 2 << "1 3 2 0";
    QTest::newRow("no defaults") << 0 << "0 0 0 0";
    // The new task has no parent, so behaviour 1 gives it no defaults either.
    QTest::newRow("subtask defaults") << 1 << "0 0 0 0";
}

void TestActionModelKanban::taskDefaults()
{
    QFETCH(int, behaviour);
    QFETCH(QString, expected);
    QVERIFY(model->setProjectDefaultsBehaviourForProjectUID("P-SORT", behaviour));
    // The three defaults are stored for every row of the table, so the behaviour value alone
    // decides whether they reach the task.
    QVERIFY(model->setDefaultTaskTypeForProjectUID("P-SORT", 1));
    QVERIFY(model->setDefaultTaskPriorityForProjectUID("P-SORT", 3));
    QVERIFY(model->setDefaultTaskSecurityLevelForProjectUID("P-SORT", 2));
    const QString uid = model->addTaskInSwimLane(kBacklog, "P-SORT", "Defaults", QString());
    // In SQL, joining with NULL gives NULL, so a match also proves that none of the four columns
    // was left empty.
    const QString stored = WriteLog::value(db, "select task_type || ' ' || priority || ' ' || protectionlevel || ' ' || flagged "
                                               "from aiitems where uid=?", {uid}).toString();
    QCOMPARE(stored, expected);
}

void TestActionModelKanban::laneOfAnotherProjectIsRefused()
{
    const QString own = model->addNewSwimLaneForProject("Own", "P-SORT");
    const QString foreign = model->addNewSwimLaneForProject("Foreign", "P-BETA");
    const QString removed = model->addNewSwimLaneForProject("Removed", "P-SORT");
    QVERIFY(model->removeSwimLaneForSwimLaneUID(removed));
    // S2 starts in a lane of its own project, so a refused move shows as "still in own" and cannot
    // be mistaken for a fall back to the backlog.
    QVERIFY(model->setSwimLaneForTaskUID(own, "S2"));

    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(!model->setSwimLaneForTaskUID(foreign, "S2"));
    QVERIFY(!model->setSwimLaneForTaskUID(removed, "S2"));
    QVERIFY(!model->setSwimLaneForTaskUID("NO SUCH LANE", "S2"));
    QVERIFY(!model->setSwimLaneForTaskUID("INTERNAL ADD LIST", "S2"));
    // The whole call is refused: no task is created in the backlog instead, as the empty log below
    // confirms.
    QCOMPARE(model->addTaskInSwimLane(foreign, "P-SORT", "Wrong lane", QString()), QString());
    QCOMPARE(laneOf(db, "S2").toString(), own);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
}

void TestActionModelKanban::removingALaneEmptiesIt()
{
    const QString lane = model->addNewSwimLaneForProject("Doing", "P-SORT");
    const QString other = model->addNewSwimLaneForProject("Other", "P-SORT");
    QVERIFY(model->setSwimLaneForTaskUID(lane, "S1"));
    QVERIFY(model->setSwimLaneForTaskUID(lane, "S2"));
    QVERIFY(model->setSwimLaneForTaskUID(other, "S3"));

    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeSwimLaneForSwimLaneUID(lane));
    // The lane's row is written first and then its tasks, S1 before S2. S3 is in the other lane
    // and must not appear.
    QCOMPARE(WriteLog::changeRows(db, mark),
             (QStringList{"UPDATE aikanbanstreams " + lane, "UPDATE aiitems S1", "UPDATE aiitems S2"}));
    // The cloud gets the same entries in the same order as the log.
    QCOMPARE(WriteLog::dispatchRows(db, mark), WriteLog::changeRows(db, mark));
    QVERIFY(laneOf(db, "S1").isNull());
    QVERIFY(laneOf(db, "S2").isNull());
    QCOMPARE(laneOf(db, "S3").toString(), other);
    QCOMPARE(WriteLog::value(db, "select deleted_flag from aikanbanstreams where uid=?", {lane}).toInt(), 1);
    QCOMPARE(WriteLog::value(db, "select deleted_dt from aikanbanstreams where uid=?", {lane}).toString(),
             XAHelper::sqlDateTimeNowUTC());
    QCOMPARE(model->getSwimLaneUIDListForProjectUID("P-SORT"), (QStringList{kBacklog, other}));

    // A failed removal leaves lane and tasks as they were.
    QVERIFY(WriteLog::exec(db, "create trigger fail_items before update on aiitems begin select raise(abort, 'no'); end"));
    QVERIFY(!model->removeSwimLaneForSwimLaneUID(other));
    QCOMPARE(laneOf(db, "S3").toString(), other);
    QCOMPARE(model->getSwimLaneUIDListForProjectUID("P-SORT"), (QStringList{kBacklog, other}));
}

void TestActionModelKanban::twoProjectsKeepTheirOrder()
{
    // Two boards: a lane and backlog cards in each project.
    project(db, "P-ONE", "One");
    project(db, "P-TWO", "Two");
    for (const QString &t : {"1A", "1B", "1C"})
        task(db, t, "P-ONE", "One " + t);
    for (const QString &t : {"2A", "2B"})
        task(db, t, "P-TWO", "Two " + t);
    // Both lanes have the same name, so only their uids keep them apart.
    const QString lane1 = model->addNewSwimLaneForProject("Doing", "P-ONE");
    const QString lane2 = model->addNewSwimLaneForProject("Doing", "P-TWO");
    QVERIFY(model->setSwimLaneForTaskUID(lane1, "1C"));
    QVERIFY(model->setSwimLaneForTaskUID(lane2, "2B"));
    QVERIFY(model->saveManualSortOrderInSwimLane(kBacklog, "", "1A", 0));
    QVERIFY(model->saveManualSortOrderInSwimLane(kBacklog, "", "1B", 1));
    QVERIFY(model->saveManualSortOrderInSwimLane(lane1, "", "1C", 0));
    QVERIFY(model->saveManualSortOrderInSwimLane(kBacklog, "", "2A", 0));
    QVERIFY(model->saveManualSortOrderInSwimLane(lane2, "", "2B", 0));
    // Card rows that the fixture already holds; they must survive each removal in this test.
    const QStringList fixtureCards{"K-DOING:B1=1", "K-DOING:B7=0"};

    // Project one's backlog is reordered: remove its cards, store the new order.
    WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeManualSortingForSwimLane(kBacklog, "P-ONE"));
    // The rows of 1A and 1B. Card 2A is stored under the same backlog uid but belongs to P-TWO, so
    // the project argument has to spare it.
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 2);
    QVERIFY(model->saveManualSortOrderInSwimLane(kBacklog, "", "1B", 0));
    QVERIFY(model->saveManualSortOrderInSwimLane(kBacklog, "", "1A", 1));
    QCOMPARE(cardRows(db), sorted(QStringList{kBacklog + ":1A=1", kBacklog + ":1B=0", kBacklog + ":2A=0",
                                        fixtureCards.at(0), fixtureCards.at(1), lane1 + ":1C=0", lane2 + ":2B=0"}));

    // The lane of project one is reordered: project two's lane keeps its cards.
    QVERIFY(model->removeManualSortingForSwimLane(lane1));
    QCOMPARE(cardRows(db), sorted(QStringList{kBacklog + ":1A=1", kBacklog + ":1B=0", kBacklog + ":2A=0",
                                        fixtureCards.at(0), fixtureCards.at(1), lane2 + ":2B=0"}));

    // The board of project two reorders its backlog through its own lane model.
    auto board = plainModel(db, "P-TWO", 4, kBacklog);
    mark = WriteLog::mark(db);
    QVERIFY(board->removeManualSortingForSwimLane(kBacklog));
    // One row, that of 2A; the backlog cards of P-ONE stay.
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 1);
    QCOMPARE(cardRows(db), sorted(QStringList{kBacklog + ":1A=1", kBacklog + ":1B=0", fixtureCards.at(0),
                                        fixtureCards.at(1), lane2 + ":2B=0"}));
}

void TestActionModelKanban::backlogOrderNeedsItsProject()
{
    QVERIFY(model->saveManualSortOrderInSwimLane(kBacklog, "", "S1", 0));
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Neither the call nor this model names a project, so clearing by the backlog uid would take
    // the cards of every project. It is refused instead, under both backlog names.
    QVERIFY(!model->removeManualSortingForSwimLane(kBacklog));
    QVERIFY(!model->removeManualSortingForSwimLane(QString()));
    // The two fixture cards and S1.
    QCOMPARE(cardRows(db).size(), 3);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
}

void TestActionModelKanban::removeAllOrder()
{
    const QString lane = model->addNewSwimLaneForProject("Doing", "P-SORT");
    QVERIFY(model->saveSwimLaneSortOrderInProject(lane, "", "P-SORT", 0));
    // Counted over both tables before the removal, because afterwards nothing is left to count.
    // The last check needs one log entry per removed row.
    const int rows = TestDatabase::rowCount("aiitemsorting", db) + TestDatabase::rowCount("aikanbanstreamsorting", db);
    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeManualSortingForAll());
    QCOMPARE(TestDatabase::rowCount("aiitemsorting", db), 0);
    QCOMPARE(TestDatabase::rowCount("aikanbanstreamsorting", db), 0);
    QCOMPARE(WriteLog::changeRows(db, mark).size(), rows);
}

// The moc include has to follow the class because the class is defined in a .cpp file. The two
// functions below it are ordinary members already declared above.
QUENMARK_TEST_MAIN(TestActionModelKanban)
#include "tst_actionmodel_kanban.moc"

// The lanes of a board read one after the other on shared statements give
// each lane the rows it gets read alone (values, order, search), and a
// write between two lanes shows in the later one.
void TestActionModelKanban::lanesReadOnSharedStatements_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("no search") << QString();
    // Has to match both S1 and S3, since the test expects two rows in "Doing" with and without the
    // search.
    QTest::newRow("search") << QStringLiteral("e");
}

void TestActionModelKanban::lanesReadOnSharedStatements()
{
    QFETCH(QString, search);
    const QString doing = model->addNewSwimLaneForProject("Doing", "P-SORT");
    const QString done = model->addNewSwimLaneForProject("Done", "P-SORT");
    QVERIFY(model->setSwimLaneForTaskUID(doing, "S1"));
    QVERIFY(model->setSwimLaneForTaskUID(doing, "S3"));
    QVERIFY(model->setSwimLaneForTaskUID(done, "S2"));
    // S3 is placed before S1, so the lane's own order differs from the uid order.
    QVERIFY(model->saveManualSortOrderInSwimLane(doing, "", "S3", 0));
    QVERIFY(model->saveManualSortOrderInSwimLane(doing, "", "S1", 1));
    const QStringList lanes{kBacklog, doing, done, QStringLiteral("INTERNAL ADD LIST")};
    // Makes a new model per call, so a lane is read afresh and no rows are carried over from an
    // earlier model.
    const auto laneModel = [this, &search](const QString &lane) {
        ListQuery listQuery;
        listQuery.uid = QStringLiteral("P-SORT");
        listQuery.loadFlag = ActionModel::LoadBySwimLane;
        listQuery.searchString = search;
        listQuery.structureFlag = 1;
        listQuery.sortOrder = 5;
        listQuery.showRecentlyCompleted = false;
        listQuery.swimLaneUID = lane;
        return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
    };
    // Filled before the shared statements exist, as the yardstick for the second reading. The rows
    // are kept as text because the temporary model is gone after each insert.
    QHash<QString, QStringList> alone;
    for (const QString &lane : lanes)
        alone.insert(lane, laneRows(*laneModel(lane)));
    QCOMPARE(alone.value(doing).size(), 2);
    // (the lane's own order; a search lists in the search's order)
    QVERIFY(alone.value(doing).first().contains("S3") || !search.isEmpty());
    QVERIFY(!alone.value(kBacklog).isEmpty() || !search.isEmpty());

    // Not handed to any model: the object being in scope is what puts the reads below on shared
    // statements, so it must outlive them and must not move above the first loop.
    ActionModel::SharedStatements shared;
    for (const QString &lane : lanes)
        QCOMPARE(laneRows(*laneModel(lane)), alone.value(lane));
    // A write between two reads: the later read sees it.
    QVERIFY(WriteLog::exec(db, "update aiitems set name='Echo again' where uid='S1'"));
    const QStringList again = laneRows(*laneModel(doing));
    QCOMPARE(again.size(), 2);
    // With a search the lane's own order does not apply, so the renamed task may be in either row.
    QVERIFY(again.at(0).startsWith("Echo again|") || again.at(1).startsWith("Echo again|"));
}
