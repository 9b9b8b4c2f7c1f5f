/*
 * Filters a window's UpdateRequest events while the hold lasts and asks for one new frame at its
 * end if any were swallowed. The hold ends by an explicit release(), the timer or the destructor,
 * whichever comes first; later calls do nothing.
 */
#include "ui/XAFrameHold.h"

#include <QEvent>
#include <QQuickWindow>
#include <QTimer>

XAFrameHold::XAFrameHold(QQuickWindow *window, int maxMs, QObject *parent)
    : QObject(parent)
    , _window(window)
{
    if (!_window) {
        _holding = false;
        return;
    }
    _window->installEventFilter(this);
    QTimer::singleShot(maxMs, this, &XAFrameHold::release);
}

XAFrameHold::~XAFrameHold()
{
    release();
}

void XAFrameHold::release()
{
    if (!_holding)
        return;
    _holding = false;
    // The QPointer is null once the window has been destroyed.
    if (!_window)
        return;
    _window->removeEventFilter(this);
    if (_held > 0)
        _window->requestUpdate();
}

bool XAFrameHold::eventFilter(QObject *watched, QEvent *event)
{
    if (_holding && watched == _window && event->type() == QEvent::UpdateRequest) {
        ++_held;
        return true;
    }
    return QObject::eventFilter(watched, event);
}
