#pragma once
// A long batch of writes run on a worker thread with its own connection to
// the library file, while the window's thread keeps turning its event loop
// (it waits in a nested loop until the worker is done). Where no worker can
// write (no SQLite file, an in-memory database, or the window's connection
// inside a transaction, whose lock the worker would wait for), the work runs
// at once on the window's connection.
#include <QSqlDatabase>
#include <QString>

#include <functional>

class XADBBackgroundWrite
{
public:
    // Runs work on a connection to master's file and returns its result;
    // false when no connection opened (work did not run).
    static bool run(QSqlDatabase master, const std::function<bool(QSqlDatabase)> &work);
    // Whether run() would use a worker for master.
    static bool usesWorker(QSqlDatabase master);
};
