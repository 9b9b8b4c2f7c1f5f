// ActionModel: running statements on the model's connection and the write
// sequence every writer stands on (data statement, change-log row, dispatch
// row, in one transaction).
#include "models/ActionModel.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"
#include "store/XADBTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <limits>

// Runs the model's SQL on its `db` connection, with values bound by position instead of being
// pasted into the text. Reads return one value or one column of strings. The logged writers tie a
// data statement to its change rows, so a caller who gets false must treat the write as not done.
// For edits to a single task field, `_fieldValueForStatement` first turns a loosely typed value
// into something bindable or refuses it, then `_runTaskUpdate` stores it. `runCommand` itself
// opens no transaction and writes no change row; a caller that needs them supplies both, as
// `_updateUIDList` does around it.
bool ActionModel::runCommand(QString sql, const QVariantList &values)
{
    xaDebug() << "ActionModel::runCommand" << sql;
    XADBStatement statement(db, sql);
    if (!statement.exec(values)) {
        xaDebug() << "ActionModel: statement failed" << sql << statement.query().lastError().text();
        return false;
    }
    return true;
}

// Reads below run their statement through to the rows they need before they
// return, so they may borrow the open transaction's prepared statements.
QVariant ActionModel::getValueFromSQL(QString sql, const QVariantList &values)
{
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    // Must be set before exec. The result is only walked forward, so Qt need not cache rows for
    // going back.
    query.setForwardOnly(true);
    if (!statement.exec(values))
        return QVariant();
    if (query.next())
        return query.value(0);
    // An invalid variant stands for both a failed statement and an empty result; `_rowExists`
    // builds on this through `isValid()`.
    return QVariant();
}

// Walks the whole result and keeps overwriting the value, so the last row wins: rows a, b, c give
// c. Which row is last depends on the statement's own ordering. No rows leaves the variant
// invalid.
QVariant ActionModel::getLastValueFromSQL(const QString &sql, const QVariantList &values)
{
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.exec(values)) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return QVariant();
    }
    QVariant value;
    while (query.next())
        value = query.value(0);
    return value;
}

// Collects the first column as text, where an SQL NULL becomes an empty string. A failed statement
// returns the same empty list as one without rows; only the debug log tells them apart.
QStringList ActionModel::getStringListFromSQL(const QString &sql, const QVariantList &values)
{
    QStringList list;
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    query.setForwardOnly(true);
    if (!statement.exec(values)) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return list;
    }
    while (query.next())
        list << query.value(0).toString();
    return list;
}

QString ActionModel::escapeString(QString text)
{
    return XAHelper::dbescapeString(text);
}

bool ActionModel::addChangeOnTableForUID(QString changetype, QString table, QString uid)
{
    xaDebug() << "ActionModel::addChangeOnTableForUID" << changetype << table << uid;
    // Without a uid there is nothing to log, and this counts as success so that the caller's
    // sequence goes on.
    if (uid.isEmpty())
        return true;
    return XADBHelper::addChangeOnTableForUID(db, changetype, table, uid, cloudDispatcher);
}

bool ActionModel::execWithChangeLog(QSqlQuery &query, const QString &changetype, const QString &table,
                                    const QString &uid)
{
    return XADBHelper::execWithChangeLog(db, query, changetype, table, uid, cloudDispatcher);
}

// Only prepares and binds here; the statement is executed inside `execWithChangeLog`, so it must
// not be run beforehand. Value 0 goes to the first placeholder, value 1 to the second.
bool ActionModel::runSQLWithChangeLog(const QString &sql, const QVariantList &values, const QString &changetype,
                                      const QString &table, const QString &uid)
{
    XADBStatement statement(db, sql);
    if (!statement.isPrepared())
        return false;
    for (int i = 0; i < values.size(); ++i)
        statement.query().bindValue(i, values.at(i));
    return execWithChangeLog(statement.query(), changetype, table, uid);
}

// One data statement, then change rows for each listed uid. The list is taken as given: a uid
// named twice is logged twice, an empty list still commits the data statement with no change row,
// and the number of rows affected is not checked.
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
    // Declared after the transaction, so on an early return it is destroyed before the transaction
    // is.
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    if (!statement.exec(values)) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    // The change rows share the transaction (any failure undoes everything).
    for (const QString &uid : uids) {
        if (!XADBHelper::addChangeRowsInTransaction(db, changetype, table, uid, cloudDispatcher))
            return false;
    }
    return transaction.commit();
}

