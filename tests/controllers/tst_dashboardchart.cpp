// The chart of a dashboard statistics tile: its open count is the count
// of open tasks by the rule the lists use (any date, any kind), the count
// axis has whole-number ticks, and every axis label is drawn whole inside
// the chart. The tick and label layout are read from the chart's own
// component; the counts from the real dashboard over a small fixture.
#include "MainWindowHarness.h"
#include "AIActionMapWidgetTestAccess.h"

#include "core/XAClock.h"
#include "models/XAStatisticsCountReader.h"

#include <QQmlComponent>
#include <QSemaphore>
#include <QSharedPointer>
#include <QQmlEngine>
#include <QSqlQuery>

namespace {
QSqlDatabase master()
{
    return QSqlDatabase::database("MASTER");
}

void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(master());
    query.prepare(sql);
    for (const QVariant &v : values)
        query.addBindValue(v);
    QVERIFY2(query.exec(), qPrintable(sql));
}

QString storedAt(const QDateTime &local)
{
    return local.toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000";
}

QVariantList numbersUpTo(int maxValue, int count)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out << double(i == count / 2 ? maxValue : maxValue / 3);
    return out;
}

QStringList dayLabels(const QDate &first, int days)
{
    QStringList out;
    for (int i = 0; i < days; ++i)
        out << QLocale::system().toString(first.addDays(i), QStringLiteral("dd MMM"));
    return out;
}

QStringList monthLabels()
{
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << QLocale::system().toString(QDate(2024, m, 28), QStringLiteral("MMM"));
    return out;
}
} // namespace

class TestDashboardChart : public QObject
{
    Q_OBJECT

    MainWindowHarness::Window m_window;
    // Holds the statistics workers a test holds; released at cleanup.
    QSharedPointer<QSemaphore> m_hold;

    // A chart made from the tile's component, sized as in a tile.
    QQuickItem *makeChart(QQmlEngine &engine, QQmlComponent &component, int width, int height)
    {
        auto *chart = qobject_cast<QQuickItem *>(component.create(engine.rootContext()));
        if (!chart)
            return nullptr;
        chart->setSize(QSizeF(width, height));
        return chart;
    }

    // The canvas the line chart draws on.
    static QQuickItem *lineChart(QQuickItem *chart)
    {
        return XAQMLHelper::findVisualItem(chart, QStringLiteral("dashboardLineChart"));
    }

    // Every bucket label drawn lies whole inside the canvas, is the whole
    // label text, and keeps clear of its neighbour; the scale's labels fit
    // left of the plot.
    static void checkLabelsFit(QQuickItem *chart)
    {
        QQuickItem *canvas = lineChart(chart);
        QVERIFY(canvas);
        const QVariantMap axis = chart->property("axisLayout").toMap();
        const QVariantList shown = axis.value("labels").toList();
        const QStringList labels = chart->property("xLabel").toStringList();
        const int n = chart->property("xValueCount").toInt();
        QVERIFY(canvas->width() > 0);
        if (n > 0)
            QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.value(0).toMap().value("text").toString(), labels.value(0));
        qreal previousRight = -1;
        for (const QVariant &v : shown) {
            const QVariantMap label = v.toMap();
            const qreal left = label.value("left").toReal();
            const qreal width = label.value("width").toReal();
            const QString text = label.value("text").toString();
            QVERIFY2(labels.contains(text), qPrintable(text));
            QVERIFY2(width > 0, qPrintable(text));
            QVERIFY2(left >= 0 && left + width <= canvas->width(),
                     qPrintable(QString("%1 at %2..%3 in %4").arg(text).arg(left).arg(left + width).arg(canvas->width())));
            QVERIFY2(left > previousRight, qPrintable(text));
            previousRight = left + width;
        }
        const qreal plotLeft = axis.value("left").toReal();
        QVERIFY(plotLeft - axis.value("pad").toReal() - axis.value("tickWidth").toReal() >= 0);
        QVERIFY(axis.value("right").toReal() <= canvas->width());
        // The labels' line ends inside the canvas.
        QVERIFY(axis.value("bottom").toReal() < canvas->height());
    }

    // The dashboard with one daily statistics tile; its chart.
    QQuickItem *showDailyTile()
    {
        QSettings settings;
        settings.beginWriteArray("projectDashboardTiles", 1);
        settings.setArrayIndex(0);
        settings.setValue("dashboardTile", "INTERNAL REVIEW COMPSTATS DAILY");
        settings.endArray();
        settings.setValue("projectDashboardTileCount", 1);
        m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        if (m_window.map()->mapStyle() != AIActionMapWidget::XA_MapStyle_Dashboard)
            return nullptr;
        if (!QTest::qWaitFor([&] { return AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().size() == 1; }, 60000))
            return nullptr;
        return XAQMLHelper::findVisualItem(AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().first(), "dashboardGraphCompletionFrame_");
    }
    static QString labelText(QQuickItem *chart, const char *name)
    {
        QQuickItem *label = chart ? XAQMLHelper::findVisualItem(chart, name) : nullptr;
        return label ? label->property("text").toString() : QString("(no label)");
    }
    // Open tasks in the Inbox, numbered from first.
    static void addOpenTasks(int first, int count)
    {
        for (int i = first; i < first + count; ++i)
            LibraryFixture::task(master(), QString("open%1").arg(i), "GLOBAL INBOX", {{"task_type", 0}});
    }

