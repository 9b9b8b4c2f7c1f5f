// The sequential pull: the entries of _processList (an update list of the
// older protocol, and the attachments a quick list sets aside) worked off
// one at a time. Each entry is skipped, deleted locally, or fetched with a
// "readupdate.php" request of its own; the records of the answer go to the
// apply, whose commit step ends the entry. A fetch that fails ends the whole
// cycle without a commit, so the next update list names the entry again.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "sync/XACloudRequestFrame.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

void XAPrivateCloudSyncController::dispatchProcessNextPullRequest()
{
    xaDebug() << "void XAPrivateCloudSyncController::dispatchProcessNextPullRequest()";
    if (_cloudPullActive)
        return;
    if (_processList.isEmpty())
        return;
    _cloudPullActive = true;
    const QVariantMap entry = _processList.first().toMap();
    const QString table = entry.value(QStringLiteral("tablename")).toString();
    const QString uid = entry.value(QStringLiteral("uid")).toString();
    const QString partner = entry.value(QStringLiteral("syncpartner")).toString();
    const QString owner = entry.value(QStringLiteral("ownerdbname")).toString();
    const QString change = entry.value(QStringLiteral("changetype")).toString();
    const QString accessUID = QSettings().value(QStringLiteral("prefPrivateCloudAccessUID")).toString();

    if (table.isEmpty() || uid.isEmpty() || partner == accessUID) {
        xaDebug() << (partner == accessUID ? "OWN SYNC UID - Skipping record" : "NO SYNC ID - Skipping record");
        _processList.removeFirst();
        continueSequentialPull(table);
    } else if (change == QLatin1String("DELETE") && table != QLatin1String("aiattachments")) {
        // Only the sort rows are removed here; the service is not asked.
        // An attachment's delete is fetched as its other changes are: the
        // service answers with the delete, or with the row when it was
        // added again since (a list names each attachment once, by its
        // first change).
        if (table == QLatin1String("aiitemsorting") || table == QLatin1String("aikanbanstreamsorting")) {
            QSqlQuery query(database());
            query.prepare(QStringLiteral("delete from ") + table + QStringLiteral(" where uid=?"));
            query.addBindValue(uid);
            if (!query.exec())
                xaDebug() << "local delete failed:" << table << uid << query.lastError().text();
        }
        _processList.removeFirst();
        continueSequentialPull(table);
    } else {
        _processOngoingList << entry;
        _processList.removeFirst();
        if (!processCloudPullRecord(table, uid, owner)) {
            // No usable connection: nothing was sent; the next update list
            // names the entry again.
            endPullCycle();
        }
    }
    emitStatusUpdate();
}

bool XAPrivateCloudSyncController::processCloudPullRecord(const QString &table, const QString &uid,
                                                         const QString &userdbname)
{
    XACloudRequestFrame::QueryItems items{{QStringLiteral("TABLE"), table},
                                          {QStringLiteral("UID"), uid},
                                          {QStringLiteral("VERSION"), QStringLiteral("8")}};
    if (!userdbname.isEmpty())
        items << qMakePair(QStringLiteral("shareddbname"), userdbname);
    QNetworkReply *reply = postPull(QStringLiteral("readupdate.php"), items, QByteArray());
    if (!reply)
        return false;
    _activePullNetworkReplies << reply;
    const quint64 cycle = _pullCycle;
    // Pushes confirmed after this moment are newer than the record fetched.
    const quint64 fetchedAt = _pushConfirmations;
    connect(reply, &QNetworkReply::finished, this, [this, reply, table, uid, userdbname, cycle, fetchedAt]() {
        _answerFetchedAt = fetchedAt;
        replyprocessCloudPullRecordRequestFinished(reply, table, uid, userdbname, cycle);
        _answerFetchedAt.reset();
    });
    return true;
}

void XAPrivateCloudSyncController::replyprocessCloudPullRecordRequestFinished(QNetworkReply *reply,
                                                                             const QString &table, const QString &uid,
                                                                             const QString &userdbname, quint64 cycle)
{
    reply->deleteLater();
    _activePullNetworkReplies.removeAll(reply);
    if (cycle != _pullCycle)
        return; // The cycle ended or restarted meanwhile.
    if (pullReplyFailed(reply)) {
        // The record never arrived: the entry is not finished and nothing
        // is committed past it.
        endPullCycle();
        return;
    }
    takePullRecordReply(reply->readAll(), table, uid, userdbname);
}

