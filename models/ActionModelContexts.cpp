// ActionModel: context records (single fields read and written by uid, the
// sub-context walk) and the context links of tasks and projects with their
// link types.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "store/XADBTransaction.h"
#include "core/XADepthFirst.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The operation name handed to runSQLWithChangeLog, both for context field updates and for link
// removals, which are updates of deleted_flag and not deletes.
const QString kUpdate = QStringLiteral("UPDATE");
// The table name given to the change log. The statements spell the table out themselves, so this
// name and those texts have to change together.
const QString kContexts = QStringLiteral("aicontexts");

// The context columns the getters and setters below name (besides the
// address and location fields of contextTextFields()).
QString readContext(ActionModel &model, const char *column, const QString &uid)
{
    // A placeholder can stand for a value but not for a column, so the column is joined into the
    // text and has to be a fixed name from the caller. A null result becomes an empty string here,
    // which the numeric getters then turn into 0 with toInt().
    return model
        .getLastValueFromSQL(QStringLiteral("select ") + QLatin1String(column) + QStringLiteral(" from aicontexts where uid=?"),
                             {uid})
        .toString();
}

// The context setters in this file write through here, so a changed field reaches the change log.
// The column is not checked: callers pass a literal or a name already found in
// contextTextFields().
bool writeContext(ActionModel &model, const QString &column, const QString &uid, const QVariant &value)
{
    const QString sql = QStringLiteral("update aicontexts set ") + column + QStringLiteral("=? where uid=?");
    xaDebug() << "ActionModel: context field" << sql << uid;
    // The values follow the order of the placeholders, first the new value, then the uid. The uid
    // is passed a second time to tell the log which record changed.
    return model.runSQLWithChangeLog(sql, {value, uid}, kUpdate, kContexts, uid);
}

// The type filter of the uid and name lists; "ALL" adds none.
QString listTypeFilter(const QString &type, QVariantList &values)
{
    // The caller's text already ends in "and " before this fragment, and the other two results end
    // in "and" themselves, so the itemuid condition can follow in each case.
    if (type == QLatin1String("ALL"))
        return QString();
    // In SQL, type = '' does not match a null, so links without a type need both conditions.
    if (type.isEmpty())
        return QStringLiteral("(ic.type = '' or ic.type is null) and");
    // The type is appended before the caller appends the item uid, matching the placeholders. For
    // type "R" and item X the values are {"R", X}; for an empty type or "ALL" they are just {X}.
    values << type;
    return QStringLiteral(" ic.type = ? and");
}

} // namespace

// --- Context records --------------------------------------------------------------------

const QStringList &ActionModel::contextTextFields()
{
    // The list of columns that may be joined into a statement by the text field getter and setter.
    // A name added here must be a column of aicontexts, or those statements fail.
    static const QStringList fields = {
        QStringLiteral("adr_email"),     QStringLiteral("adr_acronym"),   QStringLiteral("adr_name"),
        QStringLiteral("adr_lastname"),  QStringLiteral("adr_phone"),     QStringLiteral("adr_company"),
        QStringLiteral("adr_division"),  QStringLiteral("adr_team"),      QStringLiteral("adr_street"),
        QStringLiteral("adr_zip"),       QStringLiteral("adr_city"),      QStringLiteral("adr_country"),
        QStringLiteral("location_name"), QStringLiteral("location_latitude"), QStringLiteral("location_longitude"),
    };
    return fields;
}

QString ActionModel::getContextNameForContextUID(QString uid)
{
    return readContext(*this, "subject", uid);
}

// The result has one entry for each given uid, in the given order, so callers can match the two by
// index. With a named "Home" and x not stored, {a, x, a} gives {"Home", "", "Home"}.
QStringList ActionModel::getContextNamesForContextUIDs(const QStringList &uids)
{
    // Read in chunks of bound uids (SQLite's limit of bound values); rows in
    // stored order, so the last row of a uid wins as in the getter.
    constexpr int kChunk = 500;
    QHash<QString, QString> names;
    // For 1200 uids the chunks start at 0, 500 and 1000, and mid() cuts the last one to 200. An
    // empty list runs no query.
    for (int from = 0; from < uids.size(); from += kChunk) {
        const QStringList chunk = uids.mid(from, kChunk);
        QStringList marks;
        for (int i = 0; i < chunk.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("select uid, subject from aicontexts where uid in (") + marks.join(QLatin1Char(','))
                      + QStringLiteral(") order by rowid"));
        for (const QString &uid : chunk)
            query.addBindValue(uid);
        // A failed chunk leaves its uids with empty names while the other chunks are still read,
        // so the result keeps its length.
        if (!query.exec()) {
            xaDebug() << "ActionModel: context names" << query.lastError().text();
            continue;
        }
        while (query.next())
            names.insert(query.value(0).toString(), query.value(1).toString());
    }
    // The rows arrive in stored order and without the missing or repeated uids, so a second walk
    // over the input restores its order and length.
    QStringList out;
    out.reserve(uids.size());
    for (const QString &uid : uids)
        out << names.value(uid);
    return out;
}

