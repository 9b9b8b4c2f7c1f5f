/*
 * Turns left button input on an item into clicks, long presses or a drag. A press stores its point
 * and starts a timer; a move far enough from that point enters startDrag, which blocks in a nested
 * event loop until the drop; a release is judged as click or double click. The drag runner, the
 * clock, the end hook and the count of running drags are shared by all items in the process. An
 * item may be deleted during its own drag, so startDrag and the destructor divide the clean-up
 * between them.
 */
#include "ui/XAQuickItemViewDrag.h"

#include "ui/XAPopOverItem.h"

#include <QCoreApplication>
#include <QDrag>
#include <QFont>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "core/AppGlobals.h"
#include "core/XAHelper.h"
#include "ui/XAQuickItemSwipeHandler.h"

#include <QtQml>

namespace {
// Built on first use and returned by reference so that the setter can replace it. While it is
// empty, startDrag runs the real QDrag::exec.
XAQuickItemViewDrag::DragRunner &dragRunner()
{
    static XAQuickItemViewDrag::DragRunner runner;
    return runner;
}

XAQuickItemViewDrag::Clock &clockOverride()
{
    static XAQuickItemViewDrag::Clock clock;
    return clock;
}

std::function<void()> &dragEndedHook()
{
    static std::function<void()> hook;
    return hook;
}

// Each start is matched by one decrement: in startDrag when the item survives the drag, in the
// destructor when it does not.
int runningDrags = 0;

int rounded(qreal v) { return qFloor(v + 0.5); }
} // namespace

XAQuickItemViewDrag::XAQuickItemViewDrag(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    _longPressTimer.setSingleShot(true);
    connect(&_longPressTimer, &QTimer::timeout, this, &XAQuickItemViewDrag::longPressTriggered);
}

XAQuickItemViewDrag::~XAQuickItemViewDrag()
{
    if (_dragRunning) {
        // Deleted inside its own drag: the drag object must outlive this
        // item (the platform drag still refers to it); end the drag.
        --runningDrags;
        // startDrag made the drag a child of this item, so the base class destructor would delete
        // it unless it is detached here. An injected runner has no platform drag to cancel.
        if (_drag) {
            _drag->setParent(nullptr);
            if (!dragRunner())
                QDrag::cancel();
        }
    }
}

void XAQuickItemViewDrag::registerQmlTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qmlRegisterType<XAQuickItemViewDrag>("com.plomvander.XAQuickItemViewDrag", 1, 0, "XAQuickItemViewDrag");
    qmlRegisterType<XAQuickItemSwipeHandler>("com.plomvander.XAQuickItemSwipeHandler", 1, 0,
                                             "XAQuickItemSwipeHandler");
    // The balloon behind the work area's pickers.
    qmlRegisterType<XAPopOverItem>("com.plomvander.XAPopOverItem", 1, 0, "XAPopOverItem");
}

void XAQuickItemViewDrag::setDragRunner(DragRunner runner) { dragRunner() = std::move(runner); }

void XAQuickItemViewDrag::setClock(Clock clock) { clockOverride() = std::move(clock); }

void XAQuickItemViewDrag::setDragEndedHook(std::function<void()> hook) { dragEndedHook() = std::move(hook); }

bool XAQuickItemViewDrag::anyDragRunning() { return runningDrags > 0; }

