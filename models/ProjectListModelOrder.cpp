// Re-parenting of projects and contexts, moving one task into a project or
// special list, and the library's own manual order (library order rows in
// aiitemsorting: "PSORT <project uid>" and "CSORT <context uid>").
//
// A new parent must be a live row of the same table, or the top level
// ("INTERNAL PROJECTS", "INTERNAL CONTEXTS", the empty text); a parent in
// the moved row's own subtree is refused, and so is a move that would put a
// joined shared project into the project tree (as a parent or a child). The
// subtree test walks the new parent's ancestors, deleted ones included, and
// ends on a circle of links.
#include "models/ProjectListModel.h"
#include "core/SpecialList.h"

#include "core/XAClock.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// These names choose the SQL in the helpers below and are also handed to the change log as the
// table name. The helpers compare with kContexts and treat any other value as the project table.
const QString kProjects = QStringLiteral("aiprojects");
const QString kContexts = QStringLiteral("aicontexts");

} // namespace

// A project moved under a joined shared project would vanish from the
// library, which lists that project alone.
bool ProjectListModel::isJoinedSharedProject(QSqlDatabase db, const QString &uid)
{
    // The empty uid means top level, which is never a shared project, so it is answered without a
    // query.
    return !uid.isEmpty()
           && XADBHelper::anyNonEmptyValue(db, QStringLiteral("select informonprogress from aiprojects where uid=?"),
                                           uid);
}

// Tells whether uid may serve as a parent: a row that is not flagged as deleted. For projects,
// uids starting with GLOBAL are ruled out as well, so nothing can be moved under them.
bool ProjectListModel::isLiveRow(const QString &table, const QString &uid)
{
    const QString sql = table == kContexts
        ? QStringLiteral("select count(*) from aicontexts where uid=? and (deleted_flag=0 or deleted_flag is null)")
        : QStringLiteral("select count(*) from aiprojects where uid=? and uid not like 'GLOBAL%' "
                         "and (deleted_flag=0 or deleted_flag is null)");
    return getValueFromSQL(sql, {uid}).toInt() > 0;
}

// Climbs from the new parent towards the top level and reports true when it meets the moved row.
// With P3 under P2 and P2 under P1, moving P1 below P3 visits P3, P2, P1 and is refused; moving P3
// below P1 visits P1, finds no parent and is allowed.
bool ProjectListModel::wouldMakeCycle(const QString &table, const QString &movedUID, const QString &newParentUID)
{
    const QString sql = table == kContexts ? QStringLiteral("select super_uid from aicontexts where uid=?")
                                           : QStringLiteral("select super_uid from aiprojects where uid=?");
    QSet<QString> visited;
    QString current = newParentUID;
    while (!current.isEmpty()) {
        if (current == movedUID)
            return true;
        if (visited.contains(current))
            return false; // a circle that does not pass the moved row
        visited.insert(current);
        QSqlQuery query(_db);
        query.setForwardOnly(true);
        // A query that fails to prepare or run counts as a cycle: the ancestors are then unknown,
        // and refusing the move keeps the tree as it is.
        if (!query.prepare(sql))
            return true;
        query.addBindValue(current);
        if (!query.exec())
            return true;
        // Every row of that uid counts: any of them may be followed.
        QStringList parents;
        while (query.next())
            parents << query.value(0).toString();
        // The chain ends at a uid with no row, so the moved row cannot lie above it.
        if (parents.isEmpty())
            return false;
        for (int i = 1; i < parents.size(); ++i) {
            if (!parents.at(i).isEmpty() && !visited.contains(parents.at(i))
                && wouldMakeCycle(table, movedUID, parents.at(i)))
                return true;
        }
        current = parents.first();
    }
    return false;
}

// Stores the new parent together with a change log entry for the row. It does not examine the
// parent, so callers must first have run the live-row, cycle and shared-project tests. An empty
// parentUID stands for the top level.
bool ProjectListModel::writeParent(const QString &table, const QString &uid, const QString &parentUID)
{
    const QString sql = table == kContexts ? QStringLiteral("update aicontexts set super_uid=? where uid=?")
                                           : QStringLiteral("update aiprojects set super_uid=? where uid=?");
    // The first bound value is the new parent and the second the row to change, as in the SQL; the
    // later uid argument names the row for the change log.
    return XADBHelper::runSQLWithChangeLogOnDatabase(
        _db, sql, {XADBHelper::nullIfEmpty(parentUID), uid},
        QStringLiteral("UPDATE"), table, uid, _cloudDispatcher);
}

