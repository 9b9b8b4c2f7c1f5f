// Times the kanban board's build in a work area (offscreen), from the call
// of reloadKanbanBoard until the window has drawn its next frame, for 10 lanes x 100 cards and 20 lanes x 300 cards, beside the
// raw statements that read what the board shows, through the SQLite C
// interface: each lane's cards with all their values in the lane's order
// (one statement per lane, the backlog included), the open subtasks of
// all cards to any depth (one recursive statement), which cards have a
// thumbnail, and the other values and pills of the cards made.
// Every third card has two open subtasks, one of them with a subtask of its
// own, and one completed subtask.
// The run checks that the board holds the same cards as the raw lane
// statements, uid by uid in order, and that every card made lists as many
// subtasks as the raw statement read for it.
// The window's QML is warmed by a small board first. The QML engine runs
// with the program's settings (see main).
//
// Two figures:
// - Rebuilds: in one process, the median of the builds after the first (a
//   rebuild shows its rows in the cards of the board before) over the
//   median of the raw reads of all runs, each taken right after its build.
// - The first build: a process builds a board for the first time only
//   once, so one sample a process moves with the machine. The benchmark
//   starts itself again (--first-build LxC) in several fresh processes;
//   each builds the board once and reads the raw side five times: the
//   first read cold (the lane and subtask statements before the build, as
//   the first statements of their kind in the process, the shown values
//   of the cards made just after it), then four more. The figure is the
//   median of the first builds over the median of all raw reads of those
//   processes (the cold ones included); the cold reads' median is shown
//   beside it. The in-process first build is still printed, one sample.
//
//   bench_kanban [--runs 5] [--boards 10x100,20x300] [--processes 5]
#include "BenchBaselines.h"
#include "BenchBoardFixture.h"
#include "core/XAQmlEngineDefaults.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "../tests/controllers/AIActionMapWidgetTestAccess.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "store/XATaskState.h"
#include "ui/XAGraphicsLineItem.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <ctime>

namespace {

// CPU time of the calling thread (the window's): less moved by other
// processes on a loaded machine than the wall clock.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

const char *const kProject = BenchBoard::kProject;

// The board's project (BenchBoardFixture.h), and a small board shown once
// before the timed runs.
void fillBoard(QSqlDatabase db, int lanes, int cards)
{
    BenchBoard::fillBoard(db, lanes, cards);
    db.transaction();
    QSqlQuery q(db);
    // A small board shown once before the timed runs: the window's QML
    // types are loaded as in a running program.
    q.exec("insert into aiprojects (uid, name, type) values ('P-WARM', 'Warm', 'P')");
    for (int c = 0; c < 3; ++c)
        q.exec(QStringLiteral("insert into aiitems (uid, aiprojects_uid, name, created_dt) values ('W-%1', 'P-WARM', "
                              "'Warm card %1', '2024-01-01 09:00:00 +0000')")
                   .arg(c));
    db.commit();
}

BenchBaselines::RawStatement laneStatement(const QString &laneUID)
{
    return BenchBoard::laneStatement(laneUID);
}

BenchBaselines::RawStatement subtasksStatement(const QStringList &cards)
{
    return BenchBoard::subtasksStatement(cards);
}

std::vector<BenchBaselines::RawStatement> shownValuesStatements(const QStringList &cards, const QStringList &made)
{
    return BenchBoard::shownValuesStatements(cards, made);
}

// Asks the window for a frame and waits until it has been drawn.
bool waitForFrame(QQuickWindow *window)
{
    bool swapped = false;
    const QMetaObject::Connection c =
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&swapped]() { swapped = true; },
                         Qt::DirectConnection);
    window->update();
    QElapsedTimer wait;
    wait.start();
    while (!swapped && wait.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    return swapped || !window->grabWindow().isNull();
}

// The board's project opened in a work area, the window's QML warmed by a
// small board, and the raw statements of its lanes.
struct BoardScene {
    QSqlDatabase db;
    std::unique_ptr<BenchWorkArea> scene;
    AIActionMapWidget *map = nullptr;
    std::vector<BenchBaselines::RawStatement> laneStatements;

