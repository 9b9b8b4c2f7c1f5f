// Times the work area's rebuild (setModel to the last node) in the list,
// mind map and WBS styles beside the ActionModel load of the same list, with
// the statements the rebuild runs, for 1 k and 10 k rows; then, in a window,
// the frame time while scrolling the list (frameSwapped intervals over 240
// frames) beside a plain ListView over the same rows. Run under X (xvfb-run).
// Then the refresh of one node in a 10 k-row list beside
// ActionModel::reloadItemAtIndex of that row, alone and with the node's own
// read of the row's other shown values (the fair baseline: what the node
// shows), and a 1 k-row list rebuild
// with 0, 2 and 5 context pills per row beside the same rebuild without pills.
//
//   bench_scene [--sizes 1000,10000] [--frames 240] [--rounds 5] [--grab DIR]
//               [--refresh-rows 10000] [--pill-rows 1000] [--runs 5] [--styles list,map,wbs]
//               [--shared-frame on|off] [--trace DIR]
//
// The scroll compares like with like: the ListView is placed in the same
// window, in the work area's place (same ribbon, bars and side bar drawn
// around it, same size, clipped like the work area), and the two scroll in
// turns, `--rounds` times each; a round's ratio is taken within the round.
// For comparison with earlier figures the ListView alone in a window of the
// same size is measured once too, and both views moving within rows that
// are made already (drawing alone). `--grab DIR` saves each window as it
// starts scrolling (scroll-nodes-N.png, scroll-listview-N.png). Each round
// also gives the render thread's time a frame, how many of its slowest
// frames had the GUI thread busy, how many syncs drew nothing, and the
// summary the spread of the rounds. `--shared-frame off` lets the rows draw their own Rectangle
// instead of the shared corner frame (the earlier form), for comparisons.
//
// The rebuild figures are medians of `--runs` turns of load and rebuilds.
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
#include "ui/XAGraphicsLineItem.h"
#include "ui/XARowFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <time.h>
#include <cstdio>
#include "ui/XAQuickItemViewDrag.h"

namespace {

// One project of n tasks: every fifth task has two subtasks.
void fill(QSqlDatabase db, int n)
{
    db.transaction();
    QSqlQuery q(db);
    q.exec("insert into aiprojects (uid, name, type) values ('P-BENCH', 'Bench', 'P')");
    q.prepare("insert into aiitems (uid, aiprojects_uid, name, super_uid, created_dt, review_dt, duration, comment) "
              "values (?, 'P-BENCH', ?, ?, '2024-01-01 09:00:00', ?, ?, ?)");
    int made = 0;
    for (int i = 0; made < n; ++i) {
        const QString uid = QStringLiteral("T-%1").arg(i);
        q.addBindValue(uid);
        q.addBindValue(QStringLiteral("Task number %1 with a title of some length").arg(i));
        q.addBindValue(QString());
        q.addBindValue(i % 3 ? QVariant(QString()) : QVariant(QStringLiteral("2024-03-%1 09:00:00").arg(1 + i % 28, 2, 10, QChar('0'))));
        q.addBindValue(i % 4 ? QString() : QStringLiteral("30"));
        q.addBindValue(i % 7 ? QString() : QStringLiteral("<p>A note</p>"));
        q.exec();
        ++made;
        if (i % 5 == 0) {
            for (int k = 0; k < 2 && made < n; ++k, ++made) {
                q.addBindValue(uid + QStringLiteral("-%1").arg(k));
                q.addBindValue(QStringLiteral("Subtask %1 of %2").arg(k).arg(i));
                q.addBindValue(uid);
                q.addBindValue(QString());
                q.addBindValue(QString());
                q.addBindValue(QString());
                q.exec();
            }
        }
    }
    db.commit();
}

double p95Of(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(v.size() * 0.95))];
}

// With `--trace DIR` each scroll writes one line a frame (milliseconds from
// the start): the render thread's sync, render and swap, and the GUI
// thread's handling of the swap, its move and its next frame's start,
// whether that start came from the scroll or from elsewhere, and the
// syncs of the frame (more than one: a sync that drew nothing).
QString g_traceDir;
int g_traceCount = 0;