// Reloads just the half of the library that the move concerned; the flag is true for projects and
// false for contexts.
void ProjectListModel::rebuildAfterMove(bool projects)
{
    if (projects)
        reloadProjects();
    else
        reloadContexts();
}

// Handles a drop in the library. A drop on nothing, on the projects heading or on the project
// itself moves it to the top level. A refused drop still reloads the list, while a failed write
// returns without a reload.
bool ProjectListModel::moveAIProjectUIDToAIProjectUID(QString droptargetUID, QString projectuid)
{
    xaDebug() << "bool ProjectListModel::moveAIProjectUIDToAIProjectUID" << droptargetUID << projectuid;
    const bool topLevel =
        droptargetUID.isEmpty() || droptargetUID == SpecialList::Projects || droptargetUID == projectuid;
    // The tests apply to a real parent only, so a joined shared project can still be put at the
    // top level. Both ends are checked, since such a project may be neither parent nor child in
    // the tree. The live-row test comes first and spares the ancestor walk when the target is
    // missing or deleted.
    if (!topLevel
        && (!isLiveRow(kProjects, droptargetUID) || wouldMakeCycle(kProjects, projectuid, droptargetUID)
            || isJoinedSharedProject(_db, droptargetUID) || isJoinedSharedProject(_db, projectuid))) {
        rebuildAfterMove(true);
        return false;
    }
    if (!writeParent(kProjects, projectuid, topLevel ? QString() : droptargetUID))
        return false;
    rebuildAfterMove(true);
    return true;
}

// Works like the project drop, with the contexts heading as the top level; the shared-project
// tests have no counterpart for contexts.
bool ProjectListModel::moveAIContextUIDToAIContextUID(QString droptargetUID, QString contextuid)
{
    xaDebug() << "bool ProjectListModel::moveAIContextUIDToAIContextUID" << droptargetUID << contextuid;
    const bool topLevel =
        droptargetUID.isEmpty() || droptargetUID == SpecialList::Contexts || droptargetUID == contextuid;
    if (!topLevel && (!isLiveRow(kContexts, droptargetUID) || wouldMakeCycle(kContexts, contextuid, droptargetUID))) {
        rebuildAfterMove(false);
        return false;
    }
    if (!writeParent(kContexts, contextuid, topLevel ? QString() : droptargetUID))
        return false;
    rebuildAfterMove(false);
    return true;
}

// Gives the target the same parent as the source, making the two siblings: if the source lies
// under P, the target moves under P as well. An empty source, or one without a parent, sends the
// target to the top level.
bool ProjectListModel::transferAIProjectSuperUID(QString targetProjectUID, QString sourceProjectUID)
{
    xaDebug() << "bool ProjectListModel::transferAIProjectSuperUID" << targetProjectUID << sourceProjectUID;
    if (targetProjectUID.isEmpty())
        return false;
    const QString parentUID = sourceProjectUID.isEmpty()
        ? QString()
        : getValueFromSQL(QStringLiteral("select super_uid from aiprojects where uid=?"), {sourceProjectUID}).toString();
    // The parent comes from a stored row, yet it may be deleted, or lie within the target's own
    // subtree when the source does, so it passes the same tests as a dropped-on parent.
    if (!parentUID.isEmpty()
        && (!isLiveRow(kProjects, parentUID) || wouldMakeCycle(kProjects, targetProjectUID, parentUID)
            || isJoinedSharedProject(_db, parentUID) || isJoinedSharedProject(_db, targetProjectUID))) {
        rebuildAfterMove(true);
        return false;
    }
    const bool written = writeParent(kProjects, targetProjectUID, parentUID);
    // Reloads whether or not the write succeeded; the return value carries the result.
    rebuildAfterMove(true);
    return written;
}

// The context counterpart: the target takes over the source's super_uid, after the live-row and
// cycle tests.
bool ProjectListModel::transferAIContextSuperUID(QString targetContextUID, QString sourceContextUID)
{
    xaDebug() << "bool ProjectListModel::transferAIContextSuperUID" << targetContextUID << sourceContextUID;
    if (targetContextUID.isEmpty())
        return false;
    const QString parentUID = sourceContextUID.isEmpty()
        ? QString()
        : getValueFromSQL(QStringLiteral("select super_uid from aicontexts where uid=?"), {sourceContextUID}).toString();
    if (!parentUID.isEmpty()
        && (!isLiveRow(kContexts, parentUID) || wouldMakeCycle(kContexts, targetContextUID, parentUID))) {
        rebuildAfterMove(false);
        return false;
    }
    const bool written = writeParent(kContexts, targetContextUID, parentUID);
    rebuildAfterMove(false);
    return written;
}

