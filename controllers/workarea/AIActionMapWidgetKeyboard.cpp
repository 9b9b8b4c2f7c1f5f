// Keys of the work area: moving and extending the selection over task
// rows, starting the title edit, Escape, the letter keys, collapsing and
// expanding nodes, and scrolling a node into view.
#include "controllers/workarea/AIActionMapWidget.h"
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
bool isPanelStyle(AIActionMapWidget::XA_MapStyles style)
{
    return style == AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::XA_MapStyle_Eisenhower;
}
} // namespace

bool AIActionMapWidget::isTaskRowNode(int position) const
{
    return position >= 0 && position < nodeCount() && !nodeUIDAt(position).startsWith(SpecialList::InternalPrefix);
}

int AIActionMapWidget::indexOfPrevTaskInNodemap(int index, int breakIndex) const
{
    const int n = nodeCount();
    const bool panels = isPanelStyle(_mapStyle);
    const bool restricted = panels && index >= 0 && index < n;
    const QString panelUID = restricted ? nodePanelUIDAt(index) : QString();
    const int loadflag = restricted ? nodeLoadflagAt(index) : 0;
    const int first = panels ? 0 : 1;
    const int origin = index;
    // One pass over the list at most: rows that are no tasks are passed
    // over, and a list without task rows ends at the first row.
    for (int steps = 0; steps <= n; ++steps) {
        if (index <= first) {
            index = n;
            breakIndex = 0;
        }
        const int candidate = index - 1;
        if (candidate < 0 || candidate >= n)
            return candidate;
        if (restricted && (nodePanelUIDAt(candidate) != panelUID || nodeLoadflagAt(candidate) != loadflag))
            return origin;
        if (!isTaskRowNode(candidate) && (breakIndex == -1 || breakIndex != candidate)) {
            index = candidate;
            continue;
        }
        return candidate;
    }
    return qMin(first, n - 1);
}

int AIActionMapWidget::indexOfNextTaskInNodemap(int index, int breakIndex) const
{
    const int n = nodeCount();
    const bool restricted = isPanelStyle(_mapStyle) && index >= 0 && index < n;
    const QString panelUID = restricted ? nodePanelUIDAt(index) : QString();
    const int loadflag = restricted ? nodeLoadflagAt(index) : 0;
    const int origin = index;
    for (int steps = 0; steps <= n + 1; ++steps) {
        int candidate;
        if (index < n - 1) {
            candidate = index + 1;
        } else {
            candidate = 1;
            breakIndex = 1;
        }
        if (candidate < 0 || candidate >= n)
            return candidate;
        if (restricted && (nodePanelUIDAt(candidate) != panelUID || nodeLoadflagAt(candidate) != loadflag))
            return origin;
        if (!isTaskRowNode(candidate) && (breakIndex == -1 || breakIndex != candidate)) {
            index = candidate;
            continue;
        }
        return candidate;
    }
    return origin;
}

void AIActionMapWidget::moveSelection(bool down, bool extend)
{
    QItemSelectionModel *sm = selectionModelForCurrentPanel();
    if (_mapStyle != XA_MapStyle_KANBAN && (nodeCount() == 0 || !sm))
        return;
    ActionModel *m = isPanelStyle(_mapStyle) ? modelForCurrentPanel() : _model.data();
    selectionWillChange();
    if (_mapStyle == XA_MapStyle_KANBAN) {
        // Inside the card's lane, wrapping at its ends.
        if (_kanbanLastSelectionLaneUID.isEmpty())
            return;
        for (QQuickItem *lane : panelItems()) {
            if (XATaskPanel::on(lane).uid() != _kanbanLastSelectionLaneUID)
                continue;
            // The lane's cards in order, made or not (the target is made).
            const QStringList cards = kanbanLaneRowUIDs(_kanbanLastSelectionLaneUID);
            const int j = cards.lastIndexOf(_kanbanLastSelectionUID);
            if (j < 0)
                return;
            const int n = cards.size();
            QQuickItem *target = kanbanCardFor(_kanbanLastSelectionLaneUID,
                                               cards.at(down ? (j == n - 1 ? 0 : j + 1) : (j == 0 ? n - 1 : j - 1)));
            if (!target)
                return;
            _kanbanLastSelectionIndex = indexForNode(target);
            _kanbanLastSelectionUID = XATaskNode::on(target).uid();
            syncDisplayWithSelectionModel();
            emit selectionChanged(_kanbanLastSelectionIndex);
            return;
        }
        return;
    }
    const int start = nodePosition(currentItem());
    int target;
    if (start >= 0) {
        target = down ? indexOfNextTaskInNodemap(start, -1) : indexOfPrevTaskInNodemap(start, -1);
    } else {
        target = down ? indexOfNextTaskInNodemap(0, -1) : indexOfPrevTaskInNodemap(nodeCount(), -1);
        if (!isTaskRowNode(target))
            return;
    }
    QQuickItem *node = nodeAt(target);
    if (!node || !isTaskRowNode(target))
        return;
    if (_editingUID != XATaskNode::on(node).uid())
        endEdit(true);
    if (extend) {
        const QModelIndex index = m ? m->indexForUID(XATaskNode::on(node).uid(),
                                                     XATaskNode::on(node).projectUID())
                                    : QModelIndex();
        if (!index.isValid())
            return;
        sm->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        sm->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Current
                                       | QItemSelectionModel::Rows);
        _lastSelectedUID = XATaskNode::on(node).uid();
        syncDisplayWithSelectionModel();
        emit selectionChanged(QModelIndex());
        return;
    }
    sm->clear();
    selectItem(node);
    ensureVisible(node);
}

