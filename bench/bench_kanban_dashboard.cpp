// Times the board views in a work area (offscreen):
// - the kanban board's build (reloadKanbanBoard) for 10 lanes x 100 cards
//   and 20 lanes x 300 cards, beside the raw lane statements of the same
//   board (one select per lane through the SQLite C interface);
// - a dashboard reload with the 7 statistics tiles and 6 list tiles at 10 k
//   and 100 k tasks, beside the raw count statements the statistics tiles
//   run (2 N + 5 per tile) through the SQLite C interface.
// Each figure is the median of the runs; the ratio is the view's time over
// the raw statements' time in the same run.
//
//   bench_kanban_dashboard [--runs 5] [--boards 10x100,20x300] [--tasks 10000,100000]
#include "BenchBaselines.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "controllers/AIActionDockWidget.h"
#include "controllers/AIActionMapWidget.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "ui/XAGraphicsLineItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

// One project with `lanes` lanes of `cards` cards each.
void fillBoard(QSqlDatabase db, int lanes, int cards)
{
    // All inserts share one transaction, as SQLite would otherwise commit each row on its own: a
    // board of 20 x 300 writes 12,041 rows (1 project, 20 lanes, 6000 cards and 6020 sorting
    // rows).
    db.transaction();
    QSqlQuery q(db);
    q.exec("insert into aiprojects (uid, name, type) values ('P-BOARD', 'Board', 'P')");
    QSqlQuery lane(db);
    lane.prepare("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET) values (?, ?, 'P', 'P-BOARD')");
    QSqlQuery order(db);
    // One table holds two kinds of order. An 'L' row places a lane within the project (target is
    // the project uid), a 'K' row places a card within its lane (target is the card uid).
    order.prepare("insert into aikanbanstreamsorting (uid, ASSOC_TYPE, aikanbanstreams_uid, ASSOC_TARGET, sorting) "
                  "values (?, ?, ?, ?, ?)");
    QSqlQuery task(db);
    task.prepare("insert into aiitems (uid, aiprojects_uid, name, kanban_uid, created_dt) "
                 "values (?, 'P-BOARD', ?, ?, '2024-01-01 09:00:00 +0000')");
    for (int l = 0; l < lanes; ++l) {
        const QString uid = QStringLiteral("L-%1").arg(l);
        // Values are bound by position, so the calls must keep the column order of the prepared
        // statement. After exec() the next addBindValue starts again at the first placeholder.
        lane.addBindValue(uid);
        lane.addBindValue(QStringLiteral("Lane %1").arg(l));
        lane.exec();
        order.addBindValue(QStringLiteral("LO-%1").arg(l));
        order.addBindValue("L");
        order.addBindValue(uid);
        order.addBindValue("P-BOARD");
        order.addBindValue(l);
        order.exec();
        for (int c = 0; c < cards; ++c) {
            // Lane and card index together keep the uid unique over the whole board: card 2 of
            // lane 1 is C-1-2.
            const QString card = QStringLiteral("C-%1-%2").arg(l).arg(c);
            task.addBindValue(card);
            task.addBindValue(QStringLiteral("Card %1 of lane %2 with a title").arg(c).arg(l));
            task.addBindValue(uid);
            task.exec();
            order.addBindValue(QStringLiteral("KO-%1-%2").arg(l).arg(c));
            order.addBindValue("K");
            order.addBindValue(uid);
            order.addBindValue(card);
            // The card's place starts again at 0 in each lane, beside the lane uid in the same
            // row.
            order.addBindValue(c);
            order.exec();
        }
    }
    db.commit();
}

// n tasks over a year around now: every third completed, dates spread.
void fillTasks(QSqlDatabase db, int n)
{
    db.transaction();
    QSqlQuery q(db);
    q.exec("insert into aiprojects (uid, name, type) values ('P-STATS', 'Stats', 'P')");
    q.prepare("insert into aiitems (uid, aiprojects_uid, name, task_type, review_dt, completed_dt, created_dt) "
              "values (?, 'P-STATS', ?, 0, ?, ?, '2024-01-01 09:00:00 +0000')");
    // Taken once, so that the dates of all rows are offsets from the same moment.
    const QDateTime base = XAClock::now().addDays(-200);
    for (int i = 0; i < n; ++i) {
        // Spreads the rows evenly over 400 days, from 200 days before now to just under 200 days
        // after. With n = 10000 the step is 3456 seconds and row 5000 falls on now. The qint64
        // cast is needed: i * 400 * 86400 passes the range of a 32-bit int from i = 63 on.
        const QDateTime when = base.addSecs(qint64(i) * 400 * 86400 / qMax(1, n));
        q.addBindValue(QStringLiteral("S-%1").arg(i));
        q.addBindValue(QStringLiteral("Task %1").arg(i));
        q.addBindValue(XAHelper::qDateTimeToSQLDate(when));
        // Rows 0, 3, 6 and so on are completed at their own review date, which gives 3334 of
        // 10000. The others get a null string and stay open.
        q.addBindValue(i % 3 == 0 ? QVariant(XAHelper::qDateTimeToSQLDate(when)) : QVariant(QString()));
        q.exec();
    }
    db.commit();
}

