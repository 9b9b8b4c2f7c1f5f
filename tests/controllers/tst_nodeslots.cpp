// A long list in the work area: every row has a slot, nodes are made only
// near the viewport or when asked for, and what they show and where they
// stand is what a node made for every row shows.
#include "AIActionMapWidgetTestAccess.h"
#include "TestEnvironment.h"
#include "WorkAreaWindow.h"
#include "../models/TaskFixture.h"
#include "../models/LibraryFixture.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "models/XAStatisticsCountReader.h"
#include "ui/XAGraphicsLineItem.h"

#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QSettings>
#include <QSqlQuery>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QJSValue>
#include <QtTest>
#include <QQuickItemGrabResult>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>

namespace {
const int kTasks = 300;

QString uidOf(int i)
{
    return QStringLiteral("N-%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Task uids in the model's row order (depth first).
void modelOrder(const QAbstractItemModel *m, const QModelIndex &parent, QStringList &out)
{
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        out << i.sibling(r, 2).data().toString();
        modelOrder(m, i, out);
    }
}
} // namespace

class TestNodeSlots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void rowsGetNodesNearTheViewOnly();
    void nodesMadeLaterStandWhereAllNodesStand_data();
    void nodesMadeLaterStandWhereAllNodesStand();
    void diagramCardsDoNotOverlap_data();
    void diagramCardsDoNotOverlap();
    void scrollingMakesAndFreesNodes();
    void askedRowsGetTheirNodeAtOnce();
    void selectionReachesRowsWithoutNodes();
    void reusedNodesShowOnlyTheirNewRow();
    void tasksStoredWithAnotherTypeAreTaskRows();
    void rowsWithoutNodesKeepTheirUIDsWhenTheirItemsGo();
    void smallScrollStepsShowEveryRowInView();
    void rowsJustBeyondTheViewAreMadeAhead();
    void rowsAreLaidOutWhenTheirNodeIsMade();
    void aFormerCurrentRowsNodeGoesOnceFarAway();
    void nodesOfTheLastSceneShowTheNext_data();
    void nodesOfTheLastSceneShowTheNext();
    void listRootKeptForTheNextList_data();
    void listRootKeptForTheNextList();
    void rowsGoBetweenListsAndPanels_data();
    void rowsGoBetweenListsAndPanels();
    void rowsOfAListAndTheDashboardTakeBackTheirOwn();
    void panelsOfTheLastDashboardShowTheNext();
    void rowsTakenBackShowTheirRowAsItIsNow_data();
    void rowsTakenBackShowTheirRowAsItIsNow();
    void sceneKeepsItsExtentWhenTheWindowChangesSize_data();
    void sceneKeepsItsExtentWhenTheWindowChangesSize();

private:
    AIActionMapWidget *map() const { return _dock->mapWidget(); }
    void scrollTo(qreal y);
    // Whether a render thread syncs the window's frames (Qt's threaded
    // loop; the suite runs these tests with either loop).
    bool syncsOnRenderThread();
    // The work area's rows as drawn (the scroll bars, which fade, left out).
    QImage rowsImage() const;
    static int differingPixels(const QImage &a, const QImage &b);
    static void compareWithFreshRows(const QMap<QString, QString> &shown, const QImage &shownImage,
                                     const QMap<QString, QString> &fresh, const QImage &freshImage);
    // Shows P-LONG as a list (with a preview line), as a matrix, or the
    // dashboard (of P-LONG and the flagged tasks).
    void showView(int style, bool preview);
    QSqlDatabase _db;
    QQmlApplicationEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    AIActionDockWidget *_dock = nullptr;
};

void TestNodeSlots::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    _db = TaskFixture::build();
    using namespace TaskFixture;
    project(_db, "P-LONG", "Long list");
    context(_db, "C-CALL", "Calls");
    context(_db, "C-DESK", "Desk");
    // Every tenth task has two subtasks; every seventh a note (a preview
    // line in the styles that show one).
    for (int i = 0; i < kTasks; ++i) {
        QVariantMap extra;
        if (i % 5 == 1)
            extra.insert("review_dt", TaskFixture::at(i % 20 - 10, 9, 0));
        if (i % 9 == 4)
            extra.insert("flagged", 1);
        if (i % 7 == 3)
            extra.insert("comment", i % 2 ? QStringLiteral("A short note")
                                          : QStringLiteral("A longer note that goes on and on about what is to "
                                                           "be done, why, by whom and until when, so that it "
                                                           "wraps in a narrow row"));
        task(_db, uidOf(i), "P-LONG", QStringLiteral("Task %1").arg(i), extra);
        // Pills on every fourth task (one or two).
        if (i % 4 == 0) {
            link(_db, uidOf(i) + "-L1", uidOf(i), "C-CALL", "R");
            if (i % 8 == 0)
                link(_db, uidOf(i) + "-L2", uidOf(i), "C-DESK", QVariant());
        }
        if (i % 10 == 0)
            for (int k = 0; k < 2; ++k)
                task(_db, uidOf(i) + QStringLiteral("-%1").arg(k), "P-LONG", QStringLiteral("Sub %1 of %2").arg(k).arg(i),
                     {{"super_uid", uidOf(i)}});
    }
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    _dock = new AIActionDockWidget(_db, this);
    WorkAreaWindow::open(_engine, _window, _dock, this, QSize(1000, 700), QStringLiteral("#f4f5f7"));
}

void TestNodeSlots::cleanupTestCase()
{
    XAQMLHelper::setResponder(nullptr);
    WorkAreaWindow::close(_engine, _dock);
}

void TestNodeSlots::init()
{
    _dock->reloadItemsBySelection("P-LONG", true, 0);
    _dock->viewAsList();
    scrollTo(0);
}

void TestNodeSlots::scrollTo(qreal y)
{
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    QVERIFY(flick);
    QMetaObject::invokeMethod(flick, "mapSetY", Q_ARG(QVariant, QVariant(y)));
    // The band's rows beyond the view follow once the view stood still.
    QTest::qWait(120);
    QTRY_VERIFY(!AIActionMapWidgetTestAccess::bandFillPending(map()));
}

bool TestNodeSlots::syncsOnRenderThread()
{
    std::atomic<bool> renderThread{false}, synced{false};
    const QMetaObject::Connection watch = connect(_window, &QQuickWindow::beforeSynchronizing, _window, [&]() {
        renderThread = QThread::currentThread() != qApp->thread();
        synced = true;
    }, Qt::DirectConnection);
    _window->update();
    const bool seen = QTest::qWaitFor([&]() { return bool(synced); }, 60000);
    disconnect(watch);
    return seen && renderThread;
}

QImage TestNodeSlots::rowsImage() const
{
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    if (!flick)
        return QImage();
    const QSharedPointer<QQuickItemGrabResult> grab = flick->grabToImage();
    if (!grab)
        return QImage();
    QSignalSpy ready(grab.data(), &QQuickItemGrabResult::ready);
    if (!ready.wait(60000))
        return QImage();
    const QImage image = grab->image();
    return image.copy(0, 0, image.width() - 20, image.height() - 20);
}

int TestNodeSlots::differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

