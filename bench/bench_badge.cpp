// Times the launcher badge's count on generated databases of 1 k, 10 k and
// 50 k tasks (see BenchDatabaseGenerator.h), with the main window set up
// offscreen as in bench_mainwindow_navigation:
//
//   count      appBadgeCount for the three badge settings (1 today's next
//              steps, 2 overdue, 3 the Inbox's library count) against the
//              raw count statement through the SQLite C interface: the
//              model's own count statement for 1 and 2 (its rows; the badge
//              adds the window's repeat occurrences to them), the Inbox's
//              open tasks for 3 (the counts must agree);
//   update     updateAppBadge as a whole (count, reminders, date bar counts);
//   per edit   how often one title edit in the work area updates the badge
//              (expected: once).
//
//   bench_badge [--sizes 1000,10000,50000] [--runs N] [--folder DIR]
//
// Each size runs in a process of its own (this program started again with
// --size N), so that every window starts on its own database.
#include "BenchBaselines.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"
#include "BenchMainWindow.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/AppGlobals.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "ui/XAMyDayHandler.h"

#include <QApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {


// Runs a count statement through the C interface: the number of its rows,
// or the count a "select count(*)" returns; -1 when it failed.
int rawCount(const QString &sql, const QVariantList &values)
{
    const BenchBaselines::RawResult r =
        BenchBaselines::runSQLiteC(QSqlDatabase::database("MASTER"), {{sql, values}}, 2);
    if (r.rows < 0)
        return -1;
    if (sql.startsWith(QLatin1String("select count(*)")))
        return r.rows == 1 ? r.uids.first().toInt() : -1;
    return r.rows;
}

int updateCalls = 0;
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("MainWindowQMLIntegrated::updateAppBadge()"))) {
        ++updateCalls;
        return;
    }
    if (type != QtDebugMsg && previousHandler)
        previousHandler(type, context, message);
}

int runSize(QApplication &app, const BenchDatabase::RunOptions &options)
{
    const int size = options.size;
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("badge"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;
    XAClock::setFixedNow(BenchDatabase::now());
    QSettings().setValue("firstRunDialog5Disabled", 1);

    MainWindowQMLIntegrated *controller = startBenchMainWindow(20000);
    if (!controller->actionDockWidget() || !controller->actionMapWidget()) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    ActionModel *model = controller->actionDockWidget()->model();

    // The raw counts: the model's own count statement for the date settings,
    // the Inbox's open tasks for the library count.
    const QDate today = XAClock::today();
    struct Setting
    {
        int setting;
        const char *name;
        QString sql;
        QVariantList values;
    };
    std::vector<Setting> settings;
    for (int setting : {1, 2}) {
        const QDateTime from = setting == 1 ? QDateTime(today, QTime(0, 0, 0)) : QDateTime();
        const QDateTime till = setting == 1 ? QDateTime(today, QTime(23, 59, 0)) : QDateTime(today, QTime(0, 0, 0));
        const ActionModel::SQLStatement st =
            model->composeModelSQL(true, QString(), QStringLiteral("INTERNAL REVIEW NEXT STEPS"), 0, 0, QString(), from,
                                   till, 7, 1, 0, QString(), QString(), 0, -1, -1);
        settings.push_back({setting, setting == 1 ? "today" : "overdue", st.text, st.values});
    }
    settings.push_back({3, "inbox",
                        QStringLiteral("select count(*) from aiitems where aiprojects_uid='GLOBAL INBOX' and "
                                       "(deleted_flag=0 or deleted_flag is null) and (super_uid is null or "
                                       "super_uid<>'GLOBAL DELETED') and (completed_dt is null or completed_dt='') "
                                       "and (protectionlevel <= 0 or protectionlevel is null or protectionlevel='')"),
                        {}});

    bool failed = false;
    for (const Setting &s : settings) {
        int counted = 0;
        int raw = 0;
        const BenchTiming::Pair t = BenchTiming::timePair(
            options.runs, [&](int) { counted = controller->desktop()->appBadgeCount(s.setting); return true; },
            [&](int) { raw = rawCount(s.sql, s.values); return true; });
        std::printf("%-7d count: %-9s %8d %8d %10.3f %10.3f %7.2fx\n", size, s.name, counted, raw, t.model, t.raw,
                    t.ratio());
        // The date counts add the repeat occurrences of their window to the
        // statement's rows; the Inbox count must agree.
        if (raw < 0 || (s.setting == 3 && counted != raw)) {
            std::fprintf(stderr, "COUNTS DIFFER for %s: badge %d, raw %d\n", s.name, counted, raw);
            failed = true;
        }
    }

    // updateAppBadge as a whole, for each setting.
    for (const Setting &s : settings) {
        QSettings().setValue("appIconBadge", s.setting);
        const double ms = BenchTiming::timeOne(options.runs, [&] { controller->updateAppBadge(); });
        std::printf("%-7d update: %-8s %28.3f\n", size, s.name, ms);
    }

    // Badge updates of one title edit in the work area (the inbox shown).
    controller->goToInbox();
    QCoreApplication::processEvents();
    AIActionMapWidget *map = controller->actionMapWidget();
    ActionModel *shown = controller->actionDockWidget()->model();
    QModelIndex row;
    for (int r = 0; r < shown->rowCount() && !row.isValid(); ++r) {
        if (!shown->index(r, 2).data().toString().startsWith(QLatin1String("INTERNAL")))
            row = shown->index(r, 0);
    }
    if (row.isValid()) {
        updateCalls = 0;
        previousHandler = qInstallMessageHandler(countingHandler);
        XADebug::setGlobalEnabled(true);
        map->dataChangedByIndex(row, QString(), QStringLiteral("name"), QStringLiteral("Edited for the badge"));
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        XADebug::setGlobalEnabled(false);
        qInstallMessageHandler(previousHandler);
        std::printf("%-7d badge updates per title edit: %d (expected 1)\n", size, updateCalls);
    } else {
        std::printf("%-7d badge updates per title edit: no Inbox row to edit\n", size);
    }
    std::fflush(stdout);
    Q_UNUSED(app)
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    bool child = false;
    for (int i = 1; i < argc; ++i)
        child = child || qstrcmp(argv[i], "--size") == 0;
    if (!child) {
        // One process per size.
        QCoreApplication app(argc, argv);
        const BenchDatabase::RunOptions options =
            BenchDatabase::parseRunOptions(app.arguments(), 1000, 7, {1000, 10000, 50000});
        std::printf("median of %d runs; raw = the count statement through the SQLite C interface\n", options.runs);
        std::printf("%-7s %-16s %8s %8s %10s %10s %8s\n", "tasks", "", "badge", "raw", "badge ms", "raw ms", "ratio");
        std::fflush(stdout);
        int status = 0;
        for (int size : options.sizes) {
            // Generated here first, so that the child's time is the benchmark's.
            if (BenchDatabase::ensure(size, options.folder).isEmpty())
                return 1;
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--size"), QString::number(size), QStringLiteral("--runs"),
                           QString::number(options.runs), QStringLiteral("--folder"), options.folder});
            process.waitForFinished(-1);
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
                status = 1;
        }
        return status;
    }
    QTemporaryDir home;
    prepareBenchWindowProcess(home);
    QApplication app(argc, argv);
    nameBenchApplication();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 1000, 7);
    const int status = runSize(app, options);
    std::fflush(stdout);
    // The window's objects are left to the end of the process.
    std::_Exit(status);
}
