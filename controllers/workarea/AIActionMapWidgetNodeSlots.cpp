// The rows of the scene: one slot per shown row in scene order, holding
// what the row is and where the layout put it; its node is made when first
// asked for.
#include "controllers/workarea/AIActionMapWidget.h"
#include "core/SpecialList.h"

#include <QQuickItem>

#include "ui/XAGraphicsLineItem.h"

#include <limits>

#include "core/AppGlobals.h"
#include "models/ActionModel.h"
#include "ui/XATaskNode.h"
#include "ui/XATaskPanel.h"

namespace {
bool isPanelStyle(AIActionMapWidget::XA_MapStyles style)
{
    return style == AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::XA_MapStyle_Eisenhower;
}
} // namespace

void AIActionMapWidget::appendNodeSlot(QQuickItem *node, const QModelIndex &index, int level, const QString &panelUID,
                                       int loadflag)
{
    NodeSlot slot;
    slot.node = node;
    slot.made = node != nullptr;
    slot.index = index;
    if (index.isValid()) {
        slot.uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
        slot.projectUID = index.sibling(index.row(), col(TaskColumn::Project)).data().toString();
        slot.type = rowKind(index.sibling(index.row(), col(TaskColumn::Type)).data().toString());
    } else if (node) {
        slot.uid = XATaskNode::on(node).uid();
        slot.projectUID = XATaskNode::on(node).projectUID();
        slot.type = XATaskNode::on(node).type();
    }
    slot.panelUID = panelUID;
    slot.loadflag = loadflag;
    slot.level = level;
    if (node)
        slot.box = QRect(int(node->x()), int(node->y()), int(node->width()), int(node->height()));
    _nodeSlots.append(slot);
}

void AIActionMapWidget::removeNodeSlotAt(int position)
{
    if (position < 0 || position >= _nodeSlots.size())
        return;
    _nodeSlots.removeAt(position);
    ++_nodeSlotsGeneration;
    invalidateNodeLookup();
}

void AIActionMapWidget::removeNodeSlotsOf(QQuickItem *node)
{
    for (int i = _nodeSlots.size() - 1; i >= 0; --i) {
        const NodeSlot &s = _nodeSlots.at(i);
        if ((node && s.node == node) || (s.made && !s.node))
            _nodeSlots.removeAt(i);
    }
    ++_nodeSlotsGeneration;
    invalidateNodeLookup();
}

bool AIActionMapWidget::isInView(const QRect &box) const
{
    // The middle third of the band is the view (see applyViewportBand).
    const qreal spanY = (_bandBottom - _bandTop) / 3;
    const bool wide = _bandRight - _bandLeft < std::numeric_limits<qreal>::max() / 2;
    const qreal spanX = wide ? (_bandRight - _bandLeft) / 3 : 0;
    const QRectF view = wide ? QRectF(QPointF(_bandLeft + spanX, _bandTop + spanY), QPointF(_bandRight - spanX, _bandBottom - spanY))
                             : QRectF(QPointF(_bandLeft, _bandTop + spanY), QPointF(_bandRight, _bandBottom - spanY));
    const QRectF shown = view.adjusted(-kShownMargin, -kShownMargin, kShownMargin, kShownMargin);
    return box.x() + box.width() >= shown.left() && box.x() <= shown.right() && box.y() + box.height() >= shown.top()
           && box.y() <= shown.bottom();
}

void AIActionMapWidget::parkNode(QQuickItem *node)
{
    // A task row's node far from the view waits to show another row (made
    // anew it would cost ten times more); the pool outlives a rebuild
    // (resetSceneView) and is emptied when the scene is released.
    if (!node)
        return;
    node->setVisible(false);
    node->setEnabled(false);
    writeNodeProperty(node, "itemUID", QString());
    node->setObjectName(QString());
    _nodePool.append(node);
}

void AIActionMapWidget::clearNodePool()
{
    for (const QPointer<QQuickItem> &n : qAsConst(_nodePool))
        destroyNode(n);
    _nodePool.clear();
    destroyNode(_keptRootNode);
    _keptRootNode = nullptr;
}

QString AIActionMapWidget::rootLookKey() const
{
    // Lists only: there the root is never shown, so a kept one differs from
    // a new one only in what the rebuild writes into it anyway.
    if (_mapStyle != XA_MapStyle_Tree)
        return QString();
    return nodeLookKey(QModelIndex());
}

