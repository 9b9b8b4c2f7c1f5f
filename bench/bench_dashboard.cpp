// Times the dashboard in a work area (offscreen; the kanban board has its
// own benchmark, bench_kanban):
// - the dashboard of a generated library (BenchDatabaseGenerator.h: 10 k
//   and 100 k tasks, repeating tasks overdue for months) with 6 list tiles,
//   alone and with the 7 statistics tiles, opened from a project list and timed
//   until the window has drawn it, beside the raw statements of all its
//   tiles through the SQLite C interface: the statistics tiles' counts and
//   the rows the list tiles show, repeat pass included (checked equal to the
//   view, count by count and uid by uid), and what those rows show beyond
//   their values (attachments, open subtasks, creation date, pills); with
//   the resident memory before, with and after the dashboard. The window
//   holds a stand-in for the main window's library panel, as the program's
//   window holds the panel itself.
// The statistics tiles' counts are read on workers, and so are a large
// library's list tiles: "open" runs until they are shown and drawn, "first
// frame" until the window first draws the dashboard (the tiles then
// showing that their counts and rows are coming).
// Each figure is the median of the runs; the ratio is the view's time over
// the raw statements' time in the same run. The QML engine runs with the
// program's settings (see main).
//
//   bench_dashboard [--runs 5] [--tasks 10000,100000] [--folder F] [--lists-only]
#include "BenchBaselines.h"
#include "core/XAQmlEngineDefaults.h"
#include "../tests/controllers/AIActionMapWidgetTestAccess.h"
#include "BenchDatabaseGenerator.h"
#include "BenchMainWindow.h"
#include "BenchTiming.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "core/XATheme.h"
#include "ui/XASymbol.h"
#include "models/ActionModel.h"
#include "models/XAStatisticsCountReader.h"
#include "store/XATaskState.h"
#include "ui/XAGraphicsLineItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The statistics tiles.
const QStringList kStatistics = {
    "INTERNAL REVIEW COMPSTATS DAILY",        "INTERNAL REVIEW COMPSTATS WEEKLY",
    "INTERNAL REVIEW COMPSTATS LAST YEAR",    "INTERNAL REVIEW COMPSTATS CURRENT YEAR",
    "INTERNAL REVIEW COMPSTATS CURRENT QUARTER", "INTERNAL REVIEW COMPSTATS CURRENT MONTH",
    "INTERNAL REVIEW COMPSTATS CURRENT WEEK"};
// The list tiles: the Inbox, the date lists with their repeat pass, the
// flagged tasks and the big project of the generated library.
QStringList listTiles()
{
    return {"GLOBAL INBOX", "INTERNAL REVIEW OVERDUE", "INTERNAL REVIEW TODAY", "INTERNAL REVIEW THIS WEEK",
            "INTERNAL REVIEW FLAGGED", BenchDatabase::bigProjectUID()};
}

// The calling thread's processor time in ms.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Resident memory of the process in MB.
double residentMB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

// Waits for the window's next drawn frame (at most a minute); false when none came.
bool waitForFrame(QQuickWindow *window)
{
    QEventLoop loop;
    bool drawn = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&]() {
        drawn = true;
        loop.quit();
    });
    window->update();
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return drawn;
}

// The rows of statements run through the C interface, every column read as
// text, values bound as they are typed (a whole number as a number).
struct CRows
{
    bool ok = true;
    QVector<QStringList> rows;
};

CRows readC(QSqlDatabase db, const QString &sql, const QVariantList &values, int keep)
{
    CRows out;
    sqlite3 *handle = BenchBaselines::handleOf(db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (!handle || sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "C statement failed: %s\n", handle ? sqlite3_errmsg(handle) : "no handle");
        sqlite3_finalize(stmt);
        out.ok = false;
        return out;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (v.type() == QVariant::Int || v.type() == QVariant::LongLong) {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        } else {
            const QByteArray value = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
    }
    const int columns = sqlite3_column_count(stmt);
    qint64 sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const unsigned char *value = sqlite3_column_text(stmt, c);
            const int bytes = sqlite3_column_bytes(stmt, c);
            sink += bytes;
            if (c < keep)
                row << QString::fromUtf8(reinterpret_cast<const char *>(value), bytes);
        }
        out.rows << row;
    }
    Q_UNUSED(sink)
    sqlite3_finalize(stmt);
    return out;
}

