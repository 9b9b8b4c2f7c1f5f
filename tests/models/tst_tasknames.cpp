// The names the code uses for numbers that are stored or that the task
// model keeps: the task row's columns, the undo record kinds and the view
// parameters of a list (ListQuery).
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/TaskColumn.h"
#include "core/UndoRedoObject.h"
#include "models/ActionModel.h"
#include "models/ListQuery.h"

#include <QtTest>
#include <memory>

using namespace TaskFixture;

// Checks that the names for task columns, undo kinds and list parameters still stand for the
// fields, numbers and defaults the task model works with. Three tests are driven by tables from
// their _data functions, which hold the expected field, cell text or number for one run each; the
// last test builds two models over one database and compares them. The models read through the
// database handle they are given, so the rows have to be written before a model is made. The
// metatype declarations let the table columns carry the two enums.
Q_DECLARE_METATYPE(TaskColumn)
Q_DECLARE_METATYPE(UndoKind)

class TestTaskNames : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void eachColumnNamesItsStoredField_data();
    void eachColumnNamesItsStoredField();
    void aLoadedRowAnswersByColumnName_data();
    void aLoadedRowAnswersByColumnName();
    void undoKindsKeepTheirNumbers_data();
    void undoKindsKeepTheirNumbers();
    void aListQueryLoadsAndCountsTheList();
};

// Qt Test calls this after each data row, even when a check failed, so neither a fixed time nor an
// open database is carried into the next run. The default QDateTime is null and replaces whatever
// time was set.
void TestTaskNames::cleanup()
{
    XAClock::setFixedNow(QDateTime());
    TestDatabase::closeMaster();
}

void TestTaskNames::eachColumnNamesItsStoredField_data()
{
    QTest::addColumn<TaskColumn>("column");
    QTest::addColumn<QString>("field");
    // Name and stored field often differ: Due is end_dt, Note is comment, RichNote is delegatedto.
    // Type and TaskKind are two separate fields, type and task_type, and must not be swapped.
    const QList<QPair<TaskColumn, const char *>> rows = {
        {TaskColumn::Name, "name"},
        {TaskColumn::Type, "type"},
        {TaskColumn::UID, "uid"},
        {TaskColumn::Project, "aiprojects_uid"},
        {TaskColumn::Priority, "priority"},
        {TaskColumn::Start, "start_dt"},
        {TaskColumn::Due, "end_dt"},
        {TaskColumn::Completed, "completed_dt"},
        {TaskColumn::Flagged, "flagged"},
        {TaskColumn::Category, "category"},
        {TaskColumn::TaskKind, "task_type"},
        {TaskColumn::Owner, "task_owner"},
        {TaskColumn::RichNote, "delegatedto"},
        {TaskColumn::InformOnProgress, "informonprogress"},
        {TaskColumn::Note, "comment"},
        {TaskColumn::Review, "review_dt"},
        {TaskColumn::Consulted, "consulted"},
        {TaskColumn::Location, "location"},
        {TaskColumn::Url, "url"},
        {TaskColumn::Deleted, "deleted_flag"},
        {TaskColumn::Repeat, "repeat"},
        {TaskColumn::Duration, "duration"},
        {TaskColumn::SuperUID, "super_uid"},
        {TaskColumn::Protection, "protectionlevel"},
        {TaskColumn::Progress, "progresspercent"},
        {TaskColumn::RepeatSuperUID, "repeat_super_uid"},
        {TaskColumn::RepeatDate, "repeat_dt"},
        {TaskColumn::KanbanUID, "kanban_uid"},
    };
    // Raising kTaskColumnCount for a new column fails here until the table has a row for it. A
    // mismatch returns before any row is added.
    QCOMPARE(rows.size(), kTaskColumnCount);
    for (const auto &row : rows)
        QTest::newRow(row.second) << row.first << QString::fromLatin1(row.second);
}

void TestTaskNames::eachColumnNamesItsStoredField()
{
    QFETCH(TaskColumn, column);
    QFETCH(QString, field);
    // The size is compared first because at() needs an index inside the list; a wrong size ends
    // the run here.
    QCOMPARE(ActionModel::fieldNames().size(), kTaskColumnCount);
    QCOMPARE(ActionModel::fieldNames().at(col(column)), field);
    // The lookup has to work in both directions. For Due, the list holds end_dt at that position,
    // and looking up end_dt gives the same position back.
    QCOMPARE(ActionModel::getColumnFromFieldName(field), col(column));
}

