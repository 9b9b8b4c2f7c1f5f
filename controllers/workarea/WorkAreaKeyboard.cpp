// Keys of the work area: moving and extending the selection over task
// rows, starting the title edit, Escape, the letter keys, collapsing and
// expanding nodes, and scrolling a node into view.
#include "controllers/workarea/WorkAreaKeyboard.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaSelection.h"
#include "controllers/workarea/WorkAreaTaskPanel.h"
#include "core/SpecialList.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QTimer>

#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "ui/XATaskNode.h"
#include "ui/XATaskPanel.h"

namespace {
// Turns keys into selection moves, title edits, collapsing and scrolling. moveSelection has the
// two index searches find the next row that shows a task, selects its node and brings it into
// view; in panel styles the searches stay inside the starting panel. Collapsed rows are kept in
// _collapsedNodes as uid and project joined by a semicolon. A collapse in the tree takes the
// subtask rows out in place, while the other styles and an expansion reload after a short delay.
// Escape works down a fixed order, in which the first thing it can cancel ends the key press.
bool isPanelStyle(AIActionMapWidget::XA_MapStyles style)
{
    return style == AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::XA_MapStyle_Eisenhower;
}
} // namespace

WorkAreaKeyboard::WorkAreaKeyboard(AIActionMapWidget *map) : QObject(nullptr), _map(map) {}

void WorkAreaKeyboard::setLibrarySourceDrag(bool on)
{
    // The signal goes out on a real change only, so setting the same value again does not wake its
    // listeners.
    if (_librarySourceDrag == on)
        return;
    _librarySourceDrag = on;
    emit librarySourceDragChanged();
}

bool WorkAreaKeyboard::isTaskRowNode(int position) const
{
    // The range is tested first, so a search result of -1 or one past the end can be passed in and
    // simply counts as no task.
    return position >= 0 && position < _map->nodeCount()
           && !_map->sceneSlots()->nodeUIDAt(position).startsWith(SpecialList::InternalPrefix);
}

bool WorkAreaKeyboard::inOtherPanel(int position, const QString &panelUID, int loadflag) const
{
    // Two rows share a panel only when both values agree; the same panel uid with another loadflag
    // counts as a different panel.
    return _map->sceneSlots()->nodePanelUIDAt(position) != panelUID
           || _map->sceneSlots()->nodeLoadflagAt(position) != loadflag;
}

int WorkAreaKeyboard::indexOfPrevTaskInNodemap(int index, int breakIndex) const
{
    const int n = _map->nodeCount();
    const bool panels = isPanelStyle(_map->mapStyle());
    // The panel limit needs a valid starting row. When the search starts from nodeCount there is
    // none, and the last row of whichever panel may answer.
    const bool restricted = panels && index >= 0 && index < n;
    const QString panelUID = restricted ? _map->sceneSlots()->nodePanelUIDAt(index) : QString();
    const int loadflag = restricted ? _map->sceneSlots()->nodeLoadflagAt(index) : 0;
    // Panel styles use position 0 as an ordinary row. In the others a step back from position 1
    // wraps to the end and does not land on 0.
    const int first = panels ? 0 : 1;
    const int origin = index;
    // One pass over the list at most: rows that are no tasks are passed
    // over, and a list without task rows ends at the first row.
    for (int steps = 0; steps <= n; ++steps) {
        // Wraps to the end: with 5 rows in a list, going back from position 1 sets index to 5 and
        // the candidate to 4.
        if (index <= first) {
            index = n;
            breakIndex = 0;
        }
        const int candidate = index - 1;
        // An empty list gives -1 here, so callers must check the result before using it as a
        // position.
        if (candidate < 0 || candidate >= n)
            return candidate;
        // At the edge of the panel the search answers with the row it started from, so the
        // selection neither leaves the panel nor wraps in it.
        if (restricted && inOtherPanel(candidate, panelUID, loadflag))
            return origin;
        // Rows that show no task are stepped over, except one equal to breakIndex, which is
        // returned as it is; -1 means there is no such row. From 4, with a header at 3, the search
        // goes on to 2.
        if (!isTaskRowNode(candidate) && (breakIndex == -1 || breakIndex != candidate)) {
            index = candidate;
            continue;
        }
        return candidate;
    }
    return qMin(first, n - 1);
}