// Runs each statement through the SQLite C interface (values bound as
// text) and returns the integer columns of its rows (null as -1); empty on
// a failure.
QList<QList<QList<qint64>>> numberRows(QSqlDatabase db, const std::vector<BenchBaselines::RawStatement> &statements)
{
    QList<QList<QList<qint64>>> out;
    sqlite3 *handle = BenchBaselines::handleOf(db);
    if (!handle)
        return out;
    for (const BenchBaselines::RawStatement &st : statements) {
        const QByteArray sql = st.sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "C statement failed: %s\n%s\n", sqlite3_errmsg(handle), sql.constData());
            sqlite3_finalize(stmt);
            return {};
        }
        for (int i = 0; i < st.values.size(); ++i) {
            const QByteArray value = st.values.at(i).toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        }
        QList<QList<qint64>> rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QList<qint64> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row << (sqlite3_column_type(stmt, c) == SQLITE_NULL ? -1 : sqlite3_column_int64(stmt, c));
            rows << row;
        }
        sqlite3_finalize(stmt);
        out << rows;
    }
    return out;
}

// The raw side of one list tile: the rows it shows and what they show
// beyond their values, read as plainly as they can be. The list's statement with its limit (the view's own text);
// for a date list the repeat pass as well: the repeating tasks of the
// window newest first, their stored instances, and for each its first
// occurrence in the window without an instance (else its review date in the
// window), until the panel's rows are found; a task found there leaves the
// statement's rows. The uids in the panel's order.
QStringList rawListTile(QSqlDatabase db, ActionModel &probe, const QString &uid, int n)
{
    const ActionModel::SQLStatement list = probe.composeModelSQL(false, QString(), uid, 2, 0, QString(), QDateTime(),
                                                                 QDateTime(), 7, 1, 0, QString(), QString(), 0, -1, -1);
    const CRows listed = readC(db, list.text, list.values, 1);
    QStringList shown;
    static const QStringList dateLists = {"INTERNAL REVIEW TODAY", "INTERNAL REVIEW TOMORROW", "INTERNAL REVIEW +2 DAYS",
                                          "INTERNAL REVIEW THIS WEEK", "INTERNAL REVIEW OVERDUE"};
    QSet<QString> moved;
    if (dateLists.contains(uid)) {
        const QDateTime from = ActionModel::getStartDateTime(uid);
        const QDateTime till = XADayWindow::lastMoment(ActionModel::getEndDateTime(uid));
        const QString f = XAHelper::qDateTimeToSQLDate(from);
        const QString t = XAHelper::qDateTimeToSQLDate(till);
        const QString sql = QStringLiteral("select ") + probe.composeSQLColumns(false, QString(), false).text
            + QStringLiteral(" from aiitems where ((start_dt <= ? and (end_dt is null or end_dt = '' or end_dt >= ?)) "
                             "or (review_dt >= ? and review_dt <= ?)) and repeat is not null and repeat <> '' and ")
            + XATaskState::open()
            + QStringLiteral(" and (deleted_flag=0 or deleted_flag is null) and (protectionlevel <= 0 or "
                             "protectionlevel is null or protectionlevel='') order by id desc limit ? offset ?");
        const int perRead = qMax(16, 4 * n);
        for (int offset = 0; shown.size() < n; offset += perRead) {
            const CRows templates = readC(db, sql, {t, f, f, t, perRead, offset}, 28);
            if (templates.rows.isEmpty())
                break;
            QString marks;
            QVariantList uids;
            for (const QStringList &row : templates.rows) {
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
                uids << row.at(0);
            }
            QHash<QString, QSet<QString>> stored;
            for (const QStringList &row :
                 readC(db, QStringLiteral("select repeat_super_uid, repeat_dt from aiitems where repeat_super_uid in (")
                               + marks + QStringLiteral(")"),
                       uids, 2)
                     .rows)
                stored[row.at(0)].insert(row.at(1));
            for (const QStringList &row : templates.rows) {
                // Select order: uid, name, type, project, priority, start, end, ..., review 15, repeat 20.
                const QDateTime start = XAHelper::sqlDateToQDateTime(row.at(5));
                const QDateTime end = XAHelper::sqlDateToQDateTime(row.at(6));
                const QDateTime anchor =
                    start.isValid() ? start : XAHelper::wallClockDateTime(XAClock::today(), QTime(0, 0));
                QDateTime lower = from, previous, found;
                for (int i = 0; i < 500 && (till.isValid() || end.isValid()); ++i) {
                    QDateTime next;
                    if (!XAHelper::repeatsInTimespan(anchor, end, row.at(20), lower, till, &next, false)
                        || !next.isValid() || (previous.isValid() && next.date() <= previous.date()))
                        break;
                    if (!stored.value(row.at(0)).contains(XAHelper::qDateTimeToSQLDate(next))) {
                        found = next;
                        break;
                    }
                    previous = next;
                    lower = XAHelper::wallClockDateTime(next.date().addDays(1), QTime(0, 0), next);
                }
                if (!found.isValid()) {
                    const QDateTime review = row.at(15).isEmpty() ? QDateTime() : XAHelper::sqlDateToQDateTime(row.at(15));
                    if (!review.isValid() || review < from || till < review)
                        continue;
                }
                shown << row.at(0);
                moved.insert(row.at(0));
                if (shown.size() >= n)
                    break;
            }
            if (templates.rows.size() < perRead)
                break;
        }
    }
    for (const QStringList &row : listed.rows)
        if (shown.size() < n && !moved.contains(row.at(0)))
            shown << row.at(0);
    // What the rows show beyond their values, for the panel's rows: their
    // attachments, whether an open subtask is below, their creation date
    // and their context pills.
    if (!shown.isEmpty()) {
        QJsonArray array;
        for (const QString &uid : qAsConst(shown))
            array.append(uid);
        const QString uids = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
        readC(db,
              QStringLiteral("select j.value, (select count(*) from aiattachments a where a.itemuid = j.value and "
                             "a.att_type <> 'Thumbnail'), exists (select 1 from aiitems s where s.super_uid = j.value and ")
                  + XATaskState::open(QStringLiteral("s")) + QStringLiteral(" and ") + XATaskState::live(QStringLiteral("s"))
                  + QStringLiteral("), (select i.created_dt from aiitems i where i.uid = j.value) from json_each(?) j"),
              {uids}, 4);
        readC(db,
              QStringLiteral("select ic.itemuid, cs.uid, ic.type, cs.subject from aicontexts cs, aiitemcontext ic where "
                             "cs.uid = ic.contextuid and (cs.deleted_flag=0 or cs.deleted_flag is null) and "
                             "(ic.deleted_flag=0 or ic.deleted_flag is null) and (ic.type = '' or ic.type is null or "
                             "ic.type in ('R','A','C','I')) and ic.itemuid in (select value from json_each(?)) order by "
                             "ic.itemuid, ic.type desc, cs.subject"),
              {uids}, 4);
    }
    return shown;
}

