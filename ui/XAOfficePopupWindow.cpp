/*
 * Shows small notification windows that animate in, stay for a set time and animate out. A popup
 * runs through the states Hidden, LaidOut, Shown and Disappearing: showPopup lays it out and
 * starts the expanding timer, the display timer starts the collapse, and the collapsing timer ends
 * in closePopup. The timers move a current rectangle and opacity towards target values, and
 * updateState applies them to the window. Pointer events can hold the popup, bring it back from a
 * collapse or drag it. ManagerPopup supplies the place before showing, and the Show and Hide
 * events add the popup to it and remove it.
 */
#include "ui/XAOfficePopupWindow.h"

#include "core/AppGlobals.h"
#include "core/XATheme.h"
#include "ui/ManagerPopup.h"
#include "ui/TitleBar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

XAOfficePopupWindow::XAOfficePopupWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Tracking delivers move events with no button pressed; pointerMoved needs them to notice
    // hovering.
    setMouseTracking(true);
    _displayTimer.setSingleShot(false);
    connect(&_displayTimer, &QTimer::timeout, this, &XAOfficePopupWindow::showDelayTimer);
    connect(&_collapsingTimer, &QTimer::timeout, this, &XAOfficePopupWindow::collapsingTimer);
    connect(&_expandingTimer, &QTimer::timeout, this, &XAOfficePopupWindow::expandingTimer);
    auto *body = new QLabel(this);
    body->setMouseTracking(true);
    _centralWidget = body;
    _titleBar = new TitleBar(this);
    setFont(QApplication::font("QDockWidgetTitle"));
}

XAOfficePopupWindow::~XAOfficePopupWindow()
{
    // When QWidget's destructor hides the window, events no longer reach this class's event(), so
    // the manager is told here as well.
    ManagerPopup::instance()->removePopup(this);
}

// The popup has no parent and deletes itself on close, so the returned pointer is valid only until
// then. Everything is set before showPopup, because the layout and the first animation frame read
// these values. A displayTime of -1 means no timeout.
XAOfficePopupWindow *XAOfficePopupWindow::showOfficePopup(const QIcon &icon, const QString &title,
                                                          const QString &subtitle, const QString &body,
                                                          int displayTime, bool closeButtonVisible)
{
    auto *popup = new XAOfficePopupWindow();
    popup->setTitleIcon(icon);
    popup->setTitleText(title);
    popup->setSubtitleText(subtitle);
    popup->setTitleCloseButtonVisible(closeButtonVisible);
    popup->setBodyText(body);
    popup->setDragDropEnabled(true);
    // Opacity runs from 0 to 255: 200 gives a window opacity of about 0.78 at rest, and hovering
    // raises it to 1.0.
    popup->_transparency = 200;
    popup->setDisplayTime(displayTime);
    popup->setAnimationSpeed(250);
    popup->setAnimation(Fade);
    popup->setPosition(popup->getPosition());
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->showPopup();
    return popup;
}

namespace {
// Shared by all popups. While it is invalid, as at the start, screenGeometry asks the primary
// screen instead.
QRect s_screenGeometry;
} // namespace

QRect XAOfficePopupWindow::screenGeometry()
{
    if (s_screenGeometry.isValid())
        return s_screenGeometry;
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1440, 900);
}

void XAOfficePopupWindow::setScreenGeometry(const QRect &geometry)
{
    s_screenGeometry = geometry;
}

// The point is the popup's lower right corner, not its upper left, which is why Center adds half
// the size to the middle. (-1, -1) stands for "not set". On a 1440 x 900 screen at the origin,
// right() is 1439 and bottom() 899, so the default is (1429, 889).
QPoint XAOfficePopupWindow::getPosition() const
{
    if (_position != QPoint(-1, -1))
        return _position;
    const QRect area = screenGeometry();
    if (_location == Center)
        return QPoint(area.center().x() + width() / 2, area.center().y() + height() / 2);
    return QPoint(area.right() - 10, area.bottom() - 10);
}

void XAOfficePopupWindow::setTitleIcon(const QIcon &icon)
{
    _titleIcon = icon;
    _titleBar->iconLabel()->setPixmap(icon.pixmap(16, 16));
    _titleBar->iconLabel()->setVisible(!icon.isNull());
}

