// Times the loading of task lists by ActionModel against the raw SQLite
// statements that return the same rows, on generated databases of 1 k, 10 k
// and 100 k tasks (see BenchDatabaseGenerator.h), and prints the ratios.
// Two baselines run the same statements: QSqlQuery, and the SQLite C
// interface on the same connection (see BenchBaselines.h).
//
//   bench_actionmodel_lists [--sizes 1000,10000,100000] [--runs N]
//                           [--folder DIR] [--regenerate]
//                           [--pragma "cache_size=-65536" ...] [--list NAME]
//
// Exits 1 when the two baselines read different rows, or when the model
// shows other task rows than its baseline, compared uid by uid in the
// order shown, for a list whose baseline is meant to match it. The
// baselines put the rows in the list's order themselves: a tree depth
// first, each level in the list's sort order (ties in the order stored),
// the recently completed tasks below it.
//
// The lists: a big project (deep subtrees, 5 % of all tasks), EVERYTHING,
// the next-steps list with a 14-day window, the big project in manual
// order, and a context list. Model time is the construction of the model
// (which loads the tree); raw time runs the statements and reads every
// column of every row. For the next-steps list the baselines also read the
// repeating tasks of the window and their stored instances and walk each
// task's occurrences with the program's own repeat rule
// (XAHelper::repeatsInTimespan), so that they count the same rows as the
// model's repeat pass.
#include "BenchBaselines.h"
#include "BenchDatabaseGenerator.h"
#include "BenchTiming.h"

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "core/XAHelper.h"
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
#include <sqlite3.h>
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
int taskRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(), QStringList *uids = nullptr)
{
    int count = 0;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex idx = model->index(r, 0, parent);
        const QString uid = model->index(r, 2, parent).data().toString();
        if (!uid.startsWith(QLatin1String("INTERNAL"))) {
            ++count;
            if (uids)
                uids->append(uid);
        }
        count += taskRows(model, idx, uids);
    }
    return count;
}

// Where the two sides part: the task uids one side shows and the other not
// (at most a few of each), else the first row at which their orders differ.
void printDifference(const QStringList &model, const QStringList &baseline)
{
    QHash<QString, int> balance;
    for (const QString &uid : model)
        ++balance[uid];
    for (const QString &uid : baseline)
        --balance[uid];
    int shown = 0;
    for (auto it = balance.cbegin(); it != balance.cend() && shown < 8; ++it) {
        if (it.value() != 0) {
            std::fprintf(stderr, "  %s: model %+d\n", qPrintable(it.key()), it.value());
            ++shown;
        }
    }
    if (shown > 0)
        return;
    for (int i = 0; i < qMin(model.size(), baseline.size()); ++i) {
        if (model.at(i) != baseline.at(i)) {
            std::fprintf(stderr, "  the same rows in another order, from row %d: model %s, baseline %s\n", i,
                         qPrintable(model.at(i)), qPrintable(baseline.at(i)));
            return;
        }
    }
}

struct ListCase
{
    const char *name;
    std::function<ActionModel *(QSqlDatabase)> makeModel;
    std::vector<RawStatement> raw;
    // Why the baseline shows other rows than the model; null when it shows the same.
    const char *baselineDiffers = nullptr;
    // The window of a repeat pass the baseline runs too (invalid: none).
    QDateTime repeatFrom;
    QDateTime repeatTill;
    // The first statement lists a tree: each row carries its place (column
    // kColumnCount, see inTreeOrder) and is listed in the list's order.
    bool tree = false;
};

// Puts the rows of a tree in the order a list shows them: each row after
// its parent, the rows below one parent in the order they were read. A
// row's place (rows.parents) is the uids from the top down to it joined by
// line ends; rows without a place (the recently completed) stay below the
// tree in their order.
void inTreeOrder(BenchBaselines::RawResult &rows)
{
    QHash<QString, QVector<int>> childrenOf;   // by the parent's place; "" for the top
    QVector<int> loose;
    for (int i = 0; i < rows.uids.size(); ++i) {
        const QString path = i < rows.parents.size() ? rows.parents.at(i) : QString();
        if (path.isEmpty()) {
            loose << i;
            continue;
        }
        const int cut = path.lastIndexOf(QLatin1Char('\n'));
        childrenOf[cut < 0 ? QString() : path.left(cut)].append(i);
    }
    QStringList uids, parents;
    uids.reserve(rows.uids.size());
    parents.reserve(rows.uids.size());
    QVector<int> stack;
    const QVector<int> top = childrenOf.value(QString());
    for (int k = top.size() - 1; k >= 0; --k)
        stack.append(top.at(k));
    while (!stack.isEmpty()) {
        const int row = stack.takeLast();
        uids << rows.uids.at(row);
        parents << rows.parents.at(row);
        const QVector<int> children = childrenOf.value(rows.parents.at(row));
        for (int k = children.size() - 1; k >= 0; --k)
            stack.append(children.at(k));
    }
    for (int row : qAsConst(loose)) {
        uids << rows.uids.at(row);
        parents << (row < rows.parents.size() ? rows.parents.at(row) : QString());
    }
    rows.uids = uids;
    rows.parents = parents;
}

