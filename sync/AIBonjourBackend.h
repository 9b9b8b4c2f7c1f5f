#pragma once
// Service discovery behind the Wi-Fi sync: announcing our service, following
// the partners' announcements and resolving one of them to an address and
// port. Every operation is asynchronous: it returns at once and answers by a
// signal. The desktop backend talks to the Avahi daemon over D-Bus; tests
// install a fake one (setFactory), so no multicast leaves the machine.
#include "sync/AIBonjourRecord.h"

#include <QObject>
#include <functional>
#include <memory>

class AIBonjourBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Error codes reported by failed() (the DNS-SD codes).
    enum ErrorCode {
        UnknownError = -65537,
        NameConflictError = -65548,
        InvalidError = -65549,
        ServiceNotRunningError = -65563,
    };

    // Announces the record on the port: answers registered() with the name
    // in use (another one after a name clash) or failed().
    virtual void registerService(const AIBonjourRecord &record, quint16 port) = 0;
    // Withdraws the announcement (nothing more is answered for it).
    virtual void deregisterService() = 0;
    // Follows the services of the type: itemChanged() for each service that
    // comes or goes, those already announced included; failed() on errors.
    virtual void browse(const QString &type) = 0;
    virtual void stopBrowsing() = 0;
    // Finds host, address and port of the record: resolved() or failed().
    virtual void resolve(const AIBonjourRecord &record) = 0;
    // Ends a resolve request (a late answer is dropped).
    virtual void stopResolving() = 0;

    // A new backend: the one of the factory set, else the Avahi backend.
    using Factory = std::function<AIBonjourBackend *(QObject *parent)>;
    static AIBonjourBackend *create(QObject *parent);
    static void setFactory(Factory factory);

signals:
    void registered(const AIBonjourRecord &record);
    // A service came (added) or went; moreComing: more replies follow at once.
    void itemChanged(const AIBonjourRecord &record, bool added, bool moreComing);
    void resolved(const QString &hostName, const QString &address, quint16 port);
    void failed(int code);
};
