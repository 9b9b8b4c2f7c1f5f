// Times edits of ActionModel while a list is shown, on working copies of the
// generated databases (see BenchDatabaseGenerator.h), with a cloud
// controller attached so that every write also queues its dispatch row.
//
//   bench_actionmodel_edits [--sizes 10000,100000] [--runs N] [--folder DIR]
//                           [--pragma "cache_size=-65536" ...] [--only edits|moves]
//
// One edit (flag, priority, title, review date, completion) of a task shown
// in the big project and in EVERYTHING, against the raw transaction of the
// same statements (update, change-log row, dispatch row) plus the read of the
// changed row, both through the SQLite C interface on the same connection.
// Then, with the big project shown in manual order, a move of 500 tasks
// under a new parent and a drop of 500 tasks at the front of the level, each
// followed by the list's refresh, against their raw statements plus the C
// read of the list's rows.
//
// After each case the shown rows are compared with a freshly loaded model of
// the same list; the benchmark exits 1 when they differ or a write fails.
#include "BenchBaselines.h"
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

const char *const kColumns =
    "uid, name, type, aiprojects_uid, priority, start_dt, end_dt, completed_dt, flagged, category, task_type, "
    "task_owner, delegatedto, informonprogress, comment, review_dt, consulted, location, url, deleted_flag, repeat, "
    "duration, super_uid, protectionlevel, progresspercent, repeat_super_uid, repeat_dt, kanban_uid";

// A few prepared statements on the connection's own sqlite3 handle, for the
// raw side: the very statements the model's writes run.
class RawWriter
{
public:
    explicit RawWriter(QSqlDatabase db) : _handle(BenchBaselines::handleOf(db)) {}
    ~RawWriter()
    {
        for (auto &s : _statements)
            sqlite3_finalize(s.second);
    }

    bool ok() const { return _handle != nullptr; }

    bool exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(_handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "raw statement failed: %s (%s)\n", error ? error : "?", sql);
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // Runs sql with the values bound as text (a null QVariant as NULL).
    bool run(const QByteArray &sql, const QVariantList &values)
    {
        sqlite3_stmt *stmt = statement(sql);
        if (!stmt)
            return false;
        for (int i = 0; i < values.size(); ++i) {
            if (values.at(i).isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else {
                const QByteArray v = values.at(i).toString().toUtf8();
                sqlite3_bind_text(stmt, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            std::fprintf(stderr, "raw statement failed: %s\n", sqlite3_errmsg(_handle));
            return false;
        }
        return true;
    }

    // One logged task write: the update, its change-log and dispatch rows.
    bool loggedUpdate(const QByteArray &sql, const QVariantList &values, const QString &uid)
    {
        return run(sql, values)
            && run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                   {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid, XAHelper::sqlDateTimeNowUTC()})
            && run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                   {QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid});
    }

    // Reads every column of the task row (the changed row the view shows).
    int readRow(const QString &uid)
    {
        static const QByteArray sql = QByteArray("select ") + kColumns + " from aiitems where uid=?";
        sqlite3_stmt *stmt = statement(sql);
        if (!stmt)
            return -1;
        const QByteArray v = uid.toUtf8();
        sqlite3_bind_text(stmt, 1, v.constData(), v.size(), SQLITE_TRANSIENT);
        int rows = 0;
        qint64 sink = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 28; ++c) {
                if (sqlite3_column_text(stmt, c))
                    sink += sqlite3_column_bytes(stmt, c);
            }
            ++rows;
        }
        sqlite3_reset(stmt);
        Q_UNUSED(sink)
        return rows;
    }

private:
    sqlite3_stmt *statement(const QByteArray &sql)
    {
        for (auto &s : _statements) {
            if (s.first == sql)
                return s.second;
        }
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(_handle, sql.constData(), sql.size(), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw prepare failed: %s\n%s\n", sqlite3_errmsg(_handle), sql.constData());
            return nullptr;
        }
        _statements.emplace_back(sql, stmt);
        return stmt;
    }

    sqlite3 *_handle;
    std::vector<std::pair<QByteArray, sqlite3_stmt *>> _statements;
};