// --- The repeat pass of the baselines ------------------------------------------------

struct RepeatTemplate
{
    QString uid;
    QString start;
    QString end;
    QString repeat;
    QString review;
};

// Open repeating tasks of the window (as the model's template statement) and
// the stored instances of them, each read through QSqlQuery or the C interface.
QString templateSQL()
{
    return QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where ((start_dt <= ? and (end_dt is "
        "null or end_dt = '' or end_dt >= ?)) or (review_dt >= ? and review_dt <= ?)) and repeat is not null and "
        "repeat <> '' and (completed_dt is null or completed_dt='') and (deleted_flag=0 or deleted_flag is null) and ")
        + kCeiling + QStringLiteral(" order by id");
}

QString instanceSQL()
{
    return QStringLiteral("select repeat_super_uid, repeat_dt from aiitems where repeat_super_uid in (select uid from "
                          "aiitems where ((start_dt <= ? and (end_dt is null or end_dt = '' or end_dt >= ?)) or "
                          "(review_dt >= ? and review_dt <= ?)) and repeat is not null and repeat <> '' and "
                          "(completed_dt is null or completed_dt='') and (deleted_flag=0 or deleted_flag is null) and ")
        + kCeiling + QLatin1Char(')');
}

// Column positions in kColumns.
enum { kUid = 0, kStart = 5, kEnd = 6, kReview = 15, kRepeat = 20, kColumnCount = 28 };

void readRepeats(QSqlDatabase db, bool viaC, const QString &f, const QString &t, std::vector<RepeatTemplate> *templates,
                 QHash<QString, QSet<QString>> *instances)
{
    const QStringList window = {t, f, f, t};
    if (!viaC) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(templateSQL());
        for (int i = 0; i < window.size(); ++i)
            query.bindValue(i, window.at(i));
        query.exec();
        qint64 sink = 0;
        while (query.next()) {
            for (int c = 0; c < kColumnCount; ++c)
                sink += query.value(c).toString().size();
            templates->push_back({query.value(kUid).toString(), query.value(kStart).toString(),
                                  query.value(kEnd).toString(), query.value(kRepeat).toString(),
                                  query.value(kReview).toString()});
        }
        Q_UNUSED(sink)
        QSqlQuery stored(db);
        stored.setForwardOnly(true);
        stored.prepare(instanceSQL());
        for (int i = 0; i < window.size(); ++i)
            stored.bindValue(i, window.at(i));
        stored.exec();
        while (stored.next())
            (*instances)[stored.value(0).toString()].insert(stored.value(1).toString());
        return;
    }
    sqlite3 *handle = BenchBaselines::handleOf(db);
    auto run = [&](const QString &sql, const std::function<void(sqlite3_stmt *)> &row) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, text.constData(), text.size(), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "C statement failed: %s\n", sqlite3_errmsg(handle));
            return;
        }
        for (int i = 0; i < window.size(); ++i) {
            const QByteArray v = window.at(i).toUtf8();
            sqlite3_bind_text(stmt, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
    };
    auto text = [](sqlite3_stmt *stmt, int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)),
                                 sqlite3_column_bytes(stmt, c));
    };
    run(templateSQL(), [&](sqlite3_stmt *stmt) {
        qint64 sink = 0;
        for (int c = 0; c < kColumnCount; ++c) {
            if (sqlite3_column_text(stmt, c))
                sink += sqlite3_column_bytes(stmt, c);
        }
        Q_UNUSED(sink)
        templates->push_back({text(stmt, kUid), text(stmt, kStart), text(stmt, kEnd), text(stmt, kRepeat),
                              text(stmt, kReview)});
    });
    run(instanceSQL(), [&](sqlite3_stmt *stmt) { (*instances)[text(stmt, 0)].insert(text(stmt, 1)); });
}

