// Times the first-connection merge's queueing
// (XAPrivateCloudSyncController::processCloudMergeList) of 50,000 local rows
// (contexts, projects, project-context links, tasks, task-context links and
// attachments) against raw bound inserts of the same uids in one
// transaction. The queue is emptied before each run. Prints the medians and
// the ratio (target: at most 1.5 times the raw inserts).
//
//   bench_cloudmerge [--runs N] [--rows N]
//
// Works on a fresh database in a temporary home; nothing is sent (the push
// step waits on the event loop, which this program never runs).
#include "BenchTiming.h"

#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "preferences/XASecretStore.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// The tables the merge queues (their rows are counted and queued by the raw side).
const char *const kTables[] = {"aicontexts",         "aiprojects",     "aiprojectcontext", "aikanbanstreams",
                               "aiitems",            "aiitemcontext",  "aiitemdependencies", "aiitemprogress",
                               "aiitemsorting",      "aikanbanstreamsorting", "aiattachments"};
// The tables filled.
const char *const kFilled[] = {"aicontexts", "aiprojects", "aiprojectcontext", "aiitems", "aiitemcontext",
                               "aiattachments"};

// Splits rows over the six filled tables: a tenth each for all but the tasks.
bool fill(QSqlDatabase db, int rows)
{
    db.transaction();
    const int tenth = rows / 10;
    const int counts[] = {tenth, tenth, tenth, rows - 5 * tenth, tenth, tenth};
    for (int t = 0; t < 6; ++t) {
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("insert into ") + QLatin1String(kFilled[t]) + QStringLiteral(" (uid) values (?)"));
        for (int i = 0; i < counts[t]; ++i) {
            insert.addBindValue(QStringLiteral("%1-%2").arg(QLatin1String(kFilled[t])).arg(i));
            if (!insert.exec()) {
                std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.lastError().text()));
                db.rollback();
                return false;
            }
        }
    }
    return db.commit();
}

int queued(QSqlDatabase db)
{
    QSqlQuery count(QStringLiteral("select count(*) from aisyncdispatch"), db);
    return count.next() ? count.value(0).toInt() : -1;
}

int localRows(QSqlDatabase db)
{
    int total = 0;
    for (const char *table : kTables) {
        QSqlQuery count(QStringLiteral("select count(*) from ") + QLatin1String(table), db);
        total += count.next() ? count.value(0).toInt() : 0;
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QCoreApplication app(argc, argv);
    TestEnvironment::afterApplication();
    int runs = 9;
    int rows = 50000;
    for (int i = 1; i < argc; ++i) {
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
    const int expected = localRows(db);
    // A signed-in controller (the merge queues nothing without one).
    QSettings settings;
    settings.setValue(QStringLiteral("prefPrivateCloudServer"), QStringLiteral("127.0.0.1:9"));
    settings.setValue(QStringLiteral("prefPrivateCloudAccessUID"), QStringLiteral("DESKTOP/bench"));
    XASecretStore::setValue(QStringLiteral("prefPrivateCloudToken"), QStringLiteral("bench-token"));
    XAPrivateCloudSyncController cloud;
    cloud.setDatabase(db);
    if (!cloud.reloadSyncConnection()) {
        std::fprintf(stderr, "no cloud connection\n");
        return 1;
    }
    auto clear = [&db]() { QSqlQuery(db).exec(QStringLiteral("delete from aisyncdispatch")); };
    const BenchTiming::Pair t = BenchTiming::timePair(
        runs,
        [&](int) {
            clear();
            cloud.processCloudMergeList();
            return queued(db) == expected;
        },
        [&](int) {
            clear();
            db.transaction();
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values ('INSERT', ?, ?)"));
            for (const char *table : kTables) {
                QSqlQuery uids(QStringLiteral("select uid from ") + QLatin1String(table), db);
                while (uids.next()) {
                    insert.addBindValue(QLatin1String(table));
                    insert.addBindValue(uids.value(0));
                    insert.exec();
                }
            }
            db.commit();
            return queued(db) == expected;
        });
    std::printf("%-44s %10s %10s %7s\n", "case", "model ms", "raw ms", "ratio");
    std::printf("%-44s %10.2f %10.2f %6.2fx  (%d rows queued)\n",
                qPrintable(QStringLiteral("processCloudMergeList, %1 local rows").arg(expected)), t.model, t.raw,
                t.ratio(), expected);
    return 0;
}
