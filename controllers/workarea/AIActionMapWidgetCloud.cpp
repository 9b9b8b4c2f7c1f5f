// The work area's side of the cloud sync: the sync controller's signals
// turned into the bars' backlog and indicators (their members forward to
// the bars' controller), the account handler's share status, and the relay
// of its account requests to the task list controller.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QQuickItem>

#include "core/XADebug.h"
#include "sync/XAPrivateCloudSyncController.h"

// --- Backlog and indicators -------------------------------------------------------

void AIActionMapWidget::privateCloudSyncStatusUpdated(int pull, int push)
{
    loadBarSyncBacklog(push, pull);
}

void AIActionMapWidget::privateCloudSyncCompleted()
{
    loadBarSyncBacklog(0, 0);
}

void AIActionMapWidget::privateCloudSyncUpdateCheckStarted()
{
    loadBarSyncUpdateCheck(true);
}

void AIActionMapWidget::privateCloudSyncUpdateCheckCompleted()
{
    loadBarSyncUpdateCheck(false);
}

void AIActionMapWidget::privateCloudSyncUpdateListStarted()
{
    loadBarSyncUpdateList(true);
}

void AIActionMapWidget::privateCloudSyncUpdateListCompleted()
{
    loadBarSyncUpdateList(false);
}

void AIActionMapWidget::privateCloudSyncUpdateBaseTokenValid(bool valid)
{
    cloudPickerSetBaseTokenValid(valid);
}

// A sync run starting and a changed connection show nothing of their own:
// the backlog and the indicators follow their own signals.
void AIActionMapWidget::privateCloudSyncStarted()
{
}

void AIActionMapWidget::reloadCloudSyncStatus()
{
}

void AIActionMapWidget::setCloudStatus(int status)
{
    _cloudSyncStatus = status;
}

void AIActionMapWidget::privateCloudSyncRestart()
{
    xaDebug() << "void AIActionMapWidget::privateCloudSyncRestart()";
    if (XAPrivateCloudSyncController *cloud = privateCloudSyncController())
        cloud->restartSync();
}

// --- Login and share pages ------------------------------------------------------------

void AIActionMapWidget::cloudShareStatusChanged(QString targetuid, MemberModel::MemberOptions targettype)
{
    if (targettype == MemberModel::MemberOptionProject)
        emit projectInvalidated(targetuid);
    else
        emit contextInvalidated(targetuid);
    initTopBar();
}

// --- Account requests, relayed to the task list controller -----------------------------

void AIActionMapWidget::defaultResetAllTablesRequested()
{
    emit resetAllTablesRequested();
}

void AIActionMapWidget::defaultReloadPrivateSyncConnectionRequested(int mergeType)
{
    emit reloadPrivateSyncConnectionRequested(mergeType);
}

void AIActionMapWidget::defaultShowPrivateSyncSettingsRequested()
{
    emit showPrivateSyncSettingsRequested();
}
