/*
 * Sorts mouse input into presses, long presses, swipes and clicks. Presses come from the item
 * itself or, through childMouseEventFilter, from its children, and both meet in handlePress, which
 * stores the press point and starts the long press timer. Moves over children are measured against
 * that point in swipeTest. A release on the item itself stops the timer and is compared with the
 * previous release to tell a click from a double click.
 */
#include "ui/XAQuickItemSwipeHandler.h"

#include <QMouseEvent>
#include <QSGNode>
#include <QtMath>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "ui/XAQuickItemViewDrag.h"

namespace {
// Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
int rounded(qreal v) { return qFloor(v + 0.5); }
} // namespace

XAQuickItemSwipeHandler::XAQuickItemSwipeHandler(QQuickItem *parent)
    : QQuickItem(parent)
    , _swipeThreshold(int(20 * pixelScaleFactor()))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // Without this childMouseEventFilter is never called.
    setFiltersChildMouseEvents(true);
    _longPressTimer.setSingleShot(true);
    connect(&_longPressTimer, &QTimer::timeout, this, &XAQuickItemSwipeHandler::longPressTriggered);
}

// Like the setters below, returns early on an equal value, so a QML binding that writes back what
// it read causes no signal loop.
void XAQuickItemSwipeHandler::setSwipeThreshold(int threshold)
{
    if (_swipeThreshold == threshold)
        return;
    _swipeThreshold = threshold;
    emit swipeThresholdChanged();
}

void XAQuickItemSwipeHandler::setLabel(const QString &label)
{
    if (_label == label)
        return;
    _label = label;
    emit labelChanged();
}

void XAQuickItemSwipeHandler::setMultiSelection(bool multi)
{
    if (_multiSelection == multi)
        return;
    _multiSelection = multi;
    emit multiSelectionChanged();
}

void XAQuickItemSwipeHandler::setIndex(const QModelIndex &index)
{
    if (_index == index)
        return;
    _index = index;
    emit indexChanged();
}

void XAQuickItemSwipeHandler::setKeys(const QStringList &keys)
{
    if (_keys == keys)
        return;
    _keys = keys;
    emit keysChanged();
}

void XAQuickItemSwipeHandler::setMimeData(const QVariantMap &data)
{
    if (_mimeData == data)
        return;
    _mimeData = data;
    emit mimeDataChanged();
}

void XAQuickItemSwipeHandler::setDragEnabled(bool enabled)
{
    if (_dragEnabled == enabled)
        return;
    _dragEnabled = enabled;
    emit dragEnabledChanged();
}

void XAQuickItemSwipeHandler::longPressTriggered()
{
    _longPressTimer.stop();
    emit longPressDetected();
}

void XAQuickItemSwipeHandler::handlePress(QMouseEvent *event, const QPoint &pos)
{
    _longPressTimer.stop();
    _pressPoint = pos;
    emit pressed(int(event->modifiers()));
    event->accept();
    _longPressTimer.start(XAQuickItemViewDrag::longPressMs);
}

// At scale 1 with threshold 20 and a press at (100, 50), a move to (79, 55) is a swipe left, but x
// = 80 is too near and y = 63 is outside the band. The press point stays, so further moves past
// the threshold emit again.
void XAQuickItemSwipeHandler::swipeTest(const QPoint &pos)
{
    const int band = int(12 * pixelScaleFactor());
    if (pos.y() < _pressPoint.y() - band || pos.y() > _pressPoint.y() + band)
        return;
    if (pos.x() < _pressPoint.x() - _swipeThreshold)
        emit swipeLeftDetected();
    if (pos.x() > _pressPoint.x() + _swipeThreshold)
        emit swipeRightDetected();
}

bool XAQuickItemSwipeHandler::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    // Never consumes: the child under the pointer gets every event.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The event's local position belongs to the child, so the scene position is mapped into
        // this item instead.
        const QPointF local = mapFromScene(mouse->windowPos());
        const QPoint pos(rounded(local.x()), rounded(local.y()));
        if (event->type() == QEvent::MouseButtonPress) {
            // handlePress accepts the event; the flag is put back so that the child gets it as it
            // came.
            const bool wasAccepted = mouse->isAccepted();
            handlePress(mouse, pos);
            mouse->setAccepted(wasAccepted);
        } else {
            swipeTest(pos);
        }
    } else {
        xaDebug() << "XAQuickItemSwipeHandler child event" << event->type() << item;
    }
    return false;
}

void XAQuickItemSwipeHandler::mousePressEvent(QMouseEvent *event)
{
    handlePress(event, QPoint(rounded(event->localPos().x()), rounded(event->localPos().y())));
}

void XAQuickItemSwipeHandler::mouseMoveEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    _longPressTimer.stop();
}

void XAQuickItemSwipeHandler::mouseReleaseEvent(QMouseEvent *event)
{
    _longPressTimer.stop();
    emit longPressReleased();
    const double s = pixelScaleFactor();
    // Parks the press point outside the item until the next press.
    _pressPoint = QPoint(int(-20 * s), int(-20 * s));
    const qint64 t = XAQuickItemViewDrag::eventTimeMs(event);
    // A double click needs a gap shorter than doubleClickMs. _released makes the very first
    // release a plain click, whatever the clock reads.
    if (!_released || t - _lastRelease > XAQuickItemViewDrag::doubleClickMs - 1) {
        emit clicked(int(event->modifiers()));
        event->ignore();
    } else {
        emit doubleClicked(int(event->modifiers()));
    }
    _lastRelease = t;
    _released = true;
}

QSGNode *XAQuickItemSwipeHandler::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    Q_UNUSED(data)
    delete oldNode;
    return nullptr;
}
