#pragma once
// Announces the Wi-Fi sync service on the local network.
#include "sync/AIBonjourRecord.h"

#include <QObject>

class AIBonjourBackend;

class AIBonjourRegistrar : public QObject
{
    Q_OBJECT
public:
    explicit AIBonjourRegistrar(QObject *parent = nullptr);
    ~AIBonjourRegistrar() override;

    // Announces the record on the port; a second registration only warns.
    void registerService(const AIBonjourRecord &record, quint16 port);
    // Withdraws the announcement.
    void deregisterService();
    // Stops following the daemon's replies; the registration stays.
    void stopBrowsing();

    bool isRegistered() const { return _registered; }
    AIBonjourRecord registeredRecord() const { return _record; }
    quint16 registeredPort() const { return _port; }

signals:
    void error(int code);

private:
    AIBonjourBackend *_backend = nullptr;
    AIBonjourRecord _record;
    quint16 _port = 0;
    bool _registered = false;
};
