#pragma once
// Service discovery through the Avahi daemon's D-Bus interface
// (org.freedesktop.Avahi on the system bus): an entry group for the
// announcement, a service browser for the partners, ResolveService for one
// partner's address. Every call is asynchronous (QDBusPendingCallWatcher),
// so a slow or missing daemon never holds the window.
#include "sync/AIBonjourBackend.h"

#include <QDBusMessage>
#include <QHash>
#include <functional>

class QDBusConnection;

class AIAvahiBackend : public AIBonjourBackend
{
    Q_OBJECT
public:
    explicit AIAvahiBackend(QObject *parent = nullptr);
    ~AIAvahiBackend() override;
    void registerService(const AIBonjourRecord &record, quint16 port) override;
    void deregisterService() override;
    void browse(const QString &type) override;
    void stopBrowsing() override;
    void resolve(const AIBonjourRecord &record) override;
    void stopResolving() override;

    // The DNS-SD code for a D-Bus error of the daemon (or of the bus).
    static int errorCode(const QString &dbusErrorName);

private slots:
    void groupStateChanged(int state, const QString &error, const QDBusMessage &message);
    void itemNew(int interface, int protocol, const QString &name, const QString &type, const QString &domain,
                 uint flags, const QDBusMessage &message);
    void itemRemove(int interface, int protocol, const QString &name, const QString &type, const QString &domain,
                    uint flags, const QDBusMessage &message);
    void browserFailure(const QString &error, const QDBusMessage &message);

private:
    using Reply = std::function<void(const QDBusMessage &)>;
    void callAsync(const QString &path, const QString &interface, const QString &method, const QVariantList &args,
                   Reply reply);
    void fail(const char *what, const QDBusMessage &reply);
    void addService(int generation);
    void takeAlternativeName(int generation);
    void followGroup(bool follow);
    // Subscribes to the browser signals of one path (empty: every path).
    void followBrowser(const QString &path, bool follow);
    void startBrowserWithoutPrepare(int generation);
    void browserItem(const QString &path, const AIBonjourRecord &record, bool added);

    QDBusConnection bus() const;

    // Registration.
    AIBonjourRecord _record;
    quint16 _port = 0;
    QString _group;
    int _registerGeneration = 0;
    int _renames = 0;
    // Browsing.
    QString _browser;
    QString _browseType;
    QString _followedBrowserPath;
    bool _browserFollowed = false;
    bool _waitingForBrowserPath = false;
    QHash<QString, QList<QPair<AIBonjourRecord, bool>>> _earlyItems;
    int _browseGeneration = 0;
    // Resolving.
    int _resolveGeneration = 0;
};