private slots:
    void initTestCase()
    {
        LibraryFixture::registerModelTypes();
        MainWindowHarness::createGlobals();
    }

    void cleanup()
    {
        XAStatisticsCountReader::setWorkerHook({});
        if (m_hold)
            m_hold->release(1000);
        m_hold.reset();
        if (!m_window.controller)
            return;
        const QStringList warnings = m_window.warnings;
        m_window.close();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join("\n")));
    }

    void countAxisTicks_data()
    {
        QTest::addColumn<int>("maxValue");
        QTest::addColumn<QList<int>>("ticks");
        QTest::newRow("nothing") << 0 << QList<int>{0, 1};
        QTest::newRow("1") << 1 << QList<int>{0, 1};
        QTest::newRow("3") << 3 << QList<int>{0, 1, 2, 3};
        QTest::newRow("7") << 7 << QList<int>{0, 2, 4, 6, 8};
        QTest::newRow("12") << 12 << QList<int>{0, 5, 10, 15};
        QTest::newRow("250") << 250 << QList<int>{0, 50, 100, 150, 200, 250};
    }

    // Whole counts get whole ticks from 0 to at least the largest count.
    void countAxisTicks()
    {
        QFETCH(int, maxValue);
        QFETCH(QList<int>, ticks);
        QQmlEngine engine;
        XAQMLHelper::setAppImportPath(&engine);
        QQmlComponent component(&engine, QUrl("qrc:/QMLUI/Boards/DashboardGraphCompletion.qml"));
        QScopedPointer<QQuickItem> chart(makeChart(engine, component, 420, 220));
        QVERIFY2(chart, qPrintable(component.errorString()));
        chart->setProperty("xValueCount", 7);
        chart->setProperty("xLabel", dayLabels(QDate(2024, 3, 7), 7));
        chart->setProperty("xDueTasks", numbersUpTo(maxValue, 7));
        chart->setProperty("xCompletedTasks", numbersUpTo(maxValue / 2, 7));
        QList<int> shown;
        for (const QVariant &v : chart->property("axisTicks").toList()) {
            QCOMPARE(v.toDouble(), double(qRound(v.toDouble())));
            shown << qRound(v.toDouble());
        }
        QCOMPARE(shown, ticks);
        checkLabelsFit(chart.data());
    }

    void axisLabelsFitInTheChart_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maxValue");
        const QStringList week = dayLabels(QDate(2024, 3, 8), 7);
        const QStringList month = dayLabels(QDate(2024, 3, 1), 31);
        QTest::newRow("week, narrow tile") << week << 300 << 3;
        QTest::newRow("week, wide tile") << week << 900 << 3;
        QTest::newRow("week, large counts") << week << 300 << 12500;
        QTest::newRow("month, narrow tile") << month << 300 << 7;
        QTest::newRow("month, wide tile") << month << 900 << 7;
        QTest::newRow("year") << monthLabels() << 300 << 40;
        QTest::newRow("one bucket") << QStringList{"14 Dec"} << 300 << 1;
    }

    // The first and the last label (the last was cut to "14 D") and the
    // scale's labels lie whole inside the chart, however wide the tile.
    void axisLabelsFitInTheChart()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, width);
        QFETCH(int, maxValue);
        QQmlEngine engine;
        XAQMLHelper::setAppImportPath(&engine);
        QQmlComponent component(&engine, QUrl("qrc:/QMLUI/Boards/DashboardGraphCompletion.qml"));
        QScopedPointer<QQuickItem> chart(makeChart(engine, component, width, 240));
        QVERIFY2(chart, qPrintable(component.errorString()));
        chart->setProperty("xValueCount", labels.size());
        chart->setProperty("xLabel", labels);
        chart->setProperty("xDueTasks", numbersUpTo(maxValue, labels.size()));
        chart->setProperty("xCompletedTasks", numbersUpTo(0, labels.size()));
        checkLabelsFit(chart.data());
        // A week's seven labels all show where there is room for them.
        const QVariantList shown = chart->property("axisLayout").toMap().value("labels").toList();
        if (labels.size() <= 7 && width >= 400)
            QCOMPARE(shown.size(), labels.size());
    }

    // Eight open tasks (undated, of every kind, one a subtask) and one
    // completed today: the tile reads "Open: 8" and "Completed: 1", as the
    // lists count them; tasks in the trash and an old completion do not count.
    void openCountFollowsTheLists()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        exec("delete from aiitems");
        const QDateTime now = XAClock::now().toLocalTime();
        for (int i = 0; i < 8; ++i) {
            LibraryFixture::task(master(), QString("open%1").arg(i), i < 4 ? "GLOBAL INBOX" : "pA",
                                 {{"task_type", i % 3}, {"super_uid", i == 5 ? QVariant("open4") : QVariant()}});
        }
        LibraryFixture::task(master(), "doneToday", "pA", {{"task_type", 0}, {"completed_dt", storedAt(now.addSecs(-3600))}});
        LibraryFixture::task(master(), "doneLongAgo", "pA",
                             {{"task_type", 0}, {"completed_dt", storedAt(now.addDays(-40))}});
        LibraryFixture::task(master(), "trashed", "pA", {{"deleted_flag", 1}});
        QSettings settings;
        settings.beginWriteArray("projectDashboardTiles", 1);
        settings.setArrayIndex(0);
        settings.setValue("dashboardTile", "INTERNAL REVIEW COMPSTATS DAILY");
        settings.endArray();
        settings.setValue("projectDashboardTileCount", 1);
        m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        QCOMPARE(m_window.map()->mapStyle(), AIActionMapWidget::XA_MapStyle_Dashboard);
        QTRY_COMPARE_WITH_TIMEOUT(AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().size(), 1, 60000);
        QQuickItem *panel = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems().first();
        QQuickItem *chart = XAQMLHelper::findVisualItem(panel, "dashboardGraphCompletionFrame_");
        QVERIFY(chart);
        QQuickItem *open = XAQMLHelper::findVisualItem(chart, "dashboardChartOpenLabel");
        QQuickItem *completed = XAQMLHelper::findVisualItem(chart, "dashboardChartCompletedLabel");
        QVERIFY(open && completed);
        // The counts are read on a worker: they come after the tile is made.
        QTRY_COMPARE_WITH_TIMEOUT(open->property("text").toString(), QString("Open: 8"), 60000);
        QCOMPARE(completed->property("text").toString(), QString("Completed: 1"));
        // Its labels fit in the tile as laid out on the dashboard.
        QTRY_VERIFY_WITH_TIMEOUT(lineChart(chart) && lineChart(chart)->width() > 0, 60000);
        checkLabelsFit(chart);
        for (QQuickItem *label : {open, completed}) {
            const QPointF topLeft = label->mapToItem(panel, QPointF(0, 0));
            QVERIFY(topLeft.x() >= 0 && topLeft.x() + label->width() <= panel->width());
            QVERIFY(topLeft.y() >= 0 && topLeft.y() + label->height() <= panel->height());
        }
    }
    // The tile's counts are read on a worker: until its answer the tile
    // shows "\u2026" and the window goes on; then the tile shows the counts.
    void countsComeFromAWorker()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        exec("delete from aiitems");
        addOpenTasks(0, 3);
        m_hold.reset(new QSemaphore);
        QSharedPointer<QSemaphore> hold = m_hold;
        XAStatisticsCountReader::setWorkerHook([hold] { hold->acquire(); });
        QQuickItem *chart = showDailyTile();
        QVERIFY(chart);
        XAStatisticsCountReader *reader = m_window.map()->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(reader);
        QCOMPARE(reader->pendingCount(), 1);
        // The window handles events while the worker is held.
        QTest::qWait(50);
        QVERIFY(chart->property("countsPending").toBool());
        QCOMPARE(labelText(chart, "dashboardChartOpenLabel"), QString("Open: \u2026"));
        QCOMPARE(labelText(chart, "dashboardChartCompletedLabel"), QString("Completed: \u2026"));
        m_hold->release();
        QTRY_COMPARE_WITH_TIMEOUT(labelText(chart, "dashboardChartOpenLabel"), QString("Open: 3"), 60000);
        QCOMPARE(labelText(chart, "dashboardChartCompletedLabel"), QString("Completed: 0"));
        QVERIFY(!chart->property("countsPending").toBool());
        QCOMPARE(chart->property("xDueTasks").toList().size(), 7);
        QCOMPARE(reader->pendingCount(), 0);
        // The numbers are the ones read on the window's own connection.
        ProjectListModel *library = m_window.map()->projectModel();
        QVERIFY(library);
        const AIActionMapWidget::StatisticsPlan plan =
            AIActionMapWidget::statisticsPlan("INTERNAL REVIEW COMPSTATS DAILY", XAClock::now());
        QCOMPARE(chart->property("openTasks").toInt(),
                 library->statisticsCounts(plan.starts, plan.ends, plan.spanStart, plan.spanEnd).open);
    }

    // A reading whose tile was rebuilt meanwhile is stale: its answer,
    // arriving after the new tile's, is dropped; the new tile keeps the
    // newer counts.
    void staleCountsAreDropped()
    {
        QVERIFY(m_window.open());
        m_window.root->resize(1500, 900);
        exec("delete from aiitems");
        addOpenTasks(0, 2);
        // The first reading is held until the second one has been shown.
        m_hold.reset(new QSemaphore);
        QSharedPointer<QSemaphore> hold = m_hold;
        QSharedPointer<QAtomicInt> calls(new QAtomicInt(0));
        XAStatisticsCountReader::setWorkerHook([hold, calls] {
            if (calls->fetchAndAddOrdered(1) == 0)
                hold->acquire();
        });
        QPointer<QQuickItem> oldTile = showDailyTile();
        QVERIFY(oldTile);
        QTRY_COMPARE_WITH_TIMEOUT(calls->loadAcquire(), 1, 60000);
        // Two more tasks, and the dashboard built again (a new tile, a new reading).
        addOpenTasks(2, 2);
        m_window.dock()->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0, 0, 0, QString(), 0);
        auto currentChart = [this]() -> QQuickItem * {
            const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(m_window.map())->panelItems();
            return panels.size() == 1 && panels.first()
                ? XAQMLHelper::findVisualItem(panels.first(), "dashboardGraphCompletionFrame_")
                : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(currentChart() && currentChart() != oldTile.data(), 60000);
        QPointer<QQuickItem> tile = currentChart();
        QTRY_COMPARE_WITH_TIMEOUT(labelText(tile, "dashboardChartOpenLabel"), QString("Open: 4"), 60000);
        XAStatisticsCountReader *reader = m_window.map()->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(reader);
        QCOMPARE(reader->runningCount(), 1);
        // The old reading answers now (with the two tasks it saw): dropped.
        int answers = 0;
        connect(reader, &XAStatisticsCountReader::countsRead, this, [&answers] { ++answers; });
        m_hold->release();
        QTRY_COMPARE_WITH_TIMEOUT(reader->runningCount(), 0, 60000);
        QCoreApplication::processEvents();
        QCOMPARE(answers, 0);
        QVERIFY(tile);
        QCOMPARE(tile.data(), currentChart());
        QCOMPARE(labelText(tile, "dashboardChartOpenLabel"), QString("Open: 4"));
        QCOMPARE(tile->property("openTasks").toInt(), 4);
    }
};

QUENMARK_TEST_MAIN(TestDashboardChart)
#include "tst_dashboardchart.moc"
