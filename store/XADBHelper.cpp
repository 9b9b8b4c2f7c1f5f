/*
 * Finds the database file, opens or reopens the connections on it, backs it up, and runs SQL while
 * keeping the records the syncs read. newDefaultDBConnection fills in absent settings, picks a
 * writable file and returns a configured connection that the caller still has to open; the
 * statement helpers without a database argument then work on the connection named MASTER. A logged
 * write puts the statement and its aisynclog row into one XADBTransaction, and the variants with a
 * dispatcher or a dispatch row add that step before the commit. The variants named InTransaction
 * open none and rely on the caller's. The chosen path and login are kept in QSettings; the notice
 * about a replaced path and the file dialog responder are process-wide statics.
 */
#include "store/XADBHelper.h"

#include "core/AppGlobals.h"
#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XASyncDispatcher.h"
#include "store/PreferencesDBHandlerLocal.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"
#include "store/XAFieldLimits.h"
#include "store/XAPrivateFiles.h"
#include "store/XASyncBaseCopy.h"

#include <QAtomicInt>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTextDocument>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace {
// Shared by pathForActiveDatabaseFile, which sets or clears the text, and lastActivePathNotice,
// which reads it. It is returned by reference so that the caller can assign to it directly.
QString &activePathNotice()
{
    static QString notice;
    return notice;
}

// While this function object is empty, runFileDialog shows the real dialogs; once set, it answers
// in their place.
XADBHelper::FileDialogResponder &fileDialogResponder()
{
    static XADBHelper::FileDialogResponder r;
    return r;
}

// Hands the path back even when the folder could not be created. The failure is only logged, so a
// caller notices it when it first uses the folder.
QString ensureFolder(const QString &path, bool createIfNotExists)
{
    if (createIfNotExists && !QDir(path).exists()) {
        XAPrivateFiles::Scope privateFolders;
        if (!QDir().mkpath(path))
            xaDebug() << "could not create folder" << path;
    }
    return path;
}

// access() also fails for a path that does not exist. A database file that has not been created
// yet therefore counts as not writable, which pathForActiveDatabaseFile has to allow for.
bool canWrite(const QString &path)
{
    return !path.isEmpty() && ::access(path.toUtf8().constData(), W_OK) == 0;
}

// The file and its folder: SQLite writes its -wal, -shm and -journal files
// beside the database.
bool canWriteDatabaseAt(const QString &path)
{
    return canWrite(path) && canWrite(QFileInfo(path).absolutePath());
}

// The false keeps Qt from opening a closed connection as a side effect of asking for it.
// Statements run before MASTER is open simply fail.
QSqlDatabase masterConnection()
{
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}

// Values go to the placeholders by position, so their order must match the question marks in sql.
// Without values the text is executed directly, with no separate prepare step.
bool bindAndExec(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}
} // namespace

XADBHelper::XADBHelper(QObject *parent)
    : QObject(parent)
{
}

// --- Tables -----------------------------------------------------------------

QStringList XADBHelper::knownTableNames()
{
    // The list is the gate for the change-log writers: they refuse a named table that is missing
    // here. A new table that shall be logged must be added, or its writes fail.
    static const QStringList tables = {
        QStringLiteral("aiprojects"), QStringLiteral("aiattachments"), QStringLiteral("aicontexts"),
        QStringLiteral("aiitemcontext"), QStringLiteral("aiitems"), QStringLiteral("aiitempredecessors"),
        QStringLiteral("aiitemprogress"), QStringLiteral("aiprojectcontext"), QStringLiteral("aisync"),
        QStringLiteral("aisynclog"), QStringLiteral("aireminders"), QStringLiteral("aisyncdispatch"),
        QStringLiteral("aisyncmembers"), QStringLiteral("aiitemsorting"), QStringLiteral("aiitemdependencies"),
        QStringLiteral("aikanbanstreams"), QStringLiteral("aikanbanstreamsorting"),
        QStringLiteral("logindetails"), QStringLiteral("aiconfig")};
    return tables;
}

// The comparison is exact and case-sensitive, so "AIItems" or an empty name is unknown.
bool XADBHelper::isKnownTable(const QString &table)
{
    return knownTableNames().contains(table);
}

// --- File locations -----------------------------------------------------------

QString XADBHelper::baseName()
{
    return QStringLiteral("Quenmark");
}

// Qt builds this location from the application and organization names, so those must be set before
// the first call, or the paths derived from it point to another folder.
QString XADBHelper::defaultPathForStorageFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Creates at most the folder, not the database. The name is the lower-case base name, so the
// result ends in "/quenmark.qdb".
QString XADBHelper::defaultPathForDatabaseFile(bool createIfNotExists)
{
    const QString folder = ensureFolder(defaultPathForStorageFolder(), createIfNotExists);
    return folder + "/" + baseName().toLower() + ".qdb";
}

