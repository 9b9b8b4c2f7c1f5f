// Times start-up: from starting the process to the Inbox list drawn (its
// rows made and a frame swapped after them), for
//   bare    this program again with --bare: one Qt Quick Controls 2
//           ApplicationWindow with a ListView of the Inbox's rows, read from
//           the same file (the open Inbox tasks with their open subtasks, all
//           the columns a list row is read with), one ItemDelegate a row, and
//           nothing else; for information;
//   bare with the program's set-up
//           the same window made the way quenmark must make its windows: a
//           QApplication (widgets), OpenGL contexts shared with the web
//           view, high-DPI attributes, windows with an alpha channel, one
//           malloc arena and the start-up heap in huge pages
//           (core/XAStartupHeap.h); for information;
//   bare with the program's set-up and the splash
//           the same, and before the list window the program's own splash
//           window (its QML, size, fonts and the four loading messages,
//           each drawn) on Qt's basic render loop as quenmark draws: the
//           least any start-up showing the splash before its list can
//           take. The targets' baseline, per file (the ratio column;
//           target 1.5x at every size);
//   empty   quenmark on a database without tasks (the bare window: no rows);
//   N tasks quenmark on a copy of the generated database of N tasks
//           (see BenchDatabaseGenerator.h).
// quenmark writes "LIST DRAWN" when QUENMARK_REPORT_FIRST_FRAME is set, at
// the first frame swapped once the work area has made the Inbox's rows; the
// bare window writes it at its first frame (its ListView makes its rows
// before that frame). Each run is ended at once after it (killed: the close
// sequence is not timed).
// The cases alternate within each round, each round starting one case
// further on, so that no case always follows the same one (the first round
// only prepares the homes and warms caches); medians and the ratios against
// the bare window of the same file.
//
// With --phases both programs also mark their start-up phases
// (QUENMARK_STARTUP_TIMES, core/XAStartupTimes.h) and the median time of each
// mark since the process was started is printed per case, from the same runs.
//
// Variants of quenmark run in the same rounds beside the cases above, for
// before/after figures from one run: --with-program PATH adds the quenmark
// cases for another build, --with-env NAME=VALUE adds them with one more
// variable set (both may be given more than once; a variant of several
// variables: NAME=VALUE,NAME=VALUE). Ratios are still against the bare window.
//
// With --everything-memory the program's memory is measured instead: each
// variant starts on each file with the EVERYTHING list asked for by its
// link (quenmark:///openproject?uid=INTERNAL REVIEW EVERYTHING, delivered
// once the start-up is over); once the Inbox is drawn and the process has
// been idle (under 10 % of a core for a second, at least 5 s after the Inbox:
// the delayed start-up steps have run), its peak and current resident size
// are read (VmHWM, VmRSS: the whole process, the OpenGL driver included).
// Medians per variant and file, the variants in turn in every round.
//
// With --first-start the QML disk caches of every home (each folder
// "qmlcache" under its XDG_CACHE_HOME) are emptied before each run, so every
// start compiles the QML it does not carry compiled, as a user's first start
// does; without it the counted rounds find what the first round cached.
//
// Each case's CPU time until the list was drawn (user and system, all
// threads) is printed too: on a busy machine it moves far less than the
// wall time.
//
// Needs a display (run under xvfb-run -a -s "-screen 0 1600x1000x24").
//
//   bench_startup [--sizes 100000] [--runs N] [--folder DIR] [--program PATH] [--phases]
//                 [--with-program PATH]... [--with-env NAME=VALUE[,NAME=VALUE]]...
//                 [--everything-memory] [--first-start]
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"
#include "core/XARenderLoop.h"
#include "core/XAStartupHeap.h"
#include "core/XAStartupTimes.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QFont>
#include <QQmlContext>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <map>
#include <memory>
#include <vector>