QString ActionModel::getContextParentUIDForContextUID(QString uid)
{
    // Uids with these prefixes count as having no parent, and the table is not asked.
    if (uid.startsWith(SpecialList::GlobalPrefix) || uid.startsWith(SpecialList::InternalPrefix))
        return QString();
    return readContext(*this, "super_uid", uid);
}

QString ActionModel::getContextCreatedDTSForContextUID(QString uid)
{
    return readContext(*this, "created_dt", uid);
}

QString ActionModel::getContextModifiedDTSForContextUID(QString uid)
{
    return readContext(*this, "modified_dt", uid);
}

QString ActionModel::getContextFlaggedForContextUID(QString uid)
{
    xaDebug() << "ActionModel::getContextFlaggedForContextUID" << uid;
    return readContext(*this, "flagged", uid);
}

int ActionModel::getContextTypeForContextUID(QString uid)
{
    xaDebug() << "ActionModel::getContextTypeForContextUID" << uid;
    // A missing record, a null and a text that is not a number all give 0, so a caller can't tell
    // them from a stored type of 0.
    return readContext(*this, "type", uid).toInt();
}

int ActionModel::getContextStatusForContextUID(QString uid)
{
    xaDebug() << "ActionModel::getContextStatusForContextUID" << uid;
    return readContext(*this, "status", uid).toInt();
}

int ActionModel::getContextViewSettingsForContextUID(QString uid)
{
    xaDebug() << "ActionModel::getContextViewSettingsForContextUID" << uid;
    return readContext(*this, "viewsettings", uid).toInt();
}

QString ActionModel::getContextCommentForContextUID(QString uid)
{
    return readContext(*this, "comment", uid);
}

QString ActionModel::getContextTextFieldForContextUID(QString uid, QString field)
{
    // The check has to come before the name is joined into the statement below. The comparison is
    // case-sensitive, so "ADR_NAME" is refused. A refused field gives an empty string, just as an
    // empty column does.
    if (!contextTextFields().contains(field)) {
        xaDebug() << "refused: no context text field" << field;
        return QString();
    }
    return getLastValueFromSQL(QStringLiteral("select ") + field + QStringLiteral(" from aicontexts where uid=?"), {uid})
        .toString();
}

bool ActionModel::setContextTextFieldForContextUID(QString uid, QString field, QString value)
{
    xaDebug() << "ActionModel::setContextTextFieldForContextUID" << uid << field;
    // writeContext() joins the column in unchecked, so the refusal has to happen here. The caller
    // gets false both for a refused field and for a failed write.
    if (!contextTextFields().contains(field)) {
        xaDebug() << "refused: no context text field" << field;
        return false;
    }
    return writeContext(*this, field, uid, value);
}

QStringList ActionModel::getSubcontextUIDListForContextUID(QString uid, bool directOnly)
{
    xaDebug() << "ActionModel::getSubcontextUIDListForContextUID" << uid << directOnly;
    QStringList out;
    QSet<QString> seen;
    // The starting context counts as seen from the outset. If A is the parent of B and B the
    // parent of A, asking for A lists B but not A again.
    seen.insert(uid);
    _collectSubcontexts(uid, directOnly, out, seen);
    return out;
}

void ActionModel::_collectSubcontexts(const QString &uid, bool directOnly, QStringList &out, QSet<QString> &seen)
{
    // A context listed already closes a cycle of parents and ends its branch.
    XADepthFirst::append(uid, out, seen, [this](const QString &parent) {
        // Runs once for each parent visited and gives its children by subject. A soft-deleted
        // child is not returned, so the walk does not reach that child's own subcontexts through
        // it.
        return getStringListFromSQL(
            QStringLiteral("select uid from aicontexts where super_uid=? and (deleted_flag=0 or deleted_flag is null) "
                           "order by subject"),
            {parent});
    }, directOnly);
}

