// The longest stall of the window's thread for each thing a user does with
// a big library in the main window (offscreen, the program's QML):
//
//   bench_mainwindow_stalls [--size N] [--folder DIR] [--only NAME,NAME] [--settle MS]
//                           [--repeating-library N [--plain]]
//
// --repeating-library N makes N open tasks repeat (the generator's rules,
// started one to three years ago, every other rule cleared); with --plain
// the same tasks keep their dates and do not repeat (the lists of the
// same library without repeating tasks). The date buttons' step prints
// beside it the time until its counts arrived (their worker) and the same
// work done plainly: one count statement per button and one expansion of
// each repeating task per button's span.
//
// The generated library (100 k tasks by default, repeating tasks overdue
// for months) gets a project of 20,000 tasks (every tenth a subtask of
// the task before it) and a task with 500 subtasks. Each step is started
// from the event loop while a 5 ms timer ticks; the longest gap between
// two ticks, from the step's start until the loop has run idle for the
// settle time after it (and the dashboard's list tiles or the list a step
// reads on a worker have come), is the step's stall (the user's frozen
// window).
// The step's own call time, the rows of the list, the row nodes made and
// the process's resident memory after it are printed beside it. Target: no stall above 200 ms.
// With BENCH_GAPS set, every gap over 40 ms is printed to standard error with
// the CLOCK_MONOTONIC time it ended at (to find it in `perf record -k
// CLOCK_MONOTONIC`).
// The last steps open a board of 20 lanes x 300 cards (BenchBoardFixture.h)
// in the window, with the raw read of its cards' rows printed beside it.
#include "BenchDatabaseGenerator.h"
#include "BenchBoardFixture.h"
#include "BenchMainWindow.h"
#include "../tests/controllers/AIActionMapWidgetTestAccess.h"

#include "app/QuenmarkMain.h"
#include "controllers/bars/FilterBarController.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/XAClock.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "store/XATaskState.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"
#include "ui/MyDayWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <ctime>

namespace {

const QString kProject = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-stall-project");
const QString kParent = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-stall-parent");
const QString kHugeNoteProject = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-stall-huge-note-project");
const QString kHugeNote = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-stall-huge-note");
const QString kLimitNote = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-stall-limit-note");

// A project of two tasks, one with a note of 20 MB (stored before notes had
// a limit), one with a note as long as the limit (2,000,000 characters):
// selecting one shows it in the task panel.
bool addHugeNote(QSqlDatabase db)
{
    QString note;
    note.reserve(20 * 1000 * 1000 + 100);
    while (note.size() < 20 * 1000 * 1000)
        note += QStringLiteral("<p>A line of a very long note &amp; more words to make it longer still.</p>");
    QSqlQuery limit(db);
    limit.prepare("insert into aiitems (uid, aiprojects_uid, name, type, comment, delegatedto) "
                  "values (?, ?, ?, 'A', ?, 1)");
    limit.addBindValue(kLimitNote);
    limit.addBindValue(kHugeNoteProject);
    limit.addBindValue(QStringLiteral("Task with a note as long as the limit"));
    limit.addBindValue(note.left(2000000));
    if (!BenchDatabase::detail::exec(limit))
        return false;
    QSqlQuery query(db);
    query.prepare("insert into aiprojects (uid, name) values (?, ?)");
    query.addBindValue(kHugeNoteProject);
    query.addBindValue(QStringLiteral("Huge note"));
    if (!BenchDatabase::detail::exec(query))
        return false;
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, type, comment, delegatedto) "
                  "values (?, ?, ?, 'A', ?, 1)");
    query.addBindValue(kHugeNote);
    query.addBindValue(kHugeNoteProject);
    query.addBindValue(QStringLiteral("Task with a note of 20 MB"));
    query.addBindValue(note);
    return BenchDatabase::detail::exec(query);
}

