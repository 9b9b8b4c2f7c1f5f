#include "store/XASyncBaseCopy.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"

#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The connection and file a cached value belongs to (a connection may be
// opened again on another file).
QString connectionKey(QSqlDatabase db)
{
    return db.connectionName() + QLatin1Char('\n') + db.databaseName();
}

QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

// The JSON object of a row of the table, built by SQLite: its kept columns
// by name, a blob's bytes as text (JSON holds no blob). Read once per
// connection and file (the schema is settled when the file is opened).
QString rowObjectExpression(QSqlDatabase db, const QString &table)
{
    static QHash<QString, QString> known;
    const QString key = connectionKey(db) + QLatin1Char('\n') + table;
    {
        QMutexLocker locker(&cacheMutex());
        const auto found = known.constFind(key);
        if (found != known.constEnd())
            return *found;
    }
    const QSqlRecord columns = db.record(table);
    QStringList pairs;
    for (int i = 0; i < columns.count(); ++i) {
        const QString name = columns.fieldName(i);
        if (!XASyncBaseCopy::keptColumn(name))
            continue;
        // Column names come from the table itself, quoted as identifiers.
        const QString quoted = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""))
                               + QLatin1Char('"');
        pairs << QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'')
                     + QStringLiteral(", case when typeof(") + quoted + QStringLiteral(")='blob' then cast(") + quoted
                     + QStringLiteral(" as text) else ") + quoted + QStringLiteral(" end");
    }
    const QString expression =
        pairs.isEmpty() ? QString() : QStringLiteral("json_object(") + pairs.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!expression.isEmpty()) {
        QMutexLocker locker(&cacheMutex());
        known.insert(key, expression);
    }
    return expression;
}
} // namespace

bool XASyncBaseCopy::keptColumn(const QString &column)
{
    return column.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0
           && column.compare(QLatin1String("attachment"), Qt::CaseInsensitive) != 0;
}

bool XASyncBaseCopy::ensureTable(QSqlDatabase db)
{
    // Asked each time (a file may be replaced under its name); a statement
    // that changes nothing once the table is there.
    XADBStatement statement(db, QStringLiteral("create table if not exists aisyncbase (tablename varchar(200) not null, "
                                               "uid varchar(200) not null, row text, primary key (tablename, uid)) "
                                               "without rowid"));
    if (statement.isPrepared() && statement.exec({}))
        return true;
    xaDebug() << "base copy table not made:" << statement.query().lastError().text();
    return false;
}

bool XASyncBaseCopy::storeCurrentRows(QSqlDatabase db, const QString &table, const QStringList &uids)
{
    if (uids.isEmpty())
        return true;
    // Table names from the store's fixed list only.
    if (!XADBHelper::isKnownTable(table) || !ensureTable(db))
        return false;
    const QString row = rowObjectExpression(db, table);
    if (row.isEmpty())
        return false;
    XADBStatement statement(db, QStringLiteral("insert or replace into aisyncbase (tablename, uid, row) select ?, uid, ")
                                    + row + QStringLiteral(" from ") + table
                                    + QStringLiteral(" where uid in (select value from json_each(?))"));
    if (!statement.isPrepared() || !statement.exec({table, Json::stringArray(uids)})) {
        xaDebug() << "base copies not stored:" << table << statement.query().lastError().text();
        return false;
    }
    return true;
}

bool XASyncBaseCopy::storeValues(QSqlDatabase db, const QString &table, const QString &uid, const QVariantMap &values)
{
    if (!ensureTable(db))
        return false;
    QVariantMap kept;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (keptColumn(it.key()))
            kept.insert(it.key(), it.value());
    XADBStatement statement(db, QStringLiteral("insert or replace into aisyncbase (tablename, uid, row) values (?, ?, ?)"));
    if (!statement.isPrepared() || !statement.exec({table, uid, Json().encode(kept, Json::Compact)})) {
        xaDebug() << "base copy not stored:" << table << uid << statement.query().lastError().text();
        return false;
    }
    return true;
}

std::optional<QVariantMap> XASyncBaseCopy::values(QSqlDatabase db, const QString &table, const QString &uid)
{
    if (!ensureTable(db))
        return std::nullopt;
    XADBStatement statement(db, QStringLiteral("select row from aisyncbase where tablename=? and uid=?"));
    if (!statement.isPrepared() || !statement.exec({table, uid}) || !statement.query().next())
        return std::nullopt;
    const QByteArray text = statement.query().value(0).toString().toUtf8();
    statement.query().finish();
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    return document.toVariant().toMap();
}

bool XASyncBaseCopy::remove(QSqlDatabase db, const QString &table, const QString &uid)
{
    if (!ensureTable(db))
        return false;
    XADBStatement statement(db, QStringLiteral("delete from aisyncbase where tablename=? and uid=?"));
    return statement.isPrepared() && statement.exec({table, uid});
}

bool XASyncBaseCopy::clear(QSqlDatabase db)
{
    if (!ensureTable(db))
        return false;
    QSqlQuery query(db);
    return query.exec(QStringLiteral("delete from aisyncbase"));
}

int XASyncBaseCopy::count(QSqlDatabase db)
{
    if (!ensureTable(db))
        return 0;
    QSqlQuery query(db);
    return query.exec(QStringLiteral("select count(*) from aisyncbase")) && query.next() ? query.value(0).toInt() : 0;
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
