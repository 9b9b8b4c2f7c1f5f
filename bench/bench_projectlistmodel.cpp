// Times the library model on a generated database (see
// BenchDatabaseGenerator.h) with 1,000 projects, 300 contexts and 100 k
// tasks:
//   - a full reload of the project tree and of the context tree, side by
//     side with the raw statements that return the same rows and counts
//     (every column of every row read), and with the counts, child tests
//     and share flags asked one node at a time;
//   - one fold and one unfold of a project with many sub-projects (each a
//     full reload plus writing the folded list to the settings);
//   - Empty Trash of 10 k tasks with a cloud controller attached (change-log
//     and dispatch rows), and the file compaction it ends with;
//   - a switch of the library lock's level with 2,000 projects and 2,000
//     contexts: the focus, project and context models each reload at the new
//     level, against the raw statements of the project tree (twice) and the
//     context tree.
//
//   bench_projectlistmodel [--tasks N] [--runs N] [--folder DIR] [--regenerate]
//
// The benchmark works on a copy of the generated file and keeps its
// settings in a temporary home.
#include "BenchBaselines.h"
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "TestEnvironment.h"
#include "core/XAClock.h"
#include "models/ProjectListModel.h"
#include "store/DBHandler.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Each group of alternatives has its own brackets, so the text can follow an "and" without
// changing the meaning of what stands before it. The statement that takes it must name aiitems
// "ai".
const QString kOpenTask = QStringLiteral(
    "(ai.deleted_flag=0 or ai.deleted_flag is null) and (ai.completed_dt is null or ai.completed_dt='') "
    "and (ai.protectionlevel <= 0 or ai.protectionlevel is null or ai.protectionlevel='')");

// The first statement reads the project rows; the others fetch what the tree shows beside them:
// open tasks per project, sub-projects per parent, share members, and the completed and trashed
// totals. The grouped counts have no row for a project with nothing to count. In the trash total,
// the test for a NULL deleted_flag is needed because NULL <> 2 is not true in SQL, and such a row
// would otherwise be lost although it lies under GLOBAL DELETED.
QStringList rawProjectTree()
{
    return {
        QStringLiteral("select p.uid, p.name, p.type, p.viewsettings, p.category, p.flagged, p.status, p.runstatus, "
                       "p.task_priority, p.task_type, p.informonprogress, p.publish_flag, p.super_uid from aiprojects p "
                       "where p.uid not like 'GLOBAL%' and (p.deleted_flag=0 or p.deleted_flag is null) "
                       "and (p.informonprogress is null or p.informonprogress='') "
                       "order by upper(p.name), p.flagged desc, p.category, p.runstatus, p.status desc"),
        QStringLiteral("select ai.aiprojects_uid, count(distinct ai.uid) from aiitems ai where ") + kOpenTask
            + QStringLiteral(" group by ai.aiprojects_uid"),
        QStringLiteral("select super_uid, count(*) from aiprojects where (deleted_flag=0 or deleted_flag is null) "
                       "and super_uid is not null and super_uid<>'' group by super_uid"),
        QStringLiteral("select accessuid, accesstype from aisyncmembers where (deleted_flag=0 or deleted_flag is null) "
                       "order by id"),
        QStringLiteral("select count(distinct ai.uid) from aiitems ai where ai.completed_dt is not null and "
                       "ai.completed_dt<>'' and (ai.deleted_flag=0 or ai.deleted_flag is null)"),
        QStringLiteral("select count(distinct ai.uid) from aiitems ai where (ai.deleted_flag=1 or "
                       "ai.super_uid='GLOBAL DELETED' or ai.aiprojects_uid='GLOBAL DELETED') and "
                       "(ai.deleted_flag is null or ai.deleted_flag<>2)"),
    };
}

