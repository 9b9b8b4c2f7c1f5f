// ActionModel: the rows repeating tasks give a list window, and the repeat
// pass of the tree loader that puts them into a list.
//
// One rule (repeatRowsInWindow) says what one repeating task shows in one
// window; the day lists, My Day, the dashboard's date panels, the date
// buttons' counts and the badge all take it from there:
//   - a window with a start (a day, a week, a month, the next 14 days): a
//     row for each occurrence in it that has no stored instance;
//   - the overdue window (no start, or 1 January 1901): at most one row, the
//     task's last occurrence before the window's end, when it was not done
//     (occurrences before it count as passed by it): a daily task missed
//     for two years is one overdue row, found with a few searches;
//   - a window without an end: the first occurrence from its start that has
//     no stored instance;
//   - the task itself on its review date (its reminder) when that day
//     holds no occurrence of it (the occurrences of that day stand for it
//     otherwise): a week or a month shows on the reminder's day what the
//     day's own list shows.
// A repeating task the pass takes in shows only by these rows: its own row
// of the list's statement (listed by its start, due or review date) makes
// way for them.
//
// The tasks and their stored instances are read with one statement each,
// and each task's occurrences are walked once for all the windows asked
// together (the date buttons ask for 19). A list's pass reads them on a
// connection of its own on a worker thread while the window's thread reads
// the list's other rows (readRepeatTasksLater); the window's thread only
// puts the rows in place.
//
// The pass runs inside the model reset of reloadItems: rows it takes out go
// through removeRowFromView, which stays silent there.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XAClock.h"
#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBHelper.h"
#include "store/XADBWorkerConnection.h"
#include "store/XATaskState.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>


#include <memory>

namespace {

const QString kNextSteps = SpecialList::NextSteps;

// Occurrences of one template in one window at most: a window of years
// would otherwise walk thousands of days.
const int kMaxOccurrences = ActionModel::kMaxOccurrencesPerWindow;

// Templates read per statement by a dashboard panel's pass, at least.
const int kTemplatesPerRead = 16;

// The first moment of the day after, in the zone of when.
QDateTime nextDayStart(const QDateTime &when)
{
    return XAHelper::wallClockDateTime(when.date().addDays(1), QTime(0, 0), when);
}

// Whether an occurrence found by a walk over a wider window lies in
// from..till as a walk over from..till would find it: its day on or after
// from's day, itself not after till and its day not after till's day.
bool inWindow(const QDateTime &occurrence, const QDateTime &from, const QDateTime &till)
{
    if (from.isValid() && occurrence.date() < from.date())
        return false;
    return !till.isValid() || (!(till < occurrence) && occurrence.date() <= till.date());
}

// How far back the last occurrence before a moment is looked for first:
// about one step of the rule; each try that finds none looks four times as
// far back.
qint64 firstLookbackDays(const QString &repeat)
{
    const int interval = qMax(1, repeat.mid(1, 2).toInt());
    switch (repeat.isEmpty() ? '\0' : repeat.at(0).toLatin1()) {
    case 'd': return interval;
    case 'w': return 7 * qint64(interval);
    case 'm': return 31 * qint64(interval);
    case 'y': return 366 * qint64(interval);
    default: return 1;
    }
}

// Whether an occurrence has a stored instance (the texts of the task's
// instances' repeat_dt); most tasks have none, and need no text made.
bool isStored(const QSet<QString> &stored, const QDateTime &occurrence)
{
    return !stored.isEmpty() && stored.contains(XAHelper::qDateTimeToSQLDate(occurrence));
}

// The open end of a window: none, or the last day there is.
bool isOpenEnd(const QDateTime &till)
{
    return !till.isValid() || till.date() >= QDate(9999, 12, 31);
}

} // namespace

bool ActionModel::isOpenStart(const QDateTime &from)
{
    return !from.isValid() || from.date() <= QDate(1901, 1, 1);
}

