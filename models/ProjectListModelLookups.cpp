// Read-only questions about projects, contexts, tasks and lanes by uid, on
// the model's connection. Nothing here writes.
#include "models/ProjectListModel.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The first column of every row, texts; empty uids kept out when asked.
QStringList readColumn(QSqlDatabase db, const QString &sql, const QVariantList &values, bool skipEmpty)
{
    // A failed prepare, a failed exec and a result without rows all give an empty list, so callers
    // cannot tell an error from "nothing found"; the difference shows up in the debug output
    // alone.
    QStringList list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        xaDebug() << "SQL prepare failed:" << sql << query.lastError().text();
        return list;
    }
    // Values are bound by position, so their order must match the question marks in sql from left
    // to right.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << sql << query.lastError().text();
        return list;
    }
    while (query.next()) {
        const QString value = query.value(0).toString();
        // A null column becomes empty text through toString(), so skipEmpty drops null and ''
        // alike.
        if (!skipEmpty || !value.isEmpty())
            list << value;
    }
    return list;
}

// The value of the last row's first column; empty without a row.
QString lastValue(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    // Empty values are kept here on purpose: with skipEmpty, a last row holding an empty value
    // would be passed over and an earlier row's value returned instead.
    const QStringList all = readColumn(db, sql, values, false);
    return all.isEmpty() ? QString() : all.last();
}

} // namespace

QStringList ProjectListModel::uidColumn(const QString &sql, const QVariantList &values)
{
    return readColumn(_db, sql, values, true);
}

// Combines two lookups. Without a live member row that has an accesstype the answer is empty; with
// one, but no informonprogress on the live project, it is "2"; otherwise the flag is taken from
// accesstype itself.
QString ProjectListModel::getProjectShareFlagForProjectUID(QString uid)
{
    xaDebug() << "QString ProjectListModel::getProjectShareFlagForProjectUID" << uid;
    const QString accesstype = getValueFromSQL(QStringLiteral(
        "select accesstype from aisyncmembers where accessuid=? and (deleted_flag=0 or deleted_flag is null)"),
        {uid}).toString();
    if (accesstype.isEmpty())
        return QString();
    const QString informonprogress = getValueFromSQL(QStringLiteral(
        "select informonprogress from aiprojects where uid=? and (deleted_flag=0 or deleted_flag is null)"),
        {uid}).toString();
    if (informonprogress.isEmpty())
        return QStringLiteral("2");
    // The flag is the last character of an accesstype of eight or more characters, so "00000003"
    // gives "3"; a shorter text such as "003" gives "1".
    return accesstype.size() >= 8 ? accesstype.right(1) : QStringLiteral("1");
}

// Returns publish_flag as a number for a project with an informonprogress value. -1 covers uids
// with the internal or global prefix, SQL errors, a missing row and an empty informonprogress, so
// 0 remains a real answer.
int ProjectListModel::getProjectMemberTypeForSharedProjectUID(QString uid)
{
    if (uid.startsWith(SpecialList::InternalPrefix) || uid.startsWith(SpecialList::GlobalPrefix))
        return -1;
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select informonprogress, publish_flag from aiprojects where uid=?")))
        return -1;
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "SQL failed:" << query.lastError().text();
        return -1;
    }
    QString informonprogress;
    QString publishFlag;
    // Needed because an empty informonprogress could come from a row or from no row; if several
    // rows share the uid, the last one read wins.
    bool found = false;
    while (query.next()) {
        found = true;
        informonprogress = query.value(0).toString();
        publishFlag = query.value(1).toString();
    }
    if (!found || informonprogress.isEmpty())
        return -1;
    // Text that is null, blank or not a number converts to 0, not to -1.
    return publishFlag.trimmed().toInt();
}

// Built-in lists get their translated title from the table below, which is searched before the
// database; a stored project with one of these uids would not have its own name shown.
QString ProjectListModel::getProjectNameForProjectUID(QString uid)
{
    struct Title
    {
        QLatin1String uid;
        const char *title;
    };
    // QT_TR_NOOP marks the texts for translation but leaves them as they are. The table is built
    // once, while tr() runs on each call, so a title follows the language in use at that moment.
    static const Title kTitles[] = {
        {SpecialList::Inbox, QT_TR_NOOP("Inbox")},
        {SpecialList::Completed, QT_TR_NOOP("COMPLETED")},
        {SpecialList::Trash, QT_TR_NOOP("TRASH")},
        {SpecialList::Overdue, QT_TR_NOOP("Overdue")},
        {SpecialList::Today, QT_TR_NOOP("Today")},
        {SpecialList::Tomorrow, QT_TR_NOOP("Tomorrow")},
        {SpecialList::InTwoDays, QT_TR_NOOP("+2 Days")},
        {SpecialList::ThisWeek, QT_TR_NOOP("This Week")},
        {SpecialList::NextWeek, QT_TR_NOOP("Next Week")},
        {SpecialList::ByDuration, QT_TR_NOOP("Duration")},
        {SpecialList::Flagged, QT_TR_NOOP("Flagged")},
        {SpecialList::Important, QT_TR_NOOP("Important")},
        {SpecialList::Urgent, QT_TR_NOOP("Urgent")},
        {SpecialList::UrgentAndImportant, QT_TR_NOOP("Urgent and Important")},
        {SpecialList::Priority, QT_TR_NOOP("Priority")},
        {SpecialList::Repeating, QT_TR_NOOP("Repeating")},
        {SpecialList::Someday, QT_TR_NOOP("Someday")},
        {SpecialList::Everything, QT_TR_NOOP("Everything")},
    };
    for (const Title &entry : kTitles) {
        if (uid == entry.uid)
            return tr(entry.title);
    }
    return lastValue(_db, QStringLiteral("select name from aiprojects where uid=?"), {uid});
}

