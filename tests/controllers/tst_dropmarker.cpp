// The drop marker on the rows of the list shows what the drop will do:
// a line between the rows at the row's level where the task lands before
// or after the row, a line indented by one level where it becomes the
// row's subtask, nothing where the drop has no place at the row. Each
// case is checked against the drop made at the same point. The rows of
// the urgency/importance matrix, which takes no drops, start no drag.
#include "MainWindowHarness.h"

#include "core/XAHelper.h"
#include "ui/XAQuickItemViewDrag.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSqlQuery>

namespace {
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

bool exec(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::exec(master(), sql, values);
}

QString value(const QString &uid, const QString &field)
{
    return LibraryFixture::value(master(), QStringLiteral("select ifnull(%1,'') from aiitems where uid=?").arg(field),
                                 {uid})
        .toString();
}
} // namespace

class TestDropMarker : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;

    void load(const QString &uid, int sortOrder, int loadFlag = 0)
    {
        m_window.dock()->reloadItemsBySelection(uid, true, loadFlag, 0, sortOrder, QString(), 0);
        QTest::qWait(30);
    }

    // The rows on screen as "uid|level", in order.
    QStringList rows() const
    {
        QStringList out;
        for (const QString &row : m_window.rowTexts()) {
            const QStringList parts = row.split('|');
            out << parts.value(1) + '|' + parts.value(2);
        }
        return out;
    }

    static int position(const QStringList &rows, const QString &uid)
    {
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).startsWith(uid + '|'))
                return i;
        return -1;
    }

    static int level(const QStringList &rows, const QString &uid)
    {
        return rows.value(position(rows, uid)).section('|', 1).toInt();
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
    }

    void init()
    {
        XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });
        QVERIFY(m_window.open());
        QVERIFY(exec("delete from aiitems"));
        QVERIFY(exec("insert into aiprojects (uid, name) values ('PROJECT-OWN', 'Own project')"));
        const QStringList tasks = {"TASK-ONE", "TASK-TWO", "TASK-THREE", "TASK-FOUR"};
        for (int i = 0; i < tasks.size(); ++i)
            QVERIFY(exec("insert into aiitems (uid, aiprojects_uid, name, flagged) values (?, 'PROJECT-OWN', ?, ?)",
                         {tasks.at(i), tasks.at(i).mid(5).toLower(), i}));
        QVERIFY(exec("insert into aicontexts (uid, subject) values ('CONTEXT-X', '@Desk')"));
        QVERIFY(exec("insert into aiitemcontext (uid, itemuid, contextuid) values ('K1', 'TASK-ONE', 'CONTEXT-X'), "
                     "('K2', 'TASK-TWO', 'CONTEXT-X'), ('K3', 'TASK-THREE', 'CONTEXT-X'), "
                     "('K4', 'TASK-FOUR', 'CONTEXT-X')"));
    }

    void cleanup()
    {
        XAQMLHelper::setResponder(nullptr);
        XAQuickItemViewDrag::setDragRunner(nullptr);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void markerShowsWhatTheDropDoes_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("loadFlag");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<double>("fraction"); // of the row's height; -1: exactly on the three-quarter line
        QTest::addColumn<QString>("kind");    // "before", "after", "into" or "none"
        const int manual = 5;
        QTest::newRow("sorted: upper half, beside") << "PROJECT-OWN" << 0 << 2 << 0.25 << "after";
        QTest::newRow("sorted: lower half, subtask") << "PROJECT-OWN" << 0 << 2 << 0.75 << "into";
        QTest::newRow("by hand: top quarter, before") << "PROJECT-OWN" << 0 << manual << 0.1 << "before";
        QTest::newRow("by hand: middle, after") << "PROJECT-OWN" << 0 << manual << 0.5 << "after";
        QTest::newRow("by hand: bottom quarter, subtask") << "PROJECT-OWN" << 0 << manual << 0.9 << "into";
        QTest::newRow("by hand: on the line, last") << "PROJECT-OWN" << 0 << manual << -1.0 << "none";
        QTest::newRow("special list: lower half, beside") << "INTERNAL REVIEW EVERYTHING" << 0 << 2 << 0.75 << "after";
        QTest::newRow("context by hand: bottom quarter, after") << "CONTEXT-X" << 1 << manual << 0.9 << "after";
    }

    // The marker at a point on TASK-TWO, then TASK-FOUR dropped there: the
    // marker's side (above or below) and its indentation are where the
    // task landed, relative to TASK-TWO.
    void markerShowsWhatTheDropDoes()
    {
        QFETCH(QString, list);
        QFETCH(int, loadFlag);
        QFETCH(int, sortOrder);
        QFETCH(double, fraction);
        QFETCH(QString, kind);
        load(list, sortOrder, loadFlag);
        AIActionMapWidget *map = m_window.map();
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("TASK-TWO") && m_window.node("TASK-FOUR"), 60000);
        QQuickItem *two = m_window.node("TASK-TWO");
        const int top = int(two->y());
        const int h = int(two->height());
        const int y = fraction < 0 ? top + 3 * (h / 4) : int(top + h * fraction);
        const int x = int(two->x() + two->width() / 2);

        map->updateDropTargetMarker(x, y, nullptr);
        const qreal s = pixelScaleFactor();
        const int indentStep = map->treeItemSpacingX();
        QQuickItem *marker = XAQMLHelper::findVisualItem(two, "dropMarker");
        int markerIndent = 0;
        bool markerAbove = false;
        if (kind == "none") {
            QVERIFY(!two->property("showDragOverMarker").toBool());
            QVERIFY(!marker || !marker->isVisible());
        } else {
            QVERIFY(two->property("showDragOverMarker").toBool());
            QTRY_VERIFY_WITH_TIMEOUT((marker = XAQMLHelper::findVisualItem(two, "dropMarker")), 60000);
            QCOMPARE(marker->property("kind").toString(), kind);
            // A line, not a frame over the row.
            QVERIFY(marker->height() <= 3 * s);
            markerAbove = marker->y() + marker->height() <= 0;
            const bool markerBelow = marker->y() >= two->height();
            QVERIFY(markerAbove != markerBelow);
            markerIndent = qRound(marker->x() + 2 * s);
            QVERIFY(markerIndent == 0 || markerIndent == indentStep);
            QCOMPARE(markerAbove, kind == "before");
            QCOMPARE(markerIndent == indentStep, kind == "into");
            QVERIFY(marker->x() + marker->width() <= two->width() + 1);
        }
        map->removeDropTargetMarker();

        const QStringList before = rows();
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        map->dropItemOnMap(x, y, nullptr, "TASK-FOUR", "PROJECT-OWN");
        QTRY_VERIFY_WITH_TIMEOUT(rebuilt.size() >= 1, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("TASK-TWO") && m_window.node("TASK-FOUR"), 60000);
        const QStringList after = rows();
        const int at = position(after, "TASK-FOUR");
        const int target = position(after, "TASK-TWO");
        QVERIFY2(at >= 0 && target >= 0, qPrintable(after.join(", ")));
        const QString parent = value("TASK-FOUR", "super_uid");
        if (kind == "into") {
            QCOMPARE(parent, QString("TASK-TWO"));
            QCOMPARE(at, target + 1);
            QCOMPARE((level(after, "TASK-FOUR") - level(after, "TASK-TWO")) * indentStep, markerIndent);
            return;
        }
        // Beside the row: its level, under its parent.
        QCOMPARE(parent, QString());
        QCOMPARE(level(after, "TASK-FOUR"), level(after, "TASK-TWO"));
        if (sortOrder != 5)
            return;
        if (kind == "before")
            QCOMPARE(at, target - 1);
        else if (kind == "after")
            QCOMPARE(at, target + 1);
        else
            QCOMPARE(at, after.size() - 1); // no place at the row: last
        Q_UNUSED(before)
    }

    // The task list's drops take the marker's segment too: a selection of
    // this program dropped on the lower half of a row of a special list,
    // where the marker shows "after", lands beside the row (TASK-FOUR leaves
    // its parent), not under it.
    void selectionInASpecialListLandsBeside()
    {
        QVERIFY(exec("update aiitems set super_uid='TASK-ONE' where uid='TASK-FOUR'"));
        load("INTERNAL REVIEW EVERYTHING", 2);
        QTRY_VERIFY_WITH_TIMEOUT(m_window.node("TASK-TWO"), 60000);
        QQuickItem *two = m_window.node("TASK-TWO");
        const QPoint inList(int(two->x() + two->width() / 2), int(two->y() + two->height() * 0.75));
        m_window.map()->updateDropTargetMarker(inList.x(), inList.y(), nullptr);
        QQuickItem *marker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((marker = XAQMLHelper::findVisualItem(two, "dropMarker")), 60000);
        QCOMPARE(marker->property("kind").toString(), QString("after"));
        m_window.map()->removeDropTargetMarker();

        QMimeData data;
        data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        data.setData("xa-action", "MOVE TASKS");
        data.setData("xa-uidcount", "2");
        data.setData("xa-uid-0", "TASK-THREE");
        data.setData("xa-uid-1", "TASK-FOUR");
        const QPoint p = two->mapToScene(QPointF(two->width() / 2, two->height() * 0.75)).toPoint();
        const Qt::DropActions offered = Qt::MoveAction;
        QDragEnterEvent enter(p, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &enter);
        QDragMoveEvent move(p, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &move);
        QDropEvent drop(p, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.root, &drop);
        QTRY_COMPARE_WITH_TIMEOUT(value("TASK-FOUR", "super_uid"), QString(), 60000);
        QCOMPARE(value("TASK-THREE", "super_uid"), QString());
    }

    // Only the list view shows the marker (unchanged by the kinds above).
    void noMarkerOutsideTheList()
    {
        load("PROJECT-OWN", 2);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        for (QQuickItem *node : m_window.map()->nodes()) {
            const QPointF p = node->position() + QPointF(node->width() / 2, node->height() * 0.9);
            m_window.map()->updateDropTargetMarker(int(p.x()), int(p.y()), nullptr);
            QVERIFY(!node->property("showDragOverMarker").toBool());
        }
    }

    void matrixRefusesTaskDrops_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("taken");
        QTest::newRow("list") << int(AIActionMapWidget::XA_MapStyle_Tree) << true;
        QTest::newRow("matrix") << int(AIActionMapWidget::XA_MapStyle_Eisenhower) << false;
    }

    // A row pulled 30 px down starts a drag in the list and in the matrix
    // (a matrix row can still go to the library or another program); the
    // matrix, which has no drop between its quadrants, refuses the task over
    // its own area, so nothing there pretends to take it, and the task's
    // flags stay as they were.
    void matrixRefusesTaskDrops()
    {
        QFETCH(int, style);
        QFETCH(bool, taken);
        load("PROJECT-OWN", 2);
        AIActionMapWidget *map = m_window.map();
        if (style == AIActionMapWidget::XA_MapStyle_Eisenhower) {
            m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
            QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        }
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&]() {
                for (QQuickItem *node : map->nodes())
                    if (node->property("itemUID").toString() == "TASK-TWO" && node->isVisible())
                        row = node;
                return row != nullptr;
            }(),
            60000);
        if (style == AIActionMapWidget::XA_MapStyle_Eisenhower)
            QCOMPARE(row->property("loadflag").toInt(), 5); // the "Important" quadrant
        // The row is pressed as the user sees it: once the window has drawn
        // it (a row that showed another view's task before takes its new
        // layout in the frame's polish).
        QSignalSpy drawn(row->window(), &QQuickWindow::frameSwapped);
        row->window()->update();
        QTRY_VERIFY_WITH_TIMEOUT(drawn.count() > 0, 60000);
        QQuickItem *handle = XAQMLHelper::findVisualItem(row, "rowDrag");
        QVERIFY(handle);
        QVERIFY(handle->property("dragEnabled").toBool());

        QCOMPARE(MainWindowHarness::dragRowAndLetGo(m_window.root, row), 1);
        QCOMPARE(value("TASK-TWO", "flagged"), QString("1"));

        // the work area's own decision for a task dragged over it
        QQmlComponent probe(m_window.engine);
        probe.setData("import QtQml 2.15\nimport \"qrc:/QMLUI/Map/DropDispatch.js\" as D\n"
                      "QtObject { function takes(h) { return D.accepts(h, { source: null, keys: [],"
                      " formats: [\"corbelnest/aiitems_id\", \"application/x-quenmark-drag-token\"] }, { kind: \"map\" }) } }",
                      QUrl("qrc:/QMLUI/Map/probe.qml"));
        QScopedPointer<QObject> object(probe.create());
        QVERIFY2(object, qPrintable(probe.errorString()));
        QVariant result;
        QMetaObject::invokeMethod(object.data(), "takes", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, QVariant::fromValue<QObject *>(map)));
        QCOMPARE(result.toBool(), taken);
    }
};

QUENMARK_TEST_MAIN(TestDropMarker)
#include "tst_dropmarker.moc"
