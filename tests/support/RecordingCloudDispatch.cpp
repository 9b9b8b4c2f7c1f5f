#include "RecordingCloudDispatch.h"

RecordingCloudDispatch::RecordingCloudDispatch(QObject *parent)
    : XAPrivateCloudSyncController(parent)
{
}

void RecordingCloudDispatch::dispatchSyncRequest(QString changetype, QString table, QString uid)
{
    calls.append({changetype, table, uid});
    XAPrivateCloudSyncController::dispatchSyncRequest(changetype, table, uid);
}
