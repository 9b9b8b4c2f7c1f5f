// Schema upgrades of files of versions 1 to 7 to version 8, with the date
// and duration rewrites of the step to version 2.
#include "store/DBHandler.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

namespace {

// Names the aiconfig row that holds the schema version as decimal text. fixupDB reads it to find
// where to start and writes it after each finished step, so the spelling must stay the same for
// files already in use.
const char kVersionKey[] = "database.tables.version";

// What must be missing for a group to run. Column looks for one column of the table, Table for the
// table itself, and None runs the group whenever its step is reached.
enum class Guard { None, Column, Table };
// Decides how a group's strings are read: Statements runs them as SQL, while the two conversions
// take each string as the name of a column whose stored values are rewritten.
enum class Action { Statements, ConvertDates, ConvertDurations };

// A group of statements that runs only when its guard finds nothing.
struct UpgradeGroup
{
    Guard guard;
    const char *table;
    const char *column;
    std::vector<const char *> statements;
    Action action = Action::Statements;
};

struct UpgradeStep
{
    int version;
    std::vector<UpgradeGroup> groups;
};

// The steps must stand in ascending order. fixupDB raises its version after each one and skips
// steps at or below it, so a 4 placed before a 3 would make the 3 be passed over. Later steps also
// build on earlier ones: step 5 adds columns to aiitemsorting, which step 2 creates when absent. A
// guard with one column speaks for its whole group, so a further column needs a group or step of
// its own.
const std::vector<UpgradeStep> &upgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
    {2, {
        {Guard::Column, "aiprojects", "task_protectionlevel",
         {"alter table aiprojects add column task_protectionlevel int default null"}},
        {Guard::Column, "aiprojects", "review_dt",
         {"alter table aiprojects add column review_dt datetime default null",
          "create index aiprojects_review_dt on aiprojects(review_dt)"}},
        {Guard::Column, "aiprojects", "created_dt",
         {"alter table aiprojects add column created_dt datetime default null"}},
        {Guard::Column, "aiprojects", "modified_dt",
         {"alter table aiprojects add column modified_dt datetime default null"}},
        {Guard::Column, "aiprojects", "custom_icon_id",
         {"alter table aiprojects add column custom_icon_id integer default null"}},
        {Guard::Column, "aiprojects", "defaults_behaviour",
         {"alter table aiprojects add column defaults_behaviour integer default 0"}},
        {Guard::Column, "aicontexts", "status",
         {"alter table aicontexts add column status integer"}},
        {Guard::Column, "aicontexts", "created_dt",
         {"alter table aicontexts add column created_dt datetime default null"}},
        {Guard::Column, "aicontexts", "modified_dt",
         {"alter table aicontexts add column modified_dt datetime default null"}},
        {Guard::Column, "aiitemcontext", "deleted_flag",
         {"alter table aiitemcontext add column deleted_flag int default null",
          "create index aiitemcontext_deleted_flag on aiitemcontext(deleted_flag)"}},
        {Guard::Column, "aiprojectcontext", "deleted_flag",
         {"alter table aiprojectcontext add column deleted_flag int default null",
          "create index aiprojectcontext_deleted_flag on aiprojectcontext(deleted_flag)"}},
        {Guard::Column, "aiitems", "repeat_super_uid",
         {"alter table aiitems add column repeat_super_uid varchar(200)"}},
        {Guard::Column, "aiitems", "repeat_dt",
         {"alter table aiitems add column repeat_dt datetime default null"}},
        {Guard::None, "aiitems", nullptr, {"review_dt", "repeat_dt", "start_dt", "end_dt"},
         Action::ConvertDates},
        {Guard::None, "aiitems", nullptr, {"duration"}, Action::ConvertDurations},
        {Guard::Column, "aisyncdispatch", "id",
         {"create table if not exists aisyncdispatch (id integer not null primary key autoincrement, "
          "action varchar(255), tablename varchar(255), uid varchar(255))",
          "create index aisyncdispatch_uid on aisyncdispatch(uid)"}},
        {Guard::Column, "aiattachments", "informonprogress",
         {"alter table aiattachments add column informonprogress varchar(200) default null"}},
        {Guard::Column, "aisyncmembers", "id",
         {"create table if not exists aisyncmembers (id integer not null primary key autoincrement, "
          "uid varchar(200), accesstype varchar(20), accessuid varchar(200), name varchar(280), "
          "email varchar(400), status varchar(20), memberdbname varchar(200), deleted_flag int)",
          "create index aisyncmembers_uid on aisyncmembers(uid)"}},
        {Guard::Table, "aiitemsorting", nullptr,
         {"create table if not exists aiitemsorting(id integer not null primary key autoincrement, "
          "uid varchar(200), aiprojects_uid varchar(200), super_uid varchar(200), "
          "itemuid varchar(200), sorting number(9))",
          "create index aiitemsorting_manualOrder on aiitemsorting(aiprojects_uid, super_uid, uid)"}},
    }},
    {3, {
        {Guard::Column, "aiitemprogress", "itemuid",
         {"alter table aiitemprogress add column itemuid varchar(200) default null",
          "alter table aiitemprogress add column progresspercent int",
          "create index aiitemprogress_itemuid on aiitemprogress(itemuid)"}},
    }},
    {4, {
        {Guard::Column, "aicontexts", "custom_icon_id",
         {"alter table aicontexts add column custom_icon_id integer default null"}},
        {Guard::Column, "aiitems", "kanban_uid",
         {"alter table aiitems add column kanban_uid varchar(200) default null",
          "create index aiitems_kanban_uid on aiitems(kanban_uid)"}},
        {Guard::Column, "aiitemprogress", "created_dt",
         {"alter table aiitemprogress add column created_dt datetime default null",
          "alter table aiitemprogress add column modified_dt datetime default null",
          "alter table aiitemprogress add column deleted_dt datetime default null",
          "alter table aiitemprogress add column deleted_flag int default null",
          "create index aiitemprogress_deleted_flag on aiitemprogress(deleted_flag)"}},
        {Guard::Column, "aiattachments", "created_dt",
         {"alter table aiattachments add column created_dt datetime default null",
          "alter table aiattachments add column modified_dt datetime default null",
          "alter table aiattachments add column deleted_dt datetime default null",
          "alter table aiattachments add column deleted_flag int default null",
          "create index aiattachments_deleted_flag on aiattachments(deleted_flag)"}},
        {Guard::Table, "aiitemdependencies", nullptr,
         {"create table if not exists aiitemdependencies(id integer not null primary key autoincrement, "
          "uid varchar(200), source_uid varchar(200), dest_uid varchar(200), type character(1), "
          "delay varchar(20) default null, custom_icon_id integer default null, deleted_flag integer, "
          "deleted_dt datetime default null, comment text, flagged integer, "
          "created_dt datetime default null, modified_dt datetime default null)",
          "create index aiitemdependencies_uid on aiitemdependencies(uid)",
          "create index aiitemdependencies_source_uid on aiitemdependencies(source_uid)"}},
        {Guard::Table, "aikanbanstreams", nullptr,
         {"create table if not exists aikanbanstreams(id integer not null primary key autoincrement, "
          "uid varchar(200), super_uid varchar(200), name varchar(255), custom_icon_id integer default null, "
          "color varchar(20) default null, status varchar(20) default null, deleted_flag integer, "
          "deleted_dt datetime default null, comment text, flagged integer, "
          "created_dt datetime default null, modified_dt datetime default null)",
          "create index aikanbanstreams_uid on aikanbanstreams(uid)"}},
    }},
    {5, {
        {Guard::Column, "aiitemsorting", "AITYPE",
         {"alter table aiitemsorting add column AITYPE char(1) default 'P'",
          "alter table aiitemsorting add column AI_FROM varchar(8)",
          "alter table aiitemsorting add column AI_TILL varchar(8)",
          "create index aiitemsorting_aitype on aiitemsorting(AITYPE)",
          "create index aiitemsorting_AI_FROM on aiitemsorting(AI_FROM)",
          "create index aiitemsorting_AI_TILL on aiitemsorting(AI_TILL)"}},
    }},
    {6, {
        {Guard::Column, "aikanbanstreams", "colorder",
         {"alter table aikanbanstreams add column colorder integer",
          "alter table aikanbanstreams add column ASSOC_TYPE char(1) default 'P'",
          "alter table aikanbanstreams add column ASSOC_TARGET varchar(200)",
          "create index aikanbanstreams_ASSOC_TYPE on aikanbanstreams(ASSOC_TYPE)",
          "create index aikanbanstreams_ASSOC_TARGET on aikanbanstreams(ASSOC_TARGET)"}},
    }},
    {7, {
        {Guard::Table, "aikanbanstreamsorting", nullptr,
         {"create table if not exists aikanbanstreamsorting(id integer not null primary key autoincrement, "
          "uid varchar(200), ASSOC_TYPE char(1) default 'P', ASSOC_TARGET varchar(200), "
          "AI_FROM varchar(8), AI_TILL varchar(8), aikanbanstreams_super_uid varchar(200), "
          "aikanbanstreams_uid varchar(200), sorting number(9))",
          "create index aikanbanstreamsorting_manualOrder on aikanbanstreamsorting(ASSOC_TYPE, "
          "ASSOC_TARGET, aikanbanstreams_super_uid, aikanbanstreams_uid)",
          "create index aikanbanstreamsorting_ASSOC_TYPE on aikanbanstreamsorting(ASSOC_TYPE)",
          "create index aikanbanstreamsorting_AI_FROM on aikanbanstreamsorting(AI_FROM)",
          "create index aikanbanstreamsorting_AI_TILL on aikanbanstreamsorting(AI_TILL)"}},
    }},
    {8, {
        {Guard::Table, "logindetails", nullptr,
         {"create table if not exists logindetails(id integer not null primary key autoincrement, "
          "memberdbname varchar(200), email varchar(400), uid varchar(200), "
          "firstname varchar(400) DEFAULT NULL, middlename varchar(400) DEFAULT NULL, "
          "lastname varchar(400) DEFAULT NULL, image blob, created_dt datetime DEFAULT NULL, "
          "modified_dt datetime DEFAULT NULL)",
          "create index logindetails_memberdbname on logindetails(memberdbname)"}},
    }},
    };
    return steps;
}

