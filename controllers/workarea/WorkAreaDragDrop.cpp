/*
 * Carries out dragging in the work area: it packs the selected rows as drag data, scrolls the map,
 * a board lane or the list while a drag nears an edge, and stores where dropped tasks land. A drop
 * first checks that the task may change, that the project takes tasks and that the target is not
 * inside the dragged task. It then writes through the model in a transaction, and only after that
 * come the undo records, the recounts and the reload. Negative x and y together stand for a drop
 * on a library entry, not on the list shown. Old parents, projects and lanes have to be read
 * before the write, because the write replaces them.
 */
#include "controllers/workarea/WorkAreaDragDrop.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaCommands.h"
#include "controllers/workarea/WorkAreaDrops.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "core/AppGlobals.h"
#include "core/SpecialList.h"
#include "core/UndoRedoObject.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "models/ActionModel.h"
#include "models/TaskCommands.h"
#include "store/XADBTransaction.h"
#include "ui/XAQuickItemViewDrag.h"
#include "ui/XATaskNode.h"

#include <QCursor>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QTimer>

namespace {
// Reads through double, so fractions are cut toward zero: 12.9 gives 12. A value that is no
// number, such as the invalid variant of a property an item does not have, gives 0.
int intOf(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : 0;
}

// Marks uids that stand for an entry of the program, not for a stored task or project. The drop
// code must not store such a uid as a parent or project, so it clears or refuses it.
bool isInternal(const QString &uid)
{
    return uid.startsWith(SpecialList::InternalPrefix);
}

// Whether target is the task itself or lies anywhere below it (every
// ancestor counts, completed and deleted ones too).
bool isInSubtreeOf(ActionModel *model, const QString &task, const QString &target)
{
    // An empty target means the top level, which lies in no subtree.
    if (task.isEmpty() || target.isEmpty())
        return false;
    // The task itself counts too, so a drop of a task on its own row is refused by the same test.
    return task == target || model->supertaskListForUID(target).contains(task);
}

// Moves the task's descendants into project (the task itself is moved by
// its re-parenting); one statement for all of them.
void moveSubtreeToProject(ActionModel *model, const QString &task, const QString &project)
{
    // Call this only after the model has accepted the new parent; a refused move must leave the
    // descendants in their old project.
    const QStringList below = model->getSubtasksUIDListForTaskUID(task, QString());
    if (!below.isEmpty())
        model->setProjectUIDForUIDList(project, below);
}
} // namespace

// What one step of scrollStep measured and decided. mapX and mapY hold the scroll position before
// the step, newX and newY the one after it. The fields are filled only when scrollStep returns
// true and otherwise stay 0.
struct WorkAreaDragDrop::ScrollStep
{
    int newX = 0;
    int newY = 0;
    int mapX = 0;
    int mapY = 0;
    int dropX = 0;
    int dropY = 0;
    int visibleHeight = 0;
    int nodeWidth = 0;
    int nodeHeight = 0;
};

WorkAreaDragDrop::WorkAreaDragDrop(AIActionMapWidget *map) : _map(map) {}

// --- The multi-selection drag ----------------------------------------------------

