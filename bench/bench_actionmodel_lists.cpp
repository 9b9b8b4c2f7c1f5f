// Times the loading of task lists by ActionModel against the raw SQLite
// statements that return the same rows, on generated databases of 1 k, 10 k
// and 100 k tasks (see BenchDatabaseGenerator.h), and prints the ratio.
//
//   bench_actionmodel_lists [--sizes 1000,10000,100000] [--runs N]
//                           [--folder DIR] [--regenerate]
//
// The lists: a big project (deep subtrees, 5 % of all tasks), EVERYTHING,
// the next-steps list with a 14-day window, the big project in manual
// order, and a context list. Model time is the construction of the model
// (which loads the tree); raw time runs the statements and reads every
// column of every row.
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

struct RawStatement
{
    QString sql;
    QVariantList values;
};

// Runs the statements, reading every column of every row; the row count.
int runRaw(QSqlDatabase db, const std::vector<RawStatement> &statements)
{
    int rows = 0;
    for (const RawStatement &st : statements) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(st.sql)) {
            std::fprintf(stderr, "raw statement failed: %s\n%s\n", qPrintable(query.lastError().text()), qPrintable(st.sql));
            return -1;
        }
        for (int i = 0; i < st.values.size(); ++i)
            query.bindValue(i, st.values.at(i));
        if (!query.exec()) {
            std::fprintf(stderr, "raw statement failed: %s\n", qPrintable(query.lastError().text()));
            return -1;
        }
        const int columns = 28;
        qint64 sink = 0;
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                sink += query.value(c).toString().size();
            ++rows;
        }
        Q_UNUSED(sink)
    }
    return rows;
}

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
           {f, t}}}});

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
    QList<int> sizes = {1000, 10000, 100000};
    int runs = 0;
    QString folder = BenchDatabase::defaultFolder();
    bool regenerate = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString &s : args.at(++i).split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--folder") && i + 1 < args.size()) {
            folder = args.at(++i);
        } else if (args.at(i) == QLatin1String("--regenerate")) {
            regenerate = true;
        }
    }

    XAClock::setFixedNow(BenchDatabase::now());
    std::printf("%-8s %-28s %8s %8s %10s %10s %7s\n", "tasks", "list", "rows", "raw rows", "model ms", "raw ms", "ratio");
    for (int size : sizes) {
        const QString path = BenchDatabase::ensure(size, folder, regenerate);
        if (path.isEmpty()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(BenchDatabase::pathForSize(size, folder)));
            return 1;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("MASTER"));
            db.setDatabaseName(path);
            if (!db.open())
                return 1;
            DBHandler::prepareSQLiteConnection(db);
            DBHandler::createLookupIndexesOnConnection(db);

            const int n = runs > 0 ? runs : (size >= 100000 ? 7 : 21);
            for (const ListCase &list : listCases()) {
                // Model and raw runs alternate, so that load on the machine
                // touches both alike; the first round only warms up.
                // Construction loads the tree; counting and deleting it are
                // not timed.
                int modelRows = 0;
                int rawRows = 0;
                std::vector<double> modelTimes;
                std::vector<double> rawTimes;
                for (int i = 0; i <= n; ++i) {
                    QElapsedTimer timer;
                    timer.start();
                    std::unique_ptr<ActionModel> model(list.makeModel(db));
                    const double modelMs = timer.nsecsElapsed() / 1e6;
                    modelRows = taskRows(model.get());
                    model.reset();
                    timer.restart();
                    rawRows = runRaw(db, list.raw);
                    const double rawMs = timer.nsecsElapsed() / 1e6;
                    if (i > 0) {
                        modelTimes.push_back(modelMs);
                        rawTimes.push_back(rawMs);
                    }
                }
                std::sort(modelTimes.begin(), modelTimes.end());
                std::sort(rawTimes.begin(), rawTimes.end());
                const double loadMs = modelTimes.at(modelTimes.size() / 2);
                const double rawMs = rawTimes.at(rawTimes.size() / 2);
                std::printf("%-8d %-28s %8d %8d %10.2f %10.2f %6.2fx\n", size, list.name, modelRows, rawRows, loadMs,
                            rawMs, rawMs > 0 ? loadMs / rawMs : 0.0);
                std::fflush(stdout);
                QCoreApplication::processEvents();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("MASTER"));
    }
    return 0;
}