// Counting distinct uids keeps a task that is linked twice to the same context from being counted
// twice. Contexts without open tasks are missing from the second result.
QStringList rawContextTree()
{
    return {
        QStringLiteral("select c.uid, c.subject, c.type, c.viewsettings, c.flagged, c.status, c.super_uid "
                       "from aicontexts c where (c.deleted_flag=0 or c.deleted_flag is null) order by upper(c.subject)"),
        QStringLiteral("select ac.contextuid, count(distinct ai.uid) from aiitemcontext ac, aiitems ai "
                       "where ac.itemuid=ai.uid and (ac.deleted_flag=0 or ac.deleted_flag is null) and ")
            + kOpenTask + QStringLiteral(" group by ac.contextuid"),
        QStringLiteral("select super_uid, count(*) from aicontexts where (deleted_flag=0 or deleted_flag is null) "
                       "and super_uid is not null and super_uid<>'' group by super_uid"),
    };
}

// Returns a closed handle when opening fails, so the caller has to test isOpen(). The lookup
// indexes are created before anything is timed, so the models and the raw statements both run with
// them.
QSqlDatabase openMaster(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
    db.setDatabaseName(path);
    if (!db.open())
        return db;
    DBHandler::prepareSQLiteConnection(db);
    DBHandler::createLookupIndexesOnConnection(db);
    return db;
}

// Callers must drop their own handles and queries first. Qt warns and leaves queries unusable when
// a connection is removed while something still refers to it, which is also why the local handle
// sits in an inner block that ends before removeDatabase. The false argument keeps the lookup from
// opening a closed connection.
void closeMaster()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
}

// QFile::copy refuses to overwrite, so the target is removed first. The -wal and -shm files of an
// earlier run go too, since SQLite could otherwise apply an old log to the new copy. The target
// must not be open at this point.
bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-wal"));
    QFile::remove(to + QStringLiteral("-shm"));
    return QFile::copy(from, to);
}

// Adds contexts (a third of them nested) until there are `total`.
void growContexts(QSqlDatabase db, int total)
{
    // The count includes deleted contexts, and its value is also the first number used in the new
    // uids. A later call with a higher total therefore goes on where the last one stopped: after
    // growing to 300, growing to 2,000 starts at bench-extra-context-300. With enough contexts
    // already there, nothing is added.
    QSqlQuery count(db);
    count.exec(QStringLiteral("select count(*) from aicontexts"));
    const int have = count.next() ? count.value(0).toInt() : 0;
    // The parents are picked before the first insert, at most 20 of them. If there are none, every
    // new context goes to the top level.
    QStringList tops;
    QSqlQuery top(db);
    top.exec(QStringLiteral("select uid from aicontexts where super_uid is null or super_uid='' limit 20"));
    while (top.next())
        tops << top.value(0).toString();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into aicontexts (uid, subject, super_uid, deleted_flag) values (?, ?, ?, 0)"));
    for (int i = have; i < total; ++i) {
        insert.bindValue(0, QStringLiteral("bench-extra-context-%1").arg(i));
        insert.bindValue(1, QStringLiteral("@extra %1").arg(i));
        // With 20 parents, number 300 goes under the first and 303 under the fourth, while 301 and
        // 302 bind NULL and stay at the top.
        insert.bindValue(2, i % 3 == 0 && !tops.isEmpty() ? QVariant(tops.at(i % tops.size())) : QVariant(QVariant::String));
        insert.exec();
    }
    db.commit();
}

// Adds top-level projects until there are `total` user projects.
void growProjects(QSqlDatabase db, int total)
{
    QSqlQuery count(db);
    count.exec(QStringLiteral("select count(*) from aiprojects where uid not like 'GLOBAL%'"));
    const int have = count.next() ? count.value(0).toInt() : 0;
    // Ends the read before the transaction starts, so that no select is left open on the
    // connection.
    count.finish();
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into aiprojects (uid, name, deleted_flag) values (?, ?, 0)"));
    for (int i = have; i < total; ++i) {
        insert.bindValue(0, QStringLiteral("bench-extra-project-%1").arg(i));
        insert.bindValue(1, QStringLiteral("Extra %1").arg(i));
        insert.exec();
    }
    db.commit();
}

