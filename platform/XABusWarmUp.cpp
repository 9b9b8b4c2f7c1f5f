/*
 * Opens both D-Bus connections on a worker thread, once, and joins it in wait() or the destructor.
 */
#include "platform/XABusWarmUp.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QThread>

XABusWarmUp::XABusWarmUp() = default;

XABusWarmUp::~XABusWarmUp()
{
    wait();
}

bool XABusWarmUp::platformUsesSessionBus(const QString &platformName)
{
    return platformName == QLatin1String("xcb");
}

void XABusWarmUp::start()
{
    // A finished worker stays in _worker, so a later start() does not launch a second one.
    if (_worker || !platformUsesSessionBus(QGuiApplication::platformName()))
        return;
    _worker.reset(QThread::create([] {
        QDBusConnection::sessionBus();
        QDBusConnection::systemBus();
    }));
    _worker->setObjectName(QStringLiteral("bus warm-up"));
    _worker->start();
}

void XABusWarmUp::wait()
{
    if (_worker)
        _worker->wait();
}