    BoardScene(int lanes, int cards)
        : db(TestDatabase::openFreshMaster())
    {
        fillBoard(db, lanes, cards);
        scene.reset(new BenchWorkArea(db, 1400, 900));
        map = scene->map();
        scene->dock->reloadItemsBySelection("P-WARM", false, 0);
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_KANBAN, false);
        map->reloadKanbanBoard(false);
        waitForFrame(scene->window);
        // The big project opens as a list; the board is then built in the runs.
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
        scene->dock->reloadItemsBySelection(kProject, false, 0);
        map->setMapStyle(AIActionMapWidget::XA_MapStyle_KANBAN, false);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QStringList laneUIDs{QStringLiteral("INTERNAL SWIMLANE BACKLOG")};
        for (int l = 0; l < lanes; ++l)
            laneUIDs << QStringLiteral("L-%1").arg(l);
        for (const QString &uid : laneUIDs)
            laneStatements.push_back(laneStatement(uid));
    }

    // One build: drawn and built wall times and the window thread's CPU.
    struct Build {
        double drawn = 0, built = 0, cpu = 0;
        bool wasDrawn = true;
    };
    Build build()
    {
        Build b;
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        map->reloadKanbanBoard(false);
        b.built = t.nsecsElapsed() / 1e6;
        // The board is drawn: the window's next frame (a grab when no frame
        // comes).
        b.wasDrawn = waitForFrame(scene->window);
        b.drawn = t.nsecsElapsed() / 1e6;
        b.cpu = threadCpuMs() - cpu0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return b;
    }

    QStringList madeUIDs() const
    {
        QStringList uids;
        for (QQuickItem *card : map->madeNodes())
            uids << card->property("itemUID").toString();
        return uids;
    }

    // One raw read of what the board shows: wall and CPU time; the lanes'
    // and subtasks' results kept for the checks.
    struct Raw {
        double ms = 0, subtasksMs = 0, cpu = 0;
        BenchBaselines::RawResult lanes, subtasks;
    };
    Raw readRaw()
    {
        Raw r;
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        readLanesAndSubtasks(r, t);
        const QStringList made = madeUIDs();
        BenchBaselines::runSQLiteC(db, shownValuesStatements(r.lanes.uids, made), 4);
        r.ms = t.nsecsElapsed() / 1e6;
        r.cpu = threadCpuMs() - cpu0;
        return r;
    }
    // The lanes' cards, then the subtasks of the cards read (as the board
    // reads them).
    void readLanesAndSubtasks(Raw &r, QElapsedTimer &t)
    {
        r.lanes = BenchBaselines::runSQLiteC(db, laneStatements, 29);
        const qint64 lanesDone = t.nsecsElapsed();
        r.subtasks = BenchBaselines::runSQLiteC(db, {subtasksStatement(r.lanes.uids)}, 7);
        r.subtasksMs = (t.nsecsElapsed() - lanesDone) / 1e6;
    }

    // The board holds the cards of the raw lanes, uid by uid in order, and
    // every card made lists as many subtasks as the raw statement read.
    struct Check {
        bool sameCards = false;
        int made = 0, wrong = 0;
    };
    Check check(const Raw &raw) const
    {
        Check c;
        QStringList boardUIDs;
        for (int i = 0; i < map->nodeCount(); ++i)
            boardUIDs << AIActionMapWidgetTestAccess::rows(map)->nodeUIDAt(i);
        c.sameCards = boardUIDs == raw.lanes.uids;
        if (!c.sameCards)
            BenchBaselines::sameRows("board cards", {boardUIDs.size(), boardUIDs, {}}, raw.lanes);
        QHash<QString, int> subtaskCount;
        for (const QString &root : qAsConst(raw.subtasks.uids))
            ++subtaskCount[root];
        for (QQuickItem *card : map->madeNodes()) {
            ++c.made;
            auto *model = qobject_cast<QAbstractItemModel *>(card->property("subtasksModel").value<QObject *>());
            const int n = model ? model->rowCount() : -1;
            const QString uid = card->property("itemUID").toString();
            if (n != subtaskCount.value(uid) && c.wrong++ < 3)
                std::printf("  card %s lists %d subtasks, raw %d\n", qPrintable(uid), n, subtaskCount.value(uid));
        }
        return c;
    }
};

