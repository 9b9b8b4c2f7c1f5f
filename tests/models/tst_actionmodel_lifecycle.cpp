// Task states as one table (open/completed x trashed or not, every
// operation, the change rows each leaves); removing rows from the tree;
// converting a task into a project, all or nothing, with one reload.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "WriteLog.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace TaskFixture;

namespace {

// Wraps the raw pointer in a unique_ptr, so the model is destroyed when the test function returns,
// before cleanup() lets go of the database.
std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c)
{
    return std::unique_ptr<ActionModel>(makeModel(db, c));
}

// Earlier stored times: a completion and a deletion.
QString c0()
{
    return at(-4, 8, 0);
}
QString d0()
{
    return at(-3, 8, 0);
}

// The state columns of a task: "completed_dt | deleted_flag | deleted_dt |
// project", NULL as "", the earlier times as C0 and D0, now as N.
QString stateOf(QSqlDatabase db, const QString &uid)
{
    // The result shows how each column is stored, not just its meaning: a deleted_flag of NULL
    // gives an empty part and 0 gives "0". An open task therefore reads " | 0 |  | P-BETA" or " |
    // |  | P-BETA", and the tests tell the two apart.
    QStringList parts;
    for (const char *column : {"completed_dt", "deleted_flag", "deleted_dt", "aiprojects_uid"}) {
        // "N" needs the clock to give the same text here as when the model wrote the row. A time
        // that matches none of the known ones stays as raw text, so a mismatch shows the actual
        // value.
        QString text = WriteLog::field(db, QLatin1String(column), uid).toString();
        if (text == c0())
            text = "C0";
        else if (text == d0())
            text = "D0";
        else if (text == XAHelper::sqlDateTimeNowUTC())
            text = "N";
        else if (text == at(-9, 12, 0))
            text = "X";
        parts << text;
    }
    return parts.join(" | ");
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each one and around
// each data row of states(). Every case thus starts from a newly built database and may change it
// freely.
class TestActionModelLifecycle : public QObject
{
    Q_OBJECT

private:
    QSqlDatabase db;

private slots:
    void init()
    {
        db = build();
    }
    void cleanup()
    {
        // Drops this object's handle first, so that it no longer holds the connection when the
        // master is closed.
        db = QSqlDatabase();
        TestDatabase::closeMaster();
    }

    void states_data();
    void states();
    void removeRows();
    void convertToProject();
    void convertWithoutSubtasks();
    void convertedSubtasksLeaveTheirLanes();
    void convertStopsWhenNothingStored();
};

// Every row works on task B5 of P-BETA. The expected text also fixes the columns an operation must
// leave alone, and changeRows separates a real write from a call that finds nothing to do.
void TestActionModelLifecycle::states_data()
{
    QTest::addColumn<QString>("start");      // open, completed, trashed, completed+trashed
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("expected");   // stateOf
    QTest::addColumn<int>("changeRows");
    // A row with -1 belongs to an operation whose return value states() does not collect.
    QTest::addColumn<int>("result");         // -1 none, else the bool

    // Trash.
    QTest::newRow("open / delete") << "open" << "checkAndMarkAsDeleted" << " | 1 | N | P-BETA" << 1 << -1;
    // A second deletion is a no-op: D0 survives and no change row is written, so the first
    // deletion time is not lost.
    QTest::newRow("trashed / delete keeps time") << "trashed" << "checkAndMarkAsDeleted" << " | 1 | D0 | P-BETA" << 0 << -1;
    // Undelete sets the flag to NULL, not to 0, and clears the deletion time with it.
    QTest::newRow("trashed / undelete") << "trashed" << "undeleteItem" << " |  |  | P-BETA" << 1 << -1;
    // Still one change row, because the start state stores the flag as 0 and undelete turns it
    // into NULL.
    QTest::newRow("open / undelete") << "open" << "undeleteItem" << " |  |  | P-BETA" << 1 << -1;
    // Completion.
    QTest::newRow("open / mark completed") << "open" << "checkAndMarkAsCompleted" << "N | 0 |  | P-BETA" << 1 << -1;
    // The "checkAndMark" form leaves a completed task alone; completeItem, two rows down,
    // overwrites C0 with the current time.
    QTest::newRow("completed / mark completed keeps time") << "completed" << "checkAndMarkAsCompleted"
                                                           << "C0 | 0 |  | P-BETA" << 0 << -1;
    QTest::newRow("open / complete now") << "open" << "completeItem" << "N | 0 |  | P-BETA" << 1 << -1;
    QTest::newRow("completed / complete replaces time") << "completed" << "completeItem" << "N | 0 |  | P-BETA" << 1 << -1;
    QTest::newRow("completed / complete at a time") << "completed" << "completeItem:X" << "X | 0 |  | P-BETA" << 1 << -1;
    QTest::newRow("completed / reopen") << "completed" << "uncompleteItem" << " | 0 |  | P-BETA" << 1 << 1;
    QTest::newRow("open / reopen does nothing") << "open" << "uncompleteItem" << " | 0 |  | P-BETA" << 0 << 0;
    // Reopening clears the completion time only; the task stays in the trash with its flag and D0.
    QTest::newRow("completed+trashed / reopen") << "completed+trashed" << "uncompleteItem" << " | 1 | D0 | P-BETA" << 1 << 1;
    QTest::newRow("completed+trashed / delete") << "completed+trashed" << "checkAndMarkAsDeleted" << "C0 | 1 | D0 | P-BETA" << 0 << -1;
    // Moves.
    QTest::newRow("open / move to trash: flag only") << "open" << "move:GLOBAL DELETED" << " | 1 |  | P-BETA" << 1 << 1;
    // The move writes a change row even for a task already in the trash, but D0 stays.
    QTest::newRow("trashed / move to trash") << "trashed" << "move:GLOBAL DELETED" << " | 1 | D0 | P-BETA" << 1 << 1;
    // The target is a list name, not a project: the task is completed and its aiprojects_uid
    // remains P-BETA.
    QTest::newRow("open / move to completed") << "open" << "move:GLOBAL COMPLETED" << "N | 0 |  | P-BETA" << 1 << 1;
    QTest::newRow("completed / move to completed") << "completed" << "move:GLOBAL COMPLETED" << "N | 0 |  | P-BETA" << 1 << 1;
    // Moving to a real project clears the completion time and the flag but leaves deleted_dt at
    // D0. The flag, not the time, therefore tells whether a task is in the trash.
    QTest::newRow("completed+trashed / move to project") << "completed+trashed" << "move:P-ALPHA" << " |  | D0 | P-ALPHA" << 1 << 1;
}

void TestActionModelLifecycle::states()
{
    QFETCH(QString, start);
    QFETCH(QString, operation);
    QFETCH(QString, expected);
    QFETCH(int, changeRows);
    QFETCH(int, result);

    // "completed+trashed" satisfies both tests and "open" neither, so two flags cover the four
    // start states.
    const bool completed = start.startsWith("completed");
    const bool trashed = start.endsWith("trashed");
    // The quotes are part of the arguments because NULL must appear bare in the SQL. The update
    // runs before the model loads and before the mark, so the model sees the start state and the
    // setup is not counted among the change rows.
    WriteLog::exec(db, QString("update aiitems set completed_dt=%1, deleted_flag=%2, deleted_dt=%3 where uid='B5'")
                           .arg(completed ? "'" + c0() + "'" : "NULL", trashed ? "1" : "0",
                                trashed ? "'" + d0() + "'" : "NULL"));

    // Declared before the model so that it outlives it; the model is given its address.
    RecordingCloudDispatch cloud;
    auto model = load(db, ViewCase());
    model->setPrivateCloudSyncController(&cloud);
    const WriteLog::Mark mark = WriteLog::mark(db);
    int got = -1;
    // For a move, the text after the five characters of "move:" is the target, so "move:P-ALPHA"
    // passes "P-ALPHA". An unknown name fails the row at once, since otherwise an untouched task
    // could pass as a no-op.
    if (operation == "checkAndMarkAsDeleted")
        model->checkAndMarkAsDeleted("B5");
    else if (operation == "undeleteItem")
        model->undeleteItem("B5");
    else if (operation == "checkAndMarkAsCompleted")
        model->checkAndMarkAsCompleted("B5");
    else if (operation == "completeItem")
        model->completeItem("B5", QString());
    else if (operation == "completeItem:X")
        model->completeItem("B5", at(-9, 12, 0));
    else if (operation == "uncompleteItem")
        got = model->uncompleteItem("B5");
    else if (operation.startsWith("move:"))
        got = model->moveAIItemToAIProject("B5", operation.mid(5));
    else
        QFAIL("unknown operation");

    QCOMPARE(stateOf(db, "B5"), expected);
    QCOMPARE(got, result);
    const QStringList rows = WriteLog::changeRows(db, mark);
    QCOMPARE(rows, changeRows ? QStringList{"UPDATE aiitems B5"} : QStringList());
    // Each recorded change must also be dispatched, in the same order; for a no-op both lists are
    // empty.
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
}

// Removing rows from a list of tasks is a deletion in the database too, so each step checks the
// tree, the signal and the change rows together.
void TestActionModelLifecycle::removeRows()
{
    auto model = load(db, view("P-BETA"));
    // Checks the model's structure and signals during the removals below and reports a violation
    // as a test failure.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
    const QString before = treeText(model.get());
    QCOMPARE(before, QString("B10,B8,B5,B4,B1(B1S),B7,B6,B3,B2,B9"));

    // Three rows: each task goes to the trash and all three rows go.
    const WriteLog::Mark mark = WriteLog::mark(db);
    // Counting from 0, rows 3 to 5 are B4, B1 and B7; B1S is a child of B1 and takes up no
    // top-level row.
    QVERIFY(model->removeRows(3, 3));
    QCOMPARE(treeText(model.get()), QString("B10,B8,B5,B6,B3,B2,B9"));
    // The three adjacent rows go in one signal, whose last row is inclusive: 3 + 3 - 1 = 5.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 3);
    QCOMPARE(removed.first().at(2).toInt(), 5);
    QCOMPARE(WriteLog::changeRows(db, mark), (QStringList{"UPDATE aiitems B4", "UPDATE aiitems B1", "UPDATE aiitems B7"}));
    QCOMPARE(WriteLog::field(db, "deleted_flag", "B1").toInt(), 1);
    // The subtask of a removed row stays as it is in the database.
    QCOMPARE(WriteLog::field(db, "deleted_flag", "B1S").toInt(), 0);

    // A range past the end: the rows there are.
    removed.clear();
    // Seven rows are left, 0 to 6. The request for 5 to 14 is cut to 5 to 6, which removes B2 and
    // B9.
    QVERIFY(model->removeRows(5, 10));
    QCOMPARE(treeText(model.get()), QString("B10,B8,B5,B6,B3"));
    QCOMPARE(removed.first().at(2).toInt(), 6);

    // A section marker row only leaves the tree.
    auto alpha = load(db, view("P-ALPHA"));
    const QModelIndex rc = alpha->indexForUID("INTERNAL RECENTLY COMPLETED", QString());
    QVERIFY(rc.isValid());
    const WriteLog::Mark second = WriteLog::mark(db);
    // The marker's own parent index is passed along, because a row number only has meaning below
    // its parent.
    QVERIFY(alpha->removeRows(rc.row(), 1, rc.parent()));
    QVERIFY(!alpha->indexForUID("INTERNAL RECENTLY COMPLETED", QString()).isValid());
    QCOMPARE(WriteLog::changeRows(db, second), QStringList());

    // Nothing to remove.
    QVERIFY(model->removeRows(50, 1));
    QVERIFY(model->removeRows(0, 0));
    QCOMPARE(treeText(model.get()), QString("B10,B8,B5,B6,B3"));
}

// The subtree is built to be awkward: CV11 is completed, CV2 is deleted and lies in another
// project, and CV11 is one level deeper. Descendants must be found through super_uid, whatever
// their state or project. The apostrophes in name and comment check that text reaches the SQL
// intact.
void TestActionModelLifecycle::convertToProject()
{
    // CV in Alpha with a subtree (a completed and a deleted descendant).
    task(db, "CV", "P-ALPHA", "Convert's me",
         {{"task_type", 1}, {"priority", 4}, {"protectionlevel", 2}, {"flagged", 3}, {"consulted", "5"},
          {"comment", "it's a plan"}, {"start_dt", at(1, 9, 0)}, {"end_dt", at(9, 17, 0)},
          {"informonprogress", "KEY-OLD"}});
    task(db, "CV1", "P-ALPHA", "first", {{"super_uid", "CV"}, {"informonprogress", "KEY-OLD"}});
    task(db, "CV11", "P-ALPHA", "first child", {{"super_uid", "CV1"}, {"completed_dt", at(-1, 9, 0)}});
    task(db, "CV2", "P-BETA", "second", {{"super_uid", "CV"}, {"deleted_flag", 1}});

    RecordingCloudDispatch cloud;
    auto model = load(db, view("P-ALPHA"));
    model->setPrivateCloudSyncController(&cloud);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    const WriteLog::Mark mark = WriteLog::mark(db);

    const QString project = model->convertUIDToProject("CV");
    QVERIFY(!project.isEmpty());
    QCOMPARE(resets.count(), 1);

    // The project carries the task's name and defaults.
    const auto p = [&](const char *column) {
        return WriteLog::value(db, QString("select %1 from aiprojects where uid=?").arg(column), {project}).toString();
    };
    QCOMPARE(p("name"), QString("Convert's me"));
    QCOMPARE(p("task_type"), QString("1"));
    QCOMPARE(p("task_priority"), QString("4"));
    QCOMPARE(p("task_protectionlevel"), QString("2"));
    // Important and urgent: a flagged project.
    QCOMPARE(p("flagged"), QString("1"));
    // The project's viewsettings come from the task's consulted column.
    QCOMPARE(p("viewsettings"), QString("5"));
    QCOMPARE(p("comment"), QString("it's a plan"));
    QCOMPARE(p("start_dt"), at(1, 9, 0));
    QCOMPARE(p("end_dt"), at(9, 17, 0));

    // Every descendant belongs to it, without a share key; direct subtasks
    // are its top level, deeper ones keep their parents.
    for (const QString &uid : {QString("CV1"), QString("CV11"), QString("CV2")}) {
        QCOMPARE(WriteLog::field(db, "aiprojects_uid", uid).toString(), project);
        QVERIFY(WriteLog::field(db, "informonprogress", uid).isNull());
    }
    QVERIFY(WriteLog::field(db, "super_uid", "CV1").isNull());
    QVERIFY(WriteLog::field(db, "super_uid", "CV2").isNull());
    QCOMPARE(WriteLog::field(db, "super_uid", "CV11").toString(), QString("CV1"));
    // The task is in the trash and keeps its project.
    QCOMPARE(stateOf(db, "CV"), QString(" | 1 | N | P-ALPHA"));
    QVERIFY(!model->indexForUID("CV", QString()).isValid());

    const QStringList rows = WriteLog::changeRows(db, mark);
    // The project comes first, then the subtasks with each parent before its children, and the
    // converted task last. Each task leaves one row although several of its columns change.
    QCOMPARE(rows, (QStringList{"INSERT aiprojects " + project, "UPDATE aiprojects " + project, "UPDATE aiitems CV1",
                                "UPDATE aiitems CV11", "UPDATE aiitems CV2", "UPDATE aiitems CV"}));
    QCOMPARE(WriteLog::dispatchRows(db, mark), rows);
}

void TestActionModelLifecycle::convertWithoutSubtasks()
{
    auto model = load(db, view("P-BETA"));
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    const WriteLog::Mark mark = WriteLog::mark(db);
    const QString project = model->convertUIDToProject("B9");
    QVERIFY(!project.isEmpty());
    // With no subtasks to move, the conversion manages without the reload that convertToProject()
    // expects exactly once.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(WriteLog::changeRows(db, mark),
             (QStringList{"INSERT aiprojects " + project, "UPDATE aiprojects " + project, "UPDATE aiitems B9"}));
    QCOMPARE(WriteLog::value(db, "select comment from aiprojects where uid=?", {project}).toString(),
             QString("it's here"));
    // A task's NULL values become empty texts of the project.
    QCOMPARE(WriteLog::value(db, "select start_dt from aiprojects where uid=?", {project}).toString(), QString(""));
}

