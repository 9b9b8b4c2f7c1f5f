#pragma once
// The dashboard's list tiles, and the day lists of a large library, read
// on a worker thread with a connection of its own to the library file, so
// that a large library's date lists (with their repeat pass over every
// repeating task) leave the window's thread free. Each tile is a task model (ActionModel) loaded
// there and handed to this object's thread, where it reads and writes on
// the window's connection.
//
// read() hands out a ticket; tilesRead() follows on this object's thread
// with the models unless the ticket was dropped meanwhile (a later read(),
// forget()): the models of a dropped reading are deleted.
#include "models/ListQuery.h"

#include <QObject>
#include <QSqlDatabase>
#include <QVector>

#include <functional>

class ActionModel;

class XADashboardTileReader : public QObject
{
    Q_OBJECT
public:
    explicit XADashboardTileReader(QObject *parent = nullptr);
    ~XADashboardTileReader() override;

    // Whether the tiles over db are read on a worker: a file the workers can
    // read beside the window (XALibraryCountReader::workerCanRead) whose
    // task table holds more than workerThreshold() rows; a smaller library's
    // tiles take a few milliseconds where they are asked for.
    static bool readsOnWorker(const QSqlDatabase &db);
    static int workerThreshold();
    // For tests: the task rows above which the tiles are read on a worker.
    static void setWorkerThreshold(int rows);
    // For tests: run on the worker before each reading (e.g. to hold it).
    static void setWorkerHook(const std::function<void()> &hook);

    // Reads a model for each query on a worker with a connection to db's
    // file; the models, handed over, read and write on db. Drops the answer
    // of a reading under way. Returns the ticket (never 0). With
    // rowContexts, each model also reads the contexts of its rows there
    // (ActionModel::readContextsOfRows) for its list's scope bar.
    quint64 read(const QSqlDatabase &db, const QVector<ListQuery> &queries, bool rowContexts = false);
    // The same, with a step run on the worker for each model read (before it
    // is handed over): what the window would otherwise do with the model
    // first (its uid table, the list's layout) is done there.
    using WorkerStep = std::function<void(const ActionModel *model, int query)>;
    quint64 read(const QSqlDatabase &db, const QVector<ListQuery> &queries, bool rowContexts, const WorkerStep &step);
    // Drops the answer of the reading under way.
    void forget();
    // The ticket whose answer is awaited (0: none).
    quint64 pendingTicket() const { return _awaited; }

signals:
    // The models in the order of the queries (null where a tile could not be
    // read); the receiver owns them.
    void tilesRead(quint64 ticket, const QVector<ActionModel *> &models);

private:
    quint64 _nextTicket = 1;
    quint64 _awaited = 0;
};
