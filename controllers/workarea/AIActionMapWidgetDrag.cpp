// Tasks dropped on the work area or on a library entry: one task by its
// drop segment (sibling, subtask, manual order), a multi-selection, and
// nodes moved by hand in the mind map and work breakdown views. A task
// never lands inside its own subtree; a move that the model refuses
// writes nothing else (no record, order or count).
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QMimeData>
#include <QSqlDatabase>
#include <QTimer>

#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "store/XADBTransaction.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XATaskNode.h"

namespace {
// Carries out moves of stored tasks: a drop is resolved to a target row and project, checked,
// written through ActionModel, and then announced. The paths that move tasks directly share one
// order: permission and subtree checks first, then parent and project inside a transaction on the
// MASTER connection, then count signals and a delayed reload. dropItemOnMap() is the entry for one
// task and hands mind map and work breakdown drops to dropNodeAt(), which ends in
// dropNodeOnNode(). Negative x and y stand for a drop outside the shown list, so no row is looked
// up then. The last functions find the row under a point and hold rebuilds back while a drag runs.
const QString kRecentlyCompleted = SpecialList::RecentlyCompleted;
const QString kInbox = SpecialList::Inbox;

// Used on list uids and on row uids alike, because a list can also hold special rows that are no
// stored tasks.
bool isInternal(const QString &uid)
{
    return uid.startsWith(SpecialList::InternalPrefix);
}

// Whether target is the task itself or lies anywhere below it (every
// ancestor counts, completed and deleted ones too).
bool isInSubtreeOf(ActionModel *model, const QString &task, const QString &target)
{
    // An empty uid on either side is never a conflict, so a drop on a special row, whose uid the
    // caller has cleared, passes.
    if (task.isEmpty() || target.isEmpty())
        return false;
    // With A above B above C, dragging A onto C is caught because the supertask list of C contains
    // A. Without this test A would become its own ancestor.
    return task == target || model->supertaskListForUID(target).contains(task);
}

// Moves the task's descendants into project (the task itself is moved by
// its re-parenting); one statement for all of them.
void moveSubtreeToProject(ActionModel *model, const QString &task, const QString &project)
{
    // Callers run this after the re-parenting succeeded, inside the same transaction and only when
    // the project changed, so a task and its descendants do not end up in different projects.
    const QStringList below = model->getSubtasksUIDListForTaskUID(task, QString());
    if (!below.isEmpty())
        model->setProjectUIDForUIDList(project, below);
}
} // namespace

// Tells whether tasks may be moved into a project. Real projects need exactly one undeleted row in
// aiprojects and the user's right to modify them; lists that are no projects fail on their prefix
// or on the row count.
bool AIActionMapWidget::projectTakesTasks(const QString &project) const
{
    // Answered before the other tests, so the inbox needs neither a model nor a project row.
    if (project == kInbox)
        return true;
    if (!_model || project.isEmpty() || project.startsWith(SpecialList::GlobalPrefix) || isInternal(project))
        return false;
    // A null deleted_flag counts as not deleted. An unknown or deleted project gives 0 and is
    // refused.
    if (_model->getValueFromSQL(QStringLiteral("select count(*) from aiprojects where uid=? and "
                                               "(deleted_flag=0 or deleted_flag is null)"),
                                {project})
            .toInt()
        != 1)
        return false;
    return canModifyProject(project);
}

