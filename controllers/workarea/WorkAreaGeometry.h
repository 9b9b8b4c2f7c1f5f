#pragma once
// Hit tests and scrolling of the work area: the node at, above or below a
// point, the nodes between two points, centring on a point or node, and
// the reset of swipes and accessory buttons. The work area owns one and
// forwards its functions to it.

#include <QList>
#include <QModelIndex>
#include <QPoint>

#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/workarea/WorkAreaNodeSlots.h"

class QQuickItem;
class QQuickWindow;
class QQmlContext;
class QTimer;
class XAGraphicsLineItem;

class WorkAreaViewport;

class WorkAreaGeometry
{
public:
    explicit WorkAreaGeometry(AIActionMapWidget *map);
    ~WorkAreaGeometry();

    using XA_MapStyles = AIActionMapWidget::XA_MapStyles;
    using NodeSlot = WorkAreaNodeSlots::NodeSlot;

    QModelIndex indexAt(QPoint point) const;
    QQuickItem *nodeAtPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const;
    QQuickItem *nodeAbovePos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const;
    QQuickItem *nodeBelowPos(QPoint pos, bool adjustScrollViewDisplacement, QQuickItem *ignoreNode) const;
    QList<QQuickItem *> nodesBetween(QPoint topPos, QPoint bottomPos, bool adjustScrollViewDisplacement) const;
    // Brings a node whole into the viewport: nothing when it shows whole,
    // else the view centres on it (a card: its lane scrolls to it and the
    // board to its lane).
    void revealNode(QQuickItem *node);
    void focusItem(QQuickItem *node);
    void cornerOn(int x, int y);
    void centerOn(int x, int y);
    void hideAccessoryButtons();
    void endSwipeForAllNodes(QQuickItem *except);
    void lockScrollInList();
    void addPinchAction(int pinchCenterX, int pinchCenterY);
    // Brings the task of _revealAfterRebuildUID into view once, after a rebuild.
    void revealTaskAskedFor();

    int firstExaminedPosition() const;
    QPoint contentPoint(QPoint pos, bool adjust) const;

    // The scroll view's position and size, kept by its QML (a child of the
    // work area, published as its property "viewport").
    WorkAreaViewport *viewport() const { return _viewport; }

private:
    WorkAreaViewport *const _viewport;

    AIActionMapWidget *const _w;
};
