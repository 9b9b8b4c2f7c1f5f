// Times the filter bar's two counter reloads of the work area on a copy of
// a generated database (see BenchDatabaseGenerator.h), at 10 k and 100 k
// tasks:
//   calendar  reloadCalendarBarCounters: the date buttons (Month, Week,
//             Overdue, Upcoming and 15 days), three counters each;
//   duration  reloadDurationBarCounters: the duration buttons;
// each beside the same count statements run raw through the SQLite C
// interface on the same connection. The ratio is the reload's median time
// over the raw statements' median time in the same run; the sums of the
// counts must agree.
//
//   bench_filterbar [--sizes 10000,100000] [--runs 21] [--folder DIR]
#include "BenchBaselines.h"
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"
#include "TestEnvironment.h"

#include "controllers/tasklist/AIActionDockWidget.h"
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
#include "store/XATaskState.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// For each database size, opens a working copy as the MASTER connection, builds the dock on it and
// takes the two bar lists from its map widget. The buttons' own ranges are turned into bound count
// statements, so both sides answer the same questions. Each reload is timed before its raw
// statements, and then the counters left on the buttons are summed and compared with the raw
// counts. A mismatch is remembered to the end and changes the exit code, while the remaining rows
// are still measured.
QString countPrefix()
{
    return QStringLiteral("select count(*) from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
        + XATaskState::live();
}

// The statements the date buttons count with: three per button.
std::vector<BenchBaselines::RawStatement> calendarStatements(const CalendarBarList *list)
{
    std::vector<BenchBaselines::RawStatement> out;
    for (const CalendarBarObject *bar : list->bars()) {
        // A button without a full range adds no statement, yet sumOfCounters still adds its
        // counters, so the sums agree only while those are zero.
        if (!bar->start().isValid() || !bar->end().isValid())
            continue;
        const QString from = XAHelper::qDateTimeToSQLDate(bar->start());
        // The button's end is inclusive and the statement's upper bound exclusive, hence the extra
        // second: an end of 23:59:59 gives a bound of 00:00:00 the next day, and a task in that
        // last second still counts.
        const QString till = XAHelper::qDateTimeToSQLDate(bar->end().addSecs(1));
        for (const char *field : {"review_dt", "start_dt", "end_dt"}) {
            const QString column = QLatin1String(field);
            // A placeholder can stand for a value but not for a column name, so the column is
            // joined into the text from the fixed list above and only the dates are bound.
            out.push_back({countPrefix() + QStringLiteral(" and (") + column + QStringLiteral(" >= ? and ") + column
                               + QStringLiteral(" < ? )"),
                           {from, till}});
        }
    }
    return out;
}

std::vector<BenchBaselines::RawStatement> durationStatements(const CalendarBarList *list)
{
    std::vector<BenchBaselines::RawStatement> out;
    for (const CalendarBarObject *bar : list->bars()) {
        if (bar->duration() < 1)
            continue;
        // Both bounds are inclusive here, unlike the date ranges, so durationEnd is passed
        // unchanged.
        out.push_back({countPrefix() + QStringLiteral(" and ( duration >= ? and duration <= ? )"),
                       {bar->duration(), bar->durationEnd()}});
    }
    return out;
}

int sumOfCounts(const BenchBaselines::RawResult &result)
{
    int sum = 0;
    for (const QString &count : result.uids)
        sum += count.toInt();
    return sum;
}

int sumOfCounters(const CalendarBarList *list)
{
    int sum = 0;
    // A task whose start and due dates both fall in one button's range adds two to this sum; the
    // raw statements count it twice as well, so the totals stay comparable.
    for (const CalendarBarObject *bar : list->bars())
        sum += bar->counter() + bar->leftCounter() + bar->rightCounter();
    return sum;
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    BenchDatabase::RunOptions options =
        BenchDatabase::parseRunOptions(app.arguments(), 10000, 21, QList<int>{10000, 100000});
    // Set before the dock is built, so that code reading XAClock sees the generated data's time
    // instead of today's.
    XAClock::setFixedNow(BenchDatabase::now());
    std::printf("%-9s %-9s %8s %12s %12s %8s %8s\n", "tasks", "bar", "counts", "reload ms", "raw ms", "ratio", "sum");
    bool agree = true;
    for (int size : options.sizes) {
        options.size = size;
        const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("filterbar"));
        if (path.isEmpty() || !BenchDatabase::openMaster(path, options.pragmas))
            return 1;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
            auto *dock = new AIActionDockWidget(db);
            AIActionMapWidget *map = dock->mapWidget();
            dock->reloadItemsBySelection(QStringLiteral("INTERNAL REVIEW NEXT STEPS"), true, 0);
            const CalendarBarList *days = map->calendarBarList();
            const CalendarBarList *durations = map->durationBarList();
            if (!days || !durations) {
                std::fprintf(stderr, "no bar lists\n");
                return 1;
            }
            const auto rows = [&](const char *name, const CalendarBarList *list,
                                  const std::vector<BenchBaselines::RawStatement> &statements,
                                  const std::function<void()> &reload) {
                BenchBaselines::RawResult raw;
                const double reloadMs = BenchTiming::timeOne(options.runs, reload);
                // Each run overwrites raw, so the comparison below uses the last run's result.
                const double rawMs = BenchTiming::timeOne(options.runs, [&] { raw = BenchBaselines::runSQLiteC(db, statements, 1); });
                const int counters = sumOfCounters(list);
                const int counts = sumOfCounts(raw);
                if (raw.rows < 0 || counters != counts) {
                    std::fprintf(stderr, "%s: the bar counts %d, the raw statements %d\n", name, counters, counts);
                    agree = false;
                }
                // The floor of 0.001 ms avoids dividing by zero: 0.5 ms against a raw time of 0
                // prints a ratio of 500.00.
                std::printf("%-9d %-9s %8d %12.3f %12.3f %8.2f %8d\n", size, name, int(statements.size()), reloadMs,
                            rawMs, reloadMs / qMax(0.001, rawMs), counters);
            };
            // The statements are built as an argument, before any timing starts, from the ranges
            // the buttons hold before the reload.
            rows("calendar", days, calendarStatements(days), [&] { map->reloadCalendarBarCounters(); });
            rows("duration", durations, durationStatements(durations), [&] { map->reloadDurationBarCounters(); });
            // The dock was given this connection, so it goes before the close; the block then ends
            // db's own life, because Qt warns of a connection still in use if removeDatabase runs
            // while a handle exists.
            delete dock;
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
        BenchDatabase::removeWorkingCopy(path);
    }
    // Exit code 2 means the counts differed or a raw run reported negative rows; 1 means the setup
    // failed.
    return agree ? 0 : 2;
}