void TestNodeSlots::rowsGetNodesNearTheViewOnly()
{
    QStringList order;
    modelOrder(_dock->model(), QModelIndex(), order);
    QCOMPARE(map()->nodeCount(), order.size() + 1);
    // Every row is there in the model's order, node or not.
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(i + 1), order.at(i));
    const int made = map()->madeNodes().size();
    QVERIFY2(made > 10 && made < order.size() / 3, qPrintable(QString::number(made)));
    // Rows stand below each other without gaps or overlaps.
    const QVector<int> g = map()->look()->geometryValues();
    for (int i = 2; i < map()->nodeCount(); ++i)
        QCOMPARE(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i).y(), AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i - 1).y() + AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i - 1).height() + g.at(5));
}

void TestNodeSlots::nodesMadeLaterStandWhereAllNodesStand_data()
{
    QTest::addColumn<int>("previewLines");
    QTest::newRow("no preview") << 0;
    QTest::newRow("two preview lines") << 2;
}

void TestNodeSlots::nodesMadeLaterStandWhereAllNodesStand()
{
    QFETCH(int, previewLines);
    map()->setNumberOfPreviewLines(previewLines);
    _dock->reloadItemsBySelection("P-LONG", true, 0);
    scrollTo(0);
    // Make every node: the rows keep their order and uids, stand below
    // each other as made, and show their own row.
    const QList<QQuickItem *> all = map()->nodes();
    QCOMPARE(all.size(), map()->nodeCount());
    const QVector<int> g = map()->look()->geometryValues();
    for (int i = 1; i < all.size(); ++i) {
        QQuickItem *n = all.at(i);
        QCOMPARE(n->property("itemUID").toString(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(i));
        QCOMPARE(QRect(int(n->x()), int(n->y()), int(n->width()), int(n->height())), AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i));
        const QModelIndex index = AIActionMapWidgetTestAccess::rows(map())->nodeIndexAt(i);
        QCOMPARE(n->property("itemTitle").toString(), index.sibling(index.row(), 0).data().toString());
        if (i >= 2)
            QCOMPARE(int(n->y()), int(all.at(i - 1)->y() + all.at(i - 1)->height()) + g.at(5));
    }
    // The container holds the last row.
    QQuickItem *container = map()->findSceneItem("mapContainer");
    QVERIFY(container->height() >= all.last()->y() + all.last()->height());
    map()->setNumberOfPreviewLines(0);
}

void TestNodeSlots::diagramCardsDoNotOverlap_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("previewLines");
    for (int lines : {0, 1, 2, 5}) {
        QTest::addRow("mind map, %d preview lines", lines) << int(AIActionMapWidget::XA_MapStyle_LRDiagram) << lines;
        QTest::addRow("work breakdown, %d preview lines", lines) << int(AIActionMapWidget::XA_MapStyle_WBS) << lines;
    }
}

void TestNodeSlots::diagramCardsDoNotOverlap()
{
    // A card whose note preview makes it taller than the nominal row keeps
    // its whole note in view: no card covers another, as made, and each
    // stands where the layout put its row.
    QFETCH(int, style);
    QFETCH(int, previewLines);
    map()->setMapStyle(AIActionMapWidget::XA_MapStyles(style), false);
    map()->setNumberOfPreviewLines(previewLines);
    map()->setModel(_dock->model(), false);
    QCOMPARE(map()->numberOfPreviewLines(), previewLines);
    scrollTo(0);
    const QList<QQuickItem *> all = map()->nodes();
    QCOMPARE(all.size(), map()->nodeCount());
    QVector<QRect> cards;
    int tall = 0;
    for (int i = 1; i < all.size(); ++i) {
        QQuickItem *n = all.at(i);
        const QRect card(int(n->x()), int(n->y()), int(n->width()), int(n->height()));
        QCOMPARE(card, AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i));
        tall += n->property("showPreview").toBool() ? 1 : 0;
        cards << card;
    }
    QCOMPARE(tall > 0, previewLines > 0);
    for (int i = 0; i < cards.size(); ++i)
        for (int j = i + 1; j < cards.size(); ++j)
            QVERIFY2(!cards.at(i).intersects(cards.at(j)),
                     qPrintable(QStringLiteral("%1 (%2,%3 %4x%5) covers %6 (%7,%8 %9x%10)")
                                    .arg(all.at(i + 1)->property("itemTitle").toString())
                                    .arg(cards.at(i).x()).arg(cards.at(i).y()).arg(cards.at(i).width()).arg(cards.at(i).height())
                                    .arg(all.at(j + 1)->property("itemTitle").toString())
                                    .arg(cards.at(j).x()).arg(cards.at(j).y()).arg(cards.at(j).width())
                                    .arg(cards.at(j).height())));
    // The scene holds the last card.
    QQuickItem *container = map()->findSceneItem("mapContainer");
    int bottom = 0;
    for (const QRect &card : qAsConst(cards))
        bottom = qMax(bottom, card.bottom());
    QVERIFY(container->height() > bottom);
    map()->setNumberOfPreviewLines(0);
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
}

void TestNodeSlots::scrollingMakesAndFreesNodes()
{
    const int middle = map()->nodeCount() / 2;
    const QRect box = AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(middle);
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(middle));
    scrollTo(box.y());
    QQuickItem *n = AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(middle);
    QVERIFY(n);
    QVERIFY(n->isVisible());
    QCOMPARE(n->property("itemUID").toString(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(middle));
    // The first rows are far above now: their nodes are gone.
    QTRY_VERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(2));
    // Back at the top they are made again.
    scrollTo(0);
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(2));
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(2)->isVisible());
}

void TestNodeSlots::askedRowsGetTheirNodeAtOnce()
{
    const int last = map()->nodeCount() - 1;
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(last));
    const QString uid = AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(last);
    QQuickItem *n = map()->nodeForUID(uid);
    QVERIFY(n);
    QCOMPARE(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(last), n);
    QCOMPARE(n->property("itemUID").toString(), uid);
    QCOMPARE(QRect(int(n->x()), int(n->y()), int(n->width()), int(n->height())), AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(last));
    // Selecting it by uid makes it current; the current row keeps its node
    // when the view moves away.
    map()->selectItemByUID(uid, false);
    QTRY_COMPARE(map()->currentUID(), uid);
    QCOMPARE(map()->currentItem(), n);
    // In view it shows the selection (a hidden node's look reads as off).
    scrollTo(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(last).y());
    QCOMPARE(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(last), n);
    QTRY_VERIFY(n->property("isSelected").toBool());
    scrollTo(0);
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(last));
    // Keys walk from the current row into rows without nodes.
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(map()->nodeCount() / 2), false);
    QTest::qWait(20);
    map()->keysDownPressed();
    QTRY_COMPARE(map()->currentUID(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(map()->nodeCount() / 2 + 1));
    QVERIFY(map()->currentItem());
    QCOMPARE(map()->currentItem()->property("itemUID").toString(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(map()->nodeCount() / 2 + 1));
}

void TestNodeSlots::selectionReachesRowsWithoutNodes()
{
    // Select all: every row is selected, nodes or not; a node made later
    // shows it.
    map()->selectAll();
    QStringList order;
    modelOrder(_dock->model(), QModelIndex(), order);
    QCOMPARE(map()->selectionCount(), order.size());
    const int far = map()->nodeCount() - 3;
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(far));
    scrollTo(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(far).y());
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(far));
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(far)->property("isSelected").toBool());
    // A Shift click from the first row to a far one selects the range
    // between, rows without nodes included.
    scrollTo(0);
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(1), false);
    const int to = map()->nodeCount() / 2;
    QQuickItem *target = AIActionMapWidgetTestAccess::rows(map())->nodeAt(to);
    QVERIFY(target);
    map()->changeSelectionByIndex(QString(), map()->indexForNode(target), Qt::ShiftModifier, QString(), nullptr);
    QCOMPARE(map()->selectionCount(), to);
}

