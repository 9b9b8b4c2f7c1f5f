// The picker models' attachment to the cloud sync controller. It lives on
// the sync floor because only here the controller is known to be the
// store's dispatcher (XASyncDispatcher).
#include "models/ContextModel.h"
#include "models/SubtasksModel.h"

#include "sync/XAPrivateCloudSyncController.h"

void ContextModel::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _cloud = controller;
}

void SubtasksModel::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _cloud = controller;
}
