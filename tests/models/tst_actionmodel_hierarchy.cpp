// Questions about one stored task: the subtask tests one level down over
// completed and deleted children, the descendant and ancestor walks (parent
// cycles end them), the drop test, and the field getters.
#include "TestEnvironment.h"

#include "TaskFixture.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"

#include <QtTest>
#include <memory>

using namespace TaskFixture;

// Checks what ActionModel answers about stored tasks when asked by uid. One database and one model
// are built in initTestCase and shared by the whole run; the tests write nothing, so their rows do
// not depend on one another. Qt Test pairs a _data function with the test of the same name and
// runs that test once per row. The expected lists depend on the fixture as a whole, so a task
// added below A1, H3 or the X1/X2 loop changes expectations in several tables.
class TestActionModelHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void subtaskTests_data();
    void subtaskTests();
    void descendants_data();
    void descendants();
    void ancestors_data();
    void ancestors();
    void dropTargetInSubtree_data();
    void dropTargetInSubtree();
    void htmlComment_data();
    void htmlComment();
    void fieldGetters();

private:
    QSqlDatabase db;
    std::unique_ptr<ActionModel> model;
};

void TestActionModelHierarchy::initTestCase()
{
    db = build();
    // H1: a completed child; H2: a deleted child; H3: a completed child with
    // an open grandchild; H4: a chain with an ancestor loop above it.
    task(db, "H1", "P-BETA", "Completed child parent");
    task(db, "H1C", "P-BETA", "Completed child", {{"super_uid", "H1"}, {"completed_dt", at(-1, 9, 0)}});
    task(db, "H2", "P-BETA", "Deleted child parent");
    task(db, "H2D", "P-BETA", "Deleted child", {{"super_uid", "H2"}, {"deleted_flag", 1}});
    task(db, "H3", "P-BETA", "Grandchild parent");
    task(db, "H3C", "P-BETA", "Completed middle", {{"super_uid", "H3"}, {"completed_dt", at(-1, 9, 0)}});
    task(db, "H3G", "P-BETA", "Open grandchild", {{"super_uid", "H3C"}});
    task(db, "H3D", "P-BETA", "Deleted middle", {{"super_uid", "H3"}, {"deleted_flag", 1}});
    task(db, "H3DG", "P-BETA", "Below deleted", {{"super_uid", "H3D"}});
    // Sits in another project than its parent, so the project filter has something to drop: H3's
    // list ends in H3O without a project and loses it with P-BETA.
    task(db, "H3O", "P-ALPHA", "Other project child", {{"super_uid", "H3"}});
    // X1 and X2 are each other's parent. H4 hangs below that loop without being part of it, so a
    // walk up from H4 enters a cycle that does not contain its start.
    task(db, "H4", "P-CYC", "Below a loop", {{"super_uid", "X1"}});
    task(db, "H4C", "P-CYC", "Two below a loop", {{"super_uid", "H4"}});
    // The markup characters and the line break show whether the text is escaped. Together with H6
    // and H7 this covers delegatedto as 0, 1 and not given; the value 1 goes with rich text.
    task(db, "H5", "P-BETA", "Plain comment", {{"comment", "first <line> & more\nsecond line"}, {"delegatedto", 0}});
    task(db, "H6", "P-BETA", "Rich comment", {{"comment", "<p>rich\ntext</p>"}, {"delegatedto", 1}});
    task(db, "H7", "P-BETA", "No flag comment", {{"comment", "a\nb"}});
    // Made after the rows are in place. The view is P-BETA, yet the tests also ask about P-ALPHA
    // and P-CYC tasks, so answers must not be limited to the view.
    model.reset(makeModel(db, view("P-BETA")));
}

void TestActionModelHierarchy::cleanupTestCase()
{
    // The model goes first because it was made over db, then the member handle, and the connection
    // is closed last, when neither uses it.
    model.reset();
    db = QSqlDatabase();
    TestDatabase::closeMaster();
    XAClock::setFixedNow(QDateTime());
}

void TestActionModelHierarchy::subtaskTests_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("any");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("undeleted");
    QTest::newRow("open and completed children") << "A1" << true << true << true;
    QTest::newRow("one completed child") << "H1" << true << false << true;
    // A deleted child still counts for the first test but for neither of the others, while H1's
    // completed child fails the open test alone.
    QTest::newRow("one deleted child") << "H2" << true << false << false;
    QTest::newRow("open grandchild below a completed child") << "H3C" << true << true << true;
    QTest::newRow("leaf") << "A111" << false << false << false;
    QTest::newRow("unknown uid") << "NONE" << false << false << false;
    // X3 is found as its own child here, although the descendant walk leaves it out and returns an
    // empty list for it.
    QTest::newRow("parent of itself") << "X3" << true << true << true;
}

void TestActionModelHierarchy::subtaskTests()
{
    QFETCH(QString, uid);
    QFETCH(bool, any);
    QFETCH(bool, open);
    QFETCH(bool, undeleted);
    QCOMPARE(model->hasSubtasks(uid), any);
    QCOMPARE(model->hasOpenSubtasks(uid), open);
    QCOMPARE(model->hasUndeletedSubtasks(uid), undeleted);
}