QDateTime ActionModel::_lastOccurrenceBefore(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                             const QDateTime &before)
{
    const QDateTime anchor = start.isValid() ? start : XAHelper::wallClockDateTime(XAClock::today(), QTime(0, 0));
    // Occurrences end with the task's end.
    QDateTime upper = before;
    if (end.isValid() && end < upper)
        upper = end.addSecs(1);
    if (!upper.isValid() || !(anchor < upper))
        return QDateTime();
    // The search's window ends on the day of the last moment before upper.
    const QDateTime till = upper.addMSecs(-1);
    for (qint64 days = firstLookbackDays(repeat);; days *= 4) {
        const QDateTime from = XAHelper::wallClockDateTime(till.date().addDays(-days), QTime(0, 0), till);
        QDateTime last;
        for (const QDateTime &occurrence : _occurrencesInWindow(start, end, repeat, from, till)) {
            if (occurrence < upper)
                last = occurrence;
        }
        if (last.isValid())
            return last;
        // The whole span of the task looked at: there is none.
        if (!(anchor < from) || days > 400 * 366)
            return QDateTime();
    }
}

QDateTime ActionModel::_firstOpenOccurrence(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                            const QDateTime &from, const QDateTime &till,
                                            const QSet<QString> &stored, bool *occurs)
{
    QDateTime lower = from;
    QDateTime previous;
    for (int i = 0; i < kMaxOccurrences; ++i) {
        QDateTime next;
        if (!XAHelper::repeatsInTimespan(start, end, repeat, lower, till, &next, false) || !next.isValid())
            break;
        if (previous.isValid() && next.date() <= previous.date())
            break;
        *occurs = true;
        if (!isStored(stored, next))
            return next;
        previous = next;
        lower = nextDayStart(next);
    }
    return QDateTime();
}

ActionModel::RepeatRows ActionModel::repeatRowsInWindow(const QDateTime &start, const QDateTime &end,
                                                        const QString &repeat, const QDateTime &review,
                                                        const QDateTime &from, const QDateTime &till,
                                                        const QSet<QString> &stored)
{
    RepeatRows rows;
    if (isOpenStart(from)) {
        // The overdue window: the last occurrence before its end, when it
        // was not done.
        const QDateTime last = isOpenEnd(till) ? QDateTime() : _lastOccurrenceBefore(start, end, repeat, till);
        if (last.isValid()) {
            rows.occurs = true;
            if (!isStored(stored, last))
                rows.occurrences << last;
        }
    } else if (isOpenEnd(till)) {
        const QDateTime first = _firstOpenOccurrence(start, end, repeat, from, till.isValid() ? till : QDateTime(),
                                                     stored, &rows.occurs);
        if (first.isValid())
            rows.occurrences << first;
    } else {
        for (const QDateTime &occurrence : _occurrencesInWindow(start, end, repeat, from, till)) {
            if (!inWindow(occurrence, from, till))
                continue;
            rows.occurs = true;
            if (!isStored(stored, occurrence))
                rows.occurrences << occurrence;
        }
    }
    rows.showsTask = _showsTaskOnReview(start, end, repeat, review, from, till);
    return rows;
}

bool ActionModel::_showsTaskOnReview(const QDateTime &start, const QDateTime &end, const QString &repeat,
                                     const QDateTime &review, const QDateTime &from, const QDateTime &till)
{
    if (!review.isValid() || (from.isValid() && review < from) || (till.isValid() && till < review))
        return false;
    const QDateTime dayFrom = XADayWindow::dayStart(review.date());
    const QDateTime dayTill = XADayWindow::dayEnd(review.date());
    for (const QDateTime &occurrence : _occurrencesInWindow(start, end, repeat, dayFrom, dayTill)) {
        if (inWindow(occurrence, dayFrom, dayTill))
            return false;
    }
    return true;
}

ActionModel::SQLStatement ActionModel::_repeatTemplateSQL(const QDateTime &from, const QDateTime &till,
                                                          int completedflag, int authenticationLevel) const
{
    SQLStatement st;
    st << QStringLiteral("select ") << composeSQLColumns(false, QString(), false) << QStringLiteral(" from aiitems")
       << QStringLiteral(" where ") << _repeatTemplateCondition(from, till);
    if (completedflag == 2)
        st << QStringLiteral(" and ") + XATaskState::completed() + QStringLiteral(" ");
    else if (completedflag == 1)
        st << QStringLiteral(" and ") + XATaskState::open() + QStringLiteral(" ");
    st << QStringLiteral(" and (deleted_flag=0 or deleted_flag is null)") << QStringLiteral(" and (protectionlevel <= ");
    st.bind(authenticationLevel);
    st << QStringLiteral(" or protectionlevel is null or protectionlevel='')");
    // Row order (the order of insertion) whatever index the query planner
    // picks; a dashboard panel reads the newest first (see the pass).
    st << (loadflag == LoadByDashboardPanel ? QStringLiteral(" order by id desc") : QStringLiteral(" order by id"));
    return st;
}