bool ActionModel::_runTaskUpdate(const QString &sql, const QVariantList &values, const QString &uid)
{
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    XADBStatement statement(db, sql);
    QSqlQuery &query = statement.query();
    if (!statement.exec(values)) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    // An update matching no row still succeeds in SQL. Stopping here keeps a change row from being
    // written for a task that is not stored; the test also covers -1, Qt's answer when the count
    // is unknown.
    if (query.numRowsAffected() <= 0) {
        xaDebug() << "ActionModel: no task with uid" << uid;
        return false;
    }
    if (!XADBHelper::addChangeRowsInTransaction(db, QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid,
                                                cloudDispatcher))
        return false;
    return transaction.commit();
}

bool ActionModel::_rowExists(const QString &table, const QString &uid)
{
    // The table name is joined into the SQL text because a placeholder cannot stand for it, hence
    // the fixed pair of names.
    if (uid.isEmpty() || (table != QLatin1String("aiitems") && table != QLatin1String("aiprojects")))
        return false;
    return getValueFromSQL(QStringLiteral("select 1 from ") + table + QStringLiteral(" where uid=? limit 1"), {uid})
        .isValid();
}

namespace {

bool isDateField(const QString &field)
{
    static const QStringList fields = {QStringLiteral("start_dt"), QStringLiteral("end_dt"),
                                       QStringLiteral("completed_dt"), QStringLiteral("review_dt"),
                                       QStringLiteral("repeat_dt")};
    return fields.contains(field);
}

bool isNumberField(const QString &field)
{
    static const QStringList fields = {
        QStringLiteral("priority"),    QStringLiteral("flagged"),       QStringLiteral("category"),
        QStringLiteral("task_type"),   QStringLiteral("delegatedto"),   QStringLiteral("consulted"),
        QStringLiteral("deleted_flag"), QStringLiteral("duration"),     QStringLiteral("protectionlevel"),
        QStringLiteral("progresspercent")};
    return fields.contains(field);
}

// A whole number from an int, a whole double or decimal text.
bool readWholeNumber(const QVariant &value, qint64 *number)
{
    switch (value.type()) {
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::Bool:
        *number = value.toLongLong();
        return true;
    // A value above the signed 64-bit maximum turns negative in the cast, and the sign check then
    // refuses it.
    case QVariant::ULongLong:
        *number = qint64(value.toULongLong());
        return *number >= 0;
    case QVariant::Double: {
        const double d = value.toDouble();
        // The round trip detects fractions: 2.5 becomes 2 and no longer matches, while 3.0 passes
        // as 3.
        if (d != double(qint64(d)))
            return false;
        *number = qint64(d);
        return true;
    }
    default: {
        // Text may have spaces around it but must be a whole decimal: " 42 " gives 42, "4.5" and
        // "abc" are refused.
        bool ok = false;
        *number = value.toString().trimmed().toLongLong(&ok, 10);
        return ok;
    }
    }
}

} // namespace

bool ActionModel::_fieldValueForStatement(const QString &field, const QVariant &value, QVariant *bound)
{
    const QVariant null(QVariant::String);
    // Empty text clears a date, number or repeat field to NULL, whereas in other fields it stays
    // an empty string. A null value becomes NULL in every field.
    if (value.isNull() || (value.type() == QVariant::String && value.toString().isEmpty()
                           && (isDateField(field) || isNumberField(field) || field == QLatin1String("repeat")))) {
        *bound = null;
        return true;
    }
    if (isDateField(field)) {
        QString text;
        // Date-times are formatted for SQL and a bare date counts as midnight. Text is only
        // checked for being readable, then stored exactly as it came.
        if (value.type() == QVariant::DateTime)
            text = XAHelper::qDateTimeToSQLDate(value.toDateTime());
        else if (value.type() == QVariant::Date)
            text = XAHelper::qDateTimeToSQLDate(XAHelper::wallClockDateTime(value.toDate(), QTime(0, 0)));
        else if (XAHelper::sqlDateToQDateTime(value.toString()).isValid())
            text = value.toString();
        if (text.isEmpty()) {
            xaDebug() << "refused: no readable date for" << field << value;
            return false;
        }
        *bound = text;
        return true;
    }
    if (isNumberField(field)) {
        qint64 number = 0;
        // Parsed as 64 bits, then limited to the int range, so 2147483648 is refused instead of
        // wrapping. Negative numbers pass except for duration.
        if (!readWholeNumber(value, &number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max()
            || (field == QLatin1String("duration") && number < 0)) {
            xaDebug() << "refused: no whole number for" << field << value;
            return false;
        }
        *bound = QString::number(number);
        return true;
    }
    if (field == QLatin1String("repeat")) {
        if (!XAHelper::isValidRepeatString(value.toString())) {
            xaDebug() << "refused: no repeat rule" << value;
            return false;
        }
        *bound = value.toString();
        return true;
    }
    // A null QString would be bound as NULL, so it is replaced by an empty, non-null one.
    const QString text = value.toString();
    *bound = text.isNull() ? QStringLiteral("") : text;
    return true;
}