void benchBoard(int lanes, int cards, int runs)
{
    BoardScene board(lanes, cards);
    // The raw statements run once untimed before the runs.
    {
        BoardScene::Raw warm;
        QElapsedTimer t;
        t.start();
        board.readLanesAndSubtasks(warm, t);
    }
    std::vector<double> drawnMs, built, raw, rawSub, boardCpu, rawCpu;
    BoardScene::Raw lastRaw;
    bool drawn = true;
    for (int i = 0; i < runs; ++i) {
        const BoardScene::Build b = board.build();
        drawn = drawn && b.wasDrawn;
        drawnMs.push_back(b.drawn);
        built.push_back(b.built);
        boardCpu.push_back(b.cpu);
        lastRaw = board.readRaw();
        raw.push_back(lastRaw.ms);
        rawSub.push_back(lastRaw.subtasksMs);
        rawCpu.push_back(lastRaw.cpu);
    }
    const BoardScene::Check c = board.check(lastRaw);
    // The first build makes every card anew; later ones show their rows in
    // the cards of the board before.
    const double r = BenchTiming::median(raw);
    const double first = drawnMs.empty() ? 0.0 : drawnMs.front();
    const std::vector<double> again(drawnMs.size() > 1 ? drawnMs.begin() + 1 : drawnMs.begin(), drawnMs.end());
    const std::vector<double> againBuilt(built.size() > 1 ? built.begin() + 1 : built.begin(), built.end());
    const double b = again.empty() ? first : BenchTiming::median(again);
    std::printf("board %2d lanes x %3d cards: raw lanes, subtasks and shown values %7.2f ms (subtasks %.2f; %d cards, %d subtask rows); "
                "first build drawn %8.1f ms (built %.1f), ratio %6.2f; rebuild drawn %8.1f ms (built %.1f), ratio %6.2f; "
                "%d of %d cards made; same cards uid by uid: %s; subtasks of %d made cards: %s%s\n",
                lanes, cards, r, BenchTiming::median(rawSub), lastRaw.lanes.rows, lastRaw.subtasks.rows, first,
                built.empty() ? 0.0 : built.front(), r > 0 ? first / r : 0.0, b, againBuilt.empty() ? 0.0 : BenchTiming::median(againBuilt),
                r > 0 ? b / r : 0.0, c.made, board.map->nodeCount(), c.sameCards ? "yes" : "NO", c.made,
                c.wrong == 0 ? "same" : "DIFFER", drawn ? "" : " (NOT DRAWN)");
    // The same on the window thread's CPU clock (the first build apart).
    const double rc = BenchTiming::median(rawCpu);
    const double firstCpu = boardCpu.empty() ? 0.0 : boardCpu.front();
    const std::vector<double> againCpu(boardCpu.size() > 1 ? boardCpu.begin() + 1 : boardCpu.begin(), boardCpu.end());
    const double bc = againCpu.empty() ? firstCpu : BenchTiming::median(againCpu);
    std::printf("  window thread CPU: raw %.2f ms; first build %.1f ms, ratio %.2f; rebuild %.1f ms, ratio %.2f\n", rc,
                firstCpu, rc > 0 ? firstCpu / rc : 0.0, bc, rc > 0 ? bc / rc : 0.0);
    std::fflush(stdout);
}

const char *const kFirstBuildTag = "FIRST-BUILD";
const int kRawReadsPerProcess = 5;

// In a fresh process: the cold raw read's lanes and subtasks, the board's
// first build, the cold read's shown values, then four more raw reads.
// One line for the parent: the build's drawn, built and CPU times, the cold
// read's wall and CPU times, then the wall and CPU times of all raw reads,
// and the checks.
void firstBuildInThisProcess(int lanes, int cards)
{
    BoardScene board(lanes, cards);
    BoardScene::Raw cold;
    QElapsedTimer t;
    t.start();
    double cpu0 = threadCpuMs();
    board.readLanesAndSubtasks(cold, t);
    double coldMs = t.nsecsElapsed() / 1e6;
    double coldCpu = threadCpuMs() - cpu0;
    const BoardScene::Build b = board.build();
    t.restart();
    cpu0 = threadCpuMs();
    BenchBaselines::runSQLiteC(board.db, shownValuesStatements(cold.lanes.uids, board.madeUIDs()), 4);
    coldMs += t.nsecsElapsed() / 1e6;
    coldCpu += threadCpuMs() - cpu0;
    std::vector<double> rawMs{coldMs}, rawCpu{coldCpu};
    BoardScene::Raw last = cold;
    for (int i = 1; i < kRawReadsPerProcess; ++i) {
        last = board.readRaw();
        rawMs.push_back(last.ms);
        rawCpu.push_back(last.cpu);
    }
    const BoardScene::Check c = board.check(last);
    std::printf("%s %.3f %.3f %.3f %.3f %.3f", kFirstBuildTag, b.drawn, b.built, b.cpu, coldMs, coldCpu);
    for (size_t i = 0; i < rawMs.size(); ++i)
        std::printf(" %.3f %.3f", rawMs[i], rawCpu[i]);
    std::printf(" %d %d %d %d\n", c.sameCards ? 1 : 0, c.made, c.wrong, b.wasDrawn ? 1 : 0);
    std::fflush(stdout);
}