ActionModel::SQLStatement ActionModel::_repeatTemplateCondition(const QDateTime &from, const QDateTime &till)
{
    const QString f = XAHelper::qDateTimeToSQLDate(from);
    const QString t = XAHelper::qDateTimeToSQLDate(till);
    SQLStatement st;
    // A task without a start repeats from today: it is one whenever its end
    // has not passed. Never NULL (the list's statement takes its opposite).
    st << QStringLiteral("coalesce(repeat is not null and repeat <> '' and (")
       << QStringLiteral("( (start_dt is null or start_dt = '' or start_dt <= ");
    st.bind(t);
    st << QStringLiteral(") and (end_dt is null or end_dt = '' or end_dt >= ");
    st.bind(f);
    st << QStringLiteral(") ) or ( review_dt is not null and review_dt >= ");
    st.bind(f);
    st << QStringLiteral(" and review_dt <= ");
    st.bind(t);
    st << QStringLiteral(" )), 0)");
    return st;
}

bool ActionModel::_passTakesRepeatingTasks(const QString &selectedProjectUID, int loadflag, const QDateTime &fromDate,
                                           const QDateTime &tillDate) const
{
    static const QStringList dashboardLists = {SpecialList::Today, SpecialList::Tomorrow, SpecialList::InTwoDays,
                                               SpecialList::ThisWeek, SpecialList::Overdue};
    if (loadflag == LoadByDashboardPanel && dashboardLists.contains(selectedProjectUID))
        return true;
    return runsRepeatPass(selectedProjectUID, loadflag, fromDate, tillDate);
}

QList<QDateTime> ActionModel::_occurrencesInWindow(const QDateTime &start, const QDateTime &end,
                                                   const QString &repeat, const QDateTime &from,
                                                   const QDateTime &till)
{
    QList<QDateTime> found;
    // Without a window end the search would report an occurrence without
    // naming it; every caller passes a window.
    if (!till.isValid() && !end.isValid())
        return found;
    // A task without a start repeats from today, at 00:00 (the search's own
    // anchor), so that the same occurrence has the same stored text at
    // every load.
    QDateTime lower = from;
    QDateTime next;
    while (found.size() < kMaxOccurrences && XAHelper::repeatsInTimespan(start, end, repeat, lower, till, &next, false)) {
        if (!next.isValid() || (!found.isEmpty() && next.date() <= found.last().date()))
            break;
        found << next;
        // The search goes on from the start of the next day, and that day
        // counts (a daily rule recurs on it).
        lower = nextDayStart(next);
    }
    return found;
}

QHash<QString, QSet<QString>> ActionModel::_storedRepeatDates(QSqlDatabase db, const QStringList &templateUIDs)
{
    QHash<QString, QSet<QString>> dates;
    XADBHelper::forEachUIDChunk(templateUIDs, [&](const QStringList &chunk, const QString &marks) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select repeat_super_uid, repeat_dt from aiitems where repeat_super_uid in (")
                           + marks + QLatin1Char(')'))) {
            xaDebug() << "ActionModel: instance query failed" << query.lastError().text();
            return true;
        }
        for (int i = 0; i < chunk.size(); ++i)
            query.bindValue(i, chunk.at(i));
        if (!query.exec()) {
            xaDebug() << "ActionModel: instance query failed" << query.lastError().text();
            return true;
        }
        while (query.next())
            dates[query.value(0).toString()].insert(query.value(1).toString());
        return true;
    });
    return dates;
}