namespace {

// Walks the parent links of uid in a table; true when superUID is met.
// Every row is visited once, so a circle of links ends the walk.
bool isAncestor(QSqlDatabase db, const QString &table, const QString &superUID, QString uid)
{
    // A row counts as its own ancestor here, so callers get true for equal uids without a query.
    if (superUID == uid)
        return true;
    const QString sql = table == QLatin1String("aicontexts")
        ? QStringLiteral("select super_uid from aicontexts where uid=?")
        : QStringLiteral("select super_uid from aiprojects where uid=?");
    QSet<QString> visited;
    while (!uid.isEmpty() && !visited.contains(uid)) {
        visited.insert(uid);
        const QStringList parents = readColumn(db, sql, {uid}, false);
        if (parents.isEmpty())
            return false;
        // The first row's parent alone is followed if a uid occurs twice; wouldMakeCycle, which
        // guards the moves, looks at the parents in the other rows too.
        const QString parent = parents.first();
        if (parent == superUID)
            return true;
        uid = parent;
    }
    return false;
}

} // namespace

bool ProjectListModel::isProjectUIDSuperOfProjectUID(QString superUID, QString uid)
{
    return isAncestor(_db, QStringLiteral("aiprojects"), superUID, uid);
}

bool ProjectListModel::isContextUIDSuperOfContextUID(QString superUID, QString uid)
{
    return isAncestor(_db, QStringLiteral("aicontexts"), superUID, uid);
}

// Joins the subjects of the contexts linked to a project into one text, sorted by subject: "Home"
// and "Work" give "Home, Work". An empty contextType selects links whose type is null or ''.
QString ProjectListModel::getContextsForUID(QString uid, QString contextType)
{
    QString sql = QStringLiteral(
        "select cs.subject from aicontexts cs, aiprojectcontext ic where cs.uid = ic.contextuid "
        "and (ic.deleted_flag=0 or ic.deleted_flag is null) and ");
    // The type placeholder exists in one branch only, and it stands before the project uid in the
    // SQL, so it has to be appended first.
    QVariantList values;
    if (contextType.isEmpty()) {
        sql += QStringLiteral("(ic.type = '' or ic.type is null)");
    } else {
        sql += QStringLiteral("ic.type = ?");
        values << contextType;
    }
    sql += QStringLiteral(" and ic.projectuid=? order by cs.subject");
    values << uid;
    return readColumn(_db, sql, values, false).join(QStringLiteral(", "));
}

QString ProjectListModel::getProjectUIDForActionUID(QString uid)
{
    return lastValue(_db, QStringLiteral("select aiprojects_uid from aiitems where uid=?"), {uid});
}

QStringList ProjectListModel::getUndeletedTasksForProjectUID(QString uid)
{
    return readColumn(_db, QStringLiteral(
        "select uid from aiitems where (deleted_flag=0 or deleted_flag is null) and aiprojects_uid=?"),
        {uid}, true);
}

// Uses the given connection when it is valid and the model's own otherwise. Links are returned as
// stored, with no test of whether the task is deleted.
QStringList ProjectListModel::getTasksUIDListForContextUID(QString uid, QSqlDatabase db)
{
    return readColumn(db.isValid() ? db : _db, QStringLiteral("select itemuid from aiitemcontext where contextuid=?"),
                      {uid}, true);
}

// Lists live descendants depth first, each context directly before its own children. If A holds B
// and C, and B holds D, the result for A is B, D, C. An empty uid starts at the top level, where
// super_uid is null or ''.
QStringList ProjectListModel::subcontextList(const QString &uid, QSet<QString> &seen)
{
    QStringList list;
    const QStringList children = uid.isEmpty()
        ? readColumn(_db, QStringLiteral("select uid from aicontexts where (super_uid is null or super_uid='') "
                                         "and (deleted_flag=0 or deleted_flag is null)"), {}, true)
        : readColumn(_db, QStringLiteral("select uid from aicontexts where super_uid=? "
                                         "and (deleted_flag=0 or deleted_flag is null)"), {uid}, true);
    for (const QString &child : children) {
        if (seen.contains(child))
            continue;
        // Marked before descending, so a circle of links cannot recurse for ever and a context
        // reached twice is listed once.
        seen.insert(child);
        list << child;
        list << subcontextList(child, seen);
    }
    return list;
}

QStringList ProjectListModel::getSubcontextUIDListForContextUID(QString uid)
{
    xaDebug() << "QStringList ProjectListModel::getSubcontextUIDListForContextUID" << uid;
    QSet<QString> seen;
    // The starting context is marked as seen too, so a circle leading back to it does not list it
    // among its own subcontexts.
    if (!uid.isEmpty())
        seen.insert(uid);
    return subcontextList(uid, seen);
}
