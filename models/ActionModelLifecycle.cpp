// ActionModel: the state of one task (open or completed, in the trash or
// not), moves between projects, the conversion of a task into a project,
// and taking rows out of the loaded tree.
//
// Every state change is one update with its "UPDATE" change rows in one
// transaction; the rows are written only when the update ran.
#include "models/ActionModel.h"
#include "core/SpecialList.h"

#include "core/ActionItem.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBHelper.h"
#include "store/XADBTransaction.h"
#include "store/XATaskState.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kUpdate = QStringLiteral("UPDATE");
const QString kItems = QStringLiteral("aiitems");

} // namespace

// --- Trash and completion ------------------------------------------------------------

void ActionModel::checkAndMarkAsDeleted(QString uid)
{
    xaDebug() << "ActionModel::checkAndMarkAsDeleted" << uid;
    _markAsDeleted(uid);
}

bool ActionModel::_markAsDeleted(const QString &uid)
{
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // A task in the trash already, a section row or no task: nothing to write.
    if (!getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and ") + XATaskState::live(), {uid})
             .isValid())
        return true;
    return _runTaskUpdate(QStringLiteral("update aiitems set deleted_flag=1, deleted_dt=? where uid=?"),
                          {XAHelper::sqlDateTimeNowUTC(), uid}, uid)
        && transaction.commit();
}

void ActionModel::undeleteItem(QString uid)
{
    xaDebug() << "ActionModel::undeleteItem" << uid;
    runSQLWithChangeLog(QStringLiteral("update aiitems set deleted_flag = null, deleted_dt=null where uid=?"), {uid},
                        kUpdate, kItems, uid);
}

void ActionModel::checkAndMarkAsCompleted(QString uid)
{
    xaDebug() << "ActionModel::checkAndMarkAsCompleted" << uid;
    XADBTransaction transaction(db);
    if (!getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and ") + XATaskState::open(), {uid})
             .isValid())
        return;
    if (runSQLWithChangeLog(QStringLiteral("update aiitems set completed_dt=? where uid=?"),
                            {XAHelper::sqlDateTimeNowUTC(), uid}, kUpdate, kItems, uid))
        transaction.commit();
}

void ActionModel::completeItem(QString uid, QString completionDate)
{
    xaDebug() << "ActionModel::completeItem" << uid << completionDate;
    const QString when = completionDate.isEmpty() ? XAHelper::sqlDateTimeNowUTC() : completionDate;
    // A task that is no longer stored (purged since an undo record named
    // it) gets no change rows: peers would hear of a change that is none.
    _runTaskUpdate(QStringLiteral("update aiitems set completed_dt = ? where uid=?"), {when, uid}, uid);
}

bool ActionModel::uncompleteItem(QString uid)
{
    xaDebug() << "ActionModel::uncompleteItem" << uid;
    XADBTransaction transaction(db);
    // An open task stays as it is.
    if (getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and ") + XATaskState::open(), {uid})
            .isValid())
        return false;
    // A task that is not stored gets no change rows.
    if (!_runTaskUpdate(QStringLiteral("update aiitems set completed_dt = null where uid=?"), {uid}, uid))
        return false;
    return transaction.commit();
}

// --- Moves ------------------------------------------------------------------------------

bool ActionModel::moveAIItemToAIProject(QString rowuid, QString projectuid)
{
    xaDebug() << "ActionModel::moveAIItemToAIProject" << rowuid << projectuid;
    if (projectuid == SpecialList::Trash)
        return _runTaskUpdate(QStringLiteral("update aiitems set deleted_flag=1 where uid=?"), {rowuid}, rowuid);
    if (projectuid == SpecialList::Completed)
        return _runTaskUpdate(QStringLiteral("update aiitems set completed_dt=? where uid=?"),
                              {XAHelper::sqlDateTimeNowUTC(), rowuid}, rowuid);
    // A project that is not stored would leave the task in no list.
    if (!_rowExists(QStringLiteral("aiprojects"), projectuid)) {
        xaDebug() << "refused: no such project" << projectuid;
        return false;
    }
    return _runTaskUpdate(QStringLiteral("update aiitems set aiprojects_uid=?,  deleted_flag=null, "
                                         "completed_dt=null where uid=?"),
                          {projectuid, rowuid}, rowuid);
}

// --- Conversion into a project -----------------------------------------------------------

