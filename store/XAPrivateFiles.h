#pragma once
// The database file, its -wal, -shm and -journal companions and its backups
// hold the user's tasks: they are created readable and writable by the user
// only (0600), like the settings file, and files made by earlier versions
// are tightened when they are opened.
#include <QString>
#include <sys/types.h>

class XAPrivateFiles
{
public:
    // While one exists, files the process creates get mode 0600 (folders
    // 0700): the process umask is 077. GUI thread only, like every file the
    // store creates; scopes nest.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        mode_t _previous;
    };

    // Sets an existing file of the current user to 0600 when it is open to
    // others; true when the file is private afterwards (or missing).
    static bool tighten(const QString &path);
    // The database file and its -wal, -shm and -journal companions.
    static void tightenDatabase(const QString &path);
};
