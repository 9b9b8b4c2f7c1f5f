/*
 * Keeps copies of rows as they were last shared, next to the tables themselves, and notes when a
 * column moved away from them. mirrorColumns() makes or widens a copy table when it is first
 * needed and tells the writers which columns to fill. After a local write noteLocalChanges()
 * compares the rows with their copies and stores a time and a digest for each column that differs;
 * columnTimes() and changedColumnTimes() read these back and drop times whose digest no longer
 * fits. What is known about tables is cached per connection and file behind one mutex.
 */
#include "store/XASyncBaseCopy.h"

#include "core/Json.h"
#include "core/XAHelper.h"
#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBRowReader.h"
#include "store/XADBStatementCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

#include <sqlite3.h>

namespace {
// The base copies of a table's rows: a table of the same columns (but the
// local id and an attachment's content), one row per uid.
QString mirrorOf(const QString &table)
{
    return QStringLiteral("aisyncbase_") + table;
}

// The Wi-Fi partners' base copies of a table's rows: the same columns and
// the partner's name, one row per partner and uid.
QString partnerMirrorOf(const QString &table)
{
    // Neither prefix is the beginning of the other, so a startsWith() test tells the two kinds of
    // copies apart.
    return QStringLiteral("aisyncpartnerbase_") + table;
}
// The SQL texts below also spell this name out, in the index, the insert and the where clauses;
// they have to change together.
const char *const partnerColumn = "syncpartner";

// The statements that create, read, write and delete column times spell this name out too.
const char *const columnTimesTable = "aisynccolumntimes";

QString quoted(const QString &name)
{
    // Quotes within the name are doubled, as SQL asks: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QMutex &cacheMutex()
{
    // One mutex guards the caches of both mirrorColumns() and tableExists().
    static QMutex mutex;
    return mutex;
}

// The connection and file a cached value belongs to (a connection may be
// opened again on another file).
QString connectionKey(QSqlDatabase db, const QString &table)
{
    return db.connectionName() + QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + table;
}

// The table's kept columns, in its order.
QStringList keptColumns(QSqlDatabase db, const QString &table)
{
    // A table the database does not have gives an empty record and so an empty list.
    QStringList names;
    const QSqlRecord columns = db.record(table);
    for (int i = 0; i < columns.count(); ++i)
        if (XASyncBaseCopy::keptColumn(columns.fieldName(i)))
            names << columns.fieldName(i);
    return names;
}

// Makes the table's base copy table when it is missing, and gives it the
// columns the table gained since (a newer schema); the columns both have.
// Kept per connection and file once made.
QStringList mirrorColumns(QSqlDatabase db, const QString &table, bool partners = false)
{
    static QHash<QString, QStringList> known;
    // The cloud and the partner copies of one table are cached under different keys, since each
    // has its own set of columns.
    const QString key = connectionKey(db, partners ? partnerMirrorOf(table) : table);
    {
        QMutexLocker locker(&cacheMutex());
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
    }
    // The table name goes into the SQL below without quotes, so a name the program does not know
    // ends here. An empty list means failure to the callers and is not cached, so the next call
    // tries again.
    if (!XADBHelper::isKnownTable(table))
        return QStringList();
    const QStringList columns = keptColumns(db, table);
    // Without a uid there is no key by which a copy could be found or replaced.
    if (!columns.contains(QLatin1String("uid")))
        return QStringList();
    const QString mirror = partners ? partnerMirrorOf(table) : mirrorOf(table);
    QStringList present;
    {
        const QSqlRecord existing = db.record(mirror);
        for (int i = 0; i < existing.count(); ++i)
            present << existing.fieldName(i);
    }
    QSqlQuery query(db);
    if (present.isEmpty()) {
        QStringList selected;
        for (const QString &column : columns)
            selected << quoted(column);
        // The column types of the table (as an empty select gives them).
        if (partners)
            selected.prepend(QStringLiteral("'' as ") + QLatin1String(partnerColumn));
        // "where 0" takes over the columns but no rows. A table made from a select has no keys, so
        // the unique index is what makes "insert or replace" replace the old copy instead of
        // adding a second one. The partner index has uid first and thus also serves reads by uid
        // alone, as in noteLocalChanges().
        if (!query.exec(QStringLiteral("create table if not exists ") + mirror + QStringLiteral(" as select ")
                        + selected.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table
                        + QStringLiteral(" where 0"))
            || !query.exec(QStringLiteral("create unique index if not exists ") + mirror + QStringLiteral("_uid on ")
                           + mirror + (partners ? QStringLiteral("(uid, syncpartner)") : QStringLiteral("(uid)")))) {
            xaDebug() << "base copy table not made:" << mirror << query.lastError().text();
            return QStringList();
        }
        present = columns;
    } else {
        for (const QString &column : columns) {
            if (present.contains(column, Qt::CaseInsensitive))
                continue;
            // A column that cannot be added is left out of the result, and the other columns are
            // still copied.
            if (query.exec(QStringLiteral("alter table ") + mirror + QStringLiteral(" add column ") + quoted(column)))
                present << column;
        }
    }
    QStringList shared;
    // Columns only the copy table still has are dropped here, so the inserts name none the table
    // itself lacks.
    for (const QString &column : columns)
        if (present.contains(column, Qt::CaseInsensitive))
            shared << column;
    QMutexLocker locker(&cacheMutex());
    known.insert(key, shared);
    return shared;
}

QString columnList(const QStringList &columns)
{
    QStringList out;
    for (const QString &column : columns)
        out << quoted(column);
    return out.join(QStringLiteral(", "));
}

// The values (of the mirror's columns) become the row's base copy in
// mirror; leading: further key columns and their values.
bool writeValues(QSqlDatabase db, const QString &mirror, const QStringList &columns,
                 const QList<QPair<QString, QVariant>> &leading, const QString &uid, const QVariantMap &values)
{
    // An empty list comes from mirrorColumns() when the copy table could not be made.
    if (columns.isEmpty())
        return false;
    // Names and values grow in step, so each question mark meets its own value. A partner row with
    // only a title gives (syncpartner, uid, title) and three marks.
    QStringList names;
    QVariantList bound;
    for (const auto &key : leading) {
        names << key.first;
        bound << key.second;
    }
    names << QStringLiteral("uid");
    bound << uid;
    for (const QString &column : columns) {
        // The uid is already bound from the argument. A column missing from values is not named in
        // the insert, and as the old row is replaced as a whole, it ends up null instead of
        // keeping its former value.
        if (column == QLatin1String("uid") || !values.contains(column))
            continue;
        names << column;
        bound << values.value(column);
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    XADBStatement statement(db, QStringLiteral("insert or replace into ") + mirror + QStringLiteral(" (")
                                    + columnList(names) + QStringLiteral(") values (") + marks.join(QStringLiteral(", "))
                                    + QLatin1Char(')'));
    if (!statement.isPrepared() || !statement.exec(bound)) {
        xaDebug() << "base copy not stored:" << mirror << uid << statement.query().lastError().text();
        return false;
    }
    return true;
}
} // namespace

// The same test chooses the columns that are copied and those that are compared, so a change to
// the id or the attachment content alone is not noted as a local change.
bool XASyncBaseCopy::keptColumn(const QString &column)
{
    return column.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0
           && column.compare(QLatin1String("attachment"), Qt::CaseInsensitive) != 0;
}

bool XASyncBaseCopy::prepareTables(QSqlDatabase db, const QStringList &tables)
{
    bool made = true;
    // The call stands before "&& made", so the remaining tables are still prepared after one has
    // failed. Only the cloud's copy tables are made here; a partner's are made at the first store.
    for (const QString &table : tables)
        made = !mirrorColumns(db, table).isEmpty() && made;
    return made;
}

bool XASyncBaseCopy::isBaseCopyTable(const QString &table)
{
    return table.startsWith(QLatin1String("aisyncbase_")) || table.startsWith(QLatin1String("aisyncpartnerbase_"));
}

// Copies the rows inside the database with a single statement. A uid without a row in the table is
// passed over, keeps the copy it may have, and does not make the result false.
bool XASyncBaseCopy::storeCurrentRows(QSqlDatabase db, const QString &table, const QStringList &uids)
{
    if (uids.isEmpty())
        return true;
    const QStringList columns = mirrorColumns(db, table);
    if (columns.isEmpty())
        return false;
    const QString list = columnList(columns);
    // The uids travel as one JSON array in one parameter, so the SQL text is the same for any
    // number of them and no limit on parameters applies.
    XADBStatement statement(db, QStringLiteral("insert or replace into ") + mirrorOf(table) + QStringLiteral(" (") + list
                                    + QStringLiteral(") select ") + list + QStringLiteral(" from ") + table
                                    + QStringLiteral(" where uid in (select value from json_each(?))"));
    if (!statement.isPrepared() || !statement.exec({Json::stringArray(uids)})) {
        xaDebug() << "base copies not stored:" << table << statement.query().lastError().text();
        return false;
    }
    return true;
}

bool XASyncBaseCopy::storeValues(QSqlDatabase db, const QString &table, const QString &uid, const QVariantMap &values)
{
    // The copy table is made while the arguments are worked out, before writeValues() inserts into
    // it.
    return writeValues(db, mirrorOf(table), mirrorColumns(db, table), {}, uid, values);
}

// No value means that there is no copy or that it could not be read; the caller cannot tell which.
std::optional<QVariantMap> XASyncBaseCopy::values(QSqlDatabase db, const QString &table, const QString &uid)
{
    if (mirrorColumns(db, table).isEmpty())
        return std::nullopt;
    XADBStatement statement(db, QStringLiteral("select * from ") + mirrorOf(table) + QStringLiteral(" where uid=?"));
    if (!statement.isPrepared() || !statement.exec({uid}) || !statement.query().next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord record = statement.query().record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    // Ends the select once its row is taken, so it does not stay open and hold the database for
    // reading.
    statement.query().finish();
    return row;
}

bool XASyncBaseCopy::remove(QSqlDatabase db, const QString &table, const QString &uid)
{
    if (mirrorColumns(db, table).isEmpty())
        return false;
    XADBStatement statement(db, QStringLiteral("delete from ") + mirrorOf(table) + QStringLiteral(" where uid=?"));
    // The noted times go only after the copy was deleted, as they have a meaning only against a
    // copy. Deleting a copy that is not there also succeeds.
    return statement.isPrepared() && statement.exec({uid}) && removeColumnTimes(db, table, uid);
}

// Empties the copies of the cloud and of the partners and the column times, but keeps the tables,
// so what the caches say about them still holds. A failure does not stop the remaining tables.
bool XASyncBaseCopy::clear(QSqlDatabase db)
{
    bool cleared = true;
    QSqlQuery query(db);
    for (const QString &table : db.tables())
        if (isBaseCopyTable(table) || table == QLatin1String(columnTimesTable))
            cleared = query.exec(QStringLiteral("delete from ") + quoted(table)) && cleared;
    return cleared;
}

// Counts the cloud's copies only; a table that cannot be read adds nothing.
int XASyncBaseCopy::count(QSqlDatabase db)
{
    int rows = 0;
    QSqlQuery query(db);
    for (const QString &table : db.tables())
        if (table.startsWith(QLatin1String("aisyncbase_")) && query.exec(QStringLiteral("select count(*) from ") + quoted(table))
            && query.next())
            rows += query.value(0).toInt();
    return rows;
}

QString XASyncBaseCopy::lastLocalChange(QSqlDatabase db, const QString &table, const QString &uid)
{
    // The change log is indexed on uid; the text form orders by time.
    XADBStatement statement(db, QStringLiteral("select max(dts) from aisynclog where uid=? and tablename=?"));
    if (!statement.isPrepared() || !statement.exec({uid, table}) || !statement.query().next())
        return QString();
    const QString time = statement.query().value(0).toString();
    statement.query().finish();
    return time;
}

// Gives values one text form, so that they compare equal however the database or the other side
// typed them: the integer 1, the double 1.0 and the text "1" all give "1". A null and an empty
// text are the same here.
QString XASyncBaseCopy::canonical(const QString &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.type()) {
    case QVariant::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
        return QString::number(value.toLongLong());
    case QVariant::Double: {
        const double number = value.toDouble();
        // A whole number below 1e15 fits qint64 exactly and is written like an integer, so 3.0
        // gives "3". Others keep 15 digits, which hides rounding noise: 0.1 + 0.2 gives "0.3".
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    default:
        break;
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return QString();
    // Dates as the moment they name: the push sends them in UTC, a local
    // one may be stored with its offset or as UTC without one.
    if (column.endsWith(QLatin1String("_dt"), Qt::CaseInsensitive)) {
        // The ISO form has whole seconds, so two moments that differ only in their milliseconds
        // are equal. Text that is not read as a date is compared as it stands.
        const QDateTime moment = XAHelper::sqlDateToQDateTime(text);
        if (moment.isValid())
            return moment.toUTC().toString(Qt::ISODate);
    }
    return text;
}

namespace {
bool tableExists(QSqlDatabase db, const QString &name)
{
    // Once made, these tables stay: a table found is kept per connection
    // and file (every merged row asks).
    static QHash<QString, bool> found;
    const QString key = connectionKey(db, name);
    {
        QMutexLocker locker(&cacheMutex());
        if (found.contains(key))
            return true;
    }
    // Only a table that was found is remembered; a missing one may be made later and is looked up
    // again.
    XADBStatement statement(db, QStringLiteral("select 1 from sqlite_master where type='table' and name=?"));
    const bool exists = statement.isPrepared() && statement.exec({name}) && statement.query().next();
    statement.query().finish();
    if (exists) {
        QMutexLocker locker(&cacheMutex());
        found.insert(key, true);
    }
    return exists;
}

// Whether the connection's schema holds the table, asked without a
// statement (every logged write asks, and a library that never synced has
// none of these tables). Exact inside a write transaction after its first
// write: that write brought the connection's schema up to date with the
// file's (a table another connection made included), and no other
// connection changes the schema while it is held.
bool schemaHolds(QSqlDatabase db, const QString &name)
{
    sqlite3 *handle = XADBRowReader::nativeHandle(db);
    if (!handle)
        return tableExists(db, name);
    // Without a column name SQLite only checks that the table exists. Naming "main" leaves
    // temporary and attached tables out.
    return sqlite3_table_column_metadata(handle, "main", name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

// Makes the column times' table when it is missing (asked of the schema,
// not kept: a transaction undone after making it takes it away again).
bool makeColumnTimesTable(QSqlDatabase db)
{
    if (schemaHolds(db, QLatin1String(columnTimesTable)))
        return true;
    QSqlQuery query(db);
    // The key allows one entry per row, which "insert or replace" relies on. times holds a JSON
    // object that maps each column to a pair of time and digest.
    if (!query.exec(QStringLiteral("create table if not exists aisynccolumntimes (tablename text not null, uid text "
                                   "not null, times text, primary key (tablename, uid)) without rowid"))) {
        xaDebug() << "column times table not made:" << query.lastError().text();
        return false;
    }
    return true;
}

// The same value of the same type (not a floating point one, which
// QVariant compares loosely): the same comparable text, without making it.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // False does not mean that the values differ, only that the caller has to compare their
    // canonical() texts: the integer 1 and the text "1" fail here and are equal there.
    return a.userType() == b.userType() && a.userType() != QMetaType::Double && a.userType() != QMetaType::Float
           && a == b;
}

// A short digest of a column's comparable value: tells whether the column
// still holds the value its time was noted with.
QString digest(const QString &column, const QVariant &value)
{
    // Eight base64 characters keep 48 bits of the hash. As it is taken from the canonical text, a
    // value rewritten in another form, such as 3 as 3.0, keeps its digest.
    return QString::fromLatin1(QCryptographicHash::hash(XASyncBaseCopy::canonical(column, value).toUtf8(),
                                                        QCryptographicHash::Md5)
                                   .toBase64()
                                   .left(8));
}

// An empty map stands for a missing row as well as for a failed read.
QVariantMap rowOf(QSqlDatabase db, const QString &sql, const QString &uid)
{
    QVariantMap row;
    XADBStatement statement(db, sql);
    if (!statement.isPrepared() || !statement.exec({uid}) || !statement.query().next())
        return row;
    const QSqlRecord record = statement.query().record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    statement.query().finish();
    return row;
}

QJsonObject storedTimes(QSqlDatabase db, const QString &table, const QString &uid)
{
    XADBStatement statement(db, QStringLiteral("select times from aisynccolumntimes where tablename=? and uid=?"));
    if (!statement.isPrepared() || !statement.exec({table, uid}) || !statement.query().next())
        return QJsonObject();
    const QByteArray text = statement.query().value(0).toByteArray();
    statement.query().finish();
    // Text that is no valid JSON gives an empty object, as if nothing had been noted.
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Reads the rows as they stand now, so it has to run after the write it notes, and within the same
// transaction for schemaHolds() to be exact. True also covers the cases with nothing to note;
// false means that a read of the copies or a write of the times failed.
bool XASyncBaseCopy::noteLocalChanges(QSqlDatabase db, const QString &table, const QStringList &uids,
                                      const QString &time)
{
    if (uids.isEmpty() || !XADBHelper::isKnownTable(table) || isBaseCopyTable(table))
        return true;
    // Only rows with a base copy (the cloud's or a Wi-Fi partner's): no
    // other has been exchanged.
    QStringList mirrors;
    // Only asks for the copy tables and does not make them, so a database that never synced gets
    // none through a plain write.
    for (const QString &mirror : {mirrorOf(table), partnerMirrorOf(table)})
        if (schemaHolds(db, mirror))
            mirrors << mirror;
    if (mirrors.isEmpty())
        return true;
    const QString rowSql = QStringLiteral("select * from ") + table + QStringLiteral(" where uid=?");
    bool timesTable = false;
    // A few hundred rows at a time: their base copies in one read per
    // mirror (a single write reads each mirror once).
    const int chunkSize = 256;
    // mid() stops at the end of the list: 600 uids are read as 256, 256 and 88.
    for (int from = 0; from < uids.size(); from += chunkSize) {
        QStringList based;
        QHash<QString, QList<QVariantMap>> basesOf;
        for (const QString &mirror : qAsConst(mirrors)) {
            XADBStatement read(db, QStringLiteral("select * from ") + mirror
                                       + QStringLiteral(" where uid in (select value from json_each(?))"));
            if (!read.isPrepared() || !read.exec({Json::stringArray(uids.mid(from, chunkSize))}))
                return false;
            while (read.query().next()) {
                QVariantMap base;
                const QSqlRecord record = read.query().record();
                for (int i = 0; i < record.count(); ++i)
                    base.insert(record.fieldName(i), record.value(i));
                const QString uid = base.value(QStringLiteral("uid")).toString();
                // A uid can have a copy from the cloud and one from each partner; it is listed
                // once and its copies are collected under it.
                if (!basesOf.contains(uid))
                    based << uid;
                basesOf[uid] << base;
            }
            read.query().finish();
        }
        if (based.isEmpty())
            continue;
        // The table for the times is made only when a row with a base copy turns up, and is asked
        // for once per call, not once per chunk.
        if (!timesTable && !makeColumnTimesTable(db))
            return false;
        timesTable = true;
        for (const QString &uid : qAsConst(based)) {
            // A row that is gone from the table has no values to compare; what was noted for it
            // stays as it is.
            const QVariantMap current = rowOf(db, rowSql, uid);
            if (current.isEmpty())
                continue;
            // Every base copy of the row.
            const QList<QVariantMap> bases = basesOf.value(uid);
            const QJsonObject before = storedTimes(db, table, uid);
            // Built anew from the columns that differ now, so a column set back to its shared
            // value loses its entry.
            QJsonObject after;
            for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
                const QString &column = it.key();
                if (!keptColumn(column))
                    continue;
                // At the shared value everywhere: no local change of its own.
                bool differs = false;
                // The text of the current value is made at most once per column, and only if the
                // quick comparison with a copy fails.
                std::optional<QString> value;
                for (const QVariantMap &base : qAsConst(bases)) {
                    const auto shared = base.constFind(column);
                    // A column the copy lacks says nothing about a change, so it does not count as
                    // different.
                    if (shared == base.constEnd() || sameValue(*shared, it.value()))
                        continue;
                    if (!value)
                        value = canonical(column, it.value());
                    // Differing from one copy is enough, even if the others match: that partner or
                    // the cloud has not seen this value.
                    if (canonical(column, *shared) != *value) {
                        differs = true;
                        break;
                    }
                }
                if (!differs)
                    continue;
                const QString now = digest(column, it.value());
                const QJsonArray noted = before.value(column).toArray();
                // The time belongs to the value, not to the row. A title set to "a" at T1 is noted
                // with T1 and keeps it when another column is written at T2; setting the title to
                // "b" at T2 replaces the pair with T2 and the new digest.
                if (noted.size() == 2 && noted.at(1).toString() == now)
                    after.insert(column, noted);
                else
                    after.insert(column, QJsonArray{time, now});
            }
            // Spares the write when the stored entry already says the same.
            if (after == before)
                continue;
            // A row that equals all its copies has no entry at all, rather than an empty one.
            if (after.isEmpty()) {
                if (!removeColumnTimes(db, table, uid))
                    return false;
                continue;
            }
            XADBStatement write(db, QStringLiteral("insert or replace into aisynccolumntimes (tablename, uid, times) "
                                                   "values (?, ?, ?)"));
            if (!write.isPrepared()
                || !write.exec({table, uid, QString::fromUtf8(QJsonDocument(after).toJson(QJsonDocument::Compact))})) {
                xaDebug() << "column times not stored:" << table << uid << write.query().lastError().text();
                return false;
            }
        }
    }
    return true;
}

// Returns a time only where the stored digest fits the value in current. If a column got its
// present value without noteLocalChanges() being told, the old time does not apply and the column
// is missing from the result.
QHash<QString, QString> XASyncBaseCopy::columnTimes(QSqlDatabase db, const QString &table, const QString &uid,
                                                   const QVariantMap &current)
{
    QHash<QString, QString> times;
    // Preparing a select on a table that was never made would fail, so a missing table simply
    // means no times.
    if (!tableExists(db, QLatin1String(columnTimesTable)))
        return times;
    const QJsonObject stored = storedTimes(db, table, uid);
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QJsonArray noted = it.value().toArray();
        if (noted.size() == 2 && current.contains(it.key())
            && noted.at(1).toString() == digest(it.key(), current.value(it.key())))
            times.insert(it.key(), noted.at(0).toString());
    }
    return times;
}

// Gives a time for each column in which current differs from base, comparing canonical texts. If
// title and comment differ and only title has a time noted, title gets that time and comment gets
// rowTime. Columns the base does not have are passed over.
QVariantMap XASyncBaseCopy::changedColumnTimes(QSqlDatabase db, const QString &table, const QString &uid,
                                               const QVariantMap &current, const QVariantMap &base,
                                               const QString &rowTime)
{
    QVariantMap changed;
    const QHash<QString, QString> times = columnTimes(db, table, uid, current);
    for (auto it = current.constBegin(); it != current.constEnd(); ++it) {
        const QString &column = it.key();
        if (!keptColumn(column) || !base.contains(column)
            || canonical(column, it.value()) == canonical(column, base.value(column)))
            continue;
        const QString time = times.value(column, rowTime);
        // With neither a noted time nor a row time the column is left out, so an absent column is
        // no proof that it is unchanged.
        if (!time.isEmpty())
            changed.insert(column, time);
    }
    return changed;
}

bool XASyncBaseCopy::removeColumnTimes(QSqlDatabase db, const QString &table, const QString &uid)
{
    // Without the table there is nothing to remove, which counts as success; remove() relies on
    // that.
    if (!schemaHolds(db, QLatin1String(columnTimesTable)))
        return true;
    XADBStatement statement(db, QStringLiteral("delete from aisynccolumntimes where tablename=? and uid=?"));
    return statement.isPrepared() && statement.exec({table, uid});
}

// A null uids pointer copies every row of the table, while an empty list copies none; the two must
// not be mixed up.
bool XASyncBaseCopy::storePartnerRows(QSqlDatabase db, const QString &partner, const QString &table,
                                      const QStringList *uids)
{
    if (uids && uids->isEmpty())
        return true;
    const QStringList columns = mirrorColumns(db, table, true);
    if (columns.isEmpty())
        return false;
    const QString list = columnList(columns);
    QString sql = QStringLiteral("insert or replace into ") + partnerMirrorOf(table) + QStringLiteral(" (syncpartner, ")
                  + list + QStringLiteral(") select ?, ") + list + QStringLiteral(" from ") + table;
    // The partner's mark stands in the select list, ahead of the one for the uids, so the partner
    // is bound first.
    QVariantList bound{partner};
    if (uids) {
        sql += QStringLiteral(" where uid in (select value from json_each(?))");
        bound << Json::stringArray(*uids);
    }
    XADBStatement statement(db, sql);
    if (!statement.isPrepared() || !statement.exec(bound)) {
        xaDebug() << "partner base copies not stored:" << table << statement.query().lastError().text();
        return false;
    }
    return true;
}

bool XASyncBaseCopy::storePartnerValues(QSqlDatabase db, const QString &partner, const QString &table,
                                        const QString &uid, const QVariantMap &values)
{
    // The partner goes in as a leading key column, so storing replaces only this partner's copy
    // and leaves those of others alone.
    return writeValues(db, partnerMirrorOf(table), mirrorColumns(db, table, true), {{QLatin1String(partnerColumn), partner}},
                       uid, values);
}

std::optional<QVariantMap> XASyncBaseCopy::partnerValues(QSqlDatabase db, const QString &partner,
                                                         const QString &table, const QString &uid)
{
    // A read does not make the copy table; if it is missing, nothing was ever stored for a
    // partner.
    if (!tableExists(db, partnerMirrorOf(table)))
        return std::nullopt;
    XADBStatement statement(db, QStringLiteral("select * from ") + partnerMirrorOf(table)
                                    + QStringLiteral(" where syncpartner=? and uid=?"));
    if (!statement.isPrepared() || !statement.exec({partner, uid}) || !statement.query().next())
        return std::nullopt;
    QVariantMap row;
    const QSqlRecord record = statement.query().record();
    // The partner's name is left out, so the map holds the table's own columns, like the one from
    // values().
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i) != QLatin1String(partnerColumn))
            row.insert(record.fieldName(i), record.value(i));
    statement.query().finish();
    return row;
}

bool XASyncBaseCopy::removePartnerRow(QSqlDatabase db, const QString &partner, const QString &table,
                                      const QString &uid)
{
    // A missing table has no copy to remove, which is success here, whereas remove() makes the
    // cloud's table first and fails if it cannot.
    if (!tableExists(db, partnerMirrorOf(table)))
        return true;
    XADBStatement statement(db, QStringLiteral("delete from ") + partnerMirrorOf(table)
                                    + QStringLiteral(" where syncpartner=? and uid=?"));
    return statement.isPrepared() && statement.exec({partner, uid});
}

// Finds the copy tables by their prefix in the database itself, so it also reaches those of tables
// the program no longer knows. Other partners' rows and the cloud's copies stay.
bool XASyncBaseCopy::forgetPartner(QSqlDatabase db, const QString &partner)
{
    bool removed = true;
    for (const QString &table : db.tables()) {
        if (!table.startsWith(QLatin1String("aisyncpartnerbase_")))
            continue;
        QSqlQuery query(db);
        // The comma binds the partner and then yields the result of exec(). "&& removed" comes
        // last, so a failure in one table does not keep the next from being cleared.
        removed = query.prepare(QStringLiteral("delete from ") + quoted(table) + QStringLiteral(" where syncpartner=?"))
                  && (query.addBindValue(partner), query.exec()) && removed;
    }
    return removed;
}
