// Manual task order: renumbering one level of the loaded list at every
// inject position (a group shares one place, the Recently Completed
// section closes the level), the rows a level removal takes for each kind
// of list, one change row per order row, and a drop that fails half-way
// leaves nothing behind.
#include "TestEnvironment.h"

#include "RecordingCloudDispatch.h"
#include "TaskFixture.h"
#include "WriteLog.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"

#include <QtTest>
#include <algorithm>
#include <memory>

using namespace TaskFixture;

namespace {

// The order rows written since the mark: "item=position" in insertion
// order, the super uids met and the new row uids.
struct Written
{
    // In the order of the ids, not of the positions, so a comparison checks the order of the
    // inserts as well as the numbers.
    QStringList positions;
    // A NULL super uid is kept as the text "NULL", which tells it apart from the empty text of a
    // top-level row.
    QSet<QString> supers;
    QStringList rowUIDs;
    // Type, list and window joined by bars, such as "P|P-ORD|NULL|NULL". Being a set, it has one
    // entry exactly when all rows agree.
    QSet<QString> kinds;
};

// Picks the new rows by id, so the caller must read lastSortingId() before the write it wants to
// look at.
Written writtenSince(QSqlDatabase db, int lastId)
{
    Written w;
    QSqlQuery query(db);
    query.prepare("select itemuid, sorting, super_uid, uid, AITYPE, aiprojects_uid, AI_FROM, AI_TILL "
                  "from aiitemsorting where id > ? order by id");
    query.addBindValue(lastId);
    if (!query.exec())
        return w;
    while (query.next()) {
        w.positions << query.value(0).toString() + "=" + query.value(1).toString();
        w.supers << (query.value(2).isNull() ? QString("NULL") : query.value(2).toString());
        w.rowUIDs << query.value(3).toString();
        w.kinds << query.value(4).toString() + "|" + query.value(5).toString() + "|"
                       + (query.value(6).isNull() ? QString("NULL") : query.value(6).toString()) + "|"
                       + (query.value(7).isNull() ? QString("NULL") : query.value(7).toString());
    }
    return w;
}

// max() over an empty table is NULL. The coalesce turns that into 0, and "id > 0" then takes in
// every row.
int lastSortingId(QSqlDatabase db)
{
    return WriteLog::value(db, "select coalesce(max(id), 0) from aiitemsorting").toInt();
}

// Sorted by uid as text (R1, R10, R11, R2), so that two snapshots compare equal whenever the same
// rows are there, whatever order they were inserted in.
QStringList sortingUIDs(QSqlDatabase db)
{
    QStringList uids;
    QSqlQuery query(db);
    query.exec("select uid from aiitemsorting order by uid");
    while (query.next())
        uids << query.value(0).toString();
    return uids;
}

// Takes the window and super uid as variants so a test can pass either NULL or the empty text. The
// position is 0 throughout, because the removal cases differ only in the other columns.
void orderRow(QSqlDatabase db, const QString &uid, const QString &kind, const QString &list, const QVariant &from,
              const QVariant &till, const QVariant &super, const QString &item)
{
    insertRow(db, "aiitemsorting", {{"uid", uid}, {"AITYPE", kind}, {"aiprojects_uid", list}, {"AI_FROM", from},
                                    {"AI_TILL", till}, {"super_uid", super}, {"itemuid", item}, {"sorting", 0}});
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so no case sees
// the order rows of another. Most tests take a mark, make one call on the model, then compare the
// order table with the change and dispatch rows logged since the mark.
class TestActionModelOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listShape();
    void renumber_data();
    void renumber();
    void singleFormSkipsEmptyUID();
    void removeLevel_data();
    void removeLevel();
    void removeListAndEverything();
    void failedDropLeavesNothing();
    void sharedProjectKeepsItsOrder();

private:
    QSqlDatabase db;
    std::unique_ptr<ActionModel> model;
    // The model is only handed the raw pointer; the fixture stays the owner, so this object has to
    // outlive the model.
    std::unique_ptr<RecordingCloudDispatch> cloud;
};

// The titles begin with A, B, C and P, which makes title order and uid order the same. OD is
// completed, so it lands in the Recently Completed section and must never receive a position. The
// tasks are written before the model is made, because the tests use the list as first loaded.
void TestActionModelOrder::init()
{
    db = build();
    project(db, "P-ORD", "Ordered");
    task(db, "OA", "P-ORD", "A one");
    task(db, "OB", "P-ORD", "B two");
    task(db, "OC", "P-ORD", "C three");
    task(db, "OP", "P-ORD", "P parent");
    task(db, "OPA", "P-ORD", "PA child", {{"super_uid", "OP"}});
    task(db, "OPB", "P-ORD", "PB child", {{"super_uid", "OP"}});
    task(db, "OD", "P-ORD", "D done", {{"completed_dt", at(0, 8, 0)}});
    model.reset(makeModel(db, view("P-ORD")));
    cloud.reset(new RecordingCloudDispatch);
    model->setPrivateCloudSyncController(cloud.get());
}

// The model goes first: it was given a pointer to the dispatch object and was made over the
// database, so both must still exist while it is destroyed.
void TestActionModelOrder::cleanup()
{
    model.reset();
    cloud.reset();
    TestDatabase::closeMaster();
}

// The positions expected by the renumbering tests are counted from this shape. If it changes,
// their numbers have to change too.
void TestActionModelOrder::listShape()
{
    // The level the renumbering walks: four open tasks, then the Recently
    // Completed section.
    QCOMPARE(treeText(model.get()), QString("OA,OB,OC,OP(OPA,OPB),#RC(OD)"));
}

void TestActionModelOrder::renumber_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("inject");
    QTest::addColumn<QString>("relative");
    // As the cases show, 0 puts the group before the relative, 1 after it, 2 makes it the first
    // children of the relative and 3 the last.
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("super");

