/*
 * Counts the tasks of aiitems by state and by date bucket without holding up the calling thread.
 * read() gives a request its ticket and queues it; startBatch() hands the whole queue to one
 * worker, which runs readCounts() per request. The watcher's finished handler, back on the
 * reader's thread, emits countsRead() for tickets still in _waiting and then starts whatever was
 * queued meanwhile. The members have no lock: the worker works on copies and never touches them,
 * so the methods must be called on the reader's own thread.
 */
#include "models/XAStatisticsCountReader.h"

#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAWorkerHook.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBWorkerConnection.h"
#include "store/XATaskState.h"

#include <QFutureWatcher>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtConcurrent>

namespace {

// One hook for the whole process, created on first use; a local static is initialised once even if
// two threads arrive together.
XAWorkerHook &workerHook()
{
    static XAWorkerHook hook;
    return hook;
}

// The task states the counts use (ProjectListModel's rules).
const QString kLive = XATaskState::live();
const QString kOpen = XATaskState::open();
const QString kCompleted = XATaskState::completed();
// Carries its own leading " and ", so it is appended directly to a condition and cannot stand
// first.
const QString kActions = QStringLiteral(" and ") + XATaskState::action();

} // namespace

XAStatisticsCountReader::XAStatisticsCountReader(QObject *parent)
    : QObject(parent)
{
}

XAStatisticsCountReader::~XAStatisticsCountReader()
{
    // The workers hold no pointer to this object: their watchers go with
    // it and their answers are dropped.
}

// read() does not make this check; it is for the caller to do beforehand.
bool XAStatisticsCountReader::canReadFor(const QSqlDatabase &db)
{
    return XALibraryCountReader::workerCanRead(db);
}

void XAStatisticsCountReader::setWorkerHook(const std::function<void()> &hook)
{
    workerHook().set(hook);
}

quint64 XAStatisticsCountReader::read(const QSqlDatabase &db, const Request &request, QObject *target)
{
    const quint64 ticket = _nextTicket++;
    _waiting.insert(ticket, {target, request});
    _queue.append({ticket, request});
    // One file name serves the whole queue: startBatch() uses the latest, so requests waiting
    // together must be for the same database.
    _file = db.databaseName();
    // The tiles of one dashboard ask in the same turn or close together:
    // they are read together, in the next turn.
    if (!_batchScheduled) {
        _batchScheduled = true;
        QTimer::singleShot(0, this, [this]() {
            _batchScheduled = false;
            startBatch();
        });
    }
    return ticket;
}

void XAStatisticsCountReader::startAskedNow()
{
    // The turn's scheduled start then finds nothing new, or what came after.
    startBatch();
}

void XAStatisticsCountReader::startBatch()
{
    if (_queue.isEmpty())
        return;
    // One reading at a time (one connection, one thread), unless every
    // answer of the one under way was dropped.
    for (quint64 ticket : qAsConst(_batchTickets)) {
        // Returning here strands nothing: the finished handler calls startBatch() again. If all
        // these tickets were forgotten, a new worker starts beside the old one and _running goes
        // above 1.
        if (_waiting.contains(ticket))
            return;
    }
    const QList<Queued> batch = _queue;
    _queue.clear();
    _batchTickets.clear();
    for (const Queued &queued : batch)
        _batchTickets << queued.ticket;
    ++_running;
    auto *watcher = new QFutureWatcher<QVector<Answer>>(this);
    // Connected before setFuture(), so that a worker that finishes at once is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, batch]() {
        const QVector<Answer> answers = watcher->result();
        watcher->deleteLater();
        --_running;
        for (int i = 0; i < batch.size(); ++i) {
            // Forgotten meanwhile, or its tile is gone: the answer is stale.
            const auto waiting = _waiting.constFind(batch.at(i).ticket);
            if (waiting == _waiting.constEnd())
                continue;
            // A copy, since the entry is removed next, and a slot of countsRead() may call read()
            // or forget() and change the hash.
            const Waiting wait = waiting.value();
            _waiting.remove(batch.at(i).ticket);
            if (!wait.target)
                continue;
            const Answer answer = i < answers.size() ? answers.at(i) : Answer();
            if (!answer.ok)
                xaDebug() << "statistics counts: the worker's reading failed";
            emit countsRead(wait.target, answer.counts, answer.ok, wait.request);
        }
        startBatch();
    });
    const QString file = _file;
    watcher->setFuture(QtConcurrent::run([file, batch]() {
        workerHook().run();
        // Each answer starts as not ok, so requests the worker never gets to read are reported as
        // failed rather than as zero counts.
        QVector<Answer> answers(batch.size());
        XADBWorkerConnection::run(QStringLiteral("STATISTICS"), file, [&](QSqlDatabase connection) {
            for (int i = 0; i < batch.size(); ++i) {
                const Request &request = batch.at(i).request;
                answers[i].ok = readCounts(connection, request.starts, request.ends, request.spanStart,
                                           request.spanEnd, &answers[i].counts);
            }
        });
        return answers;
    }));
}

