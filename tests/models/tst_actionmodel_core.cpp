// The task model's interface around the loaded tree: view parameters, roles,
// headers and flags, the refresh operations and their signals, lookups by
// uid and section, moving and removing rows, and the project and context
// read helpers.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>
#include <memory>
#include <random>

using namespace TaskFixture;

namespace {

// Takes over the raw pointer from makeModel, so a test's model is freed when its local variable
// goes out of scope, before cleanup() closes the database.
std::unique_ptr<ActionModel> load(QSqlDatabase db, const ViewCase &c)
{
    return std::unique_ptr<ActionModel>(makeModel(db, c));
}

// Searches the whole tree text for the section mark, so a section nested below another row counts
// as well as one at the top level.
bool hasRecentlyCompleted(const ActionModel &model)
{
    return treeText(&model).contains(QStringLiteral("#RC"));
}

// A failed statement marks the running test as failed and shows the SQL. QVERIFY2 returns from
// this helper only, so the calling test still runs its remaining lines.
void exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    QVERIFY2(query.exec(sql), qPrintable(sql));
}

} // namespace

// Qt Test runs the private slots as tests in the order declared and wraps each run in init() and
// cleanup(). A slot ending in _data supplies the rows for the slot of the same name. The database
// handle is the only member, so a test passes nothing else on to the next one.
class TestActionModelCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyModelStaysEmpty();
    void recentlyCompletedFollowsViewType_data();
    void recentlyCompletedFollowsViewType();
    void reviewScopeZeroMeansAllDates();
    void rolesHeadersAndFlags();
    void sectionRowsHoldFieldNames();
    void columnFromFieldName_data();
    void columnFromFieldName();
    void subtaskSupport_data();
    void subtaskSupport();
    void flatModelFlag();
    void duplicateKeepsViewParameters();
    void refreshSignals();
    void rereadingOneRow();
    void reloadByUID();
    void loadOneStoredTask();
    void listRowsEqualTheStoredRows();
    void lookupsBySectionAndUID();
    void releasedRowsLeaveNothingBehind();
    void movingRowsKeepsChildren();
    void removingRowFromView();
    void projectAndContextReadHelpers();
    void wholeListSubtasksMatchLevelByLevel();
    void notificationEventIsAMetaType();

private:
    QSqlDatabase db;
};