    // The whole level is written, not just the rows that move: X goes in after OB at 2, which
    // pushes OC to 3 and OP to 4.
    QTest::newRow("after B") << "P" << QStringList{"X"} << "OB" << 1
                             << QStringList{"OA=0", "OB=1", "X=2", "OC=3", "OP=4"} << "";
    // A task already in the level leaves its old place, so OB appears once and the positions still
    // run from 0 to 3 without a gap.
    QTest::newRow("B before A") << "P" << QStringList{"OB"} << "OA" << 0
                                << QStringList{"OB=0", "OA=1", "OC=2", "OP=3"} << "";
    QTest::newRow("C after A") << "P" << QStringList{"OC"} << "OA" << 1
                               << QStringList{"OA=0", "OC=1", "OB=2", "OP=3"} << "";
    QTest::newRow("group as first children") << "P" << QStringList{"X", "Y"} << "OP" << 2
                                             << QStringList{"X=0", "Y=1", "OPA=2", "OPB=3"} << "OP";
    QTest::newRow("group as last children") << "P" << QStringList{"X", "Y"} << "OP" << 3
                                            << QStringList{"OPA=0", "OPB=1", "X=2", "Y=3"} << "OP";
    // The level is the one the relative sits in, so a subtask as relative renumbers its siblings
    // under OP and leaves the top level alone.
    QTest::newRow("after a subtask") << "P" << QStringList{"X"} << "OPA" << 1
                                     << QStringList{"OPA=0", "X=1", "OPB=2"} << "OP";
    // The rows come from the loaded list, here still P-ORD's, while kind and list uid come from
    // the arguments. The siblings are the same as in the case above, but a context's rows carry an
    // empty super uid.
    QTest::newRow("context list: no level") << "C" << QStringList{"X"} << "OPA" << 1
                                            << QStringList{"OPA=0", "X=1", "OPB=2"} << "";
    QTest::newRow("first child of a leaf") << "P" << QStringList{"X"} << "OC" << 2 << QStringList{"X=0"} << "OC";
    // The group keeps the order it is passed in, Y before X; it is not sorted by uid.
    QTest::newRow("group before B") << "P" << QStringList{"Y", "X"} << "OB" << 0
                                    << QStringList{"OA=0", "Y=1", "X=2", "OB=3", "OC=4", "OP=5"} << "";
    QTest::newRow("group after B") << "P" << QStringList{"Y", "X"} << "OB" << 1
                                   << QStringList{"OA=0", "OB=1", "Y=2", "X=3", "OC=4", "OP=5"} << "";
    QTest::newRow("last child of a leaf") << "P" << QStringList{"X"} << "OC" << 3 << QStringList{"X=0"} << "OC";
    // X gets 4, straight after the last open task, and OD gets no row.
    QTest::newRow("no relative: last, before Recently Completed")
        << "P" << QStringList{"X"} << "" << 0 << QStringList{"OA=0", "OB=1", "OC=2", "OP=3", "X=4"} << "";
    // With no row to stand beside, nothing is written, yet the call still reports success.
    QTest::newRow("relative not listed: before") << "P" << QStringList{"X"} << "NOPE" << 0 << QStringList() << "";
    QTest::newRow("relative not listed: last child")
        << "P" << QStringList{"X"} << "NOPE" << 3 << QStringList{"OA=0", "OB=1", "OC=2", "OP=3", "X=4"} << "NOPE";
    // The level is still found, as OP's children, but X has no place in it and is left out of the
    // numbering.
    QTest::newRow("unknown position") << "P" << QStringList{"X"} << "OP" << 7 << QStringList{"OPA=0", "OPB=1"} << "OP";
    QTest::newRow("nothing injected") << "P" << QStringList() << "OA" << 1 << QStringList() << "";
}

