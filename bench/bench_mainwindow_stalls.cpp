// The longest stall of the window's thread for each thing a user does with
// a big library in the main window (offscreen, the program's QML):
//
//   bench_mainwindow_stalls [--size N] [--folder DIR] [--only NAME,NAME] [--settle MS]
//                           [--repeating-library N [--plain]] [--window WxH]
//
// --window WxH gives the main window that size after start-up (else it has
// the size the program gives it on the offscreen platform's 800 x 600
// screen, where the work area beside the library and task panels is about
// 220 px wide: the board's view holds part of one lane).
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
// The commands on Today (reschedule a task, undo that, complete one, a quick
// add dated today) print beside the stall the time until the list on
// screen showed the change.
// The last steps open a board of 20 lanes x 300 cards (BenchBoardFixture.h)
// in the window, with the raw read of what its cards show printed beside
// it. The board steps also print the time from the step until the window
// drew the first frame holding every card in the board's view.
#include "BenchDatabaseGenerator.h"
#include "BenchBoardFixture.h"
#include "BenchMainWindow.h"
#include "BenchTicks.h"
#include "../tests/controllers/AIActionMapWidgetTestAccess.h"

#include "app/QuenmarkMain.h"
#include "controllers/bars/FilterBarController.h"
#include "controllers/boards/BoardController.h"
#include "controllers/boards/KanbanBoardBuild.h"
#include "controllers/boards/KanbanCards.h"
#include "controllers/boards/KanbanController.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/SpecialList.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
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
#include <QHash>
#include <QItemSelectionModel>
#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSize>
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
    // Board steps: from the step's start until the window swapped the first
    // frame that was made once every card in the board's view existed (-1:
    // never within the minute); the uids of the cards made then.
    double drawnMs = -1;
    double builtMs = -1;   // until the last board build since the step ended
    QStringList madeAtDrawn;
    // Steps that change a task: from the step's start until the list on
    // screen shows the change (-1: not within the minute).
    double shownMs = -1;
};

// A board step's end as the user sees it: a board was built since the
// step began, no build runs, and every row in its view has its card.
bool boardInViewMade(AIActionMapWidget *map)
{
    KanbanController *kanban = map->boards()->kanban();
    return map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN && !map->scene()->rebuildInProgress()
        && !kanban->build()->laneFrames().isEmpty() && kanban->cards()->cardsInViewMade();
}

