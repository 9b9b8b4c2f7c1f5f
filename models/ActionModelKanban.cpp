// ActionModel: kanban swim lanes of a project (aikanbanstreams), the lane of
// each task (aiitems.kanban_uid; NULL or '' is the backlog), and the two
// kinds of order rows of aikanbanstreamsorting: "K" a task in a lane, "L" a
// lane in a project.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kBacklog = SpecialList::SwimLaneBacklog;
const QString kAddList = SpecialList::AddList;
const QString kLanes = QStringLiteral("aikanbanstreams");
const QString kLaneSorting = QStringLiteral("aikanbanstreamsorting");

// The backlog has two spellings: an empty uid, as read from a task without a lane, and the special
// uid that the lane list hands out. Callers may pass either.
bool isBacklog(const QString &lane)
{
    return lane.isEmpty() || lane == kBacklog;
}

// A one-digit task default as the number the task columns hold.
int taskDefaultNumber(const QString &code)
{
    // Text that is no number, the empty string included, becomes 0: "3" gives 3 and "" gives 0.
    bool ok = false;
    const int value = code.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// The columns that setSwimLaneFieldForSwimLaneUID may write. It puts the field name into the SQL
// text, so a name added here must be a real column of aikanbanstreams.
const QStringList &ActionModel::laneFields()
{
    static const QStringList fields = {QStringLiteral("name"), QStringLiteral("color")};
    return fields;
}

// The lane must exist, be outside the trash and belong to this very project. Both ways of putting
// a task into a lane ask this first; the backlog has to be let through before the call, because an
// empty lane is refused here.
bool ActionModel::_isLiveLaneOfProject(const QString &lane, const QString &projectUID)
{
    if (lane.isEmpty() || projectUID.isEmpty())
        return false;
    return getValueFromSQL(QStringLiteral("select uid from aikanbanstreams where uid=? and ASSOC_TYPE='P' "
                                          "and ASSOC_TARGET=? and (deleted_flag=0 or deleted_flag is null)"),
                           {lane, projectUID})
        .isValid();
}

// --- Reading -----------------------------------------------------------------------------

QStringList ActionModel::getSwimLaneUIDListForProjectUID(QString projectUID)
{
    xaDebug() << "ActionModel::getSwimLaneUIDListForProjectUID" << projectUID;
    QStringList lanes;
    // Built from the full lane list so that both have the same order, with the backlog first.
    for (const SwimLaneLook &lane : getSwimLanesForProjectUID(projectUID))
        lanes << lane.uid;
    return lanes;
}

QVector<ActionModel::SwimLaneLook> ActionModel::getSwimLanesForProjectUID(const QString &projectUID)
{
    xaDebug() << "ActionModel::getSwimLanesForProjectUID" << projectUID;
    QVector<SwimLaneLook> lanes;
    // The backlog has no row in aikanbanstreams, so its entry is made here. It is added before the
    // query, so a caller gets at least this lane even when the query fails.
    lanes.append({kBacklog, getSwimLaneNameForSwimLaneUID(kBacklog, true), 9});
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A lane can have several "L" rows, since each save writes one under a new uid. The subselect
    // takes the smallest, so a lane with 5 and 2 sorts at 2 and still appears once. Lanes without
    // such a row count as 999999999 and follow the sorted ones, in the order of their id.
    if (!query.prepare(QStringLiteral(
            "select kanban.uid, kanban.name, kanban.color, (select min(sorting) from aikanbanstreamsorting aso where "
            " aso.ASSOC_TYPE='L' and aso.ASSOC_TARGET=? and aso.aikanbanstreams_uid=kanban.uid) "
            "as manualOrder from aikanbanstreams kanban where (kanban.deleted_flag=0 or kanban.deleted_flag "
            "is null) and kanban.ASSOC_TYPE='P' and kanban.ASSOC_TARGET=? "
            "order by coalesce(manualOrder, 999999999) asc, kanban.id")))
        return lanes;
    // The project is bound twice: first for the order rows in the subselect, then for the lanes
    // themselves.
    query.addBindValue(projectUID);
    query.addBindValue(projectUID);
    if (!query.exec())
        return lanes;
    while (query.next())
        lanes.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString().toInt()});
    return lanes;
}

