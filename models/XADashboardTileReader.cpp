#include "models/XADashboardTileReader.h"

#include "core/XADebug.h"
#include "core/XAWorkerHook.h"
#include "models/ActionModel.h"
#include "models/XALibraryCountReader.h"
#include "store/XADBWorkerConnection.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QSqlQuery>
#include <QThread>
#include <QtConcurrent>

namespace {

// A library of 10,000 tasks reads its tiles in about 30 ms; at 100,000 the
// date tiles take half a second and more.
int g_threshold = 10000;

XAWorkerHook &workerHook()
{
    static XAWorkerHook hook;
    return hook;
}

} // namespace

XADashboardTileReader::XADashboardTileReader(QObject *parent)
    : QObject(parent)
{
}

XADashboardTileReader::~XADashboardTileReader()
{
    // A reading under way finds its watcher gone and its models are deleted
    // with the watcher's result (below).
}

int XADashboardTileReader::workerThreshold()
{
    return g_threshold;
}

void XADashboardTileReader::setWorkerThreshold(int rows)
{
    g_threshold = rows;
}

void XADashboardTileReader::setWorkerHook(const std::function<void()> &hook)
{
    workerHook().set(hook);
}

bool XADashboardTileReader::readsOnWorker(const QSqlDatabase &db)
{
    if (!XALibraryCountReader::workerCanRead(db))
        return false;
    // The largest row id stands for the size of the task table (read from
    // the end of its b-tree, not counted).
    QSqlQuery size(db);
    size.setForwardOnly(true);
    if (!size.exec(QStringLiteral("select max(rowid) from aiitems")) || !size.next())
        return false;
    return size.value(0).toLongLong() > g_threshold;
}

quint64 XADashboardTileReader::read(const QSqlDatabase &db, const QVector<ListQuery> &queries, bool rowContexts)
{
    return read(db, queries, rowContexts, WorkerStep());
}

quint64 XADashboardTileReader::read(const QSqlDatabase &db, const QVector<ListQuery> &queries, bool rowContexts,
                                    const WorkerStep &step)
{
    const quint64 ticket = _nextTicket++;
    _awaited = ticket;
    auto *watcher = new QFutureWatcher<QVector<ActionModel *>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, ticket]() {
        const QVector<ActionModel *> models = watcher->result();
        watcher->deleteLater();
        if (ticket != _awaited) {
            qDeleteAll(models);
            return;
        }
        _awaited = 0;
        emit tilesRead(ticket, models);
    });
    const QString file = db.databaseName();
    QThread *const home = thread();
    watcher->setFuture(QtConcurrent::run([file, db, queries, home, rowContexts, step]() {
        workerHook().run();
        QVector<ActionModel *> models(queries.size(), nullptr);
        const bool opened = XADBWorkerConnection::run(QStringLiteral("DASHBOARD"), file, [&](QSqlDatabase connection) {
            // The tiles prepare each statement they share once.
            ActionModel::SharedStatements shared;
            for (int i = 0; i < queries.size(); ++i) {
                auto *model = new ActionModel(connection, queries.at(i));
                if (rowContexts)
                    model->readContextsOfRows();
                if (step)
                    step(model, i);
                model->handOver(db, home);
                models[i] = model;
            }
        });
        if (!opened)
            xaDebug() << "dashboard tiles: no worker connection";
        return models;
    }));
    return ticket;
}

void XADashboardTileReader::forget()
{
    _awaited = 0;
}