// What a row's node shows, for comparing nodes row for row.
static QString nodeState(QQuickItem *n)
{
    QStringList parts;
    for (const char *name : {"itemUID", "itemTitle", "itemCompleted", "itemHasChildren", "itemIsCollapsed",
                             "itemNotePreview", "itemReviewDTS", "itemReviewDayIndex", "itemReviewYear", "itemFlag",
                             "itemProjectName", "isSelected", "isEditing", "_itemLevel", "contextPillCount",
                             "showDragOverMarker"})
        parts << QString::fromLatin1(name) + "=" + n->property(name).toString();
    parts << QStringLiteral("box=%1,%2,%3,%4").arg(n->x()).arg(n->y()).arg(n->width()).arg(n->height());
    QStringList pills;
    if (QQuickItem *rect = n->findChild<QQuickItem *>("contextPillRect"))
        for (QQuickItem *pill : rect->childItems())
            if (!pill->objectName().isEmpty())   // spare pills, kept hidden, carry no name
                pills << pill->property("pillType").toString() + ":" + pill->property("pillSubject").toString();
    parts << QStringLiteral("pills=") + pills.join(QLatin1Char(','));
    parts << QStringLiteral("enabled=%1 visible=%2").arg(n->isEnabled()).arg(n->isVisible());
    return parts.join(QLatin1Char(' '));
}

void TestNodeSlots::reusedNodesShowOnlyTheirNewRow()
{
    // Nodes of far rows are taken for rows coming into view: scroll down
    // the whole list with a row selected near the top, then compare every
    // node at the end with the nodes of a fresh scene there.
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(3), false);
    QTest::qWait(20);
    QSet<QQuickItem *> first;
    for (QQuickItem *n : map()->madeNodes())
        first.insert(n);
    const int end = AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(map()->nodeCount() - 1).y();
    for (int y = 0; y < end; y += 300)
        scrollTo(y);
    scrollTo(end);
    QMap<QString, QString> reused;
    for (QQuickItem *n : map()->madeNodes())
        if (n->isVisible() && n->property("_itemLevel").toInt() >= 1)
            reused.insert(n->property("itemUID").toString(), nodeState(n));
    QVERIFY(reused.size() > 10);
    int taken = 0;
    for (QQuickItem *n : map()->madeNodes())
        if (first.contains(n) && n->isVisible())
            ++taken;
    QVERIFY2(taken > 0, "no node of the first rows shows a row at the end");
    map()->clearSelection();
    _dock->reloadItemsBySelection("P-LONG", true, 0);
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(3), false);
    QTest::qWait(20);
    scrollTo(end);
    QMap<QString, QString> fresh;
    for (QQuickItem *n : map()->madeNodes())
        if (n->isVisible() && n->property("_itemLevel").toInt() >= 1)
            fresh.insert(n->property("itemUID").toString(), nodeState(n));
    QCOMPARE(reused.keys(), fresh.keys());
    for (const QString &uid : reused.keys())
        QCOMPARE(reused.value(uid), fresh.value(uid));
}

void TestNodeSlots::tasksStoredWithAnotherTypeAreTaskRows()
{
    // Tasks stored with another Type than empty (as from a partner or an
    // import; not "I", a section) are task rows: they show their values,
    // far down the list too, and take the selection and the keys.
    QSqlQuery q(_db);
    QVERIFY(q.exec("update aiitems set type='A' where aiprojects_uid='P-LONG'"));
    _dock->reloadItemsBySelection("P-LONG", true, 0);
    scrollTo(0);
    const int far = map()->nodeCount() - 2;
    for (int position : {1, 2, far}) {
        QQuickItem *n = AIActionMapWidgetTestAccess::rows(map())->nodeAt(position);
        QVERIFY(n);
        const QModelIndex index = AIActionMapWidgetTestAccess::rows(map())->nodeIndexAt(position);
        QCOMPARE(n->property("itemTitle").toString(), index.sibling(index.row(), 0).data().toString());
        QVERIFY(!n->property("itemTitle").toString().isEmpty());
        QCOMPARE(n->property("itemType").toString(), QString());
        QCOMPARE(n->property("_itemIsSectionHeader").toBool(), false);
    }
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(1), false);
    QTRY_VERIFY(AIActionMapWidgetTestAccess::rows(map())->nodeAt(1)->property("isSelected").toBool());
    map()->keysDownPressed();
    QTRY_COMPARE(map()->currentUID(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(2));
    QTRY_VERIFY(AIActionMapWidgetTestAccess::rows(map())->nodeAt(2)->property("isSelected").toBool());
    map()->clearSelection();
    QVERIFY(q.exec("update aiitems set type=null where aiprojects_uid='P-LONG'"));
    _dock->reloadItemsBySelection("P-LONG", true, 0);
}

void TestNodeSlots::rowsWithoutNodesKeepTheirUIDsWhenTheirItemsGo()
{
    // A row without a node reads its uid and project from the row's values
    // (not copied into its slot): when the model's rows go before the
    // rebuild that follows, the slots still read them, and the uid no
    // longer finds a row.
    WorkAreaNodeSlots *rows = AIActionMapWidgetTestAccess::rows(map());
    const int far = map()->nodeCount() - 2;
    QVERIFY(!rows->madeNodeAt(far));
    const QString uid = rows->nodeUIDAt(far);
    const QString project = rows->nodeProjectUIDAt(far);
    QVERIFY(uid.startsWith(QLatin1String("N-")));
    QCOMPARE(project, QStringLiteral("P-LONG"));
    ActionModel *model = _dock->model();
    QVERIFY(model->indexForUID(uid, project).isValid());
    QVERIFY(model->removeRows(0, model->rowCount()));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(rows->nodeUIDAt(far), uid);
    QCOMPARE(rows->nodeProjectUIDAt(far), project);
    QVERIFY(!rows->indexForNodeAt(far).isValid());
    QSqlQuery q(_db);
    QVERIFY(q.exec("update aiitems set deleted_flag=null, deleted_dt=null where aiprojects_uid='P-LONG'"));
}