void XAStatisticsCountReader::forget(quint64 ticket)
{
    _waiting.remove(ticket);
    // Backwards, so that a removal does not shift the entries still to be looked at. A request
    // already with the worker is still read; only its answer is dropped.
    for (int i = _queue.size() - 1; i >= 0; --i) {
        if (_queue.at(i).ticket == ticket)
            _queue.removeAt(i);
    }
}

void XAStatisticsCountReader::forgetAll()
{
    // _batchTickets may stay as it is: none of its tickets is waiting any more, so the next
    // startBatch() is not held up.
    _waiting.clear();
    _queue.clear();
}

bool XAStatisticsCountReader::readCounts(QSqlDatabase db, const QList<QDateTime> &starts, const QList<QDateTime> &ends,
                                         const QDateTime &spanStart, const QDateTime &spanEnd,
                                         ProjectListModel::StatisticsCounts *out)
{
    // Surplus starts or ends beyond the shorter list are ignored.
    const int buckets = int(qMin(starts.size(), ends.size()));
    // The bounds as stored text, the ends taking in their last minute.
    QStringList from, to;
    bool ordered = spanStart.isValid() && spanEnd.isValid();
    for (int i = 0; i < buckets && ordered; ++i) {
        ordered = starts.at(i).isValid() && ends.at(i).isValid();
        if (!ordered)
            break;
        from << XAHelper::qDateTimeToSQLDate(starts.at(i));
        to << XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(ends.at(i)));
        // Both bounds are inclusive, so a bucket must begin strictly after the previous one's last
        // moment; otherwise a date could fall in two. Gaps between buckets are allowed.
        ordered = from.at(i) <= to.at(i) && (i == 0 || to.at(i - 1) < from.at(i));
    }
    if (!ordered || buckets == 0 || !out)
        return false;
    ProjectListModel::StatisticsCounts counts;
    const QString spanFrom = XAHelper::qDateTimeToSQLDate(spanStart);
    const QString spanTo = XAHelper::qDateTimeToSQLDate(XADayWindow::lastMoment(spanEnd));

    // One pass, grouped: per row its state, and for a date the bucket it
    // falls in (null outside every bucket), found by a chain of bound
    // comparisons over the ordered buckets. The windows are bound values;
    // only the fixed rules of XATaskState are part of the text.
    QVariantList values;
    // Appends its bound values while it builds the text. Placeholders are positional, so values
    // must grow in the same order as sql: with 7 buckets each call adds 2 + 14 values, and the
    // three calls plus the six span bounds make 54.
    auto bucketOf = [&](const QString &column) {
        QString chain = QStringLiteral("case when ") + column + QStringLiteral(" is null or ") + column
            + QStringLiteral(" < ? or ") + column + QStringLiteral(" > ? then null");
        values << from.first() << to.last();
        // With three buckets, a date in bucket 1 fails the tests against from 0, to 0 and from 1,
        // then passes "<= to 1" and gives 1. A date in the gap before bucket 1 stops at "< from 1"
        // and gives null.
        for (int i = 0; i < buckets; ++i) {
            chain += QStringLiteral(" when ") + column + QStringLiteral(" < ? then null when ") + column
                + QStringLiteral(" <= ? then ") + QString::number(i);
            values << from.at(i) << to.at(i);
        }
        return chain + QStringLiteral(" end");
    };
    const QString openAction = kLive + QStringLiteral(" and ") + kOpen + kActions;
    const QString completedAction = kLive + QStringLiteral(" and ") + kCompleted + kActions;
    // These totals do not add kActions, unlike the dated columns below, so they can include rows
    // that no bucket or span considers.
    QString sql = QStringLiteral("select (") + kLive + QStringLiteral(" and ") + kOpen + QStringLiteral("), (") + kLive
        + QStringLiteral(" and ") + kCompleted + QStringLiteral("), (deleted_flag=1), ");
    sql += QStringLiteral("case when ") + openAction + QStringLiteral(" then ") + bucketOf(QStringLiteral("review_dt"))
        + QStringLiteral(" end, ");
    sql += QStringLiteral("case when ") + openAction + QStringLiteral(" then ") + bucketOf(QStringLiteral("end_dt"))
        + QStringLiteral(" end, ");
    sql += QStringLiteral("case when ") + completedAction + QStringLiteral(" then ")
        + bucketOf(QStringLiteral("completed_dt")) + QStringLiteral(" end, ");
    // A single condition over both dates, so a task with both in the span counts once in spanDue,
    // even where it counts in two buckets of due.
    sql += QStringLiteral("(") + openAction
        + QStringLiteral(" and ((review_dt >= ? and review_dt <= ?) or (end_dt >= ? and end_dt <= ?))), ");
    values << spanFrom << spanTo << spanFrom << spanTo;
    sql += QStringLiteral("(") + completedAction + QStringLiteral(" and completed_dt >= ? and completed_dt <= ?), ");
    values << spanFrom << spanTo;
    // The ordinals are the eight expressions above, counted from 1; query.value() counts from 0,
    // which puts count(*) at column 8. The result has one row per combination of values, not per
    // task.
    sql += QStringLiteral("count(*) from aiitems group by 1, 2, 3, 4, 5, 6, 7, 8");

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "SQL prepare failed:" << sql << query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << sql << query.lastError().text();
        return false;
    }
    // Sized before the loop, so that an empty table still gives a zero for each bucket.
    counts.due.fill(0, buckets);
    counts.completedIn.fill(0, buckets);
    // Null has to become -1: toInt() on a null gives 0, which would count the task in the first
    // bucket.
    auto bucket = [&](int column) {
        const QVariant v = query.value(column);
        return v.isNull() ? -1 : v.toInt();
    };
    while (query.next()) {
        const int rows = query.value(8).toInt();
        if (query.value(0).toInt() == 1)
            counts.open += rows;
        if (query.value(1).toInt() == 1)
            counts.completed += rows;
        if (query.value(2).toInt() == 1)
            counts.deleted += rows;
        // A task counts once in a bucket that holds its review date or its due date.
        const int review = bucket(3), end = bucket(4), done = bucket(5);
        if (review >= 0 && review < buckets)
            counts.due[review] += rows;
        // For a group of 5 tasks, review bucket 2 and end bucket 2 add 5 to due[2] once; end
        // bucket 4 adds 5 to due[2] and 5 to due[4].
        if (end >= 0 && end < buckets && end != review)
            counts.due[end] += rows;
        if (done >= 0 && done < buckets)
            counts.completedIn[done] += rows;
        if (query.value(6).toInt() == 1)
            counts.spanDue += rows;
        if (query.value(7).toInt() == 1)
            counts.spanCompleted += rows;
    }
    // next() returns false at the end of the rows and on an error alike; without this check,
    // counts cut short would pass as complete.
    if (query.lastError().isValid()) {
        xaDebug() << "SQL failed:" << sql << query.lastError().text();
        return false;
    }
    *out = counts;
    return true;
}
