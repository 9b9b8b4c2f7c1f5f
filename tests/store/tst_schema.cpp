// The version 8 schema, the fixed rows and the creation of a database file.
#include "TestEnvironment.h"
#include "TestDatabase.h"
#include "store/DBHandler.h"
#include "store/PreferencesDBHandlerLocal.h"
#include "store/XADBHelper.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Runs one statement and returns column 0 of each row as text, in result order. A statement that
// fails gives a one-element list starting with "ERROR: ", so a comparison in a test fails showing
// the SQLite message instead of an empty list that could pass for "no rows". The query ends with
// the function, so it does not keep the connection in use.
QStringList firstColumn(QSqlDatabase db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("ERROR: ") + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Puts the rows of aiprojects into one string, a line for each row and "|" between its fields, so
// one comparison covers the number of rows, their ids and their values. A NULL is written as the
// word NULL to keep it apart from an empty text.
QString fixedRowsText(QSqlDatabase db)
{
    QStringList rows;
    QSqlQuery q(db);
    q.exec("select id, uid, name, colorder, viewsettings, defaults_behaviour from aiprojects order by id");
    while (q.next()) {
        QStringList f;
        // The bound must match the six columns in the select above.
        for (int i = 0; i < 6; ++i)
            f << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        rows << f.join('|');
    }
    return rows.join('\n');
}

// The text fixedRowsText gives for a new database: id, uid, name, colorder, viewsettings,
// defaults_behaviour. Rows are in id order, so -1 comes first, and the last line has no line break
// because join puts one only between rows.
const char kExpectedFixedRows[] =
    "-1|GLOBAL INBOX|Inbox|-1|2491|0\n"
    "65534|GLOBAL COMPLETED|Completed|65534|NULL|0\n"
    "65535|GLOBAL DELETED|Trash|65535|NULL|0";

// Opens a file under its own connection name, apart from MASTER and without going through
// DBHandler, so the file is seen as it is on disk. The caller closes the returned handle and lets
// it go out of scope before calling removeDatabase with the same name; Qt warns about a connection
// still in use otherwise.
QSqlDatabase openPlain(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    db.open();
    return db;
}
} // namespace

// Qt Test calls init before each test function and again before each of its data rows, so every
// case starts from a newly opened MASTER and may change or delete rows without affecting the next
// one.
class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();

    void tableColumns_data();
    void tableColumns();
    void inventory();
    void versionRowAndSecondCreation();
    void fixedRowsIdempotent();
    void fixedRowKeepsExistingId_data();
    void fixedRowKeepsExistingId();
    void aiconfigAccess();
    void createDatabaseWithPath_data();
    void createDatabaseWithPath();

private:
    // Handle to the MASTER connection opened by init. A QSqlDatabase copy counts as a use of its
    // connection, so this member is reset before MASTER is opened again or closed.
    QSqlDatabase _db;
};

void TestSchema::init()
{
    // Lets go of the handle from the previous case first; assigning the new one directly would
    // keep the old one alive during the whole openFreshMaster call.
    _db = QSqlDatabase();
    _db = TestDatabase::openFreshMaster();
    QVERIFY(_db.isOpen());
}

// There is no cleanup after each case, so the MASTER of the last one stays open until here. The
// member is emptied first, so that it no longer holds the connection when that is closed.
void TestSchema::cleanupTestCase()
{
    _db = QSqlDatabase();
    TestDatabase::closeMaster();
}

