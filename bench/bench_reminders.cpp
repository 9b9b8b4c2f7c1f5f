// Times the reminder registration (XALoadRemindersFromDatabase::
// registerNotifications: today's review list loaded by the task model, the
// reminder queue built and the timer armed) against the raw statement that
// reads today's open tasks with a review, start or due date today, on
// generated databases of 10 k and 100 k tasks, and prints the ratios.
//
//   bench_reminders [--sizes 10000,100000] [--runs N] [--folder DIR] [--regenerate]
#include "BenchBaselines.h"
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "ui/XALoadRemindersFromDatabase.h"

#include <QApplication>
#include <QSqlDatabase>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
std::vector<BenchBaselines::RawStatement> todayStatement()
{
    const QDate today = BenchDatabase::now().date();
    const QString from = XAHelper::qDateTimeToSQLDate(QDateTime(today, QTime(0, 0), Qt::LocalTime));
    const QString till = XAHelper::qDateTimeToSQLDate(QDateTime(today, QTime(23, 59), Qt::LocalTime));
    const QString sql = QStringLiteral(
        "select uid, name, aiprojects_uid, comment, review_dt, start_dt, end_dt, repeat_dt from aiitems "
        "where coalesce(deleted_flag, 0) = 0 and coalesce(completed_dt, '') = '' and coalesce(protectionlevel, 0) <= 0 "
        "and ((review_dt >= ? and review_dt <= ?) or (start_dt >= ? and start_dt <= ?) "
        "or (end_dt >= ? and end_dt <= ?)) order by review_dt");
    return {{sql, {from, till, from, till, from, till}}};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchDatabase::RunOptions options =
        BenchDatabase::parseRunOptions(app.arguments(), 10000, 0, {10000, 100000});
    XAClock::setFixedNow(BenchDatabase::now());

    std::printf("%-7s %8s %8s %11s %9s %9s\n", "tasks", "queue", "raw rows", "register ms", "raw ms", "reg/raw");
    for (int size : options.sizes) {
        const QString path = BenchDatabase::ensure(size, options.folder, options.regenerate);
        if (path.isEmpty() || !BenchDatabase::openMaster(path, options.pragmas)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(BenchDatabase::pathForSize(size, options.folder)));
            return 1;
        }
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
            const auto raw = todayStatement();
            const int n = options.runs > 0 ? options.runs : (size >= 100000 ? 7 : 21);
            XALoadRemindersFromDatabase reminders;
            BenchBaselines::RawResult rawResult;
            // Registration and baseline alternate; the first round warms up.
            const BenchTiming::Pair t = BenchTiming::timePair(
                n, [&](int) { reminders.registerNotifications(); return true; },
                [&](int) {
                    rawResult = BenchBaselines::runQSqlQuery(db, raw, 8);
                    return rawResult.rows >= 0;
                });
            std::printf("%-7d %8d %8d %11.2f %9.2f %9.2f\n", size, int(reminders.queue().size()), rawResult.rows,
                        t.model, t.raw, t.ratio());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    }
    return 0;
}
