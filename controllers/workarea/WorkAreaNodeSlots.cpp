// The rows of the scene: one slot per shown row in scene order, holding
// what the row is and where the layout put it; its node is made when first
// asked for.
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaScene.h"
#include "controllers/workarea/WorkAreaLook.h"
#include "controllers/workarea/WorkAreaSelection.h"

#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaViewport.h"
#include "core/SpecialList.h"
#include "core/XAHeapTrim.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>
#include <QTimer>

#include "ui/XAGraphicsLineItem.h"

#include <limits>

#include "core/AppGlobals.h"
#include "models/ActionModel.h"
#include "ui/XATaskNode.h"
#include "ui/XATaskPanel.h"

// A slot built from two texts keeps them in the uid's and the project's
// places of a row's values (NodeSlot::setIds), which stand side by side.
static_assert(col(TaskColumn::Project) == col(TaskColumn::UID) + 1, "a slot's ids are two adjacent columns");
// A list holds up to 100,000 slots: one stays at 96 bytes (64-bit).
static_assert(sizeof(void *) != 8 || sizeof(WorkAreaNodeSlots::NodeSlot) == 96, "a row's slot stays 96 bytes");

namespace {
bool isPanelStyle(AIActionMapWidget::XA_MapStyles style)
{
    return style == AIActionMapWidget::AIActionMapWidget::XA_MapStyle_Dashboard || style == AIActionMapWidget::AIActionMapWidget::XA_MapStyle_Eisenhower;
}
} // namespace

WorkAreaNodeSlots::WorkAreaNodeSlots(AIActionMapWidget *map)
    : _w(map)
{
    // The slots of a list of 100,000 rows keep their room (about 10 MB)
    // when a small list follows: it goes when the heap is trimmed.
    XAHeapTrim::addReleaser(map, [this] {
        if (_w->scene() && !_w->scene()->rebuildInProgress() && _nodeSlots.capacity() > 2 * _nodeSlots.size() + 4096)
            _nodeSlots.squeeze();
    });
}

WorkAreaNodeSlots::~WorkAreaNodeSlots() = default;