void TestActionModelLifecycle::convertedSubtasksLeaveTheirLanes()
{
    // B1 and its subtask B1S sit in Beta's lane "Doing"; B1S2 below B1S too.
    task(db, "B1S2", "P-BETA", "Beta one sub sub", {{"super_uid", "B1S"}, {"kanban_uid", "K-DOING"}});
    // Loaded after B1S2 is inserted, so the model starts with the full chain B1, B1S, B1S2.
    auto model = load(db, view("P-BETA"));
    const QString project = model->convertUIDToProject("B1");
    QVERIFY(!project.isEmpty());
    // The new project has no lanes: its subtasks are in its backlog, and
    // the board of Beta no longer holds them.
    for (const QString &uid : {QString("B1S"), QString("B1S2")}) {
        QCOMPARE(WriteLog::field(db, "aiprojects_uid", uid).toString(), project);
        // Accepts NULL as well as an empty text as "no lane".
        QVERIFY(WriteLog::field(db, "kanban_uid", uid).toString().isEmpty());
    }
    ListQuery backlog;
    backlog.uid = project;
    backlog.loadFlag = ActionModel::LoadBySwimLane;
    backlog.structureFlag = 1;
    backlog.showRecentlyCompleted = false;
    backlog.swimLaneUID = QStringLiteral("INTERNAL SWIMLANE BACKLOG");
    const std::unique_ptr<ActionModel> board(new ActionModel(db, backlog));
    // Only B1S is listed; B1S2 has B1S as its parent and does not appear as an entry of its own.
    QCOMPARE(treeText(board.get()), QString("B1S"));
    backlog.uid = QStringLiteral("P-BETA");
    backlog.swimLaneUID = QStringLiteral("K-DOING");
    const std::unique_ptr<ActionModel> former(new ActionModel(db, backlog));
    // The same query, pointed at the old lane, finds just B7: B1 is in the trash and its subtasks
    // belong to the new project.
    QCOMPARE(treeText(former.get()), QString("B7"));
}

