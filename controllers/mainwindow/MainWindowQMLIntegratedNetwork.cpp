// The network settings applied to the running program: the application
// proxy, the Wi-Fi sync service (server, announcement, partner discovery),
// the cloud reconnection after signing in or out, and the partner reset.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "preferences/ModernSettingsDialog.h"
#include "preferences/XASecretStore.h"
#include "store/DBHandler.h"
#include "sync/AIBonjourBrowser.h"
#include "sync/AIBonjourRegistrar.h"
#include "sync/SyncServer.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QHostInfo>
#include <QNetworkProxyFactory>
#include <QQmlContext>
#include <QSettings>
#include <QSqlDatabase>

namespace {
const char kServiceType[] = "_corbelnest1._tcp";
const char kProxyPasswordKey[] = "networkManualProxyConnectionPassword";
} // namespace

bool MainWindowQMLIntegrated::proxyFromSettings(int *mode, QNetworkProxy *proxy)
{
    QSettings settings;
    const int use = settings.value(QStringLiteral("networkUseSystemProxy"), 1).toInt();
    if (mode)
        *mode = use;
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
    const uint port = portText.trimmed().toUInt(&ok, 10);
    *proxy = QNetworkProxy(type != 0 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, address,
                           ok && port <= 65535 ? quint16(port) : quint16(0));
    // The password is read from the keyring by the caller.
    if (auth > 0)
        proxy->setUser(user);
    return true;
}

void MainWindowQMLIntegrated::reloadNetworkSettings()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadNetworkSettings()";
    int mode = 0;
    QNetworkProxy proxy;
    if (!proxyFromSettings(&mode, &proxy))
        return;
    const int generation = ++_proxyGeneration;
    if (mode == 2) {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(proxy);
        if (QSettings().value(QStringLiteral("networkManualProxyConnectionNeedsAuthentication"), 0).toInt() > 0) {
            // The password comes from the keyring when it answers; nothing waits for it.
            XASecretStore::readLater(QLatin1String(kProxyPasswordKey), QString(), this,
                                     [this, generation, proxy](const QString &password) {
                                         if (generation != _proxyGeneration)
                                             return;
                                         QNetworkProxy withPassword = proxy;
                                         withPassword.setPassword(password);
                                         QNetworkProxy::setApplicationProxy(withPassword);
                                     });
        }
        return;
    }
    QNetworkProxy::setApplicationProxy(proxy);
    QNetworkProxyFactory::setUseSystemConfiguration(mode == 1);
}

void MainWindowQMLIntegrated::createSyncServer()
{
    if (_syncServer)
        return;
    _syncServer = new SyncServer(nullptr);
    // The preferences list the paired partners' last syncs also while the server is off.
    _syncServer->setDatabase(QSqlDatabase::database(QStringLiteral("MASTER"), false));
    connect(_syncServer, &QTcpServer::newConnection, this, &MainWindowQMLIntegrated::newSyncConnection);
    connect(_syncServer, &SyncServer::closeConnection, this, &MainWindowQMLIntegrated::closeSyncConnection);
    // A partner forgotten in the preferences starts over with a first sync.
    connect(_syncServer, &SyncServer::resetSyncWithPartnerRequested, this,
            &MainWindowQMLIntegrated::resetSyncWithPartnerRequested);
    publishSyncServer();
    reloadWiFiSettings();
}

void MainWindowQMLIntegrated::publishSyncServer()
{
    // The preferences' "Wi-Fi Sync" section reads the server as QtWiFiSyncServer.
    if (_preferencesDialog && _preferencesDialog->rootContext())
        _preferencesDialog->rootContext()->setContextProperty(QStringLiteral("QtWiFiSyncServer"), _syncServer);
}

void MainWindowQMLIntegrated::reloadWiFiSettings()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadWiFiSettings()";
    if (!_syncServer)
        return;
    const bool on = QSettings().value(QStringLiteral("enableWiFiServer"), 0).toInt() != 0;
    if (on && !_syncServer->isListening()) {
        registerBonjourService();
        enableBonjourBrowser();
    } else if (!on && _syncServer->isListening()) {
        deregisterBonjourService();
        disableBonjourBrowser();
    }
}