void WorkAreaNodeSlots::appendNodeSlot(QQuickItem *node, const QModelIndex &index, int level, const QString &panelUID,
                                       int loadflag)
{
    NodeSlot slot;
    slot.node = node;
    slot.made = node != nullptr;
    slot.index = index;
    if (index.isValid()) {
        slot.setIds(index.sibling(index.row(), col(TaskColumn::UID)).data().toString(),
                    index.sibling(index.row(), col(TaskColumn::Project)).data().toString());
        slot.type = AIActionMapWidget::rowKind(index.sibling(index.row(), col(TaskColumn::Type)).data().toString());
    } else if (node) {
        slot.setIds(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
        slot.type = XATaskNode::on(node).type();
    }
    slot.panelUID = panelUID;
    slot.loadflag = loadflag;
    slot.level = level;
    if (node)
        slot.box = QRect(int(node->x()), int(node->y()), int(node->width()), int(node->height()));
    _nodeSlots.append(slot);
}

void WorkAreaNodeSlots::removeNodeSlotAt(int position)
{
    if (position < 0 || position >= _nodeSlots.size())
        return;
    _nodeSlots.removeAt(position);
    ++_nodeSlotsGeneration;
    _w->invalidateNodeLookup();
}

void WorkAreaNodeSlots::removeNodeSlotsOf(QQuickItem *node)
{
    for (int i = _nodeSlots.size() - 1; i >= 0; --i) {
        const NodeSlot &s = _nodeSlots.at(i);
        if ((node && s.node == node) || (s.made && !s.node))
            _nodeSlots.removeAt(i);
    }
    ++_nodeSlotsGeneration;
    _w->invalidateNodeLookup();
}

bool WorkAreaNodeSlots::isInView(const QRect &box) const
{
    // The middle third of the band is the view (see applyViewportBand).
    const qreal spanY = (_bandBottom - _bandTop) / 3;
    const bool wide = _bandRight - _bandLeft < std::numeric_limits<qreal>::max() / 2;
    const qreal spanX = wide ? (_bandRight - _bandLeft) / 3 : 0;
    const QRectF view = wide ? QRectF(QPointF(_bandLeft + spanX, _bandTop + spanY), QPointF(_bandRight - spanX,
                                                                                            _bandBottom - spanY))
                             : QRectF(QPointF(_bandLeft, _bandTop + spanY), QPointF(_bandRight, _bandBottom - spanY));
    const QRectF shown = view.adjusted(-kShownMargin, -kShownMargin,
                                       kShownMargin, kShownMargin);
    return box.x() + box.width() >= shown.left() && box.x() <= shown.right() && box.y() + box.height() >= shown.top()
           && box.y() <= shown.bottom();
}

void WorkAreaNodeSlots::parkNode(QQuickItem *node)
{
    // A task row's node far from the view waits to show another row (made
    // anew it would cost ten times more); the pool outlives a rebuild
    // (resetSceneView) and is emptied when the scene is released.
    if (!node)
        return;
    node->setVisible(false);
    node->setEnabled(false);
    node->setProperty(kParkedSceneProperty, _sceneGeneration);
    // Remembered by the row it showed, for that row in the same look.
    const QString shownUID = node->objectName();
    const QString shownLook = node->property(kNodeLookProperty).toString();
    if (!shownUID.isEmpty() && !shownLook.isEmpty()) {
        if (_parkedByRow.size() > 4 * kNodePoolSize) {
            for (auto it = _parkedByRow.begin(); it != _parkedByRow.end();)
                it = it.value() && it.value()->property(kParkedRowProperty).toString() == it.key()
                         ? std::next(it) : _parkedByRow.erase(it);
        }
        const QString key = parkedRowKey(shownLook, shownUID);
        _parkedByRow.insert(key, node);
        node->setProperty(kParkedRowProperty, key);
    } else {
        node->setProperty(kParkedRowProperty, QString());
    }
    _w->sceneLayout()->writeNodeProperty(node, "itemUID", QString());
    node->setObjectName(QString());
    if (node->property(kNodeLookProperty).toString().startsWith(QLatin1String(kListRowsFamily))) {
        // A panel's row is no longer one: it leaves its panel (which goes
        // with the scene) for the holder of waiting nodes, owned by the
        // container as a list's rows are.
        _w->sceneLayout()->writeNodeProperty(node, "isPartOfDashboard", false);
        _w->sceneLayout()->writeNodeProperty(node, "panelUID", QString());
        _w->sceneLayout()->writeNodeProperty(node, "loadflag", 0);
        _w->sceneLayout()->writeNodeProperty(node, "panelItem", QVariant::fromValue<QObject *>(nullptr));
        if (_w->mapContainer() && node->parent() != _w->mapContainer()) {
            node->setParent(_w->mapContainer());
            node->setParentItem(parkedNodesHolder());
        }
    }
    _nodePool.append(node);
}

QQuickItem *WorkAreaNodeSlots::takePooledNodeAt(int position)
{
    QQuickItem *node = _nodePool.takeAt(position);
    if (_parkedInContainerFrom > position)
        --_parkedInContainerFrom;
    return node;
}

void WorkAreaNodeSlots::clearNodePool()
{
    for (const QPointer<QQuickItem> &n : qAsConst(_nodePool))
        WorkAreaScene::destroyNode(n);
    _nodePool.clear();
    WorkAreaScene::destroyNode(_keptRootNode);
    _keptRootNode = nullptr;
}

QString WorkAreaNodeSlots::rootLookKey() const
{
    // Lists only: there the root is never shown, so a kept one differs from
    // a new one only in what the rebuild writes into it anyway.
    if (_w->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree)
        return QString();
    return nodeLookKey(QModelIndex());
}

QQuickItem *WorkAreaNodeSlots::takeKeptRootNode(const QString &look)
{
    QQuickItem *node = _keptRootNode;
    _keptRootNode = nullptr;
    if (!node)
        return nullptr;
    if (look.isEmpty() || node->property(kRootLookProperty).toString() != look) {
        WorkAreaScene::destroyNode(node);
        return nullptr;
    }
    node->setParent(_w->mapContainer());
    node->setParentItem(_w->mapContainer());
    // As made: the rebuild turns editing off again where its list asks.
    _w->sceneLayout()->writeNodeProperty(node, "editEnabled", true);
    return node;
}

QString WorkAreaNodeSlots::nodeLookKey(const QModelIndex &index) const
{
    const auto *model = index.model() ? qobject_cast<const ActionModel *>(index.model()) : _w->model();
    const bool dropOff = _w->currentProjectUID().startsWith(SpecialList::GlobalPrefix) && _w->currentProjectUID() != SpecialList::Inbox;
    const QString made = (sharesListRowNodes(_w->mapStyle()) ? QString::fromLatin1(kListRowsFamily)
                                                            : QString::number(int(_w->mapStyle())))
                         + QLatin1Char(';') + QString::number(_w->readOnlyMode()) + QLatin1Char(';') + QString::number(dropOff);
    const WorkAreaLook *look = _w->look();
    return made + QLatin1Char('|')
           + QStringList{QString::number(int(_w->mapStyle())), QString::number(look->nodeStyle()),
                         QString::number(look->colorMarkerStyle()), QString::number(look->textColorStyle()),
                         QString::number(pixelScaleFactor() * look->scaleFactor()),
                         QString::number(look->numberOfPreviewLines()), QString::number(model && model->isFlatModel()),
                         QString::number(model ? model->currentModelType() : 0),
                         QString::number(look->geometry().itemWidth),
                         QString::number(_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard ? _panelRowWidth : 0)}
                 .join(QLatin1Char(';'));
}

void WorkAreaNodeSlots::writeNodeLook(QQuickItem *node, const QModelIndex &index)
{
    WorkAreaLayout *layout = _w->sceneLayout();
    const WorkAreaLook *look = _w->look();
    const auto *model = index.model() ? qobject_cast<const ActionModel *>(index.model()) : _w->model();
    layout->writeNodeProperty(node, "isFlatModel", model ? model->isFlatModel() : false);
    layout->writeNodeProperty(node, "pixelScaleFactor", pixelScaleFactor() * look->scaleFactor());
    layout->writeNodeProperty(node, "numberOfPreviewLines", look->numberOfPreviewLines());
    layout->writeNodeProperty(node, "currentProjectType", model ? model->currentModelType() : 0);
    layout->writeNodeProperty(node, "mapStyle", int(_w->mapStyle()));
    layout->writeNodeProperty(node, "nodeStyle", look->nodeStyle());
    layout->writeNodeProperty(node, "colorMarkerStyle", look->colorMarkerStyle());
    layout->writeNodeProperty(node, "textColorStyle", look->textColorStyle());
    // A list's rows take their width where they are placed.
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard && _panelRowWidth > 0)
        node->setWidth(_panelRowWidth);
    else if (_w->mapStyle() != AIActionMapWidget::XA_MapStyle_Tree && _w->mapStyle() != AIActionMapWidget::XA_MapStyle_KANBAN)
        node->setWidth(look->geometry().itemWidth);
}

