// A long mind map and work breakdown: the connectors made near the view
// draw, inside the view, exactly what every connector of the map draws;
// cards stand where the layout put them and every connector joins a card
// to its parent card.
#include "AIActionMapWidgetTestAccess.h"
#include "TestEnvironment.h"
#include "WorkAreaWindow.h"
#include "../models/TaskFixture.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "ui/XAGraphicsLineItem.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const int kTasks = 240;

QString uidOf(int i)
{
    return QStringLiteral("D-%1").arg(i, 3, 10, QLatin1Char('0'));
}

// The points of axis-parallel segments inside a rectangle.
void addPoints(QSet<quint64> &points, const QLine &line, const QRect &clip)
{
    const int x1 = qMin(line.x1(), line.x2()), x2 = qMax(line.x1(), line.x2());
    const int y1 = qMin(line.y1(), line.y2()), y2 = qMax(line.y1(), line.y2());
    for (int x = qMax(x1, clip.left()); x <= qMin(x2, clip.right()); ++x)
        for (int y = qMax(y1, clip.top()); y <= qMin(y2, clip.bottom()); ++y)
            points.insert((quint64(quint32(x)) << 32) | quint32(y));
}

QString pointText(quint64 p)
{
    return QStringLiteral("(%1,%2)").arg(qint32(p >> 32)).arg(qint32(p & 0xffffffffu));
}

QRect boxOf(const QQuickItem *n)
{
    return QRect(int(n->x()), int(n->y()), int(n->width()), int(n->height()));
}
} // namespace

class TestDiagramLines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void linesInViewDrawWhatAllLinesDraw_data();
    void linesInViewDrawWhatAllLinesDraw();
    void cardsStandOnTheLayoutAndLinesJoinThem_data();
    void cardsStandOnTheLayoutAndLinesJoinThem();

private:
    AIActionMapWidget *map() const { return _dock->mapWidget(); }
    void show(int style);
    void scrollTo(qreal x, qreal y);
    QSqlDatabase _db;
    QQmlApplicationEngine *_engine = nullptr;
    QQuickWindow *_window = nullptr;
    AIActionDockWidget *_dock = nullptr;
};

void TestDiagramLines::initTestCase()
{
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    _db = TaskFixture::build();
    using namespace TaskFixture;
    project(_db, "P-TREE", "Long tree");
    // Every fourth task has three subtasks (one has 150), every twelfth's
    // first subtask two of its own; some tasks carry notes.
    for (int i = 0; i < kTasks; ++i) {
        QVariantMap extra;
        if (i % 7 == 3)
            extra.insert("comment", QStringLiteral("A note"));
        task(_db, uidOf(i), "P-TREE", QStringLiteral("Task %1").arg(i), extra);
        if (i % 4 != 0)
            continue;
        // One long subtree: the lines from the root to the rows after it
        // pass the whole of it.
        for (int k = 0; k < (i == 120 ? 150 : 3); ++k) {
            const QString sub = uidOf(i) + QStringLiteral("-%1").arg(k);
            task(_db, sub, "P-TREE", QStringLiteral("Sub %1 of %2").arg(k).arg(i), {{"super_uid", uidOf(i)}});
            if (k == 0 && i % 12 == 0)
                for (int j = 0; j < 2; ++j)
                    task(_db, sub + QStringLiteral("-%1").arg(j), "P-TREE", QStringLiteral("Step %1").arg(j),
                         {{"super_uid", sub}});
        }
    }
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
    _dock = new AIActionDockWidget(_db, this);
    WorkAreaWindow::open(_engine, _window, _dock, this, QSize(1000, 700), QStringLiteral("#f4f5f7"));
}

void TestDiagramLines::cleanupTestCase()
{
    XAQMLHelper::setResponder(nullptr);
    WorkAreaWindow::close(_engine, _dock);
}

void TestDiagramLines::show(int style)
{
    _dock->reloadItemsBySelection("P-TREE", true, 0);
    _dock->viewAsMap(AIActionMapWidget::XA_MapStyles(style));
    QCOMPARE(int(map()->mapStyle()), style);
    scrollTo(0, 0);
}

void TestDiagramLines::scrollTo(qreal x, qreal y)
{
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    QVERIFY(flick);
    QMetaObject::invokeMethod(flick, "mapSetX", Q_ARG(QVariant, QVariant(x)));
    QMetaObject::invokeMethod(flick, "mapSetY", Q_ARG(QVariant, QVariant(y)));
    // The band's rows and lines beyond the view follow a moment later.
    QTest::qWait(120);
}

void TestDiagramLines::linesInViewDrawWhatAllLinesDraw_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("along");   // where the view stands, 0 start .. 1 end
    QTest::addColumn<QString>("row");    // or the row it shows at its top
    QTest::newRow("mind map, top") << 0 << 0.0 << QString();
    QTest::newRow("mind map, middle") << 0 << 0.5 << QString();
    QTest::newRow("mind map, end") << 0 << 1.0 << QString();
    QTest::newRow("mind map, in the long subtree") << 0 << 0.0 << "D-120-70";
    QTest::newRow("wbs, left") << 1 << 0.0 << QString();
    QTest::newRow("wbs, middle") << 1 << 0.5 << QString();
    QTest::newRow("wbs, right") << 1 << 1.0 << QString();
    QTest::newRow("wbs, in the long column") << 1 << 0.0 << "D-120-70";
}

