// Drag auto-scroll: while a node, a card or a lane is dragged near an edge
// of the visible work area, each 50 ms tick of the dragged item's timer
// scrolls one step; in the kanban view the lane under a card scrolls its
// cards too. The list views scroll by the pointer's distance to the edge.
#include "controllers/AIActionMapWidget.h"

#include <QCursor>
#include <functional>
#include <QQuickWindow>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "ui/XATaskNode.h"

namespace {
// Scrolls the work area while something is dragged near its edges. The two triggers that take a
// dragged item share runDragScrollStep(), which reads the scroll position through QML calls, moves
// it by at most one step per axis, clamps it and reports the geometry in a ScrollStep. In the
// kanban style, dragScrollTrigger() then uses that geometry to find and scroll the lane under the
// card. The tree variant does without the helper: it takes a pointer position and scrolls
// vertically, faster the nearer the pointer is to the edge.
int intOf(const QVariant &v)
{
    bool ok = false;
    // Fractions are cut off towards zero, and a value that does not convert, such as an invalid
    // QVariant, becomes 0.
    const double d = v.toDouble(&ok);
    return ok ? int(d) : 0;
}

// mapX and mapY hold the scroll position before the step, newX and newY the clamped one after it.
// The zeros stay when the step returns false.
struct ScrollStep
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
} // namespace

