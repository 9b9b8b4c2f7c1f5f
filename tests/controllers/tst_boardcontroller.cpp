// The board views' controller (context property "Boards") over the real
// main window and the library fixture: its lanes and their card counts
// follow the board, a card moved through it is stored and the lanes follow,
// the dashboard's settings panel and panels bind to what it holds.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include "controllers/boards/BoardController.h"
#include "controllers/boards/BoardFrame.h"
#include "core/SpecialList.h"

#include <QSignalSpy>

namespace {
const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;
const QString kDashboard = SpecialList::ProjectDashboard;

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

QVariant value(const QString &sql, const QVariantList &values = {})
{
    return LibraryFixture::value(master(), sql, values);
}

void exec(const QString &sql, const QVariantList &values = {})
{
    QVERIFY2(LibraryFixture::exec(master(), sql, values), qPrintable(sql));
}

BoardFrame *laneOf(BoardController *boards, const QString &uid)
{
    for (QObject *object : boards->lanes())
        if (auto *lane = qobject_cast<BoardFrame *>(object); lane && lane->uid() == uid)
            return lane;
    return nullptr;
}
} // namespace

class TestBoardController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        // Cards: t1 in "To do", b1 in "Doing", t2 in the backlog.
        exec("update aiitems set kanban_uid='lA' where uid='t1'");
        LibraryFixture::task(master(), "b1", "pA", {{"name", "Card in Doing"}, {"kanban_uid", "lB"}});
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    // The lanes in board order with their names, colours, moves and card
    // counts; a card added in the database shows in the count after the
    // next build; other views have no lanes.
    void lanesFollowTheBoard()
    {
        BoardController *boards = m_window.map()->boards();
        QVERIFY(boards);
        QCOMPARE(m_window.engine->rootContext()->contextProperty("Boards").value<QObject *>(), boards);
        QSignalSpy changed(boards, &BoardController::lanesChanged);
        showBoard();
        QCOMPARE(boards->laneUIDs(), (QStringList{kBacklog, "lB", "lA", "lC", kAddList}));
        QVERIFY(changed.count() >= 1);
        BoardFrame *toDo = laneOf(boards, "lA");
        QVERIFY(toDo);
        QCOMPARE(toDo->label(), QString("To do"));
        QCOMPARE(laneOf(boards, kBacklog)->label(), QString("Backlog"));
        QCOMPARE(laneOf(boards, kBacklog)->colorId(), 9);
        // The first real lane moves right only, the last left only, the
        // virtual lanes not at all.
        QCOMPARE(laneOf(boards, "lB")->canMoveLeft(), false);
        QCOMPARE(laneOf(boards, "lB")->canMoveRight(), true);
        QCOMPARE(laneOf(boards, "lA")->canMoveLeft(), true);
        QCOMPARE(laneOf(boards, "lC")->canMoveRight(), false);
        QCOMPARE(laneOf(boards, kAddList)->canMoveLeft(), false);
        // The counts are the lanes' cards on the board.
        for (const QString &lane : boards->laneUIDs())
            if (lane != kAddList)
                QCOMPARE(boards->laneCardCount(lane), m_window.map()->kanbanLaneRowUIDs(lane).size());
        QCOMPARE(boards->laneCardCount("lA"), 1);
        QCOMPARE(boards->laneCardCount("lB"), 1);
        QCOMPARE(boards->laneCardCount("nowhere"), -1);
        // The lanes' QML shows the same.
        QQuickItem *frame = m_window.map()->kanbanSwimLaneForSwimLaneUID("lA");
        QVERIFY(frame);
        QCOMPARE(frame->property("label").toString(), QString("To do"));
        // Each lane reports its place and card area to its frame object, as
        // the board's stacking and drops read them.
        for (QObject *object : boards->lanes()) {
            auto *lane = qobject_cast<BoardFrame *>(object);
            QQuickItem *item = m_window.map()->kanbanSwimLaneForSwimLaneUID(lane->uid());
            QVERIFY(item);
            QCOMPARE(lane->laneX(), qRound(item->x()));
            QCOMPARE(lane->laneY(), qRound(item->y()));
            QCOMPARE(lane->laneMaxHeight(), item->property("laneMaxHeight").toInt());
            auto *content = qobject_cast<QQuickItem *>(lane->contentItem());
            QVERIFY(content);
            QCOMPARE(content, XAQMLHelper::findVisualItem(item, "swimLaneContent_"));
            if (lane->uid() != kAddList)
                QCOMPARE(lane->cardTotal(), m_window.map()->kanbanLaneRowUIDs(lane->uid()).size());
            QCOMPARE(content->property("cardTotal").toInt(), lane->cardTotal());
        }

        LibraryFixture::task(master(), "a2", "pA", {{"name", "Second to do"}, {"kanban_uid", "lA"}});
        changed.clear();
        m_window.map()->reloadKanbanBoard(true);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(boards->laneCardCount("lA"), 2);
        QCOMPARE(boards->laneCardCount("lB"), 1);

        m_window.dock()->viewAsList();
        QTRY_VERIFY(boards->lanes().isEmpty());
    }

    void moveCardWritesAndLanesFollow_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("stored");   // kanban_uid afterwards (empty: none, the backlog)
        QTest::addColumn<QString>("from");
        QTest::newRow("to another lane") << "t1" << "lB" << "lB" << "lA";
        QTest::newRow("backlog by its uid") << "t1" << kBacklog << QString() << "lA";
        QTest::newRow("backlog by no uid") << "b1" << QString() << QString() << "lB";
        QTest::newRow("lane without order") << "b1" << "lC" << "lC" << "lB";
    }

    // A card moved through the controller is stored in its task and, after
    // the board's build, counted in its new lane and no longer in its old.
    void moveCardWritesAndLanesFollow()
    {
        QFETCH(QString, task);
        QFETCH(QString, to);
        QFETCH(QString, stored);
        QFETCH(QString, from);
        BoardController *boards = m_window.map()->boards();
        showBoard();
        const QString toLane = to.isEmpty() ? kBacklog : to;
        const int fromCount = boards->laneCardCount(from);
        const int toCount = boards->laneCardCount(toLane);
        QVERIFY(fromCount > 0);
        QVERIFY(boards->moveCard(task, to));
        QCOMPARE(value("select kanban_uid from aiitems where uid=?", {task}).toString(), stored);
        QTRY_COMPARE(boards->laneCardCount(from), fromCount - 1);
        QCOMPARE(boards->laneCardCount(toLane), toCount + 1);
        QVERIFY(m_window.map()->kanbanLaneRowUIDs(toLane).contains(task));
        QVERIFY(!m_window.map()->kanbanLaneRowUIDs(from).contains(task));
    }

    // No task, an unknown task, or a board the user may only read: nothing
    // is written and the counts stay.
    void moveCardRefused()
    {
        BoardController *boards = m_window.map()->boards();
        showBoard();
        QVERIFY(!boards->moveCard(QString(), "lB"));
        QVERIFY(!boards->moveCard("no such task", "lB"));
        m_window.map()->setReadOnlyMode(true);
        QVERIFY(!boards->moveCard("t1", "lB"));
        m_window.map()->setReadOnlyMode(false);
        QCOMPARE(value("select kanban_uid from aiitems where uid='t1'").toString(), QString("lA"));
        QCOMPARE(boards->laneCardCount("lA"), 1);
    }

    // The settings panel binds to the stored tile list (the default before
    // one was stored) and to the rows of a list tile.
    void settingsPanelFollowsTheStoredTiles()
    {
        BoardController *boards = m_window.map()->boards();
        // The pane is made when first asked for.
        QVERIFY(QMetaObject::invokeMethod(m_window.item("mapLayoutItem"), "dashboardSettings"));
        QQuickItem *details = m_window.item("mapExtDashboardInspectorDetails");
        QVERIFY(details);
        QSignalSpy changed(boards, &BoardController::settingsPanelChanged);
        m_window.map()->loadProjectDashboardMenuFromSettings();
        QCOMPARE(boards->dashboardTiles(), AIActionMapWidget::defaultDashboardTiles());
        QCOMPARE(details->property("displayStatsCompletionWeekly").toBool(), true);
        QCOMPARE(details->property("displayInbox").toBool(), false);
        m_window.map()->toggleProjectDashboard(0);
        m_window.map()->loadProjectDashboardMenuFromSettings();
        QVERIFY(boards->dashboardTiles().contains("GLOBAL INBOX"));
        QCOMPARE(details->property("displayInbox").toBool(), true);
        QSettings().setValue("dashboardPreviewItems", 8);
        m_window.map()->loadProjectDashboardMenuFromSettings();
        QCOMPARE(boards->previewItems(), 8);
        QCOMPARE(details->property("displayPreviewItems").toInt(), 8);
        QVERIFY(changed.count() >= 2);
    }

    // A dashboard panel's item shows its frame object's values; selecting
    // a panel marks it alone.
    void panelsBindToTheirFrames()
    {
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems();
        QCOMPARE(panels.size(), AIActionMapWidget::defaultDashboardTiles().size());
        for (QQuickItem *panel : panels) {
            BoardFrame *frame = BoardFrame::of(panel);
            QVERIFY(frame);
            QCOMPARE(panel->property("uid").toString(), frame->uid());
            QCOMPARE(panel->property("label").toString(), frame->label());
            QVERIFY(!frame->label().isEmpty());
            QCOMPARE(panel->property("isStatistics").toBool(), frame->uid().startsWith("INTERNAL REVIEW COMPSTATS"));
        }
        m_window.map()->selectPanel("INTERNAL REVIEW TODAY");
        int selected = 0;
        for (QQuickItem *panel : panels)
            if (panel->property("isSelected").toBool()) {
                ++selected;
                QCOMPARE(panel->property("uid").toString(), QString("INTERNAL REVIEW TODAY"));
            }
        QCOMPARE(selected, 1);
        QCOMPARE(m_window.map()->currentPanelUID(), QString("INTERNAL REVIEW TODAY"));
    }

private:
    void showBoard()
    {
        m_window.controller->goToProject("pA");
        QTRY_COMPARE(m_window.dock()->currentSelectionUID(), QString("pA"));
        m_window.dock()->viewAsList();
        QTest::qWait(20);
        m_window.dock()->viewAsMap(AIActionMapWidget::XA_MapStyle_KANBAN);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_KANBAN);
    }

    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestBoardController)
#include "tst_boardcontroller.moc"