QQuickItem *WorkAreaNodeSlots::reuseParkedNode(const QModelIndex &index, int level, QQuickItem *into)
{
    QQuickItem *node = nullptr;
    const QString look = nodeLookKey(index);
    // The rows of lists and panels take a node of another look and write
    // their look into it; other nodes show rows of their own look only.
    const QString made = look.left(look.indexOf(QLatin1Char('|')) + 1);
    const bool lookWritten = made.startsWith(QLatin1String(kListRowsFamily));
    bool lookChanged = false;
    const QString uid = index.sibling(index.row(), col(TaskColumn::UID)).data().toString();
    // During a list's rebuild the nodes it parked (still in the container)
    // go first, in the container's order (below). Otherwise the node that
    // showed this very row in this look, when it waits: its texts, sizes
    // and look stay (only what changed is written anew).
    const bool containerFirst =
        _parkInContainer && _parkedInContainerFrom >= 0 && _parkedInContainerFrom < _nodePool.size();
    if (!containerFirst) {
        // (Two panels may show one task: each of its nodes waits under the key.)
        const QString key = parkedRowKey(look, uid);
        for (auto it = _parkedByRow.find(key); it != _parkedByRow.end() && it.key() == key && !node;) {
            QQuickItem *own = it.value();
            const int at = own && own->property(kParkedRowProperty).toString() == key ? _nodePool.indexOf(own) : -1;
            if (at >= 0)
                node = takePooledNodeAt(at);
            it = _parkedByRow.erase(it);
        }
    }
    // Else a node of the same look (no width or look to write anew), the
    // last parked first.
    if (!node && !containerFirst) {
        for (int i = _nodePool.size() - 1; i >= 0 && !node; --i) {
            QQuickItem *n = _nodePool.at(i);
            if (n && n->property(kNodeLookProperty).toString() == look)
                node = takePooledNodeAt(i);
        }
    }
    // A dashboard's row takes a node of another look, the last parked
    // first, but not one that the scene just left parked for a row it
    // showed: the list the dashboard was opened from, shown again, takes
    // its own nodes back, and the next dashboard its own (else the two take
    // each other's nodes every time and write every value anew). Such a
    // row is made anew instead, once.
    if (!node && !containerFirst && lookWritten && _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Dashboard) {
        bool heldBack = false;
        for (int i = _nodePool.size() - 1; i >= 0 && !node; --i) {
            QQuickItem *n = _nodePool.at(i);
            if (!n || !n->property(kNodeLookProperty).toString().startsWith(made))
                continue;
            if (n->property(kParkedSceneProperty).toInt() == _sceneGeneration
                && !n->property(kParkedRowProperty).toString().isEmpty()) {
                heldBack = true;
                continue;
            }
            node = takePooledNodeAt(i);
            lookChanged = node->property(kNodeLookProperty).toString() != look;
        }
        if (!node && heldBack)
            return nullptr;
    }
    while (!node && !_nodePool.isEmpty()) {
        // During a list's rebuild, the nodes it parked (still in the
        // container) first, in the container's order; then the last parked.
        if (_parkInContainer && _parkedInContainerFrom >= 0 && _parkedInContainerFrom < _nodePool.size())
            node = _nodePool.takeAt(_parkedInContainerFrom);
        else
            node = _nodePool.takeLast();
        if (!node)
            continue;
        // Parked by a scene of another look: freed, not reused (a row of a
        // list or panel takes the look of its scene).
        const QString was = node->property(kNodeLookProperty).toString();
        lookChanged = was != look;
        if (lookChanged && !(lookWritten && was.startsWith(made))) {
            WorkAreaScene::destroyNode(node);
            node = nullptr;
        }
    }
    if (!node)
        return nullptr;
    if (into) {
        // A panel's row: in its panel, shown (its panel shows as a whole).
        node->setParent(into);
        node->setParentItem(into);
        node->setVisible(true);
    } else if (node->parentItem() != _w->mapContainer()) {
        // Parked by an earlier rebuild: back into the container, after the
        // nodes there (parked by this one: still in it).
        if (node->parent() != _w->mapContainer())
            node->setParent(_w->mapContainer());
        node->setParentItem(_w->mapContainer());
    }
    // Shown while its values change (makeNodeAt hides it again if it is not
    // in view): the row's positioners hear of children shown or hidden only
    // while the node itself shows, and would otherwise keep the places of
    // the row it showed before (with a render thread they would also lay
    // the row out when it next shows, in the window's polish).
    node->setVisible(true);
    // (A panel's row takes its width anew: the last panel's grid may have
    // changed it.)
    if (lookChanged || into) {
        writeNodeLook(node, index);
        node->setProperty(kNodeLookProperty, look);
    }
    node->setProperty(kParkedRowProperty, QString());
    node->setObjectName(uid);
    _w->sceneLayout()->writeNodeProperty(node, "itemUID", uid);
    _w->sceneLayout()->writeNodeProperty(node, "itemModelIndex", QVariant::fromValue(index));
    // What the row it showed before left behind (a panel's row left its
    // panel when parked).
    _w->sceneLayout()->writeNodeProperty(node, "isSelected", false);
    _w->sceneLayout()->writeNodeProperty(node, "isEditing", false);
    _w->sceneLayout()->writeNodeProperty(node, "showDragOverMarker", false);
    _w->sceneLayout()->writeNodeProperty(node, "itemHasChildren", false);
    _w->sceneLayout()->writeNodeProperty(node, "itemIsCollapsed", false);
    _creatingNode = true;
    _w->nodeValues()->loadValuesInNode(node, QString(), index, false);
    _creatingNode = false;
    _w->sceneLayout()->writeNodeProperty(node, "_itemLevel", level);
    node->setEnabled(true);
    if (_w->sceneLayout()->nodeHasFunction(node, "endSwipeAction()"))
        _w->callQml(node, "endSwipeAction");
    if (_w->sceneLayout()->nodeHasFunction(node, "hideAccessoryButtons()"))
        _w->callQml(node, "hideAccessoryButtons");
    _w->accessories()->loadAccessoriesInNode(node, uid, index.sibling(index.row(),
                                                                     col(TaskColumn::Project)).data().toString());
    return node;
}