QStringList WorkAreaDragDrop::getUIDListForSelection() const
{
    // The list follows the selected rows, so a repeating task with two selected occurrences
    // appears twice. Without a selection model the list is empty.
    QStringList uids;
    QItemSelectionModel *selection = _map->selectionModelForCurrentPanel();
    if (!selection)
        return uids;
    for (const QModelIndex &row : AIActionMapWidget::selectedRowsOf(selection))
        uids << row.sibling(row.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
    return uids;
}

// Takes a snapshot of the selection as keys and values. For two tasks, the second an occurrence of
// a repeating one, the keys are the source type, xa-action, xa-uidcount (2), xa-uid-0, xa-uid-1
// and xa-occurrence-1. The number in a key ties an occurrence to its uid.
void WorkAreaDragDrop::prepareMultiSelectionDrag()
{
    _keys.clear();
    _data.clear();
    // A read-only work area offers copying alone, so the drag cannot ask for a move.
    if (_map->readOnlyMode()) {
        _supportedActions = Qt::CopyAction;
        _preferredAction = Qt::CopyAction;
    } else {
        _supportedActions = Qt::CopyAction | Qt::MoveAction;
        _preferredAction = Qt::MoveAction;
    }
    const QString typeKey = QStringLiteral("corbelnest/drag/source/type");
    _keys << typeKey;
    _data.insert(typeKey, _map->model() ? _map->model()->currentModelType() : 0);
    // The uids, and the day each dragged row of a repeating task shows: its
    // generated occurrences all carry the task's uid.
    QStringList uids;
    QStringList occurrences;
    if (QItemSelectionModel *selection = _map->selectionModelForCurrentPanel()) {
        for (const QModelIndex &row : AIActionMapWidget::selectedRowsOf(selection)) {
            uids << row.sibling(row.row(), col(TaskColumn::UID)).data(Qt::DisplayRole).toString();
            occurrences << ActionModel::occurrenceAt(row);
        }
    }
    _keys << QStringLiteral("xa-action");
    _data.insert(QStringLiteral("xa-action"), QStringLiteral("MOVE TASKS"));
    _keys << QStringLiteral("xa-uidcount");
    _data.insert(QStringLiteral("xa-uidcount"), uids.size());
    // Both lists were filled in the same loop, so index i means the same row in each. Rows without
    // an occurrence get no occurrence key.
    for (int i = 0; i < uids.size(); ++i) {
        const QString key = QStringLiteral("xa-uid-%1").arg(i);
        _keys << key;
        _data.insert(key, uids.at(i));
        if (!occurrences.value(i).isEmpty()) {
            const QString occurrenceKey = QStringLiteral("xa-occurrence-%1").arg(i);
            _keys << occurrenceKey;
            _data.insert(occurrenceKey, occurrences.at(i));
        }
    }
}

void WorkAreaDragDrop::clearMultiSelectionDrag()
{
    // The prepared drag belongs to the selection it was made for.
    _keys.clear();
    // Empty containers tell the getters below to prepare again. The two action values stay as they
    // are, since the next preparation sets them before they are returned.
    _data.clear();
}

uint WorkAreaDragDrop::multiSelectionDragSupportedActions()
{
    // Whichever getter is called first prepares the drag, and the others then answer from the same
    // snapshot. The source type is put in even with nothing selected, so the data is never empty
    // after a preparation.
    if (_data.isEmpty())
        prepareMultiSelectionDrag();
    return _supportedActions;
}

uint WorkAreaDragDrop::multiSelectionDragPreferredAction()
{
    if (_data.isEmpty())
        prepareMultiSelectionDrag();
    return _preferredAction;
}

QVariantMap WorkAreaDragDrop::multiSelectionDragData()
{
    if (_data.isEmpty())
        prepareMultiSelectionDrag();
    return _data;
}

QStringList WorkAreaDragDrop::multiSelectionDragKeys()
{
    // The keys are filled and emptied together with the data, so this test agrees with the one in
    // the other getters.
    if (_keys.isEmpty())
        prepareMultiSelectionDrag();
    return _keys;
}

// --- Auto-scroll while dragging ---------------------------------------------------

bool WorkAreaDragDrop::scrollStep(QQuickItem *scrollView, QQuickItem *node, int x, int y,
                                  QQuickItem *adjustDragNode, bool adjustX, bool adjustY, bool relative,
                                  ScrollStep *out) const
{
    // The node is tested for null before its drag state is read. On false nothing has scrolled and
    // out is untouched.
    if (!node || !XATaskNode::on(node).inDragOperation() || !scrollView)
        return false;
    const double s = pixelScaleFactor();
    // The step is 12 and the edge zone 42 units, both scaled: a factor of 2 gives 24 and 84
    // pixels.
    const int step = int(12 * s);
    // (The narrow zone of tiny screens never applies on the desktop.)
    const int zone = int(42 * s);
    const int leftInset = _map->leftMapInset();
    const int nodeW = int(node->width());
    const int nodeH = int(node->height());
    // The caller's x and y are added to the node's own position; the edge tests below use the
    // plain x and y instead.
    out->dropX = int(node->x()) + x;
    out->dropY = int(node->y()) + y;
    // The scroll view's own functions read and move its scroll position.
    const auto read = [&](const char *function) { return intOf(_map->callQml(scrollView, function)); };
    const auto move = [&](const char *function, int to) { _map->callQml(scrollView, function, {to}); };
    const int mapX = read("mapX");
    const int mapY = read("mapY");
    const int mapW = read("mapWidth");
    const int mapH = read("mapHeight");
    const int visW = int(scrollView->width());
    const int visH = int(scrollView->height());
    // With relative set, x and y count from the map's origin, so the visible part begins at the
    // scroll position. Otherwise they count from the view's corner, and it begins at 0.
    const int refX = relative ? mapX : 0;
    const int refY = relative ? mapY : 0;

    // Example with factor 1, refY 0, a view 600 high and a node 40 high: y 30 is below 42 and
    // scrolls up by 12; y 530 puts the lower edge at 570, past 558, and scrolls down by 12.
    int newY = mapY;
    if (y < refY + zone)
        newY -= step;
    else if (y + nodeH > refY + visH - zone)
        newY += step;
    // The end is clamped before the start, and the order matters. A map 400 high in a view 600
    // high first gives -200, which the second test turns into 0.
    if (newY > mapH - visH)
        newY = mapH - visH;
    if (newY < 0)
        newY = 0;

    int newX = mapX;
    // In view coordinates the left inset covers part of the map, so the zone begins behind it: an
    // inset of 200 makes the limit 242 at factor 1. Map coordinates leave the inset out.
    const int leftLimit = refX + zone + (relative ? 0 : leftInset);
    if (x < leftLimit)
        newX -= step;
    else if (x + nodeW > refX + visW - zone)
        newX += step;
    if (newX > mapW - visW)
        newX = mapW - visW;
    if (newX < 0)
        newX = 0;

    // Each axis moves only if the caller asked for it, but the computed position is reported in
    // out either way.
    if (adjustX)
        move("mapSetX", newX);
    if (adjustY)
        move("mapSetY", newY);
    // Moves the dragged node along with the map. With relative positions dx is the step reversed:
    // a scroll from 100 to 112 gives -12, and the node goes 12 to the right. At the end of the map
    // the step is 0 and the node stays.
    if (adjustDragNode) {
        const int dx = refX - newX;
        if (dx != 0)
            adjustDragNode->setX(int(adjustDragNode->x()) - dx);
        const int dy = refY - newY;
        if (dy != 0)
            adjustDragNode->setY(int(adjustDragNode->y()) - dy);
    }
    out->newX = newX;
    out->newY = newY;
    out->mapX = mapX;
    out->mapY = mapY;
    out->visibleHeight = visH;
    out->nodeWidth = nodeW;
    out->nodeHeight = nodeH;
    return true;
}

// Scrolls the map in every map style, because scrollStep is the first operand of the test below,
// and on the board also the lane under the card. The style is tested after the step, so st holds
// real values from there on.
void WorkAreaDragDrop::dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX,
                                         bool adjustY, bool useRelativePositionInMap)
{
    QQuickItem *scrollView = _map->scrollViewItem();
    ScrollStep st;
    if (!scrollStep(scrollView, node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap, &st)
        || _map->mapStyle() != AIActionMapWidget::XA_MapStyle_KANBAN)
        return;
    // The lane under the card scrolls its own cards.
    const double s = pixelScaleFactor();
    const int top = _map->scene()->topBarBottom() + _map->topMapInset();
    // The middle of the card picks the lane, not its left edge. With scroll position 300, drop x
    // 500, inset 200 and a card 240 wide, the position is 300 + 500 - 200 + 120 = 720.
    const int centreX = st.mapX + st.dropX - _map->leftMapInset() + st.nodeWidth / 2;
    QQuickItem *lane = _map->kanbanSwimLaneAtPos(centreX, top + st.dropY);
    if (!lane)
        return;
    const int step = int(12 * s);
    int contentY = intOf(lane->property("contentY"));
    // The upper zone reaches down to 60 scaled units plus twice the top offset: with an offset of
    // 100 and factor 1, a card above y 260 scrolls the lane up. A lane already at 0 is left alone.
    if (y < int(12 * s) + 2 * top + int(48 * s) && contentY > 0) {
        contentY = qMax(contentY - step, 0);
        lane->setProperty("contentY", contentY);
    }
    if (y + st.nodeHeight > top + st.visibleHeight) {
        // The farthest a lane can scroll. It is 0 or less when all cards fit, and then the lane
        // must not move.
        const int max = intOf(lane->property("contentHeight")) - intOf(lane->property("contentViewAreaHeight"));
        if (max > 0 && contentY < max)
            lane->setProperty("contentY", qMin(contentY + step, max));
    }
}

