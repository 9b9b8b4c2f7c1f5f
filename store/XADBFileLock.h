#pragma once
// One program at a time writes a database file: the process holds a lock
// file beside the file MASTER has open ("<file>.lock", a QLockFile with the
// process id). A second Quenmark on the same file finds it taken and does
// not open the file; a lock left by a process that has ended is taken over.
// GUI thread only, like MASTER.
#include <QString>

class XADBFileLock
{
public:
    // Takes the lock of databasePath and gives up the one of a file opened
    // before. True when this process holds it (also when it already did,
    // or when the folder allows no lock file at all: a read-only folder);
    // false with the user's text in why when another process holds it.
    static bool acquire(const QString &databasePath, QString *why = nullptr);
    // Gives the lock up (the file is closed).
    static void release();
    // The database file whose lock this process holds; empty if none.
    static QString lockedDatabase();
    static QString lockFileFor(const QString &databasePath);
};
