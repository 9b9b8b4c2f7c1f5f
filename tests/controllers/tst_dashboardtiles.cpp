// A large library's dashboard reads its list tiles on a worker: a first
// dashboard shows its panels (one a turn) and their rows once read, the same
// rows a dashboard read on the window's thread shows; a dashboard on
// screen keeps its rows until the new ones are read; an answer that comes
// after the dashboard was left is dropped. (The fixture is small: the
// worker's threshold is lowered to every library.)
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include "models/XADashboardTileReader.h"

#include <QSemaphore>

#include <algorithm>
#include <memory>

namespace {
const QString kDashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");
const QStringList kTiles = {"INTERNAL REVIEW COMPSTATS DAILY", "GLOBAL INBOX", "pA", "pB", "INTERNAL REVIEW FLAGGED"};

// The uids of the rows each list panel shows, top to bottom, by panel uid.
QMap<QString, QStringList> panelRows(AIActionMapWidget *map)
{
    QMap<QString, QStringList> out;
    for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(map)->panelItems()) {
        const QString uid = panel->property("uid").toString();
        if (uid.startsWith(QLatin1String("INTERNAL REVIEW COMPSTATS")))
            continue;
        QList<QQuickItem *> rows;
        if (QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_")))
            for (QQuickItem *row : content->childItems())
                if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                    rows << row;
        std::stable_sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
        QStringList uids;
        for (QQuickItem *row : rows)
            uids << row->property("itemUID").toString();
        out.insert(uid, uids);
    }
    return out;
}

int listPanels(AIActionMapWidget *map)
{
    int n = 0;
    for (QQuickItem *panel : AIActionMapWidgetTestAccess::selection(map)->panelItems())
        n += panel->property("uid").toString().startsWith(QLatin1String("INTERNAL REVIEW COMPSTATS")) ? 0 : 1;
    return n;
}
} // namespace

class TestDashboardTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        qRegisterMetaType<QModelIndex>();
        m_threshold = XADashboardTileReader::workerThreshold();
    }

    void init()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1400, 900);
        LibraryFixture::setDashboardTiles(kTiles);
        QSettings().setValue("dashboardPreviewItems", 4);
    }

    void cleanup()
    {
        XADashboardTileReader::setWorkerHook({});
        XADashboardTileReader::setWorkerThreshold(m_threshold);
        if (m_hold)
            m_hold->release(100);
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void firstDashboardShowsItsPanelsThenTheRowsRead()
    {
        AIActionMapWidget *map = m_window.map();
        DashboardController *dashboard = map->boards()->dashboard();
        // The rows as the window's thread reads them.
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(listPanels(map), 4, 60000);
        QVERIFY(!dashboard->listTilesPending());
        const QMap<QString, QStringList> expected = panelRows(map);
        QVERIFY(!expected.value("pA").isEmpty() && !expected.value("GLOBAL INBOX").isEmpty());
        m_window.controller->goToInbox();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString("GLOBAL INBOX"), 60000);

        // On a worker, held until the panels are checked. The panels come
        // one a turn (the first at once), in the tiles' order, and the
        // statistics tile gets its chart, while the rows are still read.
        holdWorker();
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        QVERIFY(dashboard->listTilesPending());
        QVERIFY(!dashboard->panelFrames().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(listPanels(map), 4, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(dashboard->charts().size(), 1, 60000);
        QStringList order;
        for (const QPointer<QQuickItem> &panel : dashboard->panelFrames())
            order << (panel ? panel->property("uid").toString() : QString());
        QCOMPARE(order, kTiles);
        QVERIFY(dashboard->listTilesPending());
        for (const QStringList &rows : panelRows(map))
            QVERIFY(rows.isEmpty());
        m_hold->release();
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->listTilesPending(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(panelRows(map), expected, 60000);
        // The rows work as rows: one is selected with its panel.
        QQuickItem *panel = nullptr;
        for (QQuickItem *p : AIActionMapWidgetTestAccess::selection(map)->panelItems())
            if (p->property("uid").toString() == "pA")
                panel = p;
        QVERIFY(panel);
        const QString first = expected.value("pA").first();
        QQuickItem *row = map->nodeForUID(first);
        QVERIFY(row);
        map->changeSelectionByIndex(row->property("itemType").toString(), map->indexForNode(row), 0, "pA", panel);
        QCOMPARE(map->currentUID(), first);
        QCOMPARE(map->currentPanelUID(), QString("pA"));
    }

    void aDashboardOnScreenKeepsItsRowsUntilTheNewOnesAreRead()
    {
        XADashboardTileReader::setWorkerThreshold(0);
        AIActionMapWidget *map = m_window.map();
        DashboardController *dashboard = map->boards()->dashboard();
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->listTilesPending() && !panelRows(map).value("pA").isEmpty(), 60000);
        const QMap<QString, QStringList> before = panelRows(map);
        const QString gone = before.value("pA").first();
        // A task of a tile leaves the list behind the dashboard's back; the
        // dashboard is built again.
        QVERIFY(LibraryFixture::exec(QSqlDatabase::database("MASTER"), "update aiitems set aiprojects_uid='pC' where uid=?",
                                     {gone}));
        holdWorker();
        QSignalSpy rebuilt(map, &AIActionMapWidget::taskmapRebuilt);
        map->reloadDashboard();
        QVERIFY(dashboard->listTilesPending());
        QTest::qWait(100);
        QCOMPARE(panelRows(map), before);
        QCOMPARE(rebuilt.size(), 0);
        m_hold->release();
        QTRY_VERIFY_WITH_TIMEOUT(!panelRows(map).value("pA").contains(gone), 60000);
        QVERIFY(rebuilt.size() > 0);
        QCOMPARE(panelRows(map).value("GLOBAL INBOX"), before.value("GLOBAL INBOX"));
    }

    void anAnswerAfterTheDashboardWasLeftIsDropped()
    {
        XADashboardTileReader::setWorkerThreshold(0);
        AIActionMapWidget *map = m_window.map();
        DashboardController *dashboard = map->boards()->dashboard();
        holdWorker();
        m_window.dock()->reloadItemsBySelection(kDashboard, false, 0, 0, 0, QString(), 0);
        QVERIFY(dashboard->listTilesPending());
        m_window.controller->goToProject("pA");
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString("pA"), 60000);
        // With every library large, the project's list comes from the
        // worker too.
        m_hold->release();
        QTRY_VERIFY_WITH_TIMEOUT(!dashboard->listTilesPending(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.dock()->listReadPending(), 60000);
        QTest::qWait(200);
        QCOMPARE(map->mapStyle(), AIActionMapWidget::XA_MapStyle_Tree);
        const QStringList rows = m_window.rowTexts();
        QVERIFY(!rows.isEmpty());
        QVERIFY(AIActionMapWidgetTestAccess::selection(map)->panelItems().isEmpty());
        // The rows are the project's, as the window reads them itself.
        XADashboardTileReader::setWorkerThreshold(1000000000);
        m_window.controller->goToInbox();
        QTRY_COMPARE_WITH_TIMEOUT(m_window.dock()->currentSelectionUID(), QString("GLOBAL INBOX"), 60000);
        m_window.controller->goToProject("pA");
        QVERIFY(!m_window.dock()->listReadPending());
        QTRY_COMPARE_WITH_TIMEOUT(m_window.rowTexts(), rows, 60000);
    }

private:
    // The next readings of the tiles wait until m_hold is released.
    void holdWorker()
    {
        XADashboardTileReader::setWorkerThreshold(0);
        m_hold = std::make_shared<QSemaphore>(0);
        std::shared_ptr<QSemaphore> hold = m_hold;
        XADashboardTileReader::setWorkerHook([hold] { hold->acquire(); hold->release(); });
    }

    MainWindowHarness::Window m_window;
    std::shared_ptr<QSemaphore> m_hold;
    int m_threshold = 0;
};

QUENMARK_TEST_MAIN(TestDashboardTiles)
#include "tst_dashboardtiles.moc"
