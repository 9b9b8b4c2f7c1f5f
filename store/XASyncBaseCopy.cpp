#include "store/XASyncBaseCopy.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The base copies of a table's rows: a table of the same columns (but the
// local id and an attachment's content), one row per uid.
QString mirrorOf(const QString &table)
{
    return QStringLiteral("aisyncbase_") + table;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QMutex &cacheMutex()
{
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
QStringList mirrorColumns(QSqlDatabase db, const QString &table)
{
    static QHash<QString, QStringList> known;
    const QString key = connectionKey(db, table);
    {
        QMutexLocker locker(&cacheMutex());
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
    }
    if (!XADBHelper::isKnownTable(table))
        return QStringList();
    const QStringList columns = keptColumns(db, table);
    if (!columns.contains(QLatin1String("uid")))
        return QStringList();
    const QString mirror = mirrorOf(table);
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
        if (!query.exec(QStringLiteral("create table if not exists ") + mirror + QStringLiteral(" as select ")
                        + selected.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table
                        + QStringLiteral(" where 0"))
            || !query.exec(QStringLiteral("create unique index if not exists ") + mirror + QStringLiteral("_uid on ")
                           + mirror + QStringLiteral("(uid)"))) {
            xaDebug() << "base copy table not made:" << mirror << query.lastError().text();
            return QStringList();
        }
        present = columns;
    } else {
        for (const QString &column : columns) {
            if (present.contains(column, Qt::CaseInsensitive))
                continue;
            if (query.exec(QStringLiteral("alter table ") + mirror + QStringLiteral(" add column ") + quoted(column)))
                present << column;
        }
    }
    QStringList shared;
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
} // namespace

bool XASyncBaseCopy::keptColumn(const QString &column)
{
    return column.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0
           && column.compare(QLatin1String("attachment"), Qt::CaseInsensitive) != 0;
}

bool XASyncBaseCopy::prepareTables(QSqlDatabase db, const QStringList &tables)
{
    bool made = true;
    for (const QString &table : tables)
        made = !mirrorColumns(db, table).isEmpty() && made;
    return made;
}

bool XASyncBaseCopy::isBaseCopyTable(const QString &table)
{
    return table.startsWith(QLatin1String("aisyncbase_"));
}

bool XASyncBaseCopy::storeCurrentRows(QSqlDatabase db, const QString &table, const QStringList &uids)
{
    if (uids.isEmpty())
        return true;
    const QStringList columns = mirrorColumns(db, table);
    if (columns.isEmpty())
        return false;
    const QString list = columnList(columns);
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
    const QStringList columns = mirrorColumns(db, table);
    if (columns.isEmpty())
        return false;
    QStringList names{QStringLiteral("uid")};
    QVariantList bound{uid};
    for (const QString &column : columns) {
        if (column == QLatin1String("uid") || !values.contains(column))
            continue;
        names << column;
        bound << values.value(column);
    }
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    XADBStatement statement(db, QStringLiteral("insert or replace into ") + mirrorOf(table) + QStringLiteral(" (")
                                    + columnList(names) + QStringLiteral(") values (") + marks.join(QStringLiteral(", "))
                                    + QLatin1Char(')'));
    if (!statement.isPrepared() || !statement.exec(bound)) {
        xaDebug() << "base copy not stored:" << table << uid << statement.query().lastError().text();
        return false;
    }
    return true;
}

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
    statement.query().finish();
    return row;
}

bool XASyncBaseCopy::remove(QSqlDatabase db, const QString &table, const QString &uid)
{
    if (mirrorColumns(db, table).isEmpty())
        return false;
    XADBStatement statement(db, QStringLiteral("delete from ") + mirrorOf(table) + QStringLiteral(" where uid=?"));
    return statement.isPrepared() && statement.exec({uid});
}

bool XASyncBaseCopy::clear(QSqlDatabase db)
{
    bool cleared = true;
    QSqlQuery query(db);
    for (const QString &table : db.tables())
        if (table.startsWith(QLatin1String("aisyncbase_")))
            cleared = query.exec(QStringLiteral("delete from ") + quoted(table)) && cleared;
    return cleared;
}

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