// A statement that failed only because its work is already done.
bool isAlreadyDone(const QSqlError &error)
{
    // SQLite gives both cases the same general error code as a syntax error, so only the message
    // tells them apart. Adding status twice yields "duplicate column name: status", and a repeated
    // create index says that the index already exists.
    const QString text = error.text();
    return text.contains(QLatin1String("duplicate column"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("already exists"), Qt::CaseInsensitive);
}

// Runs one upgrade statement; true when it succeeded or found its work done.
// A failure's text goes to *failure.
bool runUpgradeStatement(QSqlDatabase db, const QString &sql, int version, QString *failure = nullptr)
{
    QSqlQuery query(db);
    const bool ok = query.exec(sql);
    const QSqlError error = query.lastError();
    if (version >= 7)
        xaDebug() << sql << error;
    else
        xaDebug() << sql << error.text();
    if (ok)
        return true;
    // A column or an index may be there already while the rest of its group is not, so the group
    // goes on. SQLite undoes only the failing statement here, and the surrounding transaction
    // stays open.
    if (isAlreadyDone(error)) {
        xaDebug() << "already in place, going on";
        return true;
    }
    if (failure)
        *failure = QStringLiteral("\"%1\": %2").arg(sql, DBHandler::errorReason(error));
    return false;
}

// The rows of a column read first, then rewritten one by one.
QVector<QPair<qint64, QString>> readColumn(QSqlDatabase db, const QString &sql, bool *ok)
{
    // The list is complete before the caller starts its updates, so no select is still open on the
    // table being changed. The query has to deliver an integer key first and the value second.
    QVector<QPair<qint64, QString>> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.exec(sql);
    xaDebug() << sql << query.lastError().text();
    while (*ok && query.next())
        rows.append({query.value(0).toLongLong(), query.value(1).toString()});
    return rows;
}

} // namespace

