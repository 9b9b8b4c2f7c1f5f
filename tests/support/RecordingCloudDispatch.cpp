#include "RecordingCloudDispatch.h"

RecordingCloudDispatch::RecordingCloudDispatch(QObject *parent)
    : XAPrivateCloudSyncController(parent)
{
}

void RecordingCloudDispatch::dispatchSyncRequestOnDatabase(QSqlDatabase db, QString changetype, QString table,
                                                           QString uid)
{
    calls.append({changetype, table, uid});
    XAPrivateCloudSyncController::dispatchSyncRequestOnDatabase(db, changetype, table, uid);
}