int WorkAreaKeyboard::indexOfNextTaskInNodemap(int index, int breakIndex) const
{
    const int n = _map->nodeCount();
    const bool restricted = isPanelStyle(_map->mapStyle()) && index >= 0 && index < n;
    const QString panelUID = restricted ? _map->sceneSlots()->nodePanelUIDAt(index) : QString();
    const int loadflag = restricted ? _map->sceneSlots()->nodeLoadflagAt(index) : 0;
    const int origin = index;
    for (int steps = 0; steps <= n + 1; ++steps) {
        int candidate;
        // Past the last row the search wraps to position 1 and makes it the break row, so it is
        // returned even when it shows no task. The caller has to test it with isTaskRowNode.
        if (index < n - 1) {
            candidate = index + 1;
        } else {
            candidate = 1;
            breakIndex = 1;
        }
        if (candidate < 0 || candidate >= n)
            return candidate;
        if (restricted && inOtherPanel(candidate, panelUID, loadflag))
            return origin;
        if (!isTaskRowNode(candidate) && (breakIndex == -1 || breakIndex != candidate)) {
            index = candidate;
            continue;
        }
        return candidate;
    }
    return origin;
}

void WorkAreaKeyboard::moveSelection(bool down, bool extend)
{
    QItemSelectionModel *sm = _map->selection()->selectionModelForCurrentPanel();
    // The board works with lanes and card uids instead of sm and node positions, so missing ones
    // do not stop it here.
    if (_map->mapStyle() != AIActionMapWidget::XA_MapStyle_KANBAN && (_map->nodeCount() == 0 || !sm))
        return;
    ActionModel *m = isPanelStyle(_map->mapStyle()) ? _map->modelForCurrentPanel() : _map->model();
    _map->selectionWillChange();
    if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // Inside the card's lane, wrapping at its ends.
        if (_map->selection()->kanbanLastSelectionLaneUID().isEmpty())
            return;
        for (QQuickItem *lane : _map->selection()->panelItems()) {
            if (XATaskPanel::on(lane).uid() != _map->selection()->kanbanLastSelectionLaneUID())
                continue;
            // The lane's cards in order, made or not (the target is made).
            const QStringList cards = _map->kanbanLaneRowUIDs(_map->selection()->kanbanLastSelectionLaneUID());
            // The last selected card may have left the lane since; then there is no starting point
            // and the key does nothing.
            const int j = cards.lastIndexOf(_map->selection()->kanbanLastSelectionUID());
            if (j < 0)
                return;
            const int n = cards.size();
            // The lane wraps at both ends: among 3 cards, down from 2 gives 0 and up from 0 gives
            // 2. extend plays no part on the board, which returns before it is looked at.
            QQuickItem *target = _map->kanbanCardFor(_map->selection()->kanbanLastSelectionLaneUID(),
                                               cards.at(down ? (j == n - 1 ? 0 : j + 1) : (j == 0 ? n - 1 : j - 1)));
            if (!target)
                return;
            // Index and uid are stored together before the display is synchronised. The uid is
            // where the next key press starts, and the index is what the signal below carries.
            _map->selection()->setKanbanLastSelectionIndex(_map->indexForNode(target));
            _map->selection()->setKanbanLastSelectionUID(XATaskNode::on(target).uid());
            _map->syncDisplayWithSelectionModel();
            ensureVisible(target);
            emit _map->selectionChanged(_map->selection()->kanbanLastSelectionIndex());
            return;
        }
        return;
    }
    const int start = _map->selection()->nodePosition(_map->currentItem());
    int target;
    if (start >= 0) {
        target = down ? indexOfNextTaskInNodemap(start, -1) : indexOfPrevTaskInNodemap(start, -1);
    } else {
        // Without a current row, down searches from position 0 and up from one past the end, so 6
        // rows of a list give 1 and 5 as first candidates.
        target = down ? indexOfNextTaskInNodemap(0, -1) : indexOfPrevTaskInNodemap(_map->nodeCount(), -1);
        if (!isTaskRowNode(target))
            return;
    }
    QQuickItem *node = _map->sceneSlots()->nodeAt(target);
    if (!node || !isTaskRowNode(target))
        return;
    // An edit open on another row ends before the selection moves, while one on the target row
    // itself stays open.
    if (_map->editingUID() != XATaskNode::on(node).uid())
        _map->endEdit(true);
    if (extend) {
        const QModelIndex index = m ? m->indexForUID(XATaskNode::on(node).uid(),
                                                     XATaskNode::on(node).projectUID())
                                    : QModelIndex();
        if (!index.isValid())
            return;
        // Select without Clear adds the row to those already selected; the plain move below clears
        // first to leave a single row.
        sm->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sm->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Current
                                       | QItemSelectionModel::Rows);
        _map->selection()->setLastSelectedUID(XATaskNode::on(node).uid());
        _map->syncDisplayWithSelectionModel();
        // The index is invalid here, so a receiver has to read the selection itself to learn what
        // changed.
        emit _map->selectionChanged(QModelIndex());
        return;
    }
    sm->clear();
    _map->selectItem(node);
    ensureVisible(node);
}