void TestActionModelLifecycle::convertStopsWhenNothingStored()
{
    auto model = load(db, view("P-ALPHA"));
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    // The project row cannot be stored: nothing happens to the task.
    QVERIFY(WriteLog::exec(db, "create trigger no_projects before insert on aiprojects begin "
                               "select raise(abort, 'refused'); end"));
    const int projects = TestDatabase::rowCount("aiprojects", db);
    const WriteLog::Mark mark = WriteLog::mark(db);
    // An empty uid is how the caller learns that the conversion failed.
    QCOMPARE(model->convertUIDToProject("A1"), QString());
    QCOMPARE(TestDatabase::rowCount("aiprojects", db), projects);
    QCOMPARE(stateOf(db, "A1"), QString(" |  |  | P-ALPHA"));
    QCOMPARE(WriteLog::field(db, "super_uid", "A11").toString(), QString("A1"));
    QCOMPARE(WriteLog::field(db, "aiprojects_uid", "A11").toString(), QString("P-ALPHA"));
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
    QCOMPARE(resets.count(), 0);
    // Without this the second attempt would stop at the project insert again and never reach the
    // step it is meant to fail in.
    WriteLog::exec(db, "drop trigger no_projects");

    // A later step that fails undoes the project as well.
    QVERIFY(WriteLog::exec(db, "create trigger no_moves before update of aiprojects_uid on aiitems begin "
                               "select raise(abort, 'refused'); end"));
    QCOMPARE(model->convertUIDToProject("A1"), QString());
    QCOMPARE(TestDatabase::rowCount("aiprojects", db), projects);
    QCOMPARE(stateOf(db, "A1"), QString(" |  |  | P-ALPHA"));
    // The mark dates from before the first attempt, so this covers both: neither may leave a
    // change row behind.
    QCOMPARE(WriteLog::changeRows(db, mark), QStringList());
}

// The class uses Q_OBJECT inside a source file, so the moc output has to be included after it.
QUENMARK_TEST_MAIN(TestActionModelLifecycle)
#include "tst_actionmodel_lifecycle.moc"
