/*
 * Opens the main database, decides whether a file may be used, and creates or upgrades its schema.
 * createAndOpenMasterDBConnection() loops over connecting, locking, opening and
 * prepareOpenedMaster(), and asks the user for another file when a step fails. For SQLite the
 * cheap tests come first and the writes last: the lock test, a look at sqlite_master, then either
 * the integrity check and fixupDB() or the creation of all tables. The reason for a refusal
 * travels in _lastOpenError, the first failed schema statement in _firstSchemaError. The tables at
 * the top feed the create statements, so editing them changes new files, while existing files pass
 * through fixupDB().
 */
#include "store/DBHandler.h"
#include "store/XADBPageCacheCap.h"
#include "core/SpecialList.h"

#include "store/XADBFileLock.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XAQMLHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBIntegrityCheck.h"
#include "store/XADBTransaction.h"
#include "store/XAPrivateFiles.h"
#include "store/XADBCompaction.h"
#include "store/XASearchText.h"
#include "store/XADBWriteGuard.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>
#include <vector>

namespace {
struct SchemaIndex
{
    const char *name;
    // Pasted as it stands between the parentheses of the create statement, so a comma-separated
    // list makes one index over several columns.
    const char *columns;
};

struct SchemaTable
{
    const char *name;
    // The body of the create table statement without its outer parentheses.
    const char *columns;
    std::vector<SchemaIndex> indexes;
};

// The tables of schema version 8 in creation order: column definitions in
// declaration order, then the indexes of each table.
const std::vector<SchemaTable> &schemaTables()
{
    // Neighbouring string literals join into one text, so each piece that is followed by another
    // must end with its comma and blank. An empty index list, as for aisync, means that only the
    // table is created.
    static const std::vector<SchemaTable> tables = {
    {"aiprojects",
     "id integer not null primary key autoincrement, uid varchar(200), name varchar(255), "
     "super_uid varchar(200), type character(1), colorder integer, deleted_flag integer, "
     "viewsettings varchar(80), defaults_behaviour integer default 0, comment text, "
     "priority integer, flagged integer, category integer, delegatedto varchar(255), "
     "task_type integer, task_priority integer, task_owner varchar(255), "
     "task_protectionlevel int default null, informonprogress varchar(255), "
     "protectionlevel int, status integer, runstatus integer, "
     "review_dt datetime default null, start_dt datetime default null, "
     "end_dt datetime default null, deleted_dt datetime default null, "
     "publish_flag char(4), custom_icon_id integer default null, "
     "created_dt datetime default null, modified_dt datetime default null"
     ,{{"aiprojects_uid", "uid"}, {"aiprojects_super_uid", "super_uid"}, {"aiprojects_deleted_flag", "deleted_flag"}, {"aiprojects_review_dt", "review_dt"}, {"aiprojects_flagged", "flagged"}}},
    {"aiattachments",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "itemuid varchar(200), link varchar(1024), rating integer, comment varchar(1024), "
     "attachment blob, updatedts datetime, att_type varchar(40), "
     "informonprogress varchar(200) default null, created_dt datetime default null, "
     "modified_dt datetime default null, deleted_dt datetime default null, "
     "deleted_flag int default null"
     ,{{"aiattachments_uid", "uid"}, {"aiattachments_itemuid", "itemuid"}, {"aiattachments_deleted_flag", "deleted_flag"}}},
    {"aicontexts",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "super_uid varchar(200), subject varchar(255), type character(1), "
     "custom_icon_id integer default null, viewsettings varchar(80), status integer, "
     "deleted_flag integer, location_name varchar(400), location_altitude number(10,2), "
     "location_latitude number(10,2), location_longitude number(10,2), "
     "location_true_heading int, location_magnetic_heading int, "
     "location_street varchar(200), location_city varchar(200), location_zip varchar(10), "
     "location_country varchar(200), location_state varchar(200), "
     "adr_acronym varchar(200), adr_name varchar(100), adr_lastname varchar(100), "
     "adr_company varchar(100), adr_division varchar(100), adr_team varchar(100), "
     "adr_street varchar(200), adr_city varchar(200), adr_zip varchar(10), "
     "adr_state varchar(200), adr_country varchar(200), adr_ab_uid varchar(200), "
     "adr_ab_device varchar(200), adr_email varchar(400), adr_phone varchar(200), "
     "deleted_dt datetime default null, comment text, flagged integer, "
     "created_dt datetime default null, modified_dt datetime default null"
     ,{{"aicontexts_uid", "uid"}, {"aicontexts_super_uid", "super_uid"}, {"aicontexts_subject", "subject"}}},
    {"aiitemcontext",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "itemuid varchar(200), contextuid varchar(200), type char(1), "
     "deleted_flag int default null"
     ,{{"aiitemcontext_uid", "uid"}, {"aiitemcontext_itemuid", "itemuid"}, {"aiitemcontext_contextuid", "contextuid"}, {"aiitemcontext_type", "type"}, {"aiitemcontext_deleted_flag", "deleted_flag"}}},
    {"aiitems",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "aiprojects_uid varchar(200), name varchar(255), priority integer not null default 1, "
     "kanban_uid varchar(200) default null, start_dt datetime default null, "
     "end_dt datetime default null, review_dt datetime default null, repeat varchar(20), "
     "duration number(9,2), completed_dt datetime default null, "
     "flagged integer not null default 0, category integer, delegatedto varchar(255), "
     "consulted varchar(255), informonprogress varchar(255), progresspercent int, "
     "type character(1), super_uid varchar(200), location varchar(255), task_type integer, "
     "task_owner varchar(255), task text, deleted_flag integer, url varchar(1024), "
     "comment text, protectionlevel int, created_dt datetime default null, "
     "deleted_dt datetime default null, repeat_super_uid varchar(200), "
     "repeat_dt datetime default null"
     ,{{"aiitems_uid", "uid"}, {"aiitems_aiprojects_uid", "aiprojects_uid"}, {"aiitems_completed_dt", "completed_dt"}, {"aiitems_deleted_flag", "deleted_flag"}, {"aiitems_review_dt", "review_dt"}, {"aiitems_kanban_uid", "kanban_uid"}}},
    {"aiitempredecessors",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "itemuid varchar(200), predecessoruid varchar(200), delay varchar(20), "
     "comment varchar(1024)"
     ,{{"aiitempredecessors_uid", "uid"}, {"aiitempredecessors_itemuid", "itemuid"}, {"aiitempredecessors_predecessoruid", "predecessoruid"}}},
    {"aiitemprogress",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "itemuid varchar(200), processedby varchar(200), results varchar(1024), "
     "nextsteps varchar(1024), progresspercent int, entrydts datetime, "
     "created_dt datetime default null, modified_dt datetime default null, "
     "deleted_dt datetime default null, deleted_flag int default null"
     ,{{"aiitemprogress_uid", "uid"}, {"aiitemprogress_itemuid", "itemuid"}, {"aiitemprogress_deleted_flag", "deleted_flag"}}},
    {"aiprojectcontext",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "projectuid varchar(200), contextuid varchar(200), type char(1), "
     "deleted_flag int default null"
     ,{{"aiprojectcontext_uid", "uid"}, {"aiprojectcontext_projectuid", "projectuid"}, {"aiprojectcontext_contextuid", "contextuid"}, {"aiprojectcontext_type", "type"}, {"aiprojectcontext_deleted_flag", "deleted_flag"}}},
    {"aisync",
     "id integer not null primary key autoincrement, syncpartner varchar(200), "
     "lastsync datetime, success varchar(20)"
     ,{}},
    {"aisynclog",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "changetype varchar(20), tablename varchar(200), dts datetime"
     ,{{"aisynclog_uid", "uid"}, {"aisynclog_tablename", "tablename"}, {"aisynclog_changetype", "changetype"}, {"aisynclog_dts", "dts"}}},
    {"aireminders",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "reminder_dt datetime default null, flagged integer, sleeptill datetime default null, "
     "itemuid varchar(200)"
     ,{{"aireminders_uid", "uid"}, {"aireminders_reminder_dt", "reminder_dt"}, {"aireminders_flagged", "flagged"}, {"aireminders_sleeptill", "sleeptill"}}},
    {"aisyncdispatch",
     "id integer not null primary key autoincrement, action varchar(255), "
     "tablename varchar(255), uid varchar(255)"
     ,{{"aisyncdispatch_uid", "uid"}}},
    {"aisyncmembers",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "accesstype varchar(20), accessuid varchar(200), name varchar(280), "
     "email varchar(400), status varchar(20), memberdbname varchar(200), deleted_flag int"
     ,{{"aisyncmembers_uid", "uid"}}},
    {"aiitemsorting",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "AITYPE char(1) default 'P', aiprojects_uid varchar(200), AI_FROM varchar(8), "
     "AI_TILL varchar(8), super_uid varchar(200), itemuid varchar(200), sorting number(9)"
     ,{{"aiitemsorting_manualOrder", "aitype, aiprojects_uid, super_uid, uid"}, {"aiitemsorting_aitype", "AITYPE"}, {"aiitemsorting_AI_FROM", "AI_FROM"}, {"aiitemsorting_AI_TILL", "AI_TILL"}}},
    {"aiitemdependencies",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "source_uid varchar(200), dest_uid varchar(200), type character(1), "
     "delay varchar(20) default null, custom_icon_id integer default null, "
     "deleted_flag integer, deleted_dt datetime default null, comment text, "
     "flagged integer, created_dt datetime default null, modified_dt datetime default null"
     ,{{"aiitemdependencies_uid", "uid"}, {"aiitemdependencies_source_uid", "source_uid"}}},
    {"aikanbanstreams",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "super_uid varchar(200), ASSOC_TYPE char(1), ASSOC_TARGET varchar(200), "
     "colorder integer, name varchar(255), custom_icon_id integer default null, "
     "color varchar(20) default null, status varchar(20) default null, "
     "deleted_flag integer, deleted_dt datetime default null, comment text, "
     "flagged integer, created_dt datetime default null, modified_dt datetime default null"
     ,{{"aikanbanstreams_uid", "uid"}, {"aikanbanstreams_ASSOC_TYPE", "ASSOC_TYPE"}, {"aikanbanstreams_ASSOC_TARGET", "ASSOC_TARGET"}}},
    {"aikanbanstreamsorting",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "ASSOC_TYPE char(1) default 'P', ASSOC_TARGET varchar(200), AI_FROM varchar(8), "
     "AI_TILL varchar(8), aikanbanstreams_super_uid varchar(200), "
     "aikanbanstreams_uid varchar(200), sorting number(9)"
     ,{{"aikanbanstreamsorting_manualOrder", "ASSOC_TYPE, ASSOC_TARGET, aikanbanstreams_super_uid, aikanbanstreams_uid"}, {"aikanbanstreamsorting_ASSOC_TYPE", "ASSOC_TYPE"}, {"aikanbanstreamsorting_AI_FROM", "AI_FROM"}, {"aikanbanstreamsorting_AI_TILL", "AI_TILL"}}},
    {"logindetails",
     "id integer not null primary key autoincrement, uid varchar(200), "
     "memberdbname varchar(200), email varchar(400), firstname varchar(400) DEFAULT NULL, "
     "middlename varchar(400) DEFAULT NULL, lastname varchar(400) DEFAULT NULL, "
     "image blob, created_dt datetime DEFAULT NULL, modified_dt datetime DEFAULT NULL"
     ,{{"logindetails_memberdbname", "memberdbname"}}},
    {"aiconfig",
     "id integer not null primary key autoincrement, ckey varchar(255), value varchar(255)"
     ,{{"aiconfig_ckey", "ckey"}}},
    };
    return tables;
}

// Indexes added on top of the schema, for existing files as well as new ones. They are created
// with "if not exists", which compares names only: a changed column list under an old name has no
// effect on a file that already has that index, so a changed definition needs a new name.
struct LookupIndex
{
    const char *name;
    const char *table;
    const char *columns;
    // A partial index: the rows it holds (nullptr: every row).
    const char *where = nullptr;
};

const std::vector<LookupIndex> &lookupIndexes()
{
    // Each name starts with the prefix that lookupIndexPrefix() returns, which keeps these indexes
    // apart from those in schemaTables().
    static const std::vector<LookupIndex> indexes = {
        {"qx_aiitems_super_uid", "aiitems", "super_uid"},
        {"qx_aiitems_repeat_super_uid_repeat_dt", "aiitems", "repeat_super_uid, repeat_dt"},
        {"qx_aiitemsorting_itemuid", "aiitemsorting", "itemuid"},
        {"qx_aiitemcontext_itemuid_contextuid", "aiitemcontext", "itemuid, contextuid"},
        {"qx_aiprojectcontext_projectuid_contextuid", "aiprojectcontext", "projectuid, contextuid"},
        // The manual-order column of task lists and the open tasks of a date window.
        {"qx_aiitemsorting_itemuid_aitype_aiprojects_uid", "aiitemsorting", "itemuid, aitype, aiprojects_uid"},
        {"qx_aiitems_completed_dt_review_dt", "aiitems", "completed_dt, review_dt"},
        // The start and due counters of the calendar bar.
        {"qx_aiitems_completed_dt_start_dt", "aiitems", "completed_dt, start_dt"},
        {"qx_aiitems_completed_dt_end_dt", "aiitems", "completed_dt, end_dt"},
        // A project's Recently Completed section: its latest completed tasks
        // straight from the index, tasks completed at the same time in the
        // order of their rows (as the sort gave them). Only a statement that
        // states both conditions can use it, and only that statement states
        // the first (ActionModel::_loadRecentlyCompleted): no other
        // statement's plan changes.
        {"qx_aiitems_recently_completed", "aiitems", "aiprojects_uid, completed_dt desc",
         "coalesce(deleted_flag, 0) = 0 and completed_dt is not null"},
    };
    return indexes;
}

// A row that aiprojects must hold under a fixed id; preloadTablesOnConnection() inserts it when
// the id is missing.
struct FixedRow
{
    int id;
    QLatin1String uid;
    const char *name;
    int colorder;
    int viewsettings; // 0: none
};

// colorder equals the id in all three rows. Sorted by it in ascending order, the Inbox (-1) comes
// before rows numbered from 0, and Trash (65535) comes directly after Completed (65534).
const FixedRow kFixedRows[] = {
    {-1, SpecialList::Inbox, "Inbox", -1, 2491},
    {65535, SpecialList::Trash, "Trash", 65535, 0},
    {65534, SpecialList::Completed, "Completed", 65534, 0},
};

const char kVersionKey[] = "database.tables.version";

// Whether the last file the open refused is damaged (or no database at
// all). The open runs on the GUI thread only.
bool &lastOpenFileDamaged()
{
    // Raised by noteFileProblem() and read by the open loop to choose the question it asks. The
    // loop clears it before the first attempt and after each dialog.
    static bool damaged = false;
    return damaged;
}

// The reason for the user (DBHandler::fileProblemText), noting a damaged file.
QString noteFileProblem(const QString &path, const QSqlError &error)
{
    // The flag is only raised here and never lowered, so a later harmless error in the same
    // attempt cannot hide the damage.
    if (XADBIntegrityCheck::isDamageError(error))
        lastOpenFileDamaged() = true;
    return DBHandler::fileProblemText(path, error);
}

bool runLogged(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    const bool ok = query.exec(sql);
    xaDebug() << sql << "->" << query.lastError().text();
    return ok;
}
} // namespace