void XAPrivateCloudSyncController::takePullRecordReply(const QByteArray &body, const QString &table,
                                                       const QString &uid, const QString &userdbname)
{
    const QVariantMap map = Json().rawdecode(body);
    const QString action = map.value(QStringLiteral("ACTION")).toString();
    const QString actionTable = map.value(QStringLiteral("ACTIONTABLE")).toString();
    const QString actionUid = map.value(QStringLiteral("ACTIONUID")).toString();
    const QString version = map.value(QStringLiteral("Version"), QStringLiteral("1.0")).toString();
    xaDebug() << "RESULT FOR PULL RECORD:" << map.value(QStringLiteral("success")).toBool() << action << actionTable
              << version;
    auto refuse = [this](const QString &why) {
        _lastFailureText = tr("The cloud did not send a changed record: %1").arg(why);
        xaDebug() << "record pull failed:" << why;
        endPullCycle();
    };
    if (!map.value(QStringLiteral("success")).toBool()) {
        refuse(refusalReason(map, body));
        return;
    }
    if (action == QLatin1String("DELETE")) {
        const QString deleted = actionUid.isEmpty() ? uid : actionUid;
        const QString deletedTable = actionTable.isEmpty() ? table : actionTable;
        if (deletedTable != table || deleted != uid) {
            refuse(tr("the answer names another record"));
            return;
        }
        postProcessDeleteForTableOnMainThread(map.value(QStringLiteral("shareddbname")).toString(), deletedTable,
                                              deleted, false, version);
        return;
    }
    if (action != QLatin1String("UPDATE") || actionTable.isEmpty()) {
        refuse(tr("an answer without a record"));
        return;
    }
    const QVariantList records = map.value(QStringLiteral("record")).toList();
    if (records.isEmpty()) {
        // Nothing to write: the entry is done.
        finalizeProcessOngoing(table, uid);
        return;
    }
    // The entry ends when its own record has been applied; an answer that
    // does not hold it would leave the entry waiting for ever.
    bool found = false;
    for (const QVariant &record : records)
        found = found || record.toMap().value(QStringLiteral("uid")).toString() == uid;
    if (actionTable != table || !found) {
        refuse(tr("the answer names another record"));
        return;
    }
    for (const QVariant &record : records)
        processInsertOrUpdateForTableOnMainThread(userdbname, actionTable, record.toMap(), false, version);
}

void XAPrivateCloudSyncController::finalizeProcessOngoing(const QString &actiontable, const QString &processedUID)
{
    for (int i = 0; i < _processOngoingList.size(); ++i) {
        const QVariantMap entry = _processOngoingList.at(i).toMap();
        if (entry.value(QStringLiteral("tablename")).toString() != actiontable
            || entry.value(QStringLiteral("uid")).toString() != processedUID)
            continue;
        _processOngoingList.removeAt(i);
        if (actiontable != QLatin1String("aiattachments"))
            storeLastSyncId(entry.value(QStringLiteral("id")).toInt());
        continueSequentialPull(actiontable);
        return;
    }
    // A second record of an entry already finished, or one of a cycle that
    // ended: nothing to continue.
}

void XAPrivateCloudSyncController::continueSequentialPull(const QString &actiontable)
{
    Q_UNUSED(actiontable)
    if (_processList.isEmpty()) {
        if (_processOngoingList.isEmpty()) {
            // Every entry is done: the commit points move to the list's end.
            storeLastSyncId(_highestSyncId);
            storeLastAttachmentSyncId(_highestAttachmentSyncId);
            xaDebug() << "SEQUENTIAL PULL BACKLOG EMPTY - RELOAD";
        }
        _cloudPullActive = false;
        triggerReloadAfterSyncOnMainThread();
        return;
    }
    xaDebug() << "still processing - getting next (" << _processOngoingList.size() << _processList.size() << ")";
    finalizeProcessNextPullRequest();
}

void XAPrivateCloudSyncController::finalizeProcessNextPullRequest()
{
    _cloudPullActive = false;
    if (!_processList.isEmpty())
        QTimer::singleShot(1, this, &XAPrivateCloudSyncController::dispatchProcessNextPullRequest);
    else
        triggerReloadAfterSyncOnMainThread();
}

void XAPrivateCloudSyncController::triggerReloadAfterSyncOnMainThread()
{
    QTimer::singleShot(1, this, &XAPrivateCloudSyncController::_reloadAfterSync);
}

void XAPrivateCloudSyncController::_reloadAfterSync()
{
    if (!_processList.isEmpty() || !_processOngoingList.isEmpty() || !_processQuickPullList.isEmpty()
        || !_quickPullTableBacklog.isEmpty())
        return;
    // Pulled records still waiting to be written: the reload follows them.
    if (applyBacklog() > 0) {
        triggerReloadAfterSyncOnMainThread();
        return;
    }
    finishPull();
    emitStatusUpdate();
    emit cloudSyncCompleted();
    emit reloadAfterSyncCompleted();
    // A pull that went through lets the waiting push go (its rows merged).
    if (!_pullFailed)
        pushCheckPassed();
}
