/*
 * Notes each request in calls before handing it to the real controller, so a request is on record
 * even if the controller then fails to queue it.
 */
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

bool RecordingCloudDispatch::dispatchSyncRequestsOnDatabase(QSqlDatabase db, const QString &changetype,
                                                            const QString &table, const QStringList &uids)
{
    // A batch of three uids adds one here and three entries to calls; an empty batch still counts
    // but adds no entry.
    ++batches;
    for (const QString &uid : uids)
        calls.append({changetype, table, uid});
    return XAPrivateCloudSyncController::dispatchSyncRequestsOnDatabase(db, changetype, table, uids);
}
