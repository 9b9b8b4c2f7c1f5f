#pragma once
// Opening the MASTER connection, the version 8 schema, the fixed rows of the
// Inbox, Trash and Completed lists, the schema upgrade, the key/value
// access to aiconfig, maintenance (clean-up and resets) and project template
// files. Made on the spot with `new` wherever one is needed.
//
// Besides the 58 indexes of the schema, every open of the MASTER SQLite
// connection creates these lookup indexes when missing (all named with the
// prefix "qx_", which keeps them apart from the schema's own indexes):
//   qx_aiitems_super_uid                     aiitems(super_uid)
//   qx_aiitems_repeat_super_uid_repeat_dt    aiitems(repeat_super_uid, repeat_dt)
//   qx_aiitemsorting_itemuid                 aiitemsorting(itemuid)
//   qx_aiitemcontext_itemuid_contextuid      aiitemcontext(itemuid, contextuid)
//   qx_aiprojectcontext_projectuid_contextuid aiprojectcontext(projectuid, contextuid)
//   qx_aiitemsorting_itemuid_aitype_aiprojects_uid aiitemsorting(itemuid, aitype, aiprojects_uid)
//   qx_aiitems_completed_dt_review_dt        aiitems(completed_dt, review_dt)
//   qx_aiitems_completed_dt_start_dt         aiitems(completed_dt, start_dt)
//   qx_aiitems_completed_dt_end_dt           aiitems(completed_dt, end_dt)
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>

class ProjectListModel;
class QThread;

class DBHandler : public QObject
{
    Q_OBJECT
public:
    explicit DBHandler(QObject *parent = nullptr);
    // Waits for a template import of this object that is still running.
    ~DBHandler() override;

    // Opens MASTER on the active database file and makes sure its schema is
    // in place (creating it and the fixed rows in a file without aiitems, or
    // upgrading an existing one). When the file cannot be opened or is not a
    // database (its schema cannot be found or created), asks the user to
    // create or select another file and tries again; false when the user
    // chose Quit (or no dialog could be shown). lastOpenError() then says why.
    // XADBHelper::lastActivePathNotice() tells whether a chosen file that
    // could not be written was replaced by the default file.
    bool createAndOpenMasterDBConnection();
    QString lastOpenError() const;

    // What an opened SQLite file holds, read without changing it.
    enum class FileKind {
        Empty,      // no tables: a new file, ready for the schema
        Ours,       // holds aiitems
        Foreign,    // tables, none of them aiitems: another program's file
        Unreadable  // the catalogue cannot be read (see the error)
    };
    static FileKind inspectDatabaseFile(QSqlDatabase db, QSqlError *error = nullptr);
    // The primary SQLite result code of an error (SQLITE_BUSY 5, SQLITE_IOERR
    // 10, SQLITE_CORRUPT 11, SQLITE_FULL 13, SQLITE_NOTADB 26 ...); 0 when
    // the error carries none.
    static int sqliteResultCode(const QSqlError &error);
    // The reason of an error for the user: the database's own text, else the
    // driver's, once.
    static QString errorReason(const QSqlError &error);
    // A sentence for the user on why the file at path cannot be used: the
    // disk is full, the disk reported an error, the file is in use, or it is
    // not a database / damaged.
    static QString fileProblemText(const QString &path, const QSqlError &error);

    // The version 8 schema: 19 tables and their 58 indexes, then the version
    // row "8" and the upgrade routine. Failing statements are logged and
    // skipped; the creation runs in one transaction.
    void createSQLiteTablesOnConnection(QSqlDatabase db);
    // Adds those of the Inbox (-1), Trash (65535) and Completed (65534) rows
    // that are missing; existing rows with these ids stay as they are.
    void preloadTablesOnConnection(QSqlDatabase db);
    // --- Schema upgrades (DBHandlerUpgrade.cpp) ------------------------------
    // Brings a file of schema version 1 to 7 up to version 8; a file at
    // version 8 (or higher) is left alone. Before the first change a file
    // that holds aiitems is copied into the backup folder. The whole upgrade
    // runs in one transaction; each step's number is stored when every
    // statement of it succeeded (or found its column, table or index already
    // there). When a step fails, everything is undone, the file stays as it
    // was, and lastUpgradeError() says why; the next opening tries again.
    // True when the file is at version 8 afterwards.
    bool fixupDB(QSqlDatabase db);
    // The copy written by the last fixupDB() that changed something; empty
    // when none was written.
    QString lastUpgradeBackupPath() const;
    // Why the last fixupDB() failed (the failing statement's error); empty
    // after a success.
    QString lastUpgradeError() const;
    // Rewrites the date-times of a column as UTC "yyyy-MM-dd HH:mm:ss +0000"
    // text; values already in that form, empty or unreadable ones stay.
    // False when a rewrite failed (or the table is not one of the schema's).
    bool convertDatesToGMTForColumnInTable(QSqlDatabase db, QString table, QString column);
    // Rewrites duration text holding ":" as whole minutes.
    bool convertDurationStringToMinutesForColumnInTable(QSqlDatabase db, QString table, QString column);