// Each row is named after its table. A column is "name:type:notnull:default", as in
// "priority:integer:1:1", with an empty last part when no default is declared; an index is
// "name(column,column)" with its columns in lower case. Both lists are in creation order, and
// tableColumns compares that order too. A colon must not occur inside a part, since the text is
// split at colons.
void TestSchema::tableColumns_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("indexes");
    // A default of "null" is not the same as an empty last part: "review_dt:datetime:0:null"
    // declares "default null", which SQLite reports as the text null, while "comment:text:0:"
    // declares no default at all.
    QTest::newRow("aiprojects") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "name:varchar(255):0:",
        "super_uid:varchar(200):0:", "type:character(1):0:", "colorder:integer:0:",
        "deleted_flag:integer:0:", "viewsettings:varchar(80):0:",
        "defaults_behaviour:integer:0:0", "comment:text:0:", "priority:integer:0:",
        "flagged:integer:0:", "category:integer:0:", "delegatedto:varchar(255):0:",
        "task_type:integer:0:", "task_priority:integer:0:", "task_owner:varchar(255):0:",
        "task_protectionlevel:int:0:null", "informonprogress:varchar(255):0:",
        "protectionlevel:int:0:", "status:integer:0:", "runstatus:integer:0:",
        "review_dt:datetime:0:null", "start_dt:datetime:0:null", "end_dt:datetime:0:null",
        "deleted_dt:datetime:0:null", "publish_flag:char(4):0:",
        "custom_icon_id:integer:0:null", "created_dt:datetime:0:null",
        "modified_dt:datetime:0:null",
    } << QStringList{
        "aiprojects_uid(uid)", "aiprojects_super_uid(super_uid)",
        "aiprojects_deleted_flag(deleted_flag)", "aiprojects_review_dt(review_dt)",
        "aiprojects_flagged(flagged)",
    };
    QTest::newRow("aiattachments") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "itemuid:varchar(200):0:",
        "link:varchar(1024):0:", "rating:integer:0:", "comment:varchar(1024):0:",
        "attachment:blob:0:", "updatedts:datetime:0:", "att_type:varchar(40):0:",
        "informonprogress:varchar(200):0:null", "created_dt:datetime:0:null",
        "modified_dt:datetime:0:null", "deleted_dt:datetime:0:null",
        "deleted_flag:int:0:null",
    } << QStringList{
        "aiattachments_uid(uid)", "aiattachments_itemuid(itemuid)",
        "aiattachments_deleted_flag(deleted_flag)",
    };
    // Commas and brackets in a type such as number(10,2) do no harm, because only colons separate
    // the parts.
    QTest::newRow("aicontexts") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "super_uid:varchar(200):0:",
        "subject:varchar(255):0:", "type:character(1):0:", "custom_icon_id:integer:0:null",
        "viewsettings:varchar(80):0:", "status:integer:0:", "deleted_flag:integer:0:",
        "location_name:varchar(400):0:", "location_altitude:number(10,2):0:",
        "location_latitude:number(10,2):0:", "location_longitude:number(10,2):0:",
        "location_true_heading:int:0:", "location_magnetic_heading:int:0:",
        "location_street:varchar(200):0:", "location_city:varchar(200):0:",
        "location_zip:varchar(10):0:", "location_country:varchar(200):0:",
        "location_state:varchar(200):0:", "adr_acronym:varchar(200):0:",
        "adr_name:varchar(100):0:", "adr_lastname:varchar(100):0:",
        "adr_company:varchar(100):0:", "adr_division:varchar(100):0:",
        "adr_team:varchar(100):0:", "adr_street:varchar(200):0:", "adr_city:varchar(200):0:",
        "adr_zip:varchar(10):0:", "adr_state:varchar(200):0:", "adr_country:varchar(200):0:",
        "adr_ab_uid:varchar(200):0:", "adr_ab_device:varchar(200):0:",
        "adr_email:varchar(400):0:", "adr_phone:varchar(200):0:",
        "deleted_dt:datetime:0:null", "comment:text:0:", "flagged:integer:0:",
        "created_dt:datetime:0:null", "modified_dt:datetime:0:null",
    } << QStringList{
        "aicontexts_uid(uid)", "aicontexts_super_uid(super_uid)",
        "aicontexts_subject(subject)",
    };
    QTest::newRow("aiitemcontext") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "itemuid:varchar(200):0:",
        "contextuid:varchar(200):0:", "type:char(1):0:", "deleted_flag:int:0:null",
    } << QStringList{
        "aiitemcontext_uid(uid)", "aiitemcontext_itemuid(itemuid)",
        "aiitemcontext_contextuid(contextuid)", "aiitemcontext_type(type)",
        "aiitemcontext_deleted_flag(deleted_flag)",
    };
    // Here not-null and default occur together: "priority:integer:1:1" stands for the definition
    // "priority integer not null default 1", and "flagged:integer:1:0" for "flagged integer not
    // null default 0".
    QTest::newRow("aiitems") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "aiprojects_uid:varchar(200):0:",
        "name:varchar(255):0:", "priority:integer:1:1", "kanban_uid:varchar(200):0:null",
        "start_dt:datetime:0:null", "end_dt:datetime:0:null", "review_dt:datetime:0:null",
        "repeat:varchar(20):0:", "duration:number(9,2):0:", "completed_dt:datetime:0:null",
        "flagged:integer:1:0", "category:integer:0:", "delegatedto:varchar(255):0:",
        "consulted:varchar(255):0:", "informonprogress:varchar(255):0:",
        "progresspercent:int:0:", "type:character(1):0:", "super_uid:varchar(200):0:",
        "location:varchar(255):0:", "task_type:integer:0:", "task_owner:varchar(255):0:",
        "task:text:0:", "deleted_flag:integer:0:", "url:varchar(1024):0:", "comment:text:0:",
        "protectionlevel:int:0:", "created_dt:datetime:0:null", "deleted_dt:datetime:0:null",
        "repeat_super_uid:varchar(200):0:", "repeat_dt:datetime:0:null",
    } << QStringList{
        "aiitems_uid(uid)", "aiitems_aiprojects_uid(aiprojects_uid)",
        "aiitems_completed_dt(completed_dt)", "aiitems_deleted_flag(deleted_flag)",
        "aiitems_review_dt(review_dt)", "aiitems_kanban_uid(kanban_uid)",
    };
    QTest::newRow("aiitempredecessors") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "itemuid:varchar(200):0:",
        "predecessoruid:varchar(200):0:", "delay:varchar(20):0:", "comment:varchar(1024):0:",
    } << QStringList{
        "aiitempredecessors_uid(uid)", "aiitempredecessors_itemuid(itemuid)",
        "aiitempredecessors_predecessoruid(predecessoruid)",
    };
    QTest::newRow("aiitemprogress") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "itemuid:varchar(200):0:",
        "processedby:varchar(200):0:", "results:varchar(1024):0:",
        "nextsteps:varchar(1024):0:", "progresspercent:int:0:", "entrydts:datetime:0:",
        "created_dt:datetime:0:null", "modified_dt:datetime:0:null",
        "deleted_dt:datetime:0:null", "deleted_flag:int:0:null",
    } << QStringList{
        "aiitemprogress_uid(uid)", "aiitemprogress_itemuid(itemuid)",
        "aiitemprogress_deleted_flag(deleted_flag)",
    };
    QTest::newRow("aiprojectcontext") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "projectuid:varchar(200):0:",
        "contextuid:varchar(200):0:", "type:char(1):0:", "deleted_flag:int:0:null",
    } << QStringList{
        "aiprojectcontext_uid(uid)", "aiprojectcontext_projectuid(projectuid)",
        "aiprojectcontext_contextuid(contextuid)", "aiprojectcontext_type(type)",
        "aiprojectcontext_deleted_flag(deleted_flag)",
    };
    // The empty second list is a check as well: an index added to this table would make the
    // comparison fail.
    QTest::newRow("aisync") << QStringList{
        "id:integer:1:", "syncpartner:varchar(200):0:", "lastsync:datetime:0:",
        "success:varchar(20):0:",
    } << QStringList{
    };
    QTest::newRow("aisynclog") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "changetype:varchar(20):0:",
        "tablename:varchar(200):0:", "dts:datetime:0:",
    } << QStringList{
        "aisynclog_uid(uid)", "aisynclog_tablename(tablename)",
        "aisynclog_changetype(changetype)", "aisynclog_dts(dts)",
    };
    QTest::newRow("aireminders") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "reminder_dt:datetime:0:null",
        "flagged:integer:0:", "sleeptill:datetime:0:null", "itemuid:varchar(200):0:",
    } << QStringList{
        "aireminders_uid(uid)", "aireminders_reminder_dt(reminder_dt)",
        "aireminders_flagged(flagged)", "aireminders_sleeptill(sleeptill)",
    };
    QTest::newRow("aisyncdispatch") << QStringList{
        "id:integer:1:", "action:varchar(255):0:", "tablename:varchar(255):0:",
        "uid:varchar(255):0:",
    } << QStringList{
        "aisyncdispatch_uid(uid)",
    };
    QTest::newRow("aisyncmembers") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "accesstype:varchar(20):0:",
        "accessuid:varchar(200):0:", "name:varchar(280):0:", "email:varchar(400):0:",
        "status:varchar(20):0:", "memberdbname:varchar(200):0:", "deleted_flag:int:0:",
    } << QStringList{
        "aisyncmembers_uid(uid)",
    };
    // The default 'P' keeps its quotes, since SQLite reports a default as the SQL text of the
    // declaration. Column names keep their capitals (AI_FROM), but the index entries name the same
    // columns in lower case (ai_from), as tableColumns lowers them.
    QTest::newRow("aiitemsorting") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "AITYPE:char(1):0:'P'",
        "aiprojects_uid:varchar(200):0:", "AI_FROM:varchar(8):0:", "AI_TILL:varchar(8):0:",
        "super_uid:varchar(200):0:", "itemuid:varchar(200):0:", "sorting:number(9):0:",
    } << QStringList{
        "aiitemsorting_manualOrder(aitype,aiprojects_uid,super_uid,uid)",
        "aiitemsorting_aitype(aitype)", "aiitemsorting_AI_FROM(ai_from)",
        "aiitemsorting_AI_TILL(ai_till)",
    };
    QTest::newRow("aiitemdependencies") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "source_uid:varchar(200):0:",
        "dest_uid:varchar(200):0:", "type:character(1):0:", "delay:varchar(20):0:null",
        "custom_icon_id:integer:0:null", "deleted_flag:integer:0:",
        "deleted_dt:datetime:0:null", "comment:text:0:", "flagged:integer:0:",
        "created_dt:datetime:0:null", "modified_dt:datetime:0:null",
    } << QStringList{
        "aiitemdependencies_uid(uid)", "aiitemdependencies_source_uid(source_uid)",
    };
    QTest::newRow("aikanbanstreams") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "super_uid:varchar(200):0:",
        "ASSOC_TYPE:char(1):0:", "ASSOC_TARGET:varchar(200):0:", "colorder:integer:0:",
        "name:varchar(255):0:", "custom_icon_id:integer:0:null", "color:varchar(20):0:null",
        "status:varchar(20):0:null", "deleted_flag:integer:0:", "deleted_dt:datetime:0:null",
        "comment:text:0:", "flagged:integer:0:", "created_dt:datetime:0:null",
        "modified_dt:datetime:0:null",
    } << QStringList{
        "aikanbanstreams_uid(uid)", "aikanbanstreams_ASSOC_TYPE(assoc_type)",
        "aikanbanstreams_ASSOC_TARGET(assoc_target)",
    };
    // For an index over several columns their order matters and is compared as written: assoc_type
    // leads in manualOrder, so swapping two columns is reported as a difference.
    QTest::newRow("aikanbanstreamsorting") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "ASSOC_TYPE:char(1):0:'P'",
        "ASSOC_TARGET:varchar(200):0:", "AI_FROM:varchar(8):0:", "AI_TILL:varchar(8):0:",
        "aikanbanstreams_super_uid:varchar(200):0:", "aikanbanstreams_uid:varchar(200):0:",
        "sorting:number(9):0:",
    } << QStringList{
        "aikanbanstreamsorting_manualOrder(assoc_type,assoc_target,aikanbanstreams_super_uid,aikanbanstreams_uid)",
        "aikanbanstreamsorting_ASSOC_TYPE(assoc_type)",
        "aikanbanstreamsorting_AI_FROM(ai_from)", "aikanbanstreamsorting_AI_TILL(ai_till)",
    };
    // The capitals in NULL are deliberate data: tableColumns turns them into "DEFAULT NULL" with a
    // capital keyword, where the lower-case null of the other tables becomes "default null".
    QTest::newRow("logindetails") << QStringList{
        "id:integer:1:", "uid:varchar(200):0:", "memberdbname:varchar(200):0:",
        "email:varchar(400):0:", "firstname:varchar(400):0:NULL",
        "middlename:varchar(400):0:NULL", "lastname:varchar(400):0:NULL", "image:blob:0:",
        "created_dt:datetime:0:NULL", "modified_dt:datetime:0:NULL",
    } << QStringList{
        "logindetails_memberdbname(memberdbname)",
    };
    QTest::newRow("aiconfig") << QStringList{
        "id:integer:1:", "ckey:varchar(255):0:", "value:varchar(255):0:",
    } << QStringList{
        "aiconfig_ckey(ckey)",
    };
}