// One task with a distinct value in each column a list row reads; the
// model's index at the named column answers that value.
void TestTaskNames::aLoadedRowAnswersByColumnName_data()
{
    QTest::addColumn<TaskColumn>("column");
    QTest::addColumn<QString>("value");
    // These values repeat what aLoadedRowAnswersByColumnName() stores, so change both together.
    // Numbers are written as text because the cell is compared after toString().
    QTest::newRow("name") << TaskColumn::Name << "Named task";
    QTest::newRow("uid") << TaskColumn::UID << "T-NAMES";
    QTest::newRow("project") << TaskColumn::Project << "P-NAMES";
    QTest::newRow("priority") << TaskColumn::Priority << "4";
    QTest::newRow("start") << TaskColumn::Start << "2024-03-01 09:00:00 +0000";
    QTest::newRow("due") << TaskColumn::Due << "2024-03-08 17:00:00 +0000";
    QTest::newRow("flagged") << TaskColumn::Flagged << "2";
    QTest::newRow("task kind") << TaskColumn::TaskKind << "1";
    QTest::newRow("rich note") << TaskColumn::RichNote << "1";
    // The markup is expected back exactly as it was stored.
    QTest::newRow("note") << TaskColumn::Note << "<b>note</b>";
    QTest::newRow("review") << TaskColumn::Review << "2024-03-05 08:00:00 +0000";
    QTest::newRow("location") << TaskColumn::Location << "Desk";
    QTest::newRow("url") << TaskColumn::Url << "https://example.org/";
    QTest::newRow("duration") << TaskColumn::Duration << "30";
    QTest::newRow("protection") << TaskColumn::Protection << "0";
    QTest::newRow("progress") << TaskColumn::Progress << "40";
    QTest::newRow("kanban lane") << TaskColumn::KanbanUID << "K-LANE";
}

void TestTaskNames::aLoadedRowAnswersByColumnName()
{
    QFETCH(TaskColumn, column);
    QFETCH(QString, value);
    pinClock();
    QSqlDatabase db = TestDatabase::openFreshMaster();
    project(db, "P-NAMES", "Names");
    task(db, "T-NAMES", "P-NAMES", "Named task",
         {{"priority", "4"}, {"start_dt", "2024-03-01 09:00:00 +0000"}, {"end_dt", "2024-03-08 17:00:00 +0000"},
          {"flagged", "2"}, {"task_type", "1"}, {"delegatedto", "1"}, {"comment", "<b>note</b>"},
          {"review_dt", "2024-03-05 08:00:00 +0000"}, {"location", "Desk"}, {"url", "https://example.org/"},
          {"duration", "30"}, {"protectionlevel", "0"}, {"progresspercent", "40"}, {"kanban_uid", "K-LANE"}});

    ListQuery query;
    query.uid = QStringLiteral("P-NAMES");
    ActionModel model(db, query);
    // Stays invalid unless the uid is found, which the check after the loop reports before the
    // cell is read.
    QModelIndex row;
    for (int r = 0; r < model.rowCount(); ++r) {
        // The row is found by its uid, so the test does not depend on the sort order or on the
        // task being the only row.
        if (model.index(r, col(TaskColumn::UID)).data().toString() == QLatin1String("T-NAMES"))
            row = model.index(r, 0);
    }
    QVERIFY(row.isValid());
    QCOMPARE(row.sibling(row.row(), col(column)).data().toString(), value);
}

// The numbers are what the undo records hold; replaying a record reads them.
void TestTaskNames::undoKindsKeepTheirNumbers_data()
{
    QTest::addColumn<UndoKind>("kind");
    QTest::addColumn<int>("number");
    // The numbers are literals instead of casts from the enum; a cast would follow a renumbered
    // enum and the test would still pass.
    QTest::newRow("trash") << UndoKind::Trash << 3;
    QTest::newRow("completion") << UndoKind::Completion << 5;
    QTest::newRow("date or duration") << UndoKind::DateOrDuration << 7;
    QTest::newRow("move") << UndoKind::Move << 8;
    QTest::newRow("move many") << UndoKind::MoveMany << 9;
}

void TestTaskNames::undoKindsKeepTheirNumbers()
{
    QFETCH(UndoKind, kind);
    QFETCH(int, number);
    // Checks kind to number first, then number to kind: Trash must report 3, and a record made
    // with 3 must report Trash.
    const UndoRedoObject byName(kind, QStringLiteral("t1"), QStringLiteral("super_uid"), QString(), QString());
    QCOMPARE(byName.actionType(), number);
    const UndoRedoObject byNumber(number, QStringLiteral("t1"), QStringLiteral("super_uid"), QString(), QString());
    QVERIFY(byNumber.kind() == kind);
}

// The fields a caller leaves alone keep the list's defaults: all task
// kinds, open tasks, subtasks under their parents, no window.
void TestTaskNames::aListQueryLoadsAndCountsTheList()
{
    QSqlDatabase db = build();
    ListQuery query;
    query.uid = QStringLiteral("P-ALPHA");
    // Only the uid, the sort order and this switch for recently completed tasks are set; the
    // fields left alone are what the comparison tests.
    query.sortOrder = ActionModel::TaskSortOrderAlphabetical;
    query.showRecentlyCompleted = false;
    ActionModel byDefaults(db, query);
    std::unique_ptr<ActionModel> spelledOut(makeModel(db, view("P-ALPHA").noRC()));
    // Without this, two empty lists would compare as equal and prove nothing.
    QVERIFY(byDefaults.rowCount() > 0);
    QCOMPARE(treeText(&byDefaults), treeText(spelledOut.get()));
    // Each model counts with a query of its own, and the second one comes from a view without
    // noRC(); the totals must still agree.
    QCOMPARE(byDefaults.getCountForModel(query), spelledOut->getCountForModel(view("P-ALPHA").query()));
}

QUENMARK_TEST_MAIN(TestTaskNames)
#include "tst_tasknames.moc"