void TestNodeSlots::smallScrollStepsShowEveryRowInView()
{
    // Scrolled by a small step a frame, as a wheel or a flick does: after
    // every step each row in the view has a shown node of its own row, rows
    // beyond the band none shown, and the nodes equal a fresh scene's.
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    const qreal viewHeight = flick->height();
    const int end = int(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(map()->nodeCount() - 1).y() - viewHeight);
    for (int y = 0; y < end; y += 37) {
        QMetaObject::invokeMethod(flick, "mapSetY", Q_ARG(QVariant, QVariant(y)));
        QTest::qWait(y % 370 == 0 ? 60 : 5);
        for (int i = 1; i < map()->nodeCount(); ++i) {
            const QRect box = AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i);
            QQuickItem *n = AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(i);
            const bool inView = box.y() + box.height() > y && box.y() < y + viewHeight;
            if (inView) {
                QVERIFY2(n && n->isVisible(), qPrintable(QStringLiteral("row %1 at %2 (view %3)").arg(i).arg(box.y()).arg(y)));
                QCOMPARE(n->property("itemUID").toString(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(i));
                QCOMPARE(int(n->y()), box.y());
            } else if (n && (box.y() > y + 2 * viewHeight || box.y() + box.height() < y - viewHeight)) {
                QVERIFY2(!n->isVisible(), qPrintable(QStringLiteral("row %1 shown far from the view").arg(i)));
            }
        }
    }
    QMap<QString, QString> scrolled;
    for (QQuickItem *n : map()->madeNodes())
        if (n->isVisible() && n->property("_itemLevel").toInt() >= 1)
            scrolled.insert(n->property("itemUID").toString(), nodeState(n));
    _dock->reloadItemsBySelection("P-LONG", true, 0);
    scrollTo(end - end % 37);
    QMap<QString, QString> fresh;
    for (QQuickItem *n : map()->madeNodes())
        if (n->isVisible() && n->property("_itemLevel").toInt() >= 1)
            fresh.insert(n->property("itemUID").toString(), nodeState(n));
    QVERIFY(scrolled.size() > 10);
    QCOMPARE(scrolled.keys(), fresh.keys());
    for (const QString &uid : scrolled.keys())
        QCOMPARE(scrolled.value(uid), fresh.value(uid));
    // Rows with pills show them, in the fresh scene's order.
    QVERIFY2(std::any_of(fresh.cbegin(), fresh.cend(), [](const QString &s) { return s.contains("pills=R:Calls,:Desk"); }),
             qPrintable(fresh.values().join("\n")));
}

void TestNodeSlots::rowsJustBeyondTheViewAreMadeAhead()
{
    // Once the window has handed a frame to the renderer, the rows within
    // a quarter of the view below (and above) it get their nodes; with a
    // render thread shown outside the clipped view until the next band pass
    // hides them, drawing on the GUI thread hidden. The rest of the band
    // waits until the view stands still.
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    const bool renderThread = syncsOnRenderThread();
    const qreal viewHeight = flick->height();
    const int middle = map()->nodeCount() / 2;
    const int y = AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(middle).y();
    QMetaObject::invokeMethod(flick, "mapSetY", Q_ARG(QVariant, QVariant(y)));
    int near = -1, far = -1;
    for (int i = middle; i < map()->nodeCount(); ++i) {
        const QRect box = AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i);
        if (near < 0 && box.y() > y + viewHeight + 60 && box.y() < y + viewHeight + viewHeight / 4 - 5)
            near = i;
        if (far < 0 && box.y() > y + viewHeight + viewHeight / 4 + 60 && box.y() < y + 2 * viewHeight - 60)
            far = i;
    }
    QVERIFY(near > 0 && far > 0);
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(middle));
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(near));
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(far));
    // What the window does after a frame's sync (the work area made its
    // request on the move), then the queued call.
    QMetaObject::invokeMethod(_window, "afterSynchronizing", Qt::DirectConnection);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QQuickItem *n = AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(near);
    QVERIFY(n);
    // Shown with a render thread, so the frame that takes it has something
    // to draw, but below the view (the view clips it).
    QCOMPARE(n->isVisible(), renderThread);
    QVERIFY(n->mapToItem(flick, QPointF(0, 0)).y() > flick->height());
    QCOMPARE(n->property("itemUID").toString(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(near));
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(far));
    map()->scene()->scrollBarMoved();
    QVERIFY(!n->isVisible());
    // Still, the band fills in a moment later.
    QTRY_VERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(far));
}

namespace {
// Where every part of a node stands and how large it is.
QString partsGeometry(QQuickItem *item)
{
    QStringList out;
    std::function<void(QQuickItem *, int)> walk = [&](QQuickItem *i, int depth) {
        out << QStringLiteral("%1%2 %3,%4 %5x%6 implicit %7x%8")
                   .arg(QString(depth, QLatin1Char(' ')), QString::fromLatin1(i->metaObject()->className()))
                   .arg(i->x()).arg(i->y()).arg(i->width()).arg(i->height())
                   .arg(i->implicitWidth()).arg(i->implicitHeight());
        for (QQuickItem *child : i->childItems())
            walk(child, depth + 1);
    };
    walk(item, 0);
    return out.join(QLatin1Char('\n'));
}
} // namespace

void TestNodeSlots::rowsAreLaidOutWhenTheirNodeIsMade()
{
    // With a render thread, a row's parts (marks, dates, title width) are
    // laid out when its node is made or takes another row, not when the
    // window next prepares a frame: a size changed then asks for one more
    // frame, and one with nothing new to draw makes the next real frame
    // wait. Nodes taken from far rows and nodes made anew alike: the next
    // frames move nothing.
    if (!syncsOnRenderThread())
        QSKIP("the GUI thread draws: rows are laid out in the window's polish");
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    const qreal viewHeight = flick->height();
    const int end = int(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(map()->nodeCount() - 1).y() - viewHeight);
    int checked = 0;
    for (int y = 0; y < end; y += 37) {
        QMetaObject::invokeMethod(flick, "mapSetY", Q_ARG(QVariant, QVariant(y)));
        // Nodes made ahead on a frame, as the window asks for them.
        QMetaObject::invokeMethod(_window, "afterSynchronizing", Qt::DirectConnection);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (y % 370 != 0)
            continue;
        QMap<QString, QString> made;
        for (QQuickItem *n : map()->madeNodes())
            if (n->isVisible() && n->property("_itemLevel").toInt() >= 1)
                made.insert(n->property("itemUID").toString(), partsGeometry(n));
        QTest::qWait(60);
        for (QQuickItem *n : map()->madeNodes()) {
            const QString uid = n->property("itemUID").toString();
            if (!made.contains(uid))
                continue;
            QCOMPARE(partsGeometry(n), made.value(uid));
            ++checked;
        }
    }
    QVERIFY(checked > 100);
}

void TestNodeSlots::aFormerCurrentRowsNodeGoesOnceFarAway()
{
    // The current row keeps its node far from the view; once another row
    // is current, it goes with the next move of the view.
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(3));
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(3), false);
    QTRY_COMPARE(map()->currentUID(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(3));
    const int last = map()->nodeCount() - 1;
    scrollTo(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(last).y());
    QVERIFY(AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(3));
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(last), false);
    QTRY_COMPARE(map()->currentUID(), AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(last));
    scrollTo(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(map()->nodeCount() / 2).y());
    QVERIFY(!AIActionMapWidgetTestAccess::rows(map())->madeNodeAt(3));
    map()->clearSelection();
}

void TestNodeSlots::sceneKeepsItsExtentWhenTheWindowChangesSize_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("list") << int(AIActionMapWidget::XA_MapStyle_Tree);
    QTest::newRow("mind map") << int(AIActionMapWidget::XA_MapStyle_LRDiagram);
    QTest::newRow("work breakdown") << int(AIActionMapWidget::XA_MapStyle_WBS);
}