QList<QList<ActionModel::RepeatTask>> ActionModel::readRepeatTasks(QSqlDatabase db, const QList<RepeatWindow> &windows,
                                                                   int completedflag, int authenticationLevel,
                                                                   const QString &scopebarProjectUID,
                                                                   const QString &scopebarContextUID, bool *ok,
                                                                   bool wholeRows)
{
    QList<QList<RepeatTask>> result;
    if (ok)
        *ok = true;
    // Each window as a list reads it (a day's end takes in its whole last
    // minute), and the one window that holds them all.
    QList<RepeatWindow> read;
    QDateTime from;
    QDateTime till;
    bool openStart = false;
    for (const RepeatWindow &w : windows) {
        result << QList<RepeatTask>();
        RepeatWindow r{w.from, XADayWindow::lastMoment(w.till)};
        read << r;
        if (!r.till.isValid())
            continue;
        openStart = openStart || !r.from.isValid();
        if (r.from.isValid() && (!from.isValid() || r.from < from))
            from = r.from;
        if (!till.isValid() || till < r.till)
            till = r.till;
    }
    if (!till.isValid())
        return result;
    if (openStart)
        from = QDateTime(QDate(1901, 1, 1), QTime(0, 0), Qt::LocalTime);

    QList<ActionItemValues> templates;
    bool templatesRead = false;
    if (wholeRows) {
        templatesRead = _runRows(db, _repeatTemplateSQL(from, till, completedflag, authenticationLevel), templates, -1);
    } else {
        // The columns the rule reads, in their places of a row.
        SQLStatement statement = _repeatTemplateSQL(from, till, completedflag, authenticationLevel);
        const QString whole = composeSQLColumns(false, QString(), false).text;
        statement.text.replace(statement.text.indexOf(whole), whole.size(),
                               QStringLiteral("uid, start_dt, end_dt, review_dt, repeat "));
        const int columns[5] = {col(TaskColumn::UID), col(TaskColumn::Start), col(TaskColumn::Due),
                                col(TaskColumn::Review), col(TaskColumn::Repeat)};
        QSqlQuery query(db);
        query.setForwardOnly(true);
        templatesRead = query.prepare(statement.text);
        for (int i = 0; templatesRead && i < statement.values.size(); ++i)
            query.bindValue(i, statement.values.at(i));
        templatesRead = templatesRead && query.exec();
        while (templatesRead && query.next()) {
            ActionItemValues values(kTaskColumnCount);
            for (int c = 0; c < 5; ++c)
                values.set(columns[c], query.value(c).toString());
            templates << values;
        }
    }
    if (!templatesRead) {
        if (ok)
            *ok = false;
        return result;
    }
    if (templates.isEmpty())
        return result;
    QStringList uids;
    uids.reserve(templates.size());
    for (const ActionItemValues &values : qAsConst(templates))
        uids << values.at(col(TaskColumn::UID)).toString();
    const QHash<QString, QSet<QString>> stored = _storedRepeatDates(db, uids);

    // The windows with a start and an end share one walk per task over the
    // span that holds them, when it is short enough for a walk to cover.
    QDateTime walkFrom;
    QDateTime walkTill;
    for (const RepeatWindow &w : qAsConst(read)) {
        if (!w.till.isValid() || isOpenStart(w.from) || isOpenEnd(w.till))
            continue;
        if (!walkFrom.isValid() || w.from < walkFrom)
            walkFrom = w.from;
        if (!walkTill.isValid() || walkTill < w.till)
            walkTill = w.till;
    }
    const bool shareWalk = walkFrom.isValid() && walkFrom.daysTo(walkTill) < kMaxOccurrences;
    QList<QPair<QString, QString>> texts;
    for (const RepeatWindow &w : qAsConst(read))
        texts << qMakePair(XAHelper::qDateTimeToSQLDate(w.from), XAHelper::qDateTimeToSQLDate(w.till));

    // Scope bar: the context, then (deciding alone) the project.
    const auto passesScopeBar = [&](const QString &uid) {
        bool passes = scopebarContextUID.isEmpty()
            || getContextUIDListForActionUID(uid, QStringLiteral("ALL")).contains(scopebarContextUID);
        if (!scopebarProjectUID.isEmpty())
            passes = getProjectUIDForActionUID(uid) == scopebarProjectUID;
        return passes;
    };

    for (const ActionItemValues &values : qAsConst(templates)) {
        const QString uid = values.at(col(TaskColumn::UID)).toString();
        if (!passesScopeBar(uid))
            continue;
        const QString startText = values.at(col(TaskColumn::Start)).toString();
        const QString endText = values.at(col(TaskColumn::Due)).toString();
        const QString reviewText = values.at(col(TaskColumn::Review)).toString();
        const QString repeat = values.at(col(TaskColumn::Repeat)).toString();
        const QDateTime start = XAHelper::sqlDateToQDateTime(startText);
        const QDateTime end = XAHelper::sqlDateToQDateTime(endText);
        const QDateTime review = reviewText.isEmpty() ? QDateTime() : XAHelper::sqlDateToQDateTime(reviewText);
        const QSet<QString> &instances = stored.value(uid);
        QList<QDateTime> shared;
        bool sharedWalked = false;
        for (int i = 0; i < read.size(); ++i) {
            const RepeatWindow &w = read.at(i);
            if (!w.till.isValid())
                continue;
            // The window's own statement: the task's span meets it, or its
            // review date lies in it (stored texts compared as text).
            const QString f = isOpenStart(w.from) ? QString() : texts.at(i).first;
            const QString &t = texts.at(i).second;
            const bool meets = (startText.isEmpty() || startText <= t) && (endText.isEmpty() || endText >= f);
            if (!meets && !(!reviewText.isEmpty() && reviewText >= f && reviewText <= t))
                continue;
            RepeatTask task;
            task.values = values;
            if (shareWalk && !isOpenStart(w.from) && !isOpenEnd(w.till)) {
                if (!sharedWalked) {
                    shared = _occurrencesInWindow(start, end, repeat, walkFrom, walkTill);
                    sharedWalked = true;
                }
                for (const QDateTime &occurrence : qAsConst(shared)) {
                    if (!inWindow(occurrence, w.from, w.till))
                        continue;
                    task.rows.occurs = true;
                    if (!isStored(instances, occurrence))
                        task.rows.occurrences << occurrence;
                }
                task.rows.showsTask = _showsTaskOnReview(start, end, repeat, review, w.from, w.till);
            } else {
                task.rows = repeatRowsInWindow(start, end, repeat, review, w.from, w.till, instances);
            }
            result[i] << task;
        }
    }
    return result;
}