// Resolves the drop to a row, a project and a new parent, then writes up to two things in one
// transaction: the parent with its project, and the manual order. projectUID is the caller's
// project; the project of a row that was hit takes precedence over it.
void AIActionMapWidget::dropItemOnMap(int x, int y, QQuickItem *dragNode, QString itemUID, QString projectUID,
                                      int modelType)
{
    Q_UNUSED(dragNode)
    xaDebug() << "AIActionMapWidget::dropItemOnMap" << x << y << itemUID << projectUID << modelType;
    ActionModel *model = _model;
    if (_readOnlyMode || !model)
        return;
    // Nothing is moved in this style here; the call just refreshes the count and the view.
    if (_mapStyle == XA_MapStyle_KANBAN) {
        emit itemCountInListChanged(QString(), projectUID);
        reloadAfterDrag();
        return;
    }
    if ((modelType != 0 && modelType != 1) || itemUID.isEmpty())
        return;
    // Mind map and work breakdown: the node under the drop point takes the
    // task as its subtask.
    if ((_mapStyle == XA_MapStyle_LRDiagram || _mapStyle == XA_MapStyle_WBS) && x >= 0 && y >= 0) {
        // The point is already in map coordinates, hence no node offset is added.
        if (QQuickItem *node = nodeForUID(itemUID))
            dropNodeAt(node, x, y, false);
        // Leaves even when no node was found, so that the row and segment logic below does not run
        // for these two styles.
        return;
    }
    // Only stored tasks the user may change move.
    if (model->getProjectUIDForActionUID(itemUID).isEmpty() || !canModifyTask(itemUID))
        return;

    const QString listUID = model->currentModelUID();
    // In a context list a drop leaves parent and project alone and can change just the manual
    // order.
    const bool contextList = model->currentModelType() == 1;
    QString dropUID;
    QString dropProject = projectUID;
    int segment = -1;
    QString newSuper;
    QQuickItem *node = (x < 0 && y < 0) ? nullptr : nodeAtPos(QPoint(x, y), false, nullptr);
    // Also true for a library drop, where no row was looked up.
    const bool onBackground = node == nullptr;
    if (node) {
        segment = dropSegmentTakenForNode(node, x, y);
        dropUID = XATaskNode::on(node).uid();
        dropProject = XATaskNode::on(node).projectUID();
        if (!dropUID.isEmpty() && dropUID != itemUID) {
            // This row stands for no project of its own, so the caller's project is used instead
            // of the node's.
            if (dropUID == kRecentlyCompleted)
                dropProject = projectUID;
            // A cleared uid means the top level of dropProject: there is no task to become a
            // sibling or subtask of.
            if (isInternal(dropUID))
                dropUID.clear();
        }
        if (dropProject.isEmpty())
            dropProject = kInbox;
        // Equality counts as inside, so a task dropped on its own row ends here as well.
        if (isInSubtreeOf(model, itemUID, dropUID)) {
            xaDebug() << "drop refused: target inside the dragged task" << dropUID;
            return;
        }
        // For a target T whose parent is P, the segment Below makes the task a subtask of T; any
        // other segment makes it a sibling of T, under P.
        newSuper = segment == ActionModel::DroppedOnNodeSegmentBelow ? dropUID : model->getSuperUIDForActionUID(dropUID);
        if (dropUID.isEmpty())
            newSuper.clear();
    } else if (dropProject.isEmpty()) {
        // A background drop without a named project keeps the task's project; newSuper stays
        // empty, so the task goes to the top level.
        dropProject = model->getProjectUIDForActionUID(itemUID);
    }

    XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
    // Internal lists gather tasks by a rule rather than by project, so a drop there does not
    // re-parent. Lists with the review prefix are the exception.
    const bool reparent = !contextList && (!isInternal(listUID) || listUID.startsWith(SpecialList::ReviewPrefix));
    // The project is checked only when it would change; moving a task within its own project does
    // not depend on projectTakesTasks().
    if (reparent && dropProject != model->getProjectUIDForActionUID(itemUID)
        && !projectTakesTasks(dropProject)) {
        xaDebug() << "drop refused: the project takes no tasks" << dropProject;
        return;
    }
    if (reparent) {
        // Both old values must be read before setSuperUIDForUID() changes them, since the undo
        // record and the subtree move rely on them.
        const QString oldSuper = model->getSuperUIDForActionUID(itemUID);
        const QString oldProject = model->getProjectUIDForActionUID(itemUID);
        if (!model->setSuperUIDForUID(newSuper, itemUID, dropProject, true)) {
            xaDebug() << "drop refused by the model" << itemUID << newSuper;
            return;
        }
        if (oldProject != dropProject)
            moveSubtreeToProject(model, itemUID, dropProject);
        // The pair is old project, then new project. An invalid QVariant tells the record that the
        // project stayed the same.
        const QVariant projects =
            oldProject != dropProject ? QVariant(QStringList{oldProject, dropProject}) : QVariant();
        // The new parent is read back from the model, so the record holds what was stored rather
        // than what was asked for.
        emit undoableActionTriggered(new UndoRedoObject(UndoKind::Move, itemUID, QStringLiteral("super_uid"), oldSuper,
                                                        model->getSuperUIDForActionUID(itemUID), this, projects));
    }

    // The manual order is renumbered from the list on screen: only for a
    // drop into that list (a library drop into another project would
    // rewrite that project's order from rows it does not hold).
    const bool intoShownList = !(x < 0 && y < 0);
    // Sort order 5 is the manual one. Kind, key and the two bounds together name the stored order
    // that the drop changes.
    if (model->itemSortOrder() == 5 && intoShownList) {
        QString kind;
        QString key;
        QString from;
        QString till;
        if (isInternal(listUID)) {
            kind = QStringLiteral("I");
            key = listUID;
            if (listUID == SpecialList::NextSteps) {
                const QDateTime start = getStartDateTimeForDayPickerSelection();
                const QDateTime end = getEndDateTimeForDayPickerSelection();
                // An invalid date leaves its bound as an empty string, so either end of the range
                // can stay open.
                if (start.isValid())
                    from = start.toString(QStringLiteral("yyyyMMdd"));
                if (end.isValid())
                    till = end.toString(QStringLiteral("yyyyMMdd"));
            } else if (listUID == SpecialList::ByDuration) {
                const int low = getStartDurationForDurationPickerSelection();
                const int high = getEndDurationForDurationPickerSelection();
                // Zero or less means no bound: low 0 and high 30 give an empty from and a till of
                // "30".
                if (low > 0)
                    from = QString::number(low);
                if (high > 0)
                    till = QString::number(high);
            }
        } else {
            switch (model->currentModelType()) {
            case 0: kind = QStringLiteral("P"); break;
            case 1: kind = QStringLiteral("C"); break;
            case 2: kind = QStringLiteral("I"); break;
            case 3: kind = QStringLiteral("S"); break;
            default: break;
            }
            // Outside context lists the key is the project of the row that was hit, which can
            // differ from the list shown.
            key = contextList ? listUID : dropProject;
        }
        QString reference = dropUID;
        // Position says where the task goes relative to reference. On a task T the segment Above
        // gives 0, OnTop gives 1 and Below gives 2, each with T as reference. A special row has an
        // empty reference and gives 2. The background, or a point between two segments, gives 3
        // without a reference, which puts the task last.
        int position = 3;
        if (!onBackground && segment == ActionModel::DroppedOnNodeSegmentOnTop) {
            position = dropUID.isEmpty() ? 2 : 1;
        } else if (!onBackground && segment == ActionModel::DroppedOnNodeSegmentBelow) {
            position = 2;
        } else if (!onBackground && segment == ActionModel::DroppedOnNodeSegmentAbove) {
            position = dropUID.isEmpty() ? 2 : 0;
        } else {
            reference.clear();
        }
        // The earlier place is dropped before the new one is saved. Both calls must get the same
        // kind, key and bounds, or they would work on different orders.
        model->removeManualSortingForTasksIn(kind, key, from, till, newSuper, itemUID);
        model->saveManualSortOrderForTasksIn(kind, key, from, till, {itemUID}, reference, position);
    }
    // Committed before the signals below, so that counts and reload read the finished move.
    transaction.commit();

    emit itemCountInListChanged(QString(), dropProject);
    if (!projectUID.isEmpty() && projectUID != dropProject)
        emit itemCountInListChanged(QString(), projectUID);
    reloadAfterDrag();
}