void TestNodeSlots::sceneKeepsItsExtentWhenTheWindowChangesSize()
{
    // After the window changes size the work area still holds the whole
    // scene: a long list scrolls to its last row, a diagram to its far edge.
    QFETCH(int, style);
    map()->setMapStyle(AIActionMapWidget::XA_MapStyles(style), false);
    map()->setModel(_dock->model(), false);
    scrollTo(0);
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    QQuickItem *container = map()->findSceneItem("mapContainer");
    QRect extent;
    for (int i = 1; i < map()->nodeCount(); ++i)
        extent |= AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i);
    QVERIFY(extent.bottom() > 3 * flick->height() || extent.right() > 3 * flick->width());
    const QSize before = _window->size();
    for (const QSize &size : {QSize(1000, 760), QSize(900, 640), before}) {
        _window->resize(size);
        QTRY_COMPARE(int(flick->height()), size.height() - int(flick->mapToScene(QPointF(0, 0)).y()));
        QTest::qWait(30);
        QVERIFY2(container->height() > extent.bottom(), qPrintable(QStringLiteral("%1 x %2: container %3, rows end at %4")
                                                                  .arg(size.width()).arg(size.height())
                                                                  .arg(container->height()).arg(extent.bottom())));
        if (style != AIActionMapWidget::XA_MapStyle_Tree)
            QVERIFY(container->width() > extent.right());
        else
            QCOMPARE(container->width(), flick->width());
        QVERIFY(container->width() >= flick->width());
        scrollTo(extent.bottom());
        QCOMPARE(flick->property("contentY").toReal(), container->height() - flick->height());
        scrollTo(0);
    }
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
}

// Every property the row item declares (and its box and state): a node
// that showed a row of another list must show exactly what a new one does.
static QString fullNodeState(QQuickItem *n)
{
    QStringList parts;
    const QMetaObject *mo = n->metaObject();
    for (int i = QQuickItem::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        const QVariant v = p.read(n);
        QString text;
        if (v.userType() == qMetaTypeId<QJSValue>())
            text = v.value<QJSValue>().toString();
        else if (v.userType() == qMetaTypeId<QModelIndex>())
            text = QStringLiteral("row %1 %2").arg(v.value<QModelIndex>().row())
                       .arg(v.value<QModelIndex>().sibling(v.value<QModelIndex>().row(), 2).data().toString());
        else
            text = v.toString();
        parts << QString::fromLatin1(p.name()) + "=" + text;
    }
    parts << QStringLiteral("box=%1,%2,%3,%4").arg(n->x()).arg(n->y()).arg(n->width()).arg(n->height());
    parts << QStringLiteral("enabled=%1 visible=%2 z=%3 opacity=%4")
                 .arg(n->isEnabled()).arg(n->isVisible()).arg(n->z()).arg(n->opacity());
    return parts.join(QLatin1Char('\n'));
}

void TestNodeSlots::nodesOfTheLastSceneShowTheNext_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("reused");
    const int list = int(AIActionMapWidget::XA_MapStyle_Tree);
    QTest::newRow("another project") << "P-BETA" << list << true;
    QTest::newRow("the same list again") << "P-LONG" << list << true;
    QTest::newRow("a list without drops") << "GLOBAL DELETED" << list << false;
    QTest::newRow("a mind map rebuilt") << "P-LONG" << int(AIActionMapWidget::XA_MapStyle_LRDiagram) << true;
}

void TestNodeSlots::nodesOfTheLastSceneShowTheNext()
{
    // Opening a list takes the nodes of the list shown before for its rows
    // where they were made for the same look; each shows what a node made
    // anew for its row shows. A row of the first list is selected.
    QFETCH(QString, next);
    QFETCH(int, style);
    QFETCH(bool, reused);
    const auto mapStyle = AIActionMapWidget::XA_MapStyles(style);
    const auto open = [&]() {
        if (mapStyle == AIActionMapWidget::XA_MapStyle_Tree) {
            _dock->reloadItemsBySelection(next, true, 0);
        } else {
            map()->setMapStyle(mapStyle, false);
            map()->setModel(_dock->model(), false);
        }
        scrollTo(0);
    };
    if (mapStyle != AIActionMapWidget::XA_MapStyle_Tree) {
        map()->setMapStyle(mapStyle, false);
        map()->setModel(_dock->model(), false);
        scrollTo(0);
    }
    map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(2), false);
    QTest::qWait(20);
    // (guarded: a node freed meanwhile may leave its address to a new one)
    QList<QPointer<QQuickItem>> first;
    for (QQuickItem *n : map()->madeNodes())
        first << n;
    QVERIFY(first.size() > 10);
    const auto isFirst = [&first](QQuickItem *n) {
        for (const QPointer<QQuickItem> &f : first)
            if (f && f.data() == n)
                return true;
        return false;
    };
    open();
    const QImage shownImage = rowsImage();
    QMap<QString, QString> shown;
    int taken = 0;
    for (QQuickItem *n : map()->madeNodes()) {
        shown.insert(n->property("itemUID").toString(), fullNodeState(n));
        taken += isFirst(n) ? 1 : 0;
    }
    QVERIFY(shown.size() > 1);
    QCOMPARE(taken > 0, reused);
    // The nodes taken over never left the container; the ones left over
    // wait outside it, and a list's rows stand in it in the list's order.
    QQuickItem *container = map()->findSceneItem("mapContainer");
    QVERIFY(container);
    int lastY = std::numeric_limits<int>::min();
    for (QQuickItem *child : container->childItems()) {
        if (child->property("_itemLevel").toInt() < 1)
            continue;
        QVERIFY2(child->isEnabled() && !child->property("itemUID").toString().isEmpty(),
                 "a waiting node stayed in the container");
        if (mapStyle == AIActionMapWidget::XA_MapStyle_Tree) {
            QVERIFY(int(child->y()) >= lastY);
            lastY = int(child->y());
        }
    }

    // The same list with nothing in the pool.
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    open();
    QMap<QString, QString> fresh;
    for (QQuickItem *n : map()->madeNodes()) {
        QVERIFY(!isFirst(n));
        fresh.insert(n->property("itemUID").toString(), fullNodeState(n));
    }
    QCOMPARE(shown.keys(), fresh.keys());
    for (const QString &uid : shown.keys())
        QCOMPARE(shown.value(uid), fresh.value(uid));
    // And they look the same, pixel for pixel (the taken nodes kept what
    // the window had made to draw them).
    const QImage freshImage = rowsImage();
    QVERIFY(!shownImage.isNull());
    QCOMPARE(shownImage.size(), freshImage.size());
    QVERIFY2(shownImage == freshImage, qPrintable(QStringLiteral("%1 pixels differ").arg(differingPixels(shownImage, freshImage))));
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);

    // Nodes waiting for the next list are not in the work area: a list
    // without rows says "No tasks in this list." as before.
    _dock->reloadItemsBySelection("P-LONG", true, 0);
    // Scrolled to the end: the first rows' nodes wait in the pool.
    scrollTo(AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(map()->nodeCount() - 1).y());
    const QString empty = QStringLiteral("P-EMPTY-") + QString::fromLatin1(QTest::currentDataTag());
    TaskFixture::project(_db, empty, "Empty");
    _dock->reloadItemsBySelection(empty, true, 0);
    QTRY_VERIFY(container->childItems().size() <= 1);
}

