#pragma once
// Leaves the database file whole when the program ends. SQLite in WAL mode
// keeps committed changes in the "-wal" file beside the database until a
// checkpoint copies them in; a copy of the database file alone then lacks
// them. At a clean close the write-ahead log is checkpointed into the file
// (TRUNCATE: the log ends empty) once no statement of MASTER holds a read
// open and the worker threads' own connections are finished; at the very
// end MASTER is closed, which removes the log.
//
// Worker threads that open a connection of their own to the file hold a
// Worker for as long as it lives; the close waits for them, bounded: the
// quit never hangs, a worker still busy is logged and the checkpoint takes
// what it can.
#include <QSqlDatabase>
#include <QString>

class XADBShutdown
{
public:
    // Counts one worker connection while it lives (any thread).
    class Worker
    {
    public:
        Worker();
        ~Worker();
        Worker(const Worker &) = delete;
        Worker &operator=(const Worker &) = delete;
    };

    struct Outcome {
        bool ok = false;            // the file alone holds every committed change
        int workersLeft = 0;        // worker connections still open when the wait ended
        int statementsReset = 0;    // statements of the connection that still held a read
        int busy = -1;              // the checkpoint's result row: 0 when it completed
        int logFrames = -1;         //   frames in the log
        int checkpointedFrames = -1; //  frames copied into the file
        bool closed = false;        // closeMaster: the connection was closed
        QString error;              // why not ok
    };

    // Worker connections open now.
    static int activeWorkers();
    // Waits up to timeoutMs for every worker connection to end; true when none is left.
    static bool waitForWorkers(int timeoutMs);

    // Checkpoints db's write-ahead log into its file: resets every statement
    // of db that still holds a read, then "PRAGMA wal_checkpoint(TRUNCATE)",
    // waiting up to timeoutMs for other connections' reads and writes. A
    // connection that is no SQLite file in WAL mode (a server, memory, a
    // read-only file, rollback journal) needs none and gives ok. Nothing is
    // done while db has a transaction open (its changes are not committed).
    static Outcome checkpoint(QSqlDatabase db, int timeoutMs = 5000);

    // The close sequence's step: waits for the workers (up to timeoutMs),
    // then checkpoints MASTER. MASTER stays open.
    static Outcome checkpointMaster(int timeoutMs = 5000);
    // The end of the run: the same, then MASTER is closed.
    static Outcome closeMaster(int timeoutMs = 5000);
};
