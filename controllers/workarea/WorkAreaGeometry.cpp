// Points of the work area resolved to nodes, scrolling to a point, and the
// resets of swipes and accessory buttons of the nodes.
#include "controllers/workarea/WorkAreaGeometry.h"
#include "controllers/workarea/WorkAreaLook.h"

#include "controllers/workarea/WorkAreaAccessories.h"
#include "controllers/workarea/WorkAreaLayout.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"
#include "controllers/workarea/WorkAreaNodeValues.h"
#include "controllers/workarea/WorkAreaViewport.h"

#include <QQuickItem>

#include "models/ActionModel.h"
#include "ui/XATaskNode.h"

namespace {
// Finds the nodes at, above, below or between points and scrolls the work area to points and
// nodes. The hit tests bring a point into content coordinates, walk the slots by position and
// compare against each slot's box, fetching the item itself only for a row that matches. Scrolling
// works out a target corner and hands it to the viewport object made in the constructor; a board
// card first scrolls inside its lane. The resets of swipes and accessory buttons visit nodes that
// are already made and call a QML function only where the node has it.
struct Box {
    int x, y, w, h;
};

// The signature must be in Qt's normalized form with its brackets, such as "endSwipeAction()"; the
// bare name is never found.
bool hasFunction(const QQuickItem *n, const char *signature)
{
    return n->metaObject()->indexOfMethod(signature) >= 0;
}


// The row's place: its node's, or the layout's while it has none.
Box boxOfRect(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}
} // namespace

WorkAreaGeometry::WorkAreaGeometry(AIActionMapWidget *map)
    : _viewport(new WorkAreaViewport(map))
    , _w(map)
{
}

// The viewport is not deleted here, because the work area owns it as a child.
WorkAreaGeometry::~WorkAreaGeometry() = default;

int WorkAreaGeometry::firstExaminedPosition() const
{
    // The list's root node at position 0 is never hit, re-stacked or swiped.
    return _w->mapStyle() == AIActionMapWidget::XA_MapStyle_Tree ? 1 : 0;
}

QPoint WorkAreaGeometry::contentPoint(QPoint pos, bool adjust) const
{
    if (!adjust || !_w->scrollViewItem())
        return pos;
    // With the content scrolled to (0, 300), the view point (10, 20) becomes (10, 320). Points
    // that are already in content coordinates must come with adjust false, or the scroll offset is
    // added twice.
    return pos + QPoint(qRound(_viewport->contentX()), qRound(_viewport->contentY()));
}

QQuickItem *WorkAreaGeometry::nodeAtPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const
{
    const QPoint p = contentPoint(pos, adjustScrollViewDisplacement);
    for (int i = firstExaminedPosition(); i < _w->nodeCount(); ++i) {
        // The ignored node is passed over before its box is tested, so another row at the same
        // point can still answer.
        if (ignoreNode && _w->sceneSlots()->madeNodeAt(i) == ignoreNode)
            continue;
        const Box b = boxOfRect(_w->sceneSlots()->nodeBoxAt(i));
        // All four edges count as inside. Where two boxes share an edge, the one at the lower
        // position wins.
        if (b.x <= p.x() && p.x() <= b.x + b.w && b.y <= p.y() && p.y() <= b.y + b.h)
            return _w->sceneSlots()->nodeAt(i);
    }
    return nullptr;
}

QQuickItem *WorkAreaGeometry::nodeAbovePos(QPoint pos, bool adjustScrollViewDisplacement,
                                            QQuickItem *ignoreNode) const
{
    const QPoint p = contentPoint(pos, adjustScrollViewDisplacement);
    // Walks from the last position back, so in a list laid out from top to bottom the first match
    // is the nearest row above the point.
    for (int i = _w->nodeCount() - 1; i >= firstExaminedPosition(); --i) {
        if (ignoreNode && _w->sceneSlots()->madeNodeAt(i) == ignoreNode)
            continue;
        const Box b = boxOfRect(_w->sceneSlots()->nodeBoxAt(i));
        // The point must lie beyond the row's bottom and the gap: with y 100, height 30 and a gap
        // of 4 it matches from 135 on.
        if (b.x <= p.x() && p.x() <= b.x + b.w && b.y + b.h + _w->look()->geometry().itemGap < p.y())
            return _w->sceneSlots()->nodeAt(i);
    }
    return nullptr;
}