void TestActionModelCore::initTestCase()
{
    // QSignalSpy can record a signal's arguments only when their types are registered. These two
    // are the argument types of layoutAboutToBeChanged and layoutChanged, which refreshSignals()
    // and reloadByUID() spy on.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void TestActionModelCore::init()
{
    // Runs again before each test and each data row, so tests are free to update, insert and
    // delete tasks through the handle they get here.
    db = build();
    QVERIFY(db.isOpen());
}

void TestActionModelCore::cleanup()
{
    XAClock::setFixedNow(QDateTime());
    // Lets go of this object's copy of the connection before the master is closed, because Qt
    // counts a connection as in use while a QSqlDatabase copy of it exists.
    db = QSqlDatabase();
    TestDatabase::closeMaster();
}

void TestActionModelCore::emptyModelStaysEmpty()
{
    // No selected list: nothing is read, not even on a closed connection.
    ListQuery listQuery;
    // A default-constructed QSqlDatabase is invalid and can run no query, and the untouched
    // ListQuery names no list to read.
    ActionModel model(QSqlDatabase(), listQuery);
    QCOMPARE(model.rowCount(), 0);
    // The column count doesn't depend on rows: all 28 columns are there even when nothing was
    // loaded.
    QCOMPARE(model.columnCount(), 28);
    QVERIFY(model.isFlatModel());
    QVERIFY(!model.indexForUID("A1", QString()).isValid());
    // -1 is the answer for "no section found", since 0 would be a real row.
    QCOMPARE(model.nextSectionStartsAtRow(QModelIndex(), false), -1);
}

void TestActionModelCore::recentlyCompletedFollowsViewType_data()
{
    // The flag says whether the model as loaded shows the section. The copies made in the test
    // have their own expectation, worked out from the view case.
    QTest::addColumn<ViewCase>("viewCase");
    QTest::addColumn<bool>("shown");
    QTest::newRow("project") << view("P-ALPHA") << true;
    QTest::newRow("project, asked without") << view("P-ALPHA").noRC() << false;
    QTest::newRow("dashboard panel") << view("P-ALPHA").lf(2) << false;
    QTest::newRow("shared project view type") << view("P-ALPHA").lf(3) << true;
    // View types 5 to 8 each get a row of their own, so a failure names the one concerned, such as
    // "matrix 6".
    for (int quadrant = 5; quadrant <= 8; ++quadrant)
        QTest::addRow("matrix %d", quadrant) << view("P-ALPHA").lf(quadrant) << false;
    QTest::newRow("search") << view("P-ALPHA").search("alpha") << false;
}

void TestActionModelCore::recentlyCompletedFollowsViewType()
{
    QFETCH(ViewCase, viewCase);
    QFETCH(bool, shown);
    auto model = load(db, viewCase);
    QCOMPARE(hasRecentlyCompleted(*model), shown);
    // A copy for printing never has the section when asked without; a
    // dashboard copy stays without even when asked with.
    std::unique_ptr<ActionModel> withSection(model->duplicateCoreModel(true));
    // The argument given to the copy overrides what the original was asked for. The row "project,
    // asked without" loads without the section, yet its copy made with true has it. View type 3
    // passes the condition (not 2, below 5, no search text), while 2, 5 to 8 and any search text
    // give false.
    QCOMPARE(hasRecentlyCompleted(*withSection), viewCase.loadflag != 2 && viewCase.loadflag < 5
                                                     && viewCase.searchText.isEmpty());
    std::unique_ptr<ActionModel> without(model->duplicateCoreModel(false));
    // Holds for every row of the data table, including those whose original shows the section.
    QVERIFY(!hasRecentlyCompleted(*without));
}

void TestActionModelCore::reviewScopeZeroMeansAllDates()
{
    auto zero = load(db, view("INTERNAL REVIEW TODAY").review(0));
    auto all = load(db, view("INTERNAL REVIEW TODAY").review(7));
    auto reviewOnly = load(db, view("INTERNAL REVIEW TODAY").review(1));
    QCOMPARE(treeText(zero.get()), treeText(all.get()));
    // Keeps the comparison above meaningful: if scope 1 gave the same list as 7, the test data
    // couldn't tell the scopes apart.
    QVERIFY(treeText(zero.get()) != treeText(reviewOnly.get()));
    // The copy must list all dates too, so the meaning of zero has to survive duplication.
    std::unique_ptr<ActionModel> copy(zero->duplicateCoreModel(false));
    QCOMPARE(treeText(copy.get()), treeText(all.get()));
}

void TestActionModelCore::rolesHeadersAndFlags()
{
    auto model = load(db, view("P-ALPHA"));
    const QModelIndex a1 = model->indexForUID("A1", QString());
    const QModelIndex a11 = model->indexForUID("A11", QString());
    QVERIFY(a1.isValid() && a11.isValid());
    QCOMPARE(a11.parent(), a1);

    // The numbers follow Qt::UserRole, which is 256, so the first named role is 257.
    QCOMPARE(model->roleNames(), (QHash<int, QByteArray>{
                                     {257, "name"}, {258, "uid"}, {259, "review_dts"}, {260, "review_dt"}, {261, "has_children"}}));
    // The named roles ignore the column.
    const QModelIndex a1Late = model->index(a1.row(), 9, a1.parent());
    // a1Late is the same row at column 9. The named roles still answer with the task's name and
    // uid, where the display role would give the text of column 9.
    QCOMPARE(a1Late.data(257).toString(), QStringLiteral("Alpha one"));
    QCOMPARE(a1Late.data(258).toString(), QStringLiteral("A1"));
    QCOMPARE(a1Late.data(259).toString(), at(0, 12, 0));
    // Role 259 gives the review date as stored text, and role 260 gives the same moment as a
    // QDateTime.
    QCOMPARE(a1Late.data(260).toDateTime(), local(0, 12, 0));
    QVERIFY(!a1.data(261).isValid());
    QVERIFY(!a1.data(Qt::ToolTipRole).isValid());
    // No review date: the text is empty and the date role has no value at all.
    QCOMPARE(a11.data(259).toString(), QString());
    // An invalid variant lets a caller tell "no date" from a date, which the empty text of role
    // 259 does for the string form.
    QVERIFY(!a11.data(260).isValid());
    // Display and edit give the column's text.
    QCOMPARE(model->index(a1.row(), 4, a1.parent()).data(Qt::DisplayRole).toString(), QStringLiteral("3"));
    QCOMPARE(model->index(a1.row(), 7, a1.parent()).data(Qt::EditRole).toString(), QString());

    // Column 0 has a title of its own, while column 27 is headed by its field name. Titles and
    // field names are therefore separate lists, and columnFromFieldName() checks that a title is
    // not accepted as a field.
    QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Task"));
    QCOMPARE(model->headerData(27, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("kanban_uid"));
    // Only horizontal headers in the display role have a value. Vertical headers and the edit role
    // give an invalid variant.
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::EditRole).isValid());

    // 35 is 32 + 2 + 1: enabled, editable and selectable. The drag and drop flags are not among
    // them.
    QCOMPARE(int(model->flags(a1)), 35);
    QCOMPARE(model->flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!model->index(-1, 0).isValid());
    // An out-of-range row gives the plain default index, equal to QModelIndex(), and not an index
    // that carries row -1.
    QCOMPARE(model->index(-1, 0), QModelIndex());
    // Children hang at column 0 only.
    QCOMPARE(model->rowCount(a1), 1);
    // The same task asked at column 5 has no children, although it has one at column 0. Code that
    // walks the tree must move to column 0 first.
    QCOMPARE(model->rowCount(model->index(a1.row(), 5, a1.parent())), 0);
}

void TestActionModelCore::sectionRowsHoldFieldNames()
{
    auto model = load(db, view("INTERNAL REVIEW NEXT STEPS").window("d0", "d14e").review(1).group(1));
    // The first grouping row follows the virtual rows of the repeating B6.
    int r = 0;
    // The loop is bounded by the row count. If no grouping row exists, r ends one past the last
    // row, the index is invalid and the next comparison fails instead of reading on.
    while (r < model->rowCount() && model->index(r, 2).data().toString() != QLatin1String("INTERNAL GROUPING HEADER"))
        ++r;
    const QModelIndex header = model->index(r, 0);
    QCOMPARE(header.data().toString(), QStringLiteral("Alpha"));
    QCOMPARE(model->index(r, 1).data().toString(), QStringLiteral("I"));
    QCOMPARE(model->index(r, 2).data().toString(), QStringLiteral("INTERNAL GROUPING HEADER"));
    QCOMPARE(model->index(r, 3).data().toString(), QStringLiteral("P-ALPHA"));
    // Columns 0 to 3 hold the title, "I", the marker uid and the project uid. From column 4 on, a
    // grouping row holds the name of each field in place of a task's value.
    for (int column = 4; column <= 26; ++column)
        QCOMPARE(model->index(r, column).data().toString(), ActionModel::fieldNames().at(column));
    // The row has 27 values, so 26 is its last filled column. Column 27 exists for tasks but has
    // no value here, which agrees with the column count of 27 below the header.
    QVERIFY(!model->index(r, 27).data().isValid());
    QCOMPARE(model->columnCount(header), 27);
    QVERIFY(!model->parseIndexForSectionUID("P-ALPHA", nullptr).isValid()); // a grouping row is no section

    auto project = load(db, view("P-ALPHA"));
    // Asks the review list, which has no such section. The project loaded above is examined in the
    // lines that follow.
    const QModelIndex rc = model->indexForUID("INTERNAL RECENTLY COMPLETED", QString());
    QVERIFY(!rc.isValid());
    // The Recently Completed section is the last top-level row of a project, so it is reached
    // through the row count.
    const QModelIndex section = project->index(project->rowCount() - 1, 0);
    QCOMPARE(section.data().toString(), QStringLiteral("Recently Completed"));
    // Column 3 holds the project uid here as well, as in a grouping row.
    QCOMPARE(project->index(section.row(), 3).data().toString(), QStringLiteral("P-ALPHA"));
}

