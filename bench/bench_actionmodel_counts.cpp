// Times the counters of ActionModel on a copy of a generated database (see
// BenchDatabaseGenerator.h) in which exactly 200 open tasks repeat (daily,
// every third day, weekly on two days, every other week, monthly, yearly;
// a quarter of them with a stored instance for today):
//
//   badge    getCountForModel for today (with the repeat occurrences) and
//            for the overdue tasks, next to loading the same lists (the
//            count and the list's top-level rows are printed side by side);
//   calendar a full calendar-bar fill: 42 days x 3 counters
//            (getItemCountForTimespan on review_dt, start_dt, end_dt);
//   duration a duration-bar fill (8 entries, getItemCountForDuration).
//
//   bench_actionmodel_counts [--size N] [--runs N] [--folder DIR]
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "ui/CalendarBarList.h"
#include "ui/CalendarBarObject.h"
#include "store/DBHandler.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

QDateTime localAt(const QDate &day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute), Qt::LocalTime);
}

// Exactly 200 open repeating tasks with their spans around today.
void prepareRepeats(QSqlDatabase db)
{
    QSqlQuery(db).exec(QStringLiteral("update aiitems set repeat=NULL"));
    const QStringList rules = {"d01", "d03", "w01:0100100", "w02:1000000", "m01:0:14", "y01:1:08:01"};
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into aiitems (uid, aiprojects_uid, name, repeat, start_dt, review_dt, "
                                  "repeat_super_uid, repeat_dt, super_uid, created_dt) values (?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?)"));
    const QDate today = BenchDatabase::now().date();
    db.transaction();
    for (int i = 0; i < 200; ++i) {
        const QString uid = QStringLiteral("bench-repeat-%1").arg(i);
        const QDateTime start = localAt(today.addDays(-(i * 2)), 8 + i % 10, 0);
        insert.bindValue(0, uid);
        insert.bindValue(1, BenchDatabase::bigProjectUID());
        insert.bindValue(2, QStringLiteral("repeating %1").arg(i));
        insert.bindValue(3, rules.at(i % rules.size()));
        insert.bindValue(4, XAHelper::qDateTimeToSQLDate(start));
        insert.bindValue(5, i % 7 == 0 ? QVariant(XAHelper::qDateTimeToSQLDate(localAt(today, 16, 0)))
                                       : QVariant(QVariant::String));
        insert.bindValue(6, QVariant(QVariant::String));
        insert.bindValue(7, QVariant(QVariant::String));
        insert.bindValue(8, QVariant(QVariant::String));
        insert.bindValue(9, XAHelper::sqlDateTimeNowUTC());
        insert.exec();
        // A stored instance for today's occurrence of every fourth daily task.
        if (i % 4 == 0 && rules.at(i % rules.size()) == QLatin1String("d01")) {
            const QString occurrence = XAHelper::qDateTimeToSQLDate(localAt(today, start.time().hour(), 0));
            insert.bindValue(0, uid + QStringLiteral("-today"));
            insert.bindValue(3, QVariant(QVariant::String));
            insert.bindValue(4, QVariant(QVariant::String));
            insert.bindValue(5, occurrence);
            insert.bindValue(6, uid);
            insert.bindValue(7, occurrence);
            insert.bindValue(8, uid);
            insert.exec();
        }
    }
    db.commit();
}

