/*
 * Reports pauses of the event loop by measuring how late a short repeating timer fires. An event
 * filter on the application notes the latest key or click, and a late tick prints that input
 * beside the delay.
 */
#include "XAStallWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTime>
#include <QTimer>

#include <cstdio>

void XAStallWatch::installIfAsked(QObject *application)
{
    if (qEnvironmentVariableIntValue("QUENMARK_STALL_LOG") != 1 || !application)
        return;
    const int limit = qEnvironmentVariableIntValue("QUENMARK_STALL_MS");
    // Unset, zero, negative or non-numeric limits give 250. The application owns the watch.
    new XAStallWatch(application, limit > 0 ? limit : 250);
}

XAStallWatch::XAStallWatch(QObject *application, int limitMs)
    : QObject(application)
    , _limitMs(limitMs)
{
    application->installEventFilter(this);
    _timer = new QTimer(this);
    _timer->setInterval(20);
    connect(_timer, &QTimer::timeout, this, &XAStallWatch::tick);
    _sinceTick.start();
    _timer->start();
}

void XAStallWatch::tick()
{
    // Normally about 20; a handler that blocks for 300 ms makes it at least 300, over the default
    // limit.
    const qint64 ms = _sinceTick.restart();
    if (ms < _limitMs)
        return;
    std::fprintf(stderr, "STALL %s %lld ms after %s\n",
                 qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))), static_cast<long long>(ms),
                 _lastInput.isEmpty() ? "start-up" : qPrintable(_lastInput));
    std::fflush(stderr);
}

bool XAStallWatch::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    // Qt sends this before it matches shortcuts; a key that triggers one may never arrive as a
    // KeyPress.
    case QEvent::ShortcutOverride: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() >= Qt::Key_Shift && key->key() <= Qt::Key_ScrollLock)
            break; // a modifier alone
        _lastInput = QStringLiteral("key ")
                     + QKeySequence(int(key->modifiers()) | key->key()).toString(QKeySequence::PortableText);
        break;
    }
    case QEvent::MouseButtonPress:
        _lastInput = QStringLiteral("click");
        break;
    default:
        break;
    }
    // Events are only observed and go on to their receivers.
    return QObject::eventFilter(watched, event);
}
