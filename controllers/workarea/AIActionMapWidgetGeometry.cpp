// Points of the work area resolved to nodes, scrolling to a point, and the
// resets of swipes and accessory buttons of the nodes.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QQuickItem>

#include "models/ActionModel.h"
#include "ui/XATaskNode.h"

namespace {
// Origin and size, so the hit tests take x + w and y + h as far edges; QRect::right() and bottom()
// would give one less.
struct Box {
    int x, y, w, h;
};

// Takes the normalised signature with its parameter types, since indexOfMethod matches exactly:
// "endSwipeAction()" finds only the form without parameters. A node lacking the function is then
// skipped instead of called.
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

int AIActionMapWidget::firstExaminedPosition() const
{
    // The list's root node at position 0 is never hit, re-stacked or swiped.
    return _mapStyle == XA_MapStyle_Tree ? 1 : 0;
}

// Turns a point of the visible area into content coordinates by adding the scroll offset: (50, 30)
// with the map scrolled to (200, 400) becomes (250, 430). Pass adjust as false for a point already
// in content coordinates, or the offset is counted twice.
QPoint AIActionMapWidget::contentPoint(QPoint pos, bool adjust) const
{
    if (!adjust || !_mapScrollView)
        return pos;
    return pos + QPoint(callQml(_mapScrollView, "mapX").toInt(), callQml(_mapScrollView, "mapY").toInt());
}

// Tests the rows' boxes in position order with all four edges included, so a point on an edge
// shared by two rows goes to the earlier one.
QQuickItem *AIActionMapWidget::nodeAtPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const
{
    const QPoint p = contentPoint(pos, adjustScrollViewDisplacement);
    for (int i = firstExaminedPosition(); i < nodeCount(); ++i) {
        // The test of ignoreNode itself matters: madeNodeAt can return null, and without it a null
        // ignoreNode would equal that and skip every row that has no node yet.
        if (ignoreNode && madeNodeAt(i) == ignoreNode)
            continue;
        const Box b = boxOfRect(nodeBoxAt(i));
        if (b.x <= p.x() && p.x() <= b.x + b.w && b.y <= p.y() && p.y() <= b.y + b.h)
            return nodeAt(i);
    }
    return nullptr;
}

// Walks from the last row back, so the answer is the last row in order that ends more than the
// item gap above the point. With y 100, height 40 and a gap of 10, the row counts from 151 on.
QQuickItem *AIActionMapWidget::nodeAbovePos(QPoint pos, bool adjustScrollViewDisplacement,
                                            QQuickItem *ignoreNode) const
{
    const QPoint p = contentPoint(pos, adjustScrollViewDisplacement);
    for (int i = nodeCount() - 1; i >= firstExaminedPosition(); --i) {
        if (ignoreNode && madeNodeAt(i) == ignoreNode)
            continue;
        const Box b = boxOfRect(nodeBoxAt(i));
        if (b.x <= p.x() && p.x() <= b.x + b.w && b.y + b.h + _itemGap < p.y())
            return nodeAt(i);
    }
    return nullptr;
}

QQuickItem *AIActionMapWidget::nodeBelowPos(QPoint pos, bool adjustScrollViewDisplacement,
                                            QQuickItem *ignoreNode) const
{
    const QPoint p = contentPoint(pos, adjustScrollViewDisplacement);
    for (int i = firstExaminedPosition(); i < nodeCount(); ++i) {
        if (ignoreNode && madeNodeAt(i) == ignoreNode)
            continue;
        const Box b = boxOfRect(nodeBoxAt(i));
        // The row's own area counts too, as does a zone above it as high as the row plus the gap:
        // y 100, height 40 and gap 10 accept points from 51 to 140.
        if (b.x <= p.x() && p.x() <= b.x + b.w && p.y() <= b.y + b.h && p.y() > b.y - b.h - _itemGap)
            return nodeAt(i);
    }
    return nullptr;
}

// Collects the rows that touch the rectangle, even partly, in position order. The corners are not
// sorted here: topPos has to be the upper left one and bottomPos the lower right one.
QList<QQuickItem *> AIActionMapWidget::nodesBetween(QPoint topPos, QPoint bottomPos,
                                                    bool adjustScrollViewDisplacement) const
{
    QList<QQuickItem *> list;
    const QPoint top = contentPoint(topPos, adjustScrollViewDisplacement);
    const QPoint bottom = contentPoint(bottomPos, adjustScrollViewDisplacement);
    for (int i = firstExaminedPosition(); i < nodeCount(); ++i) {
        const Box b = boxOfRect(nodeBoxAt(i));
        if (b.x < bottom.x() && top.x() <= b.x + b.w && b.y <= bottom.y() && top.y() <= b.y + b.h)
            if (QQuickItem *n = nodeAt(i))
                list << n;
    }
    return list;
}

// The point must already be in content coordinates, as no scroll offset is added. A miss gives an
// invalid index.
QModelIndex AIActionMapWidget::indexAt(QPoint point) const
{
    QQuickItem *node = nodeAtPos(point, false, nullptr);
    if (!node || !_model)
        return QModelIndex();
    return _model->indexForUID(XATaskNode::on(node).uid(), XATaskNode::on(node).projectUID());
}

// Sets the offsets as given, without the limits centerOn applies.
void AIActionMapWidget::cornerOn(int x, int y)
{
    callQml(_mapScrollView, "mapSetX", {x});
    callQml(_mapScrollView, "mapSetY", {y});
}

void AIActionMapWidget::centerOn(int x, int y)
{
    if (!_mapScrollView || !_sceneRoot)
        return;
    const int vw = int(_sceneRoot->width());
    const int vh = int(_sceneRoot->height());
    const int mw = int(_mapScrollView->property("contentWidth").toReal());
    const int mh = int(_mapScrollView->property("contentHeight").toReal());
    int nx = x - vw / 2;
    // The far edge is limited first and zero last, so content smaller than the view ends at 0.
    // With a view of 800 and content of 1000, x 900 gives 500, cut to 200; with content of 600 the
    // cut gives -200, raised to 0.
    if (nx + vw > mw)
        nx = mw - vw;
    if (nx < 0)
        nx = 0;
    int ny = y - vh / 2;
    if (ny + vh > mh)
        ny = mh - vh;
    if (ny < 0)
        ny = 0;
    callQml(_mapScrollView, "mapSetX", {nx});
    callQml(_mapScrollView, "mapSetY", {ny});
}

void AIActionMapWidget::revealNode(QQuickItem *node)
{
    if (!node || !_mapScrollView)
        return;
    QRectF box(node->position(), node->size());
    // A node's position is relative to its parent, so one nested deeper is mapped to the container
    // before it is compared with the scroll offsets. Kanban cards keep their lane coordinates for
    // the scroll inside the lane.
    if (_mapStyle != XA_MapStyle_KANBAN && _mapContainer && node->parentItem() != _mapContainer)
        box = node->mapRectToItem(_mapContainer, QRectF(QPointF(), node->size()));
    int x = int(box.x());
    int y = int(box.y());
    int w = int(box.width());
    int h = int(box.height());
    // Centres the span [from, from + size) in a window of `view` over
    // content of `content`; the window stays where it is when it shows the
    // span whole. A span wider than the window shows its start.
    auto centred = [](int from, int size, int at, int view, int content) {
        if (from >= at && from + size <= at + view)
            return at;
        // For a view of 600 over content of 2000, a span at 900 of size 50 scrolls to 625, and one
        // of size 700 to 890, leaving 10 above its start. A span at 1900 of size 50 would give
        // 1625 and is held at 1400.
        int to = size > view ? from - 10 : from + size / 2 - view / 2;
        if (to + view > content)
            to = content - view;
        return qMax(0, to);
    };
    bool vertical = true;
    if (_mapStyle == XA_MapStyle_KANBAN) {
        // A card scrolls inside its lane; the board then scrolls sideways
        // to the lane.
        QQuickItem *lane = node->parentItem();
        // A parent without this property is not a lane; the board is then not scrolled sideways
        // either.
        if (!lane || !lane->property("kanbanSwimLaneContentY").isValid())
            return;
        const int cy = lane->property("kanbanSwimLaneContentY").toInt();
        const int vh = lane->property("kanbanSwimLaneContentVisibleHeight").toInt();
        const int ny = centred(y, h, cy, vh, int(lane->height()));
        if (ny != cy)
            lane->setProperty("kanbanSwimLaneContentY", ny);
        // From here the span is the lane's, not the card's, so the shared horizontal step below
        // brings the whole lane into view.
        x = lane->property("kanbanSwimLaneX").toInt();
        w = int(lane->width());
        vertical = false;
    }
    const int mx = callQml(_mapScrollView, "mapX").toInt();
    const int my = callQml(_mapScrollView, "mapY").toInt();
    const int mw = int(_mapScrollView->property("contentWidth").toReal());
    const int mh = int(_mapScrollView->property("contentHeight").toReal());
    const int vw = int(_mapScrollView->width());
    const int vh = int(_mapScrollView->height());
    const int nx = centred(x, w, mx, vw, mw);
    if (nx != mx)
        callQml(_mapScrollView, "mapSetX", {nx});
    if (vertical) {
        const int ny = centred(y, h, my, vh, mh);
        if (ny != my)
            callQml(_mapScrollView, "mapSetY", {ny});
    }
}

// The request is cleared before it is served, so it works once; a task that has no node by now is
// dropped, not retried later.
void AIActionMapWidget::revealTaskAskedFor()
{
    const QString uid = _revealAfterRebuildUID;
    _revealAfterRebuildUID.clear();
    if (!uid.isEmpty())
        revealNode(nodeForUID(uid));
}

void AIActionMapWidget::focusItem(QQuickItem *node)
{
    if (node) {
        selectIndex(indexForNode(node));
        // The node's top left corner, not its middle, is what gets centred.
        centerOn(int(node->x()), int(node->y()));
    }
    // Runs for a null node too, so the work area takes the focus even when there is nothing to
    // select.
    setFocus(Qt::MouseFocusReason);
}

// Touches only nodes with an empty type whose buttons are showing; endSwipeForAllNodes checks
// neither.
void AIActionMapWidget::hideAccessoryButtons()
{
    for (QQuickItem *n : madeNodes())
        if (XATaskNode::on(n).type().isEmpty() && n->property("accessoryButtonVisible").toBool()
            && hasFunction(n, "hideAccessoryButtons()"))
            callQml(n, "hideAccessoryButtons");
}

// Closes open swipes and accessory buttons on the nodes already made, leaving `except` as it is;
// null spares none.
void AIActionMapWidget::endSwipeForAllNodes(QQuickItem *except)
{
    for (int i = firstExaminedPosition(); i < nodeCount(); ++i) {
        QQuickItem *n = madeNodeAt(i);
        if (!n || n == except)
            continue;
        if (hasFunction(n, "endSwipeAction()"))
            callQml(n, "endSwipeAction");
        if (hasFunction(n, "hideAccessoryButtons()"))
            callQml(n, "hideAccessoryButtons");
    }
}

void AIActionMapWidget::lockScrollInList()
{
    callQml(QStringLiteral("mapScrollView"), "lockFlickable");
}

void AIActionMapWidget::addPinchAction(int pinchCenterX, int pinchCenterY)
{
    // The pinch zoom is done in QML through setScaleFactor.
    Q_UNUSED(pinchCenterX)
    Q_UNUSED(pinchCenterY)
}
