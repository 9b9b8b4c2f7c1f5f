#pragma once
// What a write left behind: the change-log and dispatch rows written after a
// mark, as "TYPE table uid" lines in insertion order, single stored values,
// and whole tables as text.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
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

// Every row of the tables as "table:column=value|...", in row order; the
// task rows (aiitems) of the uids in exceptTasks are left out.
inline QStringList tableRows(QSqlDatabase db, const QStringList &tables, const QStringList &exceptTasks = {})
{
    QStringList out;
    for (const QString &table : tables) {
        QSqlQuery query(db);
        // table comes from the tests' own fixed texts.
        if (!query.exec(QStringLiteral("select * from %1 order by rowid").arg(table))) {
            out << QStringLiteral("QUERY FAILED ") + table;
            continue;
        }
        while (query.next()) {
            const QSqlRecord record = query.record();
            if (table == QLatin1String("aiitems") && exceptTasks.contains(query.value(QStringLiteral("uid")).toString()))
                continue;
            QStringList cells;
            for (int i = 0; i < record.count(); ++i)
                cells << record.fieldName(i) + QLatin1Char('=') + query.value(i).toString();
            out << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

} // namespace WriteLog