void WorkAreaNodeSlots::clearConnectorSlots()
{
    _connectorSlots.clear();
}

XAGraphicsLineItem *WorkAreaNodeSlots::madeConnectorAt(int position) const
{
    return position >= 0 && position < _connectorSlots.size() ? _connectorSlots.at(position).line.data() : nullptr;
}

void WorkAreaNodeSlots::clearNodeSlots()
{
    clearNodePool();
    _nodeSlotsStale = false;
    _nodeSlots.clear();
    ++_nodeSlotsGeneration;
    _w->invalidateNodeLookup();
}

void WorkAreaNodeSlots::moveNodeSlotsBy(int position, int dy)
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

QQuickItem *WorkAreaNodeSlots::madeNodeAt(int position) const
{
    return position >= 0 && position < _nodeSlots.size() ? _nodeSlots.at(position).node.data() : nullptr;
}

QQuickItem *WorkAreaNodeSlots::nodeAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return nullptr;
    if (QQuickItem *n = _nodeSlots.at(position).node)
        return n;
    // Asking for a row's node makes it: the callers see every row as before.
    return const_cast<WorkAreaNodeSlots *>(this)->makeNodeAt(position);
}

QQuickItem *WorkAreaNodeSlots::makeNodeAt(int position)
{
    if (position < 0 || position >= _nodeSlots.size())
        return nullptr;
    if (QQuickItem *n = _nodeSlots.at(position).node)
        return n;
    const NodeSlot &s = _nodeSlots.at(position);
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN
        || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Eisenhower) {
        // A card is made in its lane, a matrix row in its quadrant
        // (controllers/boards/KanbanCards).
        const QModelIndex index = s.index;
        const QString uid = s.uid();
        return _w->kanbanCardForRow(index, uid);
    }
    // Only rows of the model are made here (the root is made by the walk),
    // and only rows the model still has.
    if (_nodeSlotsStale || !s.index.isValid() || !_w->model() || s.index.model() != _w->model()
        || !_w->mapContainer())
        return nullptr;
    const QModelIndex index = s.index;
    const int level = s.level;
    QQuickItem *node = _w->sceneLayout()->createNodeItem(index, level, nullptr);
    if (!node)
        return nullptr;
    // createNodeItem runs QML: the slot table may have changed meanwhile.
    if (position >= _nodeSlots.size() || _nodeSlots.at(position).index != index) {
        WorkAreaScene::destroyNode(node);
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
        _w->sceneLayout()->writeNodeProperty(node, "itemHasChildren", true);
        _w->sceneLayout()->writeNodeProperty(node, "itemIsCollapsed", slot.collapsed);
    }
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree && _w->sceneLayout()->containerWidth() > 0)
        node->setWidth(qMax(0, _w->sceneLayout()->containerWidth() - slot.box.x() - 12));
    // With a render thread, the row laid out now rather than when the window
    // prepares its next frame: sizes changed there ask for one more frame,
    // and one with nothing new to draw makes the next real frame wait.
    // Drawing on the GUI thread (Qt's basic loop) has no such wait.
    const bool renderThread = _syncsOnRenderThread.loadRelaxed();
    if (renderThread && _w->sceneLayout()->nodeHasFunction(node, "layoutRows()"))
        QMetaObject::invokeMethod(node, "layoutRows");
    slot.box.setWidth(int(node->width()));
    // The made row's height replaces the estimate.
    const int h = int(node->height());
    if (h != slot.box.height()) {
        const int dh = h - slot.box.height();
        if (_w->look()->numberOfPreviewLines() > 0 && node->property("showPreview").toBool())
            _w->sceneLayout()->setPreviewExtraHeight(qMax(0, h - qRound(38 * pixelScaleFactor() * _w->look()->scaleFactor())));
        slot.box.setHeight(h);
        if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree) {
            // List: the rows below move.
            moveNodeSlotsBy(position + 1, dh);
            _w->setMaxY(_w->maxY() + dh);
            if (_w->mapContainer() && _w->scrollViewItem() && !_w->scene()->rebuildInProgress())
                _w->mapContainer()->setHeight(qMax<qreal>(_w->maxY(), _w->scrollViewItem()->height()));
        } else if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram) {
            // Mind map: the card stays centred on its row, a taller one
            // below the band's top (never over the row above).
            slot.box.moveTop(_w->sceneLayout()->diagramCardTop(slot.rowTop, h));
        } else if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS) {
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
    if (!_w->scene()->rebuildInProgress())
        _w->selection()->applySelectionLook(node);
    return node;
}

