/*
 * Turns the backend's answer into a QHostInfo and a port, with a host name lookup in between when
 * the answer holds no usable address. _resolving covers the whole span from the request to
 * cleanupResolve(), which is queued. A slot called directly by recordResolved() or error()
 * therefore still finds the request running, and a new request made there is refused.
 */
#include "sync/AIBonjourResolver.h"

#include "sync/AIBonjourBackend.h"

#include <QHostAddress>

AIBonjourResolver::AIBonjourResolver(QObject *parent)
    : QObject(parent)
    , _backend(AIBonjourBackend::create(this))
{
    qRegisterMetaType<QHostInfo>();
    connect(_backend, &AIBonjourBackend::resolved, this, &AIBonjourResolver::onResolved);
    connect(_backend, &AIBonjourBackend::failed, this, [this](int code) {
        if (!_resolving)
            return;
        emit error(code);
        QMetaObject::invokeMethod(this, "cleanupResolve", Qt::QueuedConnection);
    });
}

AIBonjourResolver::~AIBonjourResolver()
{
    if (_resolving)
        _backend->stopResolving();
}

void AIBonjourResolver::resolveBonjourRecord(const AIBonjourRecord &record)
{
    if (_resolving) {
        qWarning("Resolve already in process");
        return;
    }
    _resolving = true;
    _backend->resolve(record);
}

void AIBonjourResolver::onResolved(const QString &hostName, const QString &address, quint16 port)
{
    if (!_resolving)
        return;
    // Kept in a member because the lookup answers later, with the host information alone.
    _port = port;
    const QHostAddress a(address);
    if (a.isNull()) {
        // No address in the answer: the host name is looked up.
        QHostInfo::lookupHost(hostName, this, SLOT(finishConnect(QHostInfo)));
        return;
    }
    QHostInfo info;
    info.setHostName(hostName);
    info.setAddresses({a});
    finishConnect(info);
}

// A failed lookup ends here too; the error is then in the QHostInfo that recordResolved() carries.
void AIBonjourResolver::finishConnect(const QHostInfo &hostInfo)
{
    emit recordResolved(hostInfo, _port);
    QMetaObject::invokeMethod(this, "cleanupResolve", Qt::QueuedConnection);
}

void AIBonjourResolver::cleanupResolve()
{
    if (!_resolving)
        return;
    _backend->stopResolving();
    _resolving = false;
}