// Takes the path from the settings, or the default if none is stored, and returns it only when
// both file and folder can be written. Otherwise the default path is returned without being
// tested, so the caller must still expect opening to fail. Every call also renews the notice, so
// lastActivePathNotice describes the latest call only.
QString XADBHelper::pathForActiveDatabaseFile(bool createIfNotExists)
{
    QSettings settings;
    QString chosen;
    if (settings.contains(QStringLiteral("prefDBDatabaseName")))
        chosen = settings.value(QStringLiteral("prefDBDatabaseName")).toString();
    else
        chosen = defaultPathForDatabaseFile(createIfNotExists);

    if (canWriteDatabaseAt(chosen)) {
        activePathNotice().clear();
        return chosen;
    }
    const QString fallback = defaultPathForDatabaseFile(createIfNotExists);
    // On a first start the default file does not exist yet: canWriteDatabaseAt fails, but chosen
    // equals fallback, so the path is returned with no notice. An empty stored path is replaced
    // silently as well. The user is told only when a different, named file was passed over.
    if (!chosen.isEmpty() && chosen != fallback) {
        xaDebug() << "active database file not writable:" << chosen << "using" << fallback;
        // The combined test has already failed, so a writable file here means that its folder is
        // the obstacle.
        if (canWrite(chosen)) {
            // The two-argument arg() fills both places in one pass. With two chained calls, a "%2"
            // inside the first path would be taken for a placeholder.
            activePathNotice() = tr("The folder of the database file \"%1\" is read-only, and Quenmark "
                                    "needs to write beside the file. Quenmark opened the default "
                                    "database file \"%2\" instead.")
                                     .arg(chosen, fallback);
        } else {
            activePathNotice() = tr("The database file \"%1\" cannot be opened for writing. "
                                    "Quenmark opened the default database file \"%2\" instead.")
                                     .arg(chosen, fallback);
        }
    } else {
        activePathNotice().clear();
    }
    return fallback;
}

QString XADBHelper::lastActivePathNotice()
{
    return activePathNotice();
}

QString XADBHelper::defaultPathForDatabaseBackup(bool createIfNotExists)
{
    return ensureFolder(defaultPathForStorageFolder() + "/Backup", createIfNotExists);
}

// A stored backup folder is used only while it exists. If it has gone, for example with an
// unplugged drive, the default folder serves for this call and the setting stays as it is.
QString XADBHelper::activePathForDatabaseBackup(bool createIfNotExists)
{
    QSettings settings;
    QString path;
    if (settings.contains(QStringLiteral("prefBackupPath")))
        path = settings.value(QStringLiteral("prefBackupPath")).toString();
    else
        path = defaultPathForDatabaseBackup(createIfNotExists);
    if (path.isEmpty() || !QFile::exists(path))
        path = defaultPathForDatabaseBackup(createIfNotExists);
    return path;
}

QString XADBHelper::defaultPathForWebStorageFolder(bool createIfNotExists)
{
    return ensureFolder(defaultPathForStorageFolder() + "/WebStorage", createIfNotExists);
}

// In a macOS sandbox the home folder given by the environment is the app's container. The user
// database still names the real home, where the older folder lies, so it is asked first and
// QDir::homePath() is only the substitute.
QString XADBHelper::oldSupportFolderPath()
{
    QString home;
    if (const passwd *pw = ::getpwuid(::getuid()))
        home = QString::fromUtf8(pw->pw_dir);
    if (home.isEmpty())
        home = QDir::homePath();
    return home + "/Library/Application Support/Quenmark";
}

// The C locale keeps the digits the same in every user language, and year-first order makes the
// names sort by time. Hyphens replace the colons of the time. The resolution is one second, so two
// backups in the same second get the same name; backupDatabase refuses the second.
QString XADBHelper::backupFilePathForTime(const QString &folder, const QDateTime &localTime)
{
    return folder + "/" + baseName() + " Backup "
        + QLocale::c().toString(localTime, QStringLiteral("yyyy-MM-dd HH-mm-ss")) + ".qdb";
}

// Rewrites stored paths only; no file is moved or copied here. A non-zero migratedToSandbox ends
// the work at the top, so a path the user picks after that is left alone.
bool XADBHelper::migrateToSandbox()
{
    QSettings settings;
    if (settings.value(QStringLiteral("migratedToSandbox"), 0).toInt() != 0)
        return false;
    xaDebug() << "bool XADBHelper::migrateToSandbox";
    const QString oldFolder = oldSupportFolderPath();
    if (settings.contains(QStringLiteral("prefDBDatabaseName"))) {
        const QString stored = settings.value(QStringLiteral("prefDBDatabaseName")).toString();
        if (stored.startsWith(oldFolder)) {
            // Keeps the part below the old folder: "<old folder>/work/a.qdb" becomes "<storage
            // folder>/work/a.qdb".
            const QString moved = defaultPathForStorageFolder() + stored.mid(oldFolder.length());
            xaDebug() << "migrating database path" << stored << "->" << moved;
            settings.setValue(QStringLiteral("prefDBDatabaseName"), moved);
            settings.setValue(QStringLiteral("migratedToSandbox"), 1);
        }
    } else {
        settings.setValue(QStringLiteral("prefDBDatabaseName"), defaultPathForDatabaseFile(true));
        settings.setValue(QStringLiteral("migratedToSandbox"), 1);
    }
    if (settings.contains(QStringLiteral("prefBackupPath")))
        settings.setValue(QStringLiteral("prefBackupPath"), defaultPathForDatabaseBackup(true));
    settings.sync();
    return false;
}

