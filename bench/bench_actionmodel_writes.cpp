// Times the writes of ActionModel on a copy of a generated database (see
// BenchDatabaseGenerator.h), with a cloud controller attached so that every
// write also queues its dispatch row, and prints medians and ratios:
//
//   edit     setFlagForUID on a model without a loaded list (the write, its
//            change-log and dispatch rows, the reload of an empty view)
//            against one raw SQLite transaction of the same three statements;
//   move     500 tasks re-parented with setSuperUIDForUID (no reload), inside
//            one XADBTransaction, against one raw transaction of the same
//            500 updates and 1000 queue inserts; also without the enclosing
//            transaction (each move its own commit) and as one list write
//            (setReviewDateForUIDList).
//
//   bench_actionmodel_writes [--size N] [--runs N] [--folder DIR]
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/DBHandler.h"
#include "store/XADBTransaction.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A failure is reported on stderr and returned as false, so callers can chain calls with && and
// let the first failure stop the rest.
bool exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "statement failed: %s\n", qPrintable(query.lastError().text()));
    return false;
}

// The raw form of one logged write: data statement, change-log row and
// dispatch row in one transaction.
bool rawLoggedUpdate(QSqlDatabase db, const QString &sql, const QVariantList &values, const QStringList &uids)
{
    if (!db.transaction())
        return false;
    bool ok = true;
    QSqlQuery update(db);
    update.prepare(sql);
    // Values are bound by position, so the caller's list must follow the order of the question
    // marks in sql.
    for (int i = 0; i < values.size(); ++i)
        update.bindValue(i, values.at(i));
    // The data statement runs once, even when uids names 500 tasks. The loop below then adds one
    // change-log and one dispatch row per uid, so a list write of 500 makes 1 + 1000 executions.
    ok = exec(update);
    QSqlQuery log(db);
    log.prepare(QStringLiteral("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)"));
    QSqlQuery dispatch(db);
    dispatch.prepare(QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)"));
    for (const QString &uid : uids) {
        log.bindValue(0, QStringLiteral("UPDATE"));
        log.bindValue(1, QStringLiteral("aiitems"));
        log.bindValue(2, uid);
        log.bindValue(3, XAHelper::sqlDateTimeNowUTC());
        dispatch.bindValue(0, QStringLiteral("UPDATE"));
        dispatch.bindValue(1, QStringLiteral("aiitems"));
        dispatch.bindValue(2, uid);
        // Once anything has failed, the && chain skips the remaining inserts; the loop goes on
        // binding values but executes nothing more.
        ok = ok && exec(log) && exec(dispatch);
    }
    // The comma expression rolls back and yields false, so a failed call leaves no partial data or
    // queue rows. On success the result is that of the commit itself.
    return ok ? db.commit() : (db.rollback(), false);
}

// Raw moves: one update per task, each with its two queue rows, one transaction.
bool rawMoves(QSqlDatabase db, const QStringList &uids, const QString &parent, const QString &project)
{
    if (!db.transaction())
        return false;
    bool ok = true;
    QSqlQuery update(db);
    // The three statements are prepared once and only rebound per task: 500 moves take 1500
    // executions but 3 prepares.
    update.prepare(QStringLiteral("update aiitems set super_uid = ?, aiprojects_uid=?, informonprogress=? where uid=?"));
    QSqlQuery log(db);
    log.prepare(QStringLiteral("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)"));
    QSqlQuery dispatch(db);
    dispatch.prepare(QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)"));
    for (const QString &uid : uids) {
        update.bindValue(0, parent);
        update.bindValue(1, project);
        // A null string variant binds as SQL NULL, so each move also clears informonprogress.
        update.bindValue(2, QVariant(QVariant::String));
        update.bindValue(3, uid);
        log.bindValue(0, QStringLiteral("UPDATE"));
        log.bindValue(1, QStringLiteral("aiitems"));
        log.bindValue(2, uid);
        log.bindValue(3, XAHelper::sqlDateTimeNowUTC());
        dispatch.bindValue(0, QStringLiteral("UPDATE"));
        dispatch.bindValue(1, QStringLiteral("aiitems"));
        dispatch.bindValue(2, uid);
        ok = ok && exec(update) && exec(log) && exec(dispatch);
    }
    return ok ? db.commit() : (db.rollback(), false);
}

