#pragma once
// Static helpers of the data store: where the database file lives, which file
// is active, backups, the one-time rewrite of paths of unsandboxed versions,
// the MASTER connection builder, running statements, and the change-log and
// cloud dispatch rows written after every data change.
//
// Every value goes into its statement as a bound value. Table names come
// only from the program's fixed list of 19 tables (knownTableNames()); a
// change-log or dispatch row for any other name is refused.
//
// A data statement, its change-log row (aisynclog) and its dispatch row
// (aisyncdispatch) are written in one transaction (XADBTransaction, nesting
// safely inside a caller's transaction): when any of them fails, all are
// undone and the operation reports false. An empty uid writes neither row.
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QSqlQuery;
class QWidget;
class XASyncDispatcher;

class XADBHelper : public QObject
{
    Q_OBJECT
public:
    explicit XADBHelper(QObject *parent = nullptr);

    // --- Tables -------------------------------------------------------------
    // The 19 tables of the schema, in creation order.
    static QStringList knownTableNames();
    static bool isKnownTable(const QString &table);

    // --- File locations -----------------------------------------------------
    // "Quenmark".
    static QString baseName();
    // The storage folder (the writable application data folder); never created here.
    static QString defaultPathForStorageFolder();
    // Storage folder + "/quenmark.qdb".
    static QString defaultPathForDatabaseFile(bool createIfNotExists);
    // prefDBDatabaseName when it names a file this process may write in a
    // folder it may write (the write-ahead log lives beside the file), else
    // the default database file. A fallback from a chosen file is recorded
    // in lastActivePathNotice(); the settings are not changed.
    static QString pathForActiveDatabaseFile(bool createIfNotExists);
    // A text for the user naming the chosen and the opened file when the last
    // pathForActiveDatabaseFile() fell back to the default file; else empty.
    static QString lastActivePathNotice();
    // Storage folder + "/Backup".
    static QString defaultPathForDatabaseBackup(bool createIfNotExists);
    // prefBackupPath when that folder exists, else the default backup folder.
    static QString activePathForDatabaseBackup(bool createIfNotExists);
    // Storage folder + "/WebStorage".
    static QString defaultPathForWebStorageFolder(bool createIfNotExists);
    // The folder of unsandboxed versions: the user's home (from the system's
    // user database) + "/Library/Application Support/Quenmark".
    static QString oldSupportFolderPath();
    // The backup file for a local time in a backup folder.
    static QString backupFilePathForTime(const QString &folder, const QDateTime &localTime);

    // Rewrites prefDBDatabaseName (and prefBackupPath) stored by unsandboxed
    // versions, once (migratedToSandbox). Only settings change. Returns false.
    static bool migrateToSandbox();

    // Writes a consistent copy of the active database, every committed change
    // included (VACUUM INTO), into the active backup folder. Refuses to
    // overwrite an existing backup; writes lastBackup only on success.
    static bool backupDatabase();
    // Writes a consistent copy of the open database db to target (VACUUM
    // INTO; inside a transaction, where that cannot run, VACUUM INTO on a
    // connection of its own: the committed state), private to the user.
    // Never a copy of the file, which lacks what its write-ahead log holds.
    // False (and no file) when it fails.
    static bool writeBackupCopy(QSqlDatabase db, const QString &target);

    // File dialogs: choose an existing database file / create a new one
    // inside the storage folder; write the database settings on success.
    // The path, or empty (cancelled, outside the storage folder, or not created).
    static QString selectDatabaseFile(QWidget *parent);
    static QString createDatabaseFile(QWidget *parent);
    // Answers the file dialogs without showing them (tests, headless runs):
    // gets the caption and whether a save dialog is asked for, returns the path.
    using FileDialogResponder = std::function<QString(const QString &caption, bool save)>;
    static void setFileDialogResponder(FileDialogResponder responder);

    // Whether a path lies inside the storage folder: the cleaned absolute path
    // is the folder or begins with the folder followed by "/". When outside
    // and showDialog is set, tells the user in a message box.
    static bool isPathInsideSandbox(QString path, bool showDialog, QWidget *parent);

