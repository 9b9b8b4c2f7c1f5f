#include "models/XADateButtonCounts.h"

#include "core/XADayWindow.h"
#include "core/XADebug.h"
#include "core/XAWorkerHook.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBWorkerConnection.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include <memory>

namespace {
XAWorkerHook &workerHook()
{
    static XAWorkerHook hook;
    return hook;
}

struct RegisterTypes {
    RegisterTypes()
    {
        qRegisterMetaType<XADateButtonCounts::Counts>();
        qRegisterMetaType<QList<XADateButtonCounts::Counts>>();
    }
};
} // namespace

XADateButtonCounts::XADateButtonCounts(QObject *parent)
    : QObject(parent)
{
    static RegisterTypes once;
    Q_UNUSED(once)
}

XADateButtonCounts::~XADateButtonCounts() = default;

void XADateButtonCounts::setWorkerHook(const std::function<void()> &hook)
{
    workerHook().set(hook);
}

QList<XADateButtonCounts::Counts> XADateButtonCounts::readNow(QSqlDatabase db,
                                                              const ActionModel::CountSettings &settings,
                                                              const ListQuery &query, const QList<Span> &spans)
{
    QList<Counts> counts;
    std::unique_ptr<ActionModel> counter(ActionModel::countingModel(db, settings));
    // The list the button opens: the query's, with the button's span as its
    // window (a search is cleared by a press).
    ListQuery list = query;
    list.searchString.clear();
    list.rowLimit = -1;
    QList<Span> valid;
    for (const Span &span : spans)
        valid << (span.first.isValid() && span.second.isValid() ? span : Span());
    const QList<int> rows = counter->getCountsForWindows(list, valid);
    // Half-open: the end is the first moment past the span as its list reads
    // it (a day's end takes in its whole last minute).
    QList<Span> halfOpen;
    for (const Span &span : valid)
        halfOpen << (span.first.isValid() ? qMakePair(span.first, XADayWindow::endExclusive(span.second)) : Span());
    const QList<int> starting = counter->getItemCountsForTimespans(QStringLiteral("start_dt"), halfOpen);
    const QList<int> due = counter->getItemCountsForTimespans(QStringLiteral("end_dt"), halfOpen);
    for (int i = 0; i < spans.size(); ++i) {
        Counts c;
        if (valid.at(i).first.isValid()) {
            c.rows = rows.value(i);
            c.starting = starting.value(i);
            c.due = due.value(i);
        }
        counts << c;
    }
    return counts;
}

quint64 XADateButtonCounts::read(QSqlDatabase db, const ActionModel::CountSettings &settings, const ListQuery &query,
                                 const QList<Span> &spans)
{
    const quint64 ticket = _nextTicket++;
    _lastAsked = ticket;
    if (!XALibraryCountReader::workerSeesAll(db)) {
        const QList<Counts> counts = readNow(db, settings, query, spans);
        emit countsRead(ticket, counts);
        return ticket;
    }
    Request request{ticket, db.databaseName(), settings, query, spans};
    if (_running) {
        // Read after the one under way; a later ask replaces this one.
        _next = request;
        _waiting = true;
        return ticket;
    }
    start(request);
    return ticket;
}

void XADateButtonCounts::start(const Request &request)
{
    _running = true;
    auto *watcher = new QFutureWatcher<QList<Counts>>(this);
    const quint64 ticket = request.ticket;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket]() {
        const QList<Counts> counts = watcher->result();
        watcher->deleteLater();
        _running = false;
        if (_waiting) {
            _waiting = false;
            start(_next);
        }
        // An answer asked for before the last read is stale.
        if (ticket == _lastAsked && !counts.isEmpty())
            emit countsRead(ticket, counts);
    });
    watcher->setFuture(QtConcurrent::run([request]() {
        workerHook().run();
        QList<Counts> counts;
        XADBWorkerConnection::run(QStringLiteral("DATEBUTTONS"), request.file, [&](QSqlDatabase db) {
            counts = readNow(db, request.settings, request.query, request.spans);
        });
        // No counts (the worker could not read them): the buttons keep theirs.
        if (counts.size() != request.spans.size()) {
            xaDebug() << "date button counts: the worker could not read them";
            counts.clear();
        }
        return counts;
    }));
}