bool ActionModel::setFlagForContextUID(QString uid, bool flag)
{
    // The flag is bound as the text "1" or "0", and getContextFlaggedForContextUID() returns a
    // string too, so callers compare text and not a bool.
    return writeContext(*this, QStringLiteral("flagged"), uid, flag ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ActionModel::setContextTypeForContextUID(QString uid, int type)
{
    return writeContext(*this, QStringLiteral("type"), uid, QString::number(type));
}

bool ActionModel::setContextNameForContextUID(QString uid, QString name)
{
    return writeContext(*this, QStringLiteral("subject"), uid, name);
}

bool ActionModel::setContextStatusForContextUID(QString uid, int status)
{
    return writeContext(*this, QStringLiteral("status"), uid, QString::number(status));
}

bool ActionModel::setContextViewSettingsForContextUID(QString uid, int value)
{
    return writeContext(*this, QStringLiteral("viewsettings"), uid, QString::number(value));
}

bool ActionModel::setContextCommentForContextUID(QString uid, QString comment)
{
    return writeContext(*this, QStringLiteral("comment"), uid, comment);
}

// --- Context links ----------------------------------------------------------------------

QStringList ActionModel::getContextUIDListForActionUID(QString uid, QString type)
{
    // Both the context and its link must be live. The statement gives a row for each link, so with
    // "ALL" a context linked once as "R" and once as "A" comes up twice.
    QVariantList values;
    QString sql = QStringLiteral(
        "select cs.uid from aicontexts cs, aiitemcontext ic where cs.uid = ic.contextuid and (cs.deleted_flag=0 or "
        "cs.deleted_flag is null) and (ic.deleted_flag=0 or ic.deleted_flag is null) and ");
    sql += listTypeFilter(type, values);
    sql += QStringLiteral(" ic.itemuid=? order by cs.subject");
    values << uid;
    return getStringListFromSQL(sql, values);
}

QStringList ActionModel::getContextNameListForActionUID(QString uid, QString type)
{
    // Conditions and order match those of the uid list above, and the two should be changed
    // together. Contexts with equal subjects have no fixed order among themselves, so pairing both
    // lists by index is not reliable; raciTriples() reads uid and subject from the same row.
    QVariantList values;
    QString sql = QStringLiteral(
        "select cs.subject from aicontexts cs, aiitemcontext ic where cs.uid = ic.contextuid and (cs.deleted_flag=0 "
        "or cs.deleted_flag is null) and (ic.deleted_flag=0 or ic.deleted_flag is null) and ");
    sql += listTypeFilter(type, values);
    sql += QStringLiteral(" ic.itemuid=? order by cs.subject");
    values << uid;
    return getStringListFromSQL(sql, values);
}

namespace {

// The triples of one task or project; linkTable and ownerColumn come from
// the two fixed pairs of the callers.
QList<QStringList> raciTriples(QSqlDatabase db, const QString &linkTable, const QString &ownerColumn,
                               const QString &uid, const QString &type)
{
    QVariantList values;
    QString sql = QStringLiteral("select cs.uid, ic.type, cs.subject from aicontexts cs, ") + linkTable
        + QStringLiteral(" ic  where cs.uid = ic.contextuid and (cs.deleted_flag=0 or cs.deleted_flag is null) "
                         "and (ic.deleted_flag=0 or ic.deleted_flag is null)");
    // "ALL" is narrower here than in listTypeFilter(): it takes links without a type and the types
    // R, A, C and I. A link of another type shows up in the uid list but not here, unless its type
    // is asked for by name.
    if (type == QLatin1String("ALL")) {
        sql += QStringLiteral(" and (ic.type = '' or ic.type is null or ic.type ='R' or ic.type='A' or ic.type ='C' "
                              "or ic.type='I') ");
    } else if (type.isEmpty()) {
        sql += QStringLiteral(" and (ic.type = '' or ic.type is null) ");
    } else {
        sql += QStringLiteral(" and ic.type = ? ");
        values << type;
    }
    // Descending type order gives R, I, C, A, then the links with an empty type and last those
    // with null, which SQLite sorts lowest. Within a type the subject decides.
    sql += QStringLiteral(" and ic.") + ownerColumn + QStringLiteral("=? order by ic.type desc, cs.subject");
    values << uid;

    QList<QStringList> triples;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return triples;
    }
    // Positions count from 0 in the order the conditions were added: with type "R", 0 is the type
    // and 1 the owner uid; with "ALL" or an empty type, 0 is the owner uid.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    // A failure is logged and returns an empty list, which the caller can't tell from an owner
    // without links.
    if (!query.exec()) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return triples;
    }
    while (query.next())
        triples << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    return triples;
}

} // namespace