namespace {

const char *const kBareWindow = R"QML(
import QtQuick 2.15
import QtQuick.Controls 2.15
ApplicationWindow {
    visible: true
    width: 1280
    height: 800
    title: "bare"
    ListView {
        anchors.fill: parent
        model: inboxRows
        delegate: ItemDelegate {
            width: ListView.view.width
            leftPadding: 12 + modelData.depth * 20
            text: modelData.name
        }
    }
}
)QML";

// The Inbox's rows of the file named by QUENMARK_BENCH_LIST_FILE (none
// without it): its open top-level tasks, each followed by its open subtasks,
// with every column a list row of the program is read with.
QVariantList readInboxRows()
{
    QVariantList rows;
    const QString file = qEnvironmentVariable("QUENMARK_BENCH_LIST_FILE");
    if (file.isEmpty())
        return rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            const QString columns = QStringLiteral(
                "uid, name, type, aiprojects_uid, priority, start_dt, end_dt, completed_dt, flagged, category, "
                "task_type, task_owner, delegatedto, informonprogress, comment, review_dt, consulted, location, url, "
                "deleted_flag, repeat, duration, super_uid, protectionlevel, progresspercent, repeat_super_uid, "
                "repeat_dt, kanban_uid");
            auto prefixed = [&columns]() {
                QStringList out;
                for (const QString &c : columns.split(QStringLiteral(", ")))
                    out << QStringLiteral("c.") + c;
                return out.join(QStringLiteral(", "));
            };
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("with recursive shown as (select ") + columns
                          + QStringLiteral(", 0 as depth, uid as path from aiitems where (super_uid='' or super_uid is "
                                           "null) and (deleted_flag=0 or deleted_flag is null) and (completed_dt='' or "
                                           "completed_dt is null) and aiprojects_uid=? union all select ")
                          + prefixed()
                          + QStringLiteral(", s.depth + 1, s.path || '/' || c.uid from aiitems c join shown s on "
                                           "c.super_uid=s.uid where (c.deleted_flag=0 or c.deleted_flag is null) and "
                                           "(c.completed_dt='' or c.completed_dt is null) and c.aiprojects_uid=?) "
                                           "select * from shown order by path"));
            query.addBindValue(QStringLiteral("GLOBAL INBOX"));
            query.addBindValue(QStringLiteral("GLOBAL INBOX"));
            if (query.exec()) {
                while (query.next()) {
                    QVariantMap row;
                    for (int i = 0; i < 28; ++i)
                        row.insert(QString::number(i), query.value(i));
                    row.insert(QStringLiteral("name"), query.value(1));
                    row.insert(QStringLiteral("depth"), query.value(28));
                    rows.append(row);
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return rows;
}

// The program's splash window as app/QuenmarkMain.cpp shows it: its QML
// from the resources, centred, its values set, shown and drawn, then the
// loading messages, each drawn. The application's font family is not
// loaded here (the default family stands in).
QQuickView *showProgramSplash()
{
    XARenderLoop::choose();
    auto *view = new QQuickView();
    XARenderLoop::keepFromChildProcesses();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    QObject::connect(view, &QQuickWindow::sceneGraphInitialized, [] { XAStartupTimes::mark("splash-scenegraph"); });
    auto font = [](int pixels) {
        QFont f;
        f.setWeight(QFont::Light);
        f.setPixelSize(pixels);
        return f;
    };
    view->rootContext()->setContextProperty(
        QStringLiteral("SplashValues"),
        QVariantMap{{QStringLiteral("pixelScaleFactor"), 1.0},
                    {QStringLiteral("baseColor"), QStringLiteral("#2146a7")},
                    {QStringLiteral("productLabel"), QStringLiteral("Quenmark:Pro 4")},
                    {QStringLiteral("productLabelFont"), font(48)},
                    {QStringLiteral("startupCompanyFont"), font(18)},
                    {QStringLiteral("startupInfoFont"), font(14)},
                    {QStringLiteral("displayMessage"), QString()}});
    view->setSource(QUrl(QStringLiteral("qrc:///welcome/QMLUI/Welcome/Splash.qml")));
    XAStartupTimes::mark("splash-qml");
    view->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    QCoreApplication::processEvents();
    const QRect screen = view->screen() ? view->screen()->geometry() : QRect(0, 0, 1920, 1080);
    view->setGeometry((screen.width() - 517) / 2, (screen.height() - 210) / 2, 517, 210);
    view->show();
    QCoreApplication::processEvents();
    XAStartupTimes::mark("splash-show");
    for (const char *message : {"Establishing Database Connections...", "Loading Resources...",
                                "Loading Preferences...", "Setting up the main window..."}) {
        if (QObject *root = view->rootObject())
            root->setProperty("displayMessage", QString::fromLatin1(message));
        QCoreApplication::processEvents();
    }
    XAStartupTimes::mark("splash");
    return view;
}

// The bare window: reports its first frame and ends. With programSetup the
// application object and window settings are quenmark's (app/main.cpp,
// app/QuenmarkMain.cpp); with splash the program's splash comes first and
// goes once the list is drawn.
int runBare(int argc, char **argv, bool programSetup, bool splash = false)
{
    XAStartupTimes::mark("main");
    std::unique_ptr<QGuiApplication> application;
    if (programSetup) {
        XAStartupHeap::setUpProgramAllocator();
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
        application.reset(new QApplication(argc, argv));
        QQuickWindow::setDefaultAlphaBuffer(true);
    } else {
        application.reset(new QGuiApplication(argc, argv));
    }
    QGuiApplication &app = *application;
    XAStartupTimes::mark("application");
    std::unique_ptr<QQuickView> splashView(splash ? showProgramSplash() : nullptr);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("inboxRows"), readInboxRows());
    XAStartupTimes::mark("rows-read");
    if (XAStartupTimes::enabled()) {
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &engine, [](QObject *object) {
            auto *window = qobject_cast<QQuickWindow *>(object);
            if (!window)
                return;
            QObject::connect(window, &QQuickWindow::sceneGraphInitialized, window,
                             [] { XAStartupTimes::mark("main-scenegraph"); }, Qt::DirectConnection);
            QObject::connect(
                window, &QQuickWindow::beforeRendering, window,
                [] {
                    static bool once = false;
                    if (!once) {
                        once = true;
                        XAStartupTimes::mark("main-render");
                    }
                },
                Qt::DirectConnection);
        });
    }
    engine.loadData(QByteArray(kBareWindow));
    XAStartupTimes::mark("main-qml");
    if (engine.rootObjects().isEmpty())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&splashView]() {
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            if (splashView)
                QTimer::singleShot(0, [&splashView] { splashView.reset(); });
            XAStartupTimes::mark("first-frame");
            XAStartupTimes::mark("list-drawn");
            std::fprintf(stdout, "FIRST FRAME\nLIST DRAWN\n");
            std::fflush(stdout);
        },
        Qt::DirectConnection);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}