// Makes the same map step as dragScrollTrigger but leaves the lanes' own scrolling alone, so the
// result and st are not needed.
void WorkAreaDragDrop::dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                                                       bool adjustX, bool adjustY, bool useRelativePositionInMap)
{
    QQuickItem *scrollView = _map->scrollViewItem();
    ScrollStep st;
    scrollStep(scrollView, node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap, &st);
}

// Scrolls the list by the pointer, not by a dragged node. The further the pointer is into the edge
// zone, the larger the step.
void WorkAreaDragDrop::dragScrollTreeTrigger(int pointerX, int pointerY)
{
    QQuickItem *root = _map->rootItem();
    QQuickItem *scrollView = _map->scrollViewItem();
    if (!root || !scrollView || !root->window())
        return;
    QPointF pointer(pointerX, pointerY);
    // Two negative coordinates mean that the caller does not know the pointer. The cursor is then
    // read from the screen and mapped into the window, the same space as the rectangle below.
    if (pointerX < 0 && pointerY < 0)
        pointer = root->window()->mapFromGlobal(QCursor::pos());
    const QRectF rootRect(root->mapToScene(QPointF(0, 0)), QSizeF(int(root->width()), int(root->height())));
    if (!rootRect.contains(pointer))
        return;
    const int zone = int(42 * pixelScaleFactor());
    const int height = int(scrollView->height());
    const int relY = int(scrollView->mapFromScene(pointer).y());
    // With a zone of 42 and a height of 600, relY 10 gives up 32 and relY 590 gives down 32. On or
    // beyond the view's edge both are 0, so nothing scrolls there.
    const int up = relY > 0 && relY < zone ? zone - relY : 0;
    const int down = relY > height - zone && relY < height ? relY - (height - zone) : 0;
    const int mapY = intOf(_map->callQml(scrollView, "mapY"));
    const int mapH = intOf(_map->callQml(scrollView, "mapHeight"));
    int newY = mapY;
    // Each step reaches the very top and the very end of the list.
    if (up > 0)
        newY = qMax(0, mapY - up);
    else if (down > 0)
        newY = qMax(0, qMin(mapY + down, mapH - height));
    // At either end, or outside the zones, nothing changed, so neither the refresh nor the signal
    // is sent.
    if (newY == mapY)
        return;
    // The position is set before the refresh and the signal, so that both find the list where it
    // now stands.
    _map->callQml(scrollView, "mapSetY", {newY});
    _map->callQml(scrollView, "mapRefresh");
    emit _map->scrollDragViewUpdated();
}

