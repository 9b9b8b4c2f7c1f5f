// The tutorial loader's attachment to the cloud sync controller. It lives on
// a floor above both, where the controller is known to be the
// store's dispatcher (XASyncDispatcher).
#include "exchange/XATutorialManager.h"

#include "sync/XAPrivateCloudSyncController.h"

void XATutorialManager::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _cloudController = controller;
    _dispatcher = controller;
}
