// The network settings applied to the running program: the application
// proxy and the Wi-Fi sync service (MainWindowNetwork), the sync server,
// the cloud reconnection after signing in or out, and the partner reset.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "controllers/mainwindow/MainWindowNetwork.h"
#include "core/XADebug.h"
#include "preferences/ModernSettingsDialog.h"
#include "store/DBHandler.h"
#include "sync/SyncServer.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>
#include <QSqlDatabase>

void MainWindowQMLIntegrated::reloadNetworkSettings()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadNetworkSettings()";
    _network.applyProxySettings();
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
    // A partner forgotten on the Network page starts over with a first sync:
    // the server resets its records and the page says so.
    publishSyncServer();
    reloadWiFiSettings();
}

void MainWindowQMLIntegrated::publishSyncServer()
{
    // The "Wi-Fi Sync" section of the Network page reads the server as
    // QtWiFiSyncServer: the same server in the preferences window and in the
    // main window's backstage.
    if (_preferencesDialog && _preferencesDialog->rootContext())
        _preferencesDialog->rootContext()->setContextProperty(QStringLiteral("QtWiFiSyncServer"), _syncServer);
    if (_engine)
        _engine->rootContext()->setContextProperty(QStringLiteral("QtWiFiSyncServer"), _syncServer);
}

void MainWindowQMLIntegrated::reloadWiFiSettings()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadWiFiSettings()";
    _network.applyWiFiSettings(_syncServer);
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
        // The joined projects are gone: the library and a list that showed
        // one follow.
        reloadAfterSync();
    }
}

void MainWindowQMLIntegrated::resetSyncWithPartnerRequested(const QString &syncPartnerUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::resetSyncWithPartnerRequested(QString)" << syncPartnerUID;
    DBHandler handler(nullptr);
    handler.resetSyncWithPartner(QSqlDatabase::database(QStringLiteral("MASTER"), true), syncPartnerUID);
}