void TestNodeSlots::listRootKeptForTheNextList_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("toFlag");
    QTest::addColumn<bool>("kept");
    // The inbox's root takes no title edits; a project's does.
    QTest::newRow("inbox to project") << "GLOBAL INBOX" << "P-LONG" << 0 << true;
    QTest::newRow("project to inbox") << "P-LONG" << "GLOBAL INBOX" << 0 << true;
    QTest::newRow("project to project") << "P-LONG" << "P-BETA" << 0 << true;
    QTest::newRow("project to trash") << "P-LONG" << "GLOBAL DELETED" << 0 << false;
    QTest::newRow("project to context") << "P-LONG" << "C-CALL" << 1 << false;
}

void TestNodeSlots::listRootKeptForTheNextList()
{
    // A list's root (never shown in a list) serves the next list where it
    // was made for the same look, and then holds what a new one holds.
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, toFlag);
    QFETCH(bool, kept);
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
    _dock->reloadItemsBySelection(from, true, 0);
    QVERIFY(map()->nodeCount() > 1);
    const QPointer<QQuickItem> first = map()->madeNodes().first();
    QVERIFY(first && !first->isVisible());
    _dock->reloadItemsBySelection(to, true, toFlag);
    QVERIFY(map()->nodeCount() > 1);
    QQuickItem *root = map()->madeNodes().first();
    QCOMPARE(root == first.data(), kept);
    QCOMPARE(root->parentItem(), map()->findSceneItem("mapContainer"));
    const QString shown = fullNodeState(root);
    // A new root for the same list.
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    _dock->reloadItemsBySelection(to, true, toFlag);
    QQuickItem *fresh = map()->madeNodes().first();
    QVERIFY(fresh != first.data());
    QCOMPARE(shown, fullNodeState(fresh));
}

// What a row shows: its own state (fullNodeState) and every part of it
// that shows, with its box, text, colour and font.
static QString shownNodeState(QQuickItem *n)
{
    QStringList parts = fullNodeState(n).split(QLatin1Char('\n'));
    // The panel that holds it, by what it is (not where it is in memory).
    for (QString &part : parts)
        if (part.startsWith(QLatin1String("panelItem="))) {
            const QObject *panel = n->property("panelItem").value<QObject *>();
            part = QStringLiteral("panelItem=") + (panel ? panel->property("uid").toString() + QLatin1Char('/')
                                                             + panel->property("loadflag").toString()
                                                         : QStringLiteral("none"));
        }
    std::function<void(QQuickItem *, const QString &)> walk = [&](QQuickItem *item, const QString &path) {
        const QList<QQuickItem *> children = item->childItems();
        for (int i = 0; i < children.size(); ++i) {
            QQuickItem *c = children.at(i);
            if (!c->isVisible())
                continue;
            const QString here = path + QLatin1Char('/') + QString::fromLatin1(c->metaObject()->className())
                                 + QLatin1Char('#') + c->objectName();
            // An empty part draws nothing (a positioner leaves it where it
            // was): its parts are compared where they stand in the row.
            if (c->width() <= 0 || c->height() <= 0) {
                walk(c, here);
                continue;
            }
            const QPointF at = c->mapToItem(n, QPointF(0, 0));
            QString line = here + QStringLiteral(" box=%1,%2,%3,%4 opacity=%5")
                                      .arg(at.x()).arg(at.y()).arg(c->width()).arg(c->height()).arg(c->opacity());
            for (const char *name : {"text", "color", "font", "source", "elide", "maximumLineCount"}) {
                const QVariant v = c->property(name);
                if (v.isValid())
                    line += QLatin1Char(' ') + QString::fromLatin1(name) + QLatin1Char('=') + v.toString();
            }
            parts << line;
            walk(c, here);
        }
    };
    walk(n, QString());
    return parts.join(QLatin1Char('\n'));
}

// What each row shows, by panel, list flag and uid.
static QMap<QString, QString> shownStates(const QList<QQuickItem *> &nodes)
{
    QMap<QString, QString> out;
    for (QQuickItem *n : nodes)
        out.insert(n->property("panelUID").toString() + QLatin1Char('/') + n->property("loadflag").toString()
                       + QLatin1Char('/') + n->property("itemUID").toString(),
                   shownNodeState(n));
    return out;
}

// Rows shown by reused nodes against the same rows made anew: the same
// rows, each property the same (the first difference names it), the same
// pixels.
void TestNodeSlots::compareWithFreshRows(const QMap<QString, QString> &shown, const QImage &shownImage,
                                         const QMap<QString, QString> &fresh, const QImage &freshImage)
{
    QCOMPARE(shown.keys(), fresh.keys());
    for (const QString &key : shown.keys()) {
        const QStringList a = shown.value(key).split(QLatin1Char('\n'));
        const QStringList b = fresh.value(key).split(QLatin1Char('\n'));
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(key + QLatin1Char(' ') + a.at(i), key + QLatin1Char(' ') + b.at(i));
        QCOMPARE(a.size(), b.size());
    }
    QVERIFY(!shownImage.isNull());
    QCOMPARE(shownImage.size(), freshImage.size());
    QVERIFY2(shownImage == freshImage,
             qPrintable(QStringLiteral("%1 pixels differ").arg(differingPixels(shownImage, freshImage))));
}

void TestNodeSlots::showView(int style, bool preview)
{
    if (style == AIActionMapWidget::XA_MapStyle_Dashboard) {
        _dock->reloadItemsBySelection(QStringLiteral("INTERNAL PROJECT DASHBOARD"), true, 0);
        QCOMPARE(map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
    } else {
        _dock->reloadItemsBySelection("P-LONG", true, 0);
        if (style == AIActionMapWidget::XA_MapStyle_Eisenhower)
            _dock->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        else if (preview)
            _dock->viewAsListWithPreview();
        else
            _dock->viewAsList();
        QCOMPARE(int(map()->mapStyle()), style);
        scrollTo(0);
    }
    QTest::qWait(20);
}

void TestNodeSlots::rowsGoBetweenListsAndPanels_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("fromPreview");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("toPreview");
    const int list = int(AIActionMapWidget::XA_MapStyle_Tree);
    const int dashboard = int(AIActionMapWidget::XA_MapStyle_Dashboard);
    const int matrix = int(AIActionMapWidget::XA_MapStyle_Eisenhower);
    QTest::newRow("list to dashboard") << list << false << dashboard << false;
    QTest::newRow("list with preview to dashboard") << list << true << dashboard << false;
    QTest::newRow("dashboard to list") << dashboard << false << list << false;
    QTest::newRow("dashboard to list with preview") << dashboard << false << list << true;
    QTest::newRow("dashboard again") << dashboard << false << dashboard << false;
    QTest::newRow("list to matrix") << list << false << matrix << false;
    QTest::newRow("matrix to list with preview") << matrix << false << list << true;
}