// The uids of the rows a panel shows, top to bottom.
QStringList panelRows(QQuickItem *panel)
{
    QList<QQuickItem *> rows;
    if (QQuickItem *content = XAQMLHelper::findVisualItem(panel, QStringLiteral("dashboardContent_")))
        for (QQuickItem *row : content->childItems())
            if (row->isVisible() && !row->property("itemUID").toString().isEmpty())
                rows << row;
    std::stable_sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QStringList uids;
    for (QQuickItem *row : rows)
        uids << row->property("itemUID").toString();
    return uids;
}

// Opens the dashboard of a generated library from a project list (the
// click), timed until the window has drawn it, beside the raw statements of
// all its tiles: the statistics tiles' counts (one statement a tile) and the
// list tiles' rows with the repeat pass (rawListTile). The raw side is
// checked against the view: the same counts in the charts and the same
// rows, uid by uid, in the panels. Memory: resident size with the list
// shown, with the dashboard shown, and after going back to the list.
void benchDashboard(const BenchDatabase::RunOptions &options, int tasks, bool withStatistics)
{
    BenchDatabase::RunOptions sized = options;
    sized.size = tasks;
    const QString path = BenchDatabase::freshWorkingCopy(sized, QStringLiteral("dashboard"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return;
    XAClock::setFixedNow(BenchDatabase::now());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
    const int n = 6;
    const QStringList lists = listTiles();
    const QStringList statistics = withStatistics ? kStatistics : QStringList();
    {
        QSettings settings;
        const QStringList tiles = statistics + lists;
        settings.beginWriteArray("projectDashboardTiles", tiles.size());
        for (int i = 0; i < tiles.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue("dashboardTile", tiles.at(i));
        }
        settings.endArray();
        settings.setValue("projectDashboardTileCount", tiles.size());
        settings.setValue("dashboardPreviewItems", n);
    }
    const QString list = BenchDatabase::bigProjectUID();
    const QString dashboard = QStringLiteral("INTERNAL PROJECT DASHBOARD");
    std::vector<double> open, raw, rawCounts, firstFrame, openCpu, rawCpu;
    double separateMs = -1;
    double firstListMB = 0.0, listMB = 0.0, dashboardMB = 0.0, leftMB = 0.0;
    bool rowsAgree = true, countsAgree = true, drawn = true;
    {
        // With the library panel the program's window has (the work area
        // asks for it on each list switch).
        BenchWorkArea scene(db, 1400, 900, true);
        AIActionMapWidget *map = scene.map();
        ListQuery listQuery;
        listQuery.loadFlag = 2;
        listQuery.rowLimit = n;
        ActionModel probe(db, listQuery);
        const auto showList = [&]() {
            scene.dock->reloadItemsBySelection(list, false, 0);
            drawn = waitForFrame(scene.window) && drawn;
            benchEventLoopTurn();
        };
        // The counts of the statistics tiles: one grouped statement a tile
        // (a row's state and the bucket of each of its dates, found by a
        // chain of bound comparisons), summed here into the chart's order:
        // open, completed, deleted, then due and completed per bucket and
        // for the span. The separate counts the tiles ran before (2 N + 5
        // a tile) are timed once beside them and checked equal.
        const QString live = XATaskState::live();
        const QString openTask = QStringLiteral(" and ") + XATaskState::open();
        const QString doneTask = QStringLiteral(" and ") + XATaskState::completed();
        const QString actions = QStringLiteral(" and (task_type=0 or task_type='')");
        std::vector<BenchBaselines::RawStatement> statements, separate;
        QList<int> bucketCounts;
        for (const QString &uid : statistics) {
            const auto plan = AIActionMapWidget::statisticsPlan(uid, XAClock::now());
            QStringList from, to;
            std::vector<BenchBaselines::RawStatement> dueSeparate, doneSeparate;
            for (int i = 0; i <= plan.starts.size(); ++i) {
                const bool span = i == plan.starts.size();
                const QString s = XAHelper::qDateTimeToSQLDate(span ? plan.spanStart : plan.starts.at(i));
                const QString e =
                    XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(span ? plan.spanEnd : plan.ends.at(i)));
                from << s;
                to << e;
                dueSeparate.push_back({QStringLiteral("select count(*) from aiitems where ") + live + openTask
                                           + QStringLiteral(" and ((review_dt >= ? and review_dt <= ?) or (end_dt >= ? "
                                                            "and end_dt <= ?))") + actions,
                                       {s, e, s, e}});
                doneSeparate.push_back({QStringLiteral("select count(*) from aiitems where ") + live + doneTask
                                            + QStringLiteral(" and (completed_dt >= ? and completed_dt <= ?)") + actions,
                                        {s, e}});
            }
            const int buckets = plan.starts.size();
            QVariantList values;
            const auto chain = [&](const QString &c) {
                QString out = QStringLiteral("case when ") + c + QStringLiteral(" < ? or ") + c
                    + QStringLiteral(" > ? then null");
                values << from.first() << to.at(buckets - 1);
                for (int i = 0; i < buckets; ++i) {
                    out += QStringLiteral(" when ") + c + QStringLiteral(" < ? then null when ") + c
                        + QStringLiteral(" <= ? then ") + QString::number(i);
                    values << from.at(i) << to.at(i);
                }
                return out + QStringLiteral(" end");
            };
            const QString o = live + openTask + actions, c = live + doneTask + actions;
            // Built one by one: the values follow the placeholders' order.
            const QString reviewIn = chain(QStringLiteral("review_dt"));
            const QString endIn = chain(QStringLiteral("end_dt"));
            const QString doneIn = chain(QStringLiteral("completed_dt"));
            QString sql = QStringLiteral("select coalesce(") + live + openTask + QStringLiteral(", 0), coalesce(") + live
                + doneTask + QStringLiteral(", 0), coalesce(deleted_flag=1, 0), case when ") + o + QStringLiteral(" then ")
                + reviewIn + QStringLiteral(" end, case when ") + o + QStringLiteral(" then ")
                + endIn + QStringLiteral(" end, case when ") + c + QStringLiteral(" then ")
                + doneIn + QStringLiteral(" end, coalesce(") + o
                + QStringLiteral(" and ((review_dt >= ? and review_dt <= ?) or (end_dt >= ? and end_dt <= ?)), 0), "
                                 "coalesce(")
                + c + QStringLiteral(" and completed_dt >= ? and completed_dt <= ?, 0), count(*) from aiitems "
                                     "group by 1, 2, 3, 4, 5, 6, 7, 8");
            values << from.last() << to.last() << from.last() << to.last() << from.last() << to.last();
            statements.push_back({sql, values});
            bucketCounts << buckets;
            separate.push_back({QStringLiteral("select count(*) from aiitems where ") + live + openTask, {}});
            separate.push_back({QStringLiteral("select count(*) from aiitems where ") + live + doneTask, {}});
            separate.push_back({QStringLiteral("select count(*) from aiitems where deleted_flag=1"), {}});
            for (size_t b = 0; b < dueSeparate.size(); ++b) {
                separate.push_back(dueSeparate.at(b));
                separate.push_back(doneSeparate.at(b));
            }
        }
        // The grouped rows of each tile summed into the order of the separate counts.
        const auto chartOrder = [&](const QList<QList<QList<qint64>>> &tiles) {
            QList<int> out;
            for (int t = 0; t < tiles.size(); ++t) {
                const int buckets = bucketCounts.value(t);
                QVector<qint64> due(buckets + 1), done(buckets + 1);
                qint64 open = 0, completed = 0, deleted = 0;
                for (const QList<qint64> &row : tiles.at(t)) {
                    const qint64 n = row.value(8);
                    open += row.value(0) * n;
                    completed += row.value(1) * n;
                    deleted += row.value(2) * n;
                    const qint64 review = row.value(3), end = row.value(4), doneIn = row.value(5);
                    if (review >= 0)
                        due[int(review)] += n;
                    if (end >= 0 && end != review)
                        due[int(end)] += n;
                    if (doneIn >= 0)
                        done[int(doneIn)] += n;
                    due[buckets] += row.value(6) * n;
                    done[buckets] += row.value(7) * n;
                }
                out << int(open) << int(completed) << int(deleted);
                for (int b = 0; b <= buckets; ++b)
                    out << int(due.at(b)) << int(done.at(b));
            }
            return out;
        };
        showList();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        firstListMB = residentMB();
        QElapsedTimer t;
        for (int i = 0; i <= options.runs; ++i) {
            if (i == options.runs) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                listMB = residentMB();
            }
            t.restart();
            const double cpuStart = threadCpuMs();
            scene.dock->reloadItemsBySelection(dashboard, false, 0);
            drawn = waitForFrame(scene.window) && drawn;
            const double firstFrameMs = t.nsecsElapsed() / 1e6;
            // A large library's list tiles are read on a worker: the
            // dashboard is open once their rows are drawn.
            if (map->boards()->dashboard()->listTilesPending()) {
                QElapsedTimer limit;
                limit.start();
                while (map->boards()->dashboard()->listTilesPending() && limit.elapsed() < 120000)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                drawn = !map->boards()->dashboard()->listTilesPending() && waitForFrame(scene.window) && drawn;
            }
            // The statistics tiles' counts come from workers: the dashboard
            // is open once they are shown and drawn.
            if (XAStatisticsCountReader *reader = map->findChild<XAStatisticsCountReader *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (reader->pendingCount() > 0) {
                    QElapsedTimer limit;
                    limit.start();
                    while (reader->pendingCount() > 0 && limit.elapsed() < 120000)
                        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                    if (reader->pendingCount() > 0)
                        drawn = false;
                    drawn = waitForFrame(scene.window) && drawn;
                }
            }
            const double openMs = t.nsecsElapsed() / 1e6;
            const double openCpuMs = threadCpuMs() - cpuStart;
            t.restart();
            const double rawCpuStart = threadCpuMs();
            const QList<int> counts = chartOrder(numberRows(db, statements));
            const double countsMs = t.nsecsElapsed() / 1e6;
            QVector<QStringList> rawRows;
            for (const QString &uid : lists)
                rawRows << rawListTile(db, probe, uid, n);
            const double rawMs = t.nsecsElapsed() / 1e6;
            const double rawCpuMs = threadCpuMs() - rawCpuStart;
            if (i > 0) {
                firstFrame.push_back(firstFrameMs);
                openCpu.push_back(openCpuMs);
                rawCpu.push_back(rawCpuMs);
                open.push_back(openMs);
                raw.push_back(rawMs);
                rawCounts.push_back(countsMs);
            }
            if (i == options.runs) {
                dashboardMB = residentMB();
                if (!separate.empty()) {
                    QElapsedTimer st;
                    st.start();
                    const BenchBaselines::RawResult one = BenchBaselines::runSQLiteC(db, separate, 1);
                    separateMs = st.nsecsElapsed() / 1e6;
                    QList<int> separateCounts;
                    for (const QString &v : one.uids)
                        separateCounts << v.toInt();
                    if (separateCounts != counts) {
                        countsAgree = false;
                        std::printf("  GROUPED COUNTS DIFFER from the separate ones\n");
                    }
                }
                // The view against the raw side: the counts of the charts
                // and the rows of the panels.
                const QList<QQuickItem *> panels = AIActionMapWidgetTestAccess::selection(map)->panelItems();
                int next = 0;
                for (int p = 0; p < panels.size(); ++p) {
                    const QString uid = panels.at(p)->property("uid").toString();
                    if (uid.startsWith(QLatin1String("INTERNAL REVIEW COMPSTATS"))) {
                        QQuickItem *chart = XAQMLHelper::findVisualItem(panels.at(p),
                                                                        QStringLiteral("dashboardGraphCompletionFrame_"));
                        QList<int> shown;
                        if (chart) {
                            shown << chart->property("openTasks").toInt() << chart->property("completedTasks").toInt()
                                  << chart->property("deletedTasks").toInt();
                            const QVariantList due = chart->property("xDueTasks").toList();
                            const QVariantList done = chart->property("xCompletedTasks").toList();
                            for (int b = 0; b < due.size() && b < done.size(); ++b)
                                shown << qRound(due.at(b).toDouble()) << qRound(done.at(b).toDouble());
                            shown << chart->property("targetTimespanOpenTasks").toInt()
                                  << chart->property("targetTimespanCompletedTasks").toInt();
                        }
                        QList<int> expected;
                        for (int k = 0; k < shown.size() && next + k < counts.size(); ++k)
                            expected << counts.at(next + k);
                        next += shown.size();
                        if (!chart || shown != expected) {
                            countsAgree = false;
                            std::printf("  COUNTS DIFFER in %s\n", qPrintable(uid));
                        }
                    } else {
                        const int index = lists.indexOf(uid);
                        const QStringList viewRows = panelRows(panels.at(p));
                        if (index < 0 || viewRows != rawRows.at(index)) {
                            rowsAgree = false;
                            std::printf("  ROWS DIFFER in %s: view %d rows (%d distinct), raw %d rows\n", qPrintable(uid),
                                        viewRows.size(), int(QSet<QString>(viewRows.cbegin(), viewRows.cend()).size()),
                                        index < 0 ? -1 : rawRows.at(index).size());
                        }
                    }
                }
            }
            showList();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        leftMB = residentMB();
    }
    db = QSqlDatabase();
    QSqlDatabase::database(QStringLiteral("MASTER"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    const double o = BenchTiming::median(open), r = BenchTiming::median(raw);
    std::printf("dashboard %6d tasks, %d statistics + %d list tiles: open %8.1f ms, raw tiles %8.1f ms (counts %.1f), "
                "ratio %5.2f%s%s%s\n",
                tasks, int(statistics.size()), int(lists.size()), o, r, BenchTiming::median(rawCounts),
                r > 0 ? o / r : 0.0, rowsAgree ? "" : ", ROWS DIFFER", countsAgree ? "" : ", COUNTS DIFFER",
                drawn ? "" : ", NOT DRAWN");
    // The window thread's own processor time: on a shared machine the wall
    // clock also counts the time the thread waited for a core. (The
    // statistics tiles' counts run on a worker and are not in it.)
    const double oc = BenchTiming::median(openCpu), rc = BenchTiming::median(rawCpu);
    std::printf("dashboard %6d tasks, %d statistics + %d list tiles: window thread's processor time: open %8.1f ms, "
                "raw tiles %8.1f ms, ratio %5.2f\n",
                tasks, int(statistics.size()), int(lists.size()), oc, rc, rc > 0 ? oc / rc : 0.0);
    std::printf("dashboard %6d tasks, %d statistics + %d list tiles: first frame (the window free again) %8.1f ms\n",
                tasks, int(statistics.size()), int(lists.size()), BenchTiming::median(firstFrame));
    if (separateMs >= 0)
        std::printf("dashboard %6d tasks, %d statistics tiles: raw counts one statement a tile %.1f ms, the 2 N + 5 "
                    "separate counts a tile %.1f ms (once)\n",
                    tasks, int(statistics.size()), BenchTiming::median(rawCounts), separateMs);
    std::printf("dashboard %6d tasks, %d statistics + %d list tiles: resident with the list %.0f MB (before the "
                "first dashboard %.0f MB), with the dashboard %.0f MB, on the list again %.0f MB\n",
                tasks, int(statistics.size()), int(lists.size()), listMB, firstListMB, dashboardMB, leftMB);
}

QList<int> numbers(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << part.toInt();
    return out;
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
    QList<int> tasks{10000, 100000};
    const QStringList args = app.arguments();
    // The list tiles alone, without the statistics tiles' dashboard.
    const bool listsOnly = args.contains(QStringLiteral("--lists-only"));
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == "--runs")
            runs = args.at(i + 1).toInt();
        else if (args.at(i) == "--tasks")
            tasks = numbers(args.at(i + 1));
    }
    BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(args, 10000, runs);
    options.runs = runs;
    for (int n : tasks) {
        for (bool statistics : {false, true}) {
            if (statistics && listsOnly)
                continue;
            TestDatabase::closeMaster();
            benchDashboard(options, n, statistics);
        }
    }
    return 0;
}