namespace {
// A list's repeat rows read on a worker: the tasks of one window, or
// nothing when the worker could not read them.
struct WorkerRepeatRows {
    bool ok = false;
    QList<ActionModel::RepeatTask> tasks;
};
} // namespace

struct ActionModel::RepeatRead
{
    QFuture<WorkerRepeatRows> future;
};

void ActionModel::_readRepeatTasksLater(QSqlDatabase db, const QDateTime &from, const QDateTime &till,
                                        int completedflag)
{
    _pendingRepeatRead.reset();
    if (!XALibraryCountReader::workerSeesAll(db))
        return;
    const QString file = db.databaseName();
    const CountSettings settings = countSettings();
    const RepeatWindow window{from, till};
    const QString project = scopebarProjectUID;
    const QString context = scopebarContextUID;
    const int level = authenticationLevel;
    auto read = std::make_shared<RepeatRead>();
    read->future = QtConcurrent::run([file, settings, window, completedflag, level, project, context]() {
        WorkerRepeatRows rows;
        XADBWorkerConnection::run(
            QStringLiteral("REPEATROWS"), file,
            [&](QSqlDatabase worker) {
                std::unique_ptr<ActionModel> reader(ActionModel::countingModel(worker, settings));
                bool ok = false;
                const QList<QList<RepeatTask>> tasks =
                    reader->readRepeatTasks(worker, {window}, completedflag, level, project, context, &ok);
                rows.ok = ok;
                rows.tasks = tasks.value(0);
            },
            XADBWorkerConnection::onePassCacheKiB());
        return rows;
    });
    _pendingRepeatRead = read;
}