// --- Tasks dropped on the work area or on a library entry -------------------------
// One task by its drop segment (sibling, subtask, manual order), a
// multi-selection, and nodes moved by hand in the mind map and work
// breakdown views. A task never lands inside its own subtree; a move that
// the model refuses writes nothing else (no record, order or count).

bool WorkAreaDragDrop::projectTakesTasks(const QString &project) const
{
    // The Inbox is accepted before the tests below, which might otherwise turn it away as an entry
    // that is no stored project.
    if (project == SpecialList::Inbox)
        return true;
    ActionModel *model = _map->model();
    if (!model || project.isEmpty() || project.startsWith(SpecialList::GlobalPrefix) || isInternal(project))
        return false;
    // Exactly one live row must exist. A deleted_flag of null counts as live, as 0 does.
    if (model->getValueFromSQL(QStringLiteral("select count(*) from aiprojects where uid=? and "
                                              "(deleted_flag=0 or deleted_flag is null)"),
                               {project})
            .toInt()
        != 1)
        return false;
    return _map->canModifyProject(project);
}

// Stores the drop of one task. On the board it only asks for the recount and the reload. In the
// mind map and work breakdown the node drop takes over, and in lists the row under the pointer
// decides parent, project and order.
void WorkAreaDragDrop::dropItemOnMap(int x, int y, const QString &itemUID, const QString &projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropItemOnMap" << x << y << itemUID << projectUID << modelType;
    ActionModel *model = _map->model();
    if (_map->readOnlyMode() || !model)
        return;
    const AIActionMapWidget::XA_MapStyles style = _map->mapStyle();
    if (style == AIActionMapWidget::XA_MapStyle_KANBAN) {
        emit _map->itemCountInListChanged(QString(), projectUID);
        _map->reloadAfterDrag();
        return;
    }
    if ((modelType != 0 && modelType != 1) || itemUID.isEmpty())
        return;
    // Mind map and work breakdown: the node under the drop point takes the
    // task as its subtask.
    if ((style == AIActionMapWidget::XA_MapStyle_LRDiagram || style == AIActionMapWidget::XA_MapStyle_WBS) && x >= 0
        && y >= 0) {
        // The point is already a map position, so the node's own position is not added. The return
        // holds even when no node is found: a drop on these maps must not go on to the list code.
        if (QQuickItem *node = _map->nodeForUID(itemUID))
            dropNodeAt(node, x, y, false);
        return;
    }
    // Only stored tasks the user may change move.
    if (model->getProjectUIDForActionUID(itemUID).isEmpty() || !_map->canModifyTask(itemUID))
        return;

    const QString listUID = model->currentModelUID();
    const bool contextList = model->currentModelType() == 1;
    QString dropUID;
    QString dropProject = projectUID;
    int segment = -1;
    QString newSuper;
    // A library drop has no row under it, so it takes the background path and keeps the given
    // project.
    QQuickItem *node = (x < 0 && y < 0) ? nullptr : _map->nodeAtPos(QPoint(x, y), false, nullptr);
    const bool onBackground = node == nullptr;
    if (node) {
        segment = _map->drops()->dropSegmentTakenForNode(node, x, y);
        dropUID = XATaskNode::on(node).uid();
        dropProject = XATaskNode::on(node).projectUID();
        // Entries that are no stored task lose their uid here, so that none of them becomes a
        // parent or an order reference. Below the recently completed entry the caller's project
        // counts, not the one the row carries.
        if (!dropUID.isEmpty() && dropUID != itemUID) {
            if (dropUID == SpecialList::RecentlyCompleted)
                dropProject = projectUID;
            if (isInternal(dropUID))
                dropUID.clear();
        }
        if (dropProject.isEmpty())
            dropProject = SpecialList::Inbox;
        if (isInSubtreeOf(model, itemUID, dropUID)) {
            xaDebug() << "drop refused: target inside the dragged task" << dropUID;
            return;
        }
        // Dropped on the lower segment the task becomes a child of the row; on any other it
        // becomes the row's sibling and shares its parent. A row without a usable uid gives the
        // top level.
        newSuper = segment == ActionModel::DroppedOnNodeSegmentBelow ? dropUID : model->getSuperUIDForActionUID(dropUID);
        if (dropUID.isEmpty())
            newSuper.clear();
    } else if (dropProject.isEmpty()) {
        // With neither a row nor a given project the task stays in the project it has.
        dropProject = model->getProjectUIDForActionUID(itemUID);
    }

    // The manual order is renumbered from the list on screen: only for a
    // drop into that list (a library drop into another project would
    // rewrite that project's order from rows it does not hold). The rows
    // before and after go with the undo record.
    const bool intoShownList = !(x < 0 && y < 0);
    const bool writesOrder = model->itemSortOrder() == 5 && intoShownList;
    const QVariantList orderBefore =
        writesOrder ? model->manualOrderRowsOfLoadedTasks({itemUID}) : QVariantList();
    UndoRedoObject *record = nullptr;

    XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
    // A drop on a library entry files the task there whatever list is
    // shown (as a multi-selection dropped there is); on the shown list a
    // context or special list only orders.
    const bool libraryDrop = x < 0 && y < 0 && !projectUID.isEmpty();
    // A list of the review kind acts like a project here, although its uid has the internal
    // prefix.
    const bool reparent =
        libraryDrop || (!contextList && (!isInternal(listUID) || listUID.startsWith(SpecialList::ReviewPrefix)));
    // The project is checked only when it changes, so a task can still be moved within the project
    // it is already in.
    if (reparent && dropProject != model->getProjectUIDForActionUID(itemUID) && !projectTakesTasks(dropProject)) {
        xaDebug() << "drop refused: the project takes no tasks" << dropProject;
        return;
    }
    if (reparent) {
        // Both values go into the undo record and must be read before setSuperUIDForUID replaces
        // them.
        const QString oldSuper = model->getSuperUIDForActionUID(itemUID);
        const QString oldProject = model->getProjectUIDForActionUID(itemUID);
        // Into another project the task and its subtree leave their lanes.
        const QVariantMap lanes = oldProject != dropProject
            ? TaskCommands::swimLanesOf(model,
                                        QStringList{itemUID} + model->getSubtasksUIDListForTaskUID(itemUID, QString()))
            : QVariantMap();
        if (!model->setSuperUIDForUID(newSuper, itemUID, dropProject, true)) {
            xaDebug() << "drop refused by the model" << itemUID << newSuper;
            return;
        }
        if (oldProject != dropProject)
            moveSubtreeToProject(model, itemUID, dropProject);
        const QVariant projects =
            oldProject != dropProject ? QVariant(QStringList{oldProject, dropProject}) : QVariant();
        // The new parent is read back from the model, so the record holds what was stored. The
        // projects are added only when they differ; an invalid variant says that the project
        // stayed.
        record = new UndoRedoObject(UndoKind::Move, itemUID, QStringLiteral("super_uid"), oldSuper,
                                    model->getSuperUIDForActionUID(itemUID), _map, projects, {}, {}, lanes);
    }

    // Kind, key and the range from and till tell the model which manual order is meant. A missing
    // date or a duration of 0 leaves its end of the range empty; 1 March 2024 becomes 20240301.
    if (writesOrder) {
        QString kind;
        QString key;
        QString from;
        QString till;
        if (isInternal(listUID)) {
            kind = QStringLiteral("I");
            key = listUID;
            if (listUID == SpecialList::NextSteps) {
                const QDateTime start = _map->getStartDateTimeForDayPickerSelection();
                const QDateTime end = _map->getEndDateTimeForDayPickerSelection();
                if (start.isValid())
                    from = start.toString(QStringLiteral("yyyyMMdd"));
                if (end.isValid())
                    till = end.toString(QStringLiteral("yyyyMMdd"));
            } else if (listUID == SpecialList::ByDuration) {
                const int low = _map->getStartDurationForDurationPickerSelection();
                const int high = _map->getEndDurationForDurationPickerSelection();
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
            case 3: kind = QStringLiteral("P"); break; // a joined project's order is the project's
            default: break;
            }
            // A context orders under its own uid, every other list here under the project the task
            // was dropped into.
            key = contextList ? listUID : dropProject;
        }
        // Above a task gives position 0, on top of it 1 and below it 2, each with that task as
        // reference. A row whose uid was cleared gives 2 for all three. The background, or a
        // segment that is none of these, gives 3 without a reference.
        QString reference = dropUID;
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
        // The old entries go before the new order is saved; in the reverse order the removal could
        // take out what was just written.
        model->removeManualSortingForTasksIn(kind, key, from, till, newSuper, itemUID);
        model->saveManualSortOrderForTasksIn(kind, key, from, till, {itemUID}, reference, position);
    }
    transaction.commit();
    // A drop that only changed the order has no record, so nothing is sent for undo. The record
    // leaves after the commit, when the move it describes is stored.
    if (record) {
        if (writesOrder) {
            // Only the difference between the rows read before the move and those read now goes
            // with the record.
            QVariantList removed, added;
            ActionModel::manualOrderChange(orderBefore, model->manualOrderRowsOfLoadedTasks({itemUID}), &removed,
                                           &added);
            record->setOrderRows(removed, added);
        }
        emit _map->undoableActionTriggered(record);
    }

    emit _map->itemCountInListChanged(QString(), dropProject);
    // The list named by the caller is recounted as well when the row under the pointer led to
    // another project.
    if (!projectUID.isEmpty() && projectUID != dropProject)
        emit _map->itemCountInListChanged(QString(), projectUID);
    _map->reloadAfterDrag();
}