void TestNodeSlots::rowsGoBetweenListsAndPanels()
{
    // The rows of a list and of the dashboard's and the matrix's panels are
    // nodes of one kind: a view takes the nodes the view before left, and
    // each then shows exactly what a node made anew for its row shows (its
    // look written anew: sizes, fonts, colours, preview lines, pills,
    // selection, the texts it hides), and the view looks the same.
    QFETCH(int, from);
    QFETCH(bool, fromPreview);
    QFETCH(int, to);
    QFETCH(bool, toPreview);
    LibraryFixture::setDashboardTiles({QStringLiteral("P-LONG"), QStringLiteral("INTERNAL REVIEW FLAGGED")});
    QSettings().setValue("dashboardPreviewItems", 8);
    // Only the first view's nodes wait when the second is shown (a row
    // takes back a node of its own view first, when one waits).
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    showView(from, fromPreview);
    if (from == int(AIActionMapWidget::XA_MapStyle_Tree))
        map()->selectItemByUID(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(2), false);
    QTest::qWait(20);
    QList<QPointer<QQuickItem>> first;
    for (QQuickItem *n : map()->madeNodes())
        if (n->property("itemType").toString().isEmpty())
            first << n;
    QVERIFY(first.size() > 4);
    const auto isFirst = [&first](QQuickItem *n) {
        for (const QPointer<QQuickItem> &f : first)
            if (f && f.data() == n)
                return true;
        return false;
    };
    if (to == int(AIActionMapWidget::XA_MapStyle_Dashboard) && from != to) {
        // The dashboard leaves the nodes the scene just left for that
        // scene's rows (rowsOfAListAndTheDashboardTakeBackTheirOwn): parked
        // earlier, the dashboard takes them.
        map()->resetSceneView();
        AIActionMapWidgetTestAccess::forgetParkedRows(map());
    }
    showView(to, toPreview);
    // Compared once the band's rows are all made and drawn (a row's parts
    // are placed when the window draws it).
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    const QImage shownImage = rowsImage();
    const QList<QQuickItem *> shownNodes = map()->madeNodes();
    int taken = 0;
    for (QQuickItem *n : shownNodes)
        taken += isFirst(n) ? 1 : 0;
    QVERIFY2(taken > 0, "no row took a node of the view before");
    const QMap<QString, QString> shown = shownStates(shownNodes);
    QVERIFY(shown.size() > 4);

    // The same view with nodes made anew.
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    if (to == int(AIActionMapWidget::XA_MapStyle_Eisenhower))
        map()->reload(true);
    else
        showView(to, toPreview);
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    const QImage freshImage = rowsImage();
    const QList<QQuickItem *> freshNodes = map()->madeNodes();
    for (QQuickItem *n : freshNodes)
        QVERIFY(!isFirst(n));
    const QMap<QString, QString> fresh = shownStates(freshNodes);
    compareWithFreshRows(shown, shownImage, fresh, freshImage);
    if (QTest::currentTestFailed())
        return;
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
}

void TestNodeSlots::rowsOfAListAndTheDashboardTakeBackTheirOwn()
{
    // A list and the dashboard shown in turn: the dashboard does not take
    // the nodes the list just left, so each, shown again, takes back the
    // very nodes that showed its rows, and shows what nodes made anew show.
    LibraryFixture::setDashboardTiles({QStringLiteral("P-LONG"), QStringLiteral("INTERNAL REVIEW FLAGGED")});
    QSettings().setValue("dashboardPreviewItems", 8);
    const int list = int(AIActionMapWidget::XA_MapStyle_Tree);
    const int dashboard = int(AIActionMapWidget::XA_MapStyle_Dashboard);
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    // The task rows made, each node with the uid of the row it shows, once
    // the band's rows are all made (two panels showing one task may take
    // each other's node: it showed that task in that look).
    const auto rowsShown = [this]() {
        QHash<QQuickItem *, QString> out;
        QElapsedTimer waited;
        waited.start();
        while (AIActionMapWidgetTestAccess::bandFillPending(map()) && waited.elapsed() < 60000)
            QTest::qWait(10);
        for (QQuickItem *n : map()->madeNodes())
            if (n->property("itemType").toString().isEmpty())
                out.insert(n, n->property("itemUID").toString());
        return out;
    };
    showView(list, false);
    const QHash<QQuickItem *, QString> listRows = rowsShown();
    QVERIFY(listRows.size() > 4);
    QList<QPointer<QQuickItem>> listNodes;
    for (QQuickItem *n : listRows.keys())
        listNodes << n;
    showView(dashboard, false);
    const QHash<QQuickItem *, QString> dashboardRows = rowsShown();
    QVERIFY(dashboardRows.size() > 4);
    for (QQuickItem *n : dashboardRows.keys())
        QVERIFY2(!listNodes.contains(n), "the dashboard took a node the list just left");
    for (const QPointer<QQuickItem> &n : listNodes)
        QVERIFY(n);
    for (int round = 0; round < 2; ++round) {
        showView(list, false);
        QCOMPARE(rowsShown(), listRows);
        showView(dashboard, false);
        QCOMPARE(rowsShown(), dashboardRows);
    }
    const QImage shownImage = rowsImage();
    const QMap<QString, QString> shown = shownStates(map()->madeNodes());

    // The same dashboard with nodes made anew.
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    showView(dashboard, false);
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    const QImage freshImage = rowsImage();
    compareWithFreshRows(shown, shownImage, shownStates(map()->madeNodes()), freshImage);
    if (QTest::currentTestFailed())
        return;
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
}