DBHandler::DBHandler(QObject *parent)
    : QObject(parent)
{
}

QString DBHandler::lastOpenError() const
{
    return _lastOpenError;
}

// Returns true once a database is open and accepted, and false only when the user chooses to quit.
// A damaged file that is held read-only also counts as accepted.
bool DBHandler::createAndOpenMasterDBConnection()
{
    xaDebug() << "bool DBHandler::createAndOpenMasterDBConnection";
    _lastOpenError.clear();
    lastOpenFileDamaged() = false;
    // Failures while opening are this function's to report.
    XADBWriteGuard::instance()->beginOpen();
    // The destructor calls watch() on each way out of the function, so the beginOpen() above is
    // ended after a success and after Quit alike.
    struct Watch
    {
        ~Watch() { XADBWriteGuard::instance()->watch(); }
    } watchAfterOpen;
    // Each pass reads the database type and builds the connection anew, because the user's choice
    // in the dialog below may have changed both.
    for (;;) {
        xaDebug() << "available drivers:" << QSqlDatabase::drivers();
        XADBHelper::migrateToSandbox();
        const int type = XADBHelper::getDefaultConnectionDBType();
        QSqlDatabase db = XADBHelper::newDefaultDBConnection(0);
        // The order of these tests matters. The type is checked first, so the later messages need
        // to know only 0 (QSQLITE) and 1 (QPSQL); the driver must be valid before the connection
        // is used; and the file lock is taken before open(). acquire() receives _lastOpenError to
        // fill in, which is why its branch holds no code.
        if (type != 0 && type != 1) {
            _lastOpenError = tr("The setting \"prefDBDatabaseSelection\" holds %1, which is no database type "
                                "Quenmark can open.").arg(type);
        } else if (!db.isValid()) {
            _lastOpenError = tr("The database driver %1 is not installed.")
                                 .arg(type == 1 ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
        } else if (type == 0 && !XADBFileLock::acquire(db.databaseName(), &_lastOpenError)) {
            // Another Quenmark writes this file: it is not opened a second time.
        } else {
            bool opened = false;
            {
                // A new file (and its -wal and -shm files) is the user's alone.
                XAPrivateFiles::Scope privateFiles;
                opened = db.open();
            }
            if (opened) {
                if (type == 0) {
                    XAPrivateFiles::tightenDatabase(db.databaseName());
                    XAPrivateFiles::tightenStorageFolders();
                }
                if (prepareOpenedMaster(db, type))
                    return true;
                // A refused database is closed before the dialog appears, so it does not stay open
                // while the user picks or creates another file.
                db.close();
            } else {
                // Only SQLite errors go through noteFileProblem(), because its texts depend on
                // SQLite result codes.
                _lastOpenError = type == 0
                    ? noteFileProblem(db.databaseName(), db.lastError())
                    : tr("The database \"%1\" cannot be opened: %2").arg(db.databaseName(), errorReason(db.lastError()));
            }
        }
        xaDebug() << "DB open error:" << _lastOpenError;

        // A damaged file was found where it was expected: it was not moved.
        const QString question = lastOpenFileDamaged()
            ? tr("Your database file is damaged and cannot be opened. Quenmark left it as it is. Please select "
                 "another database file (a backup, for instance) or create a new database file.")
            : tr("Your previously selected database file cannot be accessed. Please select the file location (if you moved the file) or create a new database file.");
        XAQMLHelper helper;
        // The answer does not follow the order of the labels: 0 is Quit, 1 is Select... and 2 is
        // Create...
        const int answer = helper.execDialogForApplication(
            tr("Database Not Accessible"), tr("Database Not Accessible"),
            question + (_lastOpenError.isEmpty() ? QString() : QStringLiteral("\n\n") + _lastOpenError),
            QString(), tr("Create..."), tr("Quit"), tr("Select..."));
        // Cleared so that a different failure in the next pass is not announced as a damaged file.
        lastOpenFileDamaged() = false;
        if (answer == 0)
            return false;
        if (answer == 2)
            XADBHelper::createDatabaseFile(nullptr);
        else if (answer == 1)
            XADBHelper::selectDatabaseFile(nullptr);
    }
}

// Reduces an SQLite error to its primary result code. An extended code carries the primary one in
// its low byte: 522 & 0xff = 10, an I/O error. A native code that is empty or not a number gives
// 0, which fileProblemText() handles in its default branch.
int DBHandler::sqliteResultCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : 0;
}