// Columns in order with declared type, not-null flag and default, and the
// table's own indexes with their columns.
void TestSchema::tableColumns()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, indexes);
    const QString table = QString::fromLatin1(QTest::currentDataTag());

    QStringList actual;
    QSqlQuery q(_db);
    // The result columns used are 1 name, 2 type, 3 not-null flag and 4 default. A table that does
    // not exist gives no rows and no error, so it shows up as an empty list in the comparison
    // below.
    QVERIFY(q.exec("pragma table_info(" + table + ")"));
    while (q.next()) {
        // SQLite reports the common type names in capitals; the exact
        // declared text is checked against the stored statement below.
        const QString type = q.value(2).toString().toLower();
        // A column without a default has SQL NULL in field 4 and ends in an empty part. The form
        // of arg with four texts fills all places in one pass, so a percent sign in a value would
        // not be taken for a place marker.
        actual << QStringLiteral("%1:%2:%3:%4").arg(q.value(1).toString(), type,
                                                    q.value(3).toString(),
                                                    q.value(4).isNull() ? QString() : q.value(4).toString());
    }
    // Only the type is lowered on the expected side, to match the lowered type above. Names and
    // defaults are still compared with their case, so "AITYPE:char(1):0:'P'" passes only with the
    // name in capitals.
    QStringList lowered;
    for (const QString &c : columns) {
        QStringList f = c.split(':');
        f[1] = f[1].toLower();
        lowered << f.join(':');
    }
    QCOMPARE(actual, lowered);

    // The stored statement: the column definitions exactly as declared.
    QStringList defs;
    // Builds the create statement back from the same strings. The id column gets its whole
    // constraint here, as its flag alone does not tell that it is an autoincrement key; the other
    // columns get "not null" from a flag of 1.
    for (const QString &c : columns) {
        const QStringList f = c.split(':');
        QString def = f[0] + " " + f[1];
        if (f[0] == "id")
            def += " not null primary key autoincrement";
        else if (f[2] == "1")
            def += " not null";
        // The keyword follows the case of the value, because the stored statement is compared
        // letter by letter: "NULL" gives " DEFAULT NULL", "null" gives " default null" and "'P'"
        // gives " default 'P'".
        if (!f[3].isEmpty())
            def += (f[3] == "NULL" ? " DEFAULT " : " default ") + f[3];
        defs << def;
    }
    const QStringList sql = firstColumn(_db, "select sql from sqlite_master where type='table' and name='" + table + "'");
    // SQLite stores the column definitions as they were written, so a change of spacing or case in
    // the creating statement fails here even though the table would work the same. A missing table
    // gives an empty list.
    QCOMPARE(sql, QStringList{"CREATE TABLE " + table + " (" + defs.join(", ") + ")"});

    QStringList actualIndexes;
    // The underscore is a wildcard in LIKE, so it is escaped to match the prefix qx_ literally;
    // the doubled backslash in C++ is a single one in SQL. Ordering by rowid gives the order of
    // creation in a new file.
    const QStringList names = firstColumn(_db, "select name from sqlite_master where type='index' and tbl_name='"
                                                   + table + "' and name not like 'qx\\_%' escape '\\' "
                                                   "and name not like 'sqlite_%' order by rowid");
    for (const QString &name : names) {
        QStringList cols;
        QSqlQuery iq(_db);
        // The rows come in the order of the columns within the index, and field 2 is the column
        // name.
        QVERIFY(iq.exec("pragma index_info(" + name + ")"));
        while (iq.next())
            cols << iq.value(2).toString().toLower();
        actualIndexes << name + "(" + cols.join(',') + ")";
    }
    QCOMPARE(actualIndexes, indexes);
}