void WorkAreaNodeSlots::makeNodesAt(const QVector<int> &positions)
{
    // The extra values of all these rows in a few statements.
    QStringList uids, projects;
    for (int p : positions) {
        if (p < 0 || p >= _nodeSlots.size() || _nodeSlots.at(p).node || !_nodeSlots.at(p).index.isValid())
            continue;
        uids << _nodeSlots.at(p).uid();
        projects << _nodeSlots.at(p).projectUID();
    }
    if (uids.isEmpty())
        return;
    const bool wasValid = _w->nodeValues()->rowExtrasValid();
    if (uids.size() > 1) {
        _w->nodeValues()->clearRowExtras();
        _w->nodeValues()->loadRowValuesFor(uids, projects);
    }
    for (int p : positions)
        makeNodeAt(p);
    if (uids.size() > 1) {
        _w->nodeValues()->setRowExtrasValid(wasValid);
        _w->nodeValues()->clearRowExtras();
    }
}

QString WorkAreaNodeSlots::nodeUIDAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    // A node may have taken another task's uid in place (a stored occurrence).
    return s.node ? XATaskNode::on(s.node).uid() : s.uid();
}

QString WorkAreaNodeSlots::nodeProjectUIDAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).projectUID() : s.projectUID();
}

QString WorkAreaNodeSlots::nodeTypeAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).type() : s.type;
}

QModelIndex WorkAreaNodeSlots::nodeIndexAt(int position) const
{
    if (QQuickItem *n = madeNodeAt(position))
        return XATaskNode::on(n).modelIndex();
    if (_nodeSlotsStale)
        return QModelIndex();
    return position >= 0 && position < _nodeSlots.size() ? _nodeSlots.at(position).index : QModelIndex();
}

QString WorkAreaNodeSlots::nodePanelUIDAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QString();
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).panelUID() : s.panelUID;
}

int WorkAreaNodeSlots::nodeLoadflagAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return 0;
    const NodeSlot &s = _nodeSlots.at(position);
    return s.node ? XATaskNode::on(s.node).loadFlag() : s.loadflag;
}

QRect WorkAreaNodeSlots::nodeBoxAt(int position) const
{
    if (position < 0 || position >= _nodeSlots.size())
        return QRect();
    const NodeSlot &s = _nodeSlots.at(position);
    if (QQuickItem *n = s.node)
        return QRect(int(n->x()), int(n->y()), int(n->width()), int(n->height()));
    return s.box;
}

QModelIndex WorkAreaNodeSlots::indexForNodeAt(int position) const
{
    if (QQuickItem *n = madeNodeAt(position))
        return _w->indexForNode(n);
    if (position < 0 || position >= _nodeSlots.size())
        return QModelIndex();
    const NodeSlot &s = _nodeSlots.at(position);
    ActionModel *m = _w->model();
    if (isPanelStyle(_w->mapStyle()) && !s.panelUID.isEmpty()) {
        if (QQuickItem *panel = _w->selection()->panelFor(s.panelUID, s.loadflag))
            m = qobject_cast<ActionModel *>(XATaskPanel::on(panel).model());
    } else if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        if (auto *lane = qobject_cast<ActionModel *>(const_cast<QAbstractItemModel *>(s.index.model())))
            m = lane;
    }
    const QString uid = s.uid();
    if (!m || uid.isEmpty())
        return QModelIndex();
    return m->indexForUID(uid, s.projectUID());
}