QQuickItem *AIActionMapWidget::takeKeptRootNode(const QString &look)
{
    QQuickItem *node = _keptRootNode;
    _keptRootNode = nullptr;
    if (!node)
        return nullptr;
    if (look.isEmpty() || node->property(kRootLookProperty).toString() != look) {
        destroyNode(node);
        return nullptr;
    }
    node->setParent(_mapContainer);
    node->setParentItem(_mapContainer);
    // As made: the rebuild turns editing off again where its list asks.
    writeNodeProperty(node, "editEnabled", true);
    return node;
}

QString AIActionMapWidget::nodeLookKey(const QModelIndex &index) const
{
    const auto *model = index.model() ? qobject_cast<const ActionModel *>(index.model()) : _model.data();
    const bool dropOff = _currentListUID.startsWith(SpecialList::GlobalPrefix) && _currentListUID != SpecialList::Inbox;
    return QStringList{QString::number(int(_mapStyle)), QString::number(_nodeStyle), QString::number(_colorMarkerStyle),
                       QString::number(_textColorStyle), QString::number(pixelScaleFactor() * _scaleFactor),
                       QString::number(_numberOfPreviewLines), QString::number(model && model->isFlatModel()),
                       QString::number(model ? model->currentModelType() : 0), QString::number(_itemWidth),
                       QString::number(_readOnlyMode), QString::number(dropOff)}
        .join(QLatin1Char(';'));
}

QQuickItem *AIActionMapWidget::reuseParkedNode(const QModelIndex &index, int level)
{
    QQuickItem *node = nullptr;
    const QString look = nodeLookKey(index);
    while (!node && !_nodePool.isEmpty()) {
        // During a list's rebuild, the nodes it parked (still in the
        // container) first, in the container's order; then the last parked.
        if (_parkInContainer && _parkedInContainerFrom >= 0 && _parkedInContainerFrom < _nodePool.size())
            node = _nodePool.takeAt(_parkedInContainerFrom);
        else
            node = _nodePool.takeLast();
        // Parked by a scene of another look: freed, not reused.
        if (node && node->property(kNodeLookProperty).toString() != look) {
            destroyNode(node);
            node = nullptr;
        }
    }
    if (!node)
        return nullptr;
    // Parked by an earlier rebuild: back into the container, after the
    // nodes there (parked by this one: still in it).
    if (node->parentItem() != _mapContainer)
        node->setParentItem(_mapContainer);
    // With a render thread, shown while its values change (makeNodeAt hides
    // it again if it is not in view): the row's positioners hear of children
    // shown or hidden only while the node itself shows, and would otherwise
    // lay the row out when it next shows, in the window's polish.
    if (_syncsOnRenderThread.loadRelaxed())
        node->setVisible(true);
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    node->setObjectName(uid);
    writeNodeProperty(node, "itemUID", uid);
    writeNodeProperty(node, "itemModelIndex", QVariant::fromValue(index));
    // What the row it showed before left behind.
    writeNodeProperty(node, "isSelected", false);
    writeNodeProperty(node, "isEditing", false);
    writeNodeProperty(node, "showDragOverMarker", false);
    writeNodeProperty(node, "itemHasChildren", false);
    writeNodeProperty(node, "itemIsCollapsed", false);
    _creatingNode = true;
    loadValuesInNode(node, QString(), index, false);
    _creatingNode = false;
    writeNodeProperty(node, "_itemLevel", level);
    node->setEnabled(true);
    if (nodeHasFunction(node, "endSwipeAction()"))
        callQml(node, "endSwipeAction");
    if (nodeHasFunction(node, "hideAccessoryButtons()"))
        callQml(node, "hideAccessoryButtons");
    loadAccessoriesInNode(node, uid, index.sibling(index.row(), col(TaskColumn::Project)).data().toString());
    return node;
}

void AIActionMapWidget::clearConnectorSlots()
{
    _connectorSlots.clear();
}

XAGraphicsLineItem *AIActionMapWidget::madeConnectorAt(int position) const
{
    return position >= 0 && position < _connectorSlots.size() ? _connectorSlots.at(position).line.data() : nullptr;
}

void AIActionMapWidget::clearNodeSlots()
{
    clearNodePool();
    _nodeSlotsStale = false;
    _nodeSlots.clear();
    ++_nodeSlotsGeneration;
    invalidateNodeLookup();
}

