#pragma once
// What a write left behind: the change-log and dispatch rows written after a
// mark, as "TYPE table uid" lines in insertion order, and single stored values.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace WriteLog {

inline int lastId(QSqlDatabase db, const QString &table)
{
    QSqlQuery query(db);
    // table is one of the two queue tables named by the callers below.
    if (!query.exec(QStringLiteral("select coalesce(max(id), 0) from ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

struct Mark
{
    int log = 0;
    int dispatch = 0;
};

inline Mark mark(QSqlDatabase db)
{
    return {lastId(db, QStringLiteral("aisynclog")), lastId(db, QStringLiteral("aisyncdispatch"))};
}

inline QStringList changeRows(QSqlDatabase db, const Mark &since)
{
    QStringList rows;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select changetype, tablename, uid from aisynclog where id > ? order by id"));
    query.addBindValue(since.log);
    if (!query.exec())
        return {QStringLiteral("QUERY FAILED")};
    while (query.next())
        rows << query.value(0).toString() + " " + query.value(1).toString() + " " + query.value(2).toString();
    return rows;
}

inline QStringList dispatchRows(QSqlDatabase db, const Mark &since)
{
    QStringList rows;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select action, tablename, uid from aisyncdispatch where id > ? order by id"));
    query.addBindValue(since.dispatch);
    if (!query.exec())
        return {QStringLiteral("QUERY FAILED")};
    while (query.next())
        rows << query.value(0).toString() + " " + query.value(1).toString() + " " + query.value(2).toString();
    return rows;
}

// The first column of the first row of a bound query (invalid when none).
inline QVariant value(QSqlDatabase db, const QString &sql, const QVariantList &values = QVariantList())
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return QVariant();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

inline QVariant field(QSqlDatabase db, const QString &column, const QString &uid)
{
    // column comes from the tests' own fixed texts.
    return value(db, QStringLiteral("select ") + column + QStringLiteral(" from aiitems where uid=?"), {uid});
}

inline bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

} // namespace WriteLog