    // --- The MASTER connection ----------------------------------------------
    // prefDBDatabaseSelection: 0 SQLite, 1 PostgreSQL (any other value: an
    // invalid connection whose open fails).
    static int getDefaultConnectionDBType();
    // Builds and registers the connection ("MASTER", or "MASTER" + the id in
    // hex), not yet open. SQLite connections get a busy timeout of 5 s.
    static QSqlDatabase newDefaultDBConnection(quint64 optionalThreadId = 0);

    // --- Statements on MASTER -----------------------------------------------
    // Runs a statement (with optional bound values, in '?' order); logs it,
    // not its error. True when it succeeded.
    static bool runSQLNoLog(const QString &sql, const QVariantList &values = QVariantList());
    // Runs a statement and, when it succeeded and changetype, table and uid are
    // all given, its change-log row, in one transaction; never a dispatch row.
    // True when the statement (and its change-log row) were written.
    static bool runSQLWithLog(const QString &sql, const QString &changetype,
                              const QString &table, const QString &uid);
    static bool runSQLWithLog(const QString &sql, const QVariantList &values,
                              const QString &changetype, const QString &table, const QString &uid);

    // --- Bound values ---------------------------------------------------------
    // The value to bind for a text column that holds NULL when empty.
    static QVariant nullIfEmpty(const QString &text);
    // Uids bound per statement (well below SQLite's limit on parameters).
    static constexpr int uidsPerStatement = 500;
    // Calls run for each run of at most uidsPerStatement uids, in order, with
    // the placeholders for them ("?, ?, ?"); stops at the first false.
    // True when every call succeeded (also for no uids).
    using UIDChunkRunner = std::function<bool(const QStringList &chunk, const QString &placeholders)>;
    static bool forEachUIDChunk(const QStringList &uids, const UIDChunkRunner &run);
    // Runs a read whose text holds "%1" where a list of uids goes
    // ("... where uid in (%1)") for all uids, and hands each row to take.
    // The uids go in as one bound JSON array (json_each), so that a long
    // list does not make a statement of thousands of parameters, whose
    // binding grows with the square of their count; in chunks of bound
    // uids where SQLite has no json_each. False when a statement failed.
    static bool readForUIDList(QSqlDatabase db, const QString &sql, const QStringList &uids,
                               const std::function<void(const QSqlQuery &row)> &take);
    // Whether a read with one bound value gives a row whose first column is
    // not empty. False when the statement fails.
    static bool anyNonEmptyValue(QSqlDatabase db, const QString &sql, const QString &value);

    // Runs a statement (with optional bound values) on db; logs it and, on
    // failure, its error. True when it succeeded.
    static bool runSQLOnDatabase(const QString &sql, QSqlDatabase db,
                                 const QVariantList &values = QVariantList());

    // --- Reading on MASTER --------------------------------------------------
    // The first column of the first row; an invalid QVariant when there is
    // no row or the query fails.
    static QVariant getValueFromSQL(const QString &sql, const QVariantList &values = QVariantList());
    // The first column of every row as text, in result order.
    static QStringList getSQLSingleResultList(const QString &sql,
                                              const QVariantList &values = QVariantList());
    // The same list; also logs whether the query ran and its error texts.
    static QStringList getStringListFromSQL(const QString &sql,
                                            const QVariantList &values = QVariantList());
    // Live projects other than the fixed lists; live tasks (completed ones too).
    static int numberOfActiveProjects();
    static int numberOfActiveTasks();

    // --- Notes and links ----------------------------------------------------
    // Adds a link attachment ("URL") to a task, with its change-log row.
    static void addWebAttachmentToUID(const QString &weburl, const QString &uid);
    // Plain text of an HTML note, trimmed; line breaks become blanks when asked.
    static QString flattenHTML(const QString &html, bool removeLineBreaks);
    // HTML of a plain-text note: "&", "<", ">" escaped, line feeds as "<br />".
    static QString textToHTML(const QString &text);

    // --- Included templates (XADBHelperTemplates.cpp) -----------------------
    // "en", "de" or "fr": appLanguage 2 German, 3 French, 0 the system's.
    static QString currentLocale();
    // ":/QMLUI/Templates/<language>/Import/" + filename, ".../Export/...".
    static QString getPathFromImportTemplateFolder(const QString &filename);
    static QString getPathFromExportTemplateFolder(const QString &filename);
    // ":/QMLUI/Templates/<language>/Projects/" + filename ("qrc" in front for QML).
    static QString getURLFromProjectTemplateQRC(const QString &filename, bool qmlstyle);
    // The project template folder beside the program on disk.
    static QString getPathFromProjectTemplateFolder(const QString &filename);
    // The folder of the templates the user saves (not created here).
    static QString getUDFTemplatePath();
    // The whole text of a template file; empty (after an error dialog) when
    // it cannot be opened.
    static QString getFileFromExportTemplateFolder(const QString &filename);
    static QString getFileFromProjectTemplateFolder(const QString &filename);
    static QString getFileFromPath(const QString &path);

