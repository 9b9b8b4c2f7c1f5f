#pragma once
// Compacts the library file (VACUUM) on a worker's own connection without
// keeping the window from saving.
//
// The vacuum holds the file's write lock for as long as it runs, on a large
// file many seconds. A write of the window's connection (MASTER) that meets
// that lock interrupts the vacuum (MASTER's busy handler, installed by
// installOnWindowConnection): the vacuum is rolled back at once, the file is
// as before, the window's write goes through, and the vacuum starts again
// once the window has met no lock for quietMilliseconds(). Afterwards the
// write-ahead log is copied into the file without the write lock, and
// emptied only when that can be done without waiting, so no write of the
// window waits for a checkpoint either.
//
// MASTER's busy handler otherwise waits as its busy timeout did; when it
// gives up, the statement fails and the write guard tells the user
// (XADBWriteGuard::noteLockedOut).
//
// One compaction runs at a time; a second waits for the first.
#include <QSqlDatabase>

class XADBCompaction
{
public:
    // Compacts db's file on db (a connection of the calling worker thread).
    // True when the file was compacted; false when the vacuum failed, gave
    // way more than maxAttempts() times, or stopAll() ended it.
    static bool compact(QSqlDatabase db);

    // Gives MASTER (SQLite) the busy handler described above.
    static void installOnWindowConnection(QSqlDatabase db);

    // How long a statement on db waits for a lock held elsewhere, in ms:
    // the window's wait when the handler above is installed on db, else
    // SQLite's busy timeout of the connection.
    static int busyWaitMilliseconds(QSqlDatabase db);

    // Ends every compaction under way: a running vacuum is rolled back, a
    // waiting one does not start. The close of the program calls it, so it
    // does not wait for a long vacuum. Compactions started later run.
    static void stopAll();

    // How often a compaction gave way to the window since the start.
    static int timesGivenWay();

    static int quietMilliseconds();
    static void setQuietMilliseconds(int milliseconds);
    static int maxAttempts();
};
