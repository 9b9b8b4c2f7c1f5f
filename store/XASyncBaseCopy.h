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
//
// Column times: for a row with a base copy, the time of each column's own
// last local change, so that a column both sides changed goes to that
// column's later change (not to the row's newest change of any column).
// Noted when the change log gets a row of a local write: a column whose
// value differs from the base copy and from the value noted with its time
// was changed by this write. Kept in aisynccolumntimes, one row per
// (table, uid): a JSON object column -> [time, short digest of the value];
// a time counts only while the column still holds the value it was noted
// with.
//
// The Wi-Fi partners' base copies: for each partner and row, the values
// last sent to or received from that partner, in one table per synced
// table, aisyncpartnerbase_<table> (the same columns and syncpartner, one
// row per partner and uid); a forgotten partner's go with its sync records.
#include <QHash>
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

    // The comparable text of a column's value: NULL and the empty text
    // alike, numbers by value, date-times by the moment they name.
    static QString canonical(const QString &column, const QVariant &value);
    // A local write changed these rows at time (stored date-time text in
    // UTC): the columns it changed get that time (rows with a base copy
    // only; inside the caller's transaction, after its write).
    static bool noteLocalChanges(QSqlDatabase db, const QString &table, const QStringList &uids, const QString &time);
    // The time of each column's last local change (column -> stored
    // date-time text in UTC), for the columns that still hold the value
    // noted with it; current: the row as it stands.
    static QHash<QString, QString> columnTimes(QSqlDatabase db, const QString &table, const QString &uid,
                                               const QVariantMap &current);
    // The columns of current that differ from base, each with the time of
    // its last local change (rowTime where none is noted): what a push
    // sends along so that the other computers merge by column.
    static QVariantMap changedColumnTimes(QSqlDatabase db, const QString &table, const QString &uid,
                                          const QVariantMap &current, const QVariantMap &base, const QString &rowTime);
    // The row's column times go (inside the caller's transaction, after its
    // write).
    static bool removeColumnTimes(QSqlDatabase db, const QString &table, const QString &uid);

    // The Wi-Fi partner's base copies. The rows with these uids (all of the
    // table's rows when uids is null) as they now stand.
    static bool storePartnerRows(QSqlDatabase db, const QString &partner, const QString &table,
                                 const QStringList *uids);
    static bool storePartnerValues(QSqlDatabase db, const QString &partner, const QString &table, const QString &uid,
                                   const QVariantMap &values);
    static std::optional<QVariantMap> partnerValues(QSqlDatabase db, const QString &partner, const QString &table,
                                                    const QString &uid);
    static bool removePartnerRow(QSqlDatabase db, const QString &partner, const QString &table, const QString &uid);
    // Every base copy of the partner goes.
    static bool forgetPartner(QSqlDatabase db, const QString &partner);
};