// The occurrences of one task in the window, by the program's repeat rule
// (at most 500; a task without a start repeats from today at 00:00).
QList<QDateTime> occurrences(const RepeatTemplate &task, const QDateTime &from, const QDateTime &till)
{
    QList<QDateTime> found;
    const QDateTime start = XAHelper::sqlDateToQDateTime(task.start);
    const QDateTime end = XAHelper::sqlDateToQDateTime(task.end);
    const QDateTime anchor = start.isValid() ? start : XAHelper::wallClockDateTime(XAClock::today(), QTime(0, 0));
    QDateTime lower = from;
    QDateTime next;
    while (found.size() < 500 && XAHelper::repeatsInTimespan(anchor, end, task.repeat, lower, till, &next, false)) {
        if (!next.isValid() || (!found.isEmpty() && next.date() <= found.last().date()))
            break;
        found << next;
        lower = XAHelper::wallClockDateTime(next.date().addDays(1), QTime(0, 0), next);
    }
    return found;
}

// Rows the repeat pass adds to the statements' rows: one per occurrence
// without a stored instance, the task itself when its review date lies in
// the window, less the task's own row (the first one in the tree, with the
// rows below it) when either takes its place. Replaces rows.uids with the
// task uids of the resulting list: the added rows at its top, each above
// the ones added before it, then the rows kept, in their order.
int repeatPassRows(QSqlDatabase db, bool viaC, const QDateTime &from, const QDateTime &till,
                   BenchBaselines::RawResult &rows)
{
    const QStringList &shown = rows.uids;
    std::vector<RepeatTemplate> templates;
    QHash<QString, QSet<QString>> instances;
    readRepeats(db, viaC, XAHelper::qDateTimeToSQLDate(from), XAHelper::qDateTimeToSQLDate(till), &templates,
                &instances);

    // The tree of the statements' rows in depth-first order (each row's path
    // names its ancestors; rows without a path are not in the tree yet).
    QHash<QString, QVector<int>> childrenOf; // by the parent's path; "" for the top level
    for (int i = 0; i < shown.size(); ++i) {
        const QString path = i < rows.parents.size() ? rows.parents.at(i) : QString();
        if (path.isEmpty())
            continue;
        const int cut = path.lastIndexOf(QLatin1Char('\n'));
        childrenOf[cut < 0 ? QString() : path.left(cut)].append(i);
    }
    QVector<int> order;         // row numbers in tree order
    QVector<int> subtreeEnd;    // per tree position: one past its subtree
    QHash<QString, QVector<int>> positionsOf; // tree positions by uid
    {
        struct Frame { int row; int position; };
        QVector<Frame> stack;
        const QVector<int> top = childrenOf.value(QString());
        for (int k = top.size() - 1; k >= 0; --k)
            stack.append({top.at(k), -1});
        subtreeEnd.reserve(shown.size());
        while (!stack.isEmpty()) {
            Frame frame = stack.takeLast();
            if (frame.position >= 0) {
                subtreeEnd[frame.position] = order.size();
                continue;
            }
            const int position = order.size();
            order.append(frame.row);
            subtreeEnd.append(position + 1);
            positionsOf[shown.at(frame.row)].append(position);
            stack.append({frame.row, position});
            const QVector<int> children = childrenOf.value(rows.parents.at(frame.row));
            for (int k = children.size() - 1; k >= 0; --k)
                stack.append({children.at(k), -1});
        }
    }

    QVector<bool> gone(order.size(), false);
    QStringList added;
    int delta = 0;
    for (const RepeatTemplate &task : templates) {
        int count = 0;
        const QSet<QString> stored = instances.value(task.uid);
        for (const QDateTime &occurrence : occurrences(task, from, till)) {
            if (!stored.contains(XAHelper::qDateTimeToSQLDate(occurrence)))
                ++count;
        }
        const QDateTime review = XAHelper::sqlDateToQDateTime(task.review);
        if (!task.review.isEmpty() && review.isValid() && review >= from && review <= till)
            ++count;
        if (count == 0)
            continue;
        for (int k = 0; k < count; ++k)
            added << task.uid;
        delta += count;
        for (int position : positionsOf.value(task.uid)) {
            if (gone.at(position))
                continue;
            for (int p = position; p < subtreeEnd.at(position); ++p) {
                if (!gone.at(p)) {
                    gone[p] = true;
                    --delta;
                }
            }
            break;
        }
    }
    QStringList kept;
    kept.reserve(shown.size());
    QVector<bool> rowGone(shown.size(), false);
    for (int p = 0; p < order.size(); ++p)
        rowGone[order.at(p)] = gone.at(p);
    for (int i = 0; i < shown.size(); ++i) {
        if (!rowGone.at(i))
            kept << shown.at(i);
    }
    // Each added row is put at the top, above the ones added before it.
    std::reverse(added.begin(), added.end());
    rows.uids = added + kept;
    return delta;
}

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
            ListQuery listQuery;
            listQuery.uid = uid;
            listQuery.loadFlag = loadflag;
            listQuery.startDate = fromDate;
            listQuery.endDate = tillDate;
            listQuery.sortOrder = sortOrder;
            listQuery.reviewScope = reviewScope;
            return new ActionModel(db, listQuery);
        };
    };

    // The rows of a tree in the list's order (ties in the order stored),
    // each with its place; inTreeOrder then puts each after its parent.
    const auto inListOrder = [](const QString &shown, const QString &orderBy) {
        return QStringLiteral("with recursive ") + shown + QStringLiteral("select ") + kColumns
            + QStringLiteral(", path from shown order by ") + orderBy + QStringLiteral(", id");
    };
    const QString byFlag = QStringLiteral("coalesce(nullif(completed_dt, ''), 'ZZZZZZ') desc, flagged desc, "
                                          "priority desc, review_dt asc");

    // The open tree of a project: its open top-level tasks and, below each,
    // the open subtasks of the same project.
    const QString projectTree =
        QStringLiteral("shown as (select ") + kColumns + QStringLiteral(", id, uid as path from aiitems "
        "where (super_uid='' or super_uid is null) and ") + kOpen + QStringLiteral(" and aiprojects_uid=? and ") + kCeiling
        + QStringLiteral(" union all select ") + prefixed("c") + QStringLiteral(", c.id, s.path || char(10) || c.uid "
        "from aiitems c join shown s on c.super_uid=s.uid where (c.deleted_flag=0 or c.deleted_flag is null) and "
        "(c.completed_dt='' or c.completed_dt is null) and c.aiprojects_uid=? and (c.protectionlevel <= 0 or "
        "c.protectionlevel is null or c.protectionlevel='')) ");
    // The project's recently completed tasks, last completed first, below the tree.
    const RawStatement projectRecent{
        QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where completed_dt is not null and "
        "(deleted_flag=0 or deleted_flag is null) and aiprojects_uid=? and ") + kCeiling
            + QStringLiteral(" order by completed_dt desc limit 14"),
        {big}};

    std::vector<ListCase> cases;
    cases.push_back({"big project", model(big, 0, QDateTime(), QDateTime(), 0, 7),
                     {{inListOrder(projectTree, byFlag), {big, big}}, projectRecent},
                     nullptr, QDateTime(), QDateTime(), true});

    cases.push_back({"everything", model("INTERNAL REVIEW EVERYTHING", 0, QDateTime(), QDateTime(), 0, 7),
                     {{QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where (deleted_flag=0 or "
                       "deleted_flag is null) and completed_dt is null and ") + kCeiling + order0
                       + QStringLiteral(", id"), {}}}});

    // Next steps: tasks reviewed in the window with the open subtasks of
    // their own project below them, and the tasks completed in the window.
    // Each row also carries its place in the shown tree (the repeat pass
    // takes a task's row out with the rows below it).
    cases.push_back(
        {"next steps, 14 days", model("INTERNAL REVIEW NEXT STEPS", 0, from, till, 0, 1),
         {{inListOrder(QStringLiteral("shown as (select ") + kColumns + QStringLiteral(", id, aiprojects_uid as list, "
           "uid as path from aiitems where (deleted_flag=0 or deleted_flag is null) and (completed_dt is null "
           "and (review_dt >= ? and review_dt <= ? and review_dt <>'')) and ") + kCeiling + QStringLiteral(" union all "
           "select ") + prefixed("c") + QStringLiteral(", c.id, s.list, s.path || char(10) || c.uid from "
           "aiitems c join shown s on c.super_uid=s.uid where (c.deleted_flag=0 or c.deleted_flag is null) and "
           "(c.completed_dt='' or c.completed_dt is null) and c.aiprojects_uid=s.list and (c.protectionlevel <= 0 or "
           "c.protectionlevel is null or c.protectionlevel='')) "), byFlag),
           {f, t}},
          {QStringLiteral("select ") + kColumns + QStringLiteral(" from aiitems where completed_dt is not null and "
           "(deleted_flag=0 or deleted_flag is null) and completed_dt >=? and completed_dt <=? and ") + kCeiling
               + QStringLiteral(" order by completed_dt desc limit 14"),
           {f, t}}},
         nullptr, from, till, true});

    // By hand: each level in the order stored for the project's tasks.
    cases.push_back({"big project, manual order", model(big, 0, QDateTime(), QDateTime(), 5, 7),
                     {{inListOrder(projectTree, QStringLiteral("coalesce((select sorting from aiitemsorting aso "
                       "where aso.aitype='P' and aso.aiprojects_uid=shown.aiprojects_uid and aso.itemuid=shown.uid), "
                       "999999999) asc")), {big, big}},
                      projectRecent},
                     nullptr, QDateTime(), QDateTime(), true});

    cases.push_back({"context", model(busy, 1, QDateTime(), QDateTime(), 0, 7),
                     {{QStringLiteral("select distinct ") + prefixed("ai") + QStringLiteral(", ai.id from aiitems ai, "
                       "aiitemcontext ac where (ai.deleted_flag=0 or ai.deleted_flag is null) and (ac.deleted_flag=0 or "
                       "ac.deleted_flag is null) and ai.completed_dt is null and ac.itemuid=ai.uid and ac.contextuid=? and "
                       "(ai.protectionlevel <= 0 or ai.protectionlevel is null or ai.protectionlevel='') order by "
                       "coalesce(ai.completed_dt, 'ZZZZZZ') desc, ai.flagged desc, ai.priority desc, ai.review_dt asc, "
                       "ai.id"),
                       {busy}}}});
    return cases;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchDatabase::RunOptions options =
        BenchDatabase::parseRunOptions(app.arguments(), 1000, 0, {1000, 10000, 100000});
    // --list NAME: only the lists whose name starts with NAME.
    QString only;
    for (int i = 1; i + 1 < app.arguments().size(); ++i) {
        if (app.arguments().at(i) == QLatin1String("--list"))
            only = app.arguments().at(i + 1);
    }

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
                if (!only.isEmpty() && !QString::fromUtf8(list.name).startsWith(only))
                    continue;
                // Model and baseline runs alternate, so that load on the
                // machine touches all alike; the first round only warms up.
                // Construction loads the tree; counting and deleting it are
                // not timed.
                int modelRows = 0;
                QStringList modelUIDs;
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
                    modelUIDs.clear();
                    modelRows = taskRows(model.get(), QModelIndex(), &modelUIDs);
                    model.reset();
                    timer.restart();
                    // The repeat pass needs each row's path (one column more).
                    const int parentColumn = list.tree ? kColumnCount : -1;
                    const int columns = list.tree ? kColumnCount + 1 : kColumnCount;
                    qtResult = BenchBaselines::runQSqlQuery(db, list.raw, columns, parentColumn);
                    if (list.tree)
                        inTreeOrder(qtResult);
                    if (list.repeatFrom.isValid())
                        qtResult.rows += repeatPassRows(db, false, list.repeatFrom, list.repeatTill, qtResult);
                    const double qtMs = timer.nsecsElapsed() / 1e6;
                    timer.restart();
                    cResult = BenchBaselines::runSQLiteC(db, list.raw, columns, parentColumn);
                    if (list.tree)
                        inTreeOrder(cResult);
                    if (list.repeatFrom.isValid())
                        cResult.rows += repeatPassRows(db, true, list.repeatFrom, list.repeatTill, cResult);
                    const double cMs = timer.nsecsElapsed() / 1e6;
                    if (i > 0) {
                        modelTimes.push_back(modelMs);
                        qtTimes.push_back(qtMs);
                        cTimes.push_back(cMs);
                    }
                }
                const double loadMs = BenchTiming::median(modelTimes);
                const double qtMs = BenchTiming::median(qtTimes);
                const double cMs = BenchTiming::median(cTimes);
                std::printf("%-7d %-26s %7d %7d %7d %9.2f %9.2f %9.2f %7.2fx %7.2fx\n", size, list.name, modelRows,
                            qtResult.rows, cResult.rows, loadMs, qtMs, cMs, qtMs > 0 ? loadMs / qtMs : 0.0,
                            cMs > 0 ? loadMs / cMs : 0.0);
                std::fflush(stdout);
                if (!BenchBaselines::sameRows(list.name, qtResult, cResult))
                    failed = true;
                if (list.baselineDiffers) {
                    std::printf("        (%s: %s)\n", list.name, list.baselineDiffers);
                } else if (modelRows != cResult.rows || modelUIDs != cResult.uids) {
                    std::fprintf(stderr, "ROWS DIFFER in %s: model %d task rows, baseline %d rows\n", list.name,
                                 modelRows, cResult.rows);
                    printDifference(modelUIDs, cResult.uids);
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