// The time is read once and serves for both the file name and the lastBackup setting, so the two
// agree. False means that no new backup exists; lastBackup then keeps its former value.
bool XADBHelper::backupDatabase()
{
    const QDateTime now = XAClock::now();
    const QString folder = activePathForDatabaseBackup(true);
    const QString source = pathForActiveDatabaseFile(false);
    const QString target = backupFilePathForTime(folder, now);
    xaDebug() << "bool XADBHelper::backupDatabase" << source << "->" << target;

    // SQLite creates a missing file when it opens it, so without this check a wrong path would
    // yield an empty database and a seemingly good backup of it.
    if (!QFile::exists(source) || QFileInfo(source).isDir()) {
        xaDebug() << "backup refused: no database file" << source;
        return false;
    }
    // This must come before any writing: the failure paths below remove the target, and would
    // otherwise delete the earlier backup that has this name.
    if (QFile::exists(target)) {
        xaDebug() << "backup refused: file exists" << target;
        return false;
    }

    // A connection of its own sees every committed change, also those still
    // in the write-ahead log, and none of an open transaction of MASTER.
    const QString connectionName = QStringLiteral("XABACKUP");
    bool ok = false;
    {
        // The inner block ends the life of this handle before removeDatabase() runs. Qt warns and
        // breaks remaining queries when a connection is removed while a handle to it still exists.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(source);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            ok = writeBackupCopy(db, target);
            db.close();
        } else {
            xaDebug() << "backup: cannot open" << source << db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);

    if (!ok) {
        QFile::remove(target);
        return false;
    }
    QSettings settings;
    settings.setValue(QStringLiteral("lastBackup"), now.toString(Qt::TextDate));
    settings.sync();
    return true;
}

// Tries VACUUM INTO on the given connection first, which writes a complete, compacted database to
// the target. Only when that fails while an XADBTransaction is open on a SQLite file is a second
// connection used; an in-memory database has no file to open again and returns false. After a
// failure no partial target is left behind.
bool XADBHelper::writeBackupCopy(QSqlDatabase db, const QString &target)
{
    XAPrivateFiles::Scope privateFiles;
    bool ok = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("VACUUM INTO ?"));
        // The target is bound as a value, so a path with quotes or spaces needs no escaping.
        query.addBindValue(target);
        ok = query.exec();
        if (!ok)
            xaDebug() << "backup failed:" << query.lastError().text();
    }
    if (!ok) {
        // VACUUM INTO refuses a target that already has content, so a partial file from the first
        // attempt would make the second one fail too.
        QFile::remove(target);
        // Inside a transaction VACUUM cannot run. A connection of its own to
        // the same file copies every committed change (those still in the
        // write-ahead log too) and none of the open transaction; a plain
        // copy of the file would lack what the log holds.
        if (XADBTransaction::depthForConnection(db.connectionName()) > 0 && db.driverName() == QLatin1String("QSQLITE")
            && QFileInfo(db.databaseName()).isFile()) {
            // Adding a connection under a name in use replaces the existing one. The atomic
            // counter gives each copy its own name, also when two threads make copies at the same
            // time.
            static QAtomicInt counter;
            const QString name = QStringLiteral("XABACKUPCOPY%1").arg(counter.fetchAndAddRelaxed(1));
            {
                QSqlDatabase own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                own.setDatabaseName(db.databaseName());
                own.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
                if (own.open()) {
                    QSqlQuery query(own);
                    query.prepare(QStringLiteral("VACUUM INTO ?"));
                    query.addBindValue(target);
                    ok = query.exec();
                    if (!ok)
                        xaDebug() << "backup failed:" << query.lastError().text();
                    // The query outlives the close() below, so its statement is released first; an
                    // unfinished statement can keep SQLite from closing the file.
                    query.finish();
                    own.close();
                }
            }
            QSqlDatabase::removeDatabase(name);
            if (!ok)
                QFile::remove(target);
        }
    }
    return ok;
}

// Passing an empty function brings the real dialogs back.
void XADBHelper::setFileDialogResponder(FileDialogResponder responder)
{
    fileDialogResponder() = std::move(responder);
}

// An empty result means that the user cancelled, and both callers stop on it. A responder gets
// just the caption and the save flag, and its answer goes through the same checks as a path from a
// dialog.
QString XADBHelper::runFileDialog(QWidget *parent, const QString &caption, bool save)
{
    if (fileDialogResponder())
        return fileDialogResponder()(caption, save);
    const QString filter = tr("Quenmark Database Files (*.qdb)");
    if (save)
        return QFileDialog::getSaveFileName(parent, caption, defaultPathForStorageFolder(), filter);
    return QFileDialog::getOpenFileName(parent, caption, defaultPathForStorageFolder(), filter);
}

// Selection 0 is the SQLite driver, so the server address and login are emptied along with it.
// Nothing is reopened here: the new path takes effect at the next newDefaultDBConnection call.
void XADBHelper::writeDatabaseSelection(const QString &path)
{
    QSettings settings;
    settings.setValue(QStringLiteral("prefDBDatabaseSelection"), 0);
    settings.setValue(QStringLiteral("prefDBServerAddress"), QString());
    settings.setValue(QStringLiteral("prefDBDatabaseName"), path);
    settings.setValue(QStringLiteral("prefDBLoginUser"), QString());
    settings.setValue(QStringLiteral("prefDBLoginPassword"), QString());
    settings.sync();
}

