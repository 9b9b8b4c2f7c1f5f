// Times one manual-order drop of the task model: a task of a project level
// dragged from the end of the level to its front, as the map view does it
// (the level's order rows removed, then the level renumbered with the task
// put in place), in one transaction, on levels of 50, 500 and 2,000 tasks
// that already have an order. Prints the median and best time and the
// change-log (and, with a cloud controller, dispatch) rows one drop writes.
//
//   bench_actionmodel_order [--sizes 50,500,2000] [--runs N]
//
// The database is a temporary file, removed at the end.
#include "BenchTiming.h"

#include "core/XAClock.h"
#include "models/ActionModel.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kProject = QStringLiteral("P-BENCH");

bool exec(QSqlDatabase db, const QString &sql, const QVariantList &values = QVariantList())
{
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        std::fprintf(stderr, "prepare failed: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

int count(QSqlDatabase db, const QString &table)
{
    QSqlQuery query(db);
    // table is one of the fixed names of this file.
    if (!query.exec(QStringLiteral("select count(*) from ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

QString taskUID(int n)
{
    return QStringLiteral("T-%1").arg(n, 5, 10, QLatin1Char('0'));
}

// A project whose top level holds `tasks` tasks with an order row each.
bool fill(QSqlDatabase db, int tasks)
{
    XADBTransaction transaction(db);
    if (!exec(db, QStringLiteral("delete from aiitems")) || !exec(db, QStringLiteral("delete from aiitemsorting"))
        || !exec(db, QStringLiteral("delete from aiprojects where uid=?"), {kProject})
        || !exec(db, QStringLiteral("insert into aiprojects (uid, name) values (?, 'Bench')"), {kProject}))
        return false;
    QSqlQuery task(db);
    task.prepare(QStringLiteral("insert into aiitems (uid, aiprojects_uid, name, created_dt) values (?, ?, ?, "
                                "'2024-03-01 09:00:00 +0000')"));
    QSqlQuery order(db);
    order.prepare(QStringLiteral("insert into aiitemsorting (uid, AITYPE, aiprojects_uid, super_uid, itemuid, sorting) "
                                 "values (?, 'P', ?, '', ?, ?)"));
    for (int i = 0; i < tasks; ++i) {
        task.bindValue(0, taskUID(i));
        task.bindValue(1, kProject);
        task.bindValue(2, QStringLiteral("Task %1").arg(i));
        order.bindValue(0, QStringLiteral("O-") + taskUID(i));
        order.bindValue(1, kProject);
        order.bindValue(2, taskUID(i));
        order.bindValue(3, i);
        if (!task.exec() || !order.exec())
            return false;
    }
    return transaction.commit();
}

struct Result
{
    double medianMs = 0;
    double bestMs = 0;
    int logRows = 0;
    int dispatchRows = 0;
    bool ok = true;
};

Result run(QSqlDatabase db, int tasks, int runs, bool withCloud)
{
    Result result;
    if (!fill(db, tasks)) {
        result.ok = false;
        return result;
    }
    // The project list in manual order, as the map view shows it.
    ListQuery listQuery;
    listQuery.uid = kProject;
    listQuery.sortOrder = 5;
    listQuery.showRecentlyCompleted = false;
    ActionModel model(db, listQuery);
    XAPrivateCloudSyncController cloud;
    if (withCloud)
        model.setPrivateCloudSyncController(&cloud);

    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        // Each run drags the level's current last task to its front.
        const QString dragged = model.index(model.rowCount() - 1, 2).data().toString();
        const QString first = model.index(0, 2).data().toString();
        const int logBefore = count(db, QStringLiteral("aisynclog"));
        const int dispatchBefore = count(db, QStringLiteral("aisyncdispatch"));

        QElapsedTimer timer;
        timer.start();
        {
            XADBTransaction drop(db);
            const bool ok = model.removeManualSortingForTasksIn(QStringLiteral("P"), kProject, QString(), QString(),
                                                                QString(), dragged)
                && model.saveManualSortOrderForTasksIn(QStringLiteral("P"), kProject, QString(), QString(), {dragged},
                                                       first, 0)
                && drop.commit();
            result.ok = result.ok && ok;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);

        result.logRows = count(db, QStringLiteral("aisynclog")) - logBefore;
        result.dispatchRows = count(db, QStringLiteral("aisyncdispatch")) - dispatchBefore;
        model.reloadItems(); // not timed: the list shows the new order
        if (model.index(0, 2).data().toString() != dragged)
            result.ok = false;
    }
    result.medianMs = BenchTiming::median(times);
    result.bestMs = *std::min_element(times.begin(), times.end());
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes = {50, 500, 2000};
    int runs = 9;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &s : args.at(++i).split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = std::max(1, args.at(++i).toInt());
        }
    }

    XAClock::setFixedNow(QDateTime(QDate(2024, 3, 13), QTime(10, 0), Qt::LocalTime));
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    int status = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
        db.setDatabaseName(folder.filePath(QStringLiteral("bench-order.qdb")));
        if (!db.open()) {
            std::fprintf(stderr, "cannot open the database\n");
            return 1;
        }
        DBHandler::prepareSQLiteConnection(db);
        DBHandler handler;
        handler.createSQLiteTablesOnConnection(db);
        handler.preloadTablesOnConnection(db);
        DBHandler::createLookupIndexesOnConnection(db);

        std::printf("manual-order drop (last task of a level to its front), %d runs each\n", runs);
        std::printf("%8s  %-10s %10s %10s %10s %10s\n", "tasks", "dispatch", "median ms", "best ms", "log rows",
                    "queue rows");
        for (int tasks : sizes) {
            for (bool withCloud : {false, true}) {
                const Result r = run(db, tasks, runs, withCloud);
                std::printf("%8d  %-10s %10.2f %10.2f %10d %10d%s\n", tasks, withCloud ? "yes" : "no", r.medianMs,
                            r.bestMs, r.logRows, r.dispatchRows, r.ok ? "" : "  FAILED");
                if (!r.ok)
                    status = 1;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    return status;
}
