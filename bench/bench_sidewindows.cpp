// First opening of the side windows: from the command to the window's first
// frame, for the quick-add window (its command), the tray's quick-add popover and
// the My Day window (its toggle), each once made beforehand (as after the
// first list, shown later) and once made by the command itself.
//
// Every opening runs in a fresh process (a window is made once per process),
// the variants in turn in every round; medians per case.
//
//   bench_sidewindows [--sizes 1000] [--runs 7] [--folder DIR]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM is set (for the
// figures a user sees: QT_QPA_PLATFORM=xcb under xvfb-run -a -s "-screen 0
// 1600x1000x24"); --opengl draws with the OpenGL scene graph as the program
// does, instead of the benchmarks' software one.
#include "BenchDatabaseGenerator.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"
#include "app/QuenmarkMain.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "core/AppGlobals.h"
#include "core/XARenderLoop.h"
#include "ui/AIQuickAddInspector.h"
#include "ui/MyDayWindow.h"

#include <QApplication>
#include <QProcess>
#include <QQuickView>
#include <QSettings>
#include <cstdio>

namespace {

// The window the case opens, once it exists.
QQuickWindow *windowOf(MainWindowQMLIntegrated *controller, const QString &which)
{
    if (which == QLatin1String("quickadd"))
        return controller->desktop()->quickAddWindow();
    if (which == QLatin1String("popover"))
        return controller->desktop()->quickAddPopover();
    return _mydayView;
}

// One opening in this process: milliseconds from the command to the
// window's first frame, -1 when it never came.
double openOnce(MainWindowQMLIntegrated *controller, const QString &which, bool premade)
{
    if (premade) {
        if (which == QLatin1String("quickadd"))
            controller->desktop()->createQuickAddWindow();
        else if (which == QLatin1String("popover"))
            controller->desktop()->createQuickAddPopover();
        else
            initMyDayView();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    bool drawn = false;
    QMetaObject::Connection frames;
    QElapsedTimer t;
    const auto watch = [&]() {
        QQuickWindow *window = windowOf(controller, which);
        if (window && !frames)
            frames = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn]() { drawn = true; });
    };
    watch(); // premade: watched before the command
    t.start();
    if (which == QLatin1String("quickadd"))
        controller->desktop()->showQuickAddWindow();
    else if (which == QLatin1String("popover"))
        controller->desktop()->toggleQuickAddPopover(0, 0);
    else
        globalToggleMyDayView(QString());
    while (!drawn && t.elapsed() < 60000) {
        watch(); // made by the command (the popover a moment later)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    QObject::disconnect(frames);
    return drawn ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareBenchWindowProcess(home);
    const bool opengl = [&]() {
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]) == "--opengl")
                return true;
        return false;
    }();
    if (opengl) {
        QQuickWindow::setSceneGraphBackend(QString());
        XARenderLoop::choose(); // the program's loop
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    }
    QApplication app(argc, argv);
    nameBenchApplication();
    const QStringList args = app.arguments();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(args, 1000, 7);

    const int one = args.indexOf(QStringLiteral("--one"));
    if (one >= 0 && one + 2 < args.size()) {
        // A child: one opening.
        const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("sidewindows"));
        if (path.isEmpty() || !BenchDatabase::openMaster(path))
            return 1;
        QSettings().setValue("firstRunDialog5Disabled", 1);
        setMyDayViewHooks(myDayWindowHooks());
        registerProgramQmlTypes();
        MainWindowQMLIntegrated *controller = startBenchMainWindow(20000);
        QElapsedTimer settle; // the start-up's later steps
        settle.start();
        while (settle.elapsed() < 1500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const double ms = openOnce(controller, args.at(one + 1), args.at(one + 2) == QLatin1String("1"));
        std::printf("OPENED %.2f\n", ms);
        std::fflush(stdout);
        std::_Exit(ms < 0 ? 1 : 0); // the process's windows need no orderly end
    }

    struct Case
    {
        QString which;
        bool premade;
        std::vector<double> ms;
    };
    std::vector<Case> cases;
    for (const char *which : {"quickadd", "popover", "myday"})
        for (bool premade : {true, false})
            cases.push_back({QString::fromLatin1(which), premade, {}});
    BenchDatabase::ensure(options.size, options.folder);
    for (int round = 0; round < options.runs; ++round) {
        for (Case &c : cases) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList childArgs{QStringLiteral("--one"), c.which, c.premade ? QStringLiteral("1") : QStringLiteral("0"),
                                  QStringLiteral("--sizes"), QString::number(options.size), QStringLiteral("--folder"),
                                  options.folder};
            if (opengl)
                childArgs << QStringLiteral("--opengl");
            child.start(QCoreApplication::applicationFilePath(), childArgs);
            child.waitForFinished(120000);
            const QByteArray out = child.readAllStandardOutput();
            const int at = out.indexOf("OPENED ");
            if (at < 0) {
                std::fprintf(stderr, "%s: no figure\n", qPrintable(c.which));
                continue;
            }
            c.ms.push_back(out.mid(at + 7).trimmed().toDouble());
        }
    }
    for (const Case &c : cases) {
        std::vector<double> v = c.ms;
        std::printf("%-9s %-28s median %7.1f ms  (min %.1f, max %.1f, %zu runs)\n", qPrintable(c.which),
                    c.premade ? "made beforehand:" : "made by the command:", BenchTiming::median(v),
                    v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()),
                    v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()), v.size());
    }
    return 0;
}