// The setting is written last. Cancelling, or a path outside the storage folder, returns an empty
// string and leaves the current selection as it was.
QString XADBHelper::selectDatabaseFile(QWidget *parent)
{
    xaDebug() << "QString XADBHelper::selectDatabaseFile";
    const QString path = runFileDialog(parent, tr("Open Quenmark Database"), false);
    if (path.isEmpty())
        return QString();
    if (!isPathInsideSandbox(path, true, parent))
        return QString();
    writeDatabaseSelection(path);
    return path;
}

// The selection switches only after the file has been created, so a failed creation keeps the
// previous database selected for the next start.
QString XADBHelper::createDatabaseFile(QWidget *parent)
{
    xaDebug() << "QString XADBHelper::createDatabaseFile";
    const QString path = runFileDialog(parent, tr("Create Quenmark Database"), true);
    if (path.isEmpty())
        return QString();
    if (!isPathInsideSandbox(path, true, parent))
        return QString();
    PreferencesDBHandlerLocal creator;
    if (!creator.createDatabaseWithPath(path)) {
        XAMessageSink::Message message;
        message.text = tr("Database Not Created");
        // The message is rich text, as its <br> shows, so characters such as "<" or "&" in a file
        // name must be escaped to appear as typed.
        message.informativeText = tr("The database file could not be created at:<br>%1").arg(path.toHtmlEscaped());
        message.confirmButton = tr("Close");
        globalShowMessage(message, parent);
        return QString();
    }
    writeDatabaseSelection(path);
    return path;
}

// Compares absolute, cleaned paths as text, so the file need not exist; createDatabaseFile depends
// on this for a file it is yet to make. The message box appears only for a path outside and only
// when showDialog is set; the result is the same either way.
bool XADBHelper::isPathInsideSandbox(QString path, bool showDialog, QWidget *parent)
{
    Q_UNUSED(parent)
    const QString folder = QDir::cleanPath(QFileInfo(defaultPathForStorageFolder()).absoluteFilePath());
    const QString cleaned = path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash matters: with the folder "/data/Quenmark", the path "/data/Quenmark2/a.qdb"
    // is outside although its text begins the same way. Cleaning comes first, so
    // "/data/Quenmark/../a.qdb" is compared as "/data/a.qdb" and is outside too.
    const bool inside = !cleaned.isEmpty() && !folder.isEmpty()
        && (cleaned == folder || cleaned.startsWith(folder + "/"));
    xaDebug() << "bool XADBHelper::isPathInsideSandbox" << path << inside;
    if (!inside && showDialog) {
        XAMessageSink::Message message;
        message.text = tr("Path outside Sandbox");
        message.informativeText =
            tr("Quenmark is running in Sandbox mode. This ensures that no other application has direct access to your application data.<br><br>Setting a Path outside the Sandbox is currently not supported. Please choose a Path inside the Sandbox Folder.<br><br>Your Sandbox folder is:<br>%1")
                .arg(folder);
        message.infoButton = tr("Reveal Sandbox");
        message.confirmButton = tr("Close");
        // Only the info button reveals the folder; closing the box does not.
        if (globalShowMessage(message, nullptr) == 2)
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
    return inside;
}

// --- The MASTER connection ------------------------------------------------------

int XADBHelper::getDefaultConnectionDBType()
{
    // 0, also used when nothing is stored, means a SQLite file and 1 a PostgreSQL server. For any
    // other number newDefaultDBConnection returns an invalid connection.
    QSettings settings;
    return settings.value(QStringLiteral("prefDBDatabaseSelection"), 0).toInt();
}

// Returns the connection configured but closed. Calling it again for the same name closes the open
// connection first, so no statement or transaction on it may be in progress.
QSqlDatabase XADBHelper::newDefaultDBConnection(quint64 optionalThreadId)
{
    xaDebug() << "QSqlDatabase XADBHelper::newDefaultDBConnection" << optionalThreadId;
    const QString defaultFile = defaultPathForDatabaseFile(true);
    {
        QSettings settings;
        // Fills gaps only: a value that is already stored, even an empty one, is not overwritten.
        const auto writeIfAbsent = [&settings](const QString &key, const QVariant &value) {
            if (!settings.contains(key))
                settings.setValue(key, value);
        };
        writeIfAbsent(QStringLiteral("prefDBDatabaseSelection"), 0);
        writeIfAbsent(QStringLiteral("prefDBServerAddress"), defaultFile);
        writeIfAbsent(QStringLiteral("prefDBDatabaseName"), defaultFile);
        writeIfAbsent(QStringLiteral("prefDBLoginUser"), QStringLiteral("gu7"));
        writeIfAbsent(QStringLiteral("prefDBLoginPassword"), QString());
        settings.sync();
    }
    // Must run before the path is read below, since it may rewrite prefDBDatabaseName.
    migrateToSandbox();

    const QString path = pathForActiveDatabaseFile(true);
    const int type = getDefaultConnectionDBType();
    QSettings settings;
    const QString user = settings.value(QStringLiteral("prefDBLoginUser"), QStringLiteral("gu7")).toString();
    // Only a database server needs the login password; a SQLite file never
    // asks the keyring (so start-up does not wait on it).
    const QString password = type == 1
        ? globalSecretValue(QStringLiteral("prefDBLoginPassword"), QString()).toString()
        : QString();
    // Qt allows a connection to be used only in the thread that made it, so another thread passes
    // its id and gets its own name: 0 gives "MASTER", 255 gives "MASTERff".
    const QString name = optionalThreadId == 0
        ? QStringLiteral("MASTER")
        : QStringLiteral("MASTER") + QString::number(optionalThreadId, 16);
    xaDebug() << "connection" << name << "type" << type << "path" << path << "user" << user;

    QSqlDatabase db;
    const QString driver = type == 1 ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    // Reuse needs the same driver, because a connection cannot change its driver. After a switch
    // between SQLite and PostgreSQL, addDatabase() below replaces the connection of this name.
    if ((type == 0 || type == 1) && QSqlDatabase::contains(name)
        && QSqlDatabase::database(name, false).driverName() == driver) {
        // The same connection object is reopened on the new file: every
        // handle that models and controllers hold follows it (a second
        // addDatabase would leave them on a removed connection).
        db = QSqlDatabase::database(name, false);
        // Path and options take effect only when a connection is opened, so an open one must be
        // closed before they are set.
        if (db.isOpen())
            db.close();
        // The builder's own options again: a damaged file was held
        // read-only on this connection (XADBWriteGuard::holdDamagedFile).
        if (type == 0)
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (type == 1) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    } else if (type == 0) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Waits for a lock held by another connection instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        xaDebug() << "unknown database type" << type;
        return QSqlDatabase();
    }
    db.setHostName(path);
    db.setDatabaseName(path);
    db.setUserName(user);
    db.setPassword(password);
    xaDebug() << "connection last error:" << db.lastError().text();
    return db;
}