QList<QQuickItem *> WorkAreaNodeSlots::madeNodes() const
{
    QList<QQuickItem *> list;
    for (const NodeSlot &s : _nodeSlots)
        if (s.node)
            list << s.node;
    return list;
}

void WorkAreaNodeSlots::makeAllNodes()
{
    for (int i = 0; i < _nodeSlots.size(); ++i)
        if (!_nodeSlots.at(i).made)
            makeNodeAt(i);
}

QList<QQuickItem *> WorkAreaNodeSlots::nodes() const
{
    const_cast<WorkAreaNodeSlots *>(this)->makeAllNodes();
    return madeNodes();
}

void WorkAreaNodeSlots::moveParkedNodesToHolder()
{
    _parkInContainer = false;
    _parkedInContainerFrom = -1;
    QQuickItem *holder = parkedNodesHolder();
    for (const QPointer<QQuickItem> &n : qAsConst(_nodePool))
        if (n && n->parentItem() && n->parentItem() != holder)
            n->setParentItem(holder);
    if (_keptRootNode && _keptRootNode->parentItem() != holder)
        _keptRootNode->setParentItem(holder);
}

QQuickItem *WorkAreaNodeSlots::parkedNodesHolder()
{
    if (!_parkedNodesHolder && _w->sceneRoot()) {
        auto *holder = new QQuickItem;
        holder->setObjectName(QStringLiteral("parkedNodes"));
        holder->setVisible(false);
        holder->setEnabled(false);
        holder->setParent(_w->sceneRoot());
        holder->setParentItem(_w->sceneRoot());
        _parkedNodesHolder = holder;
    }
    return _parkedNodesHolder;
}

void WorkAreaNodeSlots::updateViewportBand()
{
    if (!_w->scrollViewItem() || _holdViewportBand)
        return;
    const qreal top = _w->geometry()->viewport()->contentY();
    // A view not laid out yet counts as a screen high, or as its window
    // when that is smaller (the view is never larger than its window): the
    // rows made before the window's first frame are then about those it
    // shows. Once laid out, its size asks for the rest.
    const QQuickWindow *window = _w->scrollViewItem()->window();
    const auto unlaid = [](int windowSize) {
        return windowSize > 0 ? qMin(windowSize, int(kUnlaidViewHeight)) : int(kUnlaidViewHeight);
    };
    const qreal h = _w->scrollViewItem()->height() > 0 ? _w->scrollViewItem()->height()
                                                     : unlaid(window ? window->height() : 0);
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_LRDiagram
        || _w->mapStyle() == AIActionMapWidget::XA_MapStyle_WBS) {
        // Diagrams scroll both ways: the band has a width too.
        const qreal left = _w->geometry()->viewport()->contentX();
        const qreal w = _w->scrollViewItem()->width() > 0 ? _w->scrollViewItem()->width()
                                                        : unlaid(window ? window->width() : 0);
        _bandLeft = left - w;
        _bandRight = left + 2 * w;
    } else {
        _bandLeft = -std::numeric_limits<qreal>::max();
        _bandRight = std::numeric_limits<qreal>::max();
    }
    applyViewportBand(top - h, top + 2 * h);
}