// Prefers the database's own message and uses the driver's text only when the first is empty after
// trimming.
QString DBHandler::errorReason(const QSqlError &error)
{
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.driverText().trimmed() : database;
}


// Chooses the text by primary result code, so all extended variants of an error share one message.
// The codes are SQLite's, so errors of another driver do not belong here.
QString DBHandler::fileProblemText(const QString &path, const QSqlError &error)
{
    switch (sqliteResultCode(error)) {
    case 11: // SQLITE_CORRUPT
        // The two-argument form of arg() fills both places in one pass, so a "%2" inside the path
        // is not replaced by the reason.
        return tr("The database \"%1\" is damaged: %2. Quenmark left the file as it is.")
            .arg(path, errorReason(error));
    case 13: // SQLITE_FULL
        return tr("The database \"%1\" cannot be written: the disk is full. Make room on the disk and "
                  "start Quenmark again.").arg(path);
    case 10: // SQLITE_IOERR
        return tr("The database \"%1\" cannot be read or written: the disk reported an error (%2). "
                  "The disk may be failing; copy your files to a safe place.").arg(path, errorReason(error));
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return tr("The database \"%1\" is in use by another program. Close that program (or the other "
                  "Quenmark window) and start Quenmark again.").arg(path);
    case 8: // SQLITE_READONLY
        return tr("The database \"%1\" is read-only.").arg(path);
    case 14: // SQLITE_CANTOPEN
        return tr("The database \"%1\" cannot be opened: %2").arg(path, errorReason(error));
    default:
        // Also takes code 26 (SQLITE_NOTADB), which SQLite reports for a file without a valid
        // database header, and 0 for an error without a usable code.
        return tr("The file \"%1\" is not a Quenmark database or is damaged: %2").arg(path, errorReason(error));
    }
}

