#pragma once
// A worker thread's own connection to the library file: opened for one
// piece of work, with a busy wait instead of failing while the window's
// connection writes, counted by the close of the program (which waits for
// it before it folds the log into the file), and removed afterwards.
#include <QSqlDatabase>
#include <QString>

#include <functional>

class XADBWorkerConnection
{
public:
    // Runs work on a new connection (named prefix and a number) to file, on
    // the calling thread. Returns false, without running work, when the
    // connection did not open. pageCacheKiB > 0 sets the connection's page
    // cache (SQLite's default, about 2 MiB, otherwise).
    static bool run(const QString &prefix, const QString &file, const std::function<void(QSqlDatabase)> &work,
                    int pageCacheKiB = 0);

    // The page cache of a worker that reads each page about once (counts,
    // today's reminders): a larger one would only hold memory while it runs.
    static int onePassCacheKiB() { return 512; }
};