void WorkAreaNodeSlots::applyViewportBand(qreal top, qreal bottom)
{
    // Nodes and lines beyond the viewport plus one height either side are
    // hidden: the scene graph then skips them while scrolling.
    _bandTop = top;
    _bandBottom = bottom;
    for (const BandEntry &e : qAsConst(_band)) {
        if (!e.item)
            continue;
        const bool show = e.bottom >= top && e.top <= bottom;
        if (e.item->isVisible() != show)
            e.item->setVisible(show);
    }
    if (!makesNodesOnDemand() || _w->scene()->rebuildInProgress())
        return;
    // Lists and diagrams: the rows in the band get their nodes; nodes far
    // outside it (three more view heights, at least three screens) are
    // freed, except the ones in use. Connectors likewise.
    const qreal span = bottom - top;
    const qreal margin = qMax<qreal>(span, 3 * kUnlaidViewHeight);
    const bool wide = _bandRight - _bandLeft < std::numeric_limits<qreal>::max() / 2;
    const qreal spanX = wide ? _bandRight - _bandLeft : 0;
    const qreal marginX = qMax<qreal>(spanX, 3 * kUnlaidViewHeight);
    const QRectF band(QPointF(_bandLeft, top), QPointF(_bandRight, bottom));
    const QRectF view = wide ? band.adjusted(spanX / 3, span / 3, -spanX / 3, -span / 3)
                             : QRectF(QPointF(_bandLeft, top + span / 3), QPointF(_bandRight, bottom - span / 3));
    const QRectF keep = wide ? band.adjusted(-marginX, -margin, marginX, margin)
                             : QRectF(QPointF(_bandLeft, top - margin), QPointF(_bandRight, bottom + margin));
    const QRectF shown = view.adjusted(-kShownMargin, -kShownMargin,
                                       kShownMargin, kShownMargin);
    const qreal aheadY = view.height() / kMakeAheadDivisor;
    const qreal aheadX = wide ? view.width() / kMakeAheadDivisor : 0;
    const QRectF ahead = view.adjusted(-aheadX, -aheadY, aheadX, aheadY);
    auto meets = [](const QRectF &area, const QRect &box) {
        return box.x() + box.width() >= area.left() && box.x() <= area.right() && box.y() + box.height() >= area.top()
               && box.y() <= area.bottom();
    };
    bool wantsAhead = false;
    QVector<int> toMake;
    QVector<int> toMakeLater;
    const QModelIndex current = _w->selectionModel() ? _w->selectionModel()->currentIndex() : QModelIndex();
    const QString currentUID =
        current.isValid() ? current.sibling(current.row(), col(TaskColumn::UID)).data().toString() : QString();
    QVector<int> kept;
    // The rows in view are made now; the rest of the band a moment later
    // (while nothing else is going on), so a list opens at once.
    auto visit = [&](int i) {
        NodeSlot &s = _nodeSlots[i];
        QQuickItem *n = s.node;
        if (meets(band, s.box)) {
            // Made in the band, shown in the view: the scene graph draws
            // only what can be seen.
            if (!n) {
                const bool near = meets(ahead, s.box);
                (_fillWholeBand || meets(view, s.box) || (_makingAhead && near) ? toMake : toMakeLater) << i;
                wantsAhead = wantsAhead || near;
            } else if (n->isVisible() != meets(shown, s.box)) {
                n->setVisible(!n->isVisible());
            }
            return;
        }
        if (!n)
            return;
        if (n->isVisible())
            n->setVisible(false);
        if (meets(keep, s.box) || s.pinned)
            return;
        if (nodeInUse(n, currentUID)) {
            kept << i;
            return;
        }
        s.node = nullptr;
        s.made = false;
        if (s.type.isEmpty() && XATaskNode::on(n).type().isEmpty()
            && _nodePool.size() < kNodePoolSize)
            parkNode(n);
        else
            WorkAreaScene::destroyNode(n);
    };
    const int count = _nodeSlots.size();
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree && _bandWalk.generation == _nodeSlotsGeneration
        && _bandWalk.slotCount == count) {
        // The rows meeting the kept area, and those of the pass before
        // (their nodes may have to go now), and the nodes kept in use.
        const int from = firstListRowReaching(keep.top());
        int end = firstListRowReaching(keep.bottom() + 1);
        while (end < count && _nodeSlots.at(end).box.y() <= keep.bottom())
            ++end;
        const int a = qMin(from, _bandWalk.from), b = qMax(end, _bandWalk.to);
        for (int i : qAsConst(_bandWalk.kept))
            if ((i < a || i >= b) && i >= 1 && i < count)
                visit(i);
        for (int i = qMax(1, a); i < qMin(b, count); ++i)
            visit(i);
        _bandWalk.from = from;
        _bandWalk.to = end;
    } else {
        for (int i = 1; i < count; ++i)
            visit(i);
        _bandWalk.from = 1;
        _bandWalk.to = count;
    }
    _bandWalk.kept = kept;
    _bandWalk.generation = _nodeSlotsGeneration;
    _bandWalk.slotCount = count;
    for (int i = 0; i < _connectorSlots.size(); ++i) {
        ConnectorSlot &c = _connectorSlots[i];
        const QRect b = c.bounds();
        // Made where its own part meets the band (siblings draw the rest).
        if (meets(band, c.reach())) {
            if (!c.line)
                _w->sceneLayout()->makeConnectorAt(i);
            else if (c.line->isVisible() != meets(shown, b))
                c.line->setVisible(!c.line->isVisible());
        } else if (XAGraphicsLineItem *line = c.line) {
            if (line->isVisible())
                line->setVisible(false);
            if (!meets(keep, c.reach())) {
                c.line = nullptr;
                WorkAreaScene::destroyNode(line);
            }
        }
    }
    if (!toMake.isEmpty()) {
        _makingBand = true;
        makeNodesAt(toMake);
        _makingBand = false;
    }
    if (wantsAhead && !_makingAhead && !_fillWholeBand)
        requestMakeAhead();
    if (!toMakeLater.isEmpty()) {
        if (!_bandFillTimer) {
            _bandFillTimer = new QTimer(_w);
            _bandFillTimer->setSingleShot(true);
            AIActionMapWidget::connect(_bandFillTimer, &QTimer::timeout, _w, [this]() {
                if (_w->scene()->rebuildInProgress() || _holdViewportBand)
                    return;
                if (bandFillWaitsForFirstFrame())
                    return;
                _fillWholeBand = true;
                updateViewportBand();
                _fillWholeBand = false;
            });
        }
        watchFirstFrame();
        _bandFillTimer->start(kBandFillDelayMs);
    }
}

