/*
 * Tracks one announcement from the request to its withdrawal. _active marks the request itself,
 * _following whether the backend's answers are still taken, and _registered whether the last
 * answer was a confirmation. A failure clears the record but leaves _active set, so
 * deregisterService() has to come before the next attempt.
 */
#include "sync/AIBonjourRegistrar.h"

#include "sync/AIBonjourBackend.h"

AIBonjourRegistrar::AIBonjourRegistrar(QObject *parent)
    : QObject(parent)
    , _backend(AIBonjourBackend::create(this))
{
    qRegisterMetaType<AIBonjourRecord>();
    connect(_backend, &AIBonjourBackend::registered, this, &AIBonjourRegistrar::onRegistered);
    connect(_backend, &AIBonjourBackend::failed, this, &AIBonjourRegistrar::onFailed);
}

AIBonjourRegistrar::~AIBonjourRegistrar()
{
    // The backend is a child of this object and still exists here, as QObject deletes children
    // after this body.
    if (_active)
        _backend->deregisterService();
}

void AIBonjourRegistrar::registerService(const AIBonjourRecord &record, quint16 servicePort)
{
    if (_active) {
        qWarning("Already registered a service");
        return;
    }
    _active = true;
    _following = true;
    _registered = false;
    _record = AIBonjourRecord();
    _port = servicePort;
    _lastError = 0;
    _backend->registerService(record, servicePort);
}

void AIBonjourRegistrar::onRegistered(const AIBonjourRecord &record)
{
    if (!_active || !_following)
        return;
    _record = record;
    _registered = true;
    _lastError = 0;
    emit serviceRegistered(record);
}

void AIBonjourRegistrar::onFailed(int code)
{
    if (!_active || !_following)
        return;
    _registered = false;
    _record = AIBonjourRecord();
    _lastError = code;
    emit error(code);
}

void AIBonjourRegistrar::deregisterService()
{
    if (!_active) {
        qWarning("no service registered");
        return;
    }
    _backend->deregisterService();
    _active = false;
    _following = false;
    _registered = false;
    _record = AIBonjourRecord();
}

void AIBonjourRegistrar::stopBrowsing()
{
    // _active stays set, so the service can still be withdrawn later.
    _following = false;
}
