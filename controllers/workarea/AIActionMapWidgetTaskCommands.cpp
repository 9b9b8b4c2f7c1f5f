// Commands of the task inspector on one task: adding and completing
// subtasks, the important and urgent flag bits, and removing a context
// link. Each asks the write guard first.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"

#include <QQuickItem>
#include <QSet>

#include "core/XADebug.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"

namespace {

// Adding a subtask, writing flags and removing a context change the model first and refresh the
// view only after the model reports success; completing or reopening is handed to completeItem and
// uncompleteItem. In the Dashboard and Eisenhower styles, adding and flagging work on the current
// panel's model, otherwise on _model. The two flag setters only compute a new bit mask and leave
// checks, write and refresh to setFlagForItem. The helper below gives that method its fallback
// model: an index hands out its model as const, so the const is cast away, and a model of another
// class yields null.
ActionModel *modelOfIndex(const QModelIndex &index)
{
    return qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(index.model()));
}

} // namespace

// --- Subtasks ----------------------------------------------------------------------

void AIActionMapWidget::addSubtaskForTask(QString projectUID, QString super_uid, QString title)
{
    xaDebug() << "AIActionMapWidget::addSubtaskForTask" << projectUID << super_uid << title;
    // Trimming comes before the empty test, so a title of blanks adds nothing.
    title = title.trimmed();
    if (title.isEmpty() || super_uid.isEmpty() || _readOnlyMode || !canModifyTask(super_uid))
        return;
    ActionModel *m = (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower)
        ? modelForCurrentPanel()
        : _model.data();
    if (!m)
        return;
    // The subtask goes where its parent is.
    const QString project = m->getProjectUIDForActionUID(super_uid);
    // The caller's project is kept only when the model knows none for the parent. The signals
    // below use the corrected value too.
    if (!project.isEmpty())
        projectUID = project;
    const QString newUID = m->addTaskInSwimLane(QString(), projectUID, title, super_uid);
    if (newUID.isEmpty())
        return;
    emit itemCountInListChanged(newUID, projectUID);
    emit projectInvalidated(projectUID);
    // The contexts are read from the new task, not from its parent. The set announces a context
    // once even if several entries name it, and value(0) turns an empty entry into an empty uid.
    QSet<QString> contexts;
    for (const QStringList &entry : m->getContextRACIUIDListForActionUID(newUID, QStringLiteral("ALL"))) {
        const QString uid = entry.value(0);
        if (!uid.isEmpty() && !contexts.contains(uid)) {
            contexts.insert(uid);
            emit contextInvalidated(uid);
        }
    }
    // The diagram styles reread the rows before the map is rebuilt from them; the other styles
    // refresh just the parent.
    switch (_mapStyle) {
    case XA_MapStyle_LRDiagram:
    case XA_MapStyle_WBS:
    case XA_MapStyle_Tree:
        m->reloadItems();
        reloadTaskmap(true, super_uid, false);
        break;
    case XA_MapStyle_Dashboard: {
        // An invalid index means this panel does not hold the parent, so there is nothing to
        // redraw.
        const QModelIndex index = m->indexForUID(super_uid, QString());
        if (index.isValid()) {
            m->reloadItemAtIndex(index);
            update(index);
        }
        break;
    }
    default:
        reloadTask(super_uid);
        break;
    }
}

void AIActionMapWidget::toggleSubtaskCompleted(QString uid)
{
    xaDebug() << "AIActionMapWidget::toggleSubtaskCompleted" << uid;
    if (uid.isEmpty() || !_model || _readOnlyMode || !canModifyTask(uid))
        return;
    // An SQL NULL converts to an empty string, so a task without a completion date counts as open
    // and gets completed.
    const QString done = _model->getValueFromSQL(QStringLiteral("select completed_dt from aiitems where uid=?"), {uid})
                             .toString();
    if (done.isEmpty())
        completeItem(uid, false);
    else
        uncompleteItem(uid, false);
}

// --- Flags -------------------------------------------------------------------------

void AIActionMapWidget::setFlagForItem(QModelIndex index, int flag)
{
    xaDebug() << "AIActionMapWidget::setFlagForItem" << flag;
    // makeEditable stands last so that it runs only for a valid index outside read-only mode.
    if (_readOnlyMode || !index.isValid() || !index.model() || !makeEditable(index))
        return;
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    ActionModel *m = (_mapStyle == XA_MapStyle_Dashboard || _mapStyle == XA_MapStyle_Eisenhower)
        ? modelForCurrentPanel()
        : _model.data();
    if (!m || uid.isEmpty())
        return;
    // The index may be older than the row: write the row of the uid.
    QModelIndex row = m->indexForUID(uid, QString());
    if (!row.isValid()) {
        // When the chosen model has no row for the uid, the index is used together with its own
        // model; the two must be switched as a pair.
        ActionModel *own = modelOfIndex(index);
        if (!own)
            return;
        m = own;
        row = index;
    }
    // The row was made editable above (its write access checked).
    const TaskCommandResult result = TaskCommands(m).setFlag(uid, flag);
    if (!result.changed())
        return;
    showCommandResult(m, result);
    if (_mapStyle == XA_MapStyle_Eisenhower) {
        // The task moves to the quadrant of its new flags and stays selected.
        reloadEisenhowerMatrix(false);
        selectItemByUID(uid, true);
    }
}

void AIActionMapWidget::setImportantForItem(QModelIndex index, bool important)
{
    if (!index.isValid())
        return;
    const int flag = index.sibling(index.row(), col(TaskColumn::Flagged)).data().toInt();
    // Only bit 1 changes, the other bits survive: flag 2 becomes 3 when set, and 3 becomes 2 when
    // cleared.
    setFlagForItem(index, important ? (flag | 1) : (flag & ~1));
}

void AIActionMapWidget::setUrgentForItem(QModelIndex index, bool urgent)
{
    if (!index.isValid())
        return;
    const int flag = index.sibling(index.row(), col(TaskColumn::Flagged)).data().toInt();
    // The same for bit 2: flag 1 becomes 3 when set, and 3 becomes 1 when cleared.
    setFlagForItem(index, urgent ? (flag | 2) : (flag & ~2));
}

// --- Context links ---------------------------------------------------------------

void AIActionMapWidget::removeContextForTypeFromItem(QString pillUID, QString pillType, QString itemUID)
{
    xaDebug() << "AIActionMapWidget::removeContextForTypeFromItem" << pillUID << pillType << itemUID;
    if (!_model || pillUID.isEmpty() || itemUID.isEmpty() || _readOnlyMode || !canModifyTask(itemUID))
        return;
    if (!_model->removeContextFromUID(pillUID, itemUID, pillType))
        return;
    // A task without a node on the map skips this. Otherwise the pills are rebuilt first and the
    // returned value is stored as the node's pill count.
    if (QQuickItem *node = nodeForUID(itemUID))
        _sceneLayout->writeNodeProperty(node, "contextPillCount",
                          reloadContextsForNode(node, itemUID, QStringLiteral("contextPillRect"),
                                                QStringLiteral("ALL"), true, false));
    if (_taskPanel && _taskPanel->uid() == itemUID)
        _taskPanel->reloadPills();
    emit itemCountForContextUIDChanged(pillUID);
}