// 19 tables in creation order, 58 schema indexes, and the lookup indexes of
// the MASTER open kept apart by their prefix.
void TestSchema::inventory()
{
    // The order counts here: the tables must have been created in the order in which
    // knownTableNames lists them.
    const QStringList tables = firstColumn(
        _db, "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by rowid");
    QCOMPARE(tables, XADBHelper::knownTableNames());
    // Fixes the number on its own, so that a table added to or dropped from both the schema and
    // knownTableNames is still noticed.
    QCOMPARE(tables.size(), 19);

    const QStringList schemaIndexes = firstColumn(
        _db, "select name from sqlite_master where type='index' and name not like 'sqlite_%' "
             "and name not like 'qx\\_%' escape '\\'");
    // This is the sum of the index lists in tableColumns_data: 5 for aiprojects, 6 for aiitems,
    // none for aisync and so on. A new schema index needs an entry there and a higher number here
    // and in versionRowAndSecondCreation.
    QCOMPARE(schemaIndexes.size(), 58);
    QCOMPARE(QSet<QString>(schemaIndexes.begin(), schemaIndexes.end()).size(), 58);

    const QStringList lookup = firstColumn(
        _db, "select name from sqlite_master where type='index' and name like 'qx\\_%' escape '\\' order by name");
    // Sorted by name, so the order of creation does not matter. The underscore sorts before the
    // letter o, which puts the qx_aiitems_ names ahead of qx_aiitemsorting_.
    QCOMPARE(lookup, (QStringList{"qx_aiitemcontext_itemuid_contextuid", "qx_aiitems_completed_dt_end_dt",
                                  "qx_aiitems_completed_dt_review_dt", "qx_aiitems_completed_dt_start_dt",
                                  "qx_aiitems_recently_completed", "qx_aiitems_repeat_super_uid_repeat_dt",
                                  "qx_aiitems_super_uid",
                                  "qx_aiitemsorting_itemuid", "qx_aiitemsorting_itemuid_aitype_aiprojects_uid",
                                  "qx_aiprojectcontext_projectuid_contextuid"}));
    // Ties the prefix written out in the queries of these tests to the one DBHandler uses;
    // changing only one of them fails here.
    for (const QString &name : lookup)
        QVERIFY(name.startsWith(DBHandler::lookupIndexPrefix()));

    // Every table but aiprojects (fixed rows) and aiconfig (version) is empty.
    for (const QString &t : tables) {
        const int expected = t == "aiprojects" ? 3 : t == "aiconfig" ? 1 : 0;
        QCOMPARE(TestDatabase::rowCount(t, _db), expected);
    }
}