// --- Statements on MASTER ---------------------------------------------------------

bool XADBHelper::runSQLNoLog(const QString &sql, const QVariantList &values)
{
    // Opens no transaction and writes no change-log row, so the logged variants must be used for
    // changes that the syncs shall learn of. The debug output shows the SQL text but not the bound
    // values.
    xaDebug() << "SQL: " << sql;
    QSqlQuery query(masterConnection());
    return bindAndExec(query, sql, values);
}

bool XADBHelper::runSQLWithLog(const QString &sql, const QString &changetype,
                               const QString &table, const QString &uid)
{
    return runSQLWithLog(sql, QVariantList(), changetype, table, uid);
}

// Runs the statement and its aisynclog row in one transaction, and commit() is reached only when
// both have succeeded. No dispatch row is written here; addChangeOnTableForUID is the way to get
// one.
bool XADBHelper::runSQLWithLog(const QString &sql, const QVariantList &values,
                               const QString &changetype, const QString &table, const QString &uid)
{
    xaDebug() << "SQL: " << sql;
    // An empty table passes, as it marks a statement that is not to be logged.
    if (!table.isEmpty() && !isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    QSqlDatabase db = masterConnection();
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    if (!bindAndExec(query, sql, values)) {
        xaDebug() << "SQL failed:" << query.lastError().text();
        return false;
    }
    // The log row needs all three details. With "aiitems" and "UPDATE" but an empty uid, the
    // statement is committed without a log row and the call still succeeds.
    if (changetype.isEmpty() || table.isEmpty() || uid.isEmpty())
        return transaction.commit();
    if (!insertChangeLogRow(db, changetype, table, uid))
        return false;
    return transaction.commit();
}

// Gives a null that keeps the string type, so the column stores NULL and not an empty text.
QVariant XADBHelper::nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant(QVariant::String) : QVariant(text);
}

// Databases limit the number of bound values in a statement, so the list is cut into pieces of at
// most uidsPerStatement. For three uids, run gets the chunk and the marks "?, ?, ?". The first
// false stops the loop, but chunks already run stay done unless the caller has a transaction. An
// empty list succeeds without calling run.
bool XADBHelper::forEachUIDChunk(const QStringList &uids, const UIDChunkRunner &run)
{
    for (int start = 0; start < uids.size(); start += uidsPerStatement) {
        const QStringList chunk = uids.mid(start, uidsPerStatement);
        QString marks;
        marks.reserve(chunk.size() * 3);
        for (int i = 0; i < chunk.size(); ++i)
            marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        if (!run(chunk, marks))
            return false;
    }
    return true;
}

// Expects one placeholder in sql and looks at the first column, stopping at the first text found.
// A failed statement also gives false, so false alone does not prove that no such value exists.
bool XADBHelper::anyNonEmptyValue(QSqlDatabase db, const QString &sql, const QString &value)
{
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.exec({value}))
        return false;
    while (query.next()) {
        if (!query.value(0).toString().isEmpty())
            return true;
    }
    return false;
}