void XAOfficePopupWindow::setTitleText(const QString &text)
{
    _titleText = text;
    _titleBar->titleLabel()->setText(text);
    _titleBar->titleLabel()->setVisible(!text.isEmpty());
}

// paintEvent draws from the stored text. The label gets a copy only while the central widget is a
// QLabel, which setCentralWidget can change.
void XAOfficePopupWindow::setBodyText(const QString &text)
{
    _bodyText = text;
    if (auto *label = qobject_cast<QLabel *>(_centralWidget))
        label->setText(text);
}

void XAOfficePopupWindow::setTitleCloseButtonVisible(bool visible)
{
    _titleCloseButtonVisible = visible;
    _titleBar->closeLabel()->setVisible(visible);
}

// Takes ownership of the widget and deletes the previous one; null leaves the present one in
// place.
void XAOfficePopupWindow::setCentralWidget(QWidget *widget)
{
    if (!widget)
        return;
    delete _centralWidget;
    _centralWidget = widget;
    _centralWidget->setMouseTracking(true);
    _centralWidget->setParent(this);
}

// _position lies one pixel past the lower right pixel of the rectangle. With _position (1429, 889)
// and a size hint of 300 x 100, the rectangle starts at (1129, 789) and its last pixel is (1428,
// 888).
QRect XAOfficePopupWindow::fullRect() const
{
    const QSize size = sizeHint();
    return QRect(QPoint(_position.x() - size.width(), _position.y() - size.height()), size);
}

// At least 1, even when the speed is shorter than the interval, since the steps serve as a
// divisor. A speed of 250 with an interval of 10 would give 25 steps.
int XAOfficePopupWindow::fullSteps() const
{
    return qMax(1, _animationSpeed / _animationInterval);
}

bool XAOfficePopupWindow::showPopup()
{
    if (_state != Hidden)
        return false;
    const QPoint best = ManagerPopup::instance()->findBestPosition(this);
    return showPopup(best);
}

bool XAOfficePopupWindow::showPopup(const QPoint &position)
{
    if (_state != Hidden)
        return false;
    _position = position;
    // Sent before the layout, so a directly connected slot can still change what the size is
    // computed from.
    emit aboutToShow();
    calclayout();
    // Sets the first frame's geometry and opacity before the window becomes visible; otherwise it
    // would flash up in its final look.
    onExpanding(true);
    setVisible(true);
    return true;
}

void XAOfficePopupWindow::calclayout()
{
    // Both children lie outside the popup: only what paintEvent draws shows.
    _titleBar->setGeometry(420, 0, 420, 14);
    _centralWidget->move(420, 433);
    _state = LaidOut;
    _currentRect = fullRect();
    _currentOpacity = _transparency;
    // The time counts from the layout, so it includes the expanding animation.
    if (_displayTime != -1)
        _displayTimer.start(_displayTime);
}

void XAOfficePopupWindow::onExpanding(bool fromStart)
{
    // Shown already holds during the expansion; only an active _expandingTimer tells the two
    // apart, as the mouse press in event() checks.
    _state = Shown;
    _targetRect = fullRect();
    _targetOpacity = _transparency;
    if (_animation != NoAnimation && _animationSpeed != 0) {
        if (fromStart) {
            switch (_animation) {
            case Fade:
                _currentOpacity = 0;
                _currentRect = fullRect();
                break;
            case Roll:
                // Roll starts as a strip one pixel high at the lower edge, Unfold as an empty
                // rectangle at the lower right corner.
                _currentRect = QRect(QPoint(_position.x() - sizeHint().width(), _position.y()), _position);
                break;
            case Unfold:
                _currentRect = QRect(_position, QPoint(_position.x() - 1, _position.y() - 1));
                break;
            default:
                break;
            }
            _stepsLeft = fullSteps();
        } else {
            // Turning back takes as many steps as the collapse has done: of 25 steps with 15 left,
            // 10 are done, so 10 lead back.
            _stepsLeft = qMax(1, fullSteps() - _stepsLeft);
        }
        _expandingTimer.start(_animationInterval);
    } else {
        _currentRect = _targetRect;
        _currentOpacity = _targetOpacity;
    }
    updateState();
}

