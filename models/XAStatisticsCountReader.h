#pragma once
// The counts of the dashboard's statistics tiles
// (ProjectListModel::statisticsCounts), read on a worker thread with a
// connection of its own to the database file, so that a tile over a large
// library leaves the window's thread free.
//
// read() names the object the counts are for (a tile's chart) and hands out
// a ticket; countsRead() follows on the calling thread unless the ticket was
// forgotten meanwhile (forget(), forgetAll()) or the object is gone: an
// answer for a tile that was rebuilt or left is stale and is dropped.
#include "models/ProjectListModel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

template <typename T> class QFutureWatcher;

class XAStatisticsCountReader : public QObject
{
    Q_OBJECT
public:
    // A tile's buckets and span (as ProjectListModel::statisticsCounts takes them).
    struct Request {
        QList<QDateTime> starts;
        QList<QDateTime> ends;
        QDateTime spanStart;
        QDateTime spanEnd;
    };

    explicit XAStatisticsCountReader(QObject *parent = nullptr);
    ~XAStatisticsCountReader() override;

    // Whether the tiles' counts can be read on a worker: db is a database
    // file (not one held in memory) in write-ahead-log mode, so the reading
    // holds up no write.
    static bool canReadFor(const QSqlDatabase &db);

    // Reads the request's counts for target on a worker with a connection
    // to db's file: the requests of one turn are read together, one after
    // the other on one connection, and one such reading runs at a time
    // (unless every answer of the one under way was dropped). Returns the
    // reading's ticket (never 0).
    quint64 read(const QSqlDatabase &db, const Request &request, QObject *target);
    // Starts reading the requests asked for so far now rather than in the
    // next turn (a caller with more work of its own lets the worker read
    // meanwhile); later requests are read after them.
    void startAskedNow();
    // Drops the answer of one reading, or of every reading under way.
    void forget(quint64 ticket);
    void forgetAll();
    // Readings whose answer is still awaited (forgotten ones not included).
    int pendingCount() const { return _waiting.size(); }
    // Workers still running (each reads the requests of one turn; forgotten
    // ones included).
    int runningCount() const { return _running; }

    // All of a tile's counts (ProjectListModel::statisticsCounts) in one
    // grouped statement on db, a connection of the calling thread. False,
    // with out untouched, when the buckets are out of order, overlap or are
    // open-ended, or the statement failed.
    static bool readCounts(QSqlDatabase db, const QList<QDateTime> &starts, const QList<QDateTime> &ends,
                           const QDateTime &spanStart, const QDateTime &spanEnd,
                           ProjectListModel::StatisticsCounts *out);

    // For tests: run on the worker before each worker's reading (e.g. to hold it).
    static void setWorkerHook(const std::function<void()> &hook);

signals:
    // ok false: the worker could not read them (no connection, a failed
    // statement, buckets the grouped statement does not take).
    void countsRead(QObject *target, const ProjectListModel::StatisticsCounts &counts, bool ok,
                    const XAStatisticsCountReader::Request &request);

private:
    struct Answer {
        bool ok = false;
        ProjectListModel::StatisticsCounts counts;
    };
    struct Waiting {
        QPointer<QObject> target;
        Request request;
    };
    struct Queued {
        quint64 ticket = 0;
        Request request;
    };
    void startBatch();

    quint64 _nextTicket = 1;
    QHash<quint64, Waiting> _waiting;
    // Requests not yet handed to a worker, and the tickets of the last
    // worker started.
    QList<Queued> _queue;
    QList<quint64> _batchTickets;
    QString _file;
    bool _batchScheduled = false;
    int _running = 0;
};