// The sql carries %1 where the list belongs, as in "uid in (%1)". It is filled with a json_each
// subquery that takes the whole list as one bound value, or with question marks if that cannot
// run. An empty list returns true without a query.
bool XADBHelper::readForUIDList(QSqlDatabase db, const QString &sql, const QStringList &uids,
                                const std::function<void(const QSqlQuery &row)> &take)
{
    if (uids.isEmpty())
        return true;
    {
        XADBStatement statement(db, sql.arg(QStringLiteral("select value from json_each(?)")));
        QSqlQuery &q = statement.query();
        q.setForwardOnly(true);
        if (statement.isPrepared()) {
            // The uids a and b travel as the single text ["a","b"], so the statement text is the
            // same for lists of any length and can be reused.
            if (statement.exec({QString::fromUtf8(
                    QJsonDocument(QJsonArray::fromStringList(uids)).toJson(QJsonDocument::Compact))})) {
                while (q.next())
                    take(q);
                return true;
            }
        }
    }
    // Reached when json_each could not be prepared or executed, so take has not seen a row yet and
    // none is delivered twice by starting over. The statement runs once per chunk, so an "order
    // by" in it holds only within a chunk.
    return forEachUIDChunk(uids, [&](const QStringList &chunk, const QString &marks) {
        QSqlQuery c(db);
        c.setForwardOnly(true);
        if (!c.prepare(sql.arg(marks)))
            return false;
        for (const QString &uid : chunk)
            c.addBindValue(uid);
        if (!c.exec())
            return false;
        while (c.next())
            take(c);
        return true;
    });
}

// Like runSQLNoLog but on the caller's connection, and it logs the error text on failure. It joins
// a transaction already open on db and starts none.
bool XADBHelper::runSQLOnDatabase(const QString &sql, QSqlDatabase db, const QVariantList &values)
{
    xaDebug() << "SQL: " << sql;
    QSqlQuery query(db);
    if (bindAndExec(query, sql, values))
        return true;
    xaDebug() << " >> SQL FAILED: " << sql;
    xaDebug() << " >> " << query.lastError().text();
    return false;
}

// --- Reading on MASTER ------------------------------------------------------------

QVariant XADBHelper::getValueFromSQL(const QString &sql, const QVariantList &values)
{
    // Returns the first column of the first row. A failure and an empty result both give an
    // invalid QVariant, which toInt() turns into 0; the two counting methods below therefore
    // report 0 if their query fails.
    xaDebug() << "SQL: " << sql;
    QSqlQuery query(masterConnection());
    query.setForwardOnly(true);
    if (bindAndExec(query, sql, values) && query.next())
        return query.value(0);
    return QVariant();
}

QStringList XADBHelper::getSQLSingleResultList(const QString &sql, const QVariantList &values)
{
    // A NULL becomes an empty string and keeps its place in the list. A failed statement looks the
    // same as one without rows.
    QStringList result;
    QSqlQuery query(masterConnection());
    query.setForwardOnly(true);
    if (bindAndExec(query, sql, values)) {
        while (query.next())
            result << query.value(0).toString();
    }
    return result;
}

QStringList XADBHelper::getStringListFromSQL(const QString &sql, const QVariantList &values)
{
    // Reads the same first column as getSQLSingleResultList but also logs the outcome and the
    // driver's error text. The result of bindAndExec is not needed, as isActive() is false after a
    // failure and the loop does not start.
    QStringList result;
    QSqlDatabase db = masterConnection();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bindAndExec(query, sql, values);
    xaDebug() << "SQL: " << sql << (query.isActive() ? "true" : "false") << query.numRowsAffected();
    if (!query.lastError().driverText().isEmpty())
        xaDebug() << "SQL RESPONSE:" << query.lastError().driverText() << query.lastError().databaseText();
    while (query.isActive() && query.next())
        result << query.value(0).toString();
    return result;
}

int XADBHelper::numberOfActiveProjects()
{
    // Rows with a NULL deleted_flag count as active, so both forms are tested; "deleted_flag=0"
    // alone would drop them. substr counts from 1, so the uid's first six characters are compared.
    return getValueFromSQL(QStringLiteral(
        "select count(*) from aiprojects where (deleted_flag is null or deleted_flag=0) "
        "and substr(uid,1,6) <> 'GLOBAL'")).toInt();
}

int XADBHelper::numberOfActiveTasks()
{
    return getValueFromSQL(QStringLiteral(
        "select count(*) from aiitems where (deleted_flag is null or deleted_flag=0)")).toInt();
}

// --- Notes and links ----------------------------------------------------------------

void XADBHelper::addWebAttachmentToUID(const QString &weburl, const QString &uid)
{
    // The same new uid goes into the row and into the change log, so the log entry names the
    // attachment and not the item it belongs to.
    const QString newuid = XAHelper::createNewUID(QString());
    const QString sql = QStringLiteral(
        "insert into aiattachments (uid, itemuid, link, att_type) values (?, ?, ?, 'URL')");
    xaDebug() << "void XADBHelper::addWebAttachmentToUID" << sql << newuid << uid;
    runSQLWithLog(sql, {newuid, uid, weburl}, QStringLiteral("INSERT"),
                  QStringLiteral("aiattachments"), newuid);
}

