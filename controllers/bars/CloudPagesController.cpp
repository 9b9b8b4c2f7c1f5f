/*
 * Holds the cloud state that the pages show and turns requests for the sign-in and sharing pages
 * into signals. The backlog, request and status setters store a value and announce it through one
 * shared signal, and only when it differs, so listeners read the state again instead of receiving
 * it. The token flag has two writers: one sets it outright, the other follows changes of the
 * stored sign-in. Restarting the sync and passing on share changes go through the work area.
 */
#include "controllers/bars/CloudPagesController.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "core/XADebug.h"
#include "sync/XAPrivateCloudSyncController.h"

// The work area is kept as a plain pointer and is not owned. Later methods use it without a test,
// so it must not be null and must stay alive as long as they can be called.
CloudPagesController::CloudPagesController(AIActionMapWidget *workArea, QObject *parent)
    : QObject(parent)
    , _area(workArea)
{
}

// --- Backlog and indicators -------------------------------------------------------

void CloudPagesController::setCloudSyncBacklog(int push, int pull)
{
    // Both counts are compared together, so going from 3 and 0 to 2 and 1 sends one signal, not
    // two.
    if (_pushBacklog == push && _pullBacklog == pull)
        return;
    _pushBacklog = push;
    _pullBacklog = pull;
    emit cloudSyncChanged();
}

void CloudPagesController::setCloudSyncInCheckRequest(bool active)
{
    if (_inCheckRequest == active)
        return;
    _inCheckRequest = active;
    emit cloudSyncChanged();
}

void CloudPagesController::setCloudSyncInListRequest(bool active)
{
    if (_inListRequest == active)
        return;
    _inListRequest = active;
    emit cloudSyncChanged();
}

void CloudPagesController::setCloudSyncStatus(int status)
{
    if (_status == status)
        return;
    _status = status;
    emit cloudSyncChanged();
}

void CloudPagesController::restartSync()
{
    xaDebug() << "void CloudPagesController::restartSync()";
    // Without a sync controller the request is dropped.
    if (XAPrivateCloudSyncController *cloud = _area->privateCloudSyncController())
        cloud->restartSync();
}

// --- Sign-in and sharing pages ------------------------------------------------------------

void CloudPagesController::showLoginPage(const QString &page)
{
    emit loginPageRequested(page);
}

void CloudPagesController::showSharePage(const QString &page)
{
    emit sharePageRequested(page);
}

void CloudPagesController::resetLogin()
{
    // The reset is requested before the page, so direct listeners have handled it when the sharing
    // page changes.
    emit loginResetRequested();
    showSharePage(QStringLiteral("NOT-LOGGED-IN"));
}

void CloudPagesController::resetLoginWithEmail(const QString &server, bool encryptConnection, const QString &email,
                                               bool activate)
{
    emit loginResetWithEmailRequested(server, encryptConnection, email, activate);
    showSharePage(QStringLiteral("NOT-LOGGED-IN"));
}

void CloudPagesController::setBaseTokenValid(bool tokenValid)
{
    // No comparison here: the signal goes out on every call, even for an unchanged value.
    _baseTokenValid = tokenValid;
    emit baseTokenValidChanged(tokenValid);
    showSharePage(QStringLiteral("NOT-LOGGED-IN"));
}

void CloudPagesController::followSignIn(bool signedIn, bool renewed)
{
    // Only a change of the sign-in: a refusal by the service stays told
    // while the same sign-in is stored.
    if (signedIn == _signedIn && !renewed)
        return;
    _signedIn = signedIn;
    // The sign-in is remembered even when the flag already agrees; only the signal is skipped.
    if (_baseTokenValid == signedIn)
        return;
    _baseTokenValid = signedIn;
    emit baseTokenValidChanged(signedIn);
}

void CloudPagesController::reloadUptimeHeader()
{
    emit uptimeHeaderReloadRequested();
}

void CloudPagesController::openLoginPage()
{
    emit loginPageOpenRequested();
}

void CloudPagesController::openSharePage()
{
    emit sharePageOpenRequested();
}

void CloudPagesController::shareStatusChanged(const QString &uid, MemberModel::MemberOptions type)
{
    // Every type other than a project is reported as a context. The top bar is set up last, after
    // direct listeners have dealt with the invalidated entry.
    if (type == MemberModel::MemberOptionProject)
        emit _area->projectInvalidated(uid);
    else
        emit _area->contextInvalidated(uid);
    _area->initTopBar();
}