QStringList ActionModel::getItemsUIDListForSwimLaneInProject(QString swimLaneUID, QString projectUID)
{
    xaDebug() << "ActionModel::getItemsUIDListForSwimLaneInProject" << swimLaneUID << projectUID;
    // Tasks in the backlog hold NULL or '' as their lane, so the comparison below could not find
    // them by the backlog uid. The caller gets an empty list for it.
    if (isBacklog(swimLaneUID))
        return QStringList();
    // Completed and trashed tasks are included, as the query looks only at lane and project.
    return getStringListFromSQL(QStringLiteral("select uid from aiitems where kanban_uid=? and aiprojects_uid=?"),
                                {swimLaneUID, projectUID});
}

QString ActionModel::getSwimLaneUIDForTaskUID(QString uid)
{
    xaDebug() << "ActionModel::getSwimLaneUIDForTaskUID" << uid;
    if (uid.isEmpty())
        return QString();
    // An empty result stands for the backlog, and isBacklog accepts it as such.
    return getLastValueFromSQL(QStringLiteral("select kanban_uid from aiitems where uid=?"), {uid}).toString();
}

int ActionModel::getSwimLaneColorIdForSwimLaneUID(QString uid)
{
    xaDebug() << "ActionModel::getSwimLaneColorIdForSwimLaneUID" << uid;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select color from aikanbanstreams where uid=?")))
        return 9;
    query.bindValue(0, uid);
    if (!query.exec())
        return 9;
    // Tells a missing lane from one without a usable colour: an unknown uid gives 9, a row whose
    // colour is empty or no number gives 0, and a stored "4" gives 4.
    bool found = false;
    int color = 0;
    while (query.next()) {
        found = true;
        color = query.value(0).toString().toInt();
    }
    return found ? color : 9;
}

QString ActionModel::getSwimLaneNameForSwimLaneUID(QString uid, bool shorttext)
{
    xaDebug() << "ActionModel::getSwimLaneNameForSwimLaneUID" << uid << shorttext;
    // The two virtual lanes have no row to read a name from, so they get translated names.
    // `shorttext` has no effect on the result; it appears only in the debug output.
    if (isBacklog(uid))
        return tr("Backlog");
    if (uid == kAddList)
        return tr("Add List");
    return getLastValueFromSQL(QStringLiteral("select name from aikanbanstreams where uid=?"), {uid}).toString();
}

// --- Lanes -------------------------------------------------------------------------------

QString ActionModel::addNewSwimLaneForProject(QString swimLaneTitle, QString projectUID)
{
    xaDebug() << "ActionModel::addNewSwimLaneForProject" << swimLaneTitle << projectUID;
    const QString uid = XAHelper::createNewUID(QString());
    // No order row is written, so the new lane comes after the manually sorted ones until
    // saveSwimLaneSortOrderInProject gives it a place. An empty return means the insert failed.
    if (!runSQLWithChangeLog(QStringLiteral("insert into aikanbanstreams (uid, name, ASSOC_TYPE, ASSOC_TARGET) "
                                            " values (?, ?, 'P', ?)"),
                             {uid, swimLaneTitle, projectUID}, QStringLiteral("INSERT"), kLanes, uid))
        return QString();
    return uid;
}