// Scrolls the flickable down by `step` a frame and records the intervals
// between swapped frames; `moves`, when given, gets the time each move
// took on the GUI thread (the scroll handlers, nodes made or reused). With
// a `span` the view goes up and down within the first `span` pixels only
// (rows whose nodes are made already: the frames then only draw).
// `renderMs`, when given, gets the render thread's mean time a frame (from
// the start of the sync to the swap: what the window's frame waits for
// besides the update timer); `guiCpu` the GUI thread's CPU time in each
// interval (its own work: moves, nodes made, collections; a long interval
// with little of it is the thread waiting for the machine).
std::vector<double> scrollFrames(QQuickWindow *window, QQuickItem *flickable, int frames, qreal step,
                                 std::vector<double> *moves = nullptr, qreal span = 0, double *renderMs = nullptr,
                                 std::vector<double> *guiCpu = nullptr, const QString &traceName = QString(),
                                 int *emptySyncs = nullptr)
{
    auto threadCpuMs = []() {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    // Per frame: render thread (before sync, after sync, before render,
    // after render, swapped) and GUI thread (swap seen, move done, next
    // frame's animation step, CPU ms since the last swap seen).
    struct Trace { double bs = -1, as = -1, br = -1, ar = -1, sw = -1, gSeen = -1, gMoved = -1, gAnim = -1, gCpu = -1, rCpuBs = -1, rCpuSw = -1; int syncs = 0; double gAfterSync = -1; int unforced = 0; };
    const bool tracing = !g_traceDir.isEmpty() && !traceName.isEmpty();
    std::vector<Trace> trace(tracing ? frames + 16 : 0);
    std::atomic<int> renderFrame{0};
    int guiFrame = 0;
    bool benchAskedUpdate = true;
    QElapsedTimer traceClock;
    traceClock.start();
    timespec traceOrigin;
    clock_gettime(CLOCK_MONOTONIC, &traceOrigin);
    auto at = [&]() { return traceClock.nsecsElapsed() / 1e6; };
    auto slot = [&](int i) -> Trace * { return i >= 0 && i < int(trace.size()) ? &trace[i] : nullptr; };
    QList<QMetaObject::Connection> traceConnections;
    QObject traceContext;
    if (tracing) {
        traceConnections << QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&]() { if (Trace *t = slot(renderFrame)) { t->bs = at(); t->rCpuBs = threadCpuMs(); ++t->syncs; } }, Qt::DirectConnection);
        traceConnections << QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [&]() { if (Trace *t = slot(renderFrame)) t->as = at(); }, Qt::DirectConnection);
        traceConnections << QObject::connect(window, &QQuickWindow::beforeRendering, window, [&]() { if (Trace *t = slot(renderFrame)) t->br = at(); }, Qt::DirectConnection);
        traceConnections << QObject::connect(window, &QQuickWindow::afterRendering, window, [&]() { if (Trace *t = slot(renderFrame)) t->ar = at(); }, Qt::DirectConnection);
        traceConnections << QObject::connect(window, &QQuickWindow::frameSwapped, window, [&]() { if (Trace *t = slot(renderFrame)) { t->sw = at(); t->rCpuSw = threadCpuMs(); } ++renderFrame; }, Qt::DirectConnection);
        traceConnections << QObject::connect(window, &QQuickWindow::afterAnimating, window, [&]() {
            if (Trace *t = slot(guiFrame)) {
                t->gAnim = at();
                if (!benchAskedUpdate)
                    ++t->unforced;
            }
            benchAskedUpdate = false;
        }, Qt::DirectConnection);
        // Queued to the GUI thread: runs after the work area's own handler
        // of the same signal (nodes made ahead). The receiver goes with
        // this function, and calls still queued with it.
        traceConnections << QObject::connect(window, &QQuickWindow::afterSynchronizing, &traceContext, [&]() { if (Trace *t = slot(guiFrame)) t->gAfterSync = at(); }, Qt::QueuedConnection);
    }

    double lastCpu = -1;
    std::vector<double> intervals;
    QElapsedTimer renderClock;
    renderClock.start();
    std::atomic<qint64> syncStart{0}, renderSum{0};
    std::atomic<int> renderCount{0}, syncCount{0};
    auto r1 = QObject::connect(window, &QQuickWindow::beforeSynchronizing, window, [&]() {
        syncStart = renderClock.nsecsElapsed();
        ++syncCount;
    }, Qt::DirectConnection);
    auto r2 = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&]() {
        renderSum += renderClock.nsecsElapsed() - syncStart;
        ++renderCount;
    }, Qt::DirectConnection);
    QElapsedTimer clock;
    qint64 last = -1;
    int count = 0;
    QEventLoop loop;
    auto c = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&]() {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadCpuMs();
        Trace *traced = tracing ? slot(guiFrame) : nullptr;
        if (traced) {
            traced->gSeen = at();
            traced->gCpu = lastCpu >= 0 ? cpu - lastCpu : 0;
        }
        ++guiFrame;
        if (last >= 0) {
            intervals.push_back((now - last) / 1e6);
            if (guiCpu)
                guiCpu->push_back(cpu - lastCpu);
        }
        last = now;
        lastCpu = cpu;
        if (++count > frames) {
            loop.quit();
            return;
        }
        const qreal maxY = flickable->property("contentHeight").toReal() - flickable->height();
        qreal y = flickable->property("contentY").toReal() + step;
        if (span > 0 && (y > span || y < 0)) {
            step = -step;
            y += 2 * step;
        }
        if (y > maxY)
            y = 0;
        QElapsedTimer move;
        move.start();
        flickable->setProperty("contentY", y);
        if (moves)
            moves->push_back(move.nsecsElapsed() / 1e6);
        if (traced)
            traced->gMoved = at();
        benchAskedUpdate = true;
        window->update();
    });
    clock.start();
    window->update();
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    QObject::disconnect(r1);
    QObject::disconnect(r2);
    for (const QMetaObject::Connection &tc : qAsConst(traceConnections))
        QObject::disconnect(tc);
    if (tracing) {
        QFile file(g_traceDir + QStringLiteral("/%1-%2.csv").arg(++g_traceCount, 2, 10, QChar('0')).arg(traceName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream out(&file);
            // The start's CLOCK_MONOTONIC time in ms, to match system traces.
            out << "# origin " << QString::number(traceOrigin.tv_sec * 1e3 + traceOrigin.tv_nsec / 1e6, 'f', 3) << "\n";
            out << "frame,interval,beforeSync,afterSync,beforeRender,afterRender,swapped,guiSeen,guiMoved,guiAnimate,guiCpu,renderCpuAtSync,renderCpuAtSwap,syncs,guiAfterSync,unforced\n";
            for (int i = 0; i < int(intervals.size()) && i + 1 < int(trace.size()); ++i) {
                // Interval i ends at the swap of frame i + 1 (seen by the GUI thread).
                const Trace &t = trace[i + 1];
                out << i << ',' << intervals[i] << ',' << t.bs << ',' << t.as << ',' << t.br << ',' << t.ar << ','
                    << t.sw << ',' << t.gSeen << ',' << t.gMoved << ',' << t.gAnim << ',' << t.gCpu << ',' << t.rCpuBs << ','
                    << t.rCpuSw << ',' << t.syncs << ',' << t.gAfterSync << ',' << t.unforced << '\n';
            }
        }
    }
    if (renderMs)
        *renderMs = renderSum / 1e6 / qMax(1, int(renderCount));
    // A sync that drew no frame: nothing visible had changed. Qt's render
    // thread then rests for up to a frame's time before it takes the next.
    if (emptySyncs)
        *emptySyncs = qMax(0, syncCount - renderCount);
    return intervals;
}

