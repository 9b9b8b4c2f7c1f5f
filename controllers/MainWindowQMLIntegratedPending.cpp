// Slots of the menus, the settings reactions, the badge, the network and
// the close sequence: the start-up and the wiring call them; they log
// until their work is filled in.
#include "controllers/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"

void MainWindowQMLIntegrated::reloadNetworkSettings()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadNetworkSettings()";
}

void MainWindowQMLIntegrated::reloadWiFiSettings()
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadWiFiSettings()";
}

void MainWindowQMLIntegrated::privatecloudSyncStarted()
{
    xaDebug() << "void MainWindowQMLIntegrated::privatecloudSyncStarted()";
}

void MainWindowQMLIntegrated::privateCloudSyncConnectionChanged()
{
    xaDebug() << "void MainWindowQMLIntegrated::privateCloudSyncConnectionChanged()";
}

void MainWindowQMLIntegrated::reloadPrivateSyncConnectionRequested(int mergeType)
{
    xaDebug() << "void MainWindowQMLIntegrated::reloadPrivateSyncConnectionRequested(int mergeType)" << mergeType;
}

void MainWindowQMLIntegrated::resetSyncWithPartnerRequested(const QString &syncPartnerUID)
{
    xaDebug() << "void MainWindowQMLIntegrated::resetSyncWithPartnerRequested(QString)" << syncPartnerUID;
}

void MainWindowQMLIntegrated::printCurrentList(int printLayout, int fontSize, int noteSize, bool noteBlack)
{
    xaDebug() << "void MainWindowQMLIntegrated::printCurrentList(int, int, int, bool)" << printLayout << fontSize
              << noteSize << noteBlack;
}

void MainWindowQMLIntegrated::privatecloudSyncCompleted(int errorCode)
{
    xaDebug() << "void MainWindowQMLIntegrated::privatecloudSyncCompleted(int errorCode)" << errorCode;
}
