// ActionModel: read helpers for projects and contexts used by the list
// loader and the item operations (display names, sub-contexts, the contexts
// of a task and the task defaults of a project).
#include "models/ActionModel.h"

#include "core/XADebug.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs a one-column select with bound values; the value of the last row,
// or an invalid QVariant when there is none (or the statement failed).
QVariant lastValue(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "ActionModel: statement failed" << sql << query.lastError().text();
        return QVariant();
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        xaDebug() << "ActionModel: statement failed" << sql << query.lastError().text();
        return QVariant();
    }
    QVariant value;
    while (query.next())
        value = query.value(0);
    return value;
}

QStringList firstColumn(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QStringList list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "ActionModel: statement failed" << sql << query.lastError().text();
        return list;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        xaDebug() << "ActionModel: statement failed" << sql << query.lastError().text();
        return list;
    }
    while (query.next())
        list << query.value(0).toString();
    return list;
}

// A one-character code of the project's task defaults, else "0".
QString oneCharacterOrZero(const QVariant &value)
{
    const QString text = value.toString();
    return text.length() == 1 ? text : QStringLiteral("0");
}

} // namespace

QString ActionModel::getProjectNameForProjectUID(QString uid, bool shorttext)
{
    xaDebug() << "ActionModel::getProjectNameForProjectUID" << uid << (shorttext ? "true" : "false");
    struct Title
    {
        const char *uid;
        const char *title;
    };
    static const Title titles[] = {
        {"GLOBAL INBOX", QT_TR_NOOP("Inbox")},
        {"GLOBAL COMPLETED", QT_TR_NOOP("COMPLETED")},
        {"GLOBAL DELETED", QT_TR_NOOP("TRASH")},
        {"INTERNAL REVIEW OVERDUE", QT_TR_NOOP("Overdue")},
        {"INTERNAL PROJECT DASHBOARD", nullptr},
        {"INTERNAL REVIEW NEXT STEPS", QT_TR_NOOP("Next Actions")},
        {"INTERNAL REVIEW TODAY", QT_TR_NOOP("Today")},
        {"INTERNAL REVIEW TOMORROW", QT_TR_NOOP("Tomorrow")},
        {"INTERNAL REVIEW +2 DAYS", QT_TR_NOOP("+2 Days")},
        {"INTERNAL REVIEW THIS WEEK", QT_TR_NOOP("This Week")},
        {"INTERNAL REVIEW NEXT WEEK", QT_TR_NOOP("Next Week")},
        {"INTERNAL REVIEW DURATION", QT_TR_NOOP("By Duration")},
        {"INTERNAL REVIEW FLAGGED", QT_TR_NOOP("Flagged")},
        {"INTERNAL REVIEW IMPORTANT", QT_TR_NOOP("Important")},
        {"INTERNAL REVIEW URGENT", QT_TR_NOOP("Urgent")},
        {"INTERNAL REVIEW URGENT AND IMPORTANT", QT_TR_NOOP("Urgent and Important")},
        {"INTERNAL REVIEW PRIORITY", QT_TR_NOOP("By Priority")},
        {"INTERNAL REVIEW REPEATING", QT_TR_NOOP("Repeating")},
        {"INTERNAL REVIEW SOMEDAY", QT_TR_NOOP("Someday")},
        {"INTERNAL REVIEW EVERYTHING", QT_TR_NOOP("Everything")},
    };
    for (const Title &entry : titles) {
        if (uid != QLatin1String(entry.uid))
            continue;
        if (!entry.title)
            return shorttext ? tr("Dashboard") : tr("Project Dashboard");
        return tr(entry.title);
    }
    return lastValue(db, QStringLiteral("select name from aiprojects where uid=?"), {uid}).toString();
}

QString ActionModel::getContextNameForContextUID(QString uid)
{
    return lastValue(db, QStringLiteral("select subject from aicontexts where uid=?"), {uid}).toString();
}

QStringList ActionModel::getSubcontextUIDListForContextUID(QString uid, bool directOnly)
{
    xaDebug() << "ActionModel::getSubcontextUIDListForContextUID" << uid << directOnly;
    QStringList out;
    QSet<QString> seen;
    seen.insert(uid);
    _collectSubcontexts(uid, directOnly, out, seen);
    return out;
}

void ActionModel::_collectSubcontexts(const QString &uid, bool directOnly, QStringList &out, QSet<QString> &seen)
{
    const QStringList children = firstColumn(
        db,
        QStringLiteral("select uid from aicontexts where super_uid=? and (deleted_flag=0 or deleted_flag is null) "
                       "order by subject"),
        {uid});
    for (const QString &child : children) {
        // A context met again on this branch closes a cycle of parents.
        if (seen.contains(child))
            continue;
        seen.insert(child);
        out << child;
        if (!directOnly)
            _collectSubcontexts(child, false, out, seen);
    }
}

QStringList ActionModel::getContextUIDListForActionUID(QString uid, QString type)
{
    QString sql = QStringLiteral(
        "select cs.uid from aicontexts cs, aiitemcontext ic where cs.uid = ic.contextuid and (cs.deleted_flag=0 or "
        "cs.deleted_flag is null) and (ic.deleted_flag=0 or ic.deleted_flag is null) and ");
    QVariantList values;
    if (type == QLatin1String("ALL")) {
        // every link type
    } else if (type.isEmpty()) {
        sql += QStringLiteral("(ic.type = '' or ic.type is null) and");
    } else {
        sql += QStringLiteral(" ic.type = ? and");
        values << type;
    }
    sql += QStringLiteral(" ic.itemuid=? order by cs.subject");
    values << uid;
    return firstColumn(db, sql, values);
}

int ActionModel::getProjectDefaultsBehaviourForProjectUID(QString uid)
{
    xaDebug() << "ActionModel::getProjectDefaultsBehaviourForProjectUID" << uid;
    return lastValue(db, QStringLiteral("select defaults_behaviour from aiprojects where uid=?"), {uid}).toInt();
}

QString ActionModel::getDefaultTaskTypeForProjectUID(QString uid)
{
    return oneCharacterOrZero(lastValue(db, QStringLiteral("select task_type from aiprojects where uid=?"), {uid}));
}

QString ActionModel::getDefaultTaskPriorityForProjectUID(QString uid)
{
    return oneCharacterOrZero(lastValue(db, QStringLiteral("select task_priority from aiprojects where uid=?"), {uid}));
}

QString ActionModel::getDefaultTaskSecurityLevelForProjectUID(QString uid)
{
    return oneCharacterOrZero(lastValue(db, QStringLiteral("select protectionlevel from aiprojects where uid=?"), {uid}));
}
