// ActionModel's attachment to the cloud sync controller. It lives on the
// sync floor because only here the controller is known to be the store's
// dispatcher (XASyncDispatcher).
#include "models/ActionModel.h"

#include "sync/XAPrivateCloudSyncController.h"

void ActionModel::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    cloudController = controller;
    cloudDispatcher = controller;
}