QString XADBHelper::flattenHTML(const QString &html, bool removeLineBreaks)
{
    // QTextDocument resolves tags and entities and puts a newline between paragraphs. With
    // removeLineBreaks two paragraphs a and b become "a b"; without it they stay on two lines.
    // Space at both ends is trimmed in either case.
    QTextDocument document;
    document.setHtml(html);
    QString text = document.toPlainText();
    if (removeLineBreaks) {
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.remove(QLatin1Char('\r'));
    }
    return text.trimmed();
}

QString XADBHelper::textToHTML(const QString &text)
{
    // One pass: replacing one character after the other moved the rest of
    // a long text once per thousand replacements (minutes for a note of
    // tens of MB with many lines).
    return XAFieldLimits::noteFromPlainText(text, nullptr, -1);
}

// --- Change-log and dispatch rows ---------------------------------------------------

namespace {
// The columns a logged write changed get its time: each column's own last
// change, for the syncs' merge by column (XASyncBaseCopy).
bool noteColumnTimes(QSqlDatabase db, const QString &changetype, const QString &table, const QStringList &uids,
                     const QString &time)
{
    // Once the row is deleted it has no columns left to merge, so their times are removed. Any
    // other change type stores the given time.
    if (changetype == QLatin1String("DELETE")) {
        for (const QString &uid : uids)
            if (!XASyncBaseCopy::removeColumnTimes(db, table, uid))
                return false;
        return true;
    }
    return XASyncBaseCopy::noteLocalChanges(db, table, uids, time);
}
} // namespace

QString XADBHelper::changeLogTimeText()
{
    return XAHelper::sqlDateTimeNowUTC();
}

// Makes two writes, the log row and the column times, from a single clock reading, so both carry
// the same time. It opens no transaction, so the caller must hold one to keep them together.
bool XADBHelper::insertChangeLogRow(QSqlDatabase db, const QString &changetype,
                                    const QString &table, const QString &uid)
{
    const QString time = changeLogTimeText();
    XADBStatement statement(
        db, QStringLiteral("insert into aisynclog (changetype, tablename, uid, dts) values (?, ?, ?, ?)"));
    if (!statement.exec({changetype, table, uid, time})) {
        xaDebug() << "change-log insert failed:" << statement.query().lastError().text();
        return false;
    }
    return noteColumnTimes(db, changetype, table, {uid}, time);
}

bool XADBHelper::insertDispatchRow(QSqlDatabase db, const QString &changetype,
                                   const QString &table, const QString &uid)
{
    XADBStatement statement(db, QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)"));
    if (!statement.exec({changetype, table, uid})) {
        xaDebug() << "dispatch insert failed:" << statement.query().lastError().text();
        return false;
    }
    return true;
}

// The common frame for one uid: log row, then the caller's dispatch step, then commit. The
// callback runs inside the transaction and must use the same connection to be part of it. An empty
// uid is tested before the table name and succeeds with nothing written.
bool XADBHelper::writeChangeRows(QSqlDatabase db, const QString &changetype, const QString &table,
                                 const QString &uid, const std::function<bool()> &dispatch)
{
    if (uid.isEmpty())
        return true;
    if (!isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    if (!insertChangeLogRow(db, changetype, table, uid))
        return false;
    // Returning before commit() keeps a log row from being stored without its dispatch.
    if (!dispatch())
        return false;
    return transaction.commit();
}

// With a null cloud only the log row and column times are written, and that counts as success.
bool XADBHelper::addChangeOnTableForUID(QSqlDatabase db, QString changetype, QString table,
                                        QString uid, XASyncDispatcher *cloud)
{
    xaDebug() << "bool XADBHelper::addChangeOnTableForUID" << changetype << table << uid;
    return writeChangeRows(db, changetype, table, uid, [&]() {
        if (!cloud)
            return true;
        // On the writer's own connection, inside its transaction.
        cloud->dispatchSyncRequestOnDatabase(db, changetype, table, uid);
        // The outcome is read from the dispatcher's state, so it must be asked for right after the
        // call, before another dispatch can change it.
        return cloud->lastDispatchSucceeded();
    });
}

// Takes the same steps as addChangeOnTableForUID but neither opens nor commits a transaction. The
// caller must hold one and give it up on false, because the log row may already be written when
// the dispatch fails.
bool XADBHelper::addChangeRowsInTransaction(QSqlDatabase db, const QString &changetype, const QString &table,
                                            const QString &uid, XASyncDispatcher *cloud)
{
    if (uid.isEmpty())
        return true;
    if (!isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    if (!insertChangeLogRow(db, changetype, table, uid))
        return false;
    if (!cloud)
        return true;
    cloud->dispatchSyncRequestOnDatabase(db, changetype, table, uid);
    return cloud->lastDispatchSucceeded();
}

// Both statements must take the leading values first and the uid, or the list of uids, last. With
// three leading values they go to positions 0 to 2 and the JSON text to position 3. On false, rows
// of earlier chunks or uids are already inserted, so the caller needs a transaction around the
// call.
bool XADBHelper::insertRowsForUIDs(QSqlDatabase db, const QString &listSql, const QString &oneSql,
                                   const QVariantList &leading, const QStringList &uids)
{
    if (uids.isEmpty())
        return true;
    QSqlQuery list(db);
    // Only a failed prepare leads to the single inserts below. A failed execution returns false at
    // once, since trying again row by row could insert earlier chunks twice.
    if (list.prepare(listSql)) {
        for (int start = 0; start < uids.size(); start += uidsPerBatchStatement) {
            const QStringList chunk = uids.mid(start, uidsPerBatchStatement);
            for (int i = 0; i < leading.size(); ++i)
                list.bindValue(i, leading.at(i));
            list.bindValue(leading.size(), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(chunk))
                                                                 .toJson(QJsonDocument::Compact)));
            if (!list.exec()) {
                xaDebug() << "batch insert failed:" << list.lastError().text();
                return false;
            }
        }
        return true;
    }
    // No json_each: one prepared insert per uid.
    QSqlQuery one(db);
    if (!one.prepare(oneSql)) {
        xaDebug() << "insert prepare failed:" << one.lastError().text();
        return false;
    }
    for (const QString &uid : uids) {
        for (int i = 0; i < leading.size(); ++i)
            one.bindValue(i, leading.at(i));
        one.bindValue(leading.size(), uid);
        if (!one.exec()) {
            xaDebug() << "insert failed:" << one.lastError().text();
            return false;
        }
    }
    return true;
}

