// Times the task list's adding and rescheduling commands with the main
// window set up offscreen (as in bench_mainwindow_navigation) on a working
// copy of a generated database (see BenchDatabaseGenerator.h):
//
//   quick list   addNewQuickList of 1,000 lines into the Inbox (an empty
//                list shown, reloaded) against 1,000 bound inserts with their
//                change-log and dispatch rows in one transaction through the
//                SQLite C interface;
//   reschedule   setReviewDateForSelection with 500 tasks selected in the
//                work area (one undo record each), until it returns and until
//                the work area has been rebuilt (once, 10 ms later), against
//                ActionModel::setReviewDateForUIDList of the same tasks (one
//                list write);
//   drop         addNewDropItem of 200 tasks of this program's own drag under a
//                task (the guard and the move) against setSuperUIDForUID of
//                the same tasks in one transaction;
//   subtree      addNewDropItem of a task with 200 descendants from another
//                project (dragged with one more task) onto a task of a
//                2,000-task list shown (the guard and the move, which
//                changes no row of the list; its one reload follows from
//                the event loop, untimed) against the same bound
//                updates (the two tasks' parent and project, the
//                descendants' project, the change-log and dispatch rows) in
//                one transaction through the SQLite C interface;
//   complete     "x" pressed on one selected task of a 10,000-task list shown
//                (its node and the inspector refreshed, the counters, the
//                badge and the reminders) against the same update with its
//                change-log and dispatch rows in one transaction through the
//                SQLite C interface; the SQL statements one completion runs
//                on all the program's connections are counted (traced from
//                each connection's opening) and printed, the window's thread
//                and the workers apart. The window's clock runs until the
//                frame that shows the row completed is drawn, and on through
//                the window's work with the workers' readings (library
//                counters, badge, today's reminders) until the frame after
//                them; the waits for the workers are off the clock. The
//                counters, badge and reminders are checked against a fresh
//                reading. With --synced every task has base copies (the
//                private cloud's and a Wi-Fi partner's), as in a library
//                that has synced: the completion then notes the time of the
//                column it changed. Apart, that note alone
//                (XASyncBaseCopy::noteLocalChanges after the same update).
// Ratios, target at most 3 each. The window's time is the command's plus
// the time the event loop then spends on what it scheduled (reloads,
// rebuild, redraw), without the idle waits for its timers.
//
//   bench_commands [--size N] [--runs N] [--folder DIR] [--only quick|reschedule|drop|subtree|complete]
//                  [--synced]
//
// With QUENMARK_BENCH_TRACE=1 the statements of the last completion are listed
// (with their run times as SQLite reports them);
// with QUENMARK_BENCH_AFTER=1 the window's busy turns in the 300 ms after a
// completion's clock stopped (what would be left out) are printed;
// with QUENMARK_BENCH_TURNS=1 each completion's busy turns and slow events;
// with QUENMARK_BENCH_PERF_CTL/_ACK (perf record's control FIFOs) perf records
// the timed part of the completions only.
#include "BenchBaselines.h"
#include "controllers/mainwindow/MainWindowDesktop.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "BenchDatabaseGenerator.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"
#include "core/AppGlobals.h"
#include "core/UndoRedoObject.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "models/ActionModel.h"
#include "models/ProjectListModel.h"
#include "preferences/PreferencesHandler.h"
#include "preferences/XAGlobalsHandler.h"
#include "store/XADBTransaction.h"
#include "store/XASyncBaseCopy.h"
#include "platform/XAAppBadge.h"
#include "ui/XALoadRemindersFromDatabase.h"
#include "ui/XAMyDayHandler.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <sqlite3.h>

namespace {

const QString kProject = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-commands-project");
const QString kEmpty = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-commands-empty");
const QString kBig = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-commands-big");
const QString kTreeList = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-commands-tree-list");
const QString kTreeSource = QStringLiteral("2024-01-01 00:00:00 000 +0000/bench-commands-tree-source");

// One command's line: the medians of the window's and the raw runs, their
// ratio against the target of 3x.
void printRow(const char *name, const std::vector<double> &window, const std::vector<double> &direct)
{
    const double w = BenchTiming::median(window);
    const double r = BenchTiming::median(direct);
    std::printf("%-48s %10.1f %10.1f %7.2fx %6.1fx%s\n", name, w, r, r > 0 ? w / r : 0.0, 3.0,
                r > 0 && w / r > 3.0 ? "  over" : "");
}

int count(const char *table)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    // table is one of this file's fixed names.
    if (!query.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// A project of `tasks` open top-level tasks, for the selection, and an
// empty one to show while adding.
bool addProject(int tasks)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    db.transaction();
    QSqlQuery query(db);
    query.prepare("insert into aiprojects (uid, name) values (?, ?)");
    query.addBindValue(kProject);
    query.addBindValue(QStringLiteral("Commands benchmark"));
    if (!BenchDatabase::detail::exec(query))
        return false;
    query.addBindValue(kEmpty);
    query.addBindValue(QStringLiteral("Empty list"));
    if (!BenchDatabase::detail::exec(query))
        return false;
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, type) values (?, ?, ?, 'A')");
    for (int i = 0; i < tasks; ++i) {
        query.addBindValue(kProject + QStringLiteral("-task-%1").arg(i));
        query.addBindValue(kProject);
        query.addBindValue(QStringLiteral("Task %1").arg(i));
        if (!BenchDatabase::detail::exec(query))
            return false;
    }
    return db.commit();
}

