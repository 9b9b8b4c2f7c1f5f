// The main window's memory through a walk over a big library, in one
// process: the Inbox once the start has settled, then EVERYTHING, Today,
// the big project's board, the dashboard, a search typed on the dashboard,
// and the Inbox again. After each step, once the window has been idle for
// the settle time (workers done, deferred deletes run), the process's peak
// and current resident size are read (VmHWM, VmRSS of /proc/self/status:
// the whole process, the OpenGL driver included).
// Targets: peak at most 250 MB after the search; the Inbox again within
// 20 MB of where the walk started.
//
// The window is the program's own (mainOSX.qml with its controller, as
// BenchMainWindow.h builds it), set up as quenmark's main() sets up its
// process: one malloc arena and the start's heap reserve, shared OpenGL
// contexts, high-DPI attributes, windows with an alpha channel, Qt's basic
// render loop, the Fusion style, the QML engine's settings. With a display
// (run under xvfb-run -a -s "-screen 0 1600x1000x24") it draws with OpenGL
// as the program does; without one, offscreen in software (said so).
//
// Each run is a process of its own (--walk); the runs of this build and of
// the builds given with --with-bench PATH (that build's bench_memorywalk)
// take turns, and the medians per step are printed with the load average.
// A walk alone (for a heap profiler): --walk [--steps N] ends after N steps;
// with --maps it also prints the resident MB of the mappings after each;
// --skip NAME,NAME leaves those steps out (to profile one step's peak).
//
//   bench_memorywalk [--size 100000] [--runs 3] [--folder DIR] [--settle MS] [--with-bench PATH]...
#include "BenchDatabaseGenerator.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/XAClock.h"
#include "core/XAHeapTrim.h"
#include "core/XAQMLHelper.h"
#include "core/XAQmlEngineDefaults.h"
#include "core/XARenderLoop.h"
#include "core/XAStartupHeap.h"
#include "models/ActionModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <algorithm>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

const char *const kSteps[] = {"inbox", "everything", "today", "board", "dashboard", "search", "inbox-again"};

// A field of /proc/self/status in MB (VmHWM, VmRSS).
double statusMB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// The resident MB of the process's mappings by what they map (the heap,
// anonymous memory, each file), the largest first (--maps).
void printMaps()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    std::map<QByteArray, double> byName;
    QByteArray name;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.isEmpty())
            continue;
        if (parts.at(0).contains('-') && parts.size() >= 5) {
            name = parts.size() >= 6 ? parts.at(5) : QByteArray("[anonymous]");
        } else if (parts.at(0) == "Rss:" && parts.size() >= 2) {
            byName[name] += parts.at(1).toDouble() / 1024.0;
        }
    }
    std::vector<std::pair<double, QByteArray>> sorted;
    for (const auto &entry : byName)
        sorted.emplace_back(entry.second, entry.first);
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < sorted.size() && i < 16; ++i)
        std::printf("MAP %8.1f %s\n", sorted[i].first, sorted[i].second.constData());
}

