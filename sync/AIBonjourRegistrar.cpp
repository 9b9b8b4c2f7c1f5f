#include "sync/AIBonjourRegistrar.h"

#include "core/XADebug.h"
#include "sync/AIBonjourBackend.h"

AIBonjourRegistrar::AIBonjourRegistrar(QObject *parent)
    : QObject(parent)
    , _backend(AIBonjourBackend::create(this))
{
}

AIBonjourRegistrar::~AIBonjourRegistrar()
{
    deregisterService();
}

void AIBonjourRegistrar::registerService(const AIBonjourRecord &record, quint16 port)
{
    if (_registered) {
        qWarning("Already registered a service");
        return;
    }
    _registered = _backend->registerService(record, port);
    if (!_registered) {
        emit error(-1);
        return;
    }
    _record = record;
    _port = port;
}

void AIBonjourRegistrar::deregisterService()
{
    if (!_registered)
        return;
    _backend->deregisterService();
    _registered = false;
}

void AIBonjourRegistrar::stopBrowsing()
{
    xaDebug() << "void AIBonjourRegistrar::stopBrowsing()";
}