void TestActionModelOrder::renumber()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, inject);
    QFETCH(QString, relative);
    QFETCH(int, position);
    QFETCH(QStringList, expected);
    QFETCH(QString, super);

    const int since = lastSortingId(db);
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Has to return true in the cases that write nothing as well.
    QVERIFY(model->saveManualSortOrderForTasksIn(kind, kind == "C" ? "C-HOME" : "P-ORD", QString(), QString(), inject,
                                                 relative, position));
    const Written w = writtenSince(db, since);
    QCOMPARE(w.positions, expected);
    if (!expected.isEmpty()) {
        QCOMPARE(w.supers, QSet<QString>{super});
        QCOMPARE(w.kinds, QSet<QString>{kind + (kind == "C" ? "|C-HOME|NULL|NULL" : "|P-ORD|NULL|NULL")});
    }
    QStringList rows;
    // One insert is expected per order row, in the same sequence. An extra delete or update, or a
    // row logged twice, would make the lists differ.
    for (const QString &uid : w.rowUIDs)
        rows << "INSERT aiitemsorting " + uid;
    QCOMPARE(WriteLog::changeRows(db, mark), rows);
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
}

// The form for a single task takes one uid instead of a list. An empty uid counts as nothing to
// inject: the call succeeds and writes no row, so the second call can be checked against the same
// starting id.
void TestActionModelOrder::singleFormSkipsEmptyUID()
{
    const int since = lastSortingId(db);
    QVERIFY(model->saveManualSortOrderForTasksInModel("P-ORD", QString(), "OA", 1));
    QVERIFY(writtenSince(db, since).positions.isEmpty());
    QVERIFY(model->saveManualSortOrderForTasksInModel("P-ORD", QString("X"), "OA", 0));
    QCOMPARE(writtenSince(db, since).positions, (QStringList{"X=0", "OA=1", "OB=2", "OC=3", "OP=4"}));

    // A window is stored on every row of the renumbering.
    const int again = lastSortingId(db);
    QVERIFY(model->saveManualSortOrderForTasksIn("I", "INTERNAL REVIEW NEXT STEPS", "20240301", "20240314", {"X"}, "OA", 1));
    QCOMPARE(writtenSince(db, again).kinds, QSet<QString>{"I|INTERNAL REVIEW NEXT STEPS|20240301|20240314"});
}

// The R names are the rows set up in removeLevel(). Each case lists exactly those that must go;
// all others must stay.
void TestActionModelOrder::removeLevel_data()
{
    QTest::addColumn<QStringList>("args"); // kind, list, from, till, super, item
    QTest::addColumn<QStringList>("removed");

    // The top level is stored with either an empty or a NULL super uid, and both count: R1 has the
    // empty text, R2 has NULL.
    QTest::newRow("project top level") << QStringList{"P", "P-ORD", "", "", "", ""} << QStringList{"R1", "R2"};
    // Naming a task also takes its rows from the other levels of the same list: R4 under OP and R5
    // under OX, even though R5 has an empty type. R6 belongs to another project and stays.
    QTest::newRow("project top level and the task's rows")
        << QStringList{"P", "P-ORD", "", "", "", "OB"} << QStringList{"R1", "R2", "R4", "R5"};
    QTest::newRow("project sub level") << QStringList{"P", "P-ORD", "", "", "OP", ""} << QStringList{"R3", "R4"};
    // Contexts have no levels, so the super uid passed in is ignored: R7 goes with R8 although
    // only R8 is stored under OP.
    QTest::newRow("context: every level") << QStringList{"C", "C-HOME", "", "", "OP", ""} << QStringList{"R7", "R8"};
    // Without a window the rows of both stored windows go. R12 is of the same kind but another
    // list, and stays.
    QTest::newRow("special list: every window")
        << QStringList{"I", "INTERNAL REVIEW NEXT STEPS", "", "", "", ""} << QStringList{"R10", "R11"};
    QTest::newRow("special list: one window")
        << QStringList{"I", "INTERNAL REVIEW NEXT STEPS", "20240301", "20240314", "", ""} << QStringList{"R10"};
    // Shared projects keep levels as projects do, so R14 under OP stays.
    QTest::newRow("shared project top level") << QStringList{"S", "P-SHARED", "", "", "", ""} << QStringList{"R13"};
    QTest::newRow("quote in uid") << QStringList{"P", "it's", "", "", "", ""} << QStringList{"R15"};
}