// The first build in `processes` fresh processes of this benchmark, one
// after the other: medians of the first builds against the median of all
// raw reads of the same processes.
void benchFirstBuilds(int lanes, int cards, int processes)
{
    std::vector<double> drawnMs, built, cpu, cold, coldCpu, raw, rawCpu, ratios;
    int failed = 0, notSame = 0;
    QStringList each;
    for (int p = 0; p < processes; ++p) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-build"), QStringLiteral("%1x%2").arg(lanes).arg(cards)});
        if (!child.waitForFinished(600000)) {
            child.kill();
            child.waitForFinished();
        }
        QStringList fields;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith(kFirstBuildTag))
                fields = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
            else if (!line.trimmed().isEmpty())
                std::printf("%s\n", line.constData());
        }
        const int expected = 6 + 2 * kRawReadsPerProcess + 4;
        if (fields.size() != expected) {
            ++failed;
            continue;
        }
        drawnMs.push_back(fields.at(1).toDouble());
        built.push_back(fields.at(2).toDouble());
        cpu.push_back(fields.at(3).toDouble());
        cold.push_back(fields.at(4).toDouble());
        coldCpu.push_back(fields.at(5).toDouble());
        std::vector<double> own;
        for (int i = 0; i < kRawReadsPerProcess; ++i) {
            raw.push_back(fields.at(6 + 2 * i).toDouble());
            rawCpu.push_back(fields.at(7 + 2 * i).toDouble());
            own.push_back(raw.back());
        }
        const int at = 6 + 2 * kRawReadsPerProcess;
        if (fields.at(at) != QLatin1String("1") || fields.at(at + 2) != QLatin1String("0")
            || fields.at(at + 3) != QLatin1String("1"))
            ++notSame;
        const double ownRaw = BenchTiming::median(own);
        ratios.push_back(ownRaw > 0 ? drawnMs.back() / ownRaw : 0.0);
        each << QStringLiteral("%1/%2").arg(drawnMs.back(), 0, 'f', 0).arg(ownRaw, 0, 'f', 1);
    }
    const double d = BenchTiming::median(drawnMs), r = BenchTiming::median(raw);
    const double dc = BenchTiming::median(cpu), rc = BenchTiming::median(rawCpu);
    std::printf("  first build in %d fresh processes: drawn median %.1f ms (built %.1f), raw median %.2f ms (cold reads "
                "%.2f), ratio %.2f (against the cold reads %.2f); window thread CPU %.1f / %.2f ms, ratio %.2f; "
                "per process drawn/raw ms %s, ratios %s; %s%s\n",
                int(drawnMs.size()), d, BenchTiming::median(built), r, BenchTiming::median(cold), r > 0 ? d / r : 0.0,
                BenchTiming::median(cold) > 0 ? d / BenchTiming::median(cold) : 0.0, dc, rc, rc > 0 ? dc / rc : 0.0,
                qPrintable(each.join(' ')),
                qPrintable([&ratios]() {
                    QStringList l;
                    for (double x : ratios)
                        l << QString::number(x, 'f', 2);
                    return l.join(' ');
                }()),
                notSame == 0 ? "same cards and subtasks in every process" : "CARDS OR SUBTASKS DIFFER",
                failed == 0 ? "" : qPrintable(QStringLiteral(" (%1 processes FAILED)").arg(failed)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The QML engine as the program's main sets it up.
    XAQmlEngineDefaults::apply();
    TestEnvironment::setUpProcess();
    // No GL context offscreen: the software scene graph draws the window.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    int runs = 5;
    int processes = 5;
    QStringList boards{"10x100", "20x300"};
    QString firstBuild;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == "--runs")
            runs = args.at(i + 1).toInt();
        else if (args.at(i) == "--boards")
            boards = args.at(i + 1).split(',');
        else if (args.at(i) == "--processes")
            processes = args.at(i + 1).toInt();
        else if (args.at(i) == "--first-build")
            firstBuild = args.at(i + 1);
    }
    if (!firstBuild.isEmpty()) {
        const QStringList parts = firstBuild.split('x');
        if (parts.size() == 2)
            firstBuildInThisProcess(parts.at(0).toInt(), parts.at(1).toInt());
        return 0;
    }
    for (const QString &b : boards) {
        const QStringList parts = b.split('x');
        if (parts.size() != 2)
            continue;
        benchBoard(parts.at(0).toInt(), parts.at(1).toInt(), runs);
        if (processes > 0)
            benchFirstBuilds(parts.at(0).toInt(), parts.at(1).toInt(), processes);
    }
    return 0;
}