QQuickItem *WorkAreaGeometry::nodeBelowPos(QPoint pos, bool adjustScrollViewDisplacement,
                                            QQuickItem *ignoreNode) const
{
    const QPoint p = contentPoint(pos, adjustScrollViewDisplacement);
    for (int i = firstExaminedPosition(); i < _w->nodeCount(); ++i) {
        if (ignoreNode && _w->sceneSlots()->madeNodeAt(i) == ignoreNode)
            continue;
        const Box b = boxOfRect(_w->sceneSlots()->nodeBoxAt(i));
        // Reaches from one row height plus the gap above the row down to its bottom edge. With y
        // 100, height 30 and a gap of 4 that is 67 to 130, so a point inside the row itself
        // matches too.
        if (b.x <= p.x() && p.x() <= b.x + b.w && p.y() <= b.y + b.h && p.y() > b.y - b.h - _w->look()->geometry().itemGap)
            return _w->sceneSlots()->nodeAt(i);
    }
    return nullptr;
}

QList<QQuickItem *> WorkAreaGeometry::nodesBetween(QPoint topPos, QPoint bottomPos,
                                                    bool adjustScrollViewDisplacement) const
{
    QList<QQuickItem *> list;
    const QPoint top = contentPoint(topPos, adjustScrollViewDisplacement);
    const QPoint bottom = contentPoint(bottomPos, adjustScrollViewDisplacement);
    for (int i = firstExaminedPosition(); i < _w->nodeCount(); ++i) {
        const Box b = boxOfRect(_w->sceneSlots()->nodeBoxAt(i));
        // An overlap test: a node partly inside the rectangle counts. topPos must be the upper
        // left corner and bottomPos the lower right one; with the corners swapped, only boxes
        // spanning the whole distance would match.
        if (b.x < bottom.x() && top.x() <= b.x + b.w && b.y <= bottom.y() && top.y() <= b.y + b.h)
            if (QQuickItem *n = _w->sceneSlots()->nodeAt(i))
                list << n;
    }
    return list;
}