QString ActionModel::convertUIDToProject(QString uid)
{
    xaDebug() << "ActionModel::convertUIDToProject" << uid;
    // Only a stored task becomes a project: a project, a fixed list or a
    // section row would give a project without a name (and the fixed
    // lists' children would leave them).
    if (!taskExists(uid)) {
        xaDebug() << "convertUIDToProject: no such task" << uid;
        return QString();
    }
    const QStringList descendants =
        hasSubtasks(uid) ? getSubtasksUIDListForTaskUID(uid, QString()) : QStringList();

    // The whole conversion is one transaction: a step that fails leaves
    // the task, its subtasks and the projects as they were.
    XADBTransaction transaction(db);
    if (!transaction.isActive())
        return QString();

    const QString projectUID = createNewProject(getItemNameForItemUID(uid));
    if (projectUID.isEmpty()) {
        xaDebug() << "convertUIDToProject: the project was not stored";
        return QString();
    }

    // The task's values become the project's defaults.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool hasRow = false;
    QVariantList values;
    if (query.prepare(QStringLiteral("select task_type, priority, protectionlevel, flagged, consulted, comment, "
                                     "start_dt, end_dt from aiitems where uid=?"))) {
        query.addBindValue(uid);
        if (query.exec() && query.next()) {
            hasRow = true;
            for (int i = 0; i < 8; ++i) {
                QString text = query.value(i).toString();
                // A task's flag is a bit set (1 important, 2 urgent), a
                // project's is flagged or not ("1", "0"): any flag of the
                // task flags the project.
                if (i == 3 && !text.isEmpty())
                    text = text.toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0");
                values << (text.isNull() ? QStringLiteral("") : text);
            }
        }
    }
    query.finish();
    if (hasRow) {
        values << projectUID;
        if (!runSQLWithChangeLog(QStringLiteral("update aiprojects set  task_type=?,  task_priority=?,  "
                                                "task_protectionlevel=?,  flagged=?,  viewsettings=?,  comment=?,  "
                                                "start_dt=?,  end_dt=? where uid=?"),
                                 values, kUpdate, QStringLiteral("aiprojects"), projectUID))
            return QString();
    }

    if (!descendants.isEmpty()) {
        // Every descendant into the new project (which has no share key and
        // no lanes: each leaves the lane of the former project's board),
        // one change row each, in the order of the walk.
        const bool moved = XADBHelper::forEachUIDChunk(descendants, [&](const QStringList &chunk,
                                                                         const QString &marks) {
            QVariantList moveValues;
            moveValues << projectUID << QVariant(QVariant::String);
            for (const QString &moving : chunk)
                moveValues << moving;
            return runCommand(QStringLiteral("update aiitems set aiprojects_uid=?, informonprogress=?, kanban_uid=NULL "
                                             "where uid in (")
                                  + marks + QLatin1Char(')'),
                              moveValues);
        });
        if (!moved)
            return QString();
        for (const QString &moved : descendants) {
            if (!addChangeOnTableForUID(kUpdate, kItems, moved))
                return QString();
        }
        // The direct subtasks become top-level tasks of the project.
        if (!runCommand(QStringLiteral("update aiitems set super_uid=NULL where super_uid=?"), {uid}))
            return QString();
    }

    // The task itself goes to the trash (unless it is there already).
    if (getValueFromSQL(QStringLiteral("select uid from aiitems where uid=? and (deleted_flag is null or "
                                       "deleted_flag = 0)"),
                        {uid})
            .isValid()
        && !runSQLWithChangeLog(QStringLiteral("update aiitems set deleted_flag=1, deleted_dt=? where uid=?"),
                                {XAHelper::sqlDateTimeNowUTC(), uid}, kUpdate, kItems, uid))
        return QString();
    if (!transaction.commit())
        return QString();

    // One reload for the whole move (the tree shows the moved tasks' new project).
    if (!descendants.isEmpty())
        reloadItems();
    return projectUID;
}

// --- Rows of the loaded tree ----------------------------------------------------------------

bool ActionModel::removeRows(int row, int count, const QModelIndex &parent)
{
    xaDebug() << "ActionModel::removeRows" << row << count;
    ActionItem *parentItem = parent.isValid() ? static_cast<ActionItem *>(parent.internalPointer()) : rootItem;
    if (!parentItem || count < 1 || row < 0 || row >= parentItem->childCount())
        return true;
    // The range the parent really has: the rows announced are the rows removed.
    const int last = qMin(row + count, parentItem->childCount()) - 1;

    {
        // Every task of the range goes to the trash, or none does and every
        // row stays.
        XADBTransaction transaction(db);
        if (!transaction.isActive())
            return false;
        for (int r = row; r <= last; ++r) {
            if (!_markAsDeleted(data(index(r, col(TaskColumn::UID), parent), Qt::DisplayRole).toString()))
                return false;
        }
        if (!transaction.commit())
            return false;
    }

    QList<ActionItem *> removed;
    for (int r = row; r <= last; ++r)
        removed << parentItem->child(r);
    if (!_resetting)
        beginRemoveRows(parent, row, last);
    for (ActionItem *child : qAsConst(removed))
        parentItem->removeChild(child);
    if (!_resetting)
        endRemoveRows();
    qDeleteAll(removed);
    return true;
}
