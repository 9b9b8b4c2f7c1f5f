// Times ActivityModel::reloadItems() over 1,000,000 change-log rows (nine
// task changes for each change of another table) against the bare select of
// the same 40 rows with the task names. Prints the medians and the ratio
// (target: at most 2 times the bare select).
//
//   bench_activitymodel [--runs N] [--rows N]
//
// Works on a fresh database in a temporary home.
#include "BenchBaselines.h"
#include "BenchTiming.h"

#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "models/ActivityModel.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

bool fill(QSqlDatabase db, int rows)
{
    QSqlQuery clear(db);
    // Empties the log first, so that the rows inserted below are the ones measured.
    clear.exec(QStringLiteral("delete from aisynclog"));
    // One transaction spans all inserts; a commit per row would make filling a million rows far
    // slower.
    db.transaction();
    QSqlQuery task(db);
    task.prepare(QStringLiteral("insert into aiitems (uid, name) values (?, ?)"));
    for (int t = 0; t < 10000; ++t) {
        task.addBindValue(QStringLiteral("task%1").arg(t));
        task.addBindValue(QStringLiteral("Task %1").arg(t));
        task.exec();
    }
    QSqlQuery log(db);
    log.prepare(QStringLiteral("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)"));
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < rows; ++i) {
        log.addBindValue(QStringLiteral("UPDATE"));
        log.addBindValue(i % 10 == 0 ? QStringLiteral("aiprojects") : QStringLiteral("aiitems"));
        // Every uid has a task, as both ranges end at 9999. Since 10000 is a multiple of 10, uids
        // divisible by 10 fall on the aiprojects rows only, and the aiitems rows use the other
        // 9000 tasks.
        log.addBindValue(QStringLiteral("task%1").arg(i % 10000));
        // Steps of 7 seconds give each row its own time, so the newest 40 are unambiguous. The
        // fixed-width text sorts in time order: row 999999 is 2020-03-22 00:26:33.
        log.addBindValue(start.addSecs(i * 7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
        if (!log.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(log.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QCoreApplication app(argc, argv);
    TestEnvironment::afterApplication();
    int runs = 9;
    int rows = 1000000;
    for (int i = 1; i < argc; ++i) {
        // A flag without a value after it is ignored, and text that is no number becomes 0 and is
        // raised to 1.
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, QByteArray(argv[++i]).toInt());
        else if (QByteArray(argv[i]) == "--rows" && i + 1 < argc)
            rows = std::max(1, QByteArray(argv[++i]).toInt());
    }
    QSqlDatabase db = TestDatabase::openFreshMaster();
    if (!db.isOpen() || !fill(db, rows)) {
        std::fprintf(stderr, "no database\n");
        return 1;
    }
    ActivityModel model(db);
    int shown = 0;
    int rawRows = 0;
    // Both callbacks report success only for a full list. The raw side needs 40 aiitems rows,
    // which takes at least --rows 45: rows 0 to 44 hold 5 aiprojects rows and 40 aiitems rows.
    const BenchTiming::Pair t = BenchTiming::timePair(
        runs,
        [&](int) {
            model.reloadItems();
            shown = model.rowCount();
            return shown == ActivityModel::maximumRows;
        },
        [&](int) {
            // With the default million rows, the 40 wanted rows lie within the newest 44 log rows,
            // 4 of which are aiprojects rows.
            rawRows = BenchBaselines::readEveryColumn(
                db, {{QStringLiteral("select uid, changetype, tablename, dts, (select name from aiitems tt "
                                     "where tt.uid = ais.uid) from aisynclog ais where tablename = 'aiitems' "
                                     "order by dts desc limit 40"),
                      {}}});
            return rawRows == 40;
        });
    std::printf("%-44s %10s %10s %7s\n", "case", "model ms", "raw ms", "ratio");
    std::printf("%-44s %10.2f %10.2f %6.2fx  (%d rows, raw %d)\n",
                qPrintable(QStringLiteral("ActivityModel::reloadItems, %1 log rows").arg(rows)), t.model, t.raw,
                t.ratio(), shown, rawRows);
    return 0;
}