void MainWindowQMLIntegrated::registerBonjourService()
{
    xaDebug() << "void MainWindowQMLIntegrated::registerBonjourService()";
    if (!_syncServer)
        return;
    _syncServer->setDatabase(QSqlDatabase::database(QStringLiteral("MASTER"), true));
    if (!_syncServer->startListening(QHostAddress::Any, 0)) {
        XAQMLHelper helper(nullptr);
        helper.quickInfoDialog(tr("Sync Server not started"),
                               tr("The WiFi Sync Server has not been started. Please check that no firewall or "
                                  "security solution is blocking Quenmark from waiting for incoming network "
                                  "connections or turn off the WiFi Sync Server.")
                                   + QStringLiteral("\n\nError: ") + _syncServer->errorString(),
                               tr("Close"));
        return;
    }
    _bonjourRegistrar = new AIBonjourRegistrar(this);
    // The "Wi-Fi Sync" section shows the name in use, or why there is none.
    SyncServer *server = _syncServer;
    connect(_bonjourRegistrar, &AIBonjourRegistrar::serviceRegistered, server,
            [server](const AIBonjourRecord &record) { server->setAnnouncedName(record.serviceName); });
    connect(_bonjourRegistrar, &AIBonjourRegistrar::error, server,
            [server](int code) { server->setAnnouncementError(code); });
    _bonjourRegistrar->registerService(
        AIBonjourRecord(QStringLiteral("Quenmark:Mac %1").arg(QHostInfo::localHostName()),
                        QLatin1String(kServiceType), QString()),
        _syncServer->serverPort());
}

void MainWindowQMLIntegrated::deregisterBonjourService()
{
    xaDebug() << "void MainWindowQMLIntegrated::deregisterBonjourService()";
    if (!_bonjourRegistrar) {
        xaDebug() << "no service registered";
        return;
    }
    _bonjourRegistrar->deregisterService();
    if (_syncServer && _syncServer->isListening())
        _syncServer->stopListening();
    delete _bonjourRegistrar;
    _bonjourRegistrar = nullptr;
    if (_syncServer)
        _syncServer->clearDiscovery();
}

void MainWindowQMLIntegrated::enableBonjourBrowser()
{
    if (_bonjourBrowser)
        return;
    _bonjourBrowser = new AIBonjourBrowser(this);
    connect(_bonjourBrowser, &AIBonjourBrowser::currentBonjourRecordsChanged, this,
            &MainWindowQMLIntegrated::updateBonjourBrowserRecords);
    _bonjourBrowser->browseForServiceType(QLatin1String(kServiceType));
}

void MainWindowQMLIntegrated::disableBonjourBrowser()
{
    if (!_bonjourBrowser)
        return;
    _bonjourBrowser->stopBrowsing();
    disconnect(_bonjourBrowser, nullptr, this, nullptr);
    delete _bonjourBrowser;
    _bonjourBrowser = nullptr;
    if (_syncServer)
        _syncServer->setSeenServices({});
}

void MainWindowQMLIntegrated::updateBonjourBrowserRecords(const QList<AIBonjourRecord> &list)
{
    QStringList names;
    for (const AIBonjourRecord &r : list) {
        xaDebug() << "Wi-Fi sync partner:" << r.serviceName << r.registeredType << r.replyDomain;
        names << r.serviceName;
    }
    if (_syncServer)
        _syncServer->setSeenServices(names);
}

void MainWindowQMLIntegrated::newSyncConnection()
{
    xaDebug() << "void MainWindowQMLIntegrated::newSyncConnection()";
}

void MainWindowQMLIntegrated::closeSyncConnection()
{
    xaDebug() << "void MainWindowQMLIntegrated::closeSyncConnection()";
    reloadAfterSync();
}

void MainWindowQMLIntegrated::privateCloudSyncConnectionChanged()
{
    xaDebug() << "void MainWindowQMLIntegrated::privateCloudSyncConnectionChanged()";
}

void MainWindowQMLIntegrated::reloadPrivateSyncConnectionRequested(int mergeType)
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadPrivateSyncConnectionRequested(int mergeType)" << mergeType;
    XAPrivateCloudSyncController *cloud = _privateCloudSyncController;
    if (!cloud)
        return;
    cloud->disableAutoUpdate();
    const bool ok = cloud->reloadSyncConnection();
    if (ok && mergeType == 1) {
        cloud->processCloudMergeList();
    } else if (ok && mergeType == 0) {
        cloud->enableAutoUpdate(10000);
        cloud->checkCloudForUpdates();
    } else if (!ok && mergeType == -1) {
        cloud->clearSyncBacklog();
        cloud->resetSyncMember();
        cloud->removeSharedProjects();
        cloud->resetLoginDetails();
    }
}

void MainWindowQMLIntegrated::resetSyncWithPartnerRequested(const QString &syncPartnerUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::resetSyncWithPartnerRequested(QString)" << syncPartnerUID;
    DBHandler handler(nullptr);
    handler.resetSyncWithPartner(QSqlDatabase::database(QStringLiteral("MASTER"), true), syncPartnerUID);
}
