#include "controllers/workarea/WorkAreaDragDrop.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/AppGlobals.h"
#include "models/ActionModel.h"
#include "ui/XATaskNode.h"

#include <QCursor>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
int intOf(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? int(d) : 0;
}
} // namespace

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

void WorkAreaDragDrop::prepareMultiSelectionDrag()
{
    _keys.clear();
    _data.clear();
    if (_map->_readOnlyMode) {
        _supportedActions = Qt::CopyAction;
        _preferredAction = Qt::CopyAction;
    } else {
        _supportedActions = Qt::CopyAction | Qt::MoveAction;
        _preferredAction = Qt::MoveAction;
    }
    const QString typeKey = QStringLiteral("corbelnest/drag/source/type");
    _keys << typeKey;
    _data.insert(typeKey, _map->_model ? _map->_model->currentModelType() : 0);
    const QStringList uids = _map->getUIDListForSelection();
    _keys << QStringLiteral("xa-action");
    _data.insert(QStringLiteral("xa-action"), QStringLiteral("MOVE TASKS"));
    _keys << QStringLiteral("xa-uidcount");
    _data.insert(QStringLiteral("xa-uidcount"), uids.size());
    for (int i = 0; i < uids.size(); ++i) {
        const QString key = QStringLiteral("xa-uid-%1").arg(i);
        _keys << key;
        _data.insert(key, uids.at(i));
    }
}

void WorkAreaDragDrop::clearMultiSelectionDrag()
{
    // The prepared drag belongs to the selection it was made for.
    _keys.clear();
    _data.clear();
}

uint WorkAreaDragDrop::multiSelectionDragSupportedActions()
{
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
    if (_keys.isEmpty())
        prepareMultiSelectionDrag();
    return _keys;
}

// --- Auto-scroll while dragging ---------------------------------------------------

bool WorkAreaDragDrop::scrollStep(QQuickItem *scrollView, QQuickItem *node, int x, int y,
                                  QQuickItem *adjustDragNode, bool adjustX, bool adjustY, bool relative,
                                  ScrollStep *out) const
{
    if (!node || !XATaskNode::on(node).inDragOperation() || !scrollView)
        return false;
    const double s = pixelScaleFactor();
    const int step = int(12 * s);
    // (The narrow zone of tiny screens never applies on the desktop.)
    const int zone = int(42 * s);
    const int leftInset = _map->leftMapInset();
    const int nodeW = int(node->width());
    const int nodeH = int(node->height());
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
    const int refX = relative ? mapX : 0;
    const int refY = relative ? mapY : 0;

    int newY = mapY;
    if (y < refY + zone)
        newY -= step;
    else if (y + nodeH > refY + visH - zone)
        newY += step;
    if (newY > mapH - visH)
        newY = mapH - visH;
    if (newY < 0)
        newY = 0;

    int newX = mapX;
    const int leftLimit = refX + zone + (relative ? 0 : leftInset);
    if (x < leftLimit)
        newX -= step;
    else if (x + nodeW > refX + visW - zone)
        newX += step;
    if (newX > mapW - visW)
        newX = mapW - visW;
    if (newX < 0)
        newX = 0;

    if (adjustX)
        move("mapSetX", newX);
    if (adjustY)
        move("mapSetY", newY);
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

void WorkAreaDragDrop::dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX,
                                         bool adjustY, bool useRelativePositionInMap)
{
    QQuickItem *scrollView = _map->scrollViewItem();
    ScrollStep st;
    if (!scrollStep(scrollView, node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap, &st)
        || _map->_mapStyle != AIActionMapWidget::XA_MapStyle_KANBAN)
        return;
    // The lane under the card scrolls its own cards.
    const double s = pixelScaleFactor();
    const int top = _map->_topBarBottom() + _map->topMapInset();
    const int centreX = st.mapX + st.dropX - _map->leftMapInset() + st.nodeWidth / 2;
    QQuickItem *lane = _map->kanbanSwimLaneAtPos(centreX, top + st.dropY);
    if (!lane)
        return;
    const int step = int(12 * s);
    int contentY = intOf(lane->property("contentY"));
    if (y < int(12 * s) + 2 * top + int(48 * s) && contentY > 0) {
        contentY = qMax(contentY - step, 0);
        lane->setProperty("contentY", contentY);
    }
    if (y + st.nodeHeight > top + st.visibleHeight) {
        const int max = intOf(lane->property("contentHeight")) - intOf(lane->property("contentViewAreaHeight"));
        if (max > 0 && contentY < max)
            lane->setProperty("contentY", qMin(contentY + step, max));
    }
}

void WorkAreaDragDrop::dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                                                       bool adjustX, bool adjustY, bool useRelativePositionInMap)
{
    QQuickItem *scrollView = _map->scrollViewItem();
    ScrollStep st;
    scrollStep(scrollView, node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap, &st);
}

void WorkAreaDragDrop::dragScrollTreeTrigger(int pointerX, int pointerY)
{
    QQuickItem *root = _map->_rootItem;
    QQuickItem *scrollView = _map->scrollViewItem();
    if (!root || !scrollView || !root->window())
        return;
    QPointF pointer(pointerX, pointerY);
    if (pointerX < 0 && pointerY < 0)
        pointer = root->window()->mapFromGlobal(QCursor::pos());
    const QRectF rootRect(root->mapToScene(QPointF(0, 0)), QSizeF(int(root->width()), int(root->height())));
    if (!rootRect.contains(pointer))
        return;
    const int zone = int(42 * pixelScaleFactor());
    const int height = int(scrollView->height());
    const int relY = int(scrollView->mapFromScene(pointer).y());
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
    if (newY == mapY)
        return;
    _map->callQml(scrollView, "mapSetY", {newY});
    _map->callQml(scrollView, "mapRefresh");
    emit _map->scrollDragViewUpdated();
}
