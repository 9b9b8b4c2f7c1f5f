// Times the loading of task lists by ActionModel against the raw SQLite
// statements that return the same rows, on generated databases of 1 k, 10 k
// and 100 k tasks (see BenchDatabaseGenerator.h), and prints the ratios.
// Two baselines run the same statements: QSqlQuery, and the SQLite C
// interface on the same connection (see BenchBaselines.h).
//
//   bench_actionmodel_lists [--sizes 1000,10000,100000] [--runs N]
//                           [--folder DIR] [--regenerate]
//                           [--pragma "cache_size=-65536" ...]
//
// Exits 1 when the two baselines read different rows, or when the model
// shows a different number of task rows than its baseline for a list whose
// baseline is meant to match it.
//
// The lists: a big project (deep subtrees, 5 % of all tasks), EVERYTHING,
// the next-steps list with a 14-day window, the big project in manual
// order, and a context list. Model time is the construction of the model
// (which loads the tree); raw time runs the statements and reads every
// column of every row.
#include "BenchBaselines.h"
#include "BenchDatabaseGenerator.h"

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "models/ActionModel.h"
#include "store/DBHandler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kColumns = QStringLiteral(
    "uid, name, type, aiprojects_uid, priority, start_dt, end_dt, completed_dt, flagged, category, task_type, "
    "task_owner, delegatedto, informonprogress, comment, review_dt, consulted, location, url, deleted_flag, repeat, "
    "duration, super_uid, protectionlevel, progresspercent, repeat_super_uid, repeat_dt, kanban_uid");

QString prefixed(const QString &prefix)
{
    QStringList columns = kColumns.split(QStringLiteral(", "));
    for (QString &c : columns)
        c = prefix + QLatin1Char('.') + c;
    return columns.join(QStringLiteral(", "));
}

const QString kOpen = QStringLiteral("(deleted_flag=0 or deleted_flag is null) and (completed_dt='' or completed_dt is null)");
const QString kCeiling = QStringLiteral("(protectionlevel <= 0 or protectionlevel is null or protectionlevel='')");

using BenchBaselines::RawStatement;

// Task rows of a loaded tree (section and grouping rows left out).
int taskRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    int count = 0;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex idx = model->index(r, 0, parent);
        if (!model->index(r, 2, parent).data().toString().startsWith(QLatin1String("INTERNAL")))
            ++count;
        count += taskRows(model, idx);
    }
    return count;
}

struct ListCase
{
    const char *name;
    std::function<ActionModel *(QSqlDatabase)> makeModel;
    std::vector<RawStatement> raw;
    // Why the baseline shows other rows than the model; null when it shows the same.
    const char *baselineDiffers = nullptr;
};

