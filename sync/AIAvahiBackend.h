#pragma once
// Service discovery through the Avahi daemon's D-Bus interface
// (org.freedesktop.Avahi on the system bus): an entry group for the
// announcement, a service browser for the partners.
#include "sync/AIBonjourBackend.h"

#include <QDBusObjectPath>

class AIAvahiBackend : public AIBonjourBackend
{
    Q_OBJECT
public:
    explicit AIAvahiBackend(QObject *parent = nullptr);
    ~AIAvahiBackend() override;
    bool registerService(const AIBonjourRecord &record, quint16 port) override;
    void deregisterService() override;
    bool browse(const QString &type) override;
    void stopBrowsing() override;

private slots:
    void itemNew(int interface, int protocol, const QString &name, const QString &type, const QString &domain,
                 uint flags);
    void itemRemove(int interface, int protocol, const QString &name, const QString &type, const QString &domain,
                    uint flags);

private:
    QString _group;
    QString _browser;
    QList<AIBonjourRecord> _records;
};