qint64 XAQuickItemViewDrag::clockMs()
{
    if (clockOverride())
        return clockOverride()();
    // Starts at the first call, so only differences between readings mean anything.
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

qint64 XAQuickItemViewDrag::eventTimeMs(const QMouseEvent *event)
{
    // A monotonic time: the injected clock, else the event's own time
    // stamp, else the elapsed time of the process.
    if (clockOverride() || !event || event->timestamp() == 0)
        return clockMs();
    return qint64(event->timestamp());
}

// Marks that no press is active: the negative x makes mouseMoveEvent refuse a drag until the next
// press.
QPoint XAQuickItemViewDrag::releasedPoint() const
{
    const double s = pixelScaleFactor();
    return QPoint(int(-20 * s), int(-20 * s));
}

void XAQuickItemViewDrag::setLabel(const QString &label)
{
    if (_label == label)
        return;
    _label = label;
    emit labelChanged();
}

void XAQuickItemViewDrag::setMultiSelection(bool multi)
{
    if (_multiSelection == multi)
        return;
    _multiSelection = multi;
    emit multiSelectionChanged();
}

void XAQuickItemViewDrag::setInSwipeAction(bool swipe)
{
    if (_inSwipeAction == swipe)
        return;
    _inSwipeAction = swipe;
    emit inSwipeActionChanged();
}

void XAQuickItemViewDrag::setIndex(const QModelIndex &index)
{
    if (_index == index)
        return;
    _index = index;
    emit indexChanged();
}

void XAQuickItemViewDrag::setKeys(const QStringList &keys)
{
    if (_keys == keys)
        return;
    _keys = keys;
    emit keysChanged();
}

void XAQuickItemViewDrag::setMimeData(const QVariantMap &data)
{
    if (_mimeData == data)
        return;
    _mimeData = data;
    emit mimeDataChanged();
}

void XAQuickItemViewDrag::setDragEnabled(bool enabled)
{
    if (_dragEnabled == enabled)
        return;
    _dragEnabled = enabled;
    emit dragEnabledChanged();
}

void XAQuickItemViewDrag::longPressTriggered()
{
    _longPressTimer.stop();
    emit longPressDetected();
}

void XAQuickItemViewDrag::mousePressEvent(QMouseEvent *event)
{
    _longPressTimer.stop();
    _pressPoint = QPoint(rounded(event->localPos().x()), rounded(event->localPos().y()));
    emit pressDetected(int(event->modifiers()), _pressPoint.x(), _pressPoint.y());
    event->accept();
    _longPressTimer.start(longPressMs);
}

void XAQuickItemViewDrag::mouseMoveEvent(QMouseEvent *event)
{
    _longPressTimer.stop();
    const QPoint pos(rounded(event->localPos().x()), rounded(event->localPos().y()));
    emit positionChangeDetected(int(event->modifiers()), pos.x(), pos.y());
    // The _dragRunning test matters because the nested event loop of a drag can deliver more moves
    // here.
    if (_inSwipeAction || !_dragEnabled || !(event->buttons() & Qt::LeftButton) || _dragRunning)
        return;
    if (_pressPoint.x() <= 0)
        return;
    // More than 9 pixels on either axis: after a press at (50, 20), a move to (59, 29) does
    // nothing and one to (60, 20) starts the drag.
    if (qAbs(pos.x() - _pressPoint.x()) > 9 || qAbs(pos.y() - _pressPoint.y()) > 9)
        startDrag(event);
}

// Each key becomes a format holding its value as UTF-8 text. The caller takes ownership; startDrag
// passes it on to the QDrag.
QMimeData *XAQuickItemViewDrag::mimeDataForMap(const QVariantMap &map)
{
    auto *data = new QMimeData;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        data->setData(it.key(), it.value().toString().toUtf8());
    // Set last, so it replaces a map entry of the same format.
    data->setData(XAHelper::dragTokenFormat(), XAHelper::dragToken().toUtf8());
    return data;
}

void XAQuickItemViewDrag::startDrag(QMouseEvent *event)
{
    // Comes before _mimeData is read, so that a directly connected handler can still fill it in.
    emit needsMimeDataForDrag();
    const double s = pixelScaleFactor();
    QPointer<XAQuickItemViewDrag> self(this);
    auto *drag = new QDrag(this);
    _drag = drag;
    drag->setMimeData(mimeDataForMap(_mimeData));
    drag->setPixmap(composeDragIconForLabel(_label, _multiSelection ? 2 : 1));
    // A negative hot spot puts the picture beside the pointer: at scale 1, 20 pixels to the right
    // and 10 below.
    drag->setHotSpot(QPoint(int(-20 * s), int(-10 * s)));
    // Flag and count are set before the signals, so handlers already see a running drag.
    _dragRunning = true;
    ++runningDrags;
    emit dragRunningChanged();
    emit dragStarted();
    // Lets QML show its drag state before the drag blocks. Handlers run here may delete this item.
    QCoreApplication::processEvents();

    Qt::DropAction action = Qt::IgnoreAction;
    // The destructor has then detached the drag and lowered the count, so only the drag itself is
    // left to delete.
    if (!self) {
        // Removed while QML showed its drag state: no drag.
        delete drag;
    } else if (dragRunner()) {
        // The runner may delete the drag itself, hence the guard before deleteLater.
        const QPointer<QDrag> guard(drag);
        action = dragRunner()(drag, Qt::MoveAction);
        if (guard)
            guard->deleteLater();
    } else {
        action = drag->exec(Qt::MoveAction);
    }
    // The drag ran a nested event loop in which this item may have been
    // deleted (a rebuild of the work area): touch nothing of it then.
    if (!self) {
        // No decrement here, as the destructor has done it.
        if (dragEndedHook() && runningDrags == 0)
            dragEndedHook()();
        return;
    }
    _drag = nullptr;
    // State is reset before the signals, so a handler sees the drag as over, and deleting the item
    // there does not lower the count twice.
    _dragRunning = false;
    --runningDrags;
    _pressPoint = releasedPoint();
    emit dragRunningChanged();
    event->accept();
    emit dragFinished(int(action));
    // Uses only process-wide state, so it does not depend on the item outliving dragFinished.
    if (dragEndedHook() && runningDrags == 0)
        dragEndedHook()();
}

void XAQuickItemViewDrag::mouseReleaseEvent(QMouseEvent *event)
{
    _longPressTimer.stop();
    emit longPressReleased();
    // A release that ends a swipe is no click; it also leaves the time of the last release alone.
    if (_inSwipeAction) {
        event->ignore();
        return;
    }
    _pressPoint = releasedPoint();
    const qint64 t = eventTimeMs(event);
    // A gap of exactly doubleClickMs is a new click, one millisecond less a double click.
    if (!_released || t - _lastRelease > doubleClickMs - 1)
        emit clicked(int(event->modifiers()));
    else
        emit doubleClicked(int(event->modifiers()));
    _lastRelease = t;
    _released = true;
    event->accept();
}

// The item is a drag source only and turns down drags that enter it.
void XAQuickItemViewDrag::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

// Draws a white label sheet, with the edge of a second one below it for two or more items. At
// scale 1 two items give a 192 by 44 pixmap: 180 by 32 for the sheet plus 12 each way.
QPixmap XAQuickItemViewDrag::composeDragIconForLabel(const QString &label, int numberOfItems)
{
    const double s = pixelScaleFactor();
    const int W = int(180 * s);
    const int H = int(32 * s);
    const int m = int(12 * s);
    const int q = int(6 * s);
    // The lower bound keeps the single sheet size for a count of 0 or less.
    const int e = m * qMax(0, numberOfItems - 1);
    QPixmap pixmap(W + e, H + e);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor edge(QStringLiteral("#444444"));
    // A QRect made from two points includes both corners, hence the -1 to fill exactly W by H.
    painter.fillRect(QRect(QPoint(0, 0), QPoint(W - 1, H - 1)), Qt::white);
    painter.setPen(edge);
    painter.drawLine(0, 0, 0, H - 1);
    painter.drawLine(0, 0, W, 0);
    painter.drawLine(0, H - 1, W, H - 1);
    if (numberOfItems >= 2) {
        painter.fillRect(QRect(QPoint(m, H), QPoint(W - 1, H + m - 1)), Qt::white);
        painter.drawLine(m, H, m, H + m);
        painter.drawLine(m, H + m - 1, W, H + m - 1);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(QPoint(q, q), QPoint(H - q - 1, H - q - 1)));
    QFont font(XAHelper::appBaseFontFamily());
    // Point sizes must be above zero, whatever the platform adjustment is.
    font.setPointSize(qMax(1, 12 + XAHelper::platformFontSizeAdjust()));
    painter.setFont(font);
    // At scale 1 the text starts at x = 34, right of the square; a long label is cut off, not
    // shortened with dots.
    const QRect textRect(int(H + 2 * s), int(2 * s), int(W - 4 * s), int(H - 4 * s));
    painter.setClipRect(textRect);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, label);
    painter.end();
    return pixmap;
}