void WorkAreaNodeSlots::watchFirstFrame()
{
    QQuickWindow *window = _w->scrollViewItem() ? _w->scrollViewItem()->window() : nullptr;
    if (window && window != _bandFillWindow) {
        // Counts from the first band pass of this window: until its first
        // frame is swapped, the rows in view are all it needs.
        _bandFillWindow = window;
        _bandFillWindowDrew = false;
        AIActionMapWidget::connect(window, &QQuickWindow::frameSwapped, _w, [this]() {
            if (_bandFillWindowDrew)
                return;
            _bandFillWindowDrew = true;
            if (_bandFillFrameWait)
                _bandFillFrameWait->stop();
            if (_bandFillDue && _bandFillTimer) {
                _bandFillDue = false;
                _bandFillTimer->start(kBandFillDelayMs);
            }
        }, Qt::QueuedConnection);
    }
}

bool WorkAreaNodeSlots::bandFillWaitsForFirstFrame()
{
    QQuickWindow *window = _w->scrollViewItem() ? _w->scrollViewItem()->window() : nullptr;
    if (!window || window != _bandFillWindow || _bandFillWindowDrew)
        return false;
    // A hidden window draws nothing: its band is filled as before.
    if (!window->isVisible())
        return false;
    if (!_bandFillFrameWait) {
        // A window that never draws still gets its band.
        _bandFillFrameWait = new QTimer(_w);
        _bandFillFrameWait->setSingleShot(true);
        AIActionMapWidget::connect(_bandFillFrameWait, &QTimer::timeout, _w, [this]() {
            _bandFillWindowDrew = true;
            if (_bandFillDue && _bandFillTimer) {
                _bandFillDue = false;
                _bandFillTimer->start(0);
            }
        });
    }
    if (!_bandFillDue)
        _bandFillFrameWait->start(kBandFillFirstFrameWaitMs);
    _bandFillDue = true;
    return true;
}

void WorkAreaNodeSlots::requestMakeAhead()
{
    // Done once the window has handed its next frame to the renderer: with
    // a render thread the nodes are made while it draws.
    QQuickWindow *window = _w->scrollViewItem() ? _w->scrollViewItem()->window() : nullptr;
    if (!window)
        return;
    if (window != _makeAheadWindow) {
        if (_makeAheadWindow) {
            AIActionMapWidget::disconnect(_makeAheadWindow, &QQuickWindow::afterSynchronizing, _w, nullptr);
            AIActionMapWidget::disconnect(_makeAheadWindow, &QQuickWindow::beforeSynchronizing, _w, nullptr);
        }
        _makeAheadWindow = window;
        // Which thread syncs the window's frames (see makeNodeAt).
        AIActionMapWidget::connect(window, &QQuickWindow::beforeSynchronizing, _w, [this]() {
            _syncsOnRenderThread.storeRelaxed(QThread::currentThread() != _w->thread() ? 1 : 0);
        }, Qt::DirectConnection);
        AIActionMapWidget::connect(window, &QQuickWindow::afterSynchronizing, _w, [this]() {
            if (!_makeAheadPending)
                return;
            _makeAheadPending = false;
            if (_w->scene()->rebuildInProgress() || _holdViewportBand)
                return;
            _makingAhead = true;
            updateViewportBand();
            _makingAhead = false;
        }, Qt::QueuedConnection);
    }
    _makeAheadPending = true;
}

int WorkAreaNodeSlots::firstListRowReaching(qreal y) const
{
    // List rows stand one below the other in slot order (the root, slot 0,
    // is left out).
    int lo = 1, hi = _nodeSlots.size();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const QRect &box = _nodeSlots.at(mid).box;
        if (box.y() + box.height() < y)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool WorkAreaNodeSlots::nodeInUse(QQuickItem *node, const QString &currentUID) const
{
    // The current row, the edited one, a dragged one and the drop marker's
    // row keep their nodes.
    const QString uid = XATaskNode::on(node).uid();
    return (!currentUID.isEmpty() && uid == currentUID) || (!_w->editingUID().isEmpty() && uid == _w->editingUID())
           || node == _w->dropTargetMarker() || XATaskNode::on(node).inDragOperation()
           || node->property("isEditing").toBool();
}

void WorkAreaNodeSlots::rebuildViewportBand()
{
    _band.clear();
    // Rows and connectors made on demand are shown and hidden by their slots.
    if (!makesNodesOnDemand()) {
        _band.reserve(_nodeSlots.size());
        for (int i = 0; i < _nodeSlots.size(); ++i)
            if (QQuickItem *n = _nodeSlots.at(i).node)
                _band.append({n, int(n->y()), int(n->y() + n->height())});
    }
    updateViewportBand();
}
