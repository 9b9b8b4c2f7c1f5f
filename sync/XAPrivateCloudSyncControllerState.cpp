// The cloud controller's stored connection and the resets of its sync state
// (queue, members, last sync ids) that the cloud pages ask for.
#include "sync/XAPrivateCloudSyncController.h"

#include <QSettings>
#include <QSqlQuery>
#include <QTimer>

#include "core/XADebug.h"
#include "sync/XACloudRequestFrame.h"

bool XAPrivateCloudSyncController::hasValidStoredConnection() const
{
    QSettings settings;
    const QString server = settings.value(QStringLiteral("prefPrivateCloudServer")).toString();
    const QString access = settings.value(QStringLiteral("prefPrivateCloudAccessUID")).toString();
    if (server.isEmpty() || access.isEmpty())
        return false;
    // The cached token: the keyring is never asked here.
    return _token != QLatin1String("deactivated");
}

XAPrivateCloudSyncController::StoredConnection XAPrivateCloudSyncController::storedConnection() const
{
    QSettings settings;
    StoredConnection connection;
    connection.server = settings.value(QStringLiteral("prefPrivateCloudServer")).toString();
    connection.accessUID = settings.value(QStringLiteral("prefPrivateCloudAccessUID")).toString();
    connection.ssl = XACloudRequestFrame::useSSLFromValue(settings.value(QStringLiteral("prefPrivateCloudUseSSL")));
    // As verifySyncConnection: a token, a server and an access uid.
    connection.usable = !_token.isEmpty() && _token != QLatin1String("deactivated") && !connection.server.isEmpty()
                        && !connection.accessUID.isEmpty();
    return connection;
}

bool XAPrivateCloudSyncController::isLoggedIn() const
{
    // Without a stored token the settings are not read.
    if (!_hasStoredToken)
        return false;
    QSettings settings;
    return !settings.value(QStringLiteral("prefPrivateCloudServer")).toString().isEmpty()
           && !settings.value(QStringLiteral("prefPrivateCloudAccessUID")).toString().isEmpty();
}

QString XAPrivateCloudSyncController::server() const
{
    return hasValidStoredConnection() ? QSettings().value(QStringLiteral("prefPrivateCloudServer")).toString()
                                      : QString();
}

bool XAPrivateCloudSyncController::useSSL() const
{
    return hasValidStoredConnection() && XACloudRequestFrame::useSSLSetting();
}

void XAPrivateCloudSyncController::restartSync()
{
    xaDebug() << "void XAPrivateCloudSyncController::restartSync()";
    // The pull starts again from the commit points; a failed change of the
    // last run no longer holds them.
    _pullFailed = false;
    _quickUpdateList.clear();
    _processQuickPullList.clear();
    _quickPullTableBacklog.clear();
    _processList.clear();
    _processOngoingList.clear();
    _cloudPullActive = false;
    abortPullReplies();
    _cloudQuickPullActive = false;
    _cloudUpdateListActive = false;
    _cloudUpdateCheckActive = false;
    QSettings settings;
    _highestSyncId = settings.value(QStringLiteral("prefPrivateCloudLastSyncID5"), 0).toInt();
    _highestAttachmentSyncId = settings.value(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0).toInt();
    // No request runs without a cloud account; a new status is announced.
    QTimer::singleShot(1, this, [this]() { emit cloudSyncStatusUpdate(0, pushBacklog()); });
}

void XAPrivateCloudSyncController::resetLastSyncId()
{
    QSettings settings;
    settings.remove(QStringLiteral("prefPrivateCloudLastSyncID"));
    settings.remove(QStringLiteral("prefPrivateCloudLastSyncID5"));
}

void XAPrivateCloudSyncController::resetLastAttachmentSyncId()
{
    QSettings().remove(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"));
}

int XAPrivateCloudSyncController::pushBacklog() const
{
    // Counted after every pushed row: the statement is kept.
    const QString sql = QStringLiteral("select count(*) from aisyncdispatch");
    XAKeptStatement &count = keptStatement(sql);
    QSqlQuery *query = count.run(database(), sql, {});
    const int rows = query && query->next() ? query->value(0).toInt() : 0;
    count.finish();
    return rows;
}