void TestActionModelOrder::removeLevel()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, removed);

    // Clears out the fixture's own order rows, and does so before the mark is taken, so these
    // deletes are not among the changes compared below.
    QVERIFY(WriteLog::exec(db, "delete from aiitemsorting"));
    const QVariant null(QVariant::String);
    orderRow(db, "R1", "P", "P-ORD", null, null, "", "OA");
    orderRow(db, "R2", "P", "P-ORD", null, null, null, "OB");
    orderRow(db, "R3", "P", "P-ORD", null, null, "OP", "OPA");
    orderRow(db, "R4", "P", "P-ORD", null, null, "OP", "OB");
    orderRow(db, "R5", "", "P-ORD", null, null, "OX", "OB");
    orderRow(db, "R6", "P", "P-OTHER", null, null, "", "OB");
    orderRow(db, "R7", "C", "C-HOME", null, null, "", "OA");
    orderRow(db, "R8", "C", "C-HOME", null, null, "OP", "OPA");
    orderRow(db, "R9", "C", "C-WORK", null, null, "", "OA");
    orderRow(db, "R10", "I", "INTERNAL REVIEW NEXT STEPS", "20240301", "20240314", "", "OA");
    orderRow(db, "R11", "I", "INTERNAL REVIEW NEXT STEPS", "20240401", "20240414", "", "OB");
    orderRow(db, "R12", "I", "INTERNAL REVIEW TODAY", null, null, "", "OA");
    orderRow(db, "R13", "S", "P-SHARED", null, null, "", "OA");
    orderRow(db, "R14", "S", "P-SHARED", null, null, "OP", "OPA");
    orderRow(db, "R15", "P", "it's", null, null, "", "OA");
    const QStringList before = sortingUIDs(db);

    const WriteLog::Mark mark = WriteLog::mark(db);
    QVERIFY(model->removeManualSortingForTasksIn(args.at(0), args.at(1), args.at(2), args.at(3), args.at(4), args.at(5)));

    // Taking uids out of the sorted snapshot keeps it sorted, so it can be compared directly with
    // a fresh one.
    QStringList remaining = before;
    for (const QString &uid : removed)
        remaining.removeAll(uid);
    QCOMPARE(sortingUIDs(db), remaining);
    QStringList rows = WriteLog::changeRows(db, mark);
    // The order in which rows are deleted is not part of the check, so both lists are sorted the
    // same way first.
    std::sort(rows.begin(), rows.end());
    QStringList expectedRows;
    for (const QString &uid : removed)
        expectedRows << "DELETE aiitemsorting " + uid;
    std::sort(expectedRows.begin(), expectedRows.end());
    QCOMPARE(rows, expectedRows);
    QCOMPARE(WriteLog::dispatchRows(db, mark).size(), removed.size());
}

void TestActionModelOrder::removeListAndEverything()
{
    order(db, "P", "P-ORD", "OA", 0);
    order(db, "", "P-ORD", "OB", 1);
    insertRow(db, "aiitemsorting", {{"uid", "LIB1"}, {"AITYPE", "F"}, {"aiprojects_uid", "INTERNAL PROJECTS"},
                                    {"itemuid", "P-BETA"}, {"sorting", 0}});
    // Counts the fixture's rows as well as the three added here, so the checks below work with
    // differences from this total.
    const int all = TestDatabase::rowCount("aiitemsorting", db);

    WriteLog::Mark mark = WriteLog::mark(db);
    // Takes both the row of type P and the one with an empty type, hence two fewer.
    QVERIFY(model->removeManualSortingForProject("P-ORD"));
    QCOMPARE(TestDatabase::rowCount("aiitemsorting", db), all - 2);
    QCOMPARE(WriteLog::changeRows(db, mark).size(), 2);

    // A new mark leaves out the two deletes above. What remains is one change row for each row
    // still in the table, LIB1 among them.
    mark = WriteLog::mark(db);
    QVERIFY(model->removeManualSortingForAllItems());
    QCOMPARE(TestDatabase::rowCount("aiitemsorting", db), 0);
    QCOMPARE(WriteLog::changeRows(db, mark).size(), all - 2);
}