void TestDiagramLines::linesInViewDrawWhatAllLinesDraw()
{
    QFETCH(int, style);
    QFETCH(double, along);
    QFETCH(QString, row);
    show(style);
    QQuickItem *flick = map()->findSceneItem("mapScrollView");
    const qreal spanX = flick->property("contentWidth").toReal() - flick->width();
    const qreal spanY = flick->property("contentHeight").toReal() - flick->height();
    if (!row.isEmpty()) {
        int position = -1;
        for (int i = 1; i < map()->nodeCount() && position < 0; ++i)
            if (AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(i) == row)
                position = i;
        QVERIFY(position > 0);
        const QRect box = AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(position);
        // The mind map from its left edge (the root's lines pass there).
        scrollTo(style == 1 ? box.x() - 20 : 0, box.y());
    } else {
        // The mind map runs down, the work breakdown across.
        scrollTo(style == 1 ? spanX * along : 0, style == 0 ? spanY * along : 0);
    }
    const QRect view(int(flick->property("contentX").toReal()), int(flick->property("contentY").toReal()),
                     int(flick->width()), int(flick->height()));
    QVERIFY(!view.isEmpty());
    QSet<quint64> expected, drawn;
    int made = 0;
    for (int i = 0; i < AIActionMapWidgetTestAccess::connectorCount(map()); ++i) {
        for (const QLine &l : AIActionMapWidgetTestAccess::layout(map())->connectorSegmentsAt(i))
            addPoints(expected, l, view);
        XAGraphicsLineItem *line = AIActionMapWidgetTestAccess::rows(map())->madeConnectorAt(i);
        if (!line)
            continue;
        ++made;
        if (!line->isVisible())
            continue;
        const QPoint origin(int(line->x()), int(line->y()));
        for (const QLine &l : XAGraphicsLineItem::segmentsFor(line->width(), line->height(), line->lineStyle()))
            addPoints(drawn, l.translated(origin), view);
    }
    QVERIFY(!expected.isEmpty());
    for (quint64 p : qAsConst(expected))
        QVERIFY2(drawn.contains(p), qPrintable("not drawn: " + pointText(p)));
    for (quint64 p : qAsConst(drawn))
        QVERIFY2(expected.contains(p), qPrintable("drawn, not in the map: " + pointText(p)));
    // Lines are made near the view only (a long map's lines from the root
    // all cross the view; the first of them draws what they share).
    QVERIFY2(made < AIActionMapWidgetTestAccess::connectorCount(map()) / 3,
             qPrintable(QStringLiteral("%1 of %2").arg(made).arg(AIActionMapWidgetTestAccess::connectorCount(map()))));
}

void TestDiagramLines::cardsStandOnTheLayoutAndLinesJoinThem_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("mind map") << 0;
    QTest::newRow("wbs") << 1;
}

void TestDiagramLines::cardsStandOnTheLayoutAndLinesJoinThem()
{
    QFETCH(int, style);
    show(style);
    QVector<QRect> layout;
    for (int i = 0; i < map()->nodeCount(); ++i)
        layout << AIActionMapWidgetTestAccess::rows(map())->nodeBoxAt(i);
    const QList<QQuickItem *> all = map()->nodes();
    QCOMPARE(all.size(), map()->nodeCount());
    QCOMPARE(AIActionMapWidgetTestAccess::connectorCount(map()), map()->nodeCount() - 1);
    // Each card where the layout put it before any was made.
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(boxOf(all.at(i)), layout.at(i));
    // Each row's line (one per row below the root, in row order) runs
    // from its parent card to its own card.
    QHash<QString, int> positionOf;
    for (int i = 1; i < all.size(); ++i)
        positionOf.insert(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(i), i);
    for (int i = 1; i < all.size(); ++i) {
        const QModelIndex parent = AIActionMapWidgetTestAccess::rows(map())->nodeIndexAt(i).parent();
        const int p = parent.isValid() ? positionOf.value(parent.sibling(parent.row(), 2).data().toString(), -1) : 0;
        QVERIFY(p >= 0);
        const QRect from = boxOf(all.at(p));
        const QRect to = boxOf(all.at(i));
        const QVector<QLine> lines = AIActionMapWidgetTestAccess::layout(map())->connectorSegmentsAt(i - 1);
        QVERIFY(!lines.isEmpty());
        for (int k = 1; k < lines.size(); ++k)
            QCOMPARE(lines.at(k).p1(), lines.at(k - 1).p2());
        const QPoint start = lines.first().p1(), end = lines.last().p2();
        const QString where = QStringLiteral("row %1 (%2): line %3,%4 -> %5,%6")
                                  .arg(i).arg(AIActionMapWidgetTestAccess::rows(map())->nodeUIDAt(i)).arg(start.x()).arg(start.y()).arg(end.x()).arg(end.y());
        if (style == 0) {
            // Right edge of the parent to the left edge of the card, at
            // the middle of their rows.
            QVERIFY2(start.x() == from.x() + from.width(), qPrintable(where));
            QVERIFY2(start.y() >= from.top() && start.y() <= from.top() + from.height(), qPrintable(where));
            QVERIFY2(end.x() == to.x(), qPrintable(where));
            QVERIFY2(end.y() >= to.top() && end.y() <= to.top() + to.height(), qPrintable(where));
        } else {
            // From the parent's foot to the top middle of a column's head,
            // or to the left edge of a card below it.
            QVERIFY2(start.y() == from.y() + from.height(), qPrintable(where));
            QVERIFY2(start.x() >= from.x() && start.x() <= from.x() + from.width(), qPrintable(where));
            if (p == 0)
                QVERIFY2(end == QPoint(to.x() + to.width() / 2, to.y()), qPrintable(where));
            else
                QVERIFY2(end.x() == to.x() && end.y() >= to.top() && end.y() <= to.top() + to.height(), qPrintable(where));
        }
    }
}

QUENMARK_TEST_MAIN(TestDiagramLines)
#include "tst_diagramlines.moc"
#include <QLine>
