#pragma once
// Service discovery behind the Wi-Fi sync: announcing our service and
// following the partners' announcements on the local network. The desktop
// backend talks to the Avahi daemon over D-Bus; tests install a fake one
// (setFactory), so no multicast leaves the machine.
#include "sync/AIBonjourRecord.h"

#include <QObject>
#include <functional>
#include <memory>

class AIBonjourBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Announces the record on the port; false when the daemon refused.
    virtual bool registerService(const AIBonjourRecord &record, quint16 port) = 0;
    virtual void deregisterService() = 0;
    // Follows the services of the type; recordsChanged tells the whole list.
    virtual bool browse(const QString &type) = 0;
    virtual void stopBrowsing() = 0;

    // A new backend: the one of the factory set, else the Avahi backend.
    using Factory = std::function<AIBonjourBackend *(QObject *parent)>;
    static AIBonjourBackend *create(QObject *parent);
    static void setFactory(Factory factory);

signals:
    void recordsChanged(const QList<AIBonjourRecord> &records);
};