QString completedText(const QString &uid)
{
    QSqlQuery query(QSqlDatabase::database("MASTER"));
    query.prepare(QStringLiteral("select completed_dt from aiitems where uid=?"));
    query.addBindValue(uid);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

// A project of `tasks` open top-level tasks, the list shown while completing.
bool addBigProject(int tasks)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    db.transaction();
    QSqlQuery query(db);
    query.prepare("insert into aiprojects (uid, name) values (?, ?)");
    query.addBindValue(kBig);
    query.addBindValue(QStringLiteral("Completion benchmark"));
    if (!BenchDatabase::detail::exec(query))
        return false;
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, type) values (?, ?, ?, 'A')");
    for (int i = 0; i < tasks; ++i) {
        query.addBindValue(kBig + QStringLiteral("-task-%1").arg(i));
        query.addBindValue(kBig);
        query.addBindValue(QStringLiteral("Big task %1").arg(i));
        if (!BenchDatabase::detail::exec(query))
            return false;
    }
    return db.commit();
}

// A library that has synced: every task has the base copies the syncs
// store, the private cloud's and a Wi-Fi partner's.
bool addBaseCopies()
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    QStringList uids;
    QSqlQuery query(db);
    if (!query.exec("select uid from aiitems"))
        return false;
    while (query.next())
        uids << query.value(0).toString();
    db.transaction();
    const bool stored = XASyncBaseCopy::storeCurrentRows(db, "aiitems", uids)
                        && XASyncBaseCopy::storePartnerRows(db, QStringLiteral("bench-partner"), "aiitems", nullptr);
    return db.commit() && stored;
}

// A project of `tasks` open top-level tasks (the list shown) and another
// whose task "-root" has 20 children with 9 subtasks each (200
// descendants), beside one more top-level task "-single".
bool addSubtreeProjects(int tasks)
{
    QSqlDatabase db = QSqlDatabase::database("MASTER");
    db.transaction();
    QSqlQuery query(db);
    query.prepare("insert into aiprojects (uid, name) values (?, ?)");
    for (const auto &p : {qMakePair(kTreeList, QStringLiteral("Subtree drop list")),
                          qMakePair(kTreeSource, QStringLiteral("Subtree drop source"))}) {
        query.addBindValue(p.first);
        query.addBindValue(p.second);
        if (!BenchDatabase::detail::exec(query))
            return false;
    }
    query.prepare("insert into aiitems (uid, aiprojects_uid, name, type, super_uid) values (?, ?, ?, 'A', ?)");
    const auto add = [&query](const QString &uid, const QString &project, const QString &name, const QString &super) {
        query.addBindValue(uid);
        query.addBindValue(project);
        query.addBindValue(name);
        query.addBindValue(super.isEmpty() ? QVariant(QVariant::String) : QVariant(super));
        return BenchDatabase::detail::exec(query);
    };
    for (int i = 0; i < tasks; ++i)
        if (!add(kTreeList + QStringLiteral("-task-%1").arg(i, 4, 10, QLatin1Char('0')), kTreeList,
                 QStringLiteral("List task %1").arg(i, 4, 10, QLatin1Char('0')), QString()))
            return false;
    const QString root = kTreeSource + QStringLiteral("-root");
    if (!add(root, kTreeSource, QStringLiteral("Subtree root"), QString())
        || !add(kTreeSource + QStringLiteral("-single"), kTreeSource, QStringLiteral("Single task"), QString()))
        return false;
    for (int c = 0; c < 20; ++c) {
        const QString child = root + QStringLiteral("-%1").arg(c);
        if (!add(child, kTreeSource, QStringLiteral("Child %1").arg(c), root))
            return false;
        for (int g = 0; g < 9; ++g)
            if (!add(child + QStringLiteral("-%1").arg(g), kTreeSource, QStringLiteral("Subtask %1.%2").arg(c).arg(g), child))
                return false;
    }
    return db.commit();
}

// Every SQL statement the program runs on any of its SQLite connections
// while recording, split by the thread that ran it: the window's thread, and
// the workers (the counters', the badge's and the reminders' readings, each
// on a connection of its own). Every connection is traced from its opening
// on (installTracer() makes the tracer an automatic extension of SQLite,
// before the first connection opens); the statements of triggers are not
// counted apart from the statement that fired them.
class StatementTrace
{
public:
    static void installTracer() { sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&StatementTrace::onOpen)); }

    StatementTrace()
    {
        std::lock_guard<std::mutex> lock(mutex());
        active() = this;
    }
    ~StatementTrace()
    {
        std::lock_guard<std::mutex> lock(mutex());
        active() = nullptr;
    }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    QStringList statements;       // on the window's thread
    QStringList workerStatements; // on other threads
    std::vector<double> durations; // the window's statements' run times (ms), as they end

    // "n (select a, update b, ...)" by the statements' first words.
    static QString summary(const QStringList &list)
    {
        std::map<QString, int> kinds;
        for (const QString &sql : list)
            ++kinds[sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower()];
        QStringList parts;
        for (const auto &kind : kinds)
            parts << QStringLiteral("%1 %2").arg(kind.first).arg(kind.second);
        return QStringLiteral("%1 (%2)").arg(list.size()).arg(parts.join(QStringLiteral(", ")));
    }
    QString summary() const { return summary(statements); }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static StatementTrace *&active()
    {
        static StatementTrace *recording = nullptr;
        return recording;
    }
    static int onOpen(sqlite3 *db, const char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementTrace::onStatement, nullptr);
        return SQLITE_OK;
    }
    static int onStatement(unsigned kind, void *, void *statement, void *text)
    {
        if (kind == SQLITE_TRACE_PROFILE) {
            std::lock_guard<std::mutex> lock(mutex());
            StatementTrace *trace = active();
            if (trace && QThread::currentThread() == QCoreApplication::instance()->thread())
                trace->durations.push_back(*static_cast<const qint64 *>(text) / 1e6);
            return 0;
        }
        const char *sql = static_cast<const char *>(text);
        // A trigger's statements come as comments ("-- ..."): part of the one that fired it.
        if (!sql || (sql[0] == '-' && sql[1] == '-'))
            return 0;
        std::lock_guard<std::mutex> lock(mutex());
        StatementTrace *trace = active();
        if (!trace)
            return 0;
        const char *expanded = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        const QString line = QString::fromUtf8(expanded ? expanded : sql);
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            trace->statements << line;
        else
            trace->workerStatements << line;
        return 0;
    }
};