void TestActionModelCore::columnFromFieldName_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("column");
    QTest::newRow("name") << "name" << 0;
    QTest::newRow("uid") << "uid" << 2;
    QTest::newRow("review_dt") << "review_dt" << 15;
    QTest::newRow("kanban_uid") << "kanban_uid" << 27;
    // The match is exact and case-sensitive. "Task" and "UID" are header titles, and "Name" and
    // "task" differ from a field or title only in case or kind, so these four give -1.
    QTest::newRow("title Task") << "Task" << -1;
    QTest::newRow("title UID") << "UID" << -1;
    QTest::newRow("other case") << "Name" << -1;
    QTest::newRow("not a column") << "task" << -1;
}

void TestActionModelCore::columnFromFieldName()
{
    QFETCH(QString, field);
    QFETCH(int, column);
    // The lookup is static and needs no model or database.
    QCOMPARE(ActionModel::getColumnFromFieldName(field), column);
}

void TestActionModelCore::subtaskSupport_data()
{
    // The answer depends on the list and the view type together: P-ALPHA supports subtasks with
    // view type 0 but not with 1 or 2.
    QTest::addColumn<QString>("uid");
    QTest::addColumn<int>("loadflag");
    QTest::addColumn<bool>("supported");
    QTest::newRow("next steps") << "INTERNAL REVIEW NEXT STEPS" << 0 << true;
    QTest::newRow("today") << "INTERNAL REVIEW TODAY" << 0 << false;
    QTest::newRow("project as context view") << "P-ALPHA" << 1 << false;
    QTest::newRow("inbox, shared view type") << "GLOBAL INBOX" << 3 << true;
    QTest::newRow("completed") << "GLOBAL COMPLETED" << 0 << false;
    QTest::newRow("trash") << "GLOBAL DELETED" << 0 << false;
    QTest::newRow("dashboard panel") << "P-ALPHA" << 2 << false;
    QTest::newRow("project") << "P-ALPHA" << 0 << true;
}

void TestActionModelCore::subtaskSupport()
{
    QFETCH(QString, uid);
    QFETCH(int, loadflag);
    QFETCH(bool, supported);
    // The model itself has no list selected, so the answer has to come from the two arguments and
    // not from loaded rows.
    auto model = load(db, view(QString()));
    QCOMPARE(model->modelSupportsSubtasks(uid, loadflag), supported);
}

void TestActionModelCore::flatModelFlag()
{
    QVERIFY(!load(db, view("P-ALPHA"))->isFlatModel());
    QVERIFY(load(db, view("INTERNAL REVIEW TODAY"))->isFlatModel());
    // Children of the Recently Completed section alone keep the list flat.
    auto sorted = load(db, view("P-SORT"));
    // Makes sure the section is there and has a child, otherwise the flat result below would show
    // nothing about such sections.
    QVERIFY(treeText(sorted.get()).endsWith("#RC(S6)"));
    QVERIFY(sorted->isFlatModel());
}

void TestActionModelCore::duplicateKeepsViewParameters()
{
    auto model = load(db, view("P-BETA").scope("", "C-OFFICE").sort(2));
    // The address only serves as a value that isn't null and is never followed. It shows that the
    // copy starts without the controller of its original.
    model->setPrivateCloudSyncController(reinterpret_cast<XAPrivateCloudSyncController *>(0x1));
    std::unique_ptr<ActionModel> copy(model->duplicateCoreModel(true));
    // Equal trees show that the context scope and the sort order reached the copy, as both affect
    // which rows appear and in what order.
    QCOMPARE(treeText(copy.get()), treeText(model.get()));
    QCOMPARE(copy->currentModelUID(), QStringLiteral("P-BETA"));
    QCOMPARE(copy->selectedProjectUID(), QStringLiteral("P-BETA"));
    QCOMPARE(copy->currentModelType(), 0);
    QVERIFY(copy->privateCloudSyncController() == nullptr);
    // Taken back before the model is destroyed, because no object lives at that address.
    model->setPrivateCloudSyncController(nullptr);

    auto search = load(db, view("P-ALPHA").search("alpha one"));
    QCOMPARE(search->searchString(), QStringLiteral("alpha one"));
}