QList<QStringList> ActionModel::getContextRACIUIDListForActionUID(QString uid, QString type)
{
    return raciTriples(db, QStringLiteral("aiitemcontext"), QStringLiteral("itemuid"), uid, type);
}

QList<QStringList> ActionModel::getContextRACIUIDListForProjectUID(QString uid, QString type)
{
    xaDebug() << "ActionModel::getContextRACIUIDListForProjectUID" << uid << type;
    return raciTriples(db, QStringLiteral("aiprojectcontext"), QStringLiteral("projectuid"), uid, type);
}

QString ActionModel::getContextsForUID(QString uid, QString type)
{
    // Only the link's deleted_flag is tested here, so the name of a soft-deleted context with a
    // live link is included, unlike in the lists above.
    QVariantList values;
    QString sql = QStringLiteral(
        "select cs.subject from aicontexts cs, aiitemcontext ic where cs.uid = ic.contextuid and "
        "(ic.deleted_flag=0 or ic.deleted_flag is null) and ");
    if (type.isEmpty()) {
        sql += QStringLiteral("(ic.type = '' or ic.type is null)");
    } else {
        sql += QStringLiteral(" ic.type = ?");
        values << type;
    }
    sql += QStringLiteral(" and ic.itemuid=? order by cs.subject");
    values << uid;
    // Contexts "Home" and "Office" give "Home, Office"; without a matching link the result is an
    // empty string.
    return getStringListFromSQL(sql, values).join(QStringLiteral(", "));
}

namespace {

// Soft-deletes the live links of one context and type on one owner;
// linkTable and ownerColumn come from the two fixed pairs of the callers.
bool removeLinks(ActionModel &model, QSqlDatabase db, const QString &linkTable, const QString &ownerColumn,
                 const QString &contextuid, const QString &owneruid, const QString &type)
{
    // The owner comes first because its column is the first placeholder below; a type, if given,
    // is appended third.
    QVariantList values{owneruid, contextuid};
    // The links are read before they are changed because the change log needs the uid of each one,
    // while the update addresses the row by id.
    QString sql = QStringLiteral("select id, uid from ") + linkTable + QStringLiteral(" where ") + ownerColumn
        + QStringLiteral("=? and contextuid=? and (deleted_flag=0 or deleted_flag is null) and ");
    if (type.isEmpty()) {
        sql += QStringLiteral("(type = '' or type is null)");
    } else {
        sql += QStringLiteral("type = ?");
        values << type;
    }

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        xaDebug() << "ActionModel: query failed" << sql << query.lastError().text();
        return false;
    }
    QList<QPair<qint64, QString>> links;
    while (query.next())
        links << qMakePair(query.value(0).toLongLong(), query.value(1).toString());
    // The rows are copied and the query finished before the writes begin, so no read of the link
    // table stays open during the updates and the commit.
    query.finish();
    // Finding nothing to remove returns false, so a second removal of the same link reports false
    // as well.
    if (links.isEmpty())
        return false;

    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    const QString update = QStringLiteral("update ") + linkTable + QStringLiteral(" set deleted_flag=1 where id=?");
    // Duplicate live links of the same context, owner and type are each marked and logged. The
    // commit is reached only when all of them succeeded; the first failure returns before it.
    for (const auto &link : links) {
        if (!model.runSQLWithChangeLog(update, {link.first}, kUpdate, linkTable, link.second))
            return false;
    }
    return transaction.commit();
}

} // namespace

bool ActionModel::removeContextFromUID(QString contextuid, QString itemuid, QString type)
{
    xaDebug() << "ActionModel::removeContextFromUID" << contextuid << itemuid << type;
    // The table and the owner column belong together: aiitemcontext goes with itemuid,
    // aiprojectcontext with projectuid. Both are joined into the statements unchecked, so they
    // stay literals here.
    return removeLinks(*this, db, QStringLiteral("aiitemcontext"), QStringLiteral("itemuid"), contextuid, itemuid,
                       type);
}

bool ActionModel::removeContextFromProjectUID(QString contextuid, QString projectuid, QString type)
{
    xaDebug() << "ActionModel::removeContextFromProjectUID" << contextuid << projectuid << type;
    return removeLinks(*this, db, QStringLiteral("aiprojectcontext"), QStringLiteral("projectuid"), contextuid,
                       projectuid, type);
}