// The step run from the event loop beside a ticking timer; the loop goes on
// until no tick was late for settleMs and no reading the step started on a
// worker is awaited (busy), at most a minute after the step.
// With a map, the step is a board's: its drawn time is taken too (the
// window's frames are watched: the state checked as a frame is prepared,
// after its items were polished, and the frame's swap stamped).
Stall measure(const std::function<void()> &step, int settleMs, const std::function<bool()> &busy,
              AIActionMapWidget *board = nullptr, const std::function<bool()> &shown = {})
{
    Stall result;
    QElapsedTimer clock;
    clock.start();
    qint64 stepStart = -1;
    bool frameHasCards = false;
    bool built = false;
    QQuickWindow *window = board && board->mapContainer() ? board->mapContainer()->window() : nullptr;
    QMetaObject::Connection prepared, swapped, rebuilt;
    if (window) {
        rebuilt = QObject::connect(board, &AIActionMapWidget::taskmapRebuilt, window, [&]() {
            built = stepStart >= 0;
            if (built && result.drawnMs < 0)
                result.builtMs = (clock.nsecsElapsed() - stepStart) / 1e6;
        });
        prepared = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&]() {
            if (built && result.drawnMs < 0 && !frameHasCards && boardInViewMade(board)) {
                frameHasCards = true;
                for (QQuickItem *card : board->madeNodes())
                    result.madeAtDrawn << card->property("itemUID").toString();
            }
        }, Qt::DirectConnection);
        swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&]() {
            if (frameHasCards && result.drawnMs < 0)
                result.drawnMs = (clock.nsecsElapsed() - stepStart) / 1e6;
        }, Qt::DirectConnection);
    }
    const auto waitsForDrawn = [&]() { return window && result.drawnMs < 0; };
    qint64 quietSince = 0;
    bool stepDone = false;
    BenchTicks ticks(clock, [&](qint64 now, double gap) {
        result.longestMs = qMax(result.longestMs, gap);
        if (gap > 50)
            quietSince = now;
        if (gap > 40 && qEnvironmentVariableIsSet("BENCH_GAPS")) {
            timespec ts; clock_gettime(CLOCK_MONOTONIC, &ts);
            fprintf(stderr, "GAP %.1f ms ending at %ld.%06ld\n", gap, long(ts.tv_sec), long(ts.tv_nsec / 1000));
        }
        const bool waitsForShown = shown && result.shownMs < 0;
        if (stepDone && waitsForShown && shown())
            result.shownMs = (now - stepStart) / 1e6;
        if (stepDone && (now - quietSince) / 1e6 >= settleMs && !busy() && !waitsForDrawn()
            && !(shown && result.shownMs < 0))
            ticks.quit();
        if (now / 1e6 > 60000 + settleMs)
            ticks.quit();
    });
    QTimer::singleShot(0, ticks.loop(), [&]() {
        const qint64 start = clock.nsecsElapsed();
        ticks.measureFrom(start);
        stepStart = start;
        step();
        result.callMs = (clock.nsecsElapsed() - start) / 1e6;
        quietSince = clock.nsecsElapsed();
        stepDone = true;
    });
    ticks.run();
    QObject::disconnect(prepared);
    QObject::disconnect(swapped);
    QObject::disconnect(rebuilt);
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
    QSize windowSize;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--window")) {
            const QStringList wh = args.at(i + 1).split(QLatin1Char('x'));
            if (wh.size() == 2)
                windowSize = QSize(wh.at(0).toInt(), wh.at(1).toInt());
        } else if (args.at(i) == QLatin1String("--only"))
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
    if (windowSize.isValid() && map->mapContainer() && map->mapContainer()->window()) {
        QQuickWindow *window = map->mapContainer()->window();
        window->resize(windowSize);
        QElapsedTimer resized;
        resized.start();
        while (resized.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::printf("window %d x %d, work area %.0f px wide\n", window->width(), window->height(),
                    map->scrollViewItem() ? map->scrollViewItem()->width() : 0.0);
    }
    const QString exportFile = home.path() + QStringLiteral("/export.csv");

    struct Step
    {
        const char *name;
        std::function<void()> run;
        // For a command: whether the list on screen shows its change.
        std::function<bool()> shown = {};
    };
    const auto selectUID = [map](const QString &uid) { map->selectItemByUID(uid, false); };
    // The commands on Today: an open task of the list (not repeating), and
    // the task a quick add made.
    const int completedColumn = ActionModel::getColumnFromFieldName("completed_dt");
    const auto rowOf = [dock](const QString &uid) {
        ActionModel *model = dock->model();
        return model && !uid.isEmpty() ? model->indexForUID(uid, QString()) : QModelIndex();
    };
    const auto isOpen = [completedColumn](const QModelIndex &row) {
        return row.isValid() && row.sibling(row.row(), completedColumn).data().toString().isEmpty();
    };
    QString todayTask;
    QString quickAdded;
    const QDateTime movedTo = BenchDatabase::now().addDays(9);
    const QString movedToDay = XAHelper::qDateTimeToSQLDate(movedTo).left(10);
    const int reviewColumn = ActionModel::getColumnFromFieldName("review_dt");
    const auto reviewOf = [&](const QString &uid) {
        const QModelIndex row = rowOf(uid);
        return row.isValid() ? row.sibling(row.row(), reviewColumn).data().toString() : QString();
    };
    const auto pickTodayTask = [&]() {
        todayTask.clear();
        ActionModel *model = dock->model();
        const int repeatColumn = ActionModel::getColumnFromFieldName("repeat");
        const int occurrenceColumn = ActionModel::getColumnFromFieldName("repeat_dt");
        for (const QModelIndex &index : model->flatListOfAllIndexes(QModelIndex())) {
            const QString uid = index.sibling(index.row(), 2).data().toString();
            if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix) || !isOpen(index)
                || !index.sibling(index.row(), repeatColumn).data().toString().isEmpty()
                || !index.sibling(index.row(), occurrenceColumn).data().toString().isEmpty())
                continue;
            todayTask = uid;
            break;
        }
        selectUID(todayTask);
    };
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
        {"today-again", [&] { controller->goToReviewNextStepsToday(); }},
        {"today-reschedule", [&] { pickTodayTask(); dock->setReviewDateForSelection(movedTo); },
         [&] { return reviewOf(todayTask).startsWith(movedToDay) || !rowOf(todayTask).isValid(); }},
        {"today-undo-reschedule", [&] { controller->undo(); },
         [&] { return rowOf(todayTask).isValid() && !reviewOf(todayTask).startsWith(movedToDay); }},
        {"today-complete", [&] { pickTodayTask(); map->keysToggleCompletedPressed(); },
         [&] { return !isOpen(rowOf(todayTask)); }},
        {"today-quick-add", [&] {
             quickAdded = dock->addNewQuickTask(dock->currentSelectionUID(), QStringLiteral("Bench quick add"), QString(),
                                                XAHelper::qDateTimeToSQLDate(BenchDatabase::now()), QString(), QString());
         }, [&] { return rowOf(quickAdded).isValid(); }},
        {"date-button-overdue", [&] {
             // A press on the filter bar's Overdue button (the list on screen a day list).
             const QList<CalendarBarObject *> bars = map->calendarBarList()->bars();
             for (int i = 0; i < bars.size(); ++i) {
                 if (bars.at(i)->action() == QLatin1String("OVERDUE"))
                     map->pickerbarSelectionChanged(QString(), i);
             }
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
        const bool boardStep = QLatin1String(step.name) == QLatin1String("board")
            || QLatin1String(step.name) == QLatin1String("board-20x300");
        const Stall s = measure(step.run, settleMs, [map, dock] {
            return map->boards()->dashboard()->listTilesPending() || dock->listReadPending();
        }, boardStep ? map : nullptr, step.shown);
        over = over || s.longestMs > 200;
        std::printf("%-22s %10.1f %10.1f %8d %8d %9.1f%s\n", step.name, s.longestMs, s.callMs, rowsOf(dock->model()),
                    int(AIActionMapWidgetTestAccess::rows(map)->madeNodes().size()),
                    residentMB(), s.longestMs > 200 ? "  OVER 200 ms" : "");
        if (step.shown)
            std::printf("%-20s %10.1f ms from the step until the list showed the change\n", "  shown", s.shownMs);
        if (boardStep)
            std::printf("%-20s %10.1f ms from the step until the board's cards in view were drawn (%d cards made then; "
                        "its build ended at %.1f ms; lanes taken from the worker so far: %d)\n",
                        "  drawn", s.drawnMs, int(s.madeAtDrawn.size()), s.builtMs,
                        map->boards()->kanban()->build()->lanesTakenFromWorker());
        if (QLatin1String(step.name) == QLatin1String("board-20x300")) {
            // Beside it, the raw read of what the cards show, as bench_kanban
            // reads it: every lane's cards with all their values (the backlog
            // too), the open subtasks of all cards, which have a thumbnail and
            // the other values and pills of the cards drawn; through the
            // SQLite C interface on the window's connection, median of 3.
            std::vector<BenchBaselines::RawStatement> lanes{BenchBoard::laneStatement(QStringLiteral("INTERNAL SWIMLANE BACKLOG"))};
            for (int l = 0; l < 20; ++l)
                lanes.push_back(BenchBoard::laneStatement(QStringLiteral("L-%1").arg(l)));
            const QSqlDatabase db = QSqlDatabase::database("MASTER");
            std::vector<double> times;
            BenchBaselines::RawResult cards, subtasks;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer raw;
                raw.start();
                cards = BenchBaselines::runSQLiteC(db, lanes, 29);
                subtasks = BenchBaselines::runSQLiteC(db, {BenchBoard::subtasksStatement(cards.uids)}, 7);
                BenchBaselines::runSQLiteC(db, BenchBoard::shownValuesStatements(cards.uids, s.madeAtDrawn), 4);
                times.push_back(raw.nsecsElapsed() / 1e6);
            }
            std::sort(times.begin(), times.end());
            // The board holds the raw read's cards, uid by uid in order, and
            // every card made lists the subtasks the raw read found for it.
            QStringList boardUIDs;
            for (int i = 0; i < map->nodeCount(); ++i)
                boardUIDs << AIActionMapWidgetTestAccess::rows(map)->nodeUIDAt(i);
            QHash<QString, int> subtaskCount;
            for (const QString &root : qAsConst(subtasks.uids))
                ++subtaskCount[root];
            int wrong = 0;
            for (QQuickItem *card : map->madeNodes()) {
                auto *model = qobject_cast<QAbstractItemModel *>(card->property("subtasksModel").value<QObject *>());
                if ((model ? model->rowCount() : -1) != subtaskCount.value(card->property("itemUID").toString()))
                    ++wrong;
            }
            const bool same = boardUIDs == cards.uids;
            std::printf("%-20s %10.1f ms the raw read of the %d cards' rows, %d subtask rows and the drawn cards' values; "
                        "drawn %.2fx, stall %.2fx; same cards uid by uid: %s; subtasks of the made cards: %s\n",
                        "  raw", times[1], cards.rows, subtasks.rows, times[1] > 0 ? s.drawnMs / times[1] : 0.0,
                        times[1] > 0 ? s.longestMs / times[1] : 0.0, same ? "yes" : "NO", wrong == 0 ? "same" : "DIFFER");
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