void TestActionModelOrder::failedDropLeavesNothing()
{
    order(db, "P", "P-ORD", "OA", 0);
    order(db, "P", "P-ORD", "OB", 1);
    const QStringList before = sortingUIDs(db);
    // With X dropped after OA the level is numbered OA, X, OB, OC, so the failure comes at the
    // fourth row. In SQLite, raise(abort) undoes only the failing statement; rows inserted by
    // earlier statements go only if the transaction is rolled back.
    QVERIFY(WriteLog::exec(db, "create trigger fail_order before insert on aiitemsorting when new.itemuid='OC' "
                               "begin select raise(abort, 'no'); end"));
    const WriteLog::Mark mark = WriteLog::mark(db);

    // The renumbering alone: no row of it stays.
    QVERIFY(!model->saveManualSortOrderForTasksIn("P", "P-ORD", QString(), QString(), {"X"}, "OA", 1));
    QCOMPARE(sortingUIDs(db), before);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());

    // A drop (removal, then renumbering) in the caller's transaction: the
    // removal is undone with it.
    {
        // Never committed, so leaving the block has to undo the removal too. The checks stand
        // after the block because the rows are back only then.
        XADBTransaction drop(db);
        QVERIFY(model->removeManualSortingForTasksInProject("P-ORD", QString(), "X"));
        QVERIFY(!model->saveManualSortOrderForTasksIn("P", "P-ORD", QString(), QString(), {"X"}, "OA", 1));
    }
    QCOMPARE(sortingUIDs(db), before);
    QVERIFY(WriteLog::changeRows(db, mark).isEmpty());
    QVERIFY(WriteLog::dispatchRows(db, mark).isEmpty());
}

// A joined shared project's list sorted by hand keeps what the user
// dropped, at the top level and among subtasks, drop after drop: the drop
// writes the shared kind's order rows (removing the level's old ones
// first, as the work area does) and the list reads them.
void TestActionModelOrder::sharedProjectKeepsItsOrder()
{
    project(db, "S-ORD", "Shared ordered", QString(), 0, 0, "key-9");
    task(db, "SA", "S-ORD", "A one");
    task(db, "SB", "S-ORD", "B two");
    task(db, "SC", "S-ORD", "C three");
    task(db, "SP", "S-ORD", "P parent");
    task(db, "SPA", "S-ORD", "PA child", {{"super_uid", "SP"}});
    task(db, "SPB", "S-ORD", "PB child", {{"super_uid", "SP"}});
    // A model of its own, since the fixture's shows P-ORD. It uses sort 5, the manual order, so
    // that the stored positions decide what is shown.
    std::unique_ptr<ActionModel> shared(
        makeModel(db, view("S-ORD").lf(ActionModel::LoadBySharedProjectUID).sort(5)));
    QCOMPARE(treeText(shared.get()), QString("SA,SB,SC,SP(SPA,SPB)"));
    // The parent names the level to clear, empty for the top level. The text shown covers the
    // whole tree, so a drop on one level must also leave the other as it was.
    struct Drop { QString task, parent, relative; int position; QString shown; };
    const QList<Drop> drops{
        {"SC", "", "SA", 0, "SC,SA,SB,SP(SPA,SPB)"},
        {"SPB", "SP", "SPA", 0, "SC,SA,SB,SP(SPB,SPA)"},
        {"SA", "", "SP", 1, "SC,SB,SP(SPB,SPA),SA"},
        {"SPA", "SP", "SPB", 0, "SC,SB,SP(SPA,SPB),SA"},
        {"SB", "", "SC", 0, "SB,SC,SP(SPA,SPB),SA"},
    };
    // Each drop builds on the one before. The five write 4, 2, 4, 2 and 4 rows, 16 in all, yet
    // only the latest six may remain: four at the top level and two under SP.
    for (const Drop &d : drops) {
        QVERIFY(shared->removeManualSortingForTasksIn("S", "S-ORD", QString(), QString(), d.parent, d.task));
        QVERIFY(shared->saveManualSortOrderForTasksIn("S", "S-ORD", QString(), QString(), {d.task}, d.relative,
                                                      d.position));
        // The next renumbering walks the loaded rows, so they must show this drop first. From the
        // original order, the third drop would give SB,SC,SP,SA instead of SC,SB,SP,SA.
        shared->reloadItems();
        QCOMPARE(treeText(shared.get()), d.shown);
    }
    // One row per task: nothing stale left behind.
    QCOMPARE(WriteLog::value(db, "select count(*) from aiitemsorting where aiprojects_uid='S-ORD'").toInt(), 6);
}

QUENMARK_TEST_MAIN(TestActionModelOrder)
#include "tst_actionmodel_order.moc"
