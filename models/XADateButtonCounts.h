#pragma once
// The counts of the filter bar's date buttons, read on a worker thread with
// a connection of its own to the database file, so that the window's
// thread never waits for them (on a file no worker can read, at once).
//
// For each button's span: how many rows the list the button opens shows
// (the list of the query given, with the span as its window; the
// repeating tasks with the rows ActionModel::repeatRowsInWindow gives
// them), and how many open tasks start and are due in it
// ([start, end) by ActionModel::getItemCountForTimespan).
//
// read() hands out a ticket; countsRead() follows with the counts, on the
// calling thread. A read asked while one runs waits for it and replaces
// any other waiting read; only the answer of the last read asked is handed
// on (an older one is stale).
#include "models/ActionModel.h"
#include "models/ListQuery.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>

#include <functional>

class XADateButtonCounts : public QObject
{
    Q_OBJECT
public:
    struct Counts {
        int rows = 0;
        int starting = 0;
        int due = 0;
    };
    using Span = QPair<QDateTime, QDateTime>;

    explicit XADateButtonCounts(QObject *parent = nullptr);
    ~XADateButtonCounts() override;

    // Counts the spans of query's list with the settings of the list's model.
    quint64 read(QSqlDatabase db, const ActionModel::CountSettings &settings, const ListQuery &query,
                 const QList<Span> &spans);
    // The counting itself, on db (a connection of the calling thread).
    static QList<Counts> readNow(QSqlDatabase db, const ActionModel::CountSettings &settings, const ListQuery &query,
                                 const QList<Span> &spans);
    // Whether a read is under way or waiting.
    bool busy() const { return _running || _waiting; }

    // For tests: run on the worker before each reading (e.g. to hold it).
    static void setWorkerHook(const std::function<void()> &hook);

signals:
    void countsRead(quint64 ticket, const QList<XADateButtonCounts::Counts> &counts);

private:
    struct Request {
        quint64 ticket = 0;
        QString file;
        ActionModel::CountSettings settings;
        ListQuery query;
        QList<Span> spans;
    };
    void start(const Request &request);

    quint64 _nextTicket = 1;
    quint64 _lastAsked = 0;
    bool _running = false;
    bool _waiting = false;
    Request _next;
};

Q_DECLARE_METATYPE(XADateButtonCounts::Counts)
