// The application proxy and the Wi-Fi sync service's announcement and
// partner discovery.
#include "controllers/mainwindow/MainWindowNetwork.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "preferences/XASecretStore.h"
#include "sync/AIBonjourBrowser.h"
#include "sync/AIBonjourRecord.h"
#include "sync/AIBonjourRegistrar.h"
#include "sync/SyncServer.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSettings>
#include <QSqlDatabase>

namespace {
// Applies the network settings to the running program in two independent parts. The proxy part
// turns the stored settings into an application proxy and adds the password later, when the
// keyring answers. The Wi-Fi part starts the sync server, announces its port through a registrar
// and looks for partners with a browser, whose results go back to the server as a list of names.
// Announcing and browsing use this same service type, which is what lets two running programs find
// each other.
const char kServiceType[] = "_corbelnest1._tcp";
const char kProxyPasswordKey[] = "networkManualProxyConnectionPassword";
} // namespace

MainWindowNetwork::MainWindowNetwork(QObject *parent)
    : QObject(parent)
{
}

// The mode pointer may be null, the proxy pointer may not. For an unknown mode the mode is still
// written, but the proxy is left untouched.
bool MainWindowNetwork::proxyFromSettings(int *mode, QNetworkProxy *proxy)
{
    QSettings settings;
    const int use = settings.value(QStringLiteral("networkUseSystemProxy"), 1).toInt();
    if (mode)
        *mode = use;
    // Modes 0 and 1 give the same proxy value; the caller needs the mode to tell them apart, since
    // 1 turns on the system configuration.
    if (use == 0 || use == 1) {
        *proxy = QNetworkProxy(QNetworkProxy::NoProxy);
        return true;
    }
    if (use != 2)
        return false;
    const int type = settings.value(QStringLiteral("networkManualProxyConnectionType"), 0).toInt();
    const QString address = settings.value(QStringLiteral("networkManualProxyConnectionAddress")).toString();
    const QString portText = settings.value(QStringLiteral("networkManualProxyConnectionPort")).toString();
    const int auth = settings.value(QStringLiteral("networkManualProxyConnectionNeedsAuthentication"), 0).toInt();
    const QString user = settings.value(QStringLiteral("networkManualProxyConnectionUser")).toString();
    bool ok = false;
    // The port is stored as text. " 8080 " gives 8080, while "abc" fails to parse and "70000"
    // exceeds the range, so both become 0.
    const uint port = portText.trimmed().toUInt(&ok, 10);
    *proxy = QNetworkProxy(type != 0 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, address,
                           ok && port <= 65535 ? quint16(port) : quint16(0));
    // The password is read from the keyring by the caller.
    if (auth > 0)
        proxy->setUser(user);
    return true;
}

void MainWindowNetwork::applyProxySettings()
{
    int mode = 0;
    QNetworkProxy proxy;
    // An unknown mode leaves the current proxy in force and does not advance the generation, so a
    // password answer still under way remains valid.
    if (!proxyFromSettings(&mode, &proxy))
        return;
    // Each applied change gets its own number, which the password callback compares with the
    // current one.
    const int generation = ++_proxyGeneration;
    if (mode == 2) {
        // The system configuration goes off first and the manual proxy is set last, because in Qt
        // the later of the two calls decides. The proxy works without a password until the keyring
        // answers.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(proxy);
        if (QSettings().value(QStringLiteral("networkManualProxyConnectionNeedsAuthentication"), 0).toInt() > 0) {
            // The password comes from the keyring when it answers; nothing waits for it.
            XASecretStore::readLater(QLatin1String(kProxyPasswordKey), QString(), this,
                                     [this, generation, proxy](const QString &password) {
                                         // If the settings are applied twice, the first request
                                         // carries 1 and the counter stands at 2, so the first
                                         // answer is dropped instead of restoring the old proxy.
                                         if (generation != _proxyGeneration)
                                             return;
                                         // The captured proxy is const inside the lambda, so the
                                         // password goes into a copy.
                                         QNetworkProxy withPassword = proxy;
                                         withPassword.setPassword(password);
                                         QNetworkProxy::setApplicationProxy(withPassword);
                                     });
        }
        return;
    }
    // The reverse order to the manual case: setting an application proxy switches the system
    // configuration off, so mode 1 has to enable it afterwards.
    QNetworkProxy::setApplicationProxy(proxy);
    QNetworkProxyFactory::setUseSystemConfiguration(mode == 1);
}