// Gives -1 when the count cannot be read. The table name is joined into the text because SQL
// cannot bind an identifier, so pass fixed names only.
int rowCount(QSqlDatabase db, const char *table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("select count(*) from ") + QLatin1String(table)) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 10000, 21);
    const int size = options.size;
    const int runs = options.runs;
    // Set before the model is built, so that code reading XAClock sees the generator's date and
    // not the day of the run.
    XAClock::setFixedNow(BenchDatabase::now());
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("writes"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;

    {
        // The enclosing block ends the life of this handle, and of the queries and model using it,
        // before removeDatabase below. Qt requires that no such user of a connection is left when
        // it is removed.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
        // Declared before the model, which is given its address: locals are destroyed in reverse
        // order, so the controller outlives the model.
        XAPrivateCloudSyncController cloud;
        cloud.setDatabase(db);

        // A model that shows no list: its reloads cost next to nothing.
        ListQuery listQuery;
        listQuery.showRecentlyCompleted = false;
        std::unique_ptr<ActionModel> model(
            new ActionModel(db, listQuery));
        model->setPrivateCloudSyncController(&cloud);

        QStringList tasks;
        {
            // The inner scope destroys the query, so that no select stays open on the connection
            // during the timed writes.
            QSqlQuery query(db);
            query.prepare(QStringLiteral("select uid from aiitems order by id limit 600"));
            if (query.exec()) {
                while (query.next())
                    tasks << query.value(0).toString();
            }
        }
        // 501 is one task to edit plus 500 to move. takeFirst removes the edited task from the
        // list, so it is not among the moved ones; with all 600 read, 99 stay unused.
        if (tasks.size() < 501) {
            std::fprintf(stderr, "too few tasks (%d)\n", int(tasks.size()));
            return 1;
        }
        const QString edited = tasks.takeFirst();
        const QStringList moved = tasks.mid(0, 500);

        std::printf("database: %d tasks, %d runs, synchronous=FULL (WAL)\n", size, runs);
        std::printf("%-44s %10s %10s %7s %9s\n", "operation", "model ms", "raw ms", "ratio", "log rows");

        // --- One edit -------------------------------------------------------------
        int logBefore = rowCount(db, "aisynclog");
        // For the same i the two sides write neighbouring flags: i = 3 sets 3 through the model
        // and 0 through the raw statement.
        const BenchTiming::Pair edit = BenchTiming::timePair(
            runs, [&](int i) { return model->setFlagForUID(edited, i % 4); },
            [&](int i) {
                return rawLoggedUpdate(db, QStringLiteral("update aiitems set flagged=? where uid=?"),
                                       {(i + 1) % 4, edited}, {edited});
            });
        // The divisor takes each side at runs + 1 calls: 21 runs make 44 calls, and one log row
        // per call gives 44 / 44 = 1. The raw side's rows are in the sum too, so this is a
        // whole-number average over both sides, not the model's figure alone.
        const int editRows = (rowCount(db, "aisynclog") - logBefore) / (2 * (runs + 1));
        std::printf("%-44s %10.3f %10.3f %6.2fx %9d\n", "edit: set flag (+ change-log + dispatch)", edit.model,
                    edit.raw, edit.ratio(), editRows);

        // --- A move of 500 tasks ----------------------------------------------------
        // Two new parents, used in turn, so that every run really changes the rows.
        const QString parentA = model->appendRowToCollection(BenchDatabase::bigProjectUID(), "Move target A", "", "",
                                                             "", "", "", "");
        const QString parentB = model->appendRowToCollection(BenchDatabase::bigProjectUID(), "Move target B", "", "",
                                                             "", "", "", "");
        // Each move run rewrites 500 tasks, so fewer are made: 21 runs become 7, and 3 is the
        // least.
        const int moveRuns = qMax(3, runs / 3);
        // Read again after the two targets were appended, so the log rows of their creation do not
        // count as move rows.
        logBefore = rowCount(db, "aisynclog");
        const BenchTiming::Pair move = BenchTiming::timePair(
            moveRuns,
            [&](int i) {
                XADBTransaction transaction(db);
                for (const QString &uid : moved) {
                    // Odd i goes to parentA here and to parentB in the raw moves below, so for one
                    // i the two sides use opposite parents. A failed move leaves before the commit
                    // is reached.
                    if (!model->setSuperUIDForUID(i % 2 ? parentA : parentB, uid, BenchDatabase::bigProjectUID(), true))
                        return false;
                }
                return transaction.commit();
            },
            [&](int i) { return rawMoves(db, moved, i % 2 ? parentB : parentA, BenchDatabase::bigProjectUID()); });
        const int moveRows = (rowCount(db, "aisynclog") - logBefore) / (2 * (moveRuns + 1));
        std::printf("%-44s %10.3f %10.3f %6.2fx %9d\n", "move 500 (setSuperUIDForUID, one transaction)", move.model,
                    move.raw, move.ratio(), moveRows);

        logBefore = rowCount(db, "aisynclog");
        // The same calls as above without the enclosing transaction. There is no raw side, so the
        // rows are divided by 3 only: two runs plus one.
        const double separate = BenchTiming::timeOne(2, [&](int i) {
            for (const QString &uid : moved) {
                if (!model->setSuperUIDForUID(i % 2 ? parentA : parentB, uid, BenchDatabase::bigProjectUID(), true))
                    return false;
            }
            return true;
        });
        std::printf("%-44s %10.3f %10s %7s %9d\n", "move 500, each move its own commit", separate, "-", "-",
                    (rowCount(db, "aisynclog") - logBefore) / 3);

        logBefore = rowCount(db, "aisynclog");
        const BenchTiming::Pair list = BenchTiming::timePair(
            moveRuns,
            [&](int i) { return model->setReviewDateForUIDList(BenchDatabase::now().addDays(i % 5), moved); },
            [&](int i) {
                // Text and value list are built inside the timed call, so the raw time includes
                // composing them. The date fills the first question mark and the 500 uids the
                // others, 501 values in all.
                QString sql = QStringLiteral("update aiitems set review_dt = ? where uid in (");
                QVariantList values;
                // Two days ahead of the model's offset, modulo 5: i = 4 gives 4 days there and 1
                // day here, so the sides never write the same date for one i.
                values << XAHelper::qDateTimeToSQLDate(BenchDatabase::now().addDays((i + 2) % 5));
                for (int k = 0; k < moved.size(); ++k) {
                    sql += k == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
                    values << moved.at(k);
                }
                return rawLoggedUpdate(db, sql + QLatin1Char(')'), values, moved);
            });
        std::printf("%-44s %10.3f %10.3f %6.2fx %9d\n", "review date of 500 (one list write)", list.model, list.raw,
                    list.ratio(),
                    (rowCount(db, "aisynclog") - logBefore) / (2 * (moveRuns + 1)));

        // The model goes while its connection is still open; db.close() closes the connection for
        // every handle that shares it.
        model.reset();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    BenchDatabase::removeWorkingCopy(path);
    return 0;
}
