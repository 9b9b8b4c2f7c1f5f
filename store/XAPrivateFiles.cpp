/*
 * Keeps files and folders of the program closed to other users of the machine. Scope covers what
 * is created while it lives, through the umask; the tighten functions correct what already exists,
 * and all of them end in tightenEntry(). Folders are handled before the files in them.
 */
#include "store/XAPrivateFiles.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

// With mask 077 a file asked for with 0666 is created as 0600. The umask belongs to the whole
// process, so files other threads create meanwhile are affected too, and nested scopes must end in
// reverse order to restore the right value.
XAPrivateFiles::Scope::Scope()
    : _previous(::umask(077))
{
}

XAPrivateFiles::Scope::~Scope()
{
    ::umask(_previous);
}

namespace {
// Takes group and other permissions from a file or folder of this user;
// another user's entry, or one of another kind, only tells whether it is private.
bool tightenEntry(const QString &path, bool folder)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    // An entry that cannot be looked up counts as private; a database often has no "-wal" or
    // "-journal" beside it.
    if (::stat(native.constData(), &info) != 0)
        return true;
    const bool rightKind = folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    if (!rightKind || info.st_uid != ::geteuid())
        return (info.st_mode & 077) == 0;
    if ((info.st_mode & 077) == 0)
        return true;
    // Keeps the owner's bits and drops the rest: 0644 becomes 0600, 0755 becomes 0700. The mask
    // also removes the file type bits that st_mode carries.
    if (::chmod(native.constData(), info.st_mode & 0700) != 0) {
        xaDebug() << "could not make private:" << path;
        return false;
    }
    return true;
}
} // namespace

bool XAPrivateFiles::tighten(const QString &path)
{
    return tightenEntry(path, false);
}

void XAPrivateFiles::tightenDatabase(const QString &path)
{
    if (path.isEmpty())
        return;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        tighten(path + QLatin1String(suffix));
}

bool XAPrivateFiles::tightenFolder(const QString &path)
{
    return path.isEmpty() || tightenEntry(path, true);
}

void XAPrivateFiles::tightenFolderAndFiles(const QString &path)
{
    // When the folder stays open to others, its files are left as they are.
    if (path.isEmpty() || !tightenFolder(path))
        return;
    const QDir folder(path);
    // Links are left out because stat() and chmod() follow them and would change a target that may
    // lie outside the folder.
    const QStringList files =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString &name : files)
        tighten(folder.filePath(name));
}

void XAPrivateFiles::tightenStorageFolders()
{
    tightenFolder(XADBHelper::defaultPathForStorageFolder());
    const QString defaultBackups = XADBHelper::defaultPathForDatabaseBackup(false);
    tightenFolderAndFiles(defaultBackups);
    const QString activeBackups = XADBHelper::activePathForDatabaseBackup(false);
    // Skips a second pass over the same folder, and leaves the permissions alone where
    // isPathInsideSandbox() says no.
    if (activeBackups != defaultBackups && XADBHelper::isPathInsideSandbox(activeBackups, false, nullptr))
        tightenFolderAndFiles(activeBackups);
}