// These uids serve twice: as tiles written to the settings and as input to statisticsPlan for the
// raw counts, so both sides cover the same statistics.
const QStringList kStatistics = {
    "INTERNAL REVIEW COMPSTATS DAILY",        "INTERNAL REVIEW COMPSTATS WEEKLY",
    "INTERNAL REVIEW COMPSTATS LAST YEAR",    "INTERNAL REVIEW COMPSTATS CURRENT YEAR",
    "INTERNAL REVIEW COMPSTATS CURRENT QUARTER", "INTERNAL REVIEW COMPSTATS CURRENT MONTH",
    "INTERNAL REVIEW COMPSTATS CURRENT WEEK"};
// P-STATS is the project made by fillTasks, so its uid here must match the one inserted there.
const QStringList kLists = {"GLOBAL INBOX", "INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY",
                            "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW FLAGGED", "P-STATS"};

// Builds the board and reads its lanes by turns on one fresh database, then divides the median
// build by the median read. The build's time ends when reloadKanbanBoard returns; no frame is
// awaited.
void benchBoard(int lanes, int cards, int runs)
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    fillBoard(db, lanes, cards);
    BenchWorkArea scene(db, 1400, 900);
    AIActionMapWidget *map = scene.map();
    // Selecting the project and switching to the kanban style happen before the timed loop, so
    // their cost is in no sample.
    scene.dock->reloadItemsBySelection("P-BOARD", false, 0);
    map->setMapStyle(AIActionMapWidget::XA_MapStyle_KANBAN, false);
    // The statements are put together once, outside the timing. Every card of fillBoard has a
    // lane, so one statement per lane reaches them all. They sort by ai.id and leave the sorting
    // table unread.
    std::vector<BenchBaselines::RawStatement> statements;
    for (int l = 0; l < lanes; ++l)
        statements.push_back({QStringLiteral("select ai.uid, ai.name, ai.type, ai.aiprojects_uid, ai.priority, ai.start_dt, "
                                             "ai.end_dt, ai.completed_dt, ai.flagged, ai.category, ai.task_type, "
                                             "ai.task_owner, ai.delegatedto, ai.informonprogress, ai.comment, "
                                             "ai.review_dt, ai.consulted, ai.location, ai.url, ai.deleted_flag, "
                                             "ai.repeat, ai.duration, ai.super_uid, ai.protectionlevel, "
                                             "ai.progresspercent, ai.repeat_super_uid, ai.repeat_dt, ai.kanban_uid "
                                             "from aiitems ai where ai.kanban_uid=? and ai.aiprojects_uid='P-BOARD' "
                                             "order by ai.id"),
                              {QStringLiteral("L-%1").arg(l)}});
    std::vector<double> board, raw;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        map->reloadKanbanBoard(false);
        board.push_back(t.nsecsElapsed() / 1e6);
        // Objects the reload released with deleteLater are destroyed here, after the build's time
        // is taken and before the raw clock restarts, so their cost falls in neither figure and
        // they don't pile up over the runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.restart();
        const BenchBaselines::RawResult r = BenchBaselines::runSQLiteC(db, statements);
        raw.push_back(t.nsecsElapsed() / 1e6);
        // Checks that the raw side read the full board, 1000 rows for 10 x 100. A mismatch is only
        // printed; the run goes on and its time still counts.
        if (r.rows != lanes * cards)
            std::printf("board: raw rows %d, expected %d\n", r.rows, lanes * cards);
    }
    const double b = BenchTiming::median(board), r = BenchTiming::median(raw);
    std::printf("board %2d lanes x %3d cards: build %8.1f ms, raw lane statements %7.2f ms, ratio %6.1f (%d cards)\n",
                lanes, cards, b, r, r > 0 ? b / r : 0.0, map->nodeCount());
}