// Moves the flickable back to the top and lets the view settle (nodes of
// the band made, nothing pending), as after a list was opened.
void settleAtTop(QQuickItem *flickable)
{
    flickable->setProperty("contentY", 0);
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void grabTo(QQuickWindow *window, const QString &dir, const QString &name)
{
    if (!dir.isEmpty())
        window->grabWindow().save(dir + QLatin1Char('/') + name);
}

// The list's scroll beside a plain ListView over the same rows, both in the
// work area of the same window, in alternating rounds.
void benchScroll(QQmlApplicationEngine &engine, QQuickWindow *window, AIActionMapWidget *map, QSqlDatabase db, int n,
                 int frames, int rounds, const QString &grabDir)
{
    map->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
    map->setModel(map->model(), false);
    QCoreApplication::processEvents();
    QQuickItem *flick = map->findSceneItem("mapScrollView");
    QQuickItem *area = map->findSceneItem("mapBackground");
    QStringList titles;
    QSqlQuery q(db);
    q.exec("select name from aiitems where aiprojects_uid='P-BENCH'");
    while (q.next())
        titles << q.value(0).toString();

    // The baseline's delegate, as in the earlier rounds.
    const QByteArray listQml = "import QtQuick 2.15\n"
                               "ListView { objectName: \"benchList\"; anchors.fill: parent; clip: true; model: benchRows\n"
                               "  delegate: Rectangle { width: ListView.view.width; height: 42; border.color: \"#dfe2e7\"\n"
                               "    Text { x: 40; anchors.verticalCenter: parent.verticalCenter; text: modelData } } }";
    engine.rootContext()->setContextProperty("benchRows", titles);
    QQmlComponent component(&engine);
    component.setData(listQml, QUrl(QStringLiteral("qrc:/bench/BenchList.qml")));
    QObject *made = component.beginCreate(engine.rootContext());
    auto *list = qobject_cast<QQuickItem *>(made);
    if (!list || !flick || !area) {
        std::printf("scroll: %s\n", qPrintable(component.errorString()));
        delete made;
        return;
    }
    list->setParentItem(area);
    component.completeCreate();
    list->setVisible(false);

    std::vector<double> nodeMedians, nodeP95s, listMedians, listP95s, ratioMedians, ratioP95s;
    for (int r = 0; r < rounds; ++r) {
        list->setVisible(false);
        flick->setVisible(true);
        settleAtTop(flick);
        if (r == 0)
            grabTo(window, grabDir, QStringLiteral("scroll-nodes-%1.png").arg(n));
        std::vector<double> nodeMoves, nodeCpu, listCpu;
        double nodeRender = 0, listRender = 0;
        int nodeEmpty = 0, listEmpty = 0;
        const std::vector<double> nodeFrames = scrollFrames(window, flick, frames, 37, &nodeMoves, 0, &nodeRender, &nodeCpu,
                                                                    QStringLiteral("nodes-%1").arg(n), &nodeEmpty);
        if (r == 0)
            grabTo(window, grabDir, QStringLiteral("scroll-nodes-%1-end.png").arg(n));
        flick->setVisible(false);
        list->setVisible(true);
        settleAtTop(list);
        if (r == 0)
            grabTo(window, grabDir, QStringLiteral("scroll-listview-%1.png").arg(n));
        std::vector<double> listMoves;
        const std::vector<double> listFrames = scrollFrames(window, list, frames, 37, &listMoves, 0, &listRender, &listCpu,
                                                                    QStringLiteral("listview-%1").arg(n), &listEmpty);
        nodeMedians.push_back(BenchTiming::median(nodeFrames));
        nodeP95s.push_back(p95Of(nodeFrames));
        listMedians.push_back(BenchTiming::median(listFrames));
        listP95s.push_back(p95Of(listFrames));
        ratioMedians.push_back(nodeMedians.back() / qMax(0.001, listMedians.back()));
        ratioP95s.push_back(nodeP95s.back() / qMax(0.001, listP95s.back()));
        std::printf("%6d rows  scroll round %d: nodes median %.2f ms p95 %.2f ms | ListView median %.2f ms p95 %.2f ms"
                    " | ratio median %.2f p95 %.2f\n",
                    n, r + 1, nodeMedians.back(), nodeP95s.back(), listMedians.back(), listP95s.back(),
                    ratioMedians.back(), ratioP95s.back());
        std::printf("%6d rows  scroll round %d, GUI thread per move: nodes median %.3f ms p95 %.3f ms max %.2f ms | "
                    "ListView median %.3f ms p95 %.3f ms max %.2f ms\n",
                    n, r + 1, BenchTiming::median(nodeMoves), p95Of(nodeMoves), *std::max_element(nodeMoves.begin(), nodeMoves.end()),
                    BenchTiming::median(listMoves), p95Of(listMoves), *std::max_element(listMoves.begin(), listMoves.end()));
        std::printf("%6d rows  scroll round %d, render thread per frame: nodes %.2f ms | ListView %.2f ms\n", n, r + 1,
                    nodeRender, listRender);
        std::printf("%6d rows  scroll round %d, syncs with nothing to draw (the next frame waits up to a frame's time): "
                    "nodes %d | ListView %d\n",
                    n, r + 1, nodeEmpty, listEmpty);
        // The slowest tenth of the frames: how many had the GUI thread
        // working more than 3 ms (nodes made, collections), the rest waited.
        auto spikes = [](const std::vector<double> &intervals, const std::vector<double> &cpu, int *busy) {
            std::vector<double> sorted = intervals;
            std::sort(sorted.begin(), sorted.end());
            const double p90 = sorted.empty() ? 0 : sorted[size_t(sorted.size() * 0.9)];
            int slow = 0;
            *busy = 0;
            for (size_t i = 0; i < intervals.size() && i < cpu.size(); ++i) {
                if (intervals[i] < p90)
                    continue;
                ++slow;
                if (cpu[i] > 3)
                    ++*busy;
            }
            return slow;
        };
        int nodeBusy = 0, listBusy = 0;
        const int nodeSlow = spikes(nodeFrames, nodeCpu, &nodeBusy);
        const int listSlow = spikes(listFrames, listCpu, &listBusy);
        std::printf("%6d rows  scroll round %d, slowest tenth of frames with the GUI thread busy > 3 ms: nodes %d of %d | "
                    "ListView %d of %d\n",
                    n, r + 1, nodeBusy, nodeSlow, listBusy, listSlow);
        std::fflush(stdout);
    }
    // The split: the same windows moving within rows already made (no
    // node made or reused, the ListView making no delegate): drawing alone.
    std::vector<double> drawRatios, nodeDraw, listDraw, nodeDrawRender, listDrawRender;
    for (int r = 0; r < qMin(rounds, 3); ++r) {
        double render = 0;
        list->setVisible(false);
        flick->setVisible(true);
        settleAtTop(flick);
        nodeDraw.push_back(BenchTiming::median(
            scrollFrames(window, flick, frames, 37, nullptr, 185, &render, nullptr, QStringLiteral("drawing-nodes-%1").arg(n))));
        nodeDrawRender.push_back(render);
        flick->setVisible(false);
        list->setVisible(true);
        settleAtTop(list);
        listDraw.push_back(BenchTiming::median(
            scrollFrames(window, list, frames, 37, nullptr, 185, &render, nullptr, QStringLiteral("drawing-listview-%1").arg(n))));
        listDrawRender.push_back(render);
        drawRatios.push_back(nodeDraw.back() / qMax(0.001, listDraw.back()));
    }
    std::printf("%6d rows  drawing only (moving within made rows): nodes median %.2f ms | ListView median %.2f ms | "
                "ratio %.2f | render thread per frame: nodes %.2f ms, ListView %.2f ms\n",
                n, BenchTiming::median(nodeDraw), BenchTiming::median(listDraw), BenchTiming::median(drawRatios),
                BenchTiming::median(nodeDrawRender), BenchTiming::median(listDrawRender));
    flick->setVisible(true);
    delete list;
    std::printf("%6d rows  scroll, same window (median of %d rounds): nodes median %.2f ms p95 %.2f ms | ListView "
                "median %.2f ms p95 %.2f ms | ratio median %.2f (target <= 1.2) p95 %.2f (target <= 1.5)\n",
                n, rounds, BenchTiming::median(nodeMedians), BenchTiming::median(nodeP95s), BenchTiming::median(listMedians), BenchTiming::median(listP95s),
                BenchTiming::median(ratioMedians), BenchTiming::median(ratioP95s));
    // The spread of the rounds, for how far one run's verdict can be trusted.
    std::printf("%6d rows  scroll rounds' ratios: median %.2f-%.2f, p95 %.2f-%.2f; within target: median %d of %d, "
                "p95 %d of %d\n",
                n, *std::min_element(ratioMedians.begin(), ratioMedians.end()),
                *std::max_element(ratioMedians.begin(), ratioMedians.end()),
                *std::min_element(ratioP95s.begin(), ratioP95s.end()), *std::max_element(ratioP95s.begin(), ratioP95s.end()),
                int(std::count_if(ratioMedians.begin(), ratioMedians.end(), [](double v) { return v <= 1.2; })), rounds,
                int(std::count_if(ratioP95s.begin(), ratioP95s.end(), [](double v) { return v <= 1.5; })), rounds);
    std::fflush(stdout);

    // The earlier baseline: the ListView alone in a window of the same size.
    QQmlApplicationEngine plain;
    plain.rootContext()->setContextProperty("rows", titles);
    plain.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                   "Window { width: 1200; height: 800; visible: true\n"
                   "  ListView { objectName: \"list\"; anchors.fill: parent; model: rows\n"
                   "    delegate: Rectangle { width: ListView.view.width; height: 42; border.color: \"#dfe2e7\"\n"
                   "      Text { x: 40; anchors.verticalCenter: parent.verticalCenter; text: modelData } } } }");
    auto *plainWindow = qobject_cast<QQuickWindow *>(plain.rootObjects().first());
    QQuickItem *alone = plainWindow->findChild<QQuickItem *>("list");
    QCoreApplication::processEvents();
    const std::vector<double> aloneFrames = scrollFrames(plainWindow, alone, frames, 37);
    std::printf("%6d rows  scroll, ListView alone in its window: median %.2f ms p95 %.2f ms\n", n,
                BenchTiming::median(aloneFrames), p95Of(aloneFrames));
    std::fflush(stdout);
    delete plainWindow;
}