// Creating the schema again on a full file changes nothing but the version
// row, which stays a single row "8".
void TestSchema::versionRowAndSecondCreation()
{
    QSqlQuery q(_db);
    QVERIFY(q.exec("insert into aiitems (uid, name) values ('u1', 'keep me')"));
    // Sets the version back so that the second creation has to write 8 again; with 8 already in
    // place the check below could not tell a written row from an untouched one.
    QVERIFY(q.exec("update aiconfig set value='7'"));
    DBHandler handler;
    handler.createSQLiteTablesOnConnection(_db);
    // Comparing with a list of one element checks the value and also that no second row was added.
    QCOMPARE(firstColumn(_db, "select ckey || '=' || value from aiconfig"),
             QStringList{"database.tables.version=8"});
    QCOMPARE(firstColumn(_db, "select name from aiitems"), QStringList{"keep me"});
    // Unlike in inventory, names starting with sqlite_ are not left out here, so the count of 58
    // also shows that no table has an automatic index, as a unique constraint would bring.
    QCOMPARE(firstColumn(_db, "select count(*) from sqlite_master where type='index' and name not like 'qx\\_%' escape '\\'"),
             QStringList{"58"});
    // Schema facts relied on elsewhere: duplicate uids are accepted, and the
    // fixed ids push new project ids above 65535.
    QVERIFY(q.exec("insert into aiitems (uid) values ('u1')"));
    QVERIFY(q.exec("insert into aiprojects (uid, name) values ('p', 'P')"));
    // An autoincrement key goes one above the largest id the table has held: 65535 of the trash
    // row plus 1.
    QCOMPARE(firstColumn(_db, "select id from aiprojects where uid='p'"), QStringList{"65536"});
}

