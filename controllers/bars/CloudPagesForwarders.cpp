// The work area's members for the cloud sync and the rating prompt, kept
// under their names for their callers (the sync controller's and the
// account handler's connections, the menus, QML): each hands its work to
// the bars' cloud pages or rating prompt.
#include "controllers/workarea/AIActionMapWidget.h"
#include "controllers/bars/WorkAreaBarsController.h"

#include <QDesktopServices>
#include <QNetworkReply>
#include <QSslError>
#include <QUrl>

#include "core/AppGlobals.h"
#include "core/XADebug.h"
#include "core/XAWebAddresses.h"
#include "sync/XAPrivateCloudSyncController.h"

// --- Cloud sync indicators and pages ----------------------------------------------------

void AIActionMapWidget::loadBarSyncBacklog(int push, int pull)
{
    _bars->cloud()->setCloudSyncBacklog(push, pull);
}

void AIActionMapWidget::loadBarSyncUpdateCheck(bool active)
{
    _bars->cloud()->setCloudSyncInCheckRequest(active);
}

void AIActionMapWidget::loadBarSyncUpdateList(bool active)
{
    _bars->cloud()->setCloudSyncInListRequest(active);
}

void AIActionMapWidget::cloudLoginPickerShowPage(QString page)
{
    _bars->cloud()->showLoginPage(page);
}

void AIActionMapWidget::cloudSharePickerShowPage(QString page)
{
    _bars->cloud()->showSharePage(page);
}

void AIActionMapWidget::cloudPickerResetLogin()
{
    _bars->cloud()->resetLogin();
}

void AIActionMapWidget::cloudPickerResetLoginWithEmail(QString server, bool encryptConnection, QString email,
                                                       bool activate)
{
    _bars->cloud()->resetLoginWithEmail(server, encryptConnection, email, activate);
}

void AIActionMapWidget::cloudPickerSetBaseTokenValid(bool tokenValid)
{
    _bars->cloud()->setBaseTokenValid(tokenValid);
}

void AIActionMapWidget::cloudLoginReloadUptimeHeader()
{
    _bars->cloud()->reloadUptimeHeader();
}

void AIActionMapWidget::showShareOnCloudPicker()
{
    xaDebug() << "void AIActionMapWidget::showShareOnCloudPicker()";
    _bars->cloud()->openSharePage();
}

void AIActionMapWidget::showCloudLoginPicker()
{
    _bars->cloud()->openLoginPage();
}

void AIActionMapWidget::setCloudStatus(int status)
{
    _bars->cloud()->setCloudSyncStatus(status);
}

void AIActionMapWidget::privateCloudSyncStatusUpdated(int pull, int push)
{
    _bars->cloud()->syncStatusUpdated(pull, push);
}

void AIActionMapWidget::privateCloudSyncCompleted()
{
    _bars->cloud()->syncCompleted();
}

void AIActionMapWidget::privateCloudSyncUpdateCheckStarted()
{
    _bars->cloud()->setCloudSyncInCheckRequest(true);
}

void AIActionMapWidget::privateCloudSyncUpdateCheckCompleted()
{
    _bars->cloud()->setCloudSyncInCheckRequest(false);
}

void AIActionMapWidget::privateCloudSyncUpdateListStarted()
{
    _bars->cloud()->setCloudSyncInListRequest(true);
}

void AIActionMapWidget::privateCloudSyncUpdateListCompleted()
{
    _bars->cloud()->setCloudSyncInListRequest(false);
}

void AIActionMapWidget::privateCloudSyncUpdateBaseTokenValid(bool valid)
{
    _bars->cloud()->setBaseTokenValid(valid);
}

// A sync run starting shows nothing of its own: the backlog and the
// indicators follow their own signals.
void AIActionMapWidget::privateCloudSyncStarted()
{
}

// The stored sign-in may have come or gone: Share opens the sharing page
// while one is stored and the service has not refused it.
void AIActionMapWidget::reloadCloudSyncStatus()
{
    if (XAPrivateCloudSyncController *cloud = privateCloudSyncController())
        _bars->cloud()->followSignIn(cloud->isLoggedIn());
}

void AIActionMapWidget::privateCloudSyncRestart()
{
    _bars->cloud()->restartSync();
}

void AIActionMapWidget::cloudShareStatusChanged(QString targetuid, MemberModel::MemberOptions targettype)
{
    _bars->cloud()->shareStatusChanged(targetuid, targettype);
}

// --- Account requests, relayed to the task list controller -----------------------------

void AIActionMapWidget::defaultResetAllTablesRequested()
{
    emit resetAllTablesRequested();
}

void AIActionMapWidget::defaultReloadPrivateSyncConnectionRequested(int mergeType)
{
    emit reloadPrivateSyncConnectionRequested(mergeType);
    // The user logged in or out (the connection is reloaded now): a refusal
    // of the sign-in before no longer holds, even with the same token.
    if (XAPrivateCloudSyncController *cloud = privateCloudSyncController())
        _bars->cloud()->followSignIn(cloud->isLoggedIn(), true);
}

void AIActionMapWidget::defaultShowPrivateSyncSettingsRequested()
{
    emit showPrivateSyncSettingsRequested();
}

// --- Rating prompt ------------------------------------------------------------------------

bool AIActionMapWidget::featureCheckForRateMe() const
{
    return _bars->rating()->featureCheckForRateMe();
}

QString AIActionMapWidget::getShortVersionString() const
{
    return globalShortVersionString();
}

void AIActionMapWidget::disableRateMeForCurrentVersion()
{
    _bars->rating()->disableRateMeForCurrentVersion();
}

void AIActionMapWidget::clearRatingData()
{
    _bars->rating()->clearRatingData();
}

void AIActionMapWidget::updateRatingData()
{
    _bars->rating()->updateRatingData();
}

void AIActionMapWidget::_updateRatingData()
{
    emit _bars->rating()->ratingChanged();
}

void AIActionMapWidget::rateCurrentVersion(int rating)
{
    _bars->rating()->rateCurrentVersion(rating);
}

bool AIActionMapWidget::processRatingForkOnAppStore(int rating)
{
    Q_UNUSED(rating)
    return false;
}

bool AIActionMapWidget::processRatingLinkAppStore()
{
    return false;
}

void AIActionMapWidget::_rateMeOnAppStore()
{
    _bars->rating()->openRatingPage();
}

void AIActionMapWidget::_rateCurrentVersion()
{
    _bars->rating()->runRatingDialog();
}



void AIActionMapWidget::sslErrors(QNetworkReply *reply, QList<QSslError> errors)
{
    _bars->rating()->refuseRatingCertificate(reply, errors);
}

void AIActionMapWidget::_replyRatingRequestFinished(QNetworkReply *reply)
{
    _bars->rating()->ratingReplyFinished(reply);
}