// Empty unless the last fixupDB run wrote a copy, so it is also empty when the file was already at
// version 8, when the database is no SQLite file or when the copy failed.
QString DBHandler::lastUpgradeBackupPath() const
{
    return _lastUpgradeBackupPath;
}

QString DBHandler::lastUpgradeError() const
{
    return _lastUpgradeError;
}

// Reads the version, copies the file where it can, opens one transaction, then runs each step
// above that version and records its number. A file at 5 goes through steps 6, 7 and 8 and gets
// each number written in turn, but only the final commit makes any of it last. On false,
// lastUpgradeError has the reason and lastUpgradeBackupPath may still name a copy.
bool DBHandler::fixupDB(QSqlDatabase db)
{
    xaDebug() << "void DBHandler::fixupDB(QSqlDatabase db)";
    _lastUpgradeBackupPath.clear();
    _lastUpgradeError.clear();
    const QString versionKey = QLatin1String(kVersionKey);
    const bool hasConfig = checkTableExists(db, QStringLiteral("aiconfig"));

    int version = 1;
    if (hasConfig) {
        bool ok = false;
        version = getAIConfigValueForKey(db, versionKey).toInt(&ok, 10);
        // A value that is not a number counts as 0 and so goes through every step, as does the 1
        // of a file with no aiconfig; the guards then pass over columns and tables that exist.
        if (!ok)
            version = 0;
        // Leaves before any copy or write, also for a file with a higher number. The 8 has to grow
        // together with the list in upgradeSteps, or files at 8 would never reach a new step 9.
        if (version >= 8)
            return true;
    }

    // A copy of the file as it was, before anything changes; only a file that
    // holds our tables is worth one.
    if (db.driverName() == QLatin1String("QSQLITE") && checkTableExists(db, QStringLiteral("aiitems"))) {
        const QString source = db.databaseName();
        if (!source.isEmpty() && QFileInfo(source).isFile()) {
            const QString folder = XADBHelper::activePathForDatabaseBackup(true);
            const QDateTime now = XAClock::now();
            QString target = XADBHelper::backupFilePathForTime(folder, now);
            // The name is made from the time, so an earlier copy may already have it. Later
            // seconds are tried until a name is free: if those for now and one second on are
            // taken, n reaches 2 and the name for two seconds on is used.
            for (int n = 1; QFile::exists(target) && n < 1000; ++n)
                target = XADBHelper::backupFilePathForTime(folder, now.addSecs(n));
            if (XADBHelper::writeBackupCopy(db, target))
                _lastUpgradeBackupPath = target;
            xaDebug() << "backup before upgrade:" << _lastUpgradeBackupPath;
        }
    }

    // One transaction: a failed step leaves the file exactly as it was.
    XADBTransaction transaction(db);
    // Without an open transaction SQLite would commit each statement by itself, and a step that
    // failed halfway would leave its first half in the file. So nothing is written unless it has
    // begun.
    if (!transaction.isActive()) {
        _lastUpgradeError = errorReason(db.lastError());
        return false;
    }
    QString failure;
    if (!hasConfig) {
        bool ok = runUpgradeStatement(db, QStringLiteral(
            "create table aiconfig (id integer not null primary key autoincrement, "
            "ckey varchar(255), value varchar(255))"), 1, &failure);
        ok = ok && runUpgradeStatement(db, QStringLiteral("create index aiconfig_ckey on aiconfig(ckey)"), 1, &failure);
        if (ok)
            setAIConfigValueForKey(db, QStringLiteral("1"), versionKey);
        // The row is read back because the call that sets it gives no result here. An empty
        // failure means that table and index are there and only the row is missing.
        if (!ok || getAIConfigValueForKey(db, versionKey) != QLatin1String("1")) {
            xaDebug() << "aiconfig could not be created; upgrade stopped";
            _lastUpgradeError = failure.isEmpty() ? tr("the version row cannot be written") : failure;
            return false;
        }
    }

    for (const UpgradeStep &step : upgradeSteps()) {
        if (version >= step.version)
            continue;
        xaDebug() << QStringLiteral("UPGRADING DATABASE to V%1 - PLEASE WAIT").arg(step.version);
        bool ok = true;
        for (const UpgradeGroup &group : step.groups) {
            if (!ok)
                break;
            const QString table = QLatin1String(group.table);
            // Guards look at the database as it is now, including changes made earlier in this
            // transaction. If step 4 has just created aikanbanstreams, the table has no colorder
            // yet, so step 6 still adds it.
            if (group.guard == Guard::Column
                && checkTableForColumn(db, table, QLatin1String(group.column)))
                continue;
            if (group.guard == Guard::Table && checkTableExists(db, table))
                continue;
            for (const char *statement : group.statements) {
                const QString text = QLatin1String(statement);
                if (group.action == Action::ConvertDates)
                    ok = convertDatesToGMTForColumnInTable(db, table, text);
                else if (group.action == Action::ConvertDurations)
                    ok = convertDurationStringToMinutesForColumnInTable(db, table, text);
                else
                    ok = runUpgradeStatement(db, text, step.version, &failure);
                if (!ok) {
                    if (failure.isEmpty())
                        failure = tr("the values of %1.%2 cannot be rewritten").arg(table, text);
                    break;
                }
            }
        }
        if (ok) {
            const QString number = QString::number(step.version);
            // The number is written in the same transaction as the changes it stands for, so the
            // file cannot end up with one and not the other. It is read back, and a different
            // value counts as a failed step.
            setAIConfigValueForKey(db, number, versionKey);
            ok = getAIConfigValueForKey(db, versionKey) == number;
            if (!ok)
                failure = tr("the version row cannot be written");
        }
        // Returning without a commit gives up all steps of this run, not just the failing one: if
        // 7 fails after 6 went through, the file is still at its old version.
        if (!ok) {
            xaDebug() << "UPGRADE TO V" << step.version << "FAILED; the file stays as it was"
                      << "and the next opening tries again";
            // The failure text goes in last, so a percent sign with a digit inside it, as SQL may
            // hold, is not taken for a place marker.
            _lastUpgradeError = tr("the step to version %1 failed at %2").arg(step.version).arg(failure);
            return false;
        }
        version = step.version;
    }
    if (!transaction.commit()) {
        _lastUpgradeError = errorReason(transaction.lastError());
        return false;
    }
    return true;
}