void ActionModel::_addRepeatingRows(QSqlDatabase db, ActionItem *parent, const QString &selectedProjectUID,
                                    int loadflag, QDateTime fromDate, QDateTime tillDate, int completedflag,
                                    const QString &scopebarProjectUID, const QString &scopebarContextUID,
                                    int authenticationLevel)
{
    static const QStringList dashboardLists = {SpecialList::Today, SpecialList::Tomorrow, SpecialList::InTwoDays,
                                               SpecialList::ThisWeek, SpecialList::Overdue};
    const bool dashboardPanel = loadflag == LoadByDashboardPanel && dashboardLists.contains(selectedProjectUID);
    const bool nextSteps = runsRepeatPass(selectedProjectUID, loadflag, fromDate, tillDate);
    if (!dashboardPanel && !nextSteps)
        return;
    if (!parent)
        parent = rootItem;

    QDateTime from = fromDate;
    QDateTime till = tillDate;
    if (dashboardPanel) {
        from = getStartDateTime(selectedProjectUID);
        till = getEndDateTime(selectedProjectUID);
    }

    // Scope bar: the context, then (deciding alone) the project.
    const auto passesScopeBar = [&](const QString &uid) {
        bool passes = scopebarContextUID.isEmpty()
            || getContextUIDListForActionUID(uid, QStringLiteral("ALL")).contains(scopebarContextUID);
        if (!scopebarProjectUID.isEmpty())
            passes = getProjectUIDForActionUID(uid) == scopebarProjectUID;
        return passes;
    };

    // A dashboard panel lists a repeating task once: at its first row of the
    // panel's window (its first occurrence without a stored instance; in the
    // overdue panel its last occurrence when it was missed), or else, when
    // its review date lies in the window, as the task itself. Its own row of
    // the list statement makes way, as below. The rows stand at the top of
    // the list, the newest tasks first. The panel shows its first rowLimit
    // rows, so the tasks are read newest first, a few at a time, until that
    // many rows are found: rows past them would stand below the ones the
    // panel shows.
    if (dashboardPanel) {
        const QDateTime panelTill = XADayWindow::lastMoment(till);
        const int wanted = rowLimit > 0 ? rowLimit : -1;
        const int perRead = wanted > 0 ? qMax(kTemplatesPerRead, 4 * wanted) : -1;
        _buildRowIndex();
        QList<ActionItem *> rows;
        int offset = 0;
        bool done = false;
        while (!done) {
            SQLStatement statement = _repeatTemplateSQL(isOpenStart(from) ? QDateTime(QDate(1901, 1, 1), QTime(0, 0))
                                                                          : from,
                                                        panelTill, completedflag, authenticationLevel);
            if (perRead > 0) {
                statement << QStringLiteral(" limit ");
                statement.bind(perRead);
                statement << QStringLiteral(" offset ");
                statement.bind(offset);
            }
            QList<ActionItemValues> templates;
            if (!_runRows(db, statement, templates, -1) || templates.isEmpty())
                break;
            QStringList uids;
            for (const ActionItemValues &values : qAsConst(templates))
                uids << values.at(col(TaskColumn::UID)).toString();
            const QHash<QString, QSet<QString>> stored = _storedRepeatDates(db, uids);

            for (const ActionItemValues &values : qAsConst(templates)) {
                const QString uid = values.at(col(TaskColumn::UID)).toString();
                if (!passesScopeBar(uid))
                    continue;
                const QString review = values.at(col(TaskColumn::Review)).toString();
                const RepeatRows shows = repeatRowsInWindow(
                    XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Start)).toString()),
                    XAHelper::sqlDateToQDateTime(values.at(col(TaskColumn::Due)).toString()),
                    values.at(col(TaskColumn::Repeat)).toString(),
                    review.isEmpty() ? QDateTime() : XAHelper::sqlDateToQDateTime(review), from, panelTill,
                    stored.value(uid));
                if (ActionItem *own = _rowsForUID(uid).value(0))
                    removeRowFromView(own->row(), _indexForItem(own->parent()));
                ActionItemValues row = values;
                if (!shows.occurrences.isEmpty())
                    row[col(TaskColumn::RepeatDate)] = XAHelper::qDateTimeToSQLDate(shows.occurrences.first());
                else if (!shows.showsTask)
                    continue;
                rows << new ActionItem(row, rootItem);
                if (wanted > 0 && rows.size() >= wanted) {
                    done = true;
                    break;
                }
            }
            if (perRead <= 0 || templates.size() < perRead)
                break;
            offset += perRead;
        }
        for (int i = 0; i < rows.size(); ++i) {
            rootItem->insertChild(i, rows.at(i));
            _indexRow(rows.at(i));
        }
        return;
    }

    // The next-steps list: the tasks read on the worker while this load
    // read the list's rows, or read here when no worker could.
    QList<RepeatTask> tasks;
    bool read = false;
    if (_pendingRepeatRead) {
        const WorkerRepeatRows worker = _pendingRepeatRead->future.result();
        _pendingRepeatRead.reset();
        read = worker.ok;
        tasks = worker.tasks;
    }
    if (!read) {
        bool ok = false;
        tasks = readRepeatTasks(db, {RepeatWindow{from, till}}, completedflag, authenticationLevel, scopebarProjectUID,
                                scopebarContextUID, &ok)
                    .value(0);
    }
    if (tasks.isEmpty())
        return;

    const bool sectionWanted = selectedProjectUID == kNextSteps && showRepeatTemplates != 0;
    ActionItem *section = nullptr;

    // Each template's own row is found through the rows by uid, built once
    // here from the tree the loader made; the pass files the rows it adds
    // and removes (removeRowFromView) itself.
    _buildRowIndex();
    const auto insertRow = [this](ActionItem *into, int position, const ActionItemValues &values) {
        ActionItem *row = new ActionItem(values, into);
        into->insertChild(position, row);
        _indexRow(row);
        return row;
    };

    for (const RepeatTask &task : qAsConst(tasks)) {
        const ActionItemValues &values = task.values;
        const QString uid = values.at(col(TaskColumn::UID)).toString();
        xaDebug() << "CHECKING REPEATING ENTRY FOR:" << values.at(col(TaskColumn::Name)).toString()
                  << task.rows.occurrences.size() << task.rows.showsTask;
        // The task shows by the rows below only: its own row of the list's
        // statement makes way (a copy shown as the subtask of a listed task
        // stays there).
        const QVector<ActionItem *> ownRows = _rowsForUID(uid);
        for (ActionItem *own : ownRows) {
            ActionItem *holder = own->parent();
            const bool listed = holder == rootItem
                || (holder && holder->parent() == rootItem
                    && holder->data(col(TaskColumn::UID)).toString() == SpecialList::GroupingHeader);
            if (listed && own->row() >= 0)
                removeRowFromView(own->row(), _indexForItem(holder));
        }

        bool moved = false;
        if (task.rows.occurs && sectionWanted) {
            if (!section) {
                section = _appendSectionRow(parent, QCoreApplication::translate("QAbstractItemModel", "Repeat Templates"),
                                            SpecialList::RepeatingTasksSection, QStringLiteral("NOPROJECTUID"));
                _indexRow(section);
            }
            insertRow(section, section->childCount(), values);
            moved = true;
        }
        for (const QDateTime &occurrence : task.rows.occurrences) {
            ActionItemValues virtualRow = values;
            virtualRow[col(TaskColumn::RepeatDate)] = XAHelper::qDateTimeToSQLDate(occurrence);
            insertRow(rootItem, 0, virtualRow);
        }
        if (moved || !task.rows.showsTask)
            continue;
        // The task itself on its review date.
        xaDebug() << "ADDED REPEATING ENTRY FOR REVIEW " << values.at(col(TaskColumn::Review)).toString();
        insertRow(rootItem, 0, values);
        if (showRepeatTemplates != 0)
            insertRow(parent, section ? section->row() : parent->childCount(), values);
    }
}

bool ActionModel::runsRepeatPass(const QString &selectedProjectUID, int loadflag, const QDateTime &fromDate,
                                 const QDateTime &tillDate) const
{
    Q_UNUSED(loadflag)
    return selectedProjectUID == kNextSteps && fromDate.isValid() && tillDate.isValid() && (reviewScope & 1);
}

QModelIndex ActionModel::_indexForItem(ActionItem *item) const
{
    if (!item || item == rootItem)
        return QModelIndex();
    const int row = item->row();
    if (row < 0)
        return QModelIndex();
    return createIndex(row, 0, item);
}