// Classifies a file by its schema without writing to it. A table named aiitems makes it Ours,
// whatever else it holds; other entries without that table make it Foreign; no entries at all make
// it Empty. A file of zero bytes is a valid empty database for SQLite and so ends up as Empty.
DBHandler::FileKind DBHandler::inspectDatabaseFile(QSqlDatabase db, QSqlError *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select name, type from sqlite_master"))) {
        if (error)
            *error = query.lastError();
        return FileKind::Unreadable;
    }
    bool any = false;
    while (query.next()) {
        any = true;
        // The type is compared as well, so a view or an index called aiitems does not make the
        // file Ours.
        if (query.value(1).toString() == QLatin1String("table")
            && query.value(0).toString() == QLatin1String("aiitems"))
            return FileKind::Ours;
    }
    // next() returns false both at the end of the rows and on a read error. Without this test a
    // file that breaks off halfway could pass for Empty and get tables written into it.
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError();
        return FileKind::Unreadable;
    }
    return any ? FileKind::Foreign : FileKind::Empty;
}

// Looks for aiitems in the catalogue of the given database type. error is filled only when the
// query itself fails, so false with an unchanged error means that the table is absent.
bool DBHandler::hasActionItemTables(QSqlDatabase db, int type, QString *error)
{
    QString sql;
    if (type == 0)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE name='aiitems'");
    else if (type == 1)
        sql = QStringLiteral("select * from pg_tables where tablename='aiitems'");
    // A type other than 0 or 1 has no catalogue query and counts as having no tables.
    if (sql.isEmpty())
        return false;
    QSqlQuery query(db);
    bool found = false;
    if (query.exec(sql)) {
        while (query.next()) {
            xaDebug() << query.value(0).toString();
            found = true;
        }
    } else if (error) {
        *error = query.lastError().text();
    }
    return found;
}

