// The tree item classes: child and column access in and out of range,
// unlinking, insertion positions and ownership (run under AddressSanitizer
// too, where a leak or double free fails the test).
#include "TestEnvironment.h"

#include "core/ActionItem.h"
#include "core/ContextItem.h"
#include "core/PickerItem.h"
#include "core/ProgressItem.h"
#include "core/ProjectItem.h"
#include "core/SubtasksItem.h"
#include "core/TemplateItem.h"

#include <QtTest>

namespace {

// Counts live values of one kind, to show that deleting the root frees the
// whole tree exactly once.
struct LiveCounter
{
    // Static, so one count covers every copy wherever it is held. A tree that starts and ends at 0
    // has matched each construction with one destruction; a leaked value leaves the count above 0,
    // a second destruction takes it below.
    static int live;
    LiveCounter() { ++live; }
    // Copies have to count as well, because fromValue copies its argument: the temporary makes 1,
    // the copy inside the QVariant 2, and the end of the temporary brings it back to 1.
    LiveCounter(const LiveCounter &) { ++live; }
    ~LiveCounter() { --live; }
};
int LiveCounter::live = 0;

} // namespace

// Lets QVariant hold the type. The macro specialises a Qt template at global scope, so the unnamed
// namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(LiveCounter)

namespace {

QList<QVariant> row(const QString &title)
{
    return {title, 42, QVariant::fromValue(LiveCounter())};
}

// Builds parent -> n children (each with n children) using the loaders' two
// steps: construct with the parent, then append.
template <class Item>
Item *buildTree(int n)
{
    // The root gets two headings and no LiveCounter, so only its descendants show in the live
    // count: n + n * n of them, or 12 for n = 3.
    Item *root = new Item({QStringLiteral("Title"), QStringLiteral("Count")}, nullptr);
    for (int i = 0; i < n; ++i) {
        // The constructor argument sets just the link to the parent; the parent lists the child
        // through appendChild. If the constructor listed it too, checkBasics would find six
        // children instead of three.
        Item *child = new Item(row(QStringLiteral("c%1").arg(i)), root);
        root->appendChild(child);
        for (int j = 0; j < n; ++j) {
            Item *grandChild = new Item(row(QStringLiteral("c%1.%2").arg(i).arg(j)), child);
            child->appendChild(grandChild);
        }
    }
    return root;
}

} // namespace

// QTest runs the slots in the order they are declared. deletingRootFreesEverything expects a live
// count of 0 when it begins, so the tests before it have to free their trees.
class TestTreeItems : public QObject
{
    Q_OBJECT

private slots:
    void sameBehaviourForEveryClass();
    void outOfRangeAccess_data();
    void outOfRangeAccess();
    void setDataOutsideColumnsIsIgnored_data();
    void setDataOutsideColumnsIsIgnored();
    void rowOfRemovedChild();
    void removeChildRemovesFirstOccurrenceOnly();
    void insertChildPositions_data();
    void insertChildPositions();
    void deletingRootFreesEverything();
    void deletingSubtreeAfterRemove();
};

// The seven classes share these calls, and child() and parent() return the class's own type. A
// failed comparison returns from this helper only, so the caller goes on with the next class.
template <class Item>
static void checkBasics()
{
    Item *root = buildTree<Item>(3);
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->columnCount(), 2);
    // A root has no parent to look itself up in and answers 0, like a first child. -1 is the
    // answer for an item its parent no longer lists, see rowOfRemovedChild.
    QCOMPARE(root->row(), 0);
    QCOMPARE(root->parent(), nullptr);
    Item *second = root->child(1);
    QVERIFY(second);
    QCOMPARE(second->parent(), root);
    QCOMPARE(second->row(), 1);
    QCOMPARE(second->data(0).toString(), QStringLiteral("c1"));
    QCOMPARE(second->child(2)->data(0).toString(), QStringLiteral("c1.2"));
    QCOMPARE(second->child(2)->row(), 2);
    second->setData(1, 7);
    QCOMPARE(second->data(1).toInt(), 7);
    delete root;
}

void TestTreeItems::sameBehaviourForEveryClass()
{
    checkBasics<ActionItem>();
    checkBasics<ProjectItem>();
    checkBasics<ContextItem>();
    checkBasics<SubtasksItem>();
    checkBasics<ProgressItem>();
    checkBasics<TemplateItem>();
    checkBasics<PickerItem>();
    QCOMPARE(LiveCounter::live, 0);
}

void TestTreeItems::outOfRangeAccess_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("minus one") << -1;
    QTest::newRow("count") << 3;
    QTest::newRow("far") << 1000;
    QTest::newRow("int min") << std::numeric_limits<int>::min();
}

void TestTreeItems::outOfRangeAccess()
{
    QFETCH(int, index);
    QScopedPointer<ActionItem> root(buildTree<ActionItem>(3));
    // One index serves both lookups: root has three children and this child three columns, so 3 is
    // one past the end for either. The root itself has two columns only.
    ActionItem *item = root->child(0);
    QCOMPARE(root->child(index), nullptr);
    QCOMPARE(item->columnCount(), 3);
    QVERIFY(!item->data(index).isValid());
}

void TestTreeItems::setDataOutsideColumnsIsIgnored_data()
{
    outOfRangeAccess_data();
}