void AIActionMapWidget::moveNodeSlotsBy(int position, int dy)
{
    if (dy == 0)
        return;
    for (int i = qMax(0, position); i < _nodeSlots.size(); ++i) {
        NodeSlot &s = _nodeSlots[i];
        if (s.node)
            s.node->setY(s.node->y() + dy);
        s.box.translate(0, dy);
    }
}

QQuickItem *AIActionMapWidget::madeNodeAt(int position) const
{
    return position >= 0 && position < _nodeSlots.size() ? _nodeSlots.at(position).node.data() : nullptr;
}

QQuickItem *AIActionMapWidget::nodeAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return nullptr;
    if (QQuickItem *n = _nodeSlots.at(position).node)
        return n;
    // Asking for a row's node makes it: the callers see every row as before.
    return const_cast<AIActionMapWidget *>(this)->makeNodeAt(position);
}

QQuickItem *AIActionMapWidget::makeNodeAt(int position)
{
    if (position < 0 || position >= _nodeSlots.size())
        return nullptr;
    if (QQuickItem *n = _nodeSlots.at(position).node)
        return n;
    const NodeSlot &s = _nodeSlots.at(position);
    if (_mapStyle == XA_MapStyle_KANBAN) {
        // A card is made in its lane (controllers/boards/KanbanCards).
        const QModelIndex index = s.index;
        const QString uid = s.uid;
        return kanbanCardForRow(index, uid);
    }
    // Only rows of the model are made here (the root is made by the walk),
    // and only rows the model still has.
    if (_nodeSlotsStale || !s.index.isValid() || !_model || s.index.model() != _model.data() || !_mapContainer)
        return nullptr;
    const QModelIndex index = s.index;
    const int level = s.level;
    QQuickItem *node = createNodeItem(index, level, nullptr);
    if (!node)
        return nullptr;
    // createNodeItem runs QML: the slot table may have changed meanwhile.
    if (position >= _nodeSlots.size() || _nodeSlots.at(position).index != index) {
        destroyNode(node);
        return nullptr;
    }
    NodeSlot &slot = _nodeSlots[position];
    slot.node = node;
    slot.made = true;
    // Task rows of lists and diagrams: the node may later show a row of
    // another scene of the same look.
    if (slot.type.isEmpty() && makesNodesOnDemand())
        node->setProperty(kNodeLookProperty, nodeLookKey(index));
    // A node another part asked for may be held by it: it stays.
    slot.pinned = !_makingBand;
    if (slot.hasChildren) {
        writeNodeProperty(node, "itemHasChildren", true);
        writeNodeProperty(node, "itemIsCollapsed", slot.collapsed);
    }
    if (_mapStyle == XA_MapStyle_Tree && _containerWidth > 0)
        node->setWidth(qMax(0, _containerWidth - slot.box.x() - 12));
    // With a render thread, the row laid out now rather than when the window
    // prepares its next frame: sizes changed there ask for one more frame,
    // and one with nothing new to draw makes the next real frame wait.
    // Drawing on the GUI thread (Qt's basic loop) has no such wait.
    const bool renderThread = _syncsOnRenderThread.loadRelaxed();
    if (renderThread && nodeHasFunction(node, "layoutRows()"))
        QMetaObject::invokeMethod(node, "layoutRows");
    slot.box.setWidth(int(node->width()));
    // The made row's height replaces the estimate.
    const int h = int(node->height());
    if (h != slot.box.height()) {
        const int dh = h - slot.box.height();
        if (_numberOfPreviewLines > 0 && node->property("showPreview").toBool())
            _previewExtraHeight = qMax(0, h - qRound(38 * pixelScaleFactor() * _scaleFactor));
        slot.box.setHeight(h);
        if (_mapStyle == XA_MapStyle_Tree) {
            // List: the rows below move.
            moveNodeSlotsBy(position + 1, dh);
            _maxY += dh;
            if (_mapContainer && _mapScrollView && !_rebuildInProgress)
                _mapContainer->setHeight(qMax<qreal>(_maxY, _mapScrollView->height()));
        } else if (_mapStyle == XA_MapStyle_LRDiagram) {
            // Mind map: the card stays centred on its row.
            slot.box.moveTop(slot.rowTop + (_itemHeight - h) / 2);
        } else if (_mapStyle == XA_MapStyle_WBS) {
            // Work breakdown: the lines to the subtasks leave the card's foot.
            for (int i = qMax(0, position - 1); i < _connectorSlots.size(); ++i) {
                ConnectorSlot &c = _connectorSlots[i];
                if (c.from != position)
                    continue;
                c.pos.ry() += dh;
                c.size.rheight() -= dh;
                if (c.line) {
                    c.line->setPosition(c.pos);
                    c.line->setSize(QSizeF(c.size));
                }
            }
        }
    }
    node->setPosition(slot.box.topLeft());
    // With a render thread, a node made ahead (while it draws) shows at
    // once, outside the clipped view, until the next band pass: the frame
    // that takes it then has something to draw (one with changes to hidden
    // items alone would be skipped, and the next real frame would wait).
    node->setVisible((_makingAhead && renderThread) || isInView(slot.box));
    if (!_rebuildInProgress)
        applySelectionLook(node);
    return node;
}