    // --- SQL helpers ------------------------------------------------------------
    // text with every single quote doubled (XAHelper::dbescapeString). The
    // data layer itself binds every value; this is for callers outside it
    // that still compose a literal.
    static QString escapeString(const QString &text);
    // Whether db holds the table (SQLite catalogue).
    static bool checkTableExists(QSqlDatabase db, QString table);
    // Whether the table has a column of exactly this name (case-sensitive);
    // false for a missing table.
    static bool checkTableForColumn(QSqlDatabase db, QString table, QString column);

    // --- Maintenance (DBHandlerMaintenance.cpp) ----------------------------------
    // Repairs the task tree: a task whose parent does not exist, and the
    // task at which a parent chain closes into a circle, become top-level
    // tasks (one change-log row each). Then compacts the file ("vacuum").
    void cleanUpDatabase(QSqlDatabase db);
    // Walks up from uid; returns the first parent met twice (already on
    // treestack_, which the caller prepares), or empty when the chain ends.
    QString getDuplicateInSuperUIDForActionUID(QString uid, QSqlDatabase db);
    // The super_uid of the last row with this uid; empty when none.
    QString getSuperUIDForActionUID(QString uid, QSqlDatabase db);
    // Empties every table but aiconfig and logindetails, compacts the file
    // and adds the fixed rows again.
    void resetAllTables(QSqlDatabase db);
    // Forgets the last Wi-Fi sync with a partner and tells the user.
    void resetSyncWithPartner(QSqlDatabase db, QString syncPartnerUID);

    // --- Project templates (DBHandlerTemplates.cpp) ------------------------------
    // Writes the project projectuid with its live sub-projects, their live
    // swim lanes (in manual order) and their tasks that are not deleted to a
    // new template file (".qtb", schema version 8) at filename, which must
    // not exist. All or nothing: false leaves no file behind.
    bool exportProjectToTemplateFile(ProjectListModel *model, QString projectuid, QString filename);
    // A new file in the temporary folder, created empty so that no other
    // export or process takes the name: name + ".qtb", else the first free
    // of name + 0..4999 + ".qtb"; empty when all are taken.
    QString getTempDBFilePath(QString name);
    // Rows the last import inserted, and rows of its file it left out
    // (trashed, or with no imported project to go under).
    int lastImportedRows() const { return _lastImportedRows; }
    int lastSkippedRows() const { return _lastSkippedRows; }
    // Rows of the last template import stored with a value cut to the field limits.
    int lastCutRows() const { return _lastCutRows; }
    // Imports a template file (a path or "file://" URL) into MASTER as new
    // top-level projects, their lanes and live tasks, each row with its
    // change-log and dispatch rows. Every row gets a new uid of its own (rows
    // sharing a uid, or without one, included); a parent chain that runs in a
    // circle is cut at its first row in file order, which comes in at the
    // top; what is left out is counted (lastSkippedRows). Each table of the
    // file is read once (time linear in the rows). Share keys and member
    // types are not taken over. One transaction: false leaves MASTER unchanged.
    bool importProjectFromTemplateFile(ProjectListModel *model, QString projectuid, QString filename);
    // Imports an included template of the current language by file name.
    bool importProjectFromIncludedTemplateFile(ProjectListModel *model, QString projectuid,
                                               QString templatename);
    // The uid of the first top-level project the last import added; empty
    // when it added none.
    QString lastImportedProjectUID() const { return _lastImportedProjectUID; }
    // Why the last import failed, for the user; empty after a success.
    QString lastImportError() const { return _lastImportError; }

