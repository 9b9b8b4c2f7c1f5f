// Slots of the menus, the settings reactions, the badge, the network and
// the close sequence: the start-up and the wiring call them; they log
// until their work is filled in.
#include "controllers/mainwindow/MainWindowQMLIntegrated.h"

#include "core/XADebug.h"

void MainWindowQMLIntegrated::privatecloudSyncStarted()
{
    xaDebug() << "void MainWindowQMLIntegrated::privatecloudSyncStarted()";
}

void MainWindowQMLIntegrated::privatecloudSyncCompleted(int errorCode)
{
    xaDebug() << "void MainWindowQMLIntegrated::privatecloudSyncCompleted(int errorCode)" << errorCode;
}