namespace {
// The current row's node when it shows a task (not a section or marker row).
QQuickItem *currentTaskNode(AIActionMapWidget *map)
{
    QQuickItem *node = map->currentItem();
    if (!node)
        return nullptr;
    const QString uid = XATaskNode::on(node).uid();
    if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return nullptr;
    return node;
}
} // namespace

void WorkAreaKeyboard::edit()
{
    if (_map->readOnlyMode())
        return;
    // The node is looked up after this call, so whatever saving does to the rows cannot leave a
    // stale pointer in use below.
    _map->saveCachedUpdate();
    QQuickItem *node = currentTaskNode(_map);
    if (!node)
        return;
    if (!_map->makeEditable(_map->indexForNode(node)))
        return;
    // Storing a generated occurrence gives the row the stored task's uid.
    const QString editUID = XATaskNode::on(node).uid();
    if (!_map->editingUID().isEmpty() && _map->editingUID() != editUID)
        _map->endEdit(true);
    // The edited row shows before its editor opens (centred when it was
    // off screen).
    _map->geometry()->revealNode(node);
    _map->callQml(node, "select", {false});
    // The uid is recorded and the signal sent only when the node confirms its editor opened. A
    // missing answer converts to false and counts as a refusal.
    if (!_map->callQml(node, "beginEdit").toBool())
        return;
    _map->setEditingUID(editUID);
    emit _map->editingChanged();
}

void WorkAreaKeyboard::openDefaultEditor()
{
    // Only the value 1 leads to the inspector; any other setting starts the title edit.
    if (_map->itemDoubleClickDefaultBehaviour() != 1) {
        edit();
        return;
    }
    if (!currentTaskNode(_map))
        return;
    _map->showTaskInspector();
}

void WorkAreaKeyboard::keysEscapePressed()
{
    // Pickers are closed on each press without ending it; the steps below run until one of them
    // returns.
    _map->closeAllPickers(nullptr, false);
    XAQMLHelper::hideAllPicker();
    // A picker open in the task panel closes, and nothing else happens.
    if (_map->taskPanel() && _map->taskPanel()->closePickers())
        return;
    // An open project or context settings pane closes first.
    if (_map->isLibraryInspectorVisible() && !_map->isEditing()) {
        _map->hideLibraryInspector();
        return;
    }
    // An open edit goes before the settings pane: the test above skips the pane while editing, so
    // the first press ends the edit and a second one closes the pane.
    if (_map->isEditing()) {
        _map->endEdit(false);
        return;
    }
    // A library entry being dragged: the library cancels its drag.
    if (_librarySourceDrag) {
        // Only asks for the cancellation. _librarySourceDrag stays set until
        // setLibrarySourceDrag(false) is called.
        emit cancelLibrarySourceDragRequested();
        return;
    }
    for (QQuickItem *n : _map->madeNodes()) {
        if (XATaskNode::on(n).inDragOperation()) {
            _map->callQml(n, "cancelDrag");
            removeMapDropTargetMarker();
            return;
        }
    }
    // Reached only when nothing above was there to cancel.
    emit _map->escapePressed();
}