void TestActionModelCore::refreshSignals()
{
    auto model = load(db, view("P-ALPHA").places(1));
    // The three sub-folders are P-ALPHA-B, P-ALPHA-A and P-ALPHA-A1 below it. The count grows with
    // each reading: reload() adds none and reloadItems() adds three, which gives the 6 checked
    // further down.
    QCOMPARE(model->subFolderCount(), 3);
    // The tester listens to the model's signals and checks the tree's consistency as they arrive.
    // A change made without its proper signals fails the test even where the counts below agree.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    QSignalSpy aboutToReset(model.get(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy aboutToLayout(model.get(), &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

    // reload() only announces a new layout. The reset count stays at 0, so views keep their
    // indexes.
    model->reload();
    QCOMPARE(aboutToLayout.count(), 1);
    QCOMPARE(layout.count(), 1);
    QCOMPARE(reset.count(), 0);

    const QString before = treeText(model.get());
    model->reloadItems();
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 1);
    // Still 1, from the reload() before: reading the items again sends a reset and no layout
    // change of its own.
    QCOMPARE(layout.count(), 1);
    // The old rows go within the reset, so a view gets no removal signal for them.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(treeText(model.get()), before);
    QCOMPARE(model->subFolderCount(), 6); // counts every sub-folder visited since construction

    // A row change reports columns 0 to 27, also for a section row.
    const QModelIndex section = model->parseIndexForSectionUID("P-ALPHA-B", nullptr);
    QVERIFY(section.isValid());
    model->reloadIndex(section);
    QCOMPARE(changed.count(), 1);
    // The first two arguments of dataChanged are the top left and bottom right index, here the
    // section's column 0 and column 27 of the same row.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), section);
    QCOMPARE(changed.at(0).at(1).toModelIndex().column(), 27);
    // An invalid index is ignored without a signal, so the count stays at 1.
    model->reloadIndex(QModelIndex());
    QCOMPARE(changed.count(), 1);
}