// Works in two ways. Without projectUID the selection is packed as a drop event for the task list,
// which decides what happens; with one, the tasks move straight to the top level of that project
// as a single undoable step.
void AIActionMapWidget::dropMultiSelectionUIDsOnMap(int x, int y, QString count, QStringList uids,
                                                    QString projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropMultiSelectionUIDsOnMap" << x << y << count << uids.size() << projectUID
              << modelType;
    ActionModel *model = _model;
    if (projectUID.isEmpty()) {
        if (_readOnlyMode)
            return;
        // uids is a copy of its own, so clearing the selection does not empty it.
        deselectAll(QString());
        // Only the entries given (a count from another program does not
        // drive the loop).
        auto *data = new QMimeData;
        data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        data->setData(QStringLiteral("xa-action"), "MOVE TASKS");
        // Count and numbered entries must agree: two tasks give "2" with xa-uid-0 and xa-uid-1.
        data->setData(QStringLiteral("xa-uidcount"), QByteArray::number(uids.size()));
        for (int i = 0; i < uids.size(); ++i)
            data->setData(QStringLiteral("xa-uid-%1").arg(i), uids.at(i).toUtf8());
        setPendingDrop(data, x, y, Qt::MoveAction, 50);
        return;
    }
    if (uids.isEmpty() || !model || (modelType != 0 && modelType != 1) || !projectTakesTasks(projectUID))
        return;
    // The tasks that exist and may change; a task below another moved one
    // goes with it.
    QStringList moved;
    for (const QString &uid : qAsConst(uids)) {
        // Skips duplicates as well as uids without a project, which are no stored tasks.
        if (!uid.isEmpty() && !moved.contains(uid) && !model->getProjectUIDForActionUID(uid).isEmpty()
            && canModifyTask(uid))
            moved << uid;
    }
    QStringList top;
    // If A, B and C are moved and B lies anywhere below A, top becomes A and C. Moving B
    // separately would tear it out of A's subtree.
    for (const QString &uid : qAsConst(moved)) {
        bool below = false;
        for (const QString &other : qAsConst(moved))
            if (other != uid && model->supertaskListForUID(uid).contains(other))
                below = true;
        if (!below)
            top << uid;
    }
    if (top.isEmpty())
        return;
    // oldSupers and oldProjects run parallel to top, index by index, and have to be filled before
    // the first write.
    QStringList oldSupers;
    QStringList oldProjects;
    QStringList subtree;
    for (const QString &uid : qAsConst(top)) {
        oldSupers << model->getSuperUIDForActionUID(uid);
        oldProjects << model->getProjectUIDForActionUID(uid);
        // Holds each top task itself too, because its re-parenting below passes no project.
        subtree << uid << model->getSubtasksUIDListForTaskUID(uid, QString());
    }
    {
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
        bool ok = transaction.isActive();
        // ok short-circuits: after the first failure no further task is written and the project
        // step is skipped.
        for (const QString &uid : qAsConst(top))
            ok = ok && model->setSuperUIDForUID(QString(), uid, QString(), true);
        ok = ok && model->setProjectUIDForUIDList(projectUID, subtree);
        // A failed commit is treated like a refused move: no undo record, no count signal and no
        // reload.
        if (!ok || !transaction.commit()) {
            xaDebug() << "library drop failed" << projectUID;
            return;
        }
    }
    QStringList newSupers;
    for (const QString &uid : qAsConst(top))
        newSupers << model->getSuperUIDForActionUID(uid);
    // Each task's project before and after goes with the record, so that
    // undo takes every task and its subtree back to the project it came
    // from and redo brings them here again.
    QStringList newProjects;
    for (int i = 0; i < top.size(); ++i)
        newProjects << projectUID;
    // The lists for parents, tasks and projects must keep the same length and order, as entry i of
    // each belongs to top[i].
    emit undoableActionTriggered(new UndoRedoObject(UndoKind::MoveMany, projectUID, QStringLiteral("super_uid"),
                                                    oldSupers, top, this, newSupers, oldProjects, newProjects));
    QStringList counted;
    // Several tasks can come from one project: X, X and Y give one signal for X and one for Y.
    for (const QString &project : qAsConst(oldProjects)) {
        if (!counted.contains(project)) {
            counted << project;
            emit itemCountInListChanged(QString(), project);
        }
    }
    emit itemCountInListChanged(QString(), projectUID);
    reloadAfterDrag();
}