bool ActionModel::setSwimLaneFieldForSwimLaneUID(QString uid, QString field, QString name)
{
    xaDebug() << "ActionModel::setSwimLaneFieldForSwimLaneUID" << uid << field << name;
    // A column name cannot be bound as a value and is joined into the statement below, so only the
    // names in laneFields() get past this point.
    if (!laneFields().contains(field)) {
        xaDebug() << "refused: no lane field" << field;
        return false;
    }
    // Logged and sent only when a lane row changed: the virtual lanes have
    // none, and an update of a row that does not exist must reach no peer.
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("update aikanbanstreams set ") + field + QStringLiteral("=? where uid=?")))
        return false;
    query.bindValue(0, name);
    query.bindValue(1, uid);
    if (!query.exec()) {
        xaDebug() << "ActionModel: statement failed" << query.lastError().text();
        return false;
    }
    // Qt reports -1 when the number of rows is unknown; that is treated like 0, and no change row
    // is written.
    if (query.numRowsAffected() <= 0)
        return false;
    // The change row belongs to the same transaction as the update, and the commit is reached only
    // when both have worked.
    if (!addChangeOnTableForUID(QStringLiteral("UPDATE"), kLanes, uid))
        return false;
    return transaction.commit();
}

bool ActionModel::setSwimLaneColorIdForSwimLaneUID(QString uid, int colorId)
{
    xaDebug() << "ActionModel::setSwimLaneColorIdForSwimLaneUID" << uid << colorId;
    // The number is stored as text, and the readers turn it back with toInt(). The virtual lanes
    // have no row, so the call returns false for them.
    return setSwimLaneFieldForSwimLaneUID(uid, QStringLiteral("color"), QString::number(colorId));
}

bool ActionModel::removeSwimLaneForSwimLaneUID(QString swimLaneUID)
{
    xaDebug() << "ActionModel::removeSwimLaneForSwimLaneUID" << swimLaneUID;
    // Neither virtual lane has a row to mark. An empty uid is also refused here, because isBacklog
    // covers it.
    if (isBacklog(swimLaneUID) || swimLaneUID == kAddList)
        return false;
    // Marking the lane and emptying it belong together: the commit comes only after both steps, so
    // a lane is not marked as deleted while its tasks still point at it.
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    if (!runSQLWithChangeLog(QStringLiteral("update aikanbanstreams set deleted_flag=1, deleted_dt=? where uid=?"),
                             {XAHelper::sqlDateTimeNowUTC(), swimLaneUID}, QStringLiteral("UPDATE"), kLanes,
                             swimLaneUID))
        return false;
    // Its tasks go to the backlog, so that none points at a lane no board shows.
    const QStringList tasks =
        getStringListFromSQL(QStringLiteral("select uid from aiitems where kanban_uid=?"), {swimLaneUID});
    // The uids had to be read before this update, because afterwards no task carries the lane any
    // more and the change rows could not name them. With no tasks the step is skipped and the lane
    // is still removed.
    if (!tasks.isEmpty()
        && !runSQLWithChangeLogForUIDs(QStringLiteral("update aiitems set kanban_uid = null where kanban_uid=?"),
                                       {swimLaneUID}, QStringLiteral("UPDATE"), QStringLiteral("aiitems"), tasks))
        return false;
    return transaction.commit();
}

// --- Tasks in lanes ----------------------------------------------------------------------