void TestActionModelHierarchy::descendants_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("depth first, completed included") << "A1" << "" << QStringList{"A11", "A111", "A12"};
    QTest::newRow("below completed and deleted children") << "H3" << ""
                                                         << QStringList{"H3C", "H3G", "H3D", "H3DG", "H3O"};
    QTest::newRow("one project only") << "H3" << "P-BETA" << QStringList{"H3C", "H3G", "H3D", "H3DG"};
    QTest::newRow("leaf") << "A111" << "" << QStringList();
    // X2 leads back to X1, the start, which is not listed. The walk goes on with X1's other child
    // H4 and then H4C.
    QTest::newRow("two-task cycle") << "X1" << "" << QStringList{"X2", "H4", "H4C"};
    QTest::newRow("self parent") << "X3" << "" << QStringList();
    QTest::newRow("section header: the project's tasks")
        << "INTERNAL SECTION HEADER" << "P-ALPHA-A" << QStringList{"AA1"};
    // Each task of the project is followed by its own descendants: X1 with X2, H4, H4C; X2 with
    // X1, H4, H4C; X3 alone; H4 with H4C; H4C alone. That makes 12 entries, repeats included.
    QTest::newRow("section header: every depth, each below its parent too")
        << "INTERNAL SECTION HEADER" << "P-CYC" << QStringList{"X1", "X2", "H4", "H4C", "X2", "X1", "H4", "H4C", "X3", "H4", "H4C", "H4C"};
}

void TestActionModelHierarchy::descendants()
{
    QFETCH(QString, uid);
    QFETCH(QString, project);
    QFETCH(QStringList, expected);
    QCOMPARE(model->getSubtasksUIDListForTaskUID(uid, project), expected);
}

void TestActionModelHierarchy::ancestors_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("top level") << "A1" << QStringList();
    QTest::newRow("three levels") << "A111" << QStringList{"A11", "A1"};
    QTest::newRow("completed ancestor") << "H3G" << QStringList{"H3C", "H3"};
    // Going up, the start is listed once when the loop returns to it, unlike in the descendant
    // walk.
    QTest::newRow("loop back") << "X1" << QStringList{"X2", "X1"};
    // After H4, X1 and X2 the next parent would be X1 again, and the repeat ends the walk.
    QTest::newRow("below a loop") << "H4C" << QStringList{"H4", "X1", "X2"};
    QTest::newRow("self parent") << "X3" << QStringList{"X3"};
    QTest::newRow("unknown") << "NONE" << QStringList();
}

void TestActionModelHierarchy::ancestors()
{
    QFETCH(QString, uid);
    QFETCH(QStringList, expected);
    QCOMPARE(model->supertaskListForUID(uid), expected);
    // Expected to be true just when the ancestor list has entries, so the table needs no column
    // for it.
    QCOMPARE(model->hasClosedSupertasks(uid), !expected.isEmpty());
}

void TestActionModelHierarchy::dropTargetInSubtree_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("inside");
    QTest::newRow("own grandchild") << "A1" << "A111" << true;
    QTest::newRow("itself, even unknown") << "NONE" << "NONE" << true;
    QTest::newRow("parent of the dropped task") << "A111" << "A1" << false;
    // The drop test does not climb past a completed or deleted parent: H3G stops at H3C and gives
    // false, although supertaskListForUID lists H3 for the same task.
    QTest::newRow("completed middle task") << "H3" << "H3G" << false;
    QTest::newRow("deleted middle task") << "H3" << "H3DG" << false;
    QTest::newRow("loop member") << "X2" << "X1" << true;
    // The climb from H4C enters the X1/X2 loop without meeting A1, so it has to end by itself and
    // answer false.
    QTest::newRow("loop, dropped task elsewhere") << "A1" << "H4C" << false;
    QTest::newRow("self loop, dropped task elsewhere") << "A1" << "X3" << false;
}

void TestActionModelHierarchy::dropTargetInSubtree()
{
    QFETCH(QString, dropped);
    QFETCH(QString, target);
    QFETCH(bool, inside);
    // The dragged task comes first and the task it is dropped on second; swapping them turns the
    // grandchild row A1/A111 around.
    QCOMPARE(model->isUIDSuperOfUID(dropped, target), inside);
}

void TestActionModelHierarchy::htmlComment_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("html");
    // A plain note in a paragraph that keeps its runs of spaces.
    QTest::newRow("plain text") << "H5"
                                << "<p style=\"white-space:pre-wrap;\">first &lt;line&gt; &amp; more<br />second line</p>";
    QTest::newRow("rich text unchanged") << "H6" << "<p>rich\ntext</p>";
    QTest::newRow("no flag") << "H7" << "<p style=\"white-space:pre-wrap;\">a<br />b</p>";
    // A missing task gives an empty text, not an empty paragraph.
    QTest::newRow("no row") << "NONE" << "";
}

void TestActionModelHierarchy::htmlComment()
{
    QFETCH(QString, uid);
    QFETCH(QString, html);
    QCOMPARE(model->getItemHTMLCommentForItemUID(uid), html);
}

void TestActionModelHierarchy::fieldGetters()
{
    QCOMPARE(model->getItemNameForItemUID("B9"), QString("Beta's quote"));
    QCOMPARE(model->getProjectUIDForActionUID("AA1"), QString("P-ALPHA-A"));
    QCOMPARE(model->getSuperUIDForActionUID("A111"), QString("A11"));
    // QString compares null and empty as equal, so this and the other QString() checks accept
    // either.
    QCOMPARE(model->getSuperUIDForActionUID("A1"), QString());
    QCOMPARE(model->getCreationDateForItemUID("A1"), at(-20, 9, 0));
    QCOMPARE(model->getReviewDateForItemUID("A2"), at(1, 9, 0));
    QCOMPARE(model->getReviewDateForItemUID("A6"), QString());
    QCOMPARE(model->getDueDateForItemUID("A2"), at(2, 18, 0));
    QCOMPARE(model->getDurationForItemUID("B5"), QString("30"));
    QCOMPARE(model->getItemNameForItemUID("NONE"), QString());
    QCOMPARE(model->superUIDList().size(), 1);
}

QUENMARK_TEST_MAIN(TestActionModelHierarchy)
#include "tst_actionmodel_hierarchy.moc"