void AIActionMapWidget::keysUpPressed(bool shiftModifier, bool altModifier)
{
    moveSelection(false, shiftModifier || altModifier);
}

void AIActionMapWidget::keysDownPressed(bool shiftModifier, bool altModifier)
{
    moveSelection(true, shiftModifier || altModifier);
}

void AIActionMapWidget::keysEditPressed()
{
    edit();
}

void AIActionMapWidget::edit()
{
    if (_readOnlyMode)
        return;
    saveCachedUpdate();
    QQuickItem *node = currentItem();
    if (!node)
        return;
    const QString uid = XATaskNode::on(node).uid();
    if (uid.isEmpty() || uid.startsWith(SpecialList::InternalPrefix))
        return;
    if (!makeEditable(indexForNode(node)))
        return;
    // Storing a generated occurrence gives the row the stored task's uid.
    const QString editUID = XATaskNode::on(node).uid();
    if (!_editingUID.isEmpty() && _editingUID != editUID)
        endEdit(true);
    // The edited row shows before its editor opens (centred when it was
    // off screen).
    revealNode(node);
    callQml(node, "select", {false});
    if (!callQml(node, "beginEdit").toBool())
        return;
    _editingUID = editUID;
    emit editingChanged();
}

void AIActionMapWidget::keysDeletePressed()
{
    delSelectedItem();
}

void AIActionMapWidget::keysEscapePressed()
{
    closeAllPickers(nullptr, false);
    XAQMLHelper::hideAllPicker();
    // A picker open in the task panel closes, and nothing else happens.
    if (_taskPanel && _taskPanel->closePickers())
        return;
    // An open project or context settings pane closes first.
    if (isLibraryInspectorVisible() && !isEditing()) {
        hideLibraryInspector();
        return;
    }
    if (isEditing()) {
        endEdit(false);
        return;
    }
    QQuickItem *library = findItem(QStringLiteral("menu_content_"));
    if (!library && _rootItem)
        library = XAQMLHelper::findVisualItem(_rootItem, QStringLiteral("menu_content_"));
    if (library && library->property("isInSourceDragOperation").toBool()) {
        callQml(library, "cancelSourceDrag");
        return;
    }
    for (QQuickItem *n : madeNodes()) {
        if (XATaskNode::on(n).inDragOperation()) {
            callQml(n, "cancelDrag");
            removeMapDropTargetMarker();
            return;
        }
    }
    emit escapePressed();
}

void AIActionMapWidget::escapeKeyPressed()
{
    keysEscapePressed();
}

void AIActionMapWidget::removeMapDropTargetMarker()
{
    if (_dropTargetMarker)
        _dropTargetMarker->setProperty("showDragOverMarker", false);
    _dropTargetMarker = nullptr;
}

void AIActionMapWidget::regularKeyPressed(QString text)
{
    if (text == QLatin1String("-"))
        keysCollapsePressed();
    else if (text == QLatin1String("+"))
        keysExpandPressed();
    else if (text == QLatin1String("x") || text == QLatin1String("X"))
        keysToggleCompletedPressed();
    else if (text == QLatin1String(" "))
        emit toggleQuicklook();
}

void AIActionMapWidget::keysToggleCompletedPressed()
{
    toggleCompletedForIndex(currentIndex());
}

void AIActionMapWidget::keysToggleQuickLook()
{
    emit toggleQuicklook();
}