// Each task of the bench project linked to `pills` contexts.
void linkContexts(QSqlDatabase db, int pills)
{
    db.transaction();
    QSqlQuery q(db);
    q.exec("delete from aiitemcontext");
    q.exec("delete from aicontexts");
    const char *const types[] = {"R", "A", "", "C", ""};
    for (int c = 0; c < 5; ++c)
        q.exec(QStringLiteral("insert into aicontexts (uid, subject) values ('C-%1', 'Context %1')").arg(c));
    QStringList uids;
    q.exec("select uid from aiitems where aiprojects_uid='P-BENCH'");
    while (q.next())
        uids << q.value(0).toString();
    QSqlQuery ins(db);
    ins.prepare("insert into aiitemcontext (uid, itemuid, contextuid, type) values (?, ?, ?, ?)");
    for (const QString &uid : uids) {
        for (int c = 0; c < pills; ++c) {
            ins.addBindValue(uid + QStringLiteral("-L%1").arg(c));
            ins.addBindValue(uid);
            ins.addBindValue(QStringLiteral("C-%1").arg(c));
            ins.addBindValue(QString::fromLatin1(types[c]));
            ins.exec();
        }
    }
    db.commit();
}

// One node refreshed after its row changed, beside the model's re-read of
// that row alone.
void benchRefresh(int n)
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    fill(db, n);
    BenchWorkArea scene(db, 1200, 800);
    AIActionMapWidget *map = scene.map();
    scene.dock->reloadItemsBySelection("P-BENCH", true, 0);
    map->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
    map->setModel(scene.dock->model(), false);
    ActionModel *model = scene.dock->model();
    const QString uid = QStringLiteral("T-%1").arg((n / 2) / 5 * 5);
    const QModelIndex index = model->indexForUID(uid, QString());
    if (!index.isValid() || !map->nodeForUID(uid)) {
        std::printf("refresh: row %s not found\n", qPrintable(uid));
        return;
    }
    const int runs = 200;
    std::vector<double> node, row;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.restart();
        map->reloadTask(uid);
        node.push_back(t.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    // The fair baseline reads what the node shows: the row (as the model
    // re-reads it) and the row's values beyond the model's (attachments,
    // open subtasks, creation date, pills) with the node's own statement,
    // prepared once as the node keeps it.
    QSqlQuery values(db);
    values.setForwardOnly(true);
    const QString valuesSQL = AIActionMapWidgetTestAccess::nodeValues(map)->singleRowValuesStatement();
    const bool prepared = values.prepare(valuesSQL);
    const int binds = valuesSQL.count(QLatin1Char('?'));
    std::vector<double> shown;
    int valueRows = 0;
    map->disableAutoReload();
    for (int i = 0; i < runs; ++i) {
        t.restart();
        model->reloadItemAtIndex(index);
        row.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        model->reloadItemAtIndex(index);
        if (prepared) {
            for (int b = 0; b < binds; ++b)
                values.bindValue(b, uid);
            if (values.exec()) {
                valueRows = 0;
                while (values.next()) {
                    ++valueRows;
                    for (int c = 0; c < 4; ++c)
                        values.value(c);
                }
                values.finish();
            }
        }
        shown.push_back(t.nsecsElapsed() / 1e6);
    }
    map->enableAutoReload();
    const double a = BenchTiming::median(node), b = BenchTiming::median(row), c = BenchTiming::median(shown);
    std::printf("%6d rows  refresh one node %.3f ms  reloadItemAtIndex %.3f ms  ratio %.2f | row and its shown values "
                "(%d value rows%s) %.3f ms  ratio %.2f (target <= 3)\n",
                n, a, b, a / qMax(1e-6, b), valueRows, prepared ? "" : ", NOT PREPARED", c, a / qMax(1e-6, c));
    std::fflush(stdout);
}

