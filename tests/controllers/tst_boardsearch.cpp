// A search typed while the dashboard or the matrix is shown: its hits are
// listed as a list lists them, so only the rows near the view get a node
// (before, every hit up to the search's cap was made a node at once and
// stayed in memory), and leaving the search brings the view back with the
// search's rows freed.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include <QPointer>

namespace {
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");
const int kHits = 400;

QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}
} // namespace

class TestBoardSearch : public QObject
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
        m_window.root->resize(1400, 900);
        // Many tasks the search finds, in a project of their own.
        QSqlDatabase db = master();
        LibraryFixture::project(db, "pNeedles", "Needles", LibraryFixture::null());
        QVERIFY(db.transaction());
        for (int i = 0; i < kHits; ++i)
            LibraryFixture::task(db, QString("needle-%1").arg(i, 3, 10, QChar('0')), "pNeedles",
                                 {{"name", QString("needle %1").arg(i)}});
        QVERIFY(db.commit());
    }

    void cleanup()
    {
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void searchListsOnlyTheRowsInViewAndLeavesNothing_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("dashboard") << int(AIActionMapWidget::XA_MapStyle_Dashboard);
        QTest::newRow("matrix") << int(AIActionMapWidget::XA_MapStyle_Eisenhower);
    }

    void searchListsOnlyTheRowsInViewAndLeavesNothing()
    {
        QFETCH(int, view);
        AIActionMapWidget *map = m_window.map();
        AIActionDockWidget *dock = m_window.dock();
        if (view == AIActionMapWidget::XA_MapStyle_Dashboard) {
            LibraryFixture::setDashboardTiles({"GLOBAL INBOX", "pNeedles"});
            dock->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        } else {
            m_window.controller->goToProject("pNeedles");
            QTRY_COMPARE_WITH_TIMEOUT(dock->currentSelectionUID(), QString("pNeedles"), 60000);
            dock->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(map->mapStyle()), view, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::selection(map)->panelItems().isEmpty(), 60000);

        // The search as typed into the field.
        map->startSearch(QStringLiteral("needle"));
        QTRY_COMPARE_WITH_TIMEOUT(dock->model()->searchString(), QString("needle"), 60000);
        QPointer<ActionModel> searchModel = dock->model();
        QCOMPARE(searchModel->rowCount(), kHits);
        QTRY_VERIFY_WITH_TIMEOUT(!map->rebuildPending(), 60000);
        QTest::qWait(100);
        // Every hit has its place; nodes are made for the rows in and near
        // the view only, as in a list.
        WorkAreaNodeSlots *rows = AIActionMapWidgetTestAccess::rows(map);
        QCOMPARE(map->nodeCount(), kHits + 1);   // the rows and the list's root
        const QList<QQuickItem *> made = rows->madeNodes();
        QVERIFY2(made.size() > 5 && made.size() < kHits / 4, qPrintable(QString::number(made.size())));
        QQuickItem *scroll = m_window.item("mapScrollView");
        QVERIFY(scroll);
        const qreal viewHeight = scroll->height();
        for (QQuickItem *node : made)
            QVERIFY2(node->y() < 5 * viewHeight, qPrintable(node->property("itemUID").toString()));
        // The hits read as they do in a list: each is found by its uid.
        QVERIFY(map->nodeForUID("needle-000"));

        // Leaving the search: the view comes back, and the search's model
        // with its rows goes.
        dock->resetSearch();
        QTRY_COMPARE_WITH_TIMEOUT(int(map->mapStyle()), view, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(dock->model() && dock->model()->searchString().isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!AIActionMapWidgetTestAccess::selection(map)->panelItems().isEmpty(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(searchModel.isNull(), 60000);
        // The view's own rows again: the dashboard's tiles or the matrix's
        // quadrants, each made near its view.
        QVERIFY2(rows->madeNodes().size() < kHits / 4, qPrintable(QString::number(rows->madeNodes().size())));
    }

    // A view chosen while the search lists its hits stays when the search ends.
    void aViewChosenDuringTheSearchStays()
    {
        AIActionMapWidget *map = m_window.map();
        AIActionDockWidget *dock = m_window.dock();
        m_window.controller->goToProject("pNeedles");
        QTRY_COMPARE_WITH_TIMEOUT(dock->currentSelectionUID(), QString("pNeedles"), 60000);
        dock->viewAsMap(AIActionMapWidget::XA_MapStyle_Eisenhower);
        QTRY_COMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Eisenhower);
        map->startSearch(QStringLiteral("needle 1"));
        QTRY_COMPARE_WITH_TIMEOUT(dock->model()->searchString(), QString("needle 1"), 60000);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Tree);
        dock->viewAsMindMap();
        QTRY_COMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_LRDiagram);
        dock->resetSearch();
        QTRY_VERIFY_WITH_TIMEOUT(dock->model()->searchString().isEmpty(), 60000);
        QTest::qWait(100);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_LRDiagram);
    }

    // Another list opened from the search's hits shows in its own view: the
    // Inbox, after a search on the dashboard, is a list with its rows made
    // near the view.
    void anotherListAfterTheSearchHasItsOwnView()
    {
        AIActionMapWidget *map = m_window.map();
        AIActionDockWidget *dock = m_window.dock();
        LibraryFixture::setDashboardTiles({"GLOBAL INBOX", "pNeedles"});
        dock->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard, 60000);
        map->startSearch(QStringLiteral("needle"));
        QTRY_COMPARE_WITH_TIMEOUT(dock->model()->searchString(), QString("needle"), 60000);
        dock->resetSearch(false);
        m_window.controller->goToProject("pNeedles");
        QTRY_COMPARE_WITH_TIMEOUT(dock->currentSelectionUID(), QString("pNeedles"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(dock->model()->searchString().isEmpty() && !map->rebuildPending(), 60000);
        QTest::qWait(100);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Tree);
        const int made = AIActionMapWidgetTestAccess::rows(map)->madeNodes().size();
        QVERIFY2(made > 5 && made < kHits / 4, qPrintable(QString::number(made)));
    }

private:
    MainWindowHarness::Window m_window;
};

QUENMARK_TEST_MAIN(TestBoardSearch)
#include "tst_boardsearch.moc"