bool DBHandler::prepareOpenedMaster(QSqlDatabase db, int type)
{
    // SQLite files need the lock, ownership and damage tests of their own function. What follows
    // serves the other type that the open loop lets through, 1 for PostgreSQL.
    if (type == 0)
        return prepareOpenedSQLiteMaster(db);
    QString error;
    if (hasActionItemTables(db, type, &error)) {
        xaDebug() << "ActionItem tables found at DB connection";
        // The upgrade must succeed before the database is accepted; on failure the reason is taken
        // from _lastUpgradeError and the caller closes the connection.
        if (!fixupDB(db)) {
            _lastOpenError = tr("The database \"%1\" could not be upgraded: %2").arg(db.databaseName(), _lastUpgradeError);
            return false;
        }
        return true;
    }
    xaDebug() << "DB connection does not contain ActionItem tables. Adding the fixed rows.\n\n";
    preloadTablesOnConnection(db);
    return true;
}

// Accepts or refuses an opened SQLite file. The order protects the file: nothing is created or
// upgraded until the lock test has passed and the content is known to be Quenmark's or empty. A
// false return always comes with a text in _lastOpenError.
bool DBHandler::prepareOpenedSQLiteMaster(QSqlDatabase db)
{
    const QString path = db.databaseName();
    runLogged(db, QStringLiteral("PRAGMA locking_mode = NORMAL"));

    // One test of the lock, waiting the busy timeout once: a file another
    // program holds is answered at once, and no schema statement runs on it.
    {
        QSqlQuery lock(db);
        // IMMEDIATE asks for the write lock at once, while a plain BEGIN takes no lock until the
        // first statement that needs one. The ROLLBACK below gives it back with nothing written.
        if (!lock.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            _lastOpenError = noteFileProblem(path, lock.lastError());
            return false;
        }
        lock.exec(QStringLiteral("ROLLBACK"));
    }

    QSqlError error;
    switch (inspectDatabaseFile(db, &error)) {
    case FileKind::Unreadable:
        _lastOpenError = noteFileProblem(path, error);
        return false;
    case FileKind::Foreign:
        // Another program's data: nothing is written into it, no copy is made.
        _lastOpenError = tr("The file \"%1\" belongs to another program: it holds tables, but none of "
                            "Quenmark's. Quenmark left it unchanged; select a Quenmark database or "
                            "create a new one.").arg(path);
        return false;
    case FileKind::Ours: {
        xaDebug() << "ActionItem tables found at DB connection";
        // Damaged pages: the file stays open read-only, unchanged (no upgrade,
        // no test write, no index), and the user is told. A large file is
        // checked later, in the background.
        QString damage;
        // This branch returns before the steps shared by the other cases at the end, which include
        // the writability test and the lookup indexes. That is why it tightens the file itself.
        if (!XADBIntegrityCheck::instance()->checkAtOpen(path, &damage)) {
            XAPrivateFiles::tightenDatabase(path);
            XADBIntegrityCheck::instance()->holdDamagedFile(path, damage);
            return true;
        }
        // The upgrade runs before prepareSQLiteConnection(). WAL mode is stored in the file, so a
        // file whose upgrade fails is not switched to it here.
        if (!fixupDB(db)) {
            // An empty path means there is no copy to mention, so the shorter text is used.
            const QString backup = _lastUpgradeBackupPath;
            _lastOpenError = backup.isEmpty()
                ? tr("The database \"%1\" could not be upgraded to this version of Quenmark: %2. "
                     "The file was left as it was.").arg(path, _lastUpgradeError)
                : tr("The database \"%1\" could not be upgraded to this version of Quenmark: %2. "
                     "The file was left as it was; a copy made before the upgrade is at \"%3\".")
                      .arg(path, _lastUpgradeError, backup);
            return false;
        }
        prepareSQLiteConnection(db);
        break;
    }
    case FileKind::Empty: {
        xaDebug() << "DB connection does not contain ActionItem tables. Creating tables.\n\n";
        // Must come before the transaction below, because SQLite cannot switch to WAL mode inside
        // one.
        prepareSQLiteConnection(db);
        // Forgets the error of an earlier attempt, since runSchemaStatement() keeps an error only
        // while none is stored.
        _firstSchemaError = QSqlError();
        bool committed = false;
        {
            // Schema and fixed rows arrive together or not at all.
            XADBTransaction transaction(db);
            // This function opens an XADBTransaction of its own inside the one above. The success
            // of the whole step is judged by the outer commit() alone.
            createSQLiteTablesOnConnection(db);
            preloadTablesOnConnection(db);
            committed = transaction.commit();
            // A failed statement explains more than the failed commit that follows from it, so the
            // commit's error is used only when no statement reported one.
            if (!committed && !_firstSchemaError.isValid())
                _firstSchemaError = transaction.lastError();
        }
        QString missing;
        // The table is looked up even after a good commit, because a failed schema statement is
        // recorded but does not stop the ones after it.
        if (!committed || !hasActionItemTables(db, 0, &missing)) {
            QSqlError cause = _firstSchemaError;
            // Wraps the lookup's text as an error without a native code. sqliteResultCode() then
            // gives 0 and the user sees the default text with this reason.
            if (!cause.isValid())
                cause = QSqlError(QString(), missing, QSqlError::StatementError);
            _lastOpenError = noteFileProblem(path, cause);
            return false;
        }
        break;
    }
    }
    XAPrivateFiles::tightenDatabase(path);
    // A full or failing disk is told at once; the file still opens, for reading.
    XADBWriteGuard::instance()->watch();
    // A failed write test does not refuse the file. The lookup indexes only speed up queries, so
    // they are left out and the open still succeeds.
    if (XADBWriteGuard::instance()->checkWritable(db))
        createLookupIndexesOnConnection(db);
    return true;
}

