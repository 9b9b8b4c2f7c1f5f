#pragma once
// Announces the Wi-Fi sync service on the local network. The answer comes
// later: serviceRegistered() with the name in use (the daemon picks another
// one when the name is taken), or error().
#include "sync/AIBonjourRecord.h"

#include <QObject>

class AIBonjourBackend;

class AIBonjourRegistrar : public QObject
{
    Q_OBJECT
public:
    explicit AIBonjourRegistrar(QObject *parent = nullptr);
    ~AIBonjourRegistrar() override;

    // Announces the record on the port; a second registration only warns
    // ("Already registered a service").
    void registerService(const AIBonjourRecord &record, quint16 servicePort);
    // Withdraws the announcement; without one it only warns ("no service registered").
    void deregisterService();
    // Stops following the daemon's answers; the announcement stays.
    void stopBrowsing();

    // The daemon confirmed the announcement.
    bool isRegistered() const { return _registered; }
    // The record as announced (the name in use); empty until confirmed.
    AIBonjourRecord registeredRecord() const { return _record; }
    quint16 registeredPort() const { return _port; }
    // The last error reported (0: none).
    int lastError() const { return _lastError; }

signals:
    void error(int code);
    void serviceRegistered(const AIBonjourRecord &record);

private:
    void onRegistered(const AIBonjourRecord &record);
    void onFailed(int code);

    AIBonjourBackend *_backend = nullptr;
    AIBonjourRecord _record;
    quint16 _port = 0;
    bool _active = false;
    bool _following = false;
    bool _registered = false;
    int _lastError = 0;
};