namespace {
// Rewrites the values of table.column that `condition` selects with
// convert(value), row by rowid; an invalid converted value leaves the row
// alone. A table outside the schema is refused; a missing column means
// nothing to convert. False when a rewrite failed.
bool rewriteColumn(QSqlDatabase db, const QString &table, const QString &column, const QString &condition,
                   const std::function<QVariant(const QString &)> &convert)
{
    // Table and column names cannot be bound as parameters and are put into the SQL text, so both
    // are checked first; the values themselves are bound.
    if (!XADBHelper::isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    // The column name comes from the table's own column list.
    if (!DBHandler::checkTableForColumn(db, table, column))
        return true;
    // The condition is filled in on its own and then appended, because its %1 means the column
    // while %1 in the select means the table. arg leaves the % of '%+0000' and '%:%' alone, as no
    // digit follows it. For duration the text ends in: where duration like '%:%'.
    const QString sql = QStringLiteral("select rowid, %2 from %1 where ").arg(table, column) + condition.arg(column);
    bool ok = false;
    const auto rows = readColumn(db, sql, &ok);
    if (!ok)
        return false;
    QSqlQuery update(db);
    // With no rows to change, a failed prepare costs nothing, so it counts as a failure only when
    // rows are waiting.
    if (!update.prepare(QStringLiteral("update %1 set %2=? where rowid=?").arg(table, column)))
        return rows.isEmpty();
    for (const auto &row : rows) {
        const QVariant value = convert(row.second);
        xaDebug() << "PROCESSING: " << row.first << row.second << value;
        if (!value.isValid())
            continue;
        update.bindValue(0, value);
        update.bindValue(1, row.first);
        // Rows rewritten before the failing one are not put back here; that is left to the
        // caller's transaction.
        if (!update.exec()) {
            xaDebug() << "rewrite failed:" << update.lastError().text();
            return false;
        }
    }
    return true;
}
} // namespace

// Values ending in +0000 are not selected, since that ending marks them as already in GMT; null
// and empty ones are left out as well. A repeated run therefore passes over such rows, which
// matters because the group has no guard.
bool DBHandler::convertDatesToGMTForColumnInTable(QSqlDatabase db, QString table, QString column)
{
    return rewriteColumn(db, table, column, QStringLiteral("%1 is not null and %1 <> '' and %1 not like '%+0000'"),
                         [](const QString &text) {
                             // The text is read into a date and written out again by the helpers.
                             // An empty result becomes an invalid QVariant, which makes
                             // rewriteColumn keep the old text instead of blanking it.
                             const QString utc = XAHelper::qDateTimeToSQLDate(XAHelper::sqlDateToQDateTime(text));
                             return utc.isEmpty() ? QVariant() : QVariant(utc);
                         });
}

// The colon decides what is still to be done: 1:30 is selected, a plain 90 is not. A result
// without a colon is therefore not picked up by a later run.
bool DBHandler::convertDurationStringToMinutesForColumnInTable(QSqlDatabase db, QString table, QString column)
{
    return rewriteColumn(db, table, column, QStringLiteral("%1 like '%:%'"), [](const QString &text) {
        return QVariant(XAHelper::durationStringToMinutes(text));
    });
}
