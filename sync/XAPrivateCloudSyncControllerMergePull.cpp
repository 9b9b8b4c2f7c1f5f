// The merge pull: the whole update list of the account, without the commit
// points, handed to the quick pull (or, for the older protocol, pulled
// record by record). Nothing in the program schedules it; the
// first-connection merge pushes the local rows and the poll then pulls.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/Json.h"
#include "core/XADebug.h"

#include <QSettings>
#include <QTimer>

void XAPrivateCloudSyncController::processCloudMergeListPull()
{
    xaDebug() << "void XAPrivateCloudSyncController::processCloudMergeListPull()";
    // Only the frame's TOKEN and ACCESSUID: no version, access or last ids.
    _mergeListRequestTime = QDateTime::currentDateTime();
    QNetworkReply *reply = postPull(QStringLiteral("updatelist.php"), {}, QByteArray());
    if (!reply)
        return;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply]() { replyProcessCloudMergeListRequestFinished(reply); });
}

void XAPrivateCloudSyncController::replyProcessCloudMergeListRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (stale(reply))
        return;
    if (pullReplyFailed(reply))
        return;
    takeMergeListReply(reply->readAll());
}

void XAPrivateCloudSyncController::takeMergeListReply(const QByteArray &body)
{
    const QVariantMap map = Json().rawdecode(body);
    if (map.value(QStringLiteral("success")).toBool()) {
        setCommitPointForSyncId();
        const QVariantList list = map.value(QStringLiteral("list")).toList();
        if (map.value(QStringLiteral("Version"), QStringLiteral("1.0")).toString() == QLatin1String("5.0")) {
            _quickUpdateList = list;
            QTimer::singleShot(1, this, &XAPrivateCloudSyncController::dispatchProcessNextQuickPullUpdate);
        } else {
            // The older protocol: every entry fetched on its own, as the
            // update list does.
            startSequentialPull(list);
        }
    }
    // A merge whose rows are still being pushed keeps the flag.
    if (!_mergePushActive)
        _cloudUpdateListActive = false;
    QSettings().setValue(QStringLiteral("prefPrivateCloudLastSync"), _mergeListRequestTime);
}