// The first comparison shows that opening MASTER has already put the fixed rows in. Preloading
// twice more must then leave the text as it was: a repeated insert would add a line, and an
// overwrite with other values would change one.
void TestSchema::fixedRowsIdempotent()
{
    QCOMPARE(fixedRowsText(_db), QString(kExpectedFixedRows));
    DBHandler handler;
    handler.preloadTablesOnConnection(_db);
    handler.preloadTablesOnConnection(_db);
    QCOMPARE(fixedRowsText(_db), QString(kExpectedFixedRows));
}

// These are the ids of the three fixed rows, each taken in turn by a row of another uid.
void TestSchema::fixedRowKeepsExistingId_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("inbox") << -1;
    QTest::newRow("trash") << 65535;
    QTest::newRow("completed") << 65534;
}

// A row that already sits on a fixed id wins over the fixed row. With id -1 the table holds only
// MINE before the preload; afterwards it has 3 rows, MINE unchanged and two added, so the preload
// neither replaces the row nor stops at the conflict.
void TestSchema::fixedRowKeepsExistingId()
{
    QFETCH(int, id);
    QSqlQuery q(_db);
    QVERIFY(q.exec("delete from aiprojects"));
    q.prepare("insert into aiprojects (id, uid, name) values (?, 'MINE', 'Mine')");
    q.addBindValue(id);
    QVERIFY(q.exec());
    DBHandler().preloadTablesOnConnection(_db);
    QCOMPARE(TestDatabase::rowCount("aiprojects", _db), 3);
    QCOMPARE(firstColumn(_db, QString("select uid || '/' || name from aiprojects where id=%1").arg(id)),
             QStringList{"MINE/Mine"});
}