void WorkAreaKeyboard::removeMapDropTargetMarker()
{
    // The marker is hidden before its pointer is dropped, otherwise it would stay on screen with
    // no way to reach it from here.
    if (_map->dropTargetMarker())
        _map->dropTargetMarker()->setProperty("showDragOverMarker", false);
    _map->setDropTargetMarker(nullptr);
}

void WorkAreaKeyboard::regularKeyPressed(const QString &text)
{
    if (text == QLatin1String("-"))
        keysCollapsePressed();
    else if (text == QLatin1String("+"))
        keysExpandPressed();
    else if (text == QLatin1String("x") || text == QLatin1String("X"))
        keysToggleCompletedPressed();
    else if (text == QLatin1String(" "))
        emit _map->toggleQuicklook();
}

void WorkAreaKeyboard::keysToggleCompletedPressed()
{
    _map->toggleCompletedForIndex(_map->currentIndex());
}

void WorkAreaKeyboard::keysExpandPressed()
{
    if (QQuickItem *node = _map->currentItem())
        expandItem(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
}

void WorkAreaKeyboard::keysCollapsePressed()
{
    if (QQuickItem *node = _map->currentItem())
        collapseItem(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
}

void WorkAreaKeyboard::toggleCollapsedForUID(const QString &uid, const QString &projectUID)
{
    if (_collapsedNodes.contains(uid + QLatin1Char(';') + projectUID))
        expandItem(uid, projectUID);
    else
        collapseItem(uid, projectUID);
}

void WorkAreaKeyboard::collapseItem(const QString &uid, const QString &projectuid)
{
    const QString key = uid + QLatin1Char(';') + projectuid;
    // Refusing a key that is already listed keeps the list free of duplicates, which is why
    // expandItem can remove a single entry and be done.
    if (uid.isEmpty() || _collapsedNodes.contains(key))
        return;
    _collapsedNodes.append(key);
    // The key is already stored at this point, so the delayed reload finds the row marked as
    // collapsed.
    if (_map->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree || uid == SpecialList::SectionHeader || uid == SpecialList::RecentlyCompleted
        || !_map->model()) {
        QTimer::singleShot(50, _map, &AIActionMapWidget::reloadAndFocusDocument);
        return;
    }
    // In place in the list: the nodes of the whole subtree go, later rows
    // move up by their heights and gaps.
    int h = 0;
    for (const QString &sub : _map->model()->getSubtasksUIDListForTaskUID(uid, projectuid)) {
        if (sub.isEmpty())
            continue;
        // Rows whose nodes were never made go by their slots.
        for (int pos = _map->selection()->nodePositionForUID(sub, QString(), 0, false); pos >= 0;
             pos = _map->selection()->nodePositionForUID(sub, QString(), 0, false)) {
            // The height is read before the slot goes. Removing the slot is also what ends the
            // loop, as the search repeats until no row with this uid is left. Three subtasks 30
            // high with a gap of 4 add up to 102.
            h += _map->sceneSlots()->nodeBoxAt(pos).height() + _map->look()->geometry().itemGap;
            QQuickItem *node = _map->sceneSlots()->madeNodeAt(pos);
            // The slot is removed before the node is destroyed, so no slot is left holding a
            // destroyed item.
            _map->sceneSlots()->removeNodeSlotAt(pos);
            WorkAreaScene::destroyNode(node);
        }
    }
    QQuickItem *node = _map->nodeForUID(uid);
    // Without a node for the collapsed row there is no place to close the gap from, so the whole
    // map is reloaded instead.
    if (!node) {
        QTimer::singleShot(100, _map, &AIActionMapWidget::reloadAndFocusDocument);
        return;
    }
    node->setProperty("itemIsCollapsed", true);
    // Read after the removals, so that pos + 1 is the first row left below; it and the rows after
    // it move up by h.
    const int pos = _map->selection()->nodePosition(node);
    _map->sceneSlots()->moveNodeSlotsBy(pos + 1, -h);
    if (h > 0) {
        _map->setMaxY(qMax(0, _map->maxY() - h));
        // The container never gets shorter than the view, even when few rows remain.
        if (_map->mapContainer() && _map->scrollViewItem())
            _map->mapContainer()->setHeight(qMax<qreal>(_map->maxY(), _map->scrollViewItem()->height()));
    }
    // Runs once the slots have their final places, since the rows near the viewport are different
    // ones after the move.
    _map->sceneSlots()->rebuildViewportBand();
    // Selected subtasks went out of sight with their nodes.
    _map->selection()->deselectRowsWithoutNodes();
}

void WorkAreaKeyboard::expandItem(const QString &uid, const QString &projectuid)
{
    const QString key = uid + QLatin1Char(';') + projectuid;
    const int at = _collapsedNodes.indexOf(key);
    if (at < 0)
        return;
    // The key must be gone before the reload. There is no in-place way back, because collapsing
    // removed the subtask slots.
    _collapsedNodes.removeAt(at);
    QTimer::singleShot(50, _map, &AIActionMapWidget::reloadAndFocusDocument);
}

void WorkAreaKeyboard::ensureVisible(QQuickItem *node)
{
    if (!node)
        return;
    int x = int(node->x());
    int y = int(node->y());
    const int w = int(node->width());
    const int h = int(node->height());
    // A card of a lane or a row of a matrix quadrant scrolls inside its
    // lane or quadrant, either way; the map then scrolls to the lane, or
    // to the row where its quadrant now shows it.
    if (_map->scrollKanbanCardIntoLaneView(node)) {
        if (_map->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
            QQuickItem *lane = node->parentItem();
            x = lane ? lane->property("kanbanSwimLaneX").toInt() : x;
            // With y at 0 the vertical test below fails and the board goes to its top: for a card
            // 80 high in a view of 600, 0 + 20 + 80 - 600 is -520 + 20, which is raised to 0.
            y = 0;
        } else if (_map->mapContainer()) {
            // Mapped after the quadrant has scrolled, so the result is the row's new place on the
            // map.
            const QRectF r = node->mapRectToItem(_map->mapContainer(), QRectF(0, 0, w, h));
            x = qRound(r.x());
            y = qRound(r.y());
        }
    }
    int mx = 0, my = 0, mw = 0, mh = 0, vw = 0, vh = 0;
    if (_map->scrollViewItem()) {
        mx = _map->callQml(_map->scrollViewItem(), "mapX").toInt();
        my = _map->callQml(_map->scrollViewItem(), "mapY").toInt();
        // The scroll view's content is the map container; its viewport is
        // the view itself.
        if (_map->mapContainer()) {
            mw = qRound(_map->mapContainer()->width());
            mh = qRound(_map->mapContainer()->height());
        }
        vw = int(_map->scrollViewItem()->width());
        vh = int(_map->scrollViewItem()->height());
    }
    // The comparisons are strict, so a node flush with the view's edge counts as not visible and
    // is moved in by the margin.
    const bool hVisible = mx < x && x + w < mx + vw;
    const bool vVisible = my < y && y + h < my + vh;
    // The tree never scrolls sideways here, however far a row sticks out.
    if (_map->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree && !hVisible) {
        int nx = x < mx ? x - 10 : x + 20 + w - vw;
        if (nx + vw > mw + 10)
            nx = mw - vw;
        if (nx < 0)
            nx = 0;
        _map->callQml(_map->scrollViewItem(), "mapSetX", {nx});
    }
    if (!vVisible) {
        // A row above the view lands 10 below its top edge, one below it 20 above the bottom edge:
        // y 700, height 30 and a view of 400 give 350, so the view ends at 750 and the row at 730.
        int ny = y < my ? y - 10 : y + 20 + h - vh;
        // Up to 10 beyond the content is tolerated before the position is pulled back to the end.
        // Zero is applied last, so content shorter than the view stays at the top.
        if (ny + vh > mh + 10)
            ny = mh - vh;
        if (ny < 0)
            ny = 0;
        _map->callQml(_map->scrollViewItem(), "mapSetY", {ny});
    }
}