// Steps 1 to 8 of a drag scroll; false when nothing could be read.
static bool runDragScrollStep(AIActionMapWidget *map, QQuickItem *scrollView, QQuickItem *node, int x, int y,
                              QQuickItem *adjustDragNode, bool adjustX, bool adjustY, bool relative, int zone,
                              int leftInset, ScrollStep *out, const std::function<QVariant(const char *)> &call,
                              const std::function<void(const char *, int)> &set)
{
    Q_UNUSED(map)
    if (!node || !XATaskNode::on(node).inDragOperation() || !scrollView)
        return false;
    const double s = pixelScaleFactor();
    const int step = int(12 * s);
    const int nodeW = int(node->width());
    const int nodeH = int(node->height());
    out->dropX = int(node->x()) + x;
    out->dropY = int(node->y()) + y;
    const int mapX = intOf(call("mapX"));
    const int mapY = intOf(call("mapY"));
    const int mapW = intOf(call("mapWidth"));
    const int mapH = intOf(call("mapHeight"));
    const int visW = int(scrollView->width());
    const int visH = int(scrollView->height());
    // Relative coordinates count from the map's origin, so the visible part begins at the scroll
    // position; otherwise they count from the viewport and it begins at 0.
    const int refX = relative ? mapX : 0;
    const int refY = relative ? mapY : 0;

    int newY = mapY;
    // At scale 1 with a zone of 42, viewport coordinates, y 30 and mapY 5, the step of 12 gives
    // -7, which the clamp below turns into 0.
    if (y < refY + zone)
        newY -= step;
    else if (y + nodeH > refY + visH - zone)
        newY += step;
    if (newY > mapH - visH)
        newY = mapH - visH;
    // This clamp has to come last: for a map shorter than the view, mapH - visH is negative and
    // the position must still end at 0.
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
        set("mapSetX", newX);
    if (adjustY)
        set("mapSetY", newY);
    if (adjustDragNode) {
        // In relative mode a scroll from 100 to 112 gives dx -12, so the item moves 12 to the
        // right and keeps its place on screen.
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

void AIActionMapWidget::dragScrollTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode, bool adjustX,
                                          bool adjustY, bool useRelativePositionInMap)
{
    QQuickItem *scrollView = findItem(QStringLiteral("mapScrollView"));
    const double s = pixelScaleFactor();
    // (The narrow zone of tiny screens never applies on the desktop.)
    const int zone = int(42 * s);
    ScrollStep st;
    const bool ran = runDragScrollStep(
        this, scrollView, node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap, zone, leftMapInset(),
        &st, [&](const char *f) { return callQml(scrollView, f); },
        [&](const char *f, int v) { callQml(scrollView, f, {v}); });
    if (!ran || _mapStyle != XA_MapStyle_KANBAN)
        return;
    // The lane under the card scrolls its own cards.
    const int top = _topBarBottom() + topMapInset();
    // The card's centre decides the lane, not its left edge: mapX 200, dropX 50, no inset and a
    // width of 100 give 300.
    const int centreX = st.mapX + st.dropX - leftMapInset() + st.nodeWidth / 2;
    QQuickItem *lane = kanbanSwimLaneAtPos(centreX, top + st.dropY);
    if (!lane)
        return;
    const int step = int(12 * s);
    int contentY = intOf(lane->property("contentY"));
    // At scale 1 and top 50 the lane scrolls up while y is below 12 + 100 + 48 = 160.
    if (y < int(12 * s) + 2 * top + int(48 * s) && contentY > 0) {
        contentY = qMax(contentY - step, 0);
        lane->setProperty("contentY", contentY);
    }
    if (y + st.nodeHeight > top + st.visibleHeight) {
        // The furthest offset of the lane; it is zero or less when the cards fit, and then there
        // is nothing to scroll down to.
        const int max = intOf(lane->property("contentHeight")) - intOf(lane->property("contentViewAreaHeight"));
        if (max > 0 && contentY < max)
            lane->setProperty("contentY", qMin(contentY + step, max));
    }
}

void AIActionMapWidget::dragScrollKanbanSwimLaneTrigger(QQuickItem *node, int x, int y, QQuickItem *adjustDragNode,
                                                        bool adjustX, bool adjustY, bool useRelativePositionInMap)
{
    QQuickItem *scrollView = findItem(QStringLiteral("mapScrollView"));
    ScrollStep st;
    // The result is not needed here, since the lane's own cards stay where they are.
    runDragScrollStep(
        this, scrollView, node, x, y, adjustDragNode, adjustX, adjustY, useRelativePositionInMap,
        int(42 * pixelScaleFactor()), leftMapInset(), &st, [&](const char *f) { return callQml(scrollView, f); },
        [&](const char *f, int v) { callQml(scrollView, f, {v}); });
}

void AIActionMapWidget::dragScrollTreeTrigger(int pointerX, int pointerY)
{
    QQuickItem *root = _rootItem;
    QQuickItem *scrollView = findItem(QStringLiteral("mapScrollView"));
    if (!root || !scrollView || !root->window())
        return;
    QPointF pointer(pointerX, pointerY);
    // Two negative coordinates stand for no position given; the cursor is then read and mapped
    // into the window, whose coordinates match the scene's.
    if (pointerX < 0 && pointerY < 0)
        pointer = root->window()->mapFromGlobal(QCursor::pos());
    const QRectF rootRect(root->mapToScene(QPointF(0, 0)), QSizeF(int(root->width()), int(root->height())));
    if (!rootRect.contains(pointer))
        return;
    const int zone = int(42 * pixelScaleFactor());
    const int height = int(scrollView->height());
    const int relY = int(scrollView->mapFromScene(pointer).y());
    // With a zone of 42, a pointer 10 below the top scrolls up by 32; in a view 600 high, one at
    // 590 scrolls down by 32.
    const int up = relY > 0 && relY < zone ? zone - relY : 0;
    const int down = relY > height - zone && relY < height ? relY - (height - zone) : 0;
    const int mapY = intOf(callQml(scrollView, "mapY"));
    const int mapH = intOf(callQml(scrollView, "mapHeight"));
    int newY = mapY;
    // Each step reaches the very top and the very end of the list.
    if (up > 0)
        newY = qMax(0, mapY - up);
    else if (down > 0)
        newY = qMax(0, qMin(mapY + down, mapH - height));
    // At either end of the list the position no longer changes, so neither the refresh nor the
    // signal is triggered.
    if (newY == mapY)
        return;
    callQml(scrollView, "mapSetY", {newY});
    callQml(scrollView, "mapRefresh");
    emit scrollDragViewUpdated();
}