// Statements on the connection's own handle, prepared once.
class Raw
{
public:
    Raw() : _handle(BenchBaselines::handleOf(QSqlDatabase::database("MASTER"))) {}
    ~Raw()
    {
        for (auto &s : _statements)
            sqlite3_finalize(s.second);
    }
    bool exec(const char *sql) { return sqlite3_exec(_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool run(const char *sql, const QVariantList &values)
    {
        sqlite3_stmt *&stmt = _statements[QByteArray(sql)];
        if (!stmt && sqlite3_prepare_v2(_handle, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw prepare failed: %s\n", sqlite3_errmsg(_handle));
            return false;
        }
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i).type() == QVariant::Int) {
                sqlite3_bind_int(stmt, i + 1, values.at(i).toInt());
            } else {
                const QByteArray v = values.at(i).toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3 *_handle;
    std::map<QByteArray, sqlite3_stmt *> _statements;
};

// Set when the work area's rebuild did not follow a change within 10 s.
bool sceneStuck = false;

// Runs events until the window has done what the command scheduled: its
// deferred reloads (at least 75 ms) and the work area's rebuild after them
// (scheduled 50 ms after the last change of the rows, so it can come later
// than 75 ms after the command; until it has run, rows without a node get
// none). Returns the time spent handling events, without the time spent
// waiting for the timers: the window's work, which is what the raw side is
// compared with.
// The badge and today's reminders as the window holds them after a
// completion, against a fresh count and reading; the completed task is
// among neither.
bool remindersMatch(MainWindowQMLIntegrated *controller, const QString &completed)
{
    XALoadRemindersFromDatabase *shown = controller->reminderScheduler();
    if (!shown || controller->appBadgeUpdatePending())
        return false;
    const int setting = QSettings().value(QStringLiteral("appIconBadge"), 1).toInt();
    if (setting != 0 && controller->desktop()->appBadge() && controller->desktop()->appBadge()->badgeNumber() != controller->desktop()->appBadgeCount(setting))
        return false;
    XALoadRemindersFromDatabase fresh;
    fresh.registerNotifications();
    auto uids = [](const QList<ActionModel::NotificationEvent> &events) {
        QStringList out;
        for (const ActionModel::NotificationEvent &event : events)
            out << event.uid + QLatin1Char('|') + event.name + QLatin1Char('|') + event.comment;
        return out;
    };
    const QStringList held = uids(shown->queue());
    return held == uids(fresh.queue()) && !held.filter(completed + QLatin1Char('|')).size();
}

// For profiling the timed part alone: with QUENMARK_BENCH_PERF_CTL naming the
// control FIFO of `perf record -D -1 --control fifo:...`, the completion's
// timed part turns the recording on and off (and waits for perf's answer on
// the FIFO QUENMARK_BENCH_PERF_ACK names). The first runs (start-up's
// last work still going on) are left out.
void perfControl(const char *command)
{
    static FILE *fifo = [] {
        const QByteArray path = qgetenv("QUENMARK_BENCH_PERF_CTL");
        return path.isEmpty() ? nullptr : std::fopen(path.constData(), "w");
    }();
    static FILE *ack = [] {
        const QByteArray path = qgetenv("QUENMARK_BENCH_PERF_ACK");
        return path.isEmpty() || !fifo ? nullptr : std::fopen(path.constData(), "r");
    }();
    if (fifo) {
        std::fprintf(fifo, "%s\n", command);
        std::fflush(fifo);
    }
    char answer[16];
    if (ack && !std::fgets(answer, sizeof answer, ack))
        ack = nullptr;
}

// One turn of the event loop: the milliseconds it spent handling events
// (0 when it found nothing to do; idle then tells so).
double oneTurn(QAbstractEventDispatcher *dispatcher, bool *idle)
{
    QElapsedTimer t;
    t.start();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    const bool handled = dispatcher->processEvents(QEventLoop::AllEvents);
    // What the window gave to deleteLater(), as the program's loop deletes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double spent = t.nsecsElapsed() / 1e6;
    const bool busy = handled || spent > 0.05;
    if (idle)
        *idle = !busy;
    return busy ? spent : 0.0;
}

double settle(const AIActionMapWidget *map)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    double busy = 0;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < 75 || (map->rebuildPending() && total.elapsed() < 10000))
        busy += oneTurn(dispatcher, nullptr);
    if (map->rebuildPending()) {
        std::fprintf(stderr, "the work area did not rebuild within 10 s\n");
        sceneStuck = true;
    }
    return busy;
}

QStringList *busyTurns = nullptr; // when set: each busy turn's ms

// With QUENMARK_BENCH_TURNS=1 the completion lists its busy turns and the
// events that took longer than 0.05 ms (receiver class/event type(name)=ms).
QStringList *eventsOut = nullptr;
int eventDepth = 0;
class TimingApp : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *o, QEvent *e) override
    {
        if (!eventsOut || eventDepth > 0)
            return QApplication::notify(o, e);
        QString what = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('/') + QString::number(e->type())
                       + QLatin1Char('(') + o->objectName() + QLatin1Char(')');
        if (auto *timer = qobject_cast<QTimer *>(o))
            what += QStringLiteral("[%1 %2]").arg(timer->parent() ? timer->parent()->metaObject()->className() : "-").arg(timer->interval());
        ++eventDepth;
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(o, e);
        --eventDepth;
        const double ms = t.nsecsElapsed() / 1e6;
        if (ms > 0.05 && eventsOut)
            *eventsOut << QStringLiteral("%1=%2").arg(what).arg(ms, 0, 'f', 2);
        return r;
    }
};