ActionModel *listModel(QSqlDatabase db, const QString &uid, int sortOrder)
{
    ListQuery listQuery;
    listQuery.uid = uid;
    listQuery.sortOrder = sortOrder;
    return new ActionModel(db, listQuery);
}

// Every row of the shown tree, depth first: uid, occurrence and values.
void collectRows(const QAbstractItemModel *model, const QModelIndex &parent, QStringList *rows)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        QString row;
        for (int c = 0; c < model->columnCount(parent); ++c)
            row += model->index(r, c, parent).data().toString() + QLatin1Char('\x1f');
        rows->append(row);
        collectRows(model, model->index(r, 0, parent), rows);
    }
}

int shownRows(const QAbstractItemModel *model)
{
    QStringList rows;
    collectRows(model, QModelIndex(), &rows);
    return rows.size();
}

// Whether the refreshed model shows row for row what a fresh load shows.
bool sameAsFreshLoad(const char *what, QSqlDatabase db, const ActionModel *model, const QString &list, int sortOrder)
{
    std::unique_ptr<ActionModel> fresh(listModel(db, list, sortOrder));
    QStringList shown;
    QStringList loaded;
    collectRows(model, QModelIndex(), &shown);
    collectRows(fresh.get(), QModelIndex(), &loaded);
    if (shown == loaded)
        return true;
    std::fprintf(stderr, "ROWS DIFFER after %s: refreshed %d rows, fresh load %d rows\n", what, int(shown.size()),
                 int(loaded.size()));
    for (int i = 0; i < qMin(shown.size(), loaded.size()); ++i) {
        if (shown.at(i) != loaded.at(i)) {
            std::fprintf(stderr, "  first difference at row %d:\n  %s\n  %s\n", i, qPrintable(shown.at(i)),
                         qPrintable(loaded.at(i)));
            break;
        }
    }
    return false;
}

// A task row in the middle of the list's top level that is a plain stored
// task (no repeat, no subtasks shown), so every edit below applies to it.
QString middleTask(const ActionModel *model)
{
    const int rows = model->rowCount();
    for (int k = 0; k < rows; ++k) {
        const int r = (rows / 2 + k) % rows;
        const QString uid = model->index(r, 2).data().toString();
        if (uid.startsWith(QLatin1String("INTERNAL")) || !model->index(r, 20).data().toString().isEmpty()
            || model->rowCount(model->index(r, 0)) > 0)
            continue;
        return uid;
    }
    return QString();
}

void printRow(int size, const char *list, const char *operation, int rows, const BenchTiming::Pair &t, double target)
{
    const double ratio = t.ratio();
    std::printf("%-7d %-22s %-34s %7d %10.3f %10.3f %7.2fx %5.1fx%s\n", size, list, operation, rows, t.model, t.raw,
                ratio, target, ratio > target ? "  over" : "");
    std::fflush(stdout);
}

struct Edit
{
    const char *name;
    QByteArray sql;  // the raw update, values (new value, uid)
    std::function<bool(ActionModel *, const QString &, int)> model;
    std::function<QVariant(int)> rawValue;
};