// Runs the event loop until no 5 ms tick was late by more than 50 ms for
// settleMs and no asked-for heap trim is waiting or under way (at most two
// minutes: the trim waits for a quiet window, as a user's idle moment
// gives it), then delivers the deferred deletes.
void settle(int settleMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 quietSince = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&]() {
        const qint64 now = clock.elapsed();
        if (now - last > 50)
            quietSince = now;
        last = now;
        if ((now - quietSince >= settleMs && !XAHeapTrim::pending()) || now > 120000)
            loop.quit();
    });
    tick.start();
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int walk(int argc, char **argv)
{
    QTemporaryDir home;
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    XASystemTimeZone::pin();
    // The process as quenmark's main() sets it up.
    XAStartupHeap::setUpProgramAllocator();
    XAQmlEngineDefaults::apply();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    if (!display)
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    XARenderLoop::choose();
    QApplication app(argc, argv);
    QQuickWindow::setDefaultAlphaBuffer(true);
    nameBenchApplication();
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    const QStringList args = app.arguments();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(args, 100000, 1);
    int settleMs = 1000;
    size_t stepCount = sizeof(kSteps) / sizeof(kSteps[0]);
    QStringList skipped;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--settle"))
            settleMs = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--steps"))
            stepCount = qBound<size_t>(1, args.at(i + 1).toUInt(), stepCount);
        else if (args.at(i) == QLatin1String("--skip"))
            skipped = args.at(i + 1).split(QLatin1Char(','));
    }
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("memorywalk-%1").arg(getpid()));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;
    XAClock::setFixedNow(BenchDatabase::now());
    QSettings().setValue("firstRunDialog5Disabled", 1);
    XAQMLHelper::setResponder([](const QString &, const QStringList &) { return 1; });

    MainWindowQMLIntegrated *controller = startBenchMainWindow(60000);
    AIActionDockWidget *dock = controller->actionDockWidget();
    AIActionMapWidget *map = controller->actionMapWidget();
    if (!dock || !map)
        return 1;
    // The start's follow-up work, then the heap's reserve handed back, as
    // quenmark does 5 s after its first list.
    settle(settleMs);
    XAStartupHeap::release();
    settle(settleMs);

    const std::vector<std::function<void()>> steps{
        [] {},
        [&] { controller->goToReviewEverything(); },
        [&] { controller->goToReviewNextStepsToday(); },
        [&] {
            controller->goToUID(BenchDatabase::bigProjectUID());
            settle(200);
            map->viewAsKanban();
        },
        [&] { controller->goToProjectDashboard(); },
        [&] { dock->startSearch(QStringLiteral("review")); },
        [&] {
            dock->resetSearch(false);
            controller->goToInbox();
        },
    };
    for (size_t i = 0; i < steps.size() && i < stepCount; ++i) {
        if (skipped.contains(QLatin1String(kSteps[i])))
            continue;
        steps.at(i)();
        settle(settleMs);
        std::printf("STEP %s %.1f %.1f\n", kSteps[i], statusMB("VmHWM"), statusMB("VmRSS"));
        if (args.contains(QStringLiteral("--maps")))
            printMaps();
        std::fflush(stdout);
    }
    std::printf("DRAWN %s\n", display ? "opengl" : "software");
    std::fflush(stdout);
    BenchDatabase::removeWorkingCopy(path);
    std::_Exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--walk") == 0)
            return walk(argc, argv);
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(args, 100000, 3);
    QStringList passOn{QStringLiteral("--walk"), QStringLiteral("--size"), QString::number(options.size),
                       QStringLiteral("--folder"), options.folder};
    QStringList builds{QCoreApplication::applicationFilePath()};
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--with-bench"))
            builds << args.at(i + 1);
        else if (args.at(i) == QLatin1String("--settle"))
            passOn << args.at(i) << args.at(i + 1);
    }
    // The generated file first, so that no run pays for it.
    if (BenchDatabase::ensure(options.size, options.folder).isEmpty())
        return 1;
    std::printf("load before: ");
    std::fflush(stdout);
    std::system("cat /proc/loadavg");
    // Per build and step: peak and resident MB of every run.
    std::vector<std::map<QByteArray, std::pair<std::vector<double>, std::vector<double>>>> figures(builds.size());
    QByteArray drawnWith;
    bool failed = false;
    for (int run = 0; run < options.runs; ++run) {
        for (int b = 0; b < builds.size(); ++b) {
            QProcess process;
            process.setProcessChannelMode(QProcess::SeparateChannels);
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(builds.at(b), passOn);
            if (!process.waitForFinished(600000)) {
                process.kill();
                process.waitForFinished();
            }
            int steps = 0;
            for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 4 && parts.at(0) == "STEP") {
                    figures[b][parts.at(1)].first.push_back(parts.at(2).toDouble());
                    figures[b][parts.at(1)].second.push_back(parts.at(3).toDouble());
                    ++steps;
                } else if (parts.size() == 2 && parts.at(0) == "DRAWN") {
                    drawnWith = parts.at(1);
                }
            }
            if (steps != int(sizeof(kSteps) / sizeof(kSteps[0]))) {
                std::fprintf(stderr, "%s: the walk ended after %d steps\n", qPrintable(builds.at(b)), steps);
                failed = true;
            }
        }
    }
    std::printf("memory walk, %d tasks, median of %d runs, drawn with %s: peak (VmHWM) / resident (VmRSS) MB after "
                "each step\n",
                options.size, options.runs, drawnWith.constData());
    for (int b = 0; b < builds.size(); ++b) {
        std::printf("%s\n", qPrintable(builds.at(b)));
        double startRSS = -1, searchPeak = -1, endRSS = -1;
        for (const char *step : kSteps) {
            const auto found = figures[b].find(QByteArray(step));
            if (found == figures[b].end())
                continue;
            const double peak = BenchTiming::median(found->second.first);
            const double rss = BenchTiming::median(found->second.second);
            std::printf("  %-14s %8.1f %8.1f\n", step, peak, rss);
            if (qstrcmp(step, "inbox") == 0)
                startRSS = rss;
            else if (qstrcmp(step, "search") == 0)
                searchPeak = peak;
            else if (qstrcmp(step, "inbox-again") == 0)
                endRSS = rss;
        }
        std::printf("  peak after the search %.1f MB (target 250)%s; the Inbox again %+.1f MB from the start "
                    "(target 20)%s\n",
                    searchPeak, searchPeak > 250 ? " OVER" : "", endRSS - startRSS,
                    endRSS - startRSS > 20 ? " OVER" : "");
    }
    std::printf("load after: ");
    std::fflush(stdout);
    std::system("cat /proc/loadavg");
    return failed ? 1 : 0;
}