// Acts only when the setting and the server's listening state disagree, so repeated calls with an
// unchanged setting do not restart a listening server.
void MainWindowNetwork::applyWiFiSettings(SyncServer *server)
{
    if (!server)
        return;
    const bool on = QSettings().value(QStringLiteral("enableWiFiServer"), 0).toInt() != 0;
    if (on && !server->isListening()) {
        registerService(server);
        enableBrowser(server);
    } else if (!on && server->isListening()) {
        deregisterService(server);
        disableBrowser(server);
    }
}

void MainWindowNetwork::registerService(SyncServer *server)
{
    xaDebug() << "void MainWindowNetwork::registerService()";
    if (!server)
        return;
    server->setDatabase(QSqlDatabase::database(QStringLiteral("MASTER"), true));
    // Port 0 lets the system choose a free port; the announcement below therefore asks the server
    // for the real one. On failure no registrar is created.
    if (!server->startListening(QHostAddress::Any, 0)) {
        XAQMLHelper helper(nullptr);
        helper.quickInfoDialog(QCoreApplication::translate("MainWindowQMLIntegrated", "Sync Server not started"),
                               QCoreApplication::translate("MainWindowQMLIntegrated",
                                                           "The WiFi Sync Server has not been started. Please check that no firewall or "
                                  "security solution is blocking Quenmark from waiting for incoming network "
                                  "connections or turn off the WiFi Sync Server.")
                                   + QStringLiteral("\n\nError: ") + server->errorString(),
                               QCoreApplication::translate("MainWindowQMLIntegrated", "Close"));
        return;
    }
    _registrar = new AIBonjourRegistrar(this);
    // The "Wi-Fi Sync" section shows the name in use, or why there is none.
    connect(_registrar, &AIBonjourRegistrar::serviceRegistered, server,
            [server](const AIBonjourRecord &record) { server->setAnnouncedName(record.serviceName); });
    connect(_registrar, &AIBonjourRegistrar::error, server,
            [server](int code) { server->setAnnouncementError(code); });
    // The signals are connected before this call so that an early result is not missed. A host
    // named "studio" is announced with a name ending in "Mac studio".
    _registrar->registerService(
        AIBonjourRecord(QStringLiteral("Quenmark:Mac %1").arg(QHostInfo::localHostName()),
                        QLatin1String(kServiceType), QString()),
        server->serverPort());
}

void MainWindowNetwork::deregisterService(SyncServer *server)
{
    xaDebug() << "void MainWindowNetwork::deregisterService()";
    // A registrar is created only after the server has started listening, so without one there is
    // no announcement to withdraw.
    if (!_registrar) {
        xaDebug() << "no service registered";
        return;
    }
    // The announcement is withdrawn before the port closes, so that partners are not directed to a
    // server that no longer listens.
    _registrar->deregisterService();
    if (server && server->isListening())
        server->stopListening();
    delete _registrar;
    _registrar = nullptr;
    if (server)
        server->clearDiscovery();
}

void MainWindowNetwork::enableBrowser(SyncServer *server)
{
    // There is at most one browser. While it runs, a further call changes nothing, not even the
    // server that receives the names.
    if (_browser)
        return;
    _browsingFor = server;
    _browser = new AIBonjourBrowser(this);
    connect(_browser, &AIBonjourBrowser::currentBonjourRecordsChanged, this,
            &MainWindowNetwork::browserRecordsChanged);
    _browser->browseForServiceType(QLatin1String(kServiceType));
}

void MainWindowNetwork::disableBrowser(SyncServer *server)
{
    if (!_browser)
        return;
    _browser->stopBrowsing();
    // Cut off before the deletion so that no late signal reaches browserRecordsChanged.
    disconnect(_browser, nullptr, this, nullptr);
    delete _browser;
    _browser = nullptr;
    // With discovery off, the names found earlier would be stale, so the server's list is emptied.
    if (server)
        server->setSeenServices({});
}

// Builds the complete list each time, so a partner that has disappeared drops out without separate
// handling.
void MainWindowNetwork::browserRecordsChanged(const QList<AIBonjourRecord> &list)
{
    QStringList names;
    for (const AIBonjourRecord &r : list) {
        xaDebug() << "Wi-Fi sync partner:" << r.serviceName << r.registeredType << r.replyDomain;
        names << r.serviceName;
    }
    // The pointer turns null when the server is destroyed; the names are then discarded.
    if (_browsingFor)
        _browsingFor->setSeenServices(names);
}