QString ActionModel::addTaskInSwimLane(QString swimLaneUID, QString projectUID, QString title, QString super_uid)
{
    xaDebug() << "ActionModel::addTaskInSwimLane" << swimLaneUID << projectUID << title << super_uid;
    const bool backlog = isBacklog(swimLaneUID);
    // The lane is checked before anything is written, so a deleted lane or one of another project
    // gets no task. The backlog needs no check, having no row.
    if (!backlog && !_isLiveLaneOfProject(swimLaneUID, projectUID)) {
        xaDebug() << "refused: no live lane of the project" << swimLaneUID << projectUID;
        return QString();
    }

    QString taskType = QStringLiteral("0");
    QString priority = QStringLiteral("0");
    QString protection = QStringLiteral("0");
    // For every other result the three values stay "0". The project's defaults arrive as text and
    // go through taskDefaultNumber, so one that is empty is stored as 0.
    if (getProjectDefaultsBehaviourForProjectUID(projectUID) == 2) {
        taskType = getDefaultTaskTypeForProjectUID(projectUID);
        priority = getDefaultTaskPriorityForProjectUID(projectUID);
        protection = getDefaultTaskSecurityLevelForProjectUID(projectUID);
    }

    const QString uid = XAHelper::createNewUID(QString());
    // The order must match the column list of the insert below. The literal 0 is `flagged`, so a
    // new task starts without a flag. An invalid lane cannot get this far, and the backlog is
    // stored as NULL, not as its special uid.
    const QVariantList values{uid,
                              projectUID,
                              XADBHelper::nullIfEmpty(super_uid),
                              title,
                              backlog ? QVariant(QVariant::String) : QVariant(swimLaneUID),
                              taskDefaultNumber(taskType),
                              0,
                              taskDefaultNumber(priority),
                              taskDefaultNumber(protection),
                              XAHelper::sqlDateTimeNowUTC()};
    if (!runSQLWithChangeLog(QStringLiteral("insert into aiitems (uid, aiprojects_uid, super_uid, name, kanban_uid, "
                                            "task_type, flagged, priority, protectionlevel, created_dt) "
                                            " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             values, QStringLiteral("INSERT"), QStringLiteral("aiitems"), uid))
        return QString();
    return uid;
}

bool ActionModel::setSwimLaneForTaskUID(QString swimLaneUID, QString taskUID)
{
    xaDebug() << "ActionModel::setSwimLaneForTaskUID" << swimLaneUID << taskUID;
    const bool backlog = isBacklog(swimLaneUID);
    // The lane is checked against the project the task is stored in. A task without a project can
    // therefore only go to the backlog, as _isLiveLaneOfProject refuses an empty project.
    if (!backlog && !_isLiveLaneOfProject(swimLaneUID, getProjectUIDForActionUID(taskUID))) {
        xaDebug() << "refused: no live lane of the task's project" << swimLaneUID << taskUID;
        return false;
    }
    // Only the lane changes: the task keeps its project, and its order rows are not touched here.
    return runSQLWithChangeLog(QStringLiteral("update aiitems set kanban_uid=? where uid=?"),
                               {backlog ? QVariant(QVariant::String) : QVariant(swimLaneUID), taskUID},
                               QStringLiteral("UPDATE"), QStringLiteral("aiitems"), taskUID);
}

// --- Order rows --------------------------------------------------------------------------

namespace {

// Shared by the "K" and "L" rows. The two methods below must bind their values in exactly this
// column order.
const QString kInsertLaneOrderRow = QStringLiteral(
    "insert or replace into aikanbanstreamsorting(uid, ASSOC_TYPE, aikanbanstreams_uid, aikanbanstreams_super_uid, "
    "ASSOC_TARGET, sorting) values (?, ?, ?, ?, ?, ?)");

} // namespace

// Writes a "K" row: ASSOC_TARGET holds the task's uid, which removeManualSortingForSwimLane later
// uses to find the project of a backlog card.
bool ActionModel::saveManualSortOrderInSwimLane(QString aikanbanstreams_uid, QString aikanbanstreams_super_uid,
                                                QString uid, int sorting)
{
    xaDebug() << "ActionModel::saveManualSortOrderInSwimLane" << aikanbanstreams_uid << aikanbanstreams_super_uid << uid
              << sorting;
    const QString rowUID = XAHelper::createNewUID(QString());
    // A null QString would be bound as SQL NULL, so a missing super uid is turned into an empty
    // string first.
    return runSQLWithChangeLog(kInsertLaneOrderRow,
                               {rowUID, QStringLiteral("K"), aikanbanstreams_uid,
                                aikanbanstreams_super_uid.isNull() ? QString(QLatin1String("")) : aikanbanstreams_super_uid,
                                uid, sorting},
                               QStringLiteral("INSERT"), kLaneSorting, rowUID);
}

// Writes an "L" row: here `uid` is the project and goes into ASSOC_TARGET, where
// getSwimLanesForProjectUID looks for it. Lower `sorting` values come first on the board.
bool ActionModel::saveSwimLaneSortOrderInProject(QString aikanbanstreams_uid, QString aikanbanstreams_super_uid,
                                                 QString uid, int sorting)
{
    xaDebug() << "ActionModel::saveSwimLaneSortOrderInProject" << aikanbanstreams_uid << aikanbanstreams_super_uid << uid
              << sorting;
    const QString rowUID = XAHelper::createNewUID(QString());
    return runSQLWithChangeLog(kInsertLaneOrderRow,
                               {rowUID, QStringLiteral("L"), aikanbanstreams_uid,
                                aikanbanstreams_super_uid.isNull() ? QString(QLatin1String("")) : aikanbanstreams_super_uid,
                                uid, sorting},
                               QStringLiteral("INSERT"), kLaneSorting, rowUID);
}

bool ActionModel::removeManualSortingForSwimLane(QString swimLaneUID, QString projectUID)
{
    xaDebug() << "ActionModel::removeManualSortingForSwimLane" << swimLaneUID << projectUID;
    // A stored lane belongs to one project, so its uid alone picks the rows and projectUID is not
    // used.
    if (!isBacklog(swimLaneUID)) {
        return _deleteOrderRows(kLaneSorting,
                                QStringLiteral("select uid from aikanbanstreamsorting where ASSOC_TYPE='K' "
                                               "and aikanbanstreams_uid=? "),
                                {swimLaneUID});
    }
    // The backlog uid is the same in every project: only the card rows of
    // this project's tasks belong to its backlog.
    const QString project = projectUID.isEmpty() ? _selectedProjectUID : projectUID;
    // An empty projectUID falls back to the selected project. If that is empty too, nothing is
    // deleted, since the rows could not be told from those of other projects' backlogs.
    if (project.isEmpty()) {
        xaDebug() << "refused: the backlog's project is not known";
        return false;
    }
    // Backlog cards may have been saved under the special uid or under '', so both are matched.
    // The subselect then keeps only cards whose task is in this project.
    return _deleteOrderRows(kLaneSorting,
                            QStringLiteral("select uid from aikanbanstreamsorting where ASSOC_TYPE='K' "
                                           "and (aikanbanstreams_uid=? or aikanbanstreams_uid='') "
                                           "and ASSOC_TARGET in (select uid from aiitems where aiprojects_uid=?)"),
                            {kBacklog, project});
}

// Only the order of the lanes is dropped; the "K" rows stay, so cards keep their order. Lanes then
// fall back to the order of their id.
bool ActionModel::removeManualSortingForSwimLanesInProject(QString projectUID)
{
    xaDebug() << "ActionModel::removeManualSortingForSwimLanesInProject" << projectUID;
    return _deleteOrderRows(kLaneSorting,
                            QStringLiteral("select uid from aikanbanstreamsorting where ASSOC_TYPE='L' "
                                           "and ASSOC_TARGET=? "),
                            {projectUID});
}

bool ActionModel::removeManualSortingForAllSwimLanes()
{
    xaDebug() << "ActionModel::removeManualSortingForAllSwimLanes";
    // With no condition on ASSOC_TYPE this takes the card order as well as the lane order, in
    // every project.
    return _deleteOrderRows(kLaneSorting, QStringLiteral("select uid from aikanbanstreamsorting"), {});
}

bool ActionModel::removeManualSortingForAll()
{
    xaDebug() << "ActionModel::removeManualSortingForAll";
    // The outer transaction joins the two deletions: if the first fails the second is not tried,
    // and the commit is reached only when both succeed.
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    if (!removeManualSortingForAllItems() || !removeManualSortingForAllSwimLanes())
        return false;
    return transaction.commit();
}
