// ProjectListModel's attachment to the cloud sync controller. It lives on
// the sync floor because only here the controller is known to be the
// store's dispatcher (XASyncDispatcher).
#include "models/ProjectListModel.h"

#include "sync/XAPrivateCloudSyncController.h"

void ProjectListModel::setPrivateCloudSyncController(XAPrivateCloudSyncController *controller)
{
    _cloud = controller;
    _cloudDispatcher = controller;
}