// --- Node moves in the mind map and work breakdown views ---------------------

void AIActionMapWidget::initMapDragSource(QQuickItem *dragNode)
{
    // A new drag starts without a marked node, so the first marker update has no leftover to
    // switch off.
    _mapDragNode = dragNode;
    _dropTargetMarker = nullptr;
}

void AIActionMapWidget::updateMapDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    if (_readOnlyMode)
        return;
    // The old marker goes off before the new lookup, so leaving all nodes also leaves none marked.
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
    _mapDragNode = dragNode;
    // The dragged node is excluded; lying under the pointer, it would otherwise be found as its
    // own target.
    _dropTargetMarker = nodeAtPos(QPoint(x, y), false, dragNode);
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", true);
}

void AIActionMapWidget::dropNodeAt(QQuickItem *node, int x, int y, bool adjustNodeDelta)
{
    if (!node || _readOnlyMode)
        return;
    // With adjustNodeDelta the point is relative to the node: 15,10 on a node at 200,80 is looked
    // up at 215,90.
    const QPoint point = adjustNodeDelta ? QPoint(x + int(node->x()), y + int(node->y())) : QPoint(x, y);
    // The dragged node is not excluded here. If it is the one hit, dropNodeOnNode() sees equal
    // uids and does nothing.
    QQuickItem *target = nodeAtPos(point, false, nullptr);
    if (!target)
        return;
    dropNodeOnNode(node, XATaskNode::on(target).uid(), XATaskNode::on(target).projectUID());
}