void TestNodeSlots::panelsOfTheLastDashboardShowTheNext()
{
    // A dashboard's panels wait for the next dashboard's tiles: a panel that
    // showed a chart shows a list, a selected one a tile not selected, one
    // with rows a list with others, and each shows exactly what a panel made
    // anew for its tile shows (titles, chart or rows, row count, selection,
    // place and size).
    const int dashboard = int(AIActionMapWidget::XA_MapStyle_Dashboard);
    const int list = int(AIActionMapWidget::XA_MapStyle_Tree);
    QSettings().setValue("dashboardPreviewItems", 6);
    LibraryFixture::setDashboardTiles({QStringLiteral("INTERNAL REVIEW COMPSTATS DAILY"), QStringLiteral("P-LONG"),
                                       QStringLiteral("INTERNAL REVIEW FLAGGED")});
    showView(dashboard, false);
    map()->selectPanel(QStringLiteral("P-LONG"));
    QList<QPointer<QQuickItem>> first;
    for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(map())->panelItems())
        first << panel;
    QCOMPARE(first.size(), 3);
    showView(list, false);
    // Waiting, they keep no tile's models (those go as with a freed panel).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(map()->boards()->dashboard()->parkedPanelCount(), 3);
    for (const QPointer<QQuickItem> &panel : first) {
        QVERIFY(panel && !panel->isVisible());
        QVERIFY(panel->findChildren<ActionModel *>().isEmpty());
    }
    LibraryFixture::setDashboardTiles({QStringLiteral("INTERNAL REVIEW FLAGGED"),
                                       QStringLiteral("INTERNAL REVIEW COMPSTATS WEEKLY"),
                                       QStringLiteral("GLOBAL INBOX"), QStringLiteral("P-LONG")});
    const auto statisticsRead = [this]() {
        auto *reader = map()->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly);
        return !reader || reader->pendingCount() == 0;
    };
    // What each panel shows, in the grid's order.
    const auto panelStates = [this]() {
        QStringList out;
        for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(map())->panelItems()) {
            QStringList parts;
            for (const char *name : {"uid", "label", "shortLabel", "isStatistics", "rowCount", "maxEntries",
                                     "isSelected", "loadflag", "x", "y", "width", "height", "visible", "enabled"})
                parts << QString::fromLatin1(name) + QLatin1Char('=') + panel->property(name).toString();
            parts << QStringLiteral("model=") + QString::number(panel->property("model").value<QObject *>() != nullptr);
            QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_"));
            if (!content) {
                out << parts.join(QLatin1Char(' ')) + QStringLiteral(" NO CONTENT");
                continue;
            }
            for (QQuickItem *child : content->childItems()) {
                parts << QStringLiteral("[") + child->objectName() + QLatin1Char(' ')
                             + child->property("itemUID").toString() + QLatin1Char(' ')
                             + child->property("label").toString() + QLatin1Char(' ')
                             + QString::number(child->isVisible()) + QLatin1Char(' ') + QString::number(child->y())
                             + QStringLiteral("]");
            }
            out << parts.join(QLatin1Char(' '));
        }
        return out;
    };
    showView(dashboard, false);
    QTRY_VERIFY_WITH_TIMEOUT(statisticsRead(), 60000);
    QTest::qWait(20);
    const QList<QQuickItem *> shownPanels = AIActionMapWidgetTestAccess::selection(map())->panelItems();
    int taken = 0;
    for (QQuickItem *panel : shownPanels)
        for (const QPointer<QQuickItem> &f : first)
            taken += f && f.data() == panel ? 1 : 0;
    QCOMPARE(taken, 3);
    const QStringList shown = panelStates();
    QCOMPARE(shown.size(), 4);

    // The same dashboard with panels made anew.
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    showView(dashboard, false);
    QTRY_VERIFY_WITH_TIMEOUT(statisticsRead(), 60000);
    QTest::qWait(20);
    for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(map())->panelItems())
        for (const QPointer<QQuickItem> &f : first)
            QVERIFY(!f || f.data() != panel);
    const QStringList fresh = panelStates();
    QCOMPARE(shown.size(), fresh.size());
    for (int i = 0; i < shown.size(); ++i)
        QCOMPARE(shown.at(i), fresh.at(i));
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
}

void TestNodeSlots::rowsTakenBackShowTheirRowAsItIsNow_data()
{
    QTest::addColumn<int>("view");
    QTest::newRow("dashboard") << int(AIActionMapWidget::XA_MapStyle_Dashboard);
    QTest::newRow("list") << int(AIActionMapWidget::XA_MapStyle_Tree);
}

void TestNodeSlots::rowsTakenBackShowTheirRowAsItIsNow()
{
    // A row shown again in the view it left (the dashboard or the list,
    // after the other one) takes back the node that showed it. Meanwhile
    // the rows were edited: a title, a note, a flag taken off (a row leaves
    // the flagged tile, the next one moves up), and a task shown in two
    // tiles. Every row shows exactly what a node made anew for it shows,
    // and the view looks the same.
    QFETCH(int, view);
    const int other = view == int(AIActionMapWidget::XA_MapStyle_Dashboard) ? int(AIActionMapWidget::XA_MapStyle_Tree)
                                                                            : int(AIActionMapWidget::XA_MapStyle_Dashboard);
    LibraryFixture::setDashboardTiles({QStringLiteral("P-LONG"), QStringLiteral("INTERNAL REVIEW FLAGGED")});
    QSettings().setValue("dashboardPreviewItems", 8);
    const auto nodesByRow = [](const QList<QQuickItem *> &nodes) {
        QMap<QString, QPointer<QQuickItem>> out;
        for (QQuickItem *n : nodes)
            out.insert(n->property("panelUID").toString() + QLatin1Char('/') + n->property("itemUID").toString(), n);
        return out;
    };
    showView(view, false);
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    const QMap<QString, QPointer<QQuickItem>> before = nodesByRow(map()->madeNodes());
    QVERIFY(before.size() > 4);
    // The first task row shown (and not one of the other two) is renamed.
    QString renamedUID;
    for (const QString &key : before.keys()) {
        const QString uid = key.section(QLatin1Char('/'), 1);
        if (renamedUID.isEmpty() && uid.startsWith(QLatin1String("N-")) && uid != uidOf(4) && uid != uidOf(13))
            renamedUID = uid;
    }
    QVERIFY(!renamedUID.isEmpty());
    QString oldTitle;
    {
        QSqlQuery t(_db);
        QVERIFY(t.exec(QStringLiteral("select name from aiitems where uid = '%1'").arg(renamedUID)) && t.next());
        oldTitle = t.value(0).toString();
    }
    showView(other, false);
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    // Edits while the other view shows: a row's title, task 4's note
    // (flagged: in both tiles) and task 13's flag.
    QSqlQuery q(_db);
    // The fixture as it was for the other tests, whatever happens here.
    const auto restore = qScopeGuard([this, renamedUID, oldTitle]() {
        QSqlQuery r(_db);
        r.prepare(QStringLiteral("update aiitems set name = ? where uid = ?"));
        r.addBindValue(oldTitle);
        r.addBindValue(renamedUID);
        r.exec();
        r.exec(QStringLiteral("update aiitems set comment = null where uid = '%1'").arg(uidOf(4)));
        r.exec(QStringLiteral("update aiitems set flagged = 1 where uid = '%1'").arg(uidOf(13)));
    });
    QVERIFY(q.exec(QStringLiteral("update aiitems set name = 'Renamed zero' where uid = '%1'").arg(renamedUID)));
    QVERIFY(q.exec(QStringLiteral("update aiitems set comment = 'A note added later' where uid = '%1'").arg(uidOf(4))));
    QVERIFY(q.exec(QStringLiteral("update aiitems set flagged = 0 where uid = '%1'").arg(uidOf(13))));
    showView(view, false);
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    const QImage shownImage = rowsImage();
    const QList<QQuickItem *> shownNodes = map()->madeNodes();
    int takenBack = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        for (QQuickItem *n : shownNodes)
            takenBack += it.value() && it.value().data() == n
                             && nodesByRow({n}).firstKey() == it.key() ? 1 : 0;
    QVERIFY2(takenBack > 0, "no row took back the node that showed it");
    const QMap<QString, QString> shown = shownStates(shownNodes);
    bool renamed = false;
    for (QQuickItem *n : shownNodes) {
        renamed = renamed || n->property("itemTitle").toString() == QLatin1String("Renamed zero");
        QVERIFY(n->property("itemUID").toString() != uidOf(13) || n->property("panelUID").toString() != "INTERNAL REVIEW FLAGGED");
    }
    QVERIFY(renamed);

    // The same view with nodes made anew.
    map()->resetSceneView();
    AIActionMapWidgetTestAccess::emptyPool(map());
    showView(view, false);
    QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::bandFillPending(map()), 60000);
    const QImage freshImage = rowsImage();
    const QMap<QString, QString> fresh = shownStates(map()->madeNodes());
    compareWithFreshRows(shown, shownImage, fresh, freshImage);
    if (QTest::currentTestFailed())
        return;
    map()->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
}

QUENMARK_TEST_MAIN(TestNodeSlots)
#include "tst_nodeslots.moc"
#include <QMetaProperty>
