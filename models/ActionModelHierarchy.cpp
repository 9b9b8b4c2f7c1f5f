// ActionModel: questions about one stored task by its uid (parents,
// ancestors, subtasks, single fields), read straight from aiitems.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>


// --- Field getters ---------------------------------------------------------------------

QString ActionModel::getItemNameForItemUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select name from aiitems where uid=?"), {uid}).toString();
}

// The project is read from the stored row, so a caller need not know it: setSwimLaneForTaskUID
// checks a lane against this value before it moves a task.
QString ActionModel::getProjectUIDForActionUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select aiprojects_uid from aiitems where uid=?"), {uid}).toString();
}

// One step up the tree. supertaskListForUID repeats this call and takes an empty result as the top
// of the chain.
QString ActionModel::getSuperUIDForActionUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select super_uid from aiitems where uid=?"), {uid}).toString();
}

QString ActionModel::getCreationDateForItemUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select created_dt from aiitems where uid=?"), {uid}).toString();
}

QString ActionModel::getReviewDateForItemUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select review_dt from aiitems where uid=?"), {uid}).toString();
}

// The due date is the column end_dt, the one convertUIDToProject copies into the new project's
// end_dt.
QString ActionModel::getDueDateForItemUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select end_dt from aiitems where uid=?"), {uid}).toString();
}

QString ActionModel::getDurationForItemUID(QString uid)
{
    return getLastValueFromSQL(QStringLiteral("select duration from aiitems where uid=?"), {uid}).toString();
}

QString ActionModel::getItemHTMLCommentForItemUID(QString uid)
{
    QString result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed prepare or exec gives the same empty string as a task without a comment, so a
    // caller cannot tell these cases apart.
    if (!query.prepare(QStringLiteral("select comment, delegatedto from aiitems where uid=?")))
        return result;
    query.addBindValue(uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: comment query failed" << query.lastError().text();
        return result;
    }
    while (query.next()) {
        const QString comment = query.value(0).toString();
        // A non-zero delegatedto marks a comment that is HTML already. A
        // plain one keeps its runs of spaces, indents and tabs in HTML.
        if (query.value(1).toInt() != 0)
            result = comment;
        else if (!comment.isEmpty())
            result = QStringLiteral("<p style=\"white-space:pre-wrap;\">") + XADBHelper::textToHTML(comment)
                + QStringLiteral("</p>");
        else
            result.clear();
    }
    return result;
}

// --- Subtask tests ------------------------------------------------------------------------

bool ActionModel::hasSubtasks(QString uid)
{
    // Children are not filtered by state: a completed or trashed one counts too.
    // convertUIDToProject asks this first to decide whether there is anything to walk.
    return XADBHelper::anyNonEmptyValue(db, QStringLiteral("select uid from aiitems where super_uid=?"), uid);
}

bool ActionModel::hasOpenSubtasks(QString uid)
{
    return XADBHelper::anyNonEmptyValue(db,
                          QStringLiteral("select uid from aiitems where ") + XATaskState::open() + QStringLiteral(" and ")
                              + XATaskState::live() + QStringLiteral(" and super_uid=?"),
                          uid);
}

// Completion plays no part here, unlike in hasOpenSubtasks: a completed child outside the trash
// still counts. Null is accepted beside 0 because undeleteItem writes null.
bool ActionModel::hasUndeletedSubtasks(QString uid)
{
    return XADBHelper::anyNonEmptyValue(db,
                          QStringLiteral("select uid from aiitems where (deleted_flag=0 or deleted_flag is null) and "
                                         "super_uid=?"),
                          uid);
}

// --- Walks ---------------------------------------------------------------------------------

namespace {

// Depth first below uid. `path` holds the uids of the branch walked so far:
// a child already on it closes a parent cycle and is not followed again.
void collectSubtasks(ActionModel *model, const QString &uid, const QString &projectuid, QSet<QString> &path,
                     QStringList &out)
{
    QString sql;
    QVariantList values;
    // For the section header the first level is chosen by project instead of by parent; the levels
    // below it use the other branch again.
    if (uid == SpecialList::SectionHeader) {
        sql = QStringLiteral("select uid from aiitems where aiprojects_uid=?");
        values << projectuid;
    } else {
        sql = QStringLiteral("select uid from aiitems where super_uid=?");
        values << uid;
        // An empty projectuid means no limit, which is how convertUIDToProject finds subtasks in
        // any project. With a project given, a child outside it is skipped together with its whole
        // branch, since the walk goes down only through children it found.
        if (!projectuid.isEmpty()) {
            sql += QStringLiteral(" and aiprojects_uid=?");
            values << projectuid;
        }
    }
    const QStringList children = model->getStringListFromSQL(sql, values);
    QStringList mine;
    for (const QString &child : children) {
        // `mine` drops a uid returned twice among these siblings, `path` one that is an ancestor.
        // With A under B and B under A, a walk from A lists B, then meets A on the path and stops,
        // giving just B.
        if (child.isEmpty() || mine.contains(child) || path.contains(child))
            continue;
        mine << child;
        out << child;
        path.insert(child);
        collectSubtasks(model, child, projectuid, path, out);
        // The uid leaves the path once its branch is done, so the path holds ancestors only and
        // not every uid seen.
        path.remove(child);
    }
}

} // namespace

// The list has each parent before its own subtasks: if A has B and D, and B has C, the result is
// B, C, D when the query returns B first. The starting uid goes on the path but not into the list.
QStringList ActionModel::getSubtasksUIDListForTaskUID(QString uid, QString projectuid)
{
    QStringList out;
    QSet<QString> path;
    path.insert(uid);
    collectSubtasks(this, uid, projectuid, path, out);
    return out;
}

// Nearest parent first, whatever the state of the parents. The check against the list ends a
// cycle: if A and B are each other's parent, a start at A gives B, A and then stops, so the
// starting uid can appear in its own list.
QStringList ActionModel::supertaskListForUID(QString uid)
{
    QStringList list;
    QString current = uid;
    for (;;) {
        const QString parent = getSuperUIDForActionUID(current);
        if (parent.isEmpty() || list.contains(parent))
            break;
        list << parent;
        current = parent;
    }
    return list;
}

bool ActionModel::hasClosedSupertasks(QString uid)
{
    return !supertaskListForUID(uid).isEmpty();
}

// Climbs from dropTargetUID towards the top and looks for dropUID. A uid counts as above itself.
// With C under B under A, asking for A and C reads B, then A, and answers true.
bool ActionModel::isUIDSuperOfUID(QString dropUID, QString dropTargetUID)
{
    if (dropUID == dropTargetUID)
        return true;
    QSet<QString> visited;
    QString target = dropTargetUID;
    for (;;) {
        // A chain that comes back to a uid already climbed never meets dropUID.
        if (visited.contains(target))
            return false;
        visited.insert(target);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select super_uid from aiitems where ") + XATaskState::open()
                           + QStringLiteral(" and ") + XATaskState::live() + QStringLiteral(" and uid=?")))
            return false;
        query.addBindValue(target);
        // No row means the task climbed to is not stored or fails the open or live condition. The
        // climb ends there, so a parent beyond such a task is not found.
        if (!query.exec() || !query.next())
            return false;
        const QString super = query.value(0).toString();
        if (super == dropUID)
            return true;
        if (super.isEmpty())
            return false;
        target = super;
    }
}

QStringList ActionModel::superUIDList()
{
    QStringList list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select super_uid from aiitems where ") + XATaskState::open()
                    + QStringLiteral(" and ") + XATaskState::live()))
        return list;
    if (query.next())
        list << query.value(0).toString();
    return list;
}
