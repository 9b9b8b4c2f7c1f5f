// The work area's side of the cloud sync: the push and pull backlog and the
// update indicators in the library menu and the cloud login page, the page
// switches that the account handler asks for, and the relay of its account
// requests to the task list controller. Nothing is kept here: each signal
// becomes QML property writes or QML calls at once.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QQuickItem>

#include "core/XADebug.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
const QString kLibraryMenu = QStringLiteral("menu_content_");
const QString kLoginPicker = QStringLiteral("cloudLoginPicker");
const QString kSharePicker = QStringLiteral("cloudSharePicker");
const QString kNotLoggedIn = QStringLiteral("NOT-LOGGED-IN");
} // namespace

// --- Backlog and indicators -------------------------------------------------------

void AIActionMapWidget::loadBarSyncBacklog(int push, int pull)
{
    if (QQuickItem *menu = findItem(kLibraryMenu)) {
        menu->setProperty("cloudSyncPushBacklog", push);
        menu->setProperty("cloudSyncPullBacklog", pull);
    }
}

void AIActionMapWidget::loadBarSyncUpdateCheck(bool active)
{
    QQuickItem *menu = findItem(kLibraryMenu);
    if (!menu)
        return;
    menu->setProperty("cloudSyncInCheckRequest", active);
    if (QQuickItem *login = findItem(kLoginPicker))
        login->setProperty("cloudSyncInCheckRequest", active);
}

void AIActionMapWidget::loadBarSyncUpdateList(bool active)
{
    QQuickItem *menu = findItem(kLibraryMenu);
    if (!menu)
        return;
    menu->setProperty("cloudSyncInListRequest", active);
    if (QQuickItem *login = findItem(kLoginPicker))
        login->setProperty("cloudSyncInListRequest", active);
}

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

void AIActionMapWidget::cloudLoginPickerShowPage(QString page)
{
    callQml(kLoginPicker, "showPage", {page});
}

void AIActionMapWidget::cloudSharePickerShowPage(QString page)
{
    callQml(kSharePicker, "showPage", {page});
}

void AIActionMapWidget::cloudPickerResetLogin()
{
    QQuickItem *login = findItem(kLoginPicker);
    if (!login)
        return;
    callQml(login, "resetLogin");
    cloudSharePickerShowPage(kNotLoggedIn);
}

void AIActionMapWidget::cloudPickerResetLoginWithEmail(QString server, bool encryptConnection, QString email,
                                                       bool activate)
{
    QQuickItem *login = findItem(kLoginPicker);
    if (!login)
        return;
    callQml(login, "resetLoginWithEmail", {server, encryptConnection, email, activate});
    cloudSharePickerShowPage(kNotLoggedIn);
}

void AIActionMapWidget::cloudPickerSetBaseTokenValid(bool tokenValid)
{
    QQuickItem *login = findItem(kLoginPicker);
    if (!login)
        return;
    callQml(login, "setBaseTokenValid", {tokenValid});
    cloudSharePickerShowPage(kNotLoggedIn);
}

void AIActionMapWidget::cloudLoginReloadUptimeHeader()
{
    callQml(kLoginPicker, "reloadUptimeHeader");
}

void AIActionMapWidget::showShareOnCloudPicker()
{
    xaDebug() << "void AIActionMapWidget::showShareOnCloudPicker()";
    if (_sceneRoot)
        callQml(_sceneRoot, "showShareOnCloudPicker");
}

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

void AIActionMapWidget::showCloudLoginPicker()
{
    if (_sceneRoot)
        callQml(_sceneRoot, "showCloudLoginPicker");
}