void TestTreeItems::setDataOutsideColumnsIsIgnored()
{
    QFETCH(int, index);
    ProjectItem item({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, nullptr);
    item.setData(index, QStringLiteral("x"));
    QCOMPARE(item.columnCount(), 3);
    QCOMPARE(item.data(0).toString(), QStringLiteral("a"));
    QCOMPARE(item.data(1).toString(), QStringLiteral("b"));
    QCOMPARE(item.data(2).toString(), QStringLiteral("c"));
}

void TestTreeItems::rowOfRemovedChild()
{
    QScopedPointer<ContextItem> root(buildTree<ContextItem>(3));
    ContextItem *middle = root->child(1);
    ContextItem *last = root->child(2);
    root->removeChild(middle);
    QCOMPARE(root->childCount(), 2);
    // The link to the parent is still set, but the parent's list no longer holds the item, so its
    // position is -1.
    QCOMPARE(middle->row(), -1);
    QCOMPARE(middle->parent(), root.data());
    QCOMPARE(last->row(), 1);
    // Unlinked, not deleted: its own subtree is intact and the caller frees it.
    QCOMPARE(middle->childCount(), 3);
    delete middle;
}

void TestTreeItems::removeChildRemovesFirstOccurrenceOnly()
{
    SubtasksItem root({QStringLiteral("Title")}, nullptr);
    SubtasksItem *a = new SubtasksItem({QStringLiteral("a")}, &root);
    SubtasksItem *b = new SubtasksItem({QStringLiteral("b")}, &root);
    root.appendChild(a);
    root.appendChild(b);
    // The list is now a, b, a. Removing one entry leaves b, a, with each item listed once, so
    // root's destructor frees each of them once.
    root.appendChild(a);
    root.removeChild(a);
    QCOMPARE(root.childCount(), 2);
    QCOMPARE(root.child(0), b);
    QCOMPARE(root.child(1), a);
    QCOMPARE(a->row(), 1);
}

void TestTreeItems::insertChildPositions_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("expectedRow");

    QTest::newRow("empty at 0") << 0 << 0 << 0;
    QTest::newRow("at count appends") << 3 << 3 << 3;
    QTest::newRow("at 0 prepends") << 3 << 0 << 0;
    QTest::newRow("middle") << 3 << 2 << 2;
    // Rows outside the list are clamped to its ends: with three children, 9 becomes 3 and, in the
    // next row, -4 becomes 0.
    QTest::newRow("past end appends") << 3 << 9 << 3;
    QTest::newRow("negative prepends") << 3 << -4 << 0;
    QTest::newRow("negative on empty") << 0 << -1 << 0;
}

void TestTreeItems::insertChildPositions()
{
    QFETCH(int, existing);
    QFETCH(int, row);
    QFETCH(int, expectedRow);

    QScopedPointer<ActionItem> root(new ActionItem({QStringLiteral("Title")}, nullptr));
    for (int i = 0; i < existing; ++i)
        root->appendChild(new ActionItem({QStringLiteral("c%1").arg(i)}, root.data()));

    ActionItem *inserted = new ActionItem({QStringLiteral("new")}, root.data());
    root->insertChild(row, inserted);
    QCOMPARE(root->childCount(), existing + 1);
    QCOMPARE(root->child(expectedRow), inserted);
    QCOMPARE(inserted->row(), expectedRow);
    // The others keep their order around it.
    int other = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        if (i == expectedRow)
            continue;
        // The counter moves on only for the older children. With the new item at row 2 the list is
        // c0, c1, new, c2, and c0, c1, c2 are compared.
        QCOMPARE(root->child(i)->data(0).toString(), QStringLiteral("c%1").arg(other++));
    }
}

void TestTreeItems::deletingRootFreesEverything()
{
    QCOMPARE(LiveCounter::live, 0);
    ActionItem *root = buildTree<ActionItem>(20);
    QCOMPARE(LiveCounter::live, 20 + 20 * 20);
    // Deep chain as well: the recursive destructor walks it.
    ActionItem *tip = root->child(0);
    // The first step adds to a child that already has 20 children; each later tip starts empty.
    // The 200 extra rows raise the count from 420 to 620.
    for (int depth = 0; depth < 200; ++depth) {
        ActionItem *next = new ActionItem(row(QStringLiteral("deep")), tip);
        tip->insertChild(tip->childCount(), next);
        tip = next;
    }
    QCOMPARE(LiveCounter::live, 20 + 20 * 20 + 200);
    delete root;
    QCOMPARE(LiveCounter::live, 0);
}

void TestTreeItems::deletingSubtreeAfterRemove()
{
    ProjectItem *root = buildTree<ProjectItem>(4);
    ProjectItem *detached = root->child(2);
    root->removeChild(detached);
    delete root;
    // Of 20 rows, root took three children and their twelve; the unlinked child and its own four
    // remain. removeChild leaves the parent link in place, as rowOfRemovedChild shows for
    // ContextItem, so from here on detached is only deleted, not asked for its parent or row.
    QCOMPARE(LiveCounter::live, 1 + 4);
    delete detached;
    QCOMPARE(LiveCounter::live, 0);
}

QUENMARK_TEST_MAIN(TestTreeItems)
#include "tst_treeitems.moc"