// Unlike the drop variant, naming the project as its own parent is refused here instead of meaning
// the top level, and a refusal returns without reloading the list.
bool ProjectListModel::moveAIProjectToAIProject(const QModelIndex &unused, QString unused2, QString projectuid,
                                                QString parentuid)
{
    Q_UNUSED(unused)
    Q_UNUSED(unused2)
    xaDebug() << "bool ProjectListModel::moveAIProjectToAIProject" << projectuid << parentuid;
    if (parentuid == projectuid)
        return false;
    const bool topLevel = parentuid.isEmpty() || parentuid == SpecialList::Projects;
    if (!topLevel
        && (!isLiveRow(kProjects, parentuid) || wouldMakeCycle(kProjects, projectuid, parentuid)
            || isJoinedSharedProject(_db, parentuid) || isJoinedSharedProject(_db, projectuid)))
        return false;
    if (!writeParent(kProjects, projectuid, topLevel ? QString() : parentuid))
        return false;
    rebuildAfterMove(true);
    return true;
}

// Follows the same rules as moveAIProjectToAIProject, on the context table and without the
// shared-project tests.
bool ProjectListModel::moveAIContextToAIContext(const QModelIndex &unused, QString unused2, QString contextuid,
                                                QString parentuid)
{
    Q_UNUSED(unused)
    Q_UNUSED(unused2)
    xaDebug() << "bool ProjectListModel::moveAIContextToAIContext" << contextuid << parentuid;
    if (parentuid == contextuid)
        return false;
    const bool topLevel = parentuid.isEmpty() || parentuid == SpecialList::Contexts;
    if (!topLevel && (!isLiveRow(kContexts, parentuid) || wouldMakeCycle(kContexts, contextuid, parentuid)))
        return false;
    if (!writeParent(kContexts, contextuid, topLevel ? QString() : parentuid))
        return false;
    rebuildAfterMove(false);
    return true;
}

// Moves one task by changing a column that depends on the target. Trash sets deleted_flag,
// Completed stamps completed_dt, and in both cases aiprojects_uid stays as it was; any other
// target is written to aiprojects_uid. resetDeletedAndCompleted matters in that last case only.
bool ProjectListModel::moveAIItemToAIProject(QString uid, QString targetuid, bool clearSuperUID,
                                             bool resetDeletedAndCompleted, bool copyInformOnProgress)
{
    xaDebug() << "bool ProjectListModel::moveAIItemToAIProject" << uid << targetuid << clearSuperUID
              << resetDeletedAndCompleted << copyInformOnProgress;
    // Holds no placeholder, so adding it or leaving it out does not shift the bound values.
    const QString parentFragment = clearSuperUID ? QStringLiteral(", super_uid = null") : QString();
    QString sql;
    QVariantList values;
    if (targetuid == SpecialList::Trash) {
        sql = QStringLiteral("update aiitems set deleted_flag=1") + parentFragment + QStringLiteral(" where uid=?");
    } else if (targetuid == SpecialList::Completed) {
        sql = QStringLiteral("update aiitems set completed_dt=?") + parentFragment + QStringLiteral(" where uid=?");
        // The completion time is taken in UTC.
        values << XAHelper::qDateTimeToSQLDate(XAClock::nowUtc());
    } else {
        // A project that is not stored would leave the task in no list.
        if (!getValueFromSQL(QStringLiteral("select uid from aiprojects where uid=?"), {targetuid}).isValid()) {
            xaDebug() << "refused: no such project" << targetuid;
            return false;
        }
        sql = QStringLiteral("update aiitems set aiprojects_uid=?")
            + (resetDeletedAndCompleted ? QStringLiteral(", deleted_flag=null, completed_dt=null") : QString())
            + parentFragment + QStringLiteral(" where uid=?");
        values << targetuid;
    }
    // The task uid is bound last in all three statements, since "where uid=?" closes each of them.
    values << uid;

    // The task update, the copied share value and the change log entry belong together: commit is
    // reached only after each of them has succeeded.
    XADBTransaction transaction(_db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(_db);
    bool done = query.prepare(sql);
    if (done) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        done = query.exec();
    }
    if (!done) {
        xaDebug() << "DB:" << query.lastError().text();
        return false;
    }
    // An update that matches no row is not an SQL error, so the count is what reveals an unknown
    // uid. Stopping here avoids a change log entry for a task that does not exist.
    if (query.numRowsAffected() <= 0) {
        xaDebug() << "no task with uid" << uid;
        return false;
    }
    // Brings the task's informonprogress in line with the project it now belongs to.
    if (copyInformOnProgress) {
        const QString share = getValueFromSQL(QStringLiteral("select informonprogress from aiprojects where uid=?"),
                                              {targetuid}).toString();
        if (!runCommand(QStringLiteral("update aiitems set informonprogress=? where uid=?"), {share, uid}))
            return false;
    }
    // Logged after both updates, so a single entry covers the move and the copied share value.
    if (!addChangeOnTableForUID(QStringLiteral("UPDATE"), QStringLiteral("aiitems"), uid))
        return false;
    return transaction.commit();
}