bool addFixture(QSqlDatabase db, int projectTasks, int subtasks)
{
    db.transaction();
    QSqlQuery query(db);
    query.prepare("insert into aiprojects (uid, name) values (?, ?)");
    query.addBindValue(kProject);
    query.addBindValue(QStringLiteral("Stall benchmark"));
    if (!BenchDatabase::detail::exec(query))
        return false;
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, type, super_uid) values (?, ?, ?, 'A', ?)");
    const auto add = [&query](const QString &uid, const QString &name, const QString &parent) {
        query.addBindValue(uid);
        query.addBindValue(kProject);
        query.addBindValue(name);
        query.addBindValue(parent.isEmpty() ? QVariant(QVariant::String) : QVariant(parent));
        return BenchDatabase::detail::exec(query);
    };
    for (int i = 0; i < projectTasks; ++i) {
        const QString parent = (i % 10 == 9) ? kProject + QStringLiteral("-task-%1").arg(i - 1) : QString();
        if (!add(kProject + QStringLiteral("-task-%1").arg(i), QStringLiteral("Task %1").arg(i), parent))
            return false;
    }
    if (!add(kParent, QStringLiteral("Task with many subtasks"), QString()))
        return false;
    for (int i = 0; i < subtasks; ++i)
        if (!add(kParent + QStringLiteral("-sub-%1").arg(i), QStringLiteral("Subtask %1").arg(i), kParent))
            return false;
    return db.commit();
}

double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

struct Stall
{
    double longestMs = 0;
    double callMs = 0;
};

// The step run from the event loop beside a ticking timer; the loop goes on
// until no tick was late for settleMs and no reading the step started on a
// worker is awaited (busy), at most a minute after the step.
Stall measure(const std::function<void()> &step, int settleMs, const std::function<bool()> &busy)
{
    Stall result;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 quietSince = 0;
    bool stepDone = false;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        const qint64 now = clock.nsecsElapsed();
        const double gap = (now - last) / 1e6;
        result.longestMs = qMax(result.longestMs, gap);
        if (gap > 50)
            quietSince = now;
        if (gap > 40 && qEnvironmentVariableIsSet("BENCH_GAPS")) {
            timespec ts; clock_gettime(CLOCK_MONOTONIC, &ts);
            fprintf(stderr, "GAP %.1f ms ending at %ld.%06ld\n", gap, long(ts.tv_sec), long(ts.tv_nsec / 1000));
        }
        last = now;
        if (stepDone && (now - quietSince) / 1e6 >= settleMs && !busy())
            loop.quit();
        if (now / 1e6 > 60000 + settleMs)
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&]() {
        const qint64 start = clock.nsecsElapsed();
        last = start;
        step();
        result.callMs = (clock.nsecsElapsed() - start) / 1e6;
        quietSince = clock.nsecsElapsed();
        stepDone = true;
    });
    tick.start();
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}

int rowsOf(ActionModel *model)
{
    return model ? model->flatListOfAllIndexes(QModelIndex()).size() : 0;
}

// The repeating-task library: `count` open tasks spread over the file
// repeat (or, plain, keep the same dates without repeating), each started
// one to three years before now at a time of day of its own; every other
// task's rule is cleared.
bool makeRepeatingLibrary(QSqlDatabase db, int count, bool plain)
{
    const QStringList rules = {"d01", "d03", "w01:0100100", "w02:1000000", "m01:0:14", "y01:1:08:01"};
    db.transaction();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("update aiitems set repeat=null")))
        return false;
    QVector<qint64> ids;
    query.exec(QStringLiteral("select id from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
               + XATaskState::live() + QStringLiteral(" and (repeat_super_uid is null or repeat_super_uid='') order by id"));
    while (query.next())
        ids << query.value(0).toLongLong();
    query.finish();
    if (ids.size() < count)
        return false;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("update aiitems set repeat=?, start_dt=?, end_dt=null where id=?"));
    const QDateTime now = BenchDatabase::now();
    for (int i = 0; i < count; ++i) {
        const qint64 id = ids.at(int(qint64(i) * ids.size() / count));
        const int daysAgo = 365 + int((qint64(i) * 7919) % 731);
        const QDateTime start(now.date().addDays(-daysAgo), QTime(7, 0).addSecs(60 * int((i * 37) % 660)), Qt::LocalTime);
        update.addBindValue(plain ? QVariant(QVariant::String) : QVariant(rules.at(i % rules.size())));
        update.addBindValue(XAHelper::qDateTimeToSQLDate(start));
        update.addBindValue(id);
        if (!BenchDatabase::detail::exec(update))
            return false;
    }
    return db.commit();
}