// The setter takes the value before the key and returns the value the key had before: nothing on
// the first call for k'ey, then "it's" when "2" replaces it. A key that is not stored reads as an
// empty text.
void TestSchema::aiconfigAccess()
{
    DBHandler h;
    QCOMPARE(h.getAIConfigValueForKey(_db, "database.tables.version"), QString("8"));
    QCOMPARE(h.getAIConfigValueForKey(_db, "missing"), QString());
    // A key with a quote is a value like any other.
    QCOMPARE(h.setAIConfigValueForKey(_db, "it's", "k'ey"), QString());
    QCOMPARE(h.setAIConfigValueForKey(_db, "2", "k'ey"), QString("it's"));
    QCOMPARE(h.getAIConfigValueForKey(_db, "k'ey"), QString("2"));
    // The version row and one row for k'ey: the second set changed the existing row instead of
    // adding another.
    QCOMPARE(TestDatabase::rowCount("aiconfig", _db), 2);
}

// The kind selects what lies at the path before the call, and expected is the result of
// createDatabaseWithPath. A file of zero bytes counts as a database to SQLite, so it is filled
// like a new one, while a file with other content is refused.
void TestSchema::createDatabaseWithPath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("expected");
    QTest::newRow("new file") << "new" << true;
    QTest::newRow("existing database") << "existing" << true;
    QTest::newRow("empty file") << "empty" << true;
    QTest::newRow("folder missing") << "nofolder" << false;
    QTest::newRow("path is a folder") << "folder" << false;
    QTest::newRow("not a database") << "garbage" << false;
}