// Fills a fresh database, stores the tile list, opens the dashboard, then times reloads against
// the count statements by turns. The order matters: tasks and settings are in place before the
// work area is made.
void benchDashboard(int tasks, int runs)
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    fillTasks(db, tasks);
    {
        // The block ends the QSettings object's life before the work area is built, and its
        // destructor writes out pending changes.
        QSettings settings;
        const QStringList tiles = kStatistics + kLists;
        settings.beginWriteArray("projectDashboardTiles", tiles.size());
        for (int i = 0; i < tiles.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue("dashboardTile", tiles.at(i));
        }
        settings.endArray();
        // The count is stored apart from the array and must agree with it: 7 statistics and 6
        // lists make 13.
        settings.setValue("projectDashboardTileCount", tiles.size());
    }
    BenchWorkArea scene(db, 1400, 900);
    AIActionMapWidget *map = scene.map();
    scene.dock->reloadItemsBySelection("INTERNAL PROJECT DASHBOARD", false, 0);
    // The count statements of the statistics tiles, as the library model runs them.
    const QString live = QStringLiteral("(deleted_flag=0 or deleted_flag is null)");
    // Open means no completion date, stored either as null or as an empty string. The parentheses
    // keep each "or" together when the pieces are joined with "and".
    const QString open = QStringLiteral(" and (completed_dt is null or completed_dt='')");
    // fillTasks writes task_type 0, so its rows all pass this condition.
    const QString actions = QStringLiteral(" and (task_type=0 or task_type is null or task_type='')");
    std::vector<BenchBaselines::RawStatement> statements;
    for (const QString &uid : kStatistics) {
        // The periods are worked out once per tile, before the runs, so every run repeats the same
        // statements with the same bounds.
        const auto plan = AIActionMapWidget::statisticsPlan(uid, XAClock::now());
        statements.push_back({QStringLiteral("select count(*) from aiitems where ") + live + open, {}});
        statements.push_back({QStringLiteral("select count(*) from aiitems where ") + live
                                  + QStringLiteral(" and completed_dt is not null"), {}});
        statements.push_back({QStringLiteral("select count(*) from aiitems where deleted_flag=1"), {}});
        // The loop goes one step past the last period: the extra step, i == starts.size(), counts
        // over the whole span. With N periods a tile has 3 + 2 * (N + 1) = 2 N + 5 statements, for
        // example 19 for N = 7. plan.ends must be as long as plan.starts.
        for (int i = 0; i <= plan.starts.size(); ++i) {
            const bool span = i == plan.starts.size();
            // The bounds go through the same conversion as the dates fillTasks stores, so the SQL
            // compares values of one format.
            const QString s = XAHelper::qDateTimeToSQLDate(span ? plan.spanStart : plan.starts.at(i));
            const QString e = XAHelper::qDateTimeToSQLDate(span ? plan.spanEnd : plan.ends.at(i));
            // Takes two pairs of placeholders, hence s and e bound twice. A task with both dates
            // in the period counts once, and both bounds are inclusive.
            statements.push_back({QStringLiteral("select count(*) from aiitems where ") + live + open
                                      + QStringLiteral(" and ((review_dt >= ? and review_dt <= ?) or (end_dt >= ? "
                                                       "and end_dt <= ?))") + actions,
                                  {s, e, s, e}});
            statements.push_back({QStringLiteral("select count(*) from aiitems where ") + live
                                      + QStringLiteral(" and completed_dt is not null and completed_dt >= ? and "
                                                       "completed_dt <= ?") + actions,
                                  {s, e}});
        }
    }
    std::vector<double> dash, raw;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        map->reloadDashboard();
        dash.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.restart();
        // The counts themselves are not kept or compared with the tiles; this side gives a time
        // only.
        BenchBaselines::runSQLiteC(db, statements, 1);
        raw.push_back(t.nsecsElapsed() / 1e6);
    }
    const double d = BenchTiming::median(dash), r = BenchTiming::median(raw);
    std::printf("dashboard %6d tasks, 7 statistics + 6 list tiles: reload %8.1f ms, raw counts (%zu) %8.1f ms, "
                "ratio %5.2f (%d panels)\n",
                tasks, d, statements.size(), r, r > 0 ? d / r : 0.0, int(map->panelItems().size()));
}

// Empty parts are dropped, so "10000,,100000" gives two numbers. A part that is no number becomes
// 0, as toInt returns 0 on failure.
QList<int> numbers(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A platform
    // set by the caller is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    TestEnvironment::setUpProcess();
    // No GL context offscreen: the software scene graph draws the window.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    // The QML types have to be registered before a work area loads QML that imports them.
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    int runs = 5;
    QStringList boards{"10x100", "20x300"};
    QList<int> tasks{10000, 100000};
    const QStringList args = app.arguments();
    // Stops one short of the end, so that args.at(i + 1) exists; an option given last without a
    // value is ignored and its default stays.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == "--runs")
            runs = args.at(i + 1).toInt();
        else if (args.at(i) == "--boards")
            boards = args.at(i + 1).split(',');
        else if (args.at(i) == "--tasks")
            tasks = numbers(args.at(i + 1));
    }
    for (const QString &b : boards) {
        // "10x100" means 10 lanes of 100 cards. An entry without exactly two parts is passed over
        // silently.
        const QStringList parts = b.split('x');
        if (parts.size() == 2)
            benchBoard(parts.at(0).toInt(), parts.at(1).toInt(), runs);
    }
    // Runs after the boards; each task count gets a database of its own.
    for (int n : tasks)
        benchDashboard(n, runs);
    return 0;
}