QModelIndex WorkAreaGeometry::indexAt(QPoint point) const
{
    // The point is taken as content coordinates, so no scroll offset is added here.
    QQuickItem *node = nodeAtPos(point, false, nullptr);
    if (!node || !_w->model())
        return QModelIndex();
    return _w->model()->indexForUID(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
}

void WorkAreaGeometry::cornerOn(int x, int y)
{
    _viewport->scrollToX(x);
    _viewport->scrollToY(y);
}

void WorkAreaGeometry::centerOn(int x, int y)
{
    if (!_w->scrollViewItem() || !_w->sceneRoot())
        return;
    const int vw = int(_w->sceneRoot()->width());
    const int vh = int(_w->sceneRoot()->height());
    const int mw = int(_viewport->contentWidth());
    const int mh = int(_viewport->contentHeight());
    // The far limit is applied before zero, so content smaller than the view ends at 0. With a
    // view of 400 and content of 1000, x 900 gives 700 and is pulled back to 600; with content of
    // 300, x 200 gives 0, then -100, then 0 again.
    int nx = x - vw / 2;
    if (nx + vw > mw)
        nx = mw - vw;
    if (nx < 0)
        nx = 0;
    int ny = y - vh / 2;
    if (ny + vh > mh)
        ny = mh - vh;
    if (ny < 0)
        ny = 0;
    _viewport->scrollToX(nx);
    _viewport->scrollToY(ny);
}

void WorkAreaGeometry::revealNode(QQuickItem *node)
{
    if (!node || !_w->scrollViewItem())
        return;
    QRectF box(node->position(), node->size());
    // A position is relative to the node's parent. A node nested deeper than the map container is
    // mapped into it, as the scroll values below are in the container's coordinates. Cards keep
    // their lane's coordinates.
    if (_w->mapStyle() != AIActionMapWidget::XA_MapStyle_KANBAN && _w->mapContainer()
        && node->parentItem() != _w->mapContainer())
        box = node->mapRectToItem(_w->mapContainer(), QRectF(QPointF(), node->size()));
    int x = int(box.x());
    int y = int(box.y());
    int w = int(box.width());
    int h = int(box.height());
    // Centres the span [from, from + size) in a window of `view` over
    // content of `content`; the window stays where it is when it shows the
    // span whole. A span wider than the window shows its start.
    auto centred = [](int from, int size, int at, int view, int content) {
        // Returning the current position tells the caller that no scrolling is needed, since it
        // compares the result with what it passed in.
        if (from >= at && from + size <= at + view)
            return at;
        // A span of 40 at 500 in a view of 300 gives 500 + 20 - 150 = 370. One wider than the view
        // starts 10 after the view's edge, which keeps its beginning in sight.
        int to = size > view ? from - 10 : from + size / 2 - view / 2;
        if (to + view > content)
            to = content - view;
        return qMax(0, to);
    };
    bool vertical = true;
    if (_w->mapStyle() == AIActionMapWidget::XA_MapStyle_KANBAN) {
        // A card scrolls inside its lane; the board then scrolls sideways
        // to the lane.
        QQuickItem *lane = node->parentItem();
        // A parent without this property is no lane, and nothing is scrolled at all.
        if (!lane || !lane->property("kanbanSwimLaneContentY").isValid())
            return;
        const int cy = lane->property("kanbanSwimLaneContentY").toInt();
        const int vh = lane->property("kanbanSwimLaneContentVisibleHeight").toInt();
        const int ny = centred(y, h, cy, vh, int(lane->height()));
        if (ny != cy)
            lane->setProperty("kanbanSwimLaneContentY", ny);
        // From here on the lane stands in for the card. The vertical part is left out, as the lane
        // has already scrolled to the card.
        x = lane->property("kanbanSwimLaneX").toInt();
        w = int(lane->width());
        vertical = false;
    }
    const int mx = qRound(_viewport->contentX());
    const int my = qRound(_viewport->contentY());
    const int mw = int(_viewport->contentWidth());
    const int mh = int(_viewport->contentHeight());
    const int vw = int(_w->scrollViewItem()->width());
    const int vh = int(_w->scrollViewItem()->height());
    const int nx = centred(x, w, mx, vw, mw);
    if (nx != mx)
        _viewport->scrollToX(nx);
    if (vertical) {
        const int ny = centred(y, h, my, vh, mh);
        if (ny != my)
            _viewport->scrollToY(ny);
    }
}

void WorkAreaGeometry::revealTaskAskedFor()
{
    const QString uid = _w->revealAfterRebuildUID();
    // Cleared before the lookup, so the request is used up even when the task has no node, and a
    // later rebuild does not jump to it.
    _w->setRevealAfterRebuildUID(QString());
    if (!uid.isEmpty())
        revealNode(_w->nodeForUID(uid));
}

void WorkAreaGeometry::focusItem(QQuickItem *node)
{
    if (node) {
        _w->selectIndex(_w->indexForNode(node));
        centerOn(int(node->x()), int(node->y()));
    }
    // Focus is taken even when there is no node to select.
    _w->setFocus(Qt::MouseFocusReason);
}

void WorkAreaGeometry::hideAccessoryButtons()
{
    // Limited to nodes with an empty type whose buttons are showing, whereas endSwipeForAllNodes
    // asks every made node that has the function.
    for (QQuickItem *n : _w->sceneSlots()->madeNodes())
        if (XATaskNode::on(n).type().isEmpty() && n->property("accessoryButtonVisible").toBool()
            && hasFunction(n, "hideAccessoryButtons()"))
            _w->callQml(n, "hideAccessoryButtons");
}

void WorkAreaGeometry::endSwipeForAllNodes(QQuickItem *except)
{
    for (int i = firstExaminedPosition(); i < _w->nodeCount(); ++i) {
        // Rows without a made node give null here and are skipped, as there is no item to call.
        QQuickItem *n = _w->sceneSlots()->madeNodeAt(i);
        if (!n || n == except)
            continue;
        if (hasFunction(n, "endSwipeAction()"))
            _w->callQml(n, "endSwipeAction");
        if (hasFunction(n, "hideAccessoryButtons()"))
            _w->callQml(n, "hideAccessoryButtons");
    }
}

void WorkAreaGeometry::lockScrollInList()
{
    _w->callQml(QStringLiteral("mapScrollView"), "lockFlickable");
}

void WorkAreaGeometry::addPinchAction(int pinchCenterX, int pinchCenterY)
{
    // The pinch zoom is done in QML through setScaleFactor.
    Q_UNUSED(pinchCenterX)
    Q_UNUSED(pinchCenterY)
}