QString findProgram(const QString &given)
{
    if (!given.isEmpty())
        return given;
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString &candidate : {here + QStringLiteral("/../quenmark"), here + QStringLiteral("/quenmark")}) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QString();
}

// A private home with the XDG folders a run of quenmark uses; with a
// database file copied to where quenmark looks for it.
struct Home
{
    std::unique_ptr<QTemporaryDir> dir;
    QProcessEnvironment environment;
};

bool makeHome(Home *home, const QString &database)
{
    home->dir.reset(new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quenmark-startup-XXXXXX")));
    if (!home->dir->isValid())
        return false;
    const QString root = home->dir->path();
    for (const char *sub : {".config", ".local/share", ".cache", "runtime"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!database.isEmpty()) {
        const QString folder = root + QStringLiteral("/.local/share/plomvander/Quenmark");
        QDir().mkpath(folder);
        if (!QFile::copy(database, folder + QStringLiteral("/quenmark.qdb")))
            return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QUENMARK_NO_KEYRING"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUENMARK_NO_BLOCKING_DIALOGS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUENMARK_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("QUENMARK_QUIT_AFTER_MS"), QStringLiteral("60000"));
    home->environment = env;
    return true;
}

// Empties the QML disk caches below the home's cache folder (--first-start).
void clearQmlCaches(const QProcessEnvironment &environment)
{
    QStringList caches;
    QDirIterator it(environment.value(QStringLiteral("XDG_CACHE_HOME")), {QStringLiteral("qmlcache")},
                    QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        caches << it.next();
    for (const QString &cache : caches)
        QDir(cache).removeRecursively();
}

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The start-up marks in a run's standard error: name and milliseconds since
// the process was started, in the order written.
using Phases = std::vector<std::pair<QByteArray, double>>;

Phases readPhases(const QByteArray &errors, long long startNs)
{
    Phases phases;
    for (const QByteArray &line : errors.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 3 || parts.at(0) != "STARTUP-TIME")
            continue;
        // A mark written more than once (a frame) counts the first time.
        const bool seen = std::any_of(phases.begin(), phases.end(),
                                      [&](const std::pair<QByteArray, double> &p) { return p.first == parts.at(1); });
        if (!seen)
            phases.emplace_back(parts.at(1), (parts.at(2).toLongLong() - startNs) / 1e6);
    }
    return phases;
}

// The process's CPU time in clock ticks (user and system), -1 when gone.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name in parentheses (which may hold blanks).
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong();
}

// Starts the program and returns the milliseconds to its "LIST DRAWN" line
// (-1 when it never came); the process is killed right after. With phases
// given, the run's start-up marks are read into it; with cpuMs, the CPU
// time the process (all its threads) had used by then. With lingerMs, the
// process runs on that long and is then asked to quit: the graphics
// driver's shader cache is written on a thread of its own, and a process
// killed at its first frame never stores the shaders that frame compiled,
// so every later start would compile them again, as no user's second
// start does.
double timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
                        Phases *phases = nullptr, double *cpuMs = nullptr, int lingerMs = 0)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!phases)
        process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    double elapsed = -1;
    QByteArray output;
    const long long startNs = monotonicNs();
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    while (timer.elapsed() < 60000) {
        if (!process.waitForReadyRead(100)) {
            if (process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        output += process.readAllStandardOutput();
        if (output.contains("LIST DRAWN")) {
            elapsed = timer.nsecsElapsed() / 1e6;
            if (cpuMs) {
                const long long ticks = cpuTicks(process.processId());
                *cpuMs = ticks < 0 ? -1 : ticks * 1000.0 / sysconf(_SC_CLK_TCK);
            }
            break;
        }
    }
    if (phases && elapsed >= 0)
        *phases = readPhases(process.readAllStandardError(), startNs);
    if (lingerMs > 0 && elapsed >= 0 && !process.waitForFinished(lingerMs)) {
        process.terminate();
        process.waitForFinished(10000);
    }
    process.kill();
    process.waitForFinished(10000);
    return elapsed;
}

// A field of /proc/PID/status in MB (VmHWM, VmRSS), -1 when missing.
double statusMB(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Starts the program with arguments, waits for the Inbox drawn and then for
// the process to be idle; peak and current resident MB (-1, -1 on failure).
std::pair<double, double> memoryOnceIdle(const QString &program, const QStringList &arguments,
                                         const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    std::pair<double, double> result{-1, -1};
    if (!process.waitForStarted(10000))
        return result;
    QElapsedTimer timer;
    timer.start();
    QByteArray output;
    bool drawn = false;
    while (!drawn && timer.elapsed() < 60000 && process.state() == QProcess::Running) {
        if (process.waitForReadyRead(100))
            output += process.readAllStandardOutput();
        drawn = output.contains("LIST DRAWN");
    }
    if (drawn) {
        const qint64 pid = process.processId();
        const long ticksPerSecond = sysconf(_SC_CLK_TCK);
        QElapsedTimer since;
        since.start();
        long long last = cpuTicks(pid);
        QElapsedTimer idleFor;
        idleFor.start();
        while (since.elapsed() < 90000 && last >= 0) {
            QThread::msleep(250);
            const long long now = cpuTicks(pid);
            if (now < 0)
                break;
            // More than 10 % of a core over the last quarter second: busy
            // (the idle window's timers take 2-4 %).
            if ((now - last) * 1000.0 / ticksPerSecond > 25.0)
                idleFor.restart();
            last = now;
            if (since.elapsed() >= 5000 && idleFor.elapsed() >= 1000) {
                result = {statusMB(pid, "VmHWM"), statusMB(pid, "VmRSS")};
                break;
            }
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--bare") == 0)
            return runBare(argc, argv, false);
        if (qstrcmp(argv[i], "--bare-program-setup") == 0)
            return runBare(argc, argv, true);
        if (qstrcmp(argv[i], "--bare-program-setup-splash") == 0)
            return runBare(argc, argv, true, true);
    }
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 100000, 7, {100000});
    QString given;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--program"))
            given = args.at(i + 1);
    }
    const bool withPhases = args.contains(QStringLiteral("--phases"));
    const bool firstStart = args.contains(QStringLiteral("--first-start"));
    const QString program = findProgram(given);
    // The program variants: the default one, then those asked for.
    struct Variant
    {
        QString label;
        QString program;
        QList<QPair<QString, QString>> environment;
    };
    std::vector<Variant> variants{{QString(), program, {}}};
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--with-program")) {
            variants.push_back({QStringLiteral(" [%1]").arg(args.at(i + 1)), args.at(i + 1), {}});
        } else if (args.at(i) == QLatin1String("--with-env")) {
            Variant variant{QStringLiteral(" [%1]").arg(args.at(i + 1)), program, {}};
            for (const QString &pair : args.at(i + 1).split(QLatin1Char(','))) {
                const int eq = pair.indexOf(QLatin1Char('='));
                if (eq <= 0) {
                    std::fprintf(stderr, "--with-env wants NAME=VALUE, not %s\n", qPrintable(pair));
                    return 1;
                }
                variant.environment.append({pair.left(eq), pair.mid(eq + 1)});
            }
            variants.push_back(variant);
        }
    }
    if (program.isEmpty()) {
        std::fprintf(stderr, "quenmark not found (use --program PATH)\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }

    if (args.contains(QStringLiteral("--everything-memory"))) {
        struct MemoryCase
        {
            QString name;
            QString program;
            QList<QPair<QString, QString>> environment;
            int size;
            Home home;
            std::vector<double> peak, resident;
        };
        std::vector<MemoryCase> memoryCases;
        for (int size : options.sizes) {
            for (const Variant &variant : variants)
                memoryCases.push_back({QStringLiteral("quenmark, %1 tasks").arg(size) + variant.label, variant.program,
                                       variant.environment, size, {}, {}, {}});
        }
        for (MemoryCase &c : memoryCases) {
            const QString database = BenchDatabase::ensure(c.size, options.folder);
            if (database.isEmpty() || !makeHome(&c.home, database)) {
                std::fprintf(stderr, "cannot prepare a home\n");
                return 1;
            }
            for (const auto &pair : c.environment)
                c.home.environment.insert(pair.first, pair.second);
        }
        const QStringList everything{QStringLiteral("quenmark:///openproject?uid=INTERNAL%20REVIEW%20EVERYTHING")};
        bool memoryFailed = false;
        for (int round = 0; round < options.runs; ++round) {
            for (MemoryCase &c : memoryCases) {
                const auto mb = memoryOnceIdle(c.program, everything, c.home.environment);
                if (mb.first < 0) {
                    std::fprintf(stderr, "%s: never drawn or never idle\n", qPrintable(c.name));
                    memoryFailed = true;
                    continue;
                }
                c.peak.push_back(mb.first);
                c.resident.push_back(mb.second);
            }
        }
        std::printf("EVERYTHING shown, whole process once idle, median of %d runs\n", options.runs);
        std::printf("%-60s %10s %10s %10s\n", "case", "peak MB", "min-max", "now MB");
        for (const MemoryCase &c : memoryCases) {
            if (c.peak.empty())
                continue;
            std::printf("%-60s %10.1f %4.0f-%-5.0f %10.1f\n", qPrintable(c.name), BenchTiming::median(c.peak),
                        *std::min_element(c.peak.begin(), c.peak.end()),
                        *std::max_element(c.peak.begin(), c.peak.end()), BenchTiming::median(c.resident));
        }
        return memoryFailed ? 1 : 0;
    }

    struct Case
    {
        QString name;
        QString program;
        QStringList arguments;
        double target; // against the bare window with the set-up and the splash; 0: none
        int size;      // tasks in the file: 0 empty; a bare window: -(tasks of the file it reads) - 1
        QList<QPair<QString, QString>> environment;
        Home home;
        std::vector<double> times;
        std::vector<double> cpuTimes;
        std::vector<QByteArray> phaseOrder;
        std::map<QByteArray, std::vector<double>> phaseTimes;
    };
    std::vector<Case> cases;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<int> sizes{0};
    sizes.insert(sizes.end(), options.sizes.begin(), options.sizes.end());
    for (int size : sizes) {
        const QString file = size > 0 ? QStringLiteral("%1 tasks").arg(size) : QStringLiteral("empty");
        cases.push_back({QStringLiteral("bare window, ") + file, self, {QStringLiteral("--bare")}, 1.0, -size - 1,
                         {}, {}, {}});
        cases.push_back({QStringLiteral("bare, program's set-up, ") + file, self,
                         {QStringLiteral("--bare-program-setup")}, 0.0, -size - 1, {}, {}, {}});
        cases.push_back({QStringLiteral("bare, set-up and splash, ") + file, self,
                         {QStringLiteral("--bare-program-setup-splash")}, 0.0, -size - 1, {}, {}, {}});
    }
    for (const Variant &variant : variants) {
        cases.push_back({QStringLiteral("quenmark, empty file") + variant.label, variant.program, {}, 1.5, 0,
                         variant.environment, {}, {}});
        for (int size : options.sizes)
            cases.push_back({QStringLiteral("quenmark, %1 tasks").arg(size) + variant.label, variant.program, {}, 1.5,
                             size, variant.environment, {}, {}});
    }
    for (Case &c : cases) {
        // A bare case reads the rows of the file of -size - 1 tasks.
        const int tasks = c.size < 0 ? -c.size - 1 : c.size;
        QString database;
        if (tasks > 0) {
            database = BenchDatabase::ensure(tasks, options.folder);
            if (database.isEmpty())
                return 1;
        }
        if (!makeHome(&c.home, c.size < 0 ? QString() : database)) {
            std::fprintf(stderr, "cannot prepare a home\n");
            return 1;
        }
        if (c.size < 0 && !database.isEmpty())
            c.home.environment.insert(QStringLiteral("QUENMARK_BENCH_LIST_FILE"), database);
        if (withPhases)
            c.home.environment.insert(QStringLiteral("QUENMARK_STARTUP_TIMES"), QStringLiteral("1"));
        for (const auto &pair : c.environment)
            c.home.environment.insert(pair.first, pair.second);
    }

    bool failed = false;
    for (int round = 0; round <= options.runs; ++round) {
        // Each round starts one case further on: a start right after
        // another process ended was measured 35-45 ms later whichever
        // program it was, so every case takes every place in turn.
        for (size_t turn = 0; turn < cases.size(); ++turn) {
            Case &c = cases[(turn + size_t(round)) % cases.size()];
            Phases phases;
            double cpuMs = -1;
            if (firstStart)
                clearQmlCaches(c.home.environment);
            // The first round is not counted: it leaves the caches as a
            // user's earlier start would.
            const double ms = timeToFirstFrame(c.program, c.arguments, c.home.environment,
                                               withPhases ? &phases : nullptr, &cpuMs, round == 0 ? 3000 : 0);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no first frame\n", qPrintable(c.name));
                failed = true;
            } else if (round > 0) {
                c.times.push_back(ms);
                if (cpuMs >= 0)
                    c.cpuTimes.push_back(cpuMs);
                for (const auto &phase : phases) {
                    if (c.phaseTimes.find(phase.first) == c.phaseTimes.end())
                        c.phaseOrder.push_back(phase.first);
                    c.phaseTimes[phase.first].push_back(phase.second);
                }
            }
        }
    }

    // The bare window and its two variants (0 bare, 1 with the program's
    // set-up, 2 with the set-up and the splash) of the file a case reads.
    auto bareOf = [&cases](int size, int variant, bool cpu = false) {
        const QString file = size > 0 ? QStringLiteral("%1 tasks").arg(size) : QStringLiteral("empty");
        const QString name = (variant == 2   ? QStringLiteral("bare, set-up and splash, ")
                              : variant == 1 ? QStringLiteral("bare, program's set-up, ")
                                             : QStringLiteral("bare window, "))
            + file;
        for (const Case &c : cases) {
            if (c.name == name)
                return BenchTiming::median(cpu ? c.cpuTimes : c.times);
        }
        return 0.0;
    };
    std::printf("start to the Inbox list drawn, median of %d runs (first round not counted);\n"
                "ratios against the bare window with the program's set-up and the splash of the same file%s\n",
                options.runs, firstStart ? "; QML caches emptied before each start" : "");
    std::printf("%-44s %10s %10s %8s %8s %10s %10s\n", "case", "median ms", "best ms", "ratio", "target", "vs bare",
                "vs set-up");
    for (const Case &c : cases) {
        const int tasks = c.size < 0 ? -c.size - 1 : c.size;
        const double bare = bareOf(tasks, 0);
        const double bareSetUp = bareOf(tasks, 1);
        const double baseline = bareOf(tasks, 2);
        const double m = BenchTiming::median(c.times);
        const double best = c.times.empty() ? -1 : *std::min_element(c.times.begin(), c.times.end());
        const double ratio = baseline > 0 ? m / baseline : 0.0;
        const double bareRatio = bare > 0 ? m / bare : 0.0;
        const double setUpRatio = bareSetUp > 0 ? m / bareSetUp : 0.0;
        const QByteArray target = c.target > 0 ? QByteArray::number(c.target, 'f', 1) + 'x' : QByteArray("-");
        std::printf("%-44s %10.1f %10.1f %7.2fx %8s %9.2fx %9.2fx%s\n", qPrintable(c.name), m, best, ratio,
                    target.constData(), bareRatio, setUpRatio, c.target > 1.0 && ratio > c.target ? "  over" : "");
    }
    // On a busy machine a run waits for a core for much of its time: the
    // CPU time the process used until the list was drawn (all its threads,
    // in clock ticks) moves far less between runs.
    std::printf("\nCPU time used until the Inbox list was drawn (all threads), median of %d runs; ratios against\n"
                "the bare window with the set-up and the splash\n",
                options.runs);
    std::printf("%-44s %10s %8s\n", "case", "CPU ms", "ratio");
    for (const Case &c : cases) {
        const int tasks = c.size < 0 ? -c.size - 1 : c.size;
        const double bare = bareOf(tasks, 2, true);
        const double m = BenchTiming::median(c.cpuTimes);
        std::printf("%-44s %10.1f %7.2fx\n", qPrintable(c.name), m, bare > 0 ? m / bare : 0.0);
    }
    if (withPhases) {
        std::printf("\nstart-up marks: median ms since the process was started, and since the mark before\n");
        for (const Case &c : cases) {
            std::printf("%s\n", qPrintable(c.name));
            double previous = 0.0;
            for (const QByteArray &name : c.phaseOrder) {
                const double at = BenchTiming::median(c.phaseTimes.at(name));
                std::printf("  %-20s %8.1f %8.1f\n", name.constData(), at, at - previous);
                previous = at;
            }
        }
    }
    return failed ? 1 : 0;
}