int topLevelRows(const ActionModel &model)
{
    int rows = 0;
    for (int r = 0; r < model.rowCount(); ++r) {
        if (!model.index(r, 2).data().toString().startsWith(QLatin1String("INTERNAL")))
            ++rows;
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options = BenchDatabase::parseRunOptions(app.arguments(), 10000, 21);
    const int size = options.size;
    const int runs = options.runs;
    XAClock::setFixedNow(BenchDatabase::now());
    const QString path = BenchDatabase::freshWorkingCopy(options, QStringLiteral("counts"));
    if (path.isEmpty() || !BenchDatabase::openMaster(path))
        return 1;

    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
        prepareRepeats(db);

        const QDate today = BenchDatabase::now().date();
        const QDateTime dayStart = localAt(today, 0, 0);
        const QDateTime dayEnd = localAt(today, 23, 59);
        const QString nextSteps = QStringLiteral("INTERNAL REVIEW NEXT STEPS");
        // The badge's own model shows no list.
        ListQuery badge;
        badge.showRecentlyCompleted = false;
        std::unique_ptr<ActionModel> counter(new ActionModel(db, badge));
        const auto listOf = [&](const QDateTime &from, const QDateTime &till) {
            ListQuery listQuery;
            listQuery.uid = nextSteps;
            listQuery.startDate = from;
            listQuery.endDate = till;
            listQuery.showRecentlyCompleted = false;
            return std::unique_ptr<ActionModel>(new ActionModel(db, listQuery));
        };

        int todayCount = 0;
        int overdueCount = 0;
        ListQuery todayQuery;
        todayQuery.uid = nextSteps;
        todayQuery.startDate = dayStart;
        todayQuery.endDate = dayEnd;
        ListQuery overdueQuery;
        overdueQuery.uid = nextSteps;
        overdueQuery.endDate = dayStart;
        const double todayMs = BenchTiming::timeOne(runs, [&] { todayCount = counter->getCountForModel(todayQuery); });
        const double overdueMs =
            BenchTiming::timeOne(runs, [&] { overdueCount = counter->getCountForModel(overdueQuery); });
        int todayRows = 0;
        int overdueRows = 0;
        const double todayListMs = BenchTiming::timeOne(qMax(3, runs / 3), [&] { todayRows = topLevelRows(*listOf(dayStart, dayEnd)); });
        const double overdueListMs =
            BenchTiming::timeOne(qMax(3, runs / 3), [&] { overdueRows = topLevelRows(*listOf(QDateTime(), dayStart)); });

        // The calendar bar of a month view: 42 days, three counters each.
        const QDate gridStart = today.addDays(-today.day() + 1).addDays(-7);
        int calendarTotal = 0;
        const double calendarMs = BenchTiming::timeOne(runs, [&] {
            calendarTotal = 0;
            for (int d = 0; d < 42; ++d) {
                const QDateTime from = localAt(gridStart.addDays(d), 0, 0);
                const QDateTime till = localAt(gridStart.addDays(d + 1), 0, 0);
                for (const char *field : {"review_dt", "start_dt", "end_dt"})
                    calendarTotal += counter->getItemCountForTimespan(QLatin1String(field), from, till);
            }
        });
        // The date buttons of the filter bar (19 spans): their three date
        // counters, then the same with the repeating tasks' days.
        const CalendarBarList buttons(0, BenchDatabase::now());
        // A button fill on a list's model; the first one after a load walks
        // the repeating tasks, the later ones (after writes) reuse the walks.
        const auto fillButtons = [&](bool repeatDays, ActionModel *model) {
            int total = 0;
            QList<QPair<QDateTime, QDateTime>> spans;
            for (CalendarBarObject *bar : buttons.bars()) {
                const QDateTime end = XADayWindow::endExclusive(bar->end());
                for (const char *field : {"review_dt", "start_dt", "end_dt"})
                    total += model->getItemCountForTimespan(QLatin1String(field), bar->start(), end);
                spans << qMakePair(bar->start(), bar->end());
            }
            if (repeatDays) {
                // The rows of each button's list, repeating tasks' rows included.
                ListQuery list;
                list.uid = nextSteps;
                for (int rows : model->getCountsForWindows(list, spans))
                    total += rows;
            }
            return total;
        };
        int buttonsTotal = 0;
        int buttonsRepeatTotal = 0;
        double buttonsMs = 0;
        double buttonsFirstMs = 0;
        double buttonsRepeatMs = 0;
        // Interleaved, so that all see the same machine load.
        for (int round = 0; round < 3; ++round) {
            buttonsMs += BenchTiming::timeOne(runs, [&] { buttonsTotal = fillButtons(false, counter.get()); }) / 3;
            buttonsFirstMs += BenchTiming::timeOne(runs, [&] {
                std::unique_ptr<ActionModel> fresh(new ActionModel(db, badge));
                buttonsRepeatTotal = fillButtons(true, fresh.get());
            }) / 3;
            buttonsRepeatMs += BenchTiming::timeOne(runs, [&] { buttonsRepeatTotal = fillButtons(true, counter.get()); }) / 3;
        }
        const int durations[] = {15, 30, 60, 120, 240, 480, 960, 1920};
        int durationTotal = 0;
        const double durationMs = BenchTiming::timeOne(runs, [&] {
            durationTotal = 0;
            int previous = 0;
            for (int d : durations) {
                durationTotal += counter->getItemCountForDuration(previous, d);
                previous = d;
            }
        });

        std::printf("database: %d tasks + 200 repeating, %d runs\n", size, runs);
        std::printf("%-48s %10s %8s %10s\n", "operation", "median ms", "count", "list rows");
        std::printf("%-48s %10.3f %8d %10d\n", "badge: today (with occurrences)", todayMs, todayCount, todayRows);
        std::printf("%-48s %10.3f %8d %10d\n", "badge: overdue", overdueMs, overdueCount, overdueRows);
        std::printf("%-48s %10.3f %8s %10s\n", "load the today list", todayListMs, "-", "-");
        std::printf("%-48s %10.3f %8s %10s\n", "load the overdue list", overdueListMs, "-", "-");
        std::printf("%-48s %10.3f %8d %10s\n", "calendar bar: 42 days x 3 counters", calendarMs, calendarTotal, "-");
        std::printf("%-48s %10.3f %8d %10s\n", "date buttons: 19 x 3 counters", buttonsMs, buttonsTotal, "-");
        std::printf("%-48s %10.3f %8d %10s\n", "date buttons: and their lists' rows, first", buttonsFirstMs,
                    buttonsRepeatTotal, "-");
        std::printf("%-48s %10.3f %8d %10s\n", "date buttons: and their lists' rows, again", buttonsRepeatMs,
                    buttonsRepeatTotal, "-");
        std::printf("%-48s %10.3f %8d %10s\n", "duration bar: 8 entries", durationMs, durationTotal, "-");

        counter.reset();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    BenchDatabase::removeWorkingCopy(path);
    return 0;
}