// Handles several tasks in two ways. Without a project the drop was made on the list and is passed
// on as a pending drop; with one, all tasks go to the top level of that project.
void WorkAreaDragDrop::dropMultiSelectionUIDsOnMap(int x, int y, const QString &count, const QStringList &uids,
                                                   const QString &projectUID, int modelType)
{
    xaDebug() << "AIActionMapWidget::dropMultiSelectionUIDsOnMap" << x << y << count << uids.size() << projectUID
              << modelType;
    ActionModel *model = _map->model();
    if (projectUID.isEmpty()) {
        if (_map->readOnlyMode())
            return;
        _map->deselectAll(QString());
        // Only the entries given (a count from another program does not
        // drive the loop).
        auto *data = new QMimeData;
        data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
        data->setData(QStringLiteral("xa-action"), "MOVE TASKS");
        data->setData(QStringLiteral("xa-uidcount"), QByteArray::number(uids.size()));
        for (int i = 0; i < uids.size(); ++i)
            data->setData(QStringLiteral("xa-uid-%1").arg(i), uids.at(i).toUtf8());
        // The data object is handed over with the drop position and is not used here again.
        _map->drops()->setPendingDrop(data, x, y, Qt::MoveAction, 50);
        return;
    }
    if (uids.isEmpty() || !model || (modelType != 0 && modelType != 1) || !projectTakesTasks(projectUID))
        return;
    // The tasks that exist and may change; a task below another moved one
    // goes with it.
    QStringList moved;
    // Occurrences of one repeating task share a uid, so duplicates are skipped and the task moves
    // once. Tasks that are not stored or not writable drop out without stopping the rest.
    for (const QString &uid : uids) {
        if (!uid.isEmpty() && !moved.contains(uid) && !model->getProjectUIDForActionUID(uid).isEmpty()
            && _map->canModifyTask(uid))
            moved << uid;
    }
    // If A and its subtask B are both selected, only A is kept. Moving B on its own would take it
    // out of A and put it at the top level.
    QStringList top;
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
    // The first two lists run parallel to top, index by index, and the undo record relies on that.
    // The third also holds every descendant, because the project changes for whole subtrees.
    QStringList oldSupers;
    QStringList oldProjects;
    QStringList subtree;
    for (const QString &uid : qAsConst(top)) {
        oldSupers << model->getSuperUIDForActionUID(uid);
        oldProjects << model->getProjectUIDForActionUID(uid);
        subtree << uid << model->getSubtasksUIDListForTaskUID(uid, QString());
    }
    // Every moved task leaves its lane (setProjectUIDForUIDList).
    const QVariantMap lanes = TaskCommands::swimLanesOf(model, subtree);
    {
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
        // Once ok is false no further model call is made, and without an active transaction
        // nothing is written at all.
        bool ok = transaction.isActive();
        for (const QString &uid : qAsConst(top))
            ok = ok && model->setSuperUIDForUID(QString(), uid, QString(), true);
        // The tasks leave their parents first, then one call sets the project for them and their
        // descendants. The parent links inside each subtree stay as they are.
        ok = ok && model->setProjectUIDForUIDList(projectUID, subtree);
        // A failed write or commit ends here, before any undo record, recount or reload.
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
    emit _map->undoableActionTriggered(new UndoRedoObject(UndoKind::MoveMany, projectUID, QStringLiteral("super_uid"),
                                                          oldSupers, top, _map, newSupers, oldProjects, newProjects,
                                                          lanes));
    // Several tasks may come from the same project, which is then recounted once.
    QStringList counted;
    for (const QString &project : qAsConst(oldProjects)) {
        if (!counted.contains(project)) {
            counted << project;
            emit _map->itemCountInListChanged(QString(), project);
        }
    }
    emit _map->itemCountInListChanged(QString(), projectUID);
    _map->reloadAfterDrag();
}

// --- Node moves in the mind map and work breakdown views ---------------------

void WorkAreaDragDrop::initMapDragSource(QQuickItem *dragNode)
{
    // A new drag starts with no marked target, so the marker of an earlier drag is not taken up
    // again.
    _mapDragNode = dragNode;
    _map->setDropTargetMarker(nullptr);
}

void WorkAreaDragDrop::updateMapDropTargetMarker(int x, int y, QQuickItem *dragNode)
{
    if (_map->readOnlyMode())
        return;
    // The old marker is switched off before the new one is looked up, so at most one node is
    // highlighted. Over empty space the stored marker becomes null.
    if (QQuickItem *marked = _map->dropTargetMarker())
        marked->setProperty("showDragOverMarker", false);
    _mapDragNode = dragNode;
    QQuickItem *marked = _map->nodeAtPos(QPoint(x, y), false, dragNode);
    _map->setDropTargetMarker(marked);
    if (marked)
        marked->setProperty("showDragOverMarker", true);
}

void WorkAreaDragDrop::dropNodeAt(QQuickItem *node, int x, int y, bool adjustNodeDelta)
{
    if (!node || _map->readOnlyMode())
        return;
    // With adjustNodeDelta the point counts from the node: a node at 300, 200 with x 40 and y 10
    // gives 340, 210. Otherwise it is already a map position.
    const QPoint point = adjustNodeDelta ? QPoint(x + int(node->x()), y + int(node->y())) : QPoint(x, y);
    QQuickItem *target = _map->nodeAtPos(point, false, nullptr);
    if (!target)
        return;
    dropNodeOnNode(node, XATaskNode::on(target).uid(), XATaskNode::on(target).projectUID());
}

// Makes the node's task a subtask of the target. Nothing is written if the target is the task
// itself or lies below it, if the task may not change, or if a new project takes no tasks.
void WorkAreaDragDrop::dropNodeOnNode(QQuickItem *node, const QString &droponuid, const QString &droponprojectuid)
{
    ActionModel *model = _map->model();
    if (!node || _map->readOnlyMode() || !model)
        return;
    const QString task = XATaskNode::on(node).uid();
    xaDebug() << "AIActionMapWidget::dropNodeOnNode" << task << droponuid << droponprojectuid;
    if (task.isEmpty() || isInternal(task) || droponuid.isEmpty() || droponuid == task)
        return;
    if (!_map->canModifyTask(task) || isInSubtreeOf(model, task, droponuid))
        return;
    // A target that is no stored task, such as a project's own node, gives an empty parent: the
    // task goes to the top level.
    const QString targetUID = isInternal(droponuid) ? QString() : droponuid;
    const QString oldProject = model->getProjectUIDForActionUID(task);
    const QString project = droponprojectuid.isEmpty() ? oldProject : droponprojectuid;
    if (project != oldProject && !projectTakesTasks(project))
        return;
    {
        // The block ends the transaction before the signals and the reload, which should see the
        // stored state.
        XADBTransaction transaction(QSqlDatabase::database(QStringLiteral("MASTER")));
        if (!model->setSuperUIDForUID(targetUID, task, project, true))
            return;
        if (oldProject != project)
            moveSubtreeToProject(model, task, project);
        transaction.commit();
    }
    emit _map->itemCountInListChanged(QString(), project);
    if (oldProject != project)
        emit _map->itemCountInListChanged(QString(), oldProject);
    model->reloadItems();
    // The model has its new rows by now; the map is rebuilt 50 ms later. With the map as context
    // the call is dropped if the map is destroyed first.
    QTimer::singleShot(50, _map, qOverload<>(&AIActionMapWidget::reload));
}

// --- Rebuilds wait for a running drag ------------------------------------------

bool WorkAreaDragDrop::deferRebuildDuringDrag()
{
    // True tells the caller to skip its rebuild because one will follow when the drag ends; false
    // means it can rebuild at once.
    if (!XAQuickItemViewDrag::anyDragRunning())
        return false;
    // The hook is set once, however many rebuilds are asked for during the drag, so they end in a
    // single reload.
    if (!_rebuildWaitsForDrag) {
        _rebuildWaitsForDrag = true;
        // The hook is kept outside this object and may run after the work area is gone, so it
        // holds a guarded pointer and tests it first.
        const QPointer<AIActionMapWidget> map(_map);
        XAQuickItemViewDrag::setDragEndedHook([map]() {
            // The work area owns this object: alive while the map is.
            if (!map || !map->dragDrop()->takeRebuildWaitingForDrag())
                return;
            // A delay of 0 lets the code that ends the drag finish before the items are rebuilt.
            QTimer::singleShot(0, map.data(), qOverload<>(&AIActionMapWidget::reload));
        });
    }
    return true;
}

// --- Moving a task to another project ----------------------------------------------
// The task and its whole subtree go to the top level of the project
// (TaskCommands::move); the work area records the undo, refreshes what is on
// screen and asks for both projects to be recounted.

void WorkAreaDragDrop::moveAIItemToAIProject(const QString &rowuid, const QString &projectuid,
                                             const QString &oldprojectuid, bool disableReload)
{
    xaDebug() << "AIActionMapWidget::moveAIItemToAIProject" << rowuid << projectuid << oldprojectuid << disableReload;
    // Each request keeps its own arguments until its deferred run.
    QTimer::singleShot(50, _map, [this, rowuid, projectuid, oldprojectuid, disableReload]() {
        moveItemToProjectNow(rowuid, projectuid, oldprojectuid, disableReload);
    });
}

// Returns true only when the task was moved. Each refusal comes before the undo record, the
// recounts and the reloads, so a false result leaves all of them out.
bool WorkAreaDragDrop::moveItemToProjectNow(const QString &rowuid, const QString &projectuid,
                                            const QString &oldprojectuid, bool disableReload)
{
    // On the dashboard each panel has its own rows, so the current panel's model is used there.
    ActionModel *m = _map->currentProjectUID() == SpecialList::ProjectDashboard ? _map->modelForCurrentPanel()
                                                                             : _map->model();
    if (!m || rowuid.isEmpty() || projectuid.isEmpty())
        return false;
    // The task must be writable and the target a project the user may
    // write to; the command checks that both are stored (and the target
    // live or the Inbox).
    if (!_map->canModifyTask(rowuid) || m->getProjectMemberTypeForSharedProjectUID(projectuid) == 0) {
        xaDebug() << "refused: read-only task or project";
        return false;
    }

    // Read before the move, because afterwards the model would answer with the new project. A
    // project given by the caller is taken as it is.
    const QString oldProject = oldprojectuid.isEmpty() ? m->getProjectUIDForActionUID(rowuid) : oldprojectuid;
    // The task and everything below it change project; only the task
    // leaves its parent.
    const TaskCommandResult result = TaskCommands(m).move(rowuid, projectuid);
    if (!result.changed()) {
        xaDebug() << "move failed" << rowuid << projectuid;
        return false;
    }
    const QStringList uids = result.uids;
    const QVariant projects = oldProject != projectuid ? QVariant(QStringList{oldProject, projectuid}) : QVariant();
    // The new parent is empty because the task ends at the top level. The old parent and the
    // former lanes come from the command's first undo entry.
    emit _map->undoableActionTriggered(new UndoRedoObject(UndoKind::Move, rowuid, QStringLiteral("super_uid"),
                                                          result.undo.value(0).oldValue, QString(), _map, projects,
                                                          {}, {}, result.undo.value(0).formerLanes));

    // If the model shows either project, rows may join or leave, so the whole model reloads unless
    // the caller disabled that. If it shows neither, only the moved tasks are refreshed, whatever
    // disableReload says.
    const QStringList shown = m->getProjectsUIDListForModel();
    const bool fullReload = shown.contains(oldProject) || shown.contains(projectuid);
    if (fullReload && !disableReload) {
        // The work area follows the model's reload with one rebuild.
        m->reloadItems();
    } else if (!fullReload) {
        for (const QString &uid : qAsConst(uids))
            _map->reloadTask(uid);
    }
    emit _map->itemCountInListChanged(QString(), oldProject);
    emit _map->itemCountInListChanged(QString(), projectuid);
    // On the dashboard the task leaves or joins other project tiles.
    if (_map->currentProjectUID() == SpecialList::ProjectDashboard)
        _map->commands()->reloadPanelsSoon();
    return true;
}