    // --- Change-log and dispatch rows ---------------------------------------
    // The change-log time: the current UTC time as "yyyy-MM-dd HH:mm:ss +0000".
    static QString changeLogTimeText();
    // The change-log row and, with a cloud dispatcher, its dispatch request,
    // on db, together. Used by every model's addChangeOnTableForUID. The
    // dispatch row shares the transaction when the controller writes on the
    // same connection (its default, MASTER).
    // True when written (or nothing to write: empty uid).
    static bool addChangeOnTableForUID(QSqlDatabase db, QString changetype, QString table,
                                       QString uid, XASyncDispatcher *cloud);
    // The same rows for a caller that holds an XADBTransaction on db around
    // its data statement: no level of their own, they stand or fall with it.
    static bool addChangeRowsInTransaction(QSqlDatabase db, const QString &changetype, const QString &table,
                                           const QString &uid, XASyncDispatcher *cloud);
    // The rows of addChangeRowsInTransaction for many rows changed by one
    // command: a change-log row for each uid (in order, empty ones left out,
    // one time text) with set-based statements, then the dispatch requests
    // as one batch. Inside the caller's transaction; false on any failure.
    static bool addChangeRowsForUIDsInTransaction(QSqlDatabase db, const QString &changetype, const QString &table,
                                                  const QStringList &uids, XASyncDispatcher *cloud);
    // A change-log row (one time text) or a dispatch-queue row for each
    // uid, in order, with set-based statements. False on any failure (the
    // caller's transaction undoes the rows written).
    static bool insertChangeLogRows(QSqlDatabase db, const QString &changetype, const QString &table,
                                    const QStringList &uids);
    static bool insertDispatchRows(QSqlDatabase db, const QString &changetype, const QString &table,
                                   const QStringList &uids);
    // Uids per statement in the set-based writes (one bound JSON array each).
    static constexpr int uidsPerBatchStatement = 5000;
    // The change-log row and the dispatch row, both written directly on db.
    static bool addChangeOnTableForUIDOnDatabase(QString changetype, QString table,
                                                 QString uid, QSqlDatabase db);
    // Runs a data statement prepared (and bound) on db, then its change-log
    // row and, with a cloud controller, its dispatch row, in one transaction.
    // The rows are written only when the statement succeeded; any failure
    // undoes everything. True when all succeeded.
    static bool execWithChangeLog(QSqlDatabase db, QSqlQuery &query, const QString &changetype,
                                  const QString &table, const QString &uid,
                                  XASyncDispatcher *cloud = nullptr);
    // The same for a statement text with its values (bound in '?' order).
    static bool runSQLWithChangeLogOnDatabase(QSqlDatabase db, const QString &sql,
                                              const QVariantList &values, const QString &changetype,
                                              const QString &table, const QString &uid,
                                              XASyncDispatcher *cloud = nullptr);

private:
    static bool insertChangeLogRow(QSqlDatabase db, const QString &changetype,
                                   const QString &table, const QString &uid);
    static bool insertDispatchRow(QSqlDatabase db, const QString &changetype,
                                  const QString &table, const QString &uid);
    // Inserts one row per uid, in order: listSql selects from json_each(?)
    // (its last value), oneSql takes one uid as its last value (where
    // SQLite has no json_each); leading values are bound first.
    static bool insertRowsForUIDs(QSqlDatabase db, const QString &listSql, const QString &oneSql,
                                  const QVariantList &leading, const QStringList &uids);
    // The change-log row and then the dispatch step, together in one transaction.
    static bool writeChangeRows(QSqlDatabase db, const QString &changetype, const QString &table,
                                const QString &uid, const std::function<bool()> &dispatch);
    static QString runFileDialog(QWidget *parent, const QString &caption, bool save);

public:
    // Makes the SQLite file at path the database of the settings.
    static void writeDatabaseSelection(const QString &path);
};
