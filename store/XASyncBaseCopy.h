#pragma once
// The base copy of the rows the private cloud exchanges: for each row of a
// synced table, the values the cloud service held when the row was last
// exchanged with it (pulled, or pushed and confirmed). A pull that meets a
// row with local changes not yet pushed tells by it which columns each side
// changed. Kept beside the change log (aisynclog) and the push queue
// (aisyncdispatch), in one table per synced table, aisyncbase_<table>: the
// table's columns but the local id and an attachment's content, one row per
// uid (a unique index). Such a table is made when a library first stores a
// base copy of that table's rows, and takes the columns its table gains.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class XASyncBaseCopy
{
public:
    // The rows of the table with these uids, as they now stand, become
    // their base copies (one statement; inside the caller's transaction).
    static bool storeCurrentRows(QSqlDatabase db, const QString &table, const QStringList &uids);
    // Makes the base copy tables of these tables now (they are otherwise
    // made on first use).
    static bool prepareTables(QSqlDatabase db, const QStringList &tables);
    // Whether a table is one of the base copy tables.
    static bool isBaseCopyTable(const QString &table);
    // The values (column to value) become the row's base copy.
    static bool storeValues(QSqlDatabase db, const QString &table, const QString &uid, const QVariantMap &values);
    // The row's base copy (column to value); none when none is kept.
    static std::optional<QVariantMap> values(QSqlDatabase db, const QString &table, const QString &uid);
    static bool remove(QSqlDatabase db, const QString &table, const QString &uid);
    // Every base copy goes (the library's tables were emptied).
    static bool clear(QSqlDatabase db);
    // How many base copies are kept.
    static int count(QSqlDatabase db);
    // Whether a column's value is kept in the base copy (not the local id,
    // not an attachment's content, which may be megabytes).
    static bool keptColumn(const QString &column);
    // The time of the row's newest local change in the change log (stored
    // date-time text in UTC; empty: none logged).
    static QString lastLocalChange(QSqlDatabase db, const QString &table, const QString &uid);
};
