#pragma once
// Opening the MASTER connection, the version 8 schema, the fixed rows of the
// Inbox, Trash and Completed lists, the schema upgrade and the key/value
// access to aiconfig. Made on the spot with `new` wherever one is needed.
//
// Besides the 58 indexes of the schema, every open of the MASTER SQLite
// connection creates these lookup indexes when missing (all named with the
// prefix "qx_", which keeps them apart from the schema's own indexes):
//   qx_aiitems_super_uid                     aiitems(super_uid)
//   qx_aiitems_repeat_super_uid_repeat_dt    aiitems(repeat_super_uid, repeat_dt)
//   qx_aiitemsorting_itemuid                 aiitemsorting(itemuid)
//   qx_aiitemcontext_itemuid_contextuid      aiitemcontext(itemuid, contextuid)
//   qx_aiprojectcontext_projectuid_contextuid aiprojectcontext(projectuid, contextuid)
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class DBHandler : public QObject
{
    Q_OBJECT
public:
    explicit DBHandler(QObject *parent = nullptr);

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

    // The version 8 schema: 19 tables and their 58 indexes, then the version
    // row "8" and the upgrade routine. Failing statements are logged and
    // skipped; the creation runs in one transaction.
    void createSQLiteTablesOnConnection(QSqlDatabase db);
    // Adds those of the Inbox (-1), Trash (65535) and Completed (65534) rows
    // that are missing; existing rows with these ids stay as they are.
    void preloadTablesOnConnection(QSqlDatabase db);
    // Brings an older file up to schema version 8. Files at version 8 need
    // nothing.
    void fixupDB(QSqlDatabase db);

    // The value of an aiconfig key, empty when absent.
    QString getAIConfigValueForKey(QSqlDatabase db, QString key);
    // Updates the key when it exists (returns the old value), else inserts it
    // (returns empty). Note the order: the value comes before the key.
    QString setAIConfigValueForKey(QSqlDatabase db, QString value, QString key);

    // The pragmas of the MASTER SQLite connection: normal locking, write-ahead
    // log, full synchronisation.
    static void prepareSQLiteConnection(QSqlDatabase db);
    // Creates the "qx_" lookup indexes when missing.
    static void createLookupIndexesOnConnection(QSqlDatabase db);
    // The fixed name prefix of those indexes.
    static QString lookupIndexPrefix();

private:
    // Whether the connection holds the table aiitems (type: 0 SQLite, 1 PostgreSQL).
    static bool hasActionItemTables(QSqlDatabase db, int type, QString *error = nullptr);
    bool prepareOpenedMaster(QSqlDatabase db, int type);

    QString _lastOpenError;
};
