// ActionModel: running statements on the model's connection and the write
// sequence every writer stands on (data statement, change-log row, dispatch
// row, in one transaction).
#include "models/ActionModel.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Prepares sql on db and binds values in placeholder order.
bool prepareBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql)) {
        xaDebug() << "ActionModel: prepare failed" << sql << query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return true;
}

} // namespace

bool ActionModel::runCommand(QString sql, const QVariantList &values)
{
    xaDebug() << "ActionModel::runCommand" << sql;
    QSqlQuery query(db);
    if (!prepareBound(query, sql, values))
        return false;
    if (!query.exec()) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    return true;
}

QVariant ActionModel::getValueFromSQL(QString sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!prepareBound(query, sql, values) || !query.exec())
        return QVariant();
    if (query.next())
        return query.value(0);
    return QVariant();
}

QVariant ActionModel::getLastValueFromSQL(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!prepareBound(query, sql, values))
        return QVariant();
    if (!query.exec()) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return QVariant();
    }
    QVariant value;
    while (query.next())
        value = query.value(0);
    return value;
}

QStringList ActionModel::getStringListFromSQL(const QString &sql, const QVariantList &values)
{
    QStringList list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!prepareBound(query, sql, values))
        return list;
    if (!query.exec()) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return list;
    }
    while (query.next())
        list << query.value(0).toString();
    return list;
}

QString ActionModel::escapeString(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool ActionModel::addChangeOnTableForUID(QString changetype, QString table, QString uid)
{
    xaDebug() << "ActionModel::addChangeOnTableForUID" << changetype << table << uid;
    if (uid.isEmpty())
        return true;
    return XADBHelper::addChangeOnTableForUID(db, changetype, table, uid, cloudDispatcher);
}

bool ActionModel::execWithChangeLog(QSqlQuery &query, const QString &changetype, const QString &table,
                                    const QString &uid)
{
    return XADBHelper::execWithChangeLog(db, query, changetype, table, uid, cloudDispatcher);
}

bool ActionModel::runSQLWithChangeLog(const QString &sql, const QVariantList &values, const QString &changetype,
                                      const QString &table, const QString &uid)
{
    QSqlQuery query(db);
    if (!prepareBound(query, sql, values))
        return false;
    return execWithChangeLog(query, changetype, table, uid);
}

bool ActionModel::runSQLWithChangeLogForUIDs(const QString &sql, const QVariantList &values,
                                             const QString &changetype, const QString &table,
                                             const QStringList &uids)
{
    xaDebug() << "ActionModel::runSQLWithChangeLogForUIDs" << sql << uids.size();
    if (!XADBHelper::isKnownTable(table)) {
        xaDebug() << "refused: unknown table" << table;
        return false;
    }
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    if (!prepareBound(query, sql, values))
        return false;
    if (!query.exec()) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    for (const QString &uid : uids) {
        if (!addChangeOnTableForUID(changetype, table, uid))
            return false;
    }
    return transaction.commit();
}