void AIActionMapWidget::makeNodesAt(const QVector<int> &positions)
{
    // The extra values of all these rows in a few statements.
    QStringList uids, projects;
    for (int p : positions) {
        if (p < 0 || p >= _nodeSlots.size() || _nodeSlots.at(p).node || !_nodeSlots.at(p).index.isValid())
            continue;
        uids << _nodeSlots.at(p).uid;
        projects << _nodeSlots.at(p).projectUID;
    }
    if (uids.isEmpty())
        return;
    const bool wasValid = _rowExtrasValid;
    if (uids.size() > 1) {
        _rowExtras.clear();
        loadRowValuesFor(uids, projects);
    }
    for (int p : positions)
        makeNodeAt(p);
    if (uids.size() > 1) {
        _rowExtrasValid = wasValid;
        _rowExtras.clear();
    }
}

QString AIActionMapWidget::nodeUIDAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    // A node may have taken another task's uid in place (a stored occurrence).
    return s.node ? XATaskNode::on(s.node).uid() : s.uid;
}

QString AIActionMapWidget::nodeProjectUIDAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).projectUID() : s.projectUID;
}

QString AIActionMapWidget::nodeTypeAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).type() : s.type;
}

QModelIndex AIActionMapWidget::nodeIndexAt(int position) const
{
    if (QQuickItem *n = madeNodeAt(position))
        return XATaskNode::on(n).modelIndex();
    if (_nodeSlotsStale)
        return QModelIndex();
    return position >= 0 && position < _nodeSlots.size() ? _nodeSlots.at(position).index : QModelIndex();
}

QString AIActionMapWidget::nodePanelUIDAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).panelUID() : s.panelUID;
}

int AIActionMapWidget::nodeLoadflagAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return 0;
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).loadFlag() : s.loadflag;
}

QRect AIActionMapWidget::nodeBoxAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QRect();
    const NodeSlot &s = _nodeSlots.at(position);
    if (QQuickItem *n = s.node)
        return QRect(int(n->x()), int(n->y()), int(n->width()), int(n->height()));
    return s.box;
}

QModelIndex AIActionMapWidget::indexForNodeAt(int position) const
{
    if (QQuickItem *n = madeNodeAt(position))
        return indexForNode(n);
    if (position < 0 || position >= _nodeSlots.size())
        return QModelIndex();
    const NodeSlot &s = _nodeSlots.at(position);
    ActionModel *m = _model;
    if (isPanelStyle(_mapStyle) && !s.panelUID.isEmpty()) {
        if (QQuickItem *panel = panelFor(s.panelUID, s.loadflag))
            m = qobject_cast<ActionModel *>(XATaskPanel::on(panel).model());
    } else if (_mapStyle == XA_MapStyle_KANBAN) {
        if (auto *lane = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(s.index.model())))
            m = lane;
    }
    if (!m || s.uid.isEmpty())
        return QModelIndex();
    return m->indexForUID(s.uid, s.projectUID);
}

QList<QQuickItem *> AIActionMapWidget::madeNodes() const
{
    QList<QQuickItem *> list;
    for (const NodeSlot &s : _nodeSlots)
        if (s.node)
            list << s.node;
    return list;
}

void AIActionMapWidget::makeAllNodes()
{
    for (int i = 0; i < _nodeSlots.size(); ++i)
        if (!_nodeSlots.at(i).made)
            makeNodeAt(i);
}

QList<QQuickItem *> AIActionMapWidget::nodes() const
{
    const_cast<AIActionMapWidget *>(this)->makeAllNodes();
    return madeNodes();
}
