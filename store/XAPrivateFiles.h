#pragma once
// The database file, its -wal, -shm and -journal companions and its backups
// hold the user's tasks: they are created readable and writable by the user
// only (0600), like the settings file, and files made by earlier versions
// are tightened when they are opened. So are the storage folder, the backup
// folder and the backups in it (0700 folders, 0600 files), at every open.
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
    // Sets an existing folder of the current user to 0700 when it is open to
    // others; true when it is private afterwards (or missing).
    static bool tightenFolder(const QString &path);
    // The folder and every regular file directly in it; symbolic links are
    // left alone (their targets are not the folder's).
    static void tightenFolderAndFiles(const QString &path);
    // The storage folder, the default backup folder, the active one when it
    // lies inside the storage folder (elsewhere it may hold the user's other
    // files), and the backups in them: run at every open, so modes loosened
    // since creation do not stay.
    static void tightenStorageFolders();
};
