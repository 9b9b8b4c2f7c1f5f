// The tutorial loader of the Help menu: made once, fed the cloud
// controller, and every view reloads after its rows are in.
#include "controllers/MainWindowQMLIntegrated.h"

#include "exchange/XATutorialManager.h"

XATutorialManager *MainWindowQMLIntegrated::tutorialManager()
{
    if (!_tutorialManager) {
        _tutorialManager = new XATutorialManager(this);
        _tutorialManager->setPrivateCloudSyncController(_privateCloudSyncController);
        connect(_tutorialManager, &XATutorialManager::tutorialEntriesCreated, this,
                &MainWindowQMLIntegrated::reloadAfterSync);
    }
    return _tutorialManager;
}
