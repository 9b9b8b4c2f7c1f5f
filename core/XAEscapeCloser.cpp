/*
 * Filters the window's events and, on an unmodified Escape, sends the key through the window
 * itself before deciding whether to run the close action. The filter swallows the original event
 * either way.
 */
#include "core/XAEscapeCloser.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

XAEscapeCloser *XAEscapeCloser::install(QQuickWindow *window, std::function<void()> close)
{
    if (!window || !close)
        return nullptr;
    return new XAEscapeCloser(window, std::move(close));
}

XAEscapeCloser::XAEscapeCloser(QQuickWindow *window, std::function<void()> close)
    : QObject(window)
    , _window(window)
    , _close(std::move(close))
{
    window->installEventFilter(this);
}

bool XAEscapeCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _window || _delivering || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    // The window's items see the key first; an item that takes it keeps
    // the window open.
    bool taken = false;
    if (_window->activeFocusItem()) {
        // sendEvent() runs this filter again for the same key; the flag lets that inner pass
        // through to the window.
        _delivering = true;
        // Cleared first, because a key event starts out accepted and would count as taken.
        key->setAccepted(false);
        QCoreApplication::sendEvent(_window, key);
        _delivering = false;
        taken = key->isAccepted();
    }
    if (!taken)
        _close();
    key->accept();
    return true;
}
