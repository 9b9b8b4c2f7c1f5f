// Times start-up: from starting the process to the first frame of its main
// window (QQuickWindow::frameSwapped), for
//   bare    this program again with --bare: one Qt Quick Controls 2
//           ApplicationWindow with a ListView, nothing else;
//   empty   quenmark on a database without tasks;
//   N tasks quenmark on a copy of the generated database of N tasks
//           (see BenchDatabaseGenerator.h).
// The three alternate within each round (the first round only prepares the
// homes and warms caches); medians and the ratios against the bare window.
// quenmark reports its first frame when QUENMARK_REPORT_FIRST_FRAME is set;
// each run is ended at once after it (killed: the close sequence is not timed).
//
// Needs a display (run under xvfb-run -a -s "-screen 0 1600x1000x24").
//
//   bench_startup [--sizes 100000] [--runs N] [--folder DIR] [--program PATH]
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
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
        model: 200
        delegate: ItemDelegate { width: ListView.view.width; text: "Row " + index }
    }
}
)QML";

// The bare window: reports its first frame and ends.
int runBare(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArray(kBareWindow));
    if (engine.rootObjects().isEmpty())
        return 2;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        []() {
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            std::fprintf(stdout, "FIRST FRAME\n");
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

// Starts the program and returns the milliseconds to its "FIRST FRAME" line
// (-1 when it never came); the process is killed right after.
double timeToFirstFrame(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    double elapsed = -1;
    QByteArray output;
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
        if (output.contains("FIRST FRAME")) {
            elapsed = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--bare") == 0)
            return runBare(argc, argv);
    }
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 100000, 7, {100000});
    QString given;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--program"))
            given = args.at(i + 1);
    }
    const QString program = findProgram(given);
    if (program.isEmpty()) {
        std::fprintf(stderr, "quenmark not found (use --program PATH)\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }

    struct Case
    {
        QString name;
        QString program;
        QStringList arguments;
        Home home;
        std::vector<double> times;
    };
    std::vector<Case> cases;
    cases.push_back({QStringLiteral("bare window"), QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, {}, {}});
    cases.push_back({QStringLiteral("quenmark, empty file"), program, {}, {}, {}});
    for (int size : options.sizes)
        cases.push_back({QStringLiteral("quenmark, %1 tasks").arg(size), program, {}, {}, {}});
    for (size_t c = 0; c < cases.size(); ++c) {
        QString database;
        if (c >= 2) {
            database = BenchDatabase::ensure(options.sizes.at(int(c) - 2), options.folder);
            if (database.isEmpty())
                return 1;
        }
        if (!makeHome(&cases[c].home, database)) {
            std::fprintf(stderr, "cannot prepare a home\n");
            return 1;
        }
    }

    bool failed = false;
    for (int round = 0; round <= options.runs; ++round) {
        for (Case &c : cases) {
            const double ms = timeToFirstFrame(c.program, c.arguments, c.home.environment);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no first frame\n", qPrintable(c.name));
                failed = true;
            } else if (round > 0) {
                c.times.push_back(ms);
            }
        }
    }

    const double bare = BenchTiming::median(cases.front().times);
    std::printf("start to first frame, median of %d runs (first round not counted)\n", options.runs);
    std::printf("%-28s %10s %10s %8s %8s\n", "case", "median ms", "best ms", "ratio", "target");
    for (size_t c = 0; c < cases.size(); ++c) {
        const double m = BenchTiming::median(cases[c].times);
        const double best = cases[c].times.empty() ? -1 : *std::min_element(cases[c].times.begin(), cases[c].times.end());
        const double target = c == 0 ? 1.0 : (c == 1 ? 1.3 : 1.5);
        const double ratio = bare > 0 ? m / bare : 0.0;
        std::printf("%-28s %10.1f %10.1f %7.2fx %7.1fx%s\n", qPrintable(cases[c].name), m, best, ratio, target,
                    c > 0 && ratio > target ? "  over" : "");
    }
    return failed ? 1 : 0;
}