bool XADBHelper::insertChangeLogRows(QSqlDatabase db, const QString &changetype, const QString &table,
                                     const QStringList &uids)
{
    // One time for the whole batch, used for the log rows and the column times. The columns stand
    // in another order than in insertChangeLogRow because insertRowsForUIDs binds the uid last.
    const QString time = changeLogTimeText();
    return insertRowsForUIDs(db,
                             QStringLiteral("insert into aisynclog (changetype, tablename, dts, uid) "
                                            "select ?, ?, ?, value from json_each(?) order by key"),
                             QStringLiteral("insert into aisynclog (changetype, tablename, dts, uid) values (?, ?, ?, ?)"),
                             {changetype, table, time}, uids)
           && noteColumnTimes(db, changetype, table, uids, time);
}


// For json_each the key is the position in the array, so "order by key" inserts the rows in the
// order of the list.
bool XADBHelper::insertDispatchRows(QSqlDatabase db, const QString &changetype, const QString &table,
                                    const QStringList &uids)
{
    return insertRowsForUIDs(db,
                             QStringLiteral("insert into aisyncdispatch (action, tablename, uid) "
                                            "select ?, ?, value from json_each(?) order by key"),
                             QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)"),
                             {changetype, table}, uids);
}

// The batch form of addChangeRowsInTransaction, with the same need for the caller's transaction.
// The table is checked first, so an unknown one is refused even for an empty list. Empty uids are
// dropped, while repeated ones are kept and get a row each.
bool XADBHelper::addChangeRowsForUIDsInTransaction(QSqlDatabase db, const QString &changetype,
                                                   const QString &table, const QStringList &uids,
                                                   XASyncDispatcher *cloud)
{
    if (!isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    QStringList rows;
    rows.reserve(uids.size());
    for (const QString &uid : uids)
        if (!uid.isEmpty())
            rows << uid;
    if (rows.isEmpty())
        return true;
    if (!insertChangeLogRows(db, changetype, table, rows))
        return false;
    return !cloud || cloud->dispatchSyncRequestsOnDatabase(db, changetype, table, rows);
}

// Needs no XASyncDispatcher: the dispatch row is inserted directly on db, in the same transaction
// as the log row.
bool XADBHelper::addChangeOnTableForUIDOnDatabase(QString changetype, QString table,
                                                  QString uid, QSqlDatabase db)
{
    xaDebug() << "bool XADBHelper::addChangeOnTableForUIDOnDatabase" << changetype << table << uid;
    return writeChangeRows(db, changetype, table, uid,
                           [&]() { return insertDispatchRow(db, changetype, table, uid); });
}

// The query must already be prepared on db with its values bound; on another connection it would
// run outside the transaction opened here. The table is checked before anything runs. With an
// empty uid the statement is still committed, but no change rows are written.
bool XADBHelper::execWithChangeLog(QSqlDatabase db, QSqlQuery &query, const QString &changetype,
                                   const QString &table, const QString &uid,
                                   XASyncDispatcher *cloud)
{
    xaDebug() << "SQL: " << query.lastQuery();
    if (!isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << query.lastError().text();
        return false;
    }
    if (!addChangeRowsInTransaction(db, changetype, table, uid, cloud))
        return false;
    return transaction.commit();
}

bool XADBHelper::runSQLWithChangeLogOnDatabase(QSqlDatabase db, const QString &sql,
                                               const QVariantList &values, const QString &changetype,
                                               const QString &table, const QString &uid,
                                               XASyncDispatcher *cloud)
{
    // Preparing comes before execWithChangeLog opens its transaction, so SQL with a syntax error
    // fails without starting one. The values are bound in the order of the placeholders.
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        xaDebug() << "SQL prepare failed:" << sql << query.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    return execWithChangeLog(db, query, changetype, table, uid, cloud);
}
