#include "sync/AIAvahiBackend.h"

#include "core/XADebug.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace {
const char kService[] = "org.freedesktop.Avahi";
const int kIfUnspec = -1;
const int kProtoUnspec = -1;

QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QLatin1String(kService), path, interface, method);
    m.setArguments(args);
    return QDBusConnection::systemBus().call(m, QDBus::Block, 5000);
}

bool failed(const QDBusMessage &reply, const char *what)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    qWarning("Quenmark: Wi-Fi sync service discovery: %s failed: %s", what, qPrintable(reply.errorMessage()));
    return true;
}
} // namespace

AIAvahiBackend::AIAvahiBackend(QObject *parent)
    : AIBonjourBackend(parent)
{
}

AIAvahiBackend::~AIAvahiBackend()
{
    deregisterService();
    stopBrowsing();
}

bool AIAvahiBackend::registerService(const AIBonjourRecord &record, quint16 port)
{
    if (!_group.isEmpty())
        return true;
    const QDBusMessage group = call(QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"),
                                    QStringLiteral("EntryGroupNew"), {});
    if (failed(group, "EntryGroupNew") || group.arguments().isEmpty())
        return false;
    _group = group.arguments().first().value<QDBusObjectPath>().path();
    const QString entry = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
    const QDBusMessage add =
        call(_group, entry, QStringLiteral("AddService"),
             {kIfUnspec, kProtoUnspec, 0u, record.serviceName, record.registeredType, record.replyDomain, QString(),
              QVariant::fromValue<quint16>(port), QVariant::fromValue(QList<QByteArray>())});
    if (failed(add, "AddService") || failed(call(_group, entry, QStringLiteral("Commit"), {}), "Commit")) {
        deregisterService();
        return false;
    }
    return true;
}

void AIAvahiBackend::deregisterService()
{
    if (_group.isEmpty())
        return;
    call(_group, QStringLiteral("org.freedesktop.Avahi.EntryGroup"), QStringLiteral("Free"), {});
    _group.clear();
}

bool AIAvahiBackend::browse(const QString &type)
{
    if (!_browser.isEmpty())
        return true;
    const QDBusMessage reply = call(QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"),
                                    QStringLiteral("ServiceBrowserNew"),
                                    {kIfUnspec, kProtoUnspec, type, QString(), 0u});
    if (failed(reply, "ServiceBrowserNew") || reply.arguments().isEmpty())
        return false;
    _browser = reply.arguments().first().value<QDBusObjectPath>().path();
    const QString iface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.connect(QLatin1String(kService), _browser, iface, QStringLiteral("ItemNew"), this,
                SLOT(itemNew(int, int, QString, QString, QString, uint)));
    bus.connect(QLatin1String(kService), _browser, iface, QStringLiteral("ItemRemove"), this,
                SLOT(itemRemove(int, int, QString, QString, QString, uint)));
    return true;
}

void AIAvahiBackend::stopBrowsing()
{
    if (_browser.isEmpty())
        return;
    const QString iface = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
    QDBusConnection bus = QDBusConnection::systemBus();
    bus.disconnect(QLatin1String(kService), _browser, iface, QStringLiteral("ItemNew"), this,
                   SLOT(itemNew(int, int, QString, QString, QString, uint)));
    bus.disconnect(QLatin1String(kService), _browser, iface, QStringLiteral("ItemRemove"), this,
                   SLOT(itemRemove(int, int, QString, QString, QString, uint)));
    call(_browser, iface, QStringLiteral("Free"), {});
    _browser.clear();
    _records.clear();
}

void AIAvahiBackend::itemNew(int, int, const QString &name, const QString &type, const QString &domain, uint)
{
    const AIBonjourRecord record(name, type, domain);
    if (_records.contains(record))
        return;
    _records.append(record);
    emit recordsChanged(_records);
}

void AIAvahiBackend::itemRemove(int, int, const QString &name, const QString &type, const QString &domain, uint)
{
    if (_records.removeAll(AIBonjourRecord(name, type, domain)) > 0)
        emit recordsChanged(_records);
}