// After settle(): the window's work until pred() holds (the badge's turn,
// whose counters and reminders are read on workers and then applied on the
// window's thread). As settle(), the time spent handling events counts,
// not the waits for the workers.
double settleUntil(const std::function<bool()> &pred)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    double busy = 0;
    QElapsedTimer total;
    total.start();
    while (!pred() && total.elapsed() < 60000) {
        bool idle = false;
        const double spent = oneTurn(dispatcher, &idle);
        if (busyTurns && spent > 0)
            *busyTurns << QString::number(spent, 'f', 2);
        busy += spent;
        if (idle)
            QThread::usleep(100);
    }
    return busy;
}

// The library's counters of the completed task's list and of the completed
// tasks, as the window shows them, against fresh counts.
bool libraryCountersMatch(AIActionMapWidget *map)
{
    int compared = 0;
    for (const QString &uid : {kBig, QStringLiteral("GLOBAL COMPLETED")}) {
        for (ProjectListModel *library : {map->projectModel(), map->focusModel()}) {
            const QModelIndex index = library ? library->indexForUID(uid) : QModelIndex();
            if (!index.isValid())
                continue;
            const QString shown = index.sibling(index.row(), ProjectListModel::ColumnCount).data().toString();
            if (shown != ProjectListModel::countItemsForProject(uid, library->authenticationLevel()))
                return false;
            ++compared;
        }
    }
    return compared > 0;
}

} // namespace