std::vector<ListCase> listCases()
{
    const QDateTime now = BenchDatabase::now();
    const QDateTime from(now.date(), QTime(0, 0), Qt::LocalTime);
    const QDateTime till(now.date().addDays(14), QTime(23, 59), Qt::LocalTime);
    const QString big = BenchDatabase::bigProjectUID();
    const QString busy = BenchDatabase::busyContextUID();
    const QString f = XAHelper::qDateTimeToSQLDate(from);
    const QString t = XAHelper::qDateTimeToSQLDate(till);
    const QString order0 = QStringLiteral(" order by coalesce(completed_dt, 'ZZZZZZ') desc, flagged desc, priority desc, review_dt asc");

    auto model = [](QString uid, int loadflag, QDateTime fromDate, QDateTime tillDate, int sortOrder, int reviewScope) {
        return [=](QSqlDatabase db) {
            return new ActionModel(db, uid, loadflag, QString(), fromDate, tillDate, 7, 1, 0, QString(), QString(),
                                   sortOrder, 0, 0, reviewScope, -1, -1, 0, true, QString(), -1, {}, 0);
        };
    };

    // The open tree of a project: its open top-level tasks and, below each,
    // the open subtasks of the same project.
    const QString projectTree =
        QStringLiteral("with recursive shown as (select ") + kColumns + QStringLiteral(" from aiitems where (super_uid='' or "
        "super_uid is null) and ") + kOpen + QStringLiteral(" and aiprojects_uid=? and ") + kCeiling
        + QStringLiteral(" union all select ") + prefixed("c") + QStringLiteral(" from aiitems c join shown s on "
        "c.super_uid=s.uid where (c.deleted_flag=0 or c.deleted_flag is null) and (c.completed_dt='' or c.completed_dt "
        "is null) and c.aiprojects_uid=? and (c.protectionlevel <= 0 or c.protectionlevel is null or "
        "c.protectionlevel='')) ");
    const RawStatement projectRecent{
        QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where completed_dt is not null and "
        "(deleted_flag=0 or deleted_flag is null) and aiprojects_uid=? and ") + kCeiling
            + QStringLiteral(" order by completed_dt desc limit 14"),
        {big}};

    std::vector<ListCase> cases;
    cases.push_back({"big project", model(big, 0, QDateTime(), QDateTime(), 0, 7),
                     {{projectTree + QStringLiteral("select * from shown"), {big, big}}, projectRecent}});

    cases.push_back({"everything", model("INTERNAL REVIEW EVERYTHING", 0, QDateTime(), QDateTime(), 0, 7),
                     {{QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where (deleted_flag=0 or "
                       "deleted_flag is null) and completed_dt is null and ") + kCeiling + order0, {}}}});

    // Next steps: tasks reviewed in the window with the open subtasks of
    // their own project below them, and the tasks completed in the window.
    cases.push_back(
        {"next steps, 14 days", model("INTERNAL REVIEW NEXT STEPS", 0, from, till, 0, 1),
         {{QStringLiteral("with recursive shown as (select ") + kColumns + QStringLiteral(", aiprojects_uid as list from "
           "aiitems where (deleted_flag=0 or deleted_flag is null) and (completed_dt is null and (review_dt >= ? and "
           "review_dt <= ? and review_dt <>'')) and ") + kCeiling + QStringLiteral(" union all select ") + prefixed("c")
               + QStringLiteral(", s.list from aiitems c join shown s on c.super_uid=s.uid where (c.deleted_flag=0 or "
               "c.deleted_flag is null) and (c.completed_dt='' or c.completed_dt is null) and c.aiprojects_uid=s.list and "
               "(c.protectionlevel <= 0 or c.protectionlevel is null or c.protectionlevel='')) select ") + kColumns
               + QStringLiteral(" from shown"),
           {f, t}},
          {QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where completed_dt is not null and "
           "(deleted_flag=0 or deleted_flag is null) and completed_dt >=? and completed_dt <=? and ") + kCeiling
               + QStringLiteral(" order by completed_dt desc limit 14"),
           {f, t}}},
         "the baseline leaves the repeat pass out"});

    cases.push_back({"big project, manual order", model(big, 0, QDateTime(), QDateTime(), 5, 7),
                     {{projectTree + QStringLiteral("select *, (select sorting from aiitemsorting aso where "
                       "aso.aitype='P' and aso.aiprojects_uid=shown.aiprojects_uid and aso.itemuid=shown.uid) as "
                       "manualOrder from shown order by coalesce(manualOrder, 999999999)"), {big, big}},
                      projectRecent}});

    cases.push_back({"context", model(busy, 1, QDateTime(), QDateTime(), 0, 7),
                     {{QStringLiteral("select distinct ") + prefixed("ai") + QStringLiteral(" from aiitems ai, "
                       "aiitemcontext ac where (ai.deleted_flag=0 or ai.deleted_flag is null) and (ac.deleted_flag=0 or "
                       "ac.deleted_flag is null) and ai.completed_dt is null and ac.itemuid=ai.uid and ac.contextuid=? and "
                       "(ai.protectionlevel <= 0 or ai.protectionlevel is null or ai.protectionlevel='') order by "
                       "coalesce(ai.completed_dt, 'ZZZZZZ') desc, ai.flagged desc, ai.priority desc, ai.review_dt asc"),
                       {busy}}}});
    return cases;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options =
        BenchDatabase::parseRunOptions(app.arguments(), 1000, 0, {1000, 10000, 100000});

    XAClock::setFixedNow(BenchDatabase::now());
    bool failed = false;
    std::printf("%-7s %-26s %7s %7s %7s %9s %9s %9s %8s %8s\n", "tasks", "list", "rows", "qt rows", "c rows",
                "model ms", "qsql ms", "c ms", "m/qsql", "m/c");
    for (int size : options.sizes) {
        const QString path = BenchDatabase::ensure(size, options.folder, options.regenerate);
        if (path.isEmpty()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(BenchDatabase::pathForSize(size, options.folder)));
            return 1;
        }
        if (!BenchDatabase::openMaster(path, options.pragmas))
            return 1;
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("MASTER"));
            const int n = options.runs > 0 ? options.runs : (size >= 100000 ? 7 : 21);
            for (const ListCase &list : listCases()) {
                // Model and baseline runs alternate, so that load on the
                // machine touches all alike; the first round only warms up.
                // Construction loads the tree; counting and deleting it are
                // not timed.
                int modelRows = 0;
                BenchBaselines::RawResult qtResult;
                BenchBaselines::RawResult cResult;
                std::vector<double> modelTimes;
                std::vector<double> qtTimes;
                std::vector<double> cTimes;
                for (int i = 0; i <= n; ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    std::unique_ptr<ActionModel> model(list.makeModel(db));
                    const double modelMs = timer.nsecsElapsed() / 1e6;
                    modelRows = taskRows(model.get());
                    model.reset();
                    timer.restart();
                    qtResult = BenchBaselines::runQSqlQuery(db, list.raw);
                    const double qtMs = timer.nsecsElapsed() / 1e6;
                    timer.restart();
                    cResult = BenchBaselines::runSQLiteC(db, list.raw);
                    const double cMs = timer.nsecsElapsed() / 1e6;
                    if (i > 0) {
                        modelTimes.push_back(modelMs);
                        qtTimes.push_back(qtMs);
                        cTimes.push_back(cMs);
                    }
                }
                auto median = [](std::vector<double> &v) {
                    std::sort(v.begin(), v.end());
                    return v.at(v.size() / 2);
                };
                const double loadMs = median(modelTimes);
                const double qtMs = median(qtTimes);
                const double cMs = median(cTimes);
                std::printf("%-7d %-26s %7d %7d %7d %9.2f %9.2f %9.2f %7.2fx %7.2fx\n", size, list.name, modelRows,
                            qtResult.rows, cResult.rows, loadMs, qtMs, cMs, qtMs > 0 ? loadMs / qtMs : 0.0,
                            cMs > 0 ? loadMs / cMs : 0.0);
                std::fflush(stdout);
                if (!BenchBaselines::sameRows(list.name, qtResult, cResult))
                    failed = true;
                if (list.baselineDiffers) {
                    std::printf("        (%s: %s)\n", list.name, list.baselineDiffers);
                } else if (modelRows != cResult.rows) {
                    std::fprintf(stderr, "ROWS DIFFER in %s: model %d task rows, baseline %d rows\n", list.name,
                                 modelRows, cResult.rows);
                    failed = true;
                }
                QCoreApplication::processEvents();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    }
    if (failed)
        std::fprintf(stderr, "FAILED: the rows of a benchmark pair differ (see above)\n");
    return failed ? 1 : 0;
}