// Sets only the targets, so the collapse starts from whatever the popup shows now. Without an
// animation it closes at once.
void XAOfficePopupWindow::onCollapsing()
{
    _state = Disappearing;
    if (_animation != NoAnimation && _animationSpeed != 0) {
        switch (_animation) {
        case Fade:
            _targetOpacity = 0;
            break;
        case Roll:
            _targetRect = QRect(QPoint(_position.x() - sizeHint().width(), _position.y()), _position);
            break;
        case Unfold:
            _targetRect = QRect(_position, QSize(0, 0));
            break;
        default:
            break;
        }
        _stepsLeft = fullSteps();
        _collapsingTimer.start(_animationInterval);
    } else {
        _hovered = false;
        closePopup();
    }
}

namespace {
// Moves value by an equal share of the remaining distance, at least 1, and never past the target.
// From 0 to 200 with 25 steps it moves 8 each time; from 0 to 10 it moves 1 and arrives early.
// With steps at 1 it lands exactly. steps must not be 0, which animate ensures.
int stepTowards(int value, int target, int steps)
{
    if (value == target)
        return value;
    const int distance = target - value;
    const int step = qMax(1, qAbs(distance) / steps);
    return distance > 0 ? qMin(target, value + step) : qMax(target, value - step);
}
} // namespace

void XAOfficePopupWindow::animate(int stepsLeft)
{
    if (stepsLeft < 1) {
        _currentRect = _targetRect;
        _currentOpacity = _targetOpacity;
    } else {
        _currentRect.setLeft(stepTowards(_currentRect.left(), _targetRect.left(), stepsLeft));
        _currentRect.setTop(stepTowards(_currentRect.top(), _targetRect.top(), stepsLeft));
        _currentRect.setRight(stepTowards(_currentRect.right(), _targetRect.right(), stepsLeft));
        _currentRect.setBottom(stepTowards(_currentRect.bottom(), _targetRect.bottom(), stepsLeft));
        _currentOpacity = stepTowards(_currentOpacity, _targetOpacity, stepsLeft);
    }
    updateState();
}

void XAOfficePopupWindow::expandingTimer()
{
    animate(_stepsLeft);
    // The tick with one step left has just reached the target, so the timer ends here.
    if (_stepsLeft <= 1) {
        _stepsLeft = 0;
        _expandingTimer.stop();
        return;
    }
    --_stepsLeft;
}

void XAOfficePopupWindow::collapsingTimer()
{
    animate(_stepsLeft);
    if (_stepsLeft <= 1) {
        _stepsLeft = 0;
        _collapsingTimer.stop();
        _hovered = false;
        closePopup();
        return;
    }
    --_stepsLeft;
}

void XAOfficePopupWindow::showDelayTimer()
{
    if (_hovered)
        return; // the repeating timer asks again after the same time
    // This timer repeats, so without the stop it would start the collapse again and again.
    _displayTimer.stop();
    onCollapsing();
}

void XAOfficePopupWindow::updateState(bool)
{
    setGeometry(_currentRect);
    // While the pointer is over the popup its full opacity stays, though _currentOpacity goes on
    // changing underneath.
    if (!_hovered)
        setWindowOpacity(_currentOpacity / 255.0);
    update();
}

void XAOfficePopupWindow::closePopup()
{
    _hovered = false;
    _displayTimer.stop();
    _expandingTimer.stop();
    _collapsingTimer.stop();
    // With WA_DeleteOnClose the state is set first, so no member is touched after close().
    // Otherwise Hidden comes last, so a slot on aboutToHide that calls showPopup gets false.
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        _state = Hidden;
        close();
    } else {
        close();
        _state = Hidden;
    }
}