bool DBHandler::runSchemaStatement(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    const bool ok = query.exec(sql);
    xaDebug() << sql << "->" << query.lastError().text();
    // Keeps the first error because later ones are often its consequences: when a table cannot be
    // created, each of its indexes fails too, with a message that hides the cause.
    if (!ok && !_firstSchemaError.isValid())
        _firstSchemaError = query.lastError();
    return ok;
}

void DBHandler::prepareSQLiteConnection(QSqlDatabase db)
{
    runLogged(db, QStringLiteral("PRAGMA locking_mode = NORMAL"));
    // In WAL mode readers do not block the writer, nor the writer the readers. The mode is stored
    // in the file, while synchronous and cache_size hold for one connection only and so must be
    // set on each. FULL syncs the log at every commit, so a committed change survives a power
    // loss.
    runLogged(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    runLogged(db, QStringLiteral("PRAGMA synchronous = FULL"));
    // A page cache of up to 24 MiB (SQLite's default is 2 MiB): the lists of
    // a large file read their index and table pages from memory the second
    // time. 32 and 64 MiB were no faster for the lists at 100 k tasks (read
    // again after EVERYTHING) but were all resident once EVERYTHING had read
    // every task; 16 MiB made those lists 2-2.5x slower. Memory mapping
    // was faster still but turns a read error of the file into a crash
    // (SIGBUS) instead of an error the program can report, so it stays off;
    // a temp store in memory gained nothing measurable.
    runLogged(db, pageCachePragma());
    // The task search reads rich notes as text (XASearchText).
    XASearchText::install(db);
    // The window's writes interrupt a compaction instead of failing behind it.
    if (db.connectionName() == QLatin1String("MASTER")) {
        XADBCompaction::installOnWindowConnection(db);
        XADBPageCacheCap::releaseWindowConnectionWithHeapTrim();
    }
}

int DBHandler::pageCacheKiB()
{
    return 24576;
}

QString DBHandler::pageCachePragma()
{
    // The minus sign tells SQLite that the number is in KiB; a positive number would count pages.
    // Without it, 24576 pages of 4096 bytes would allow 96 MiB and not 24.
    return QStringLiteral("PRAGMA cache_size = -%1").arg(pageCacheKiB());
}

QString DBHandler::lookupIndexPrefix()
{
    // The names in lookupIndexes() spell this prefix out, so both must change together.
    return QStringLiteral("qx_");
}

// Runs at each open of a writable file, and "if not exists" makes the repeat cheap. The first
// entry becomes "create index if not exists qx_aiitems_super_uid on aiitems(super_uid)". A failure
// is logged and the next index is still tried.
void DBHandler::createLookupIndexesOnConnection(QSqlDatabase db)
{
    for (const LookupIndex &index : lookupIndexes()) {
        QString sql = QStringLiteral("create index if not exists %1 on %2(%3)")
                          .arg(QLatin1String(index.name), QLatin1String(index.table), QLatin1String(index.columns));
        // Added only for a partial index. SQLite uses such an index only for a query whose own
        // conditions imply this one.
        if (index.where)
            sql += QStringLiteral(" where ") + QLatin1String(index.where);
        runLogged(db, sql);
    }
}

void DBHandler::createSQLiteTablesOnConnection(QSqlDatabase db)
{
    xaDebug() << "void DBHandler::createSQLiteTablesOnConnection" << db.connectionName();
    {
        // One transaction: a file is never left with part of the schema.
        XADBTransaction transaction(db);
        for (const SchemaTable &table : schemaTables()) {
            const QString name = QLatin1String(table.name);
            // aiconfig is the one table created without "if not exists". In a database that
            // already has it the statement fails, and runSchemaStatement() records that.
            const QString head = name == QLatin1String("aiconfig")
                ? QStringLiteral("create table ")
                : QStringLiteral("create table if not exists ");
            runSchemaStatement(db, head + name + " (" + QLatin1String(table.columns) + ")");
            // The indexes follow their own table directly, since an index cannot be created before
            // the table it names.
            for (const SchemaIndex &index : table.indexes) {
                runSchemaStatement(db, QStringLiteral("create index ") + QLatin1String(index.name) + " on "
                                  + name + "(" + QLatin1String(index.columns) + ")");
            }
        }
        // The arguments are the value first and the key second. The version is written in the same
        // transaction as the tables, so a file does not claim version 8 without them.
        setAIConfigValueForKey(db, QStringLiteral("8"), QLatin1String(kVersionKey));
        transaction.commit();
    }
    // A new file goes through the same fixupDB() as an existing one, after its version has been
    // stored.
    fixupDB(db);
}

// Adds the missing rows of kFixedRows and may run again on the same database without adding
// duplicates.
void DBHandler::preloadTablesOnConnection(QSqlDatabase db)
{
    xaDebug() << "void DBHandler::preloadTablesOnConnection" << db.connectionName();
    for (const FixedRow &row : kFixedRows) {
        QSqlQuery select(db);
        select.prepare(QStringLiteral("select name from aiprojects where id=?"));
        select.addBindValue(row.id);
        // An existing row is kept as it is, so a changed name or colorder is not overwritten. If
        // the select fails, the insert is still tried.
        if (select.exec() && select.next())
            continue;
        QSqlQuery insert(db);
        // A 0 leaves the column out of the statement, so viewsettings stays null for Trash and
        // Completed, while the Inbox gets 2491.
        if (row.viewsettings) {
            insert.prepare(QStringLiteral(
                "insert into aiprojects (id, uid, name, colorder, viewsettings) values (?, ?, ?, ?, ?)"));
        } else {
            insert.prepare(QStringLiteral(
                "insert into aiprojects (id, uid, name, colorder) values (?, ?, ?, ?)"));
        }
        // The placeholders are positional, so the values must be bound in the order of the column
        // list above; viewsettings comes last because it is optional.
        insert.addBindValue(row.id);
        insert.addBindValue(QString(row.uid));
        insert.addBindValue(QString::fromLatin1(row.name));
        insert.addBindValue(row.colorder);
        if (row.viewsettings)
            insert.addBindValue(row.viewsettings);
        insert.exec();
        xaDebug() << insert.lastQuery() << row.id << "->" << insert.lastError().text();
    }
}

// Returns a null string both for a missing key and for a failed query; a caller cannot tell the
// two apart.
QString DBHandler::getAIConfigValueForKey(QSqlDatabase db, QString key)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select value from aiconfig where ckey=?"));
    query.addBindValue(key);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

// Updates the key's value or inserts a new row, and returns the value held before, or a null
// string when there was none. The index on ckey is not unique, so the database would accept a
// second row for the same key; the select beforehand decides which statement is right.
QString DBHandler::setAIConfigValueForKey(QSqlDatabase db, QString value, QString key)
{
    xaDebug() << "QString DBHandler::setAIConfigValueForKey" << key << value;
    QSqlQuery select(db);
    select.prepare(QStringLiteral("select value from aiconfig where ckey=?"));
    select.addBindValue(key);
    QSqlQuery write(db);
    QString previous;
    if (select.exec() && select.next()) {
        previous = select.value(0).toString();
        // Ends the select before the write, so that no open read statement on the table is left
        // while it is changed.
        select.finish();
        write.prepare(QStringLiteral("update aiconfig set value=? where ckey=?"));
        write.addBindValue(value);
        write.addBindValue(key);
    } else {
        select.finish();
        write.prepare(QStringLiteral("insert into aiconfig (ckey, value) values(?, ?)"));
        // The insert binds the key before the value and the update the value before the key, each
        // following its own statement's placeholders.
        write.addBindValue(key);
        write.addBindValue(value);
    }
    // A failure appears only in the debug log; the returned string is the old value in either
    // case.
    write.exec();
    xaDebug() << write.lastQuery() << "->" << write.lastError().text();
    return previous;
}

QString DBHandler::escapeString(const QString &text)
{
    return XAHelper::dbescapeString(text);
}

// For SQLite only, as it reads sqlite_master. The comparison is case-sensitive, although SQL
// statements accept table names in any case, so the name must be given as it was created. A failed
// query also answers false.
bool DBHandler::checkTableExists(QSqlDatabase db, QString table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"));
    query.addBindValue(table);
    if (query.exec() && query.next() && query.value(0).toInt() > 0)
        return true;
    xaDebug() << "checkTableExists" << table << "+ NOT FOUND";
    return false;
}

// Tells whether an SQLite table has a column. A table that does not exist yields no rows and so
// gives false, the same as a missing column or a failed query.
bool DBHandler::checkTableForColumn(QSqlDatabase db, QString table, QString column)
{
    // The table-valued form of "pragma table_info" takes the name as a bound value.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (!query.exec())
        return false;
    while (query.next()) {
        // Case-sensitive, unlike SQL itself: the schema creates AITYPE in aiitemsorting in
        // capitals, so asking for "aitype" gives false.
        if (query.value(0).toString() == column)
            return true;
    }
    return false;
}