// Returns -1 when the statement fails or has no row, which keeps an error apart from a count of 0.
int scalar(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

int main(int argc, char **argv)
{
    TestEnvironment::setUpProcess();
    QCoreApplication app(argc, argv);
    TestEnvironment::afterApplication();
    int tasks = 100000;
    int runs = 7;
    QString folder = BenchDatabase::defaultFolder();
    bool regenerate = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // An option that takes a value consumes the next argument; without one it is ignored, like
        // unknown options.
        if (args.at(i) == QLatin1String("--tasks") && i + 1 < args.size())
            tasks = args.at(++i).toInt();
        else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--folder") && i + 1 < args.size())
            folder = args.at(++i);
        else if (args.at(i) == QLatin1String("--regenerate"))
            regenerate = true;
    }
    // The clock is pinned to the generator's own time before any model is built, so a file
    // generated earlier gives the same results on a later day.
    XAClock::setFixedNow(BenchDatabase::now());

    const QString source = BenchDatabase::ensure(tasks, folder, regenerate);
    if (source.isEmpty()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(BenchDatabase::pathForSize(tasks, folder)));
        return 1;
    }
    // The generated file is only ever copied from. All changes below, such as added rows and
    // emptied trash, go to this work file, so the source can serve later runs.
    const QString work = folder + QStringLiteral("/bench-library-%1.qdb").arg(tasks);
    if (!copyFile(source, work))
        return 1;

    {
        // The block limits the life of the handle, which has to be gone before closeMaster()
        // below.
        QSqlDatabase db = openMaster(work);
        if (!db.isOpen())
            return 1;
        growContexts(db, 300);
        // The library's counts read MASTER; the models below use this copy.
        std::printf("database: %d tasks, %d projects, %d contexts\n",
                    scalar(db, QStringLiteral("select count(*) from aiitems")),
                    scalar(db, QStringLiteral("select count(*) from aiprojects where uid not like 'GLOBAL%'")),
                    scalar(db, QStringLiteral("select count(*) from aicontexts")));
        std::printf("%-34s %8s %10s %10s %7s\n", "reload", "nodes", "model ms", "raw ms", "ratio");

        struct TreeCase
        {
            const char *name;
            int type;
            int sort;
            QStringList raw;
        };
        // Both project cases use the same raw statements, so the manual order is also measured
        // against a read sorted by name.
        const std::vector<TreeCase> trees = {
            {"project tree (by name)", ProjectListModel::ProjectTree, 1, rawProjectTree()},
            {"project tree (manual order)", ProjectListModel::ProjectTree, 0, rawProjectTree()},
            {"context tree (by name)", ProjectListModel::ContextTree, 1, rawContextTree()},
        };
        for (const TreeCase &tree : trees) {
            // Built outside the timing, so only the reload of an existing model is measured.
            ProjectListModel model(db, QString(), QString(), tree.sort, 0, tree.type, QString(), false, false);
            const BenchTiming::Pair t = BenchTiming::timePair(
                runs, [&](int) { model.fullReloadFromDB(); return true; },
                [&](int) { BenchBaselines::readEveryColumnPlain(db, tree.raw); return true; });
            const double m = t.model;
            const double r = t.raw;
            // A raw time of 0 prints the ratio as 0 instead of dividing by it.
            std::printf("%-34s %8d %10.1f %10.1f %7.2f\n", tree.name, model.rowCount(), m, r, r > 0 ? m / r : 0);
        }

        // The same counts, child tests and share flags asked node by node.
        {
            ProjectListModel model(db, QString(), QString(), 1, 0, ProjectListModel::ProjectTree, QString(), false,
                                   false);
            // The uids are collected once, before the timing, so the loop below measures the three
            // calls per project and not the walk through the model.
            QStringList projects;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex index = model.index(row, ProjectListModel::ColumnType);
                if (index.data().toString() == QLatin1String("P"))
                    projects << model.index(row, ProjectListModel::ColumnUID).data().toString();
            }
            std::vector<double> times;
            // Runs one round more than asked and drops the first as a warm-up: with 7 runs there
            // are 8 rounds and 7 times in the median.
            for (int i = 0; i <= runs; ++i) {
                const double t = BenchTiming::elapsedMs([&] {
                    for (const QString &uid : projects) {
                        ProjectListModel::countItemsForProject(uid, 0);
                        model.checkProjectHasChildren(uid);
                        model.getProjectShareFlagForProjectUID(uid);
                    }
                });
                if (i > 0)
                    times.push_back(t);
            }
            std::printf("%-34s %8d %10.1f\n", "  (per-node counts and tests)", projects.size(), BenchTiming::median(times));
        }

        // One fold and one unfold of the project with the most sub-projects.
        {
            QSqlQuery busiest(db);
            busiest.exec(QStringLiteral(
                "select super_uid, count(*) as n from aiprojects where super_uid is not null and super_uid<>'' "
                "and (deleted_flag=0 or deleted_flag is null) group by super_uid order by n desc limit 1"));
            // If no project has a sub-project, uid is empty and the number of children is 0.
            const QString uid = busiest.next() ? busiest.value(0).toString() : QString();
            const int children = busiest.value(1).toInt();
            ProjectListModel model(db, QString(), QString(), 1, 0, ProjectListModel::ProjectTree, QString(), false,
                                   false);
            std::vector<double> foldTimes;
            std::vector<double> unfoldTimes;
            int foldedRows = 0;
            int openRows = 0;
            // Each round folds and then unfolds, so after the warm-up each fold starts from an
            // open project, whatever state the file had. Both row counts come from the last round.
            for (int i = 0; i <= runs; ++i) {
                const double f = BenchTiming::elapsedMs([&] { model.collapseProject(uid); });
                foldedRows = model.rowCount();
                const double u = BenchTiming::elapsedMs([&] { model.expandProject(uid); });
                openRows = model.rowCount();
                if (i > 0) {
                    foldTimes.push_back(f);
                    unfoldTimes.push_back(u);
                }
            }
            std::printf("\nfold a project with %d sub-projects: %.1f ms (%d -> %d nodes), unfold: %.1f ms\n",
                        children, BenchTiming::median(foldTimes), openRows, foldedRows, BenchTiming::median(unfoldTimes));
        }

        // The lock's level switch: the three library models reload at the
        // new level (projects and contexts grown to 2,000 each).
        {
            // This case comes last on this copy because it enlarges both tables, which would
            // change the sizes the cases above report.
            growProjects(db, 2000);
            growContexts(db, 2000);
            ProjectListModel focus(db, QString(), QString(), 0, 0, ProjectListModel::FocusList,
                                   QStringLiteral("QUICK_FLAGGED"), true, false);
            ProjectListModel projects(db, QString(), QString(), 0, 0, ProjectListModel::ProjectTree, QString(), true,
                                      false);
            ProjectListModel contexts(db, QString(), QString(), 0, 0, ProjectListModel::ContextTree, QString(), true,
                                      false);
            // One set of statements per model: the project tree's six stand for the focus list and
            // again for the project tree, then three for the context tree, 15 in all.
            QStringList raw = rawProjectTree();
            raw << rawProjectTree() << rawContextTree();
            const BenchTiming::Pair t = BenchTiming::timePair(
                runs,
                [&](int i) {
                    // Even numbers switch to level 3 and odd ones back to 0, so two runs in a row
                    // do not ask for the same level.
                    const int level = i % 2 == 0 ? 3 : 0;
                    for (ProjectListModel *library : {&focus, &projects, &contexts})
                        library->setAuthenticationLevel(level, true);
                    return true;
                },
                [&](int) { BenchBaselines::readEveryColumnPlain(db, raw); return true; });
            const double m = t.model;
            const double r = t.raw;
            std::printf("\nlock level switch (%d projects, %d contexts, three reloads): %.1f ms, raw %.1f ms, ratio %.2f\n",
                        scalar(db, QStringLiteral("select count(*) from aiprojects where uid not like 'GLOBAL%'")),
                        scalar(db, QStringLiteral("select count(*) from aicontexts")), m, r, r > 0 ? m / r : 0);
        }
        // Drops the last handle to MASTER before the connection is removed.
        db = QSqlDatabase();
    }
    closeMaster();

    // Empty Trash of 10 k tasks, on a fresh copy each run.
    {
        std::vector<double> emptyTimes;
        std::vector<double> vacuumTimes;
        int purged = 0;
        // Each run copies the whole file again, so at most three are made. No warm-up is dropped
        // here; all of them count.
        const int trashRuns = qMin(runs, 3);
        for (int i = 0; i < trashRuns; ++i) {
            if (!copyFile(source, work))
                return 1;
            QSqlDatabase db = openMaster(work);
            QSqlQuery query(db);
            // Trash already in the file is first moved to flag 2, so the trash is empty before up
            // to 10,000 live, unprotected tasks with the lowest ids are put in. A small database
            // may supply fewer, and the printed number then shows it.
            query.exec(QStringLiteral("update aiitems set deleted_flag=2 where deleted_flag=1"));
            query.exec(QStringLiteral("update aiitems set deleted_flag=1 where id in (select id from aiitems "
                                      "where (deleted_flag=0 or deleted_flag is null) and (protectionlevel is null "
                                      "or protectionlevel='' or protectionlevel=0) order by id limit 10000)"));
            // SQLite refuses to vacuum while another statement on the connection is active, so the
            // query is closed before emptyTrash() is timed.
            query.finish();
            // Declared outside the model's block, so the controller outlives the model that is
            // given its address.
            XAPrivateCloudSyncController cloud;
            cloud.setDatabase(db);
            {
                ProjectListModel model(db, QString(), QString(), 1, 0, ProjectListModel::ProjectTree, QString(), false,
                                       false);
                model.setPrivateCloudSyncController(&cloud);
                // The old trash already carries flag 2, so the number purged is the difference
                // between the counts before and after.
                const int before = scalar(db, QStringLiteral("select count(*) from aiitems where deleted_flag=2"));
                emptyTimes.push_back(BenchTiming::elapsedMs([&] { model.emptyTrash(); }));
                purged = scalar(db, QStringLiteral("select count(*) from aiitems where deleted_flag=2")) - before;
                // emptyTrash() is timed as a whole, so the share of its compaction is estimated by
                // running another vacuum on the file it leaves behind.
                vacuumTimes.push_back(BenchTiming::elapsedMs([&] { QSqlQuery(db).exec(QStringLiteral("vacuum")); }));
            }
            // The query, the controller and db each hold on to the connection. All three let go
            // before closeMaster(), so that the next round can replace the file and open MASTER
            // anew.
            query = QSqlQuery();
            cloud.setDatabase(QSqlDatabase());
            db = QSqlDatabase();
            closeMaster();
        }
        const double total = BenchTiming::median(emptyTimes);
        const double vacuum = BenchTiming::median(vacuumTimes);
        // The purge time is the difference of two medians and so an estimate: 900 ms in all with a
        // vacuum of 300 ms would print as 600 ms. The task count is that of the last run.
        std::printf("empty trash of %d tasks: %.1f ms in all, of which the file compaction about %.1f ms "
                    "(purge with change-log and dispatch rows about %.1f ms)\n",
                    purged, total, vacuum, total - vacuum);
    }
    QFile::remove(work);
    return 0;
}