// Makes the node's task a subtask of droponuid, or a top-level task when the target is a special
// node. All refusals come before the first write.
void AIActionMapWidget::dropNodeOnNode(QQuickItem *node, QString droponuid, QString droponprojectuid)
{
    ActionModel *model = _model;
    if (!node || _readOnlyMode || !model)
        return;
    const QString task = XATaskNode::on(node).uid();
    xaDebug() << "AIActionMapWidget::dropNodeOnNode" << task << droponuid << droponprojectuid;
    if (task.isEmpty() || isInternal(task) || droponuid.isEmpty() || droponuid == task)
        return;
    if (!canModifyTask(task) || isInSubtreeOf(model, task, droponuid))
        return;
    // A special node is no possible parent; the empty uid stands for the top level of the project.
    const QString targetUID = isInternal(droponuid) ? QString() : droponuid;
    const QString oldProject = model->getProjectUIDForActionUID(task);
    const QString project = droponprojectuid.isEmpty() ? oldProject : droponprojectuid;
    if (project != oldProject && !projectTakesTasks(project))
        return;
    {
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
        // Returning here skips the commit, the count signals and the reload.
        if (!model->setSuperUIDForUID(targetUID, task, project, true))
            return;
        if (oldProject != project)
            moveSubtreeToProject(model, task, project);
        transaction.commit();
    }
    emit itemCountInListChanged(QString(), project);
    if (oldProject != project)
        emit itemCountInListChanged(QString(), oldProject);
    model->reloadItems();
    // The rebuild runs from the event loop after this call has returned; the timer is dropped if
    // the widget goes first.
    QTimer::singleShot(50, this, qOverload<>(&AIActionMapWidget::reload));
}

// --- The row under a point of the list ---------------------------------------------

QQuickItem *AIActionMapWidget::listNodeAtPos(QPoint pos, QQuickItem *exclude) const
{
    const int first = firstExaminedPosition();
    const int count = nodeCount();
    // Other styles do not stack their nodes as rows, and below eight rows the search gains little.
    if (_mapStyle != XA_MapStyle_Tree || count - first < 8)
        return nodeAtPos(pos, false, exclude);
    // The search needs tops that rise with the position; a first row lying below the last one
    // shows that they do not.
    if (nodeBoxAt(first).y() > nodeBoxAt(count - 1).y())
        return nodeAtPos(pos, false, exclude);
    // The last row whose top is at or above the point.
    int lo = first;
    int hi = count - 1;
    while (lo < hi) {
        // Rounds up on purpose: with lo 2 and hi 3, rounding down would give mid 2 and lo = mid
        // would loop forever. For tops 0, 30, 60, 90 and y 70, mid 2 sets lo to 2, then mid 3 sets
        // hi to 2.
        const int mid = (lo + hi + 1) / 2;
        if (nodeBoxAt(mid).y() <= pos.y())
            lo = mid;
        else
            hi = mid - 1;
    }
    // The same test as nodeAtPos, in the same order, on the rows around it.
    for (int i = qMax(first, lo - 2); i <= qMin(count - 1, lo + 1); ++i) {
        if (exclude && madeNodeAt(i) == exclude)
            continue;
        const QRect b = nodeBoxAt(i);
        if (b.x() <= pos.x() && pos.x() <= b.x() + b.width() && b.y() <= pos.y() && pos.y() <= b.y() + b.height())
            return nodeAt(i);
    }
    return nullptr;
}

// --- Rebuilds wait for a running drag ------------------------------------------

bool AIActionMapWidget::deferRebuildDuringDrag()
{
    if (!XAQuickItemViewDrag::anyDragRunning())
        return false;
    // However many rebuilds are asked for during a drag, the hook is set once.
    if (!_rebuildWaitsForDrag) {
        _rebuildWaitsForDrag = true;
        // The widget may be destroyed before the drag ends, so the hook holds a guarded pointer
        // instead of a bare this.
        const QPointer<AIActionMapWidget> self(this);
        XAQuickItemViewDrag::setDragEndedHook([self]() {
            if (!self || !self->_rebuildWaitsForDrag)
                return;
            // Reset before the reload is queued, so that the next drag can set the hook again.
            self->_rebuildWaitsForDrag = false;
            QTimer::singleShot(0, self.data(), qOverload<>(&AIActionMapWidget::reload));
        });
    }
    return true;
}