int main(int argc, char **argv)
{
    StatementTrace::installTracer();
    QTemporaryDir home;
    prepareBenchWindowProcess(home);
    TimingApp app(argc, argv);
    nameBenchApplication();
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 10000, 5);
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("commands"));
    // One section alone (for profiling): --only quick, reschedule, drop or complete.
    const int onlyAt = app.arguments().indexOf(QStringLiteral("--only"));
    const QString only = onlyAt > 0 && onlyAt + 1 < app.arguments().size() ? app.arguments().at(onlyAt + 1) : QString();
    auto runs = [&only](const char *section) { return only.isEmpty() || only == QLatin1String(section); };
    if (path.isEmpty() || !BenchDatabase::openMaster(path, options.pragmas) || !addProject(600)
        || (runs("complete") && !addBigProject(10000)) || (runs("subtree") && !addSubtreeProjects(2000)))
        return 1;
    const bool synced = app.arguments().contains(QStringLiteral("--synced"));
    if (synced && !addBaseCopies()) {
        std::fprintf(stderr, "the base copies were not stored\n");
        return 1;
    }
    XAClock::setFixedNow(BenchDatabase::now());
    QSettings().setValue("firstRunDialog5Disabled", 1);

    MainWindowQMLIntegrated *controller = startBenchMainWindow(20000);
    AIActionDockWidget *dock = controller->actionDockWidget();
    AIActionMapWidget *map = controller->actionMapWidget();
    if (!dock || !map) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    Raw raw;
    bool failed = false;
    std::printf("database: %d tasks%s; median of %d runs (command and raw alternate)\n", options.size,
                synced ? ", every task with a cloud and a Wi-Fi partner's base copy" : "", options.runs);
    std::printf("%-48s %10s %10s %8s %7s\n", "command", "window ms", "raw ms", "ratio", "target");

    // --- 1,000 lines into the Inbox -----------------------------------------------------
    if (runs("quick")) {
        // An empty list shown: the time is the command's, not the rebuild of
        // a growing Inbox on screen.
        controller->goToUID(kEmpty);
        settle(map);
        std::vector<double> window;
        std::vector<double> direct;
        for (int run = 0; run <= options.runs; ++run) {
            QStringList lines;
            for (int i = 0; i < 1000; ++i)
                lines << QStringLiteral("Quick line %1 of run %2").arg(i).arg(run);
            const int before = count("aiitems");
            QElapsedTimer t;
            t.start();
            dock->addNewQuickList(QStringLiteral("GLOBAL INBOX"), lines.join(QLatin1Char('\n')));
            const double w = t.nsecsElapsed() / 1e6 + settle(map);
            if (count("aiitems") - before != 1000) {
                std::fprintf(stderr, "quick list stored %d tasks, not 1000\n", count("aiitems") - before);
                failed = true;
            }
            t.restart();
            bool ok = raw.exec("begin immediate");
            for (int i = 0; i < 1000 && ok; ++i) {
                const QString uid = XAHelper::createNewUID(QString());
                ok = raw.run("insert into aiitems (uid, aiprojects_uid, name, url, task_type, priority, protectionlevel, "
                             "created_dt) values (?, ?, ?, ?, ?, ?, ?, ?)",
                             {uid, QStringLiteral("GLOBAL INBOX"), lines.at(i), QStringLiteral(""), 0, 0, 0,
                              XAHelper::sqlDateTimeNowUTC()})
                    && raw.run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                               {QStringLiteral("INSERT"), QStringLiteral("aiitems"), uid, XAHelper::sqlDateTimeNowUTC()})
                    && raw.run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                               {QStringLiteral("INSERT"), QStringLiteral("aiitems"), uid});
            }
            ok = raw.exec(ok ? "commit" : "rollback") && ok;
            const double r = t.nsecsElapsed() / 1e6;
            if (!ok) {
                std::fprintf(stderr, "raw inserts failed\n");
                failed = true;
            }
            if (run > 0) {
                window.push_back(w);
                direct.push_back(r);
            }
        }
        printRow("addNewQuickList, 1,000 lines to the Inbox", window, direct);
    }

    // --- 500 selected tasks rescheduled -------------------------------------------------
    if (runs("reschedule")) {
        controller->goToUID(kProject);
        settle(map);
        QStringList uids;
        for (int i = 0; i < 500; ++i)
            uids << kProject + QStringLiteral("-task-%1").arg(i);
        ActionModel *model = dock->model();
        std::vector<double> command;
        std::vector<double> window;
        std::vector<double> direct;
        int undoRecords = 0;
        // The records go on to the window's undo list; they are only counted here.
        QObject::connect(dock, &AIActionDockWidget::undoableActionTriggered,
                         [&undoRecords](UndoRedoObject *) { ++undoRecords; });
        for (int run = 0; run <= options.runs; ++run) {
            // The first 500 rows of the list selected (not timed).
            map->clearSelection();
            settle(map);
            const QSet<QString> wanted(uids.cbegin(), uids.cend());
            for (QQuickItem *node : map->nodes()) {
                const QString uid = node->property("itemUID").toString();
                if (wanted.contains(uid))
                    map->changeSelectionByIndex(QString(), map->indexForNode(node), Qt::ControlModifier);
            }
            settle(map);
            if (map->selectedUIDs().size() != 500) {
                std::fprintf(stderr, "%d tasks selected, not 500\n", int(map->selectedUIDs().size()));
                failed = true;
            }
            undoRecords = 0;
            const QDateTime day = BenchDatabase::now().addDays(1 + run % 5);
            QElapsedTimer t;
            t.start();
            dock->setReviewDateForSelection(day);
            const double c = t.nsecsElapsed() / 1e6;
            const double w = c + settle(map);
            if (undoRecords != 500) {
                std::fprintf(stderr, "%d undo records, not 500\n", undoRecords);
                failed = true;
            }
            model = dock->model();
            t.restart();
            if (!model->setReviewDateForUIDList(BenchDatabase::now().addDays(10 + run % 5), uids))
                failed = true;
            const double r = t.nsecsElapsed() / 1e6;
            if (run > 0) {
                command.push_back(c);
                window.push_back(w);
                direct.push_back(r);
            }
        }
        const double w = BenchTiming::median(window);
        const double r = BenchTiming::median(direct);
        printRow("setReviewDateForSelection, 500 selected", command, direct);
        std::printf("%-48s %10.1f %10.1f %7.2fx\n", "  the same with the work area's rebuild", w, r, r > 0 ? w / r : 0.0);
    }
    // --- 200 dragged tasks dropped under a task ------------------------------------------
    if (runs("drop")) {
        controller->goToUID(kProject);
        settle(map);
        QStringList uids;
        for (int i = 0; i < 200; ++i)
            uids << kProject + QStringLiteral("-task-%1").arg(i);
        const QString target = kProject + QStringLiteral("-task-599");
        std::vector<double> window;
        std::vector<double> direct;
        for (int run = 0; run <= options.runs; ++run) {
            // This program's own drag of the 200 tasks, dropped in the lower
            // half of the target's row (not timed: finding the row).
            QMimeData data;
            data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
            data.setData("xa-action", "MOVE TASKS");
            data.setData("xa-uidcount", QByteArray::number(uids.size()));
            for (int i = 0; i < uids.size(); ++i)
                data.setData(QStringLiteral("xa-uid-%1").arg(i), uids.at(i).toUtf8());
            QQuickItem *node = nullptr;
            for (QQuickItem *n : map->nodes())
                if (n->property("itemUID").toString() == target)
                    node = n;
            if (!node) {
                ActionModel *shown = map->model();
                std::fprintf(stderr,
                             "the target row is not shown (run %d: %d nodes, rebuild %s, pending %d, list %s, %d top rows, "
                             "row %s, same model %s)\n",
                             run, map->nodeCount(), map->scene()->rebuildInProgress() ? "running" : "done", map->rebuildPending(),
                             shown ? qPrintable(shown->selectedProjectUID()) : "none",
                             shown ? shown->rowCount() : -1,
                             shown && shown->indexForUID(target, QString()).isValid() ? "in the model" : "missing",
                             shown == dock->model() ? "yes" : "no");
                failed = true;
                break;
            }
            QDropEvent event(QPointF(node->x() + 40, node->y() + node->height() * 3 / 4), Qt::MoveAction, &data,
                             Qt::LeftButton, Qt::NoModifier);
            // Guard and move (the list reloads later, from the event loop).
            QElapsedTimer t;
            t.start();
            dock->addNewDropItem(&event, false, QString(), QDateTime(), QString());
            const double w = t.nsecsElapsed() / 1e6;
            ActionModel *model = dock->model();
            if (!event.isAccepted() || model->getSuperUIDForActionUID(uids.last()) != target) {
                std::fprintf(stderr, "the drop did not move the tasks\n");
                failed = true;
            }
            // Back to the top level: the same re-parenting in one transaction.
            t.restart();
            {
                XADBTransaction transaction(QSqlDatabase::database("MASTER"));
                for (const QString &uid : uids)
                    model->setSuperUIDForUID(QString(), uid, QString(), true);
                transaction.commit();
            }
            const double r = t.nsecsElapsed() / 1e6;
            settle(map);
            if (model->getSuperUIDForActionUID(uids.first()) != QString()) {
                std::fprintf(stderr, "the tasks did not go back\n");
                failed = true;
            }
            if (run > 0) {
                window.push_back(w);
                direct.push_back(r);
            }
        }
        printRow("addNewDropItem, 200 dragged tasks (guard, move)", window, direct);
    }
    // --- a 200-descendant subtree dropped across projects ---------------------------------
    if (runs("subtree")) {
        controller->goToUID(kTreeList);
        settle(map);
        const QString root = kTreeSource + QStringLiteral("-root");
        const QStringList dragged = {root, kTreeSource + QStringLiteral("-single")};
        QStringList below;
        for (int c = 0; c < 20; ++c) {
            below << root + QStringLiteral("-%1").arg(c);
            for (int g = 0; g < 9; ++g)
                below << root + QStringLiteral("-%1-%2").arg(c).arg(g);
        }
        std::vector<double> window;
        std::vector<double> direct;
        int listReads = -1;
        QString statements;
        for (int run = 0; run <= options.runs; ++run) {
            // A row of the shown list, dropped on in its lower part (not timed).
            QQuickItem *node = nullptr;
            for (QQuickItem *n : map->nodes())
                if (!node && n->property("itemUID").toString().startsWith(kTreeList + QStringLiteral("-task-")))
                    node = n;
            if (!node) {
                std::fprintf(stderr, "no row of the 2,000-task list is shown\n");
                failed = true;
                break;
            }
            const QString target = node->property("itemUID").toString();
            QMimeData data;
            data.setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
            data.setData("xa-action", "MOVE TASKS");
            data.setData("xa-uidcount", QByteArray::number(dragged.size()));
            for (int i = 0; i < dragged.size(); ++i)
                data.setData(QStringLiteral("xa-uid-%1").arg(i), dragged.at(i).toUtf8());
            QDropEvent event(QPointF(node->x() + 40, node->y() + node->height() * 3 / 4), Qt::MoveAction, &data,
                             Qt::LeftButton, Qt::NoModifier);
            // The command (guard and move) is timed; the list's one reload
            // follows from the event loop (not timed, traced).
            double w = 0;
            {
                StatementTrace trace;
                // The move itself changes no row of the shown list (no
                // reload inside the drop's transaction).
                int changes = 0;
                ActionModel *shown = dock->model();
                const auto count = [&changes] { ++changes; };
                const QList<QMetaObject::Connection> counted = {
                    QObject::connect(shown, &QAbstractItemModel::modelReset, count),
                    QObject::connect(shown, &QAbstractItemModel::rowsInserted, count),
                    QObject::connect(shown, &QAbstractItemModel::rowsRemoved, count),
                    QObject::connect(shown, &QAbstractItemModel::layoutChanged, count)};
                QElapsedTimer t;
                t.start();
                dock->addNewDropItem(&event, false, QString(), QDateTime(), QString());
                w = t.nsecsElapsed() / 1e6;
                for (const QMetaObject::Connection &c : counted)
                    QObject::disconnect(c);
                settle(map);
                listReads = changes;
                statements = trace.summary();
                if (qEnvironmentVariableIntValue("QUENMARK_BENCH_TRACE") > 0 && run == options.runs)
                    for (const QString &sql : qAsConst(trace.statements))
                        std::printf("    %s\n", qPrintable(sql.simplified().left(200)));
            }
            ActionModel *model = dock->model();
            if (!event.isAccepted() || model->getSuperUIDForActionUID(root) != target
                || model->getProjectUIDForActionUID(below.last()) != kTreeList) {
                std::fprintf(stderr, "the drop did not move the subtree\n");
                failed = true;
            }
            // Back to the source project: the same bound updates, raw.
            QElapsedTimer t;
            t.start();
            bool ok = raw.exec("begin immediate");
            for (const QString &uid : dragged)
                ok = ok && raw.run("update aiitems set super_uid = ?, aiprojects_uid = ?, informonprogress = ? where uid = ?",
                                   {QVariant(QVariant::String), kTreeSource, QVariant(QVariant::String), uid})
                    && raw.run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                               {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid, XAHelper::sqlDateTimeNowUTC()})
                    && raw.run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                               {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid});
            for (const QString &uid : qAsConst(below))
                ok = ok && raw.run("update aiitems set aiprojects_uid = ?, informonprogress = ?, kanban_uid = NULL where uid = ?",
                                   {kTreeSource, QVariant(QVariant::String), uid})
                    && raw.run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                               {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid, XAHelper::sqlDateTimeNowUTC()})
                    && raw.run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                               {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid});
            ok = raw.exec(ok ? "commit" : "rollback") && ok;
            const double r = t.nsecsElapsed() / 1e6;
            if (!ok || model->getProjectUIDForActionUID(below.first()) != kTreeSource) {
                std::fprintf(stderr, "the raw updates failed\n");
                failed = true;
            }
            // The shown list without the subtree again (not timed).
            map->reloadAfterDrag();
            settle(map);
            if (run > 0) {
                window.push_back(w);
                direct.push_back(r);
            }
        }
        printRow("addNewDropItem, subtree of 200 across projects", window, direct);
        std::printf("%-48s %d\n", "  list changes during the drop (reloads)", listReads);
        std::printf("%-48s %s\n", "  SQL statements (drop and reload)", qPrintable(statements));
        if (listReads != 0) {
            std::fprintf(stderr, "the list changed %d times during the drop\n", listReads);
            failed = true;
        }
    }
    // --- "x" on one task of a 10,000-task list ----------------------------------------------
    if (runs("complete")) {
        controller->goToUID(kBig);
        settle(map);
        // The start-up's later timers (a second badge count among them) pass first.
        QElapsedTimer quiet;
        quiet.start();
        settleUntil([&quiet] { return quiet.elapsed() > 1500; });
        auto *shownWindow = qobject_cast<QQuickWindow *>(controller->appMainWindow());
        if (!shownWindow || !shownWindow->isVisible()) {
            std::fprintf(stderr, "the main window is not shown\n");
            failed = true;
        }
        // Frames drawn, and whether the task to complete showed as completed
        // in the last one (the software renderer draws on this thread).
        int frames = 0;
        QString watched;
        bool watchedDrawnCompleted = false;
        const QMetaObject::Connection frameCounter = QObject::connect(
            shownWindow, &QQuickWindow::frameSwapped, shownWindow,
            [&] {
                ++frames;
                QQuickItem *node = watched.isEmpty() ? nullptr : map->nodeForUID(watched);
                watchedDrawnCompleted = node && node->property("itemCompleted").toBool();
            },
            Qt::DirectConnection);
        std::vector<double> window;
        std::vector<double> drawn;
        std::vector<double> direct;
        std::vector<double> statementCounts;
        std::vector<double> workerCounts;
        QString lastSummary;
        QString lastWorkerSummary;
        QStringList lastStatements;
        std::vector<double> lastDurations;
        QStringList lastWorkerStatements;
        for (int run = 0; run <= options.runs && shownWindow; ++run) {
            // The task selected in the work area (not timed), then "x".
            const QString uid = kBig + QStringLiteral("-task-%1").arg(run);
            ActionModel *model = dock->model();
            const QModelIndex index = model ? model->indexForUID(uid, QString()) : QModelIndex();
            if (!index.isValid()) {
                std::fprintf(stderr, "the task to complete is not in the shown list\n");
                failed = true;
                break;
            }
            map->clearSelection();
            map->changeSelectionByIndex(QString(), index, Qt::NoModifier);
            settle(map);
            settleUntil([controller] { return !controller->appBadgeUpdatePending(); });
            if (map->currentUID() != uid) {
                std::fprintf(stderr, "run %d: %s is current, not the task to complete\n", run,
                             qPrintable(map->currentUID()));
                failed = true;
                break;
            }
            double w = 0;
            double toDrawn = 0;
            {
                StatementTrace trace;
                int badgeUpdates = 0;
                int countSignals = 0;
                QMetaObject::Connection c1 = QObject::connect(controller, &MainWindowQMLIntegrated::appBadgeUpdated, [&] { ++badgeUpdates; });
                QMetaObject::Connection c2 = QObject::connect(map, &AIActionMapWidget::itemCountInListChanged, [&] { ++countSignals; });
                watched = uid;
                watchedDrawnCompleted = false;
                QElapsedTimer t;
                if (run >= 4)
                    perfControl("enable");
                t.start();
                map->regularKeyPressed(QStringLiteral("x"));
                // The window's work (its busy turns of the event loop, not
                // the waits for its timers or workers) until the frame that
                // shows the row completed is drawn ...
                w = t.nsecsElapsed() / 1e6;
                QStringList turns;
                if (qEnvironmentVariableIntValue("QUENMARK_BENCH_TURNS") > 0) {
                    turns << QStringLiteral("key %1").arg(w, 0, 'f', 2);
                    busyTurns = &turns;
                    eventsOut = &turns;
                }
                w += settleUntil([&] { return watchedDrawnCompleted; });
                toDrawn = w;
                const bool rowDrawn = watchedDrawnCompleted;
                watched.clear();
                // ... and on until the counters and the badge, read on
                // workers, are applied and drawn: the frame after the badge's
                // turn (none comes when nothing shown changed: then the turn
                // ends it, after 100 ms without a frame).
                w += settleUntil([&] { return !controller->appBadgeUpdatePending() && !map->rebuildPending(); });
                const int framesAtApplied = frames;
                QElapsedTimer sinceApplied;
                sinceApplied.start();
                w += settleUntil([&] { return frames > framesAtApplied || sinceApplied.elapsed() > 100; });
                if (run >= 4)
                    perfControl("disable");
                busyTurns = nullptr;
                eventsOut = nullptr;
                if (!turns.isEmpty())
                    std::printf("run %d turns: %s\n", run, qPrintable(turns.join(QStringLiteral(" "))));
                if (qEnvironmentVariableIntValue("QUENMARK_BENCH_AFTER") > 0) {
                    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
                    QElapsedTimer after;
                    after.start();
                    double sum = 0;
                    QStringList turns;
                    while (after.elapsed() < 300) {
                        const qint64 at = after.nsecsElapsed();
                        const double spent = oneTurn(dispatcher, nullptr);
                        sum += spent;
                        if (spent > 0.2)
                            turns << QStringLiteral("%1ms@%2").arg(spent, 0, 'f', 2).arg(at / 1000000);
                        QThread::usleep(100);
                    }
                    std::printf("after: %.2f ms busy in 300 ms; %s\n", sum, qPrintable(turns.join(", ")));
                }
                QObject::disconnect(c1);
                QObject::disconnect(c2);
                if (!rowDrawn) {
                    std::fprintf(stderr, "run %d: no frame showed the row completed\n", run);
                    failed = true;
                }
                if (badgeUpdates != 1 || countSignals != 1) {
                    std::fprintf(stderr, "run %d: %d badge updates and %d count signals, not one each\n", run,
                                 badgeUpdates, countSignals);
                    failed = true;
                }
                statementCounts.push_back(trace.statements.size());
                workerCounts.push_back(trace.workerStatements.size());
                lastSummary = trace.summary();
                lastWorkerSummary = StatementTrace::summary(trace.workerStatements);
                lastStatements = trace.statements;
                lastDurations = trace.durations;
                lastWorkerStatements = trace.workerStatements;
                if (qEnvironmentVariableIntValue("QUENMARK_BENCH_TRACE") > 1)
                    std::printf("run %d: %s, %d badge updates, %d counts\n  %s\n", run, qPrintable(lastSummary), badgeUpdates, countSignals,
                                qPrintable(lastStatements.join(QStringLiteral("\n  ")).right(3000)));
            }
            // Off the trace: a reading of its own to compare with.
            if (!libraryCountersMatch(map)) {
                std::fprintf(stderr, "run %d: the library's counters differ from fresh counts\n", run);
                failed = true;
            }
            if (!remindersMatch(controller, uid)) {
                std::fprintf(stderr, "run %d: the badge or today's reminders differ from a fresh reading\n", run);
                failed = true;
            }
            if (completedText(uid).isEmpty()) {
                std::fprintf(stderr, "the task was not completed\n");
                failed = true;
            }
            // The raw side: the same update with its change-log and dispatch
            // rows, on another task of the list.
            const QString other = kBig + QStringLiteral("-task-%1").arg(5000 + run);
            const QString done = XAHelper::qDateTimeToSQLDate(BenchDatabase::now());
            QElapsedTimer t;
            t.start();
            bool ok = raw.exec("begin immediate");
            ok = ok && raw.run("update aiitems set completed_dt = ? where uid=?", {done, other})
                && raw.run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                           {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), other, XAHelper::sqlDateTimeNowUTC()})
                && raw.run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                           {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), other});
            ok = raw.exec(ok ? "commit" : "rollback") && ok;
            const double r = t.nsecsElapsed() / 1e6;
            if (!ok) {
                std::fprintf(stderr, "raw update failed\n");
                failed = true;
            }
            if (run > 0) {
                window.push_back(w);
                drawn.push_back(toDrawn);
                direct.push_back(r);
            }
        }
        QObject::disconnect(frameCounter);
        printRow("\"x\" on one task, 10,000-task list shown", window, direct);
        std::printf("%-48s %10.1f\n", "  of it: until the row is drawn completed", BenchTiming::median(drawn));
        // The share of the badge's count with today's reminders read again
        // (once per completion).
        const double badge = BenchTiming::timeOne(options.runs, [&] { controller->updateAppBadge(); });
        std::printf("%-48s %10.1f\n", "  apart: badge and reminders (updateAppBadge)", badge);
        // The column times' note of one completion alone: after the same
        // update of another task, in a transaction undone afterwards.
        std::vector<double> note;
        QSqlDatabase master = QSqlDatabase::database("MASTER");
        for (int run = 0; run < options.runs; ++run) {
            const QString other = kBig + QStringLiteral("-task-%1").arg(7000 + run);
            master.transaction();
            QSqlQuery update(master);
            update.prepare("update aiitems set completed_dt=? where uid=?");
            update.addBindValue(XAHelper::qDateTimeToSQLDate(BenchDatabase::now()));
            update.addBindValue(other);
            QElapsedTimer t;
            bool noted = update.exec();
            t.start();
            noted = noted && XASyncBaseCopy::noteLocalChanges(master, "aiitems", {other}, XAHelper::sqlDateTimeNowUTC());
            note.push_back(t.nsecsElapsed() / 1e6);
            master.rollback();
            if (!noted) {
                std::fprintf(stderr, "the column times were not noted\n");
                failed = true;
            }
        }
        std::printf("%-48s %10.3f\n", "  apart: column times noted (noteLocalChanges)", BenchTiming::median(note));
        std::printf("%-48s %s\n", "  SQL statements per completion, window", qPrintable(lastSummary));
        std::printf("%-48s %s\n", "  SQL statements per completion, workers", qPrintable(lastWorkerSummary));
        if (qEnvironmentVariableIntValue("QUENMARK_BENCH_TRACE") > 0) {
            for (const QString &sql : qAsConst(lastStatements))
                std::printf("    %s\n", qPrintable(sql.simplified().left(160)));
            QStringList times;
            for (const double ms : lastDurations)
                times << QString::number(ms, 'f', 3);
            std::printf("  their run times as they ended (ms): %s\n", qPrintable(times.join(QStringLiteral(" "))));
            std::printf("  on workers:\n");
            for (const QString &sql : qAsConst(lastWorkerStatements))
                std::printf("    %s\n", qPrintable(sql.simplified().left(160)));
        }
        for (const auto *counts : {&statementCounts, &workerCounts}) {
            if (counts->empty() || *std::min_element(counts->begin(), counts->end()) == *std::max_element(counts->begin(), counts->end()))
                continue;
            QStringList each;
            for (double n : *counts)
                each << QString::number(n);
            std::printf("%-48s %s\n", counts == &statementCounts ? "  (the window's count varied between runs)"
                                                                 : "  (the workers' count varied between runs)",
                        qPrintable(each.join(QStringLiteral(", "))));
        }
    }
    std::fflush(stdout);
    failed = failed || sceneStuck;
    if (failed)
        std::fprintf(stderr, "FAILED: a command did not do what it should (see above)\n");
    std::_Exit(failed ? 1 : 0);
}
