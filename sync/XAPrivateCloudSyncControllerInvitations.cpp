// The invitations another account sent to this one: the list request and
// the answers (accept, decline, remove), over the shared request frame.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/Json.h"
#include "core/XADebug.h"

#include <QNetworkAccessManager>
#include <QSettings>

// Asks the cloud for the invitations sent to this account and sends back the user's answer to one
// of them. Both requests run alike: check the connection, post through a network manager made at
// first use, then deal with the reply in a finished handler, which drops it when stale() or
// pullReplyFailed() says so. A successful list goes out undecoded in invitationListUpdated. An
// answer the service has replied to, granted or refused, ends in invitationListChanged.
void XAPrivateCloudSyncController::checkForInvitations()
{
    if (!verifySyncConnection(false)) {
        xaDebug() << "no valid connection - bailing out.";
        return;
    }
    // The connects stand inside this block so they are made once; repeated on a later call, they
    // would run the handler twice for one reply.
    if (!_invitationListNetworkManager) {
        _invitationListNetworkManager = new QNetworkAccessManager(this);
        connect(_invitationListNetworkManager, &QNetworkAccessManager::sslErrors, this,
                &XAPrivateCloudSyncController::cloudSslErrors);
        connect(_invitationListNetworkManager, &QNetworkAccessManager::finished, this,
                &XAPrivateCloudSyncController::replyCheckForInvitationsRequestFinished);
    }
    const QUrl url = XACloudRequestFrame::url(useSSL(), server(), QStringLiteral("invitationlist.php"), _token,
                                              QSettings().value(QStringLiteral("prefPrivateCloudAccessUID")).toString());
    xaDebug() << "invitation list" << XACloudRequestFrame::redacted(url);
    QNetworkReply *reply = _invitationListNetworkManager->post(XACloudRequestFrame::request(url), QByteArray());
    XACloudRequestFrame::limitReplySize(reply);
    // Done before control returns to the event loop, because the finished handler asks stale()
    // about this reply.
    markSession(reply);
}

void XAPrivateCloudSyncController::replyCheckForInvitationsRequestFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    // Deletion waits for the event loop, so the reply can still be read below and the early
    // returns need no cleanup.
    reply->deleteLater();
    // The list of an account no longer signed in here is not shown.
    if (stale(reply) || pullReplyFailed(reply))
        return;
    takeInvitationListReply(reply->readAll());
}

void XAPrivateCloudSyncController::takeInvitationListReply(const QByteArray &body)
{
    // A missing success field converts to false, so such a body emits nothing.
    if (Json().rawdecode(body).value(QStringLiteral("success")).toBool())
        emit invitationListUpdated(body);
}

void XAPrivateCloudSyncController::acceptInvitation(QString aisyncmembers_uid, QString targetdbname)
{
    _processInvitation(QStringLiteral("ACCEPT"), aisyncmembers_uid, targetdbname);
}

void XAPrivateCloudSyncController::declineInvitation(QString aisyncmembers_uid, QString targetdbname)
{
    _processInvitation(QStringLiteral("DECLINE"), aisyncmembers_uid, targetdbname);
}

void XAPrivateCloudSyncController::removeInvitation(QString aisyncmembers_uid, QString targetdbname)
{
    _processInvitation(QStringLiteral("REMOVE"), aisyncmembers_uid, targetdbname);
}

// The three answers differ only in actionType. This manager is separate from the list's because
// its finished signal leads to a different handler.
void XAPrivateCloudSyncController::_processInvitation(const QString &actionType, const QString &aisyncmembers_uid,
                                                      const QString &targetdbname)
{
    if (!verifySyncConnection(false)) {
        xaDebug() << "no valid connection - bailing out.";
        return;
    }
    if (!_invitationProcessNetworkManager) {
        _invitationProcessNetworkManager = new QNetworkAccessManager(this);
        connect(_invitationProcessNetworkManager, &QNetworkAccessManager::sslErrors, this,
                &XAPrivateCloudSyncController::cloudSslErrors);
        connect(_invitationProcessNetworkManager, &QNetworkAccessManager::finished, this,
                &XAPrivateCloudSyncController::replyProcessInvitationRequestFinished);
    }
    const QUrl url = XACloudRequestFrame::url(useSSL(), server(), QStringLiteral("invitation/process.php"), _token,
                                              QSettings().value(QStringLiteral("prefPrivateCloudAccessUID")).toString(),
                                              {qMakePair(QStringLiteral("ACTION"), QStringLiteral("PROCESS"))});
    // The query's ACTION is PROCESS for each answer; the choice travels here.
    // acceptInvitation("7", "teamdb") sends actionType ACCEPT, actionUID 7 and actionDBName
    // teamdb.
    const QString body = Json().encode(QVariantMap{{QStringLiteral("actionType"), actionType},
                                                   {QStringLiteral("actionUID"), aisyncmembers_uid},
                                                   {QStringLiteral("actionDBName"), targetdbname}});
    xaDebug() << "invitation answer" << actionType << XACloudRequestFrame::redacted(url);
    QNetworkReply *reply = _invitationProcessNetworkManager->post(XACloudRequestFrame::request(url), body.toUtf8());
    XACloudRequestFrame::limitReplySize(reply);
    markSession(reply);
}

void XAPrivateCloudSyncController::replyProcessInvitationRequestFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    // A failed transfer stops here: pullReplyFailed() has already set the failure text and emitted
    // cloudSyncFailed, and invitationListChanged is not emitted.
    if (stale(reply) || pullReplyFailed(reply))
        return;
    // Kept in a variable because readAll() empties the reply, and refusalReason() needs the raw
    // text again when decoding gave an empty map.
    const QByteArray body = reply->readAll();
    const QVariantMap map = Json().rawdecode(body);
    const bool success = map.value(QStringLiteral("success")).toBool();
    xaDebug() << "invitation answer success:" << success;
    if (!success) {
        // The list below still shows the invitation as it was; the account
        // page says why.
        const QString reason = refusalReason(map, body);
        _lastFailureText = reason.isEmpty() ? tr("The cloud refused the answer to the invitation.")
                                            : tr("The cloud refused the answer to the invitation: %1").arg(reason);
        // The transfer itself succeeded, so the reply holds no error code to pass on. The text is
        // set first, so a directly connected slot finds it in place.
        emit cloudSyncFailed(int(QNetworkReply::UnknownServerError));
    }
    // The list is fetched again whatever the service said.
    emit invitationListChanged();
}