void AIActionMapWidget::keysExpandPressed()
{
    if (QQuickItem *node = currentItem())
        expandItem(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
}

void AIActionMapWidget::keysCollapsePressed()
{
    if (QQuickItem *node = currentItem())
        collapseItem(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
}

void AIActionMapWidget::toggleCollapsedForUID(QString uid, QString projectUID)
{
    if (_collapsedNodes.contains(uid + QLatin1Char(';') + projectUID))
        expandItem(uid, projectUID);
    else
        collapseItem(uid, projectUID);
}

void AIActionMapWidget::collapseItem(QString uid, QString projectuid)
{
    const QString key = uid + QLatin1Char(';') + projectuid;
    if (uid.isEmpty() || _collapsedNodes.contains(key))
        return;
    _collapsedNodes.append(key);
    if (_mapStyle != XA_MapStyle_Tree || uid == SpecialList::SectionHeader || uid == SpecialList::RecentlyCompleted
        || !_model) {
        QTimer::singleShot(50, this, &AIActionMapWidget::reloadAndFocusDocument);
        return;
    }
    // In place in the list: the nodes of the whole subtree go, later rows
    // move up by their heights and gaps.
    int h = 0;
    for (const QString &sub : _model->getSubtasksUIDListForTaskUID(uid, projectuid)) {
        if (sub.isEmpty())
            continue;
        // Rows whose nodes were never made go by their slots.
        for (int pos = nodePositionForUID(sub, QString(), 0, false); pos >= 0;
             pos = nodePositionForUID(sub, QString(), 0, false)) {
            h += nodeBoxAt(pos).height() + _itemGap;
            QQuickItem *node = madeNodeAt(pos);
            removeNodeSlotAt(pos);
            destroyNode(node);
        }
    }
    QQuickItem *node = nodeForUID(uid);
    if (!node) {
        QTimer::singleShot(100, this, &AIActionMapWidget::reloadAndFocusDocument);
        return;
    }
    node->setProperty("itemIsCollapsed", true);
    const int pos = nodePosition(node);
    moveNodeSlotsBy(pos + 1, -h);
    if (h > 0) {
        _maxY = qMax(0, _maxY - h);
        if (_mapContainer && _mapScrollView)
            _mapContainer->setHeight(qMax<qreal>(_maxY, _mapScrollView->height()));
    }
    rebuildViewportBand();
}

void AIActionMapWidget::expandItem(QString uid, QString projectuid)
{
    const QString key = uid + QLatin1Char(';') + projectuid;
    const int at = _collapsedNodes.indexOf(key);
    if (at < 0)
        return;
    _collapsedNodes.removeAt(at);
    QTimer::singleShot(50, this, &AIActionMapWidget::reloadAndFocusDocument);
}

void AIActionMapWidget::ensureVisible(QQuickItem *node)
{
    if (!node)
        return;
    int x = int(node->x());
    int y = int(node->y());
    const int w = int(node->width());
    const int h = int(node->height());
    if (_mapStyle == XA_MapStyle_KANBAN) {
        // The card's lane scrolls its own content; the map then scrolls to
        // the lane.
        QQuickItem *lane = qobject_cast<QQuickItem *>(node->parent());
        if (lane) {
            const int cy = lane->property("kanbanSwimLaneContentY").toInt();
            const int vh = lane->property("kanbanSwimLaneContentVisibleHeight").toInt();
            if (y + h > cy + vh)
                lane->setProperty("kanbanSwimLaneContentY", y + h + 100 - vh);
            x = lane->property("kanbanSwimLaneX").toInt();
            y = 0;
        }
    }
    int mx = 0, my = 0, mw = 0, mh = 0, vw = 0, vh = 0;
    if (_mapScrollView) {
        mx = callQml(_mapScrollView, "mapX").toInt();
        my = callQml(_mapScrollView, "mapY").toInt();
        mw = int(_mapScrollView->property("contentWidth").toReal());
        mh = int(_mapScrollView->property("contentHeight").toReal());
        vw = _mapScrollView->property("viewportWidth").toInt();
        vh = _mapScrollView->property("viewportHeight").toInt();
    }
    const bool hVisible = mx < x && x + w < mx + vw;
    const bool vVisible = my < y && y + h < my + vh;
    if (_mapStyle != XA_MapStyle_Tree && !hVisible) {
        int nx = x < mx ? x - 10 : x + 20 + w - vw;
        if (nx + vw > mw + 10)
            nx = mw - vw;
        if (nx < 0)
            nx = 0;
        callQml(_mapScrollView, "mapSetX", {nx});
    }
    if (!vVisible) {
        int ny = y < my ? y - 10 : y + 20 + h - vh;
        if (ny + vh > mh + 10)
            ny = mh - vh;
        if (ny < 0)
            ny = 0;
        callQml(_mapScrollView, "mapSetY", {ny});
    }
}