std::vector<Edit> edits()
{
    const QDateTime now = BenchDatabase::now();
    auto reviewText = [now](int i) { return XAHelper::qDateTimeToSQLDate(now.addDays(i % 7 + 1)); };
    return {
        {"flag (moves the row)", "update aiitems set flagged=? where uid=?",
         [](ActionModel *m, const QString &uid, int i) { return m->setFlagForUID(uid, i % 4); },
         [](int i) { return QVariant((i + 2) % 4); }},
        {"priority (moves the row)", "update aiitems set priority=? where uid=?",
         [](ActionModel *m, const QString &uid, int i) { return m->setPriorityForUID(uid, i % 5); },
         [](int i) { return QVariant((i + 2) % 5); }},
        {"title (row in place)", "update aiitems set name=? where uid=?",
         [](ActionModel *m, const QString &uid, int i) {
             return m->setValueForUID(uid, QStringLiteral("name"), QStringLiteral("Edited title %1").arg(i));
         },
         [](int i) { return QVariant(QStringLiteral("Raw title %1").arg(i)); }},
        {"review date (row in place)", "update aiitems set review_dt = ? where uid=?",
         [reviewText](ActionModel *m, const QString &uid, int i) { return m->setReviewDateForUID(reviewText(i), uid); },
         [reviewText](int i) { return QVariant(reviewText(i + 3)); }},
        // Completion changes which rows the list shows: the list is reloaded
        // and the difference applied. Done and undone in turn.
        {"complete / reopen (list reload)", "update aiitems set completed_dt=? where uid=?",
         [](ActionModel *m, const QString &uid, int i) {
             return m->setValueForUID(uid, QStringLiteral("completed_dt"),
                                      i % 2 ? QString() : XAHelper::sqlDateTimeNowUTC());
         },
         [](int i) { return i % 2 ? QVariant() : QVariant(XAHelper::sqlDateTimeNowUTC()); }},
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 10000, 7, {10000, 100000});
    XAClock::setFixedNow(BenchDatabase::now());
    bool failed = false;
    // One part alone (for profiling): --only edits or moves.
    const int onlyAt = app.arguments().indexOf(QStringLiteral("--only"));
    const QString only = onlyAt > 0 && onlyAt + 1 < app.arguments().size() ? app.arguments().at(onlyAt + 1) : QString();

    std::printf("median of %d runs each (model and raw alternate); raw = C-interface transaction of the same "
                "statements + C read of the changed rows\n",
                options.runs);
    std::printf("%-7s %-22s %-34s %7s %10s %10s %8s %6s\n", "tasks", "list", "edit", "rows", "model ms", "raw ms",
                "ratio", "target");
    const QList<int> sizes = options.sizes;
    for (int size : sizes) {
        options.size = size;
        const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("edits"));
        if (path.isEmpty() || !BenchDatabase::openMaster(path, options.pragmas))
            return 1;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
            XAPrivateCloudSyncController cloud;
            cloud.setDatabase(db);
            RawWriter raw(db);
            if (!raw.ok())
                return 1;

            // --- One edit with a list shown ----------------------------------------
            struct Shown
            {
                const char *name;
                QString uid;
            };
            const std::vector<Shown> lists = {{"big project", BenchDatabase::bigProjectUID()},
                                              {"everything", QStringLiteral("INTERNAL REVIEW EVERYTHING")}};
            for (const Shown &list : lists) {
                if (only == QLatin1String("moves"))
                    break;
                std::unique_ptr<ActionModel> model(listModel(db, list.uid, 0));
                model->setPrivateCloudSyncController(&cloud);
                const int rows = shownRows(model.get());
                // The model edits one task, the raw side another one of the list.
                const QString edited = middleTask(model.get());
                QString other;
                for (int r = 0; r < model->rowCount() && other.isEmpty(); ++r) {
                    const QString uid = model->index(r, 2).data().toString();
                    if (uid != edited && !uid.startsWith(QLatin1String("INTERNAL"))
                        && model->index(r, 20).data().toString().isEmpty())
                        other = uid;
                }
                if (edited.isEmpty() || other.isEmpty()) {
                    std::fprintf(stderr, "no task to edit in %s\n", list.name);
                    return 1;
                }
                for (const Edit &edit : edits()) {
                    const BenchTiming::Pair t = BenchTiming::timePair(
                        options.runs, [&](int i) { return edit.model(model.get(), edited, i); },
                        [&](int i) {
                            return raw.exec("begin immediate")
                                && raw.loggedUpdate(edit.sql, {edit.rawValue(i), other}, other)
                                && raw.exec("commit") && raw.readRow(other) == 1;
                        },
                        &failed);
                    printRow(size, list.name, edit.name, rows, t, 3.0);
                }
                // Leave both tasks open for the next list.
                model->setValueForUID(edited, QStringLiteral("completed_dt"), QString());
                raw.exec("begin immediate");
                raw.loggedUpdate("update aiitems set completed_dt=? where uid=?", {QVariant(), other}, other);
                raw.exec("commit");
                model->refreshItems();
                if (!sameAsFreshLoad(list.name, db, model.get(), list.uid, 0))
                    failed = true;
            }

            if (only != QLatin1String("edits")) {
                // --- 500 tasks moved and dropped, the big project shown in manual order ---
                const QString big = BenchDatabase::bigProjectUID();
                std::unique_ptr<ActionModel> model(listModel(db, big, 5));
                model->setPrivateCloudSyncController(&cloud);
                QStringList tasks;
                {
                    QSqlQuery query(db);
                    query.prepare(QStringLiteral("select uid from aiitems where aiprojects_uid=? and (super_uid is null or "
                                                 "super_uid='') and (deleted_flag=0 or deleted_flag is null) and "
                                                 "completed_dt is null and repeat is null order by id limit 500"));
                    query.addBindValue(big);
                    if (query.exec()) {
                        while (query.next())
                            tasks << query.value(0).toString();
                    }
                }
                const QString parentA = model->appendRowToCollection(big, "Move target A", "", "", "", "", "", "");
                const QString parentB = model->appendRowToCollection(big, "Move target B", "", "", "", "", "", "");
                model->refreshItems();
                const int moveRuns = qMax(3, options.runs / 2);
                // The raw read of the list after the change: the level's rows and their order rows.
                const QByteArray listRead = QByteArray("select ") + kColumns
                    + " , (select sorting from aiitemsorting aso where aso.aitype='P' and aso.aiprojects_uid=ai.aiprojects_uid "
                      "and aso.itemuid=ai.uid) from aiitems ai where aiprojects_uid=? and (deleted_flag=0 or deleted_flag is "
                      "null) and completed_dt is null";
                auto rawListRead = [&]() {
                    const BenchBaselines::RawResult r =
                        BenchBaselines::runSQLiteC(db, {{QString::fromUtf8(listRead), {big}}}, 29);
                    return r.rows > 0;
                };
                const int shown = shownRows(model.get());

                const std::function<bool(int)> modelMove = [&](int i) {
                        XADBTransaction transaction(db);
                        for (const QString &uid : qAsConst(tasks)) {
                            if (!model->setSuperUIDForUID(i % 2 ? parentA : parentB, uid, big, true))
                                return false;
                        }
                        if (!transaction.commit())
                            return false;
                        model->refreshItems();
                        return true;
                    };
                const BenchTiming::Pair move = BenchTiming::timePair(
                    moveRuns, modelMove,
                    [&](int i) {
                        if (!raw.exec("begin immediate"))
                            return false;
                        for (const QString &uid : qAsConst(tasks)) {
                            if (!raw.loggedUpdate("update aiitems set super_uid = ?, aiprojects_uid=?, informonprogress=? "
                                                  "where uid=?",
                                                  {i % 2 ? parentB : parentA, big, QVariant(), uid}, uid))
                                return false;
                        }
                        return raw.exec("commit") && rawListRead();
                    },
                    &failed);
                printRow(size, "big project, manual", "move 500 under a task + refresh", shown, move, 3.0);
                // The raw runs change the same rows: the check follows one more model run.
                if (!modelMove(moveRuns + 1) || !sameAsFreshLoad("move 500", db, model.get(), big, 5))
                    failed = true;

                // Back to the top level, then the drop: the 500 tasks put at the front of the level.
                {
                    XADBTransaction transaction(db);
                    for (const QString &uid : qAsConst(tasks))
                        model->setSuperUIDForUID(QString(), uid, big, true);
                    transaction.commit();
                }
                model->refreshItems();
                QStringList level;
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QString uid = model->index(r, 2).data().toString();
                    if (!uid.startsWith(QLatin1String("INTERNAL")))
                        level << uid;
                }
                const std::function<bool(int)> modelDrop = [&](int i) {
                        // Even runs drop the 500 at the front, odd ones at the end.
                        QStringList dropped = tasks;
                        if (i % 2)
                            std::reverse(dropped.begin(), dropped.end());
                        XADBTransaction transaction(db);
                        const bool ok = model->removeManualSortingForTasksIn(QStringLiteral("P"), big, QString(), QString(),
                                                                             QString(), QString())
                            && model->saveManualSortOrderForTasksIn(QStringLiteral("P"), big, QString(), QString(), dropped,
                                                                    level.first(), 0)
                            && transaction.commit();
                        model->refreshItems();
                        return ok;
                    };
                const BenchTiming::Pair drop = BenchTiming::timePair(
                    moveRuns, modelDrop,
                    [&](int i) {
                        // The level renumbered: its order rows removed (each with its change rows), one
                        // row per task written again.
                        if (!raw.exec("begin immediate"))
                            return false;
                        const BenchBaselines::RawResult old = BenchBaselines::runSQLiteC(
                            db, {{QStringLiteral("select uid from aiitemsorting where aitype='P' and aiprojects_uid=? and "
                                                 "(super_uid is null or super_uid='')"), {big}}}, 1);
                        if (!raw.run("delete from aiitemsorting where aitype='P' and aiprojects_uid=? and (super_uid is "
                                     "null or super_uid='')", {big}))
                            return false;
                        for (const QString &row : old.uids) {
                            if (!raw.run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                                         {QStringLiteral("DELETE"), QStringLiteral("aiitemsorting"), row,
                                          XAHelper::sqlDateTimeNowUTC()})
                                || !raw.run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                                            {QStringLiteral("DELETE"), QStringLiteral("aiitemsorting"), row}))
                                return false;
                        }
                        int n = 0;
                        QStringList order = tasks;
                        if (i % 2)
                            std::reverse(order.begin(), order.end());
                        for (const QString &uid : qAsConst(level)) {
                            if (!tasks.contains(uid))
                                order << uid;
                        }
                        for (const QString &uid : qAsConst(order)) {
                            const QString row = XAHelper::createNewUID(QString());
                            if (!raw.run("insert or replace into aiitemsorting(uid, AITYPE, aiprojects_uid, AI_FROM, "
                                         "AI_TILL, super_uid, itemuid, sorting) values (?, 'P', ?, ?, ?, '', ?, ?)",
                                         {row, big, QVariant(), QVariant(), uid, n++})
                                || !raw.run("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)",
                                            {QStringLiteral("INSERT"), QStringLiteral("aiitemsorting"), row,
                                             XAHelper::sqlDateTimeNowUTC()})
                                || !raw.run("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)",
                                            {QStringLiteral("INSERT"), QStringLiteral("aiitemsorting"), row}))
                                return false;
                        }
                        return raw.exec("commit") && rawListRead();
                    },
                    &failed);
                printRow(size, "big project, manual", "drop 500 at the front + refresh", shown, drop, 3.0);
                if (!modelDrop(moveRuns + 1) || !sameAsFreshLoad("drop 500", db, model.get(), big, 5))
                    failed = true;

                model.reset();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
        BenchDatabase::removeWorkingCopy(path);
    }
    if (failed)
        std::fprintf(stderr, "FAILED: a write failed or the refreshed rows differ from a fresh load (see above)\n");
    return failed ? 1 : 0;
}