void TestActionModelCore::rereadingOneRow()
{
    auto model = load(db, view("P-ALPHA"));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // Writes to the table directly, so the model learns of the new name only by rereading the row.
    // A11 is chosen because it has both a parent and a child, A111.
    exec(db, "update aiitems set name='Alpha one renamed' where uid='A11'");
    const QModelIndex a11 = model->indexForUID("A11", QString());
    model->reloadItemAtIndex(a11);
    QCOMPARE(a11.data().toString(), QStringLiteral("Alpha one renamed"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model->rowCount(a11), 1); // keeps its place and children

    // A task gone from the table keeps its values; views still hear of it.
    exec(db, "delete from aiitems where uid='A2'");
    const QModelIndex a2 = model->indexForUID("A2", QString());
    model->reloadItemAtIndex(a2);
    QCOMPARE(a2.data().toString(), QStringLiteral("Alpha two"));
    // The second signal comes although no value changed, so dataChanged alone doesn't prove that
    // the task still exists.
    QCOMPARE(changed.count(), 2);
}

void TestActionModelCore::reloadByUID()
{
    auto model = load(db, view("P-ALPHA"));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    // Two cases that do nothing: an empty uid even with true, and with false a task that isn't in
    // this list.
    model->reloadItemWithUID(QString(), true);
    model->reloadItemWithUID("B1", false);
    // Counts can't be negative, so a sum of 0 means that none of the three signals was sent.
    QCOMPARE(reset.count() + layout.count() + changed.count(), 0);

    exec(db, "update aiitems set name='Alpha two renamed' where uid='A2'");
    // A2 is in the list, so its row alone is reread: one dataChanged and no reset, even with true.
    model->reloadItemWithUID("A2", true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model->indexForUID("A2", QString()).data().toString(), QStringLiteral("Alpha two renamed"));

    exec(db, "insert into aiitems (uid, aiprojects_uid, name) values ('A9', 'P-ALPHA', 'Alpha nine')");
    // A9 is stored but not yet listed. With true, an unlisted uid makes the whole list load again,
    // which is how the new task gets its row.
    model->reloadItemWithUID("A9", true);
    QCOMPARE(reset.count(), 1);
    // This path sends a layout change besides the reset, unlike a plain reloadItems().
    QCOMPARE(layout.count(), 1);
    QVERIFY(model->indexForUID("A9", QString()).isValid());
}

void TestActionModelCore::loadOneStoredTask()
{
    auto model = load(db, view(QString()));
    // An unknown uid gives an empty list. Callers must check for that before they take a value by
    // column number.
    QVERIFY(model->loadItemByUID("NO SUCH TASK").isEmpty());
    const QList<QVariant> values = model->loadItemByUID("A1");
    QCOMPARE(values.size(), 28);
    // Every value arrives as a string, including numbers such as the priority "3" and fields
    // without a value, so callers convert for themselves.
    for (const QVariant &value : values)
        QCOMPARE(value.userType(), int(QMetaType::QString));
    QCOMPARE(values.at(0).toString(), QStringLiteral("Alpha one"));
    QCOMPARE(values.at(2).toString(), QStringLiteral("A1"));
    QCOMPARE(values.at(4).toString(), QStringLiteral("3"));
    QCOMPARE(values.at(7).toString(), QString());
    QCOMPARE(values.at(15).toString(), at(0, 12, 0));
    // An occurrence date given to the row replaces its repeat date.
    QSqlQuery query(db);
    // buildQListFromDBRecord() reads by position, so the statement has to select exactly the
    // columns composed by the model, in that order.
    QVERIFY(query.exec("select " + model->composeSQLColumns(false, QString(), false).text + " from aiitems where uid='B6'"));
    QVERIFY(query.next());
    // Both calls read the same current record, as the query isn't moved in between. With a date
    // given, column 26 holds that date. The second call passes none and checks column 20 as
    // stored.
    QCOMPARE(ActionModel::buildQListFromDBRecord(query, "2024-03-14 08:00:00 +0000").at(26).toString(),
             QStringLiteral("2024-03-14 08:00:00 +0000"));
    QCOMPARE(ActionModel::buildQListFromDBRecord(query, QString()).at(20).toString(), QStringLiteral("d01"));
}

void TestActionModelCore::listRowsEqualTheStoredRows()
{
    // Lists read their rows through the SQLite C interface: every row holds
    // the values QSqlQuery gives for the stored task (text, null or empty,
    // whole and real numbers, long text), value for value, also where many
    // rows repeat the same short values; a long note is kept as its start
    // and the model's note column gives it whole.
    QSqlQuery insert(db);
    QVERIFY(insert.prepare("insert into aiitems (uid, aiprojects_uid, name, priority, flagged, category, duration, "
                           "progresspercent, location, comment, super_uid) values (?, 'P-ALPHA', ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The list mixes negative and small numbers, one too large for 32 bits, a real number and a
    // number given as text. With 8 entries and 24 rows, each one is used three times as a
    // priority.
    const QVariantList numbers = {-17, -16, 0, 1023, 1024, qlonglong(1) << 40, 2.5, QStringLiteral("7")};
    for (int i = 0; i < 24; ++i) {
        insert.bindValue(0, QStringLiteral("R%1").arg(i));
        insert.bindValue(1, i % 3 ? QStringLiteral("Same name") : QStringLiteral("Grüße %1").arg(i));
        insert.bindValue(2, numbers.at(i % numbers.size()));
        insert.bindValue(3, i % 4);
        // The shift by 3 gives priority and category different values in one row: row 0 gets -17
        // and 1023, row 5 gets 2 to the power of 40 and -17.
        insert.bindValue(4, numbers.at((i + 3) % numbers.size()));
        insert.bindValue(5, i % 2 ? QVariant(1.5) : QVariant(90));
        // Every fifth row stores NULL and the others an empty string, so that both kinds of
        // "nothing" have to come through unchanged.
        insert.bindValue(6, i % 5 ? QVariant(QStringLiteral("")) : QVariant());
        insert.bindValue(7, i % 2 ? QStringLiteral("Home") : QString());
        // Notes grow by 40 characters per row, from empty in row 0 to 920 in row 23.
        insert.bindValue(8, QString(i * 40, QLatin1Char('c')));
        // Rows 13 to 23 become subtasks of R1 to R11, so the comparison also covers rows below the
        // top level. The parents were inserted earlier in the loop.
        insert.bindValue(9, i > 12 ? QStringLiteral("R%1").arg(i - 12) : QString());
        QVERIFY(insert.exec());
    }
    ListQuery noList;
    noList.sortOrder = ActionModel::TaskSortOrderAlphabetical;
    // This model lists nothing and serves only to compose the column text, which is then used for
    // the stored rows of all three views.
    const QString columns = ActionModel(db, noList).composeSQLColumns(false, QString(), false).text;
    for (const ViewCase &c : {view("INTERNAL REVIEW EVERYTHING"), view("P-ALPHA"), view("P-ALPHA").sort(5)}) {
        auto model = load(db, c);
        int compared = 0;
        QList<QModelIndex> pending{QModelIndex()};
        // Walks the tree level by level, starting from the invalid root index. Each row is queued
        // as a parent in turn, so rows at any depth are reached.
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeFirst();
            for (int r = 0; r < model->rowCount(parent); ++r) {
                const QModelIndex row = model->index(r, 0, parent);
                pending << row;
                // Reads the values the row itself keeps, past data(), because data() gives the
                // whole note and would hide the shortened one.
                const QList<QVariant> values = static_cast<ActionItem *>(row.internalPointer())->values().toList();
                const QString uid = values.at(2).toString();
                // Section and grouping rows have no stored task to compare with. They were queued
                // before this check, so the tasks below them are still visited.
                if (uid.startsWith(QLatin1String("INTERNAL")))
                    continue;
                QSqlQuery stored(db);
                QVERIFY(stored.exec("select " + columns + " from aiitems where uid='" + uid + "'"));
                QVERIFY2(stored.next(), qPrintable(uid));
                const QList<QVariant> whole = ActionModel::buildQListFromDBRecord(stored, QString());
                // The row keeps the start of a long note; the model gives it whole.
                QCOMPARE(row.sibling(row.row(), 14).data().toString(), whole.at(14).toString());
                QVector<QVariant> kept = whole.toVector();
                // Shortens the note of the expected values in the same way as the rows, so that
                // the comparison below covers column 14 too.
                ActionModel::keepNoteStart(kept);
                const QList<QVariant> expected = kept.toList();
                QCOMPARE(values.size(), expected.size());
                for (int k = 0; k < values.size(); ++k) {
                    QCOMPARE(values.at(k).userType(), expected.at(k).userType());
                    QCOMPARE(values.at(k).toString(), expected.at(k).toString());
                    // Qt treats a null and an empty string as equal, so the comparison above can't
                    // tell them apart and this one is needed.
                    QCOMPARE(values.at(k).toString().isNull(), expected.at(k).toString().isNull());
                }
                ++compared;
            }
        }
        // Without this check a view that listed no tasks would pass, as the loop would have
        // nothing to compare.
        QVERIFY2(compared >= 24, qPrintable(c.uid));
    }
}

void TestActionModelCore::lookupsBySectionAndUID()
{
    // Two levels of subtasks below AB1 make the later lookup climb through several tasks before it
    // meets the section.
    exec(db, "insert into aiitems (uid, aiprojects_uid, name, super_uid) values ('AB1S', 'P-ALPHA-B', 'Sub', 'AB1')");
    exec(db, "insert into aiitems (uid, aiprojects_uid, name, super_uid) values ('AB1SS', 'P-ALPHA-B', 'Sub sub', 'AB1S')");
    auto model = load(db, view("P-ALPHA").places(1));
    // In the tree text, brackets hold a row's children, "#S:" with a project uid is a sub-project
    // section and "#RC" the Recently Completed section. The row numbers used further down can be
    // counted from this text.
    QCOMPARE(treeText(model.get()),
             QStringLiteral("A1(A11(A111)),A7,A6,A2,#S:P-ALPHA-B(AB1(AB1S(AB1SS)),#RC(AB2)),"
                            "#S:P-ALPHA-A(AA1,#S:P-ALPHA-A1(AA11)),#RC(A4,A12)"));

    // Section rows share one uid, so the project uid has to say which one is meant. Without it
    // nothing is found.
    QVERIFY(!model->indexForUID("INTERNAL SECTION HEADER", QString()).isValid());
    const QModelIndex sectionB = model->indexForUID("INTERNAL SECTION HEADER", "P-ALPHA-B");
    QVERIFY(sectionB.isValid());
    QCOMPARE(model->parseIndexForSectionUID("P-ALPHA-B", nullptr), sectionB);
    const QModelIndex sectionA1 = model->indexForUID("INTERNAL SECTION HEADER", "P-ALPHA-A1");
    // The uid matched for a section is the one in column 3. This section lies inside another, so
    // the lookup goes below the top level.
    QCOMPARE(model->index(sectionA1.row(), 3, sectionA1.parent()).data().toString(), QStringLiteral("P-ALPHA-A1"));

    // A task below a section is found whatever project is asked for.
    const QModelIndex deep = model->indexForUID("AB1SS", "ANY");
    QVERIFY(deep.isValid());
    QCOMPARE(deep.column(), 0);
    // The way up is AB1SS, AB1S, AB1 and then the section, which is the nearest row above that
    // isn't a task.
    QCOMPARE(model->sectionHeaderForIndex(deep), sectionB);
    // Above A11 there is only the task A1, so the answer is an invalid index.
    QVERIFY(!model->sectionHeaderForIndex(model->indexForUID("A11", QString())).isValid());
    const QModelIndex completedA4 = model->indexForUID("A4", QString());
    QCOMPARE(model->sectionHeaderForIndex(completedA4).data(258).toString(), QStringLiteral("INTERNAL RECENTLY COMPLETED"));

    // The first section start among the index's siblings (or children).
    const int firstSection = 4;
    // Rows 0 to 3 are A1, A7, A6 and A2, so the first section, P-ALPHA-B, is row 4.
    QCOMPARE(model->nextSectionStartsAtRow(model->indexForUID("A1", QString()), false), firstSection);
    // Row 6 is the Recently Completed section, which lies after row 4. The search therefore runs
    // from the top of the siblings and not onward from the given index.
    QCOMPARE(model->nextSectionStartsAtRow(model->index(6, 0), false), firstSection);
    // With true the children are searched. Below this section AB1 is row 0 and Recently Completed
    // is row 1, so that section counts as a start too.
    QCOMPARE(model->nextSectionStartsAtRow(sectionB, true), 1);
    // A1 has only the task A11 below it, so no section is found among its children.
    QCOMPARE(model->nextSectionStartsAtRow(model->indexForUID("A1", QString()), true), -1);
}

void TestActionModelCore::releasedRowsLeaveNothingBehind()
{
    // A list left for another lets go of its rows in one reset: nothing is
    // found by uid afterwards, and a reload reads the same rows again.
    auto model = load(db, view("P-ALPHA").places(1));
    const QString before = treeText(model.get());
    // Shows that the uid can be found beforehand, so that the failed lookup after the release
    // means something.
    QVERIFY(model->indexForUID("AB1", "ANY").isValid());
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    model->releaseRows();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!model->indexForUID("AB1", "ANY").isValid());
    QVERIFY(!model->indexForUID("A1", QString()).isValid());
    // A list that is already empty is left alone: the reset count stays at 1.
    model->releaseRows();
    QCOMPARE(resets.size(), 1);
    // The view parameters outlive the release, so reading again needs no new list to be selected.
    model->reloadItems();
    QCOMPARE(treeText(model.get()), before);
    QVERIFY(model->indexForUID("AB1", "ANY").isValid());
}

// A target row is counted while the moving row is still in place, as in Qt's beginMoveRows().
// Moving 0 to 1 would therefore change nothing and is refused with false, whereas equal row
// numbers, such as 1 to 1, return true without a move.
void TestActionModelCore::movingRowsKeepsChildren()
{
    auto model = load(db, view("P-ALPHA"));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    const QModelIndex a1 = model->indexForUID("A1", QString());

    // A move to another parent is not made here, and says so.
    QVERIFY(!model->moveRowNoDB(QModelIndex(), 0, a1, 0));
    QVERIFY(model->moveRowNoDB(QModelIndex(), 1, QModelIndex(), 1));
    QCOMPARE(moved.count(), 0);

    // Down: row 0 placed before row 3 lands at row 2, with its subtree.
    QVERIFY(model->moveRowNoDB(QModelIndex(), 0, QModelIndex(), 3));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(treeText(model.get()), QStringLiteral("A7,A6,A1(A11(A111)),A2,#RC(A4,A12)"));
    // Up.
    QVERIFY(model->moveRowNoDB(QModelIndex(), 3, QModelIndex(), 0));
    // Before this move the order was A7, A6, A1, A2. Row 3 is A2 and goes to the front, and the
    // others shift down by one.
    QCOMPARE(treeText(model.get()), QStringLiteral("A2,A7,A6,A1(A11(A111)),#RC(A4,A12)"));
    // Onto its own place: refused by the views' rules.
    QVERIFY(!model->moveRowNoDB(QModelIndex(), 0, QModelIndex(), 1));
}

void TestActionModelCore::removingRowFromView()
{
    auto model = load(db, view("P-ALPHA"));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    const QModelIndex a1 = model->indexForUID("A1", QString());
    // Row 0 below A1 is A11, and its own subtask A111 goes with it. One removal signal covers
    // both.
    QVERIFY(model->removeRowFromView(0, a1));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(treeText(model.get()), QStringLiteral("A1,A7,A6,A2,#RC(A4,A12)"));
    // There is no row 99, yet the answer is true. The signal count, not the return value, tells
    // whether a row went away.
    QVERIFY(model->removeRowFromView(99, QModelIndex()));
    QCOMPARE(removed.count(), 1);
    // The stored tasks are untouched: the row leaves the view and not the table.
    QCOMPARE(TestDatabase::rowCount("aiitems"), 42);
}

void TestActionModelCore::projectAndContextReadHelpers()
{
    auto model = load(db, view(QString()));
    QCOMPARE(model->getProjectNameForProjectUID("GLOBAL INBOX", true), QStringLiteral("Inbox"));
    QCOMPARE(model->getProjectNameForProjectUID("GLOBAL DELETED", false), QStringLiteral("TRASH"));
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL PROJECT DASHBOARD", true), QStringLiteral("Dashboard"));
    // The same uid gives "Dashboard" with true and "Project Dashboard" with false, so callers must
    // pass the flag that fits the place where the name is shown.
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL PROJECT DASHBOARD", false), QStringLiteral("Project Dashboard"));
    QCOMPARE(model->getProjectNameForProjectUID("INTERNAL REVIEW NEXT STEPS", true), QStringLiteral("Next Actions"));
    // An empty name means that there is none to show, for this uid as well as for one that matches
    // no project.
    QCOMPARE(model->getProjectNameForProjectUID("GLOBAL REVIEW", true), QString());
    QCOMPARE(model->getProjectNameForProjectUID("P-ALPHA-C", true), QStringLiteral("Alpha C deleted"));
    QCOMPARE(model->getProjectNameForProjectUID("P'X", true), QString());

    QCOMPARE(model->getContextNameForContextUID("C-OLD"), QStringLiteral("Old"));
    QCOMPARE(model->getContextNameForContextUID("NONE"), QString());
    QCOMPARE(model->getSubcontextUIDListForContextUID("C-HOME", true), (QStringList{"C-ATTIC", "C-GARAGE"}));
    QCOMPARE(model->getSubcontextUIDListForContextUID("C-CYC-1", false), QStringList{"C-CYC-2"});

    // B4 is linked to C-HOME twice, once plainly and once with type "A". "ALL" returns both links
    // without merging them, while asking for one type gives one entry.
    QCOMPARE(model->getContextUIDListForActionUID("B4", "ALL"), (QStringList{"C-HOME", "C-HOME"}));
    QCOMPARE(model->getContextUIDListForActionUID("B4", ""), QStringList{"C-HOME"});
    QCOMPARE(model->getContextUIDListForActionUID("B4", "A"), QStringList{"C-HOME"});
    QCOMPARE(model->getContextUIDListForActionUID("A11", ""), QStringList{"C-HOME"}); // NULL type is plain
    QCOMPARE(model->getContextUIDListForActionUID("B3", "ALL"), QStringList());       // link removed
    QCOMPARE(model->getContextUIDListForActionUID("B7", "ALL"), QStringList());       // context removed

    // The priority comes back as stored. The task type "12" is answered with "0", as is the
    // security level, which this statement doesn't set.
    exec(db, "update aiprojects set task_type='12', task_priority=3, defaults_behaviour=2 where uid='P-BETA'");
    QCOMPARE(model->getDefaultTaskTypeForProjectUID("P-BETA"), QStringLiteral("0"));
    QCOMPARE(model->getDefaultTaskPriorityForProjectUID("P-BETA"), QStringLiteral("3"));
    QCOMPARE(model->getDefaultTaskSecurityLevelForProjectUID("P-BETA"), QStringLiteral("0"));
    QCOMPARE(model->getProjectDefaultsBehaviourForProjectUID("P-BETA"), 2);
    // An unknown project gives 0, so the caller can't tell it from a project that stores 0.
    QCOMPARE(model->getProjectDefaultsBehaviourForProjectUID("NONE"), 0);
}

namespace {

// The plain way to load a project tree: one statement per level, a task's
// subtasks loaded once per load.
QString levelByLevel(QSqlDatabase db, const QString &parent, int completedflag, int limit, const QString &order,
                     QSet<QString> &loaded)
{
    QString sql = QStringLiteral("select uid from aiitems where ");
    // Top-level tasks may store an empty or a NULL parent, so both are accepted. Below the top
    // level the parent's uid is bound as a parameter.
    sql += parent.isEmpty() ? QStringLiteral("(super_uid='' or super_uid is null)") : QStringLiteral("super_uid=:parent");
    sql += QStringLiteral(" and (deleted_flag=0 or deleted_flag is null)");
    // Flag 1 leaves completed tasks out; other values list them along with the open ones.
    if (completedflag == 1)
        sql += QStringLiteral(" and completed_dt is null");
    sql += QStringLiteral(" and aiprojects_uid='P-RND' and (protectionlevel <= 0 or protectionlevel is null) order by ") + order;
    // The limit belongs to this one statement, so it applies to each parent's children separately
    // and not to the tree as a whole. With -1 no limit is added.
    if (limit > 0)
        sql += QStringLiteral(" limit %1").arg(limit);
    QSqlQuery query(db);
    query.prepare(sql);
    if (!parent.isEmpty())
        query.bindValue(":parent", parent);
    query.exec();
    // The uids are collected before the function calls itself, so this level's order is settled
    // before the statements for deeper levels run.
    QStringList uids;
    while (query.next())
        uids << query.value(0).toString();

    QStringList parts;
    for (const QString &uid : uids) {
        QString text = uid;
        QSqlQuery count(db);
        // Counts all stored subtasks, without the filters used above. A task whose subtasks are
        // all filtered out is still entered in loaded.
        count.prepare(QStringLiteral("select count(*) from aiitems where super_uid=?"));
        count.addBindValue(uid);
        count.exec();
        // A task found in loaded is listed by its uid alone, so its subtasks are opened once per
        // tree. Only listed tasks are opened, which means that everything below a filtered task is
        // left out with it.
        if (count.next() && count.value(0).toInt() > 0 && !loaded.contains(uid)) {
            loaded.insert(uid);
            const QString children = levelByLevel(db, uid, completedflag, limit, order, loaded);
            // When the filters leave no children, no empty brackets are written.
            if (!children.isEmpty())
                text += "(" + children + ")";
        }
        parts << text;
    }
    return parts.join(",");
}

} // namespace

// A project's subtasks read for the whole list at once give the tree the
// level-by-level load gives, on a random project with deep subtrees.
void TestActionModelCore::wholeListSubtasksMatchLevelByLevel()
{
    // The fixed seed gives the same project on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
    QStringList uids;
    // One transaction covers all the inserts, because SQLite would otherwise commit each statement
    // by itself, which is much slower.
    db.transaction();
    for (int i = 0; i < 400; ++i) {
        const QString uid = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
        // 7 and 400 share no factor, so the 400 tasks get 400 different days and sorting by
        // creation date has no ties among them. Task 58, for example, gives 406 % 400 = 6.
        QVariantMap more{{"created_dt", at(-(i * 7 % 400), 9, 0)}};
        // Parents are drawn from earlier tasks only, so this loop makes no cycles. As a parent may
        // itself be a subtask, deep chains arise.
        if (!uids.isEmpty() && chance(55))
            more["super_uid"] = uids.at(int(rng() % uids.size()));
        if (chance(30))
            more["completed_dt"] = at(-1, 10, 0);
        if (chance(5))
            more["deleted_flag"] = 1;
        if (chance(5))
            more["protectionlevel"] = 3;
        // The name ends with the uid, so no two of these tasks have equal names and the order by
        // name is settled. About one in twenty goes to another project and has to be missing from
        // the tree.
        task(db, uid, chance(5) ? QStringLiteral("P-BETA") : QStringLiteral("P-RND"),
             QStringLiteral("Task %1").arg(int(rng() % 100000)) + uid, more);
        uids << uid;
    }
    // A cycle below a listed task.
    task(db, "RC1", "P-RND", "Cycle a", {{"super_uid", "R000"}});
    task(db, "RC2", "P-RND", "Cycle b", {{"super_uid", "RC1"}});
    exec(db, "update aiitems set super_uid='RC2' where uid='R000'");
    task(db, "RC0", "P-RND", "Cycle top");
    exec(db, "update aiitems set super_uid='RC0' where uid='RC1'");
    db.commit();

    // Each pair joins the model's sort number with the SQL order that is expected to give the same
    // sequence.
    const QList<QPair<int, QString>> orders = {{4, "upper(name) asc"}, {2, "created_dt desc"}};
    for (const auto &order : orders) {
        for (int completedflag : {1, 3}) {
            for (int limit : {-1, 2}) {
                auto model = load(db, view("P-RND").sort(order.first).done(completedflag).limit(limit).noRC());
                // Begins empty for each combination, as entries left from an earlier tree would
                // keep tasks from being opened.
                QSet<QString> loaded;
                // Open tasks get 'ZZZZZZ' in place of a date, which sorts above text that begins
                // with a digit. In descending order they come first, followed by the completed
                // tasks, latest first.
                const QString completedFirst = completedflag == 3 ? QStringLiteral("coalesce(completed_dt, 'ZZZZZZ') desc, ")
                                                                  : QString();
                const QString tree = treeText(model.get());
                QCOMPARE(tree, levelByLevel(db, QString(), completedflag, limit, completedFirst + order.second, loaded));
                // Makes sure the full trees have many branches, since two nearly flat trees could
                // agree by chance. With a limit of 2 per level that many can't be expected.
                if (limit < 0)
                    QVERIFY(tree.count(QLatin1Char('(')) > 30);
            }
        }
    }
}

void TestActionModelCore::notificationEventIsAMetaType()
{
    auto model = load(db, view(QString()));
    // Looks the type up by its name at run time, which succeeds only once it has been registered,
    // so the model is created first.
    QVERIFY(QMetaType::type("ActionModel::NotificationEvent") != QMetaType::UnknownType);
    ActionModel::NotificationEvent event;
    event.uid = "A1";
    event.reviewDateTime = local(0, 12, 0);
    // Passing the event through a variant checks that its fields survive the copying in both
    // directions.
    const QVariant boxed = QVariant::fromValue(event);
    const ActionModel::NotificationEvent copy = boxed.value<ActionModel::NotificationEvent>();
    QCOMPARE(copy.uid, QStringLiteral("A1"));
    QCOMPARE(copy.reviewDateTime, local(0, 12, 0));
    // A new event starts with an invalid start date, so one that was not set can be recognised.
    QVERIFY(!ActionModel::NotificationEvent().startDateTime.isValid());
}

// The generated moc source is included after this line because the Q_OBJECT class is declared in
// this source file and not in a header.
QUENMARK_TEST_MAIN(TestActionModelCore)
#include "tst_actionmodel_core.moc"