void XAOfficePopupWindow::pointerMoved(const QPoint &local, const QPoint &global)
{
    if (_dragging) {
        const QPoint delta = global - _lastDragPosition;
        _lastDragPosition = global;
        move(pos() + delta);
        // Target, current rectangle and anchor all follow the drag, so a later collapse starts
        // from the new place. The added (1, 1) keeps to the convention of fullRect.
        _targetRect = geometry();
        _currentRect = geometry();
        _position = geometry().bottomRight() + QPoint(1, 1);
        ManagerPopup::instance()->setAnchor(_position);
        return;
    }
    const bool inside = rect().contains(local);
    if (inside) {
        _hovered = true;
        setWindowOpacity(1.0);
    } else {
        _hovered = false;
        setWindowOpacity(_transparency / 255.0);
    }
    if (inside && _state == Disappearing) {
        _collapsingTimer.stop();
        if (_animation == Fade) {
            // Stays where it is; the hover already restored its opacity.
            _state = Shown;
            _currentOpacity = _transparency;
            _targetOpacity = _transparency;
        } else {
            // Uses the _stepsLeft that the stopped collapse left behind.
            onExpanding(false);
        }
    }
}

bool XAOfficePopupWindow::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Show:
        ManagerPopup::instance()->appendPopup(this);
        break;
    case QEvent::Hide:
        emit aboutToHide();
        ManagerPopup::instance()->removePopup(this);
        break;
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        // The press is only swallowed, so that it starts no drag; closing happens on release, if
        // that is over the close area too.
        if (me->button() == Qt::LeftButton && _titleCloseButtonVisible && closeArea().contains(me->pos())) {
            update();
            return true;
        }
        // Finishes the expansion at once, since further ticks would set the geometry against a
        // drag.
        if (_state == Shown && _expandingTimer.isActive()) {
            _expandingTimer.stop();
            _stepsLeft = 0;
            animate(0);
        }
        if (me->button() == Qt::LeftButton && _dragEnabled && dragBand().contains(me->pos())) {
            _dragging = true;
            _lastDragPosition = me->globalPos();
            setCursor(Qt::ClosedHandCursor);
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        pointerMoved(me->pos(), me->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        // A release that ends a drag is not a click, even if the pointer never moved.
        if (_dragging) {
            _dragging = false;
            _lastDragPosition = QPoint(-1, -1);
            setCursor(Qt::ArrowCursor);
            return true;
        }
        if (me->button() == Qt::LeftButton) {
            if (_titleCloseButtonVisible && closeArea().contains(me->pos()))
                closePopup();
            else
                emit popupClicked(this);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(e);
}

void XAOfficePopupWindow::enterEvent(QEvent *)
{
    pointerMoved(QPoint(1, 1), QPoint());
    update();
}

void XAOfficePopupWindow::leaveEvent(QEvent *)
{
    // (-1, -1) lies outside the popup's rectangle, so this counts as leaving; enterEvent uses (1,
    // 1) for the opposite.
    pointerMoved(QPoint(-1, -1), QPoint());
    update();
}

void XAOfficePopupWindow::paintEvent(QPaintEvent *event)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(event->rect(), QColor("#f1f1f1"));
    painter.setOpacity(1.0);
    painter.setPen(QColor("#222222"));
    XATheme theme;
    painter.fillRect(QRect(0, 0, h, h), QColor(theme.uiFloatingActionButtonColor()));
    if (!_titleIcon.isNull())
        painter.drawPixmap(4, 4, _titleIcon.pixmap(72, 72));
    const double scale = pixelScaleFactor();
    painter.setFont(theme.semiBoldFont(int(14 * scale)));
    // Text starts 6 pixels right of the coloured square, whose side is the popup's height, and
    // ends 21 before the right edge to leave room for the X. At 300 x 80 the title is cut to 193
    // pixels.
    painter.drawText(QRect(QPoint(h + 6, 8), QPoint(w - 21, 27)), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(_titleText, Qt::ElideRight, w - 21 - h - 6));
    painter.setFont(theme.regularFont(int(13 * scale)));
    painter.drawText(QPoint(h + 6, 39), painter.fontMetrics().elidedText(_subtitleText, Qt::ElideRight, w - h - 12));
    painter.setFont(theme.lightFont(int(13 * scale)));
    painter.drawText(QRect(QPoint(h + 6, 43), QPoint(w - 6, h - 4)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     _bodyText);
    if (_titleCloseButtonVisible) {
        painter.setFont(theme.thinFont(int(13 * scale)));
        // Only the picture of the button: clicks are tested against closeArea(), so the two must
        // be moved together.
        painter.drawText(QPoint(w - 14, 20), QStringLiteral("X"));
    }
}