    // The same imports on a worker thread with a connection of its own to
    // the database file of MASTER, so the window stays responsive. While the
    // rows are written templateImportProgress() reports them; at the end
    // templateImportFinished() is emitted once, on this object's thread,
    // after the rows were committed (or, on failure, nothing was). One import
    // per object at a time: a second start while one runs finishes at once
    // with false; so does a start while writes to MASTER are stopped.
    void startImportProjectFromTemplateFile(QString projectuid, QString filename);
    void startImportProjectFromIncludedTemplateFile(QString projectuid, QString templatename);
    bool isImportRunning() const;
    // Blocks until the running import has finished and reported (tests,
    // shutdown); true at once when none runs.
    bool waitForImport(int milliseconds = -1);

    // The value of an aiconfig key, empty when absent.
    QString getAIConfigValueForKey(QSqlDatabase db, QString key);
    // Updates the key when it exists (returns the old value), else inserts it
    // (returns empty). Note the order: the value comes before the key.
    QString setAIConfigValueForKey(QSqlDatabase db, QString value, QString key);

    // The pragmas of the MASTER SQLite connection: normal locking, write-ahead
    // log, full synchronisation, a page cache of pageCacheKiB().
    static void prepareSQLiteConnection(QSqlDatabase db);
    // The MASTER connection's page cache limit in KiB (SQLite's default is
    // 2 MiB): pages are kept only as they are read, so a list that reads
    // the whole file (EVERYTHING) fills it.
    static int pageCacheKiB();
    // "PRAGMA cache_size = -pageCacheKiB()".
    static QString pageCachePragma();
    // Creates the "qx_" lookup indexes when missing.
    static void createLookupIndexesOnConnection(QSqlDatabase db);
    // The fixed name prefix of those indexes.
    static QString lookupIndexPrefix();

signals:
    // Rows written so far of all the import writes.
    void templateImportProgress(int done, int total);
    // The end of a started import: whether it succeeded, the uid of the new
    // top-level project (empty on failure), and the rows imported and left out.
    void templateImportFinished(bool ok, const QString &projectUID, int imported, int skipped);

private:
    // What one import did.
    struct ImportOutcome
    {
        bool ok = false;
        int imported = 0;
        int skipped = 0;
        int cut = 0; // rows stored with a value cut to the field limits
        QString projectUID;
        QString error;
    };
    using ImportProgress = std::function<void(int done, int total)>;
    // Imports the file at path (a path or "file:" URL) into master, reading
    // it through a read-only connection named importConnection.
    static ImportOutcome importTemplate(const QString &filename, QSqlDatabase master,
                                        const QString &importConnection, const ImportProgress &progress);
    // The included template copied to a new temporary file; empty on failure.
    QString copyIncludedTemplate(const QString &templatename);
    void finishImport(const ImportOutcome &outcome);

    // Whether the connection holds the table aiitems (type: 0 SQLite, 1 PostgreSQL).
    static bool hasActionItemTables(QSqlDatabase db, int type, QString *error = nullptr);
    bool prepareOpenedMaster(QSqlDatabase db, int type);
    bool prepareOpenedSQLiteMaster(QSqlDatabase db);
    // Runs a schema statement; the first failure is kept in _firstSchemaError.
    bool runSchemaStatement(QSqlDatabase db, const QString &sql);
    // Reads every project of an open template file, then writes them to
    // master in one transaction.
    static ImportOutcome importProjectsFromConnection(QSqlDatabase in, QSqlDatabase master,
                                                      const ImportProgress &progress);

    QString _lastOpenError;
    QString _lastUpgradeBackupPath;
    QString _lastUpgradeError;
    int _lastImportedRows = 0;
    int _lastSkippedRows = 0;
    int _lastCutRows = 0;
    QString _lastImportedProjectUID;
    QString _lastImportError;
    QThread *_importThread = nullptr;
    QString _importTemporaryFile;   // an included template's copy, removed at the end
    QSqlError _firstSchemaError;
    // The uids met on one walk up a parent chain during the clean-up.
    QStringList treestack_;
};