// The date buttons' counts done plainly: for each button one statement
// counting the open tasks dated in its span (review, start or due date),
// and one expansion of each repeating task over its span.
double plainButtonCountsMs(QSqlDatabase db)
{
    QElapsedTimer clock;
    clock.start();
    const CalendarBarList bars(0, XAClock::now());
    struct Rule { QDateTime start, end; QString repeat; };
    QVector<Rule> rules;
    QSqlQuery read(db);
    read.exec(QStringLiteral("select start_dt, end_dt, repeat from aiitems where repeat is not null and repeat<>'' and ")
              + XATaskState::open() + QStringLiteral(" and ") + XATaskState::live());
    while (read.next())
        rules << Rule{XAHelper::sqlDateToQDateTime(read.value(0).toString()),
                      XAHelper::sqlDateToQDateTime(read.value(1).toString()), read.value(2).toString()};
    int total = 0;
    for (CalendarBarObject *bar : bars.bars()) {
        const QString f = XAHelper::qDateTimeToSQLDate(bar->start());
        const QString t = XAHelper::qDateTimeToSQLDate(bar->end().addSecs(59));
        QSqlQuery count(db);
        count.prepare(QStringLiteral("select count(*) from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
                      + XATaskState::live()
                      + QStringLiteral(" and ((review_dt >= ? and review_dt <= ?) or (start_dt >= ? and start_dt <= ?) "
                                       "or (end_dt >= ? and end_dt <= ?)) and (protectionlevel <= 0 or protectionlevel "
                                       "is null or protectionlevel='')"));
        for (int i = 0; i < 3; ++i) {
            count.addBindValue(f);
            count.addBindValue(t);
        }
        if (count.exec() && count.next())
            total += count.value(0).toInt();
        for (const Rule &rule : qAsConst(rules)) {
            QDateTime next;
            total += XAHelper::repeatsInTimespan(rule.start, rule.end, rule.repeat, bar->start(), bar->end(), &next) ? 1 : 0;
        }
    }
    Q_UNUSED(total)
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareBenchWindowProcess(home);
    QApplication app(argc, argv);
    nameBenchApplication();
    const QStringList args = app.arguments();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(args, 100000, 1);
    QStringList only;
    int settleMs = 300;
    int repeatingLibrary = 0;
    const bool plainRepeats = args.contains(QStringLiteral("--plain"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--only"))
            only = args.at(i + 1).split(QLatin1Char(','));
        else if (args.at(i) == QLatin1String("--settle"))
            settleMs = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--repeating-library"))
            repeatingLibrary = args.at(i + 1).toInt();
    }
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("stalls"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;
    if (repeatingLibrary > 0 && !makeRepeatingLibrary(QSqlDatabase::database("MASTER"), repeatingLibrary, plainRepeats))
        return 1;
    if (!addFixture(QSqlDatabase::database("MASTER"), 20000, 500) || !addHugeNote(QSqlDatabase::database("MASTER")))
        return 1;
    // The board of 20 lanes x 300 cards, opened in the window at the end.
    BenchBoard::fillBoard(QSqlDatabase::database("MASTER"), 20, 300);
    XAClock::setFixedNow(BenchDatabase::now());
    QSettings().setValue("firstRunDialog5Disabled", 1);
    // Every question is answered with its confirming button.
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });

    setMyDayViewHooks(myDayWindowHooks());
    registerProgramQmlTypes();
    MainWindowQMLIntegrated *controller = startBenchMainWindow(60000);
    AIActionDockWidget *dock = controller->actionDockWidget();
    AIActionMapWidget *map = controller->actionMapWidget();
    const QString exportFile = home.path() + QStringLiteral("/export.csv");

    struct Step
    {
        const char *name;
        std::function<void()> run;
    };
    const auto selectUID = [map](const QString &uid) { map->selectItemByUID(uid, false); };
    // The date buttons' counts: from the ask to their arrival (where they
    // arrive later, read on a worker, as long as the work area says a
    // reading is under way; else the ask itself).
    QElapsedTimer countersAsked;
    double countersArrivedMs = -1;
    QTimer countersWatch;
    countersWatch.setInterval(1);
    QObject::connect(&countersWatch, &QTimer::timeout, [&]() {
        if (!map->calendarBarCountersPending()) {
            countersArrivedMs = countersAsked.nsecsElapsed() / 1e6;
            countersWatch.stop();
        }
    });
    const QVector<Step> steps{
        {"inbox", [&] { controller->goToInbox(); }},
        {"search-inbox", [&] { dock->startSearch(QStringLiteral("review")); }},
        {"search-inbox-reset", [&] { dock->resetSearch(); }},
        {"today", [&] { controller->goToReviewNextStepsToday(); }},
        {"overdue", [&] { controller->goToReviewOverdue(); }},
        {"this-week", [&] { controller->goToReviewNextStepsForCurrentWeek(); }},
        {"date-counters", [&] {
             countersAsked.start();
             map->reloadCalendarBarCounters();
             countersWatch.start();
         }},
        {"myday", [&] { globalShowMyDayView(QString()); }},
        {"myday-hide", [&] { globalHideMyDayView(); }},
        {"myday-again", [&] { globalShowMyDayView(QString()); }},
        {"everything", [&] { controller->goToReviewEverything(); }},
        {"search-everything", [&] { dock->startSearch(QStringLiteral("review")); }},
        {"search-reset", [&] { dock->resetSearch(); }},
        {"project-20k", [&] { controller->goToUID(kProject); }},
        {"show-completed", [&] { dock->toggleViewCompleted(); }},
        {"hide-completed", [&] { dock->toggleViewCompleted(); }},
        {"flat-structure", [&] { dock->toggleViewTaskStructure(); }},
        {"tree-structure", [&] { dock->toggleViewTaskStructure(); }},
        {"group-by-project", [&] { map->actionBarGroupingStylesForSelectionChanged("GROUPING_BY_PROJECT", QString()); }},
        {"ungrouped", [&] { map->actionBarGroupingStylesForSelectionChanged("GROUPING_UNGROUPED", QString()); }},
        {"sort-by-name", [&] { controller->setItemSorting(4); }},
        {"sort-default", [&] { controller->setItemSorting(0); }},
        {"collapse-one", [&] { selectUID(kProject + "-task-8"); map->keysCollapsePressed(); }},
        {"expand-one", [&] { map->keysExpandPressed(); }},
        {"mind-map", [&] { dock->viewAsMindMap(); }},
        {"work-breakdown", [&] { dock->viewAsWBS(); }},
        {"board", [&] { map->viewAsKanban(); }},
        {"matrix", [&] { map->viewAsEisenhower(); }},
        {"list", [&] { dock->viewAsList(); }},
        {"select-all", [&] { controller->selectAll(); }},
        {"reschedule-all", [&] { dock->setReviewDateForSelection(BenchDatabase::now().addDays(3)); }},
        {"undo-reschedule", [&] { controller->undo(); }},
        {"complete-one", [&] { selectUID(kProject + "-task-0"); map->keysToggleCompletedPressed(); }},
        {"undo-complete", [&] { controller->undo(); }},
        {"task-panel-500", [&] { selectUID(kParent); controller->showActionDetailsWindow(); }},
        {"huge-note-list", [&] { controller->goToUID(kHugeNoteProject); }},
        {"select-huge-note", [&] { selectUID(kHugeNote); controller->showActionDetailsWindow(); }},
        {"select-limit-note", [&] { selectUID(kLimitNote); controller->showActionDetailsWindow(); }},
        {"back-to-project", [&] { controller->goToUID(kProject); }},
        {"export-csv", [&] { dock->grabCSVToFile(exportFile); }},
        {"print", [&] { controller->printCurrentList(0, 10, 8, false); }},
        {"select-all-again", [&] { controller->selectAll(); }},
        {"delete-all", [&] { controller->deleteItem(); }},
        {"undo-delete", [&] { controller->undo(); }},
        {"delete-all-again", [&] { controller->selectAll(); controller->deleteItem(); }},
        {"trash", [&] { controller->goToTrash(); }},
        {"empty-trash", [&] { dock->emptyTrash(); }},
        {"dashboard", [&] { controller->goToProjectDashboard(); }},
        {"search-dashboard", [&] { dock->startSearch(QStringLiteral("review")); }},
        {"search-dashboard-reset", [&] { dock->resetSearch(); }},
        {"inbox-again", [&] { controller->goToInbox(); }},
        {"board-20x300-list", [&] { controller->goToUID(QString::fromLatin1(BenchBoard::kProject)); }},
        {"board-20x300", [&] { map->viewAsKanban(); }},
    };
    std::printf("%-22s %10s %10s %8s %8s %9s\n", "step", "stall ms", "call ms", "rows", "nodes", "RSS MB");
    bool over = false;
    for (const Step &step : steps) {
        if (!only.isEmpty() && !only.contains(QLatin1String(step.name)))
            continue;
        const Stall s = measure(step.run, settleMs, [map, dock] {
            return map->boards()->dashboard()->listTilesPending() || dock->listReadPending();
        });
        over = over || s.longestMs > 200;
        std::printf("%-22s %10.1f %10.1f %8d %8d %9.1f%s\n", step.name, s.longestMs, s.callMs, rowsOf(dock->model()),
                    int(AIActionMapWidgetTestAccess::rows(map)->madeNodes().size()),
                    residentMB(), s.longestMs > 200 ? "  OVER 200 ms" : "");
        if (QLatin1String(step.name) == QLatin1String("board-20x300")) {
            // Beside it, the raw read of what the cards show: every lane's
            // cards with all their values (the backlog too), through the
            // SQLite C interface on the window's connection, median of 3.
            std::vector<BenchBaselines::RawStatement> lanes{BenchBoard::laneStatement(QStringLiteral("INTERNAL SWIMLANE BACKLOG"))};
            for (int l = 0; l < 20; ++l)
                lanes.push_back(BenchBoard::laneStatement(QStringLiteral("L-%1").arg(l)));
            std::vector<double> times;
            int cards = -1;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer raw;
                raw.start();
                cards = BenchBaselines::runSQLiteC(QSqlDatabase::database("MASTER"), lanes, 29).rows;
                times.push_back(raw.nsecsElapsed() / 1e6);
            }
            std::sort(times.begin(), times.end());
            std::printf("%-20s %10.1f ms the raw read of the %d cards' rows\n", "  raw", times[1], cards);
        }
        if (QLatin1String(step.name) == QLatin1String("date-counters")) {
            while (countersWatch.isActive())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::printf("%-20s %10.1f ms until the counts arrived; plainly %.1f ms\n", "  counts", countersArrivedMs,
                        plainButtonCountsMs(QSqlDatabase::database("MASTER")));
        }
        std::fflush(stdout);
    }
    std::printf("load: ");
    std::fflush(stdout);
    std::system("cat /proc/loadavg");
    BenchDatabase::removeWorkingCopy(path);
    return 0;
}