void TestSchema::createDatabaseWithPath()
{
    QFETCH(QString, kind);
    QFETCH(bool, expected);
    // Each kind has its own folder, so a file made for one row is not found by another.
    const QString dir = TestEnvironment::homePath() + "/setup-" + kind;
    QDir().mkpath(dir);
    QString path = dir + "/x.qdb";
    QByteArray garbage(4096, 'g');
    if (kind == "existing") {
        // Makes a complete database first, then changes it in two places a new creation would
        // fill: the version becomes 5 and the inbox row goes. If the second call wrote anything
        // there, the checks at the end would see 8 or three rows.
        QVERIFY(PreferencesDBHandlerLocal().createDatabaseWithPath(path));
        QSqlDatabase db = openPlain("EXISTING", path);
        QSqlQuery(db).exec("update aiconfig set value='5'");
        QSqlQuery(db).exec("delete from aiprojects where id=-1");
        db.close();
    } else if (kind == "empty") {
        QFile f(path);
        // Opening for writing is enough to create the file with no bytes in it; it is closed when
        // f goes out of scope.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == "nofolder") {
        // Only the parent folder was made above, so the folder "missing" does not exist and SQLite
        // cannot create a file in it.
        path = dir + "/missing/x.qdb";
    } else if (kind == "folder") {
        // The folder takes the very name of the database file.
        QDir().mkpath(path);
    } else if (kind == "garbage") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes are surely on disk only once f is closed at the end of this block, which comes
        // before the call under test.
        f.write(garbage);
    }
    // Stands outside the branch because the handle db must be gone before the connection is
    // removed. For the other kinds no such connection exists and the call does nothing.
    QSqlDatabase::removeDatabase("EXISTING");

    QCOMPARE(PreferencesDBHandlerLocal().createDatabaseWithPath(path), expected);
    // No connection named SETUP may stay registered, after a failure as well as after a success.
    QVERIFY(!QSqlDatabase::contains("SETUP"));
    // The argument false fetches the connection without opening it; with the default true the
    // check would open a closed MASTER itself and hide the problem.
    QVERIFY(QSqlDatabase::database("MASTER", false).isOpen()); // MASTER untouched

    if (kind == "garbage") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), garbage); // never overwritten
    } else if (kind == "nofolder") {
        // A failed creation leaves no file behind, and the missing folder is not made for it.
        QVERIFY(!QFile::exists(path));
    }
    if (!expected || kind == "folder")
        return;
    {
        // The block ends the life of db before removeDatabase below, which needs the connection to
        // be unused.
        QSqlDatabase db = openPlain("CHECK", path);
        if (kind == "existing") {
            // An existing database is left as it was.
            QCOMPARE(firstColumn(db, "select value from aiconfig"), QStringList{"5"});
            // Three fixed rows less the deleted inbox: the call did not put it back.
            QCOMPARE(TestDatabase::rowCount("aiprojects", db), 2);
        } else {
            // A new file and an empty one must end up alike, with the version, the fixed rows and
            // all 19 tables.
            QCOMPARE(firstColumn(db, "select value from aiconfig"), QStringList{"8"});
            QCOMPARE(fixedRowsText(db), QString(kExpectedFixedRows));
            QCOMPARE(firstColumn(db, "select count(*) from sqlite_master where type='table' and name not like 'sqlite_%'"),
                     QStringList{"19"});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("CHECK");
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QUENMARK_TEST_MAIN(TestSchema)
#include "tst_schema.moc"