// --- The library's manual order ------------------------------------------------

void ProjectListModel::removeSortOrder(const QString &prefix)
{
    // The uids are collected before anything is deleted, because each row is removed and logged
    // under its own uid. The inner block ends the select first, so it is not still reading
    // aiitemsorting while rows are deleted from it.
    QStringList uids;
    {
        QSqlQuery query(_db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select uid from aiitemsorting where aiprojects_uid like ?")))
            return;
        // Matches by beginning: "PSORT" becomes "PSORT%" and finds "PSORT p1", while rows starting
        // with "CSORT" stay.
        query.addBindValue(prefix + QStringLiteral("%"));
        if (!query.exec()) {
            xaDebug() << "SQL failed:" << query.lastError().text();
            return;
        }
        while (query.next()) {
            const QString uid = query.value(0).toString();
            if (!uid.isEmpty())
                uids << uid;
        }
    }
    // One transaction spans the whole batch of deletes.
    XADBTransaction transaction(_db);
    for (const QString &uid : uids) {
        // A row that cannot be removed is left with its own change undone.
        XADBHelper::runSQLWithChangeLogOnDatabase(_db, QStringLiteral("delete from aiitemsorting where uid=?"), {uid},
                                                  QStringLiteral("DELETE"), QStringLiteral("aiitemsorting"), uid,
                                                  _cloudDispatcher);
    }
    transaction.commit();
}

// Stores one position as a row whose aiprojects_uid is the prefix, a space and the uid: "PSORT",
// "p1" and 3 give "PSORT p1" with sorting 3. That form must stay in step with the prefix search in
// removeSortOrder.
void ProjectListModel::saveSortOrder(const QString &prefix, const QString &uid, int sorting)
{
    // Each call creates a new row uid and does not look for an earlier position of the same
    // project or context; clearing old rows is the job of the remove methods.
    const QString rowUID = XAHelper::createNewUID(QString());
    XADBHelper::runSQLWithChangeLogOnDatabase(
        _db, QStringLiteral("insert or replace into aiitemsorting(uid, aiprojects_uid, sorting) values (?, ?, ?)"),
        {rowUID, prefix + QStringLiteral(" ") + uid, sorting}, QStringLiteral("INSERT"),
        QStringLiteral("aiitemsorting"), rowUID, _cloudDispatcher);
}

// Clears the saved positions of projects and leaves those of contexts alone; the list is not
// reloaded.
void ProjectListModel::removeProjectSortOrder()
{
    xaDebug() << "void ProjectListModel::removeProjectSortOrder";
    removeSortOrder(QStringLiteral("PSORT"));
}

void ProjectListModel::saveProjectSortOrder(QString aiprojects_uid, int sorting)
{
    xaDebug() << "void ProjectListModel::saveProjectSortOrder" << aiprojects_uid << sorting;
    saveSortOrder(QStringLiteral("PSORT"), aiprojects_uid, sorting);
}

void ProjectListModel::removeContextSortOrder()
{
    xaDebug() << "void ProjectListModel::removeContextSortOrder";
    removeSortOrder(QStringLiteral("CSORT"));
}

// Context positions share the table with project positions, and the CSORT prefix is what keeps the
// two apart.
void ProjectListModel::saveContextSortOrder(QString aicontexts_uid, int sorting)
{
    xaDebug() << "void ProjectListModel::saveContextSortOrder" << aicontexts_uid << sorting;
    saveSortOrder(QStringLiteral("CSORT"), aicontexts_uid, sorting);
}