// A list rebuild with pills on every row beside the same rebuild without.
void benchPills(int n)
{
    QSqlDatabase db = TestDatabase::openFreshMaster();
    fill(db, n);
    BenchWorkArea scene(db, 1200, 800);
    AIActionMapWidget *map = scene.map();
    map->setMapStyle(AIActionMapWidget::XA_MapStyle_Tree, false);
    for (int pills : {0, 2, 5}) {
        linkContexts(db, pills);
        scene.dock->reloadItemsBySelection("P-BENCH", true, 0);
        double with = 0, without = 0;
        for (bool enabled : {true, false}) {
            map->setContextPillsEnabled(enabled);
            std::vector<double> runs;
            for (int r = 0; r < 5; ++r) {
                QElapsedTimer t;
                t.start();
                map->setModel(scene.dock->model(), false);
                runs.push_back(t.nsecsElapsed() / 1e6);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            (enabled ? with : without) = BenchTiming::median(runs);
        }
        map->setContextPillsEnabled(true);
        std::printf("%6d rows  %d pills a row: rebuild %.1f ms  without pills %.1f ms  ratio %.2f  statements %d\n", n,
                    pills, with, without, with / qMax(1e-6, without), map->lastRebuildStatementCount());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    QList<int> sizes{1000, 10000};
    int frames = 240;
    int refreshRows = 10000;
    int pillRows = 1000;
    int rounds = 5;
    QString grabDir;
    int runs = 5;
    QStringList styleKeys{"list", "map", "wbs"};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--sizes") {
            sizes.clear();
            // "--sizes 0" leaves the rebuild and scroll rounds out.
            for (const QString &s : args[i + 1].split(','))
                if (s.toInt() > 0)
                    sizes << s.toInt();
        } else if (args[i] == "--frames") {
            frames = args[i + 1].toInt();
        } else if (args[i] == "--refresh-rows") {
            refreshRows = args[i + 1].toInt();
        } else if (args[i] == "--pill-rows") {
            pillRows = args[i + 1].toInt();
        } else if (args[i] == "--rounds") {
            rounds = qMax(1, args[i + 1].toInt());
        } else if (args[i] == "--grab") {
            grabDir = args[i + 1];
        } else if (args[i] == "--trace") {
            g_traceDir = args[i + 1];
        } else if (args[i] == "--runs") {
            runs = qMax(1, args[i + 1].toInt());
        } else if (args[i] == "--styles") {
            styleKeys = args[i + 1].split(',');
        } else if (args[i] == "--shared-frame") {
            // "off": every row draws its own Rectangle (the earlier form).
            XARowFrame::setEnabled(args[i + 1] != QLatin1String("off"));
        }
    }
    qmlRegisterSingletonType<XATheme>("com.plomvander.XATheme", 1, 0, "XATheme", xaThemeSingletonProvider);
    XASymbol::registerQmlTypes();
    qmlRegisterType<XAGraphicsLineItem>("com.plomvander.XAGraphicsLineItem", 1, 0, "XAGraphicsLineItem");
    XAQuickItemViewDrag::registerQmlTypes();

    for (int n : sizes) {
        QSqlDatabase db = TestDatabase::openFreshMaster();
        fill(db, n);
        QQmlApplicationEngine engine;
        auto *dock = new AIActionDockWidget(db);
        AIActionMapWidget *map = dock->mapWidget();
        engine.loadData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                        "Window { width: 1200; height: 800; visible: true\n"
                        "  Loader { anchors.fill: parent; source: \"qrc:/QMLUI/Map/MapExtContainer.qml\" } }");
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QCoreApplication::processEvents();
        map->initSceneView(&engine, window->contentItem());
        map->startupFinised();

        // The model load alone and each style's rebuild, taken in turns
        // `runs` times; medians of each.
        const struct { const char *name; const char *key; AIActionMapWidget::XA_MapStyles style; } styles[] = {
            {"list", "list", AIActionMapWidget::XA_MapStyle_Tree},
            {"mind map", "map", AIActionMapWidget::XA_MapStyle_LRDiagram},
            {"WBS", "wbs", AIActionMapWidget::XA_MapStyle_WBS}};
        std::vector<double> loads;
        std::vector<std::vector<double>> rebuilds(3);
        QElapsedTimer t;
        dock->reloadItemsBySelection("P-BENCH", true, 0);
        for (int r = 0; r < runs; ++r) {
            t.restart();
            {
                ListQuery listQuery;
                listQuery.uid = "P-BENCH";
                listQuery.completedFlag = 0;
                listQuery.reviewScope = 0;
                listQuery.minDuration = 0;
                listQuery.maxDuration = 0;
                ActionModel m(db, listQuery);
            }
            loads.push_back(t.nsecsElapsed() / 1e6);
            for (int k = 0; k < 3; ++k) {
                if (!styleKeys.contains(QLatin1String(styles[k].key)))
                    continue;
                map->setMapStyle(styles[k].style, false);
                t.restart();
                map->setModel(dock->model(), false);
                rebuilds[k].push_back(t.nsecsElapsed() / 1e6);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
        const double loadMs = BenchTiming::median(loads);
        for (int k = 0; k < 3; ++k) {
            if (rebuilds[k].empty())
                continue;
            map->setMapStyle(styles[k].style, false);
            map->setModel(dock->model(), false);
            const double rebuildMs = BenchTiming::median(rebuilds[k]);
            std::printf("%6d rows  %-8s rebuild %8.1f ms  load %7.1f ms  ratio %5.1f  nodes %6d  statements %3d  "
                        "per node %.3f ms  (medians of %d)\n",
                        n, styles[k].name, rebuildMs, loadMs, rebuildMs / loadMs, map->nodeCount(),
                        map->lastRebuildStatementCount(), rebuildMs / qMax(1, map->nodeCount()), runs);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        std::fflush(stdout);
        benchScroll(engine, window, map, db, n, frames, rounds, grabDir);
        map->resetSceneView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete dock;
        delete window;
    }
    if (refreshRows > 0)
        benchRefresh(refreshRows);
    if (pillRows > 0)
        benchPills(pillRows);
    return 0;
}
