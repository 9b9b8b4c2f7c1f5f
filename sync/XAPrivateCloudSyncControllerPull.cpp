// The pull cycle: the update check asks whether changes wait, the update
// list names them, and the quick pull fetches them in batches (one request
// per owner database and table) and hands the records to the apply. A
// failed request ends the cycle: its lists are emptied, its flags cleared,
// and nothing is committed, so the next check lists the same changes again.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "store/XADBIntegrityCheck.h"
#include "sync/XACloudRequestFrame.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTimer>

namespace {
const QString quickVersion = QStringLiteral("5.0");
}

XACloudRequestFrame::QueryItems XAPrivateCloudSyncController::updateQueryItems() const
{
    QSettings settings;
    XACloudRequestFrame::QueryItems items{{QStringLiteral("VERSION"), QStringLiteral("8")},
                                          {QStringLiteral("ACCESS"), QStringLiteral("QUICK")}};
    const QString last = QString::number(settings.value(QStringLiteral("prefPrivateCloudLastSyncID5"), 0).toInt());
    const QString lastAttachment =
        QString::number(settings.value(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0).toInt());
    items << qMakePair(QStringLiteral("LASTID"), last) << qMakePair(QStringLiteral("LASTATTID"), lastAttachment);
    return items;
}

QNetworkReply *XAPrivateCloudSyncController::postPull(const QString &script, const XACloudRequestFrame::QueryItems &items,
                                                      const QByteArray &body)
{
    // The connection is read once for the request.
    const StoredConnection connection = storedConnection();
    if (!connection.usable)
        return nullptr;
    if (!_pullNetwork) {
        _pullNetwork = new QNetworkAccessManager(this);
        connect(_pullNetwork, &QNetworkAccessManager::sslErrors, this, &XAPrivateCloudSyncController::cloudSslErrors);
    }
    const QUrl url = XACloudRequestFrame::url(connection.ssl, connection.server, script, _token, connection.accessUID, items);
    xaDebug() << "pull request" << XACloudRequestFrame::redacted(url);
    QNetworkReply *reply = _pullNetwork->post(XACloudRequestFrame::request(url), body);
    XACloudRequestFrame::limitReplySize(reply);
    markSession(reply);
    return reply;
}

bool XAPrivateCloudSyncController::pullBusy() const
{
    // A list read and not yet grouped (the quick pull starts on a later
    // turn) is work left too: a second list asked for in between would set
    // the running pull's commit points back, and it would commit nothing.
    return !_processList.isEmpty() || !_processOngoingList.isEmpty() || !_quickPullTableBacklog.isEmpty()
           || !_processQuickPullList.isEmpty() || !_quickUpdateList.isEmpty() || _cloudUpdateCheckActive
           || _cloudUpdateListActive || _cloudQuickPullActive;
}

void XAPrivateCloudSyncController::checkCloudForUpdates()
{
    xaDebug() << "void XAPrivateCloudSyncController::checkCloudForUpdates()";
    if (!verifySyncConnection(false))
        return;
    emitStatusUpdate();
    if (pullBusy() || _cloudPushActive) {
        xaDebug() << "update or check ongoing - bailing out.";
        return;
    }
    if (_onlineCheck && !_onlineCheck()) {
        xaDebug() << "network not accessible - bailing out.";
        return;
    }
    // Nothing is pulled into a file whose page check has yet to pass (a
    // large file is checked after start-up): a later tick asks.
    if (XADBIntegrityCheck::instance()->checkPending()) {
        xaDebug() << "database file not checked yet - bailing out.";
        return;
    }
    // A waiting push whose cycle has been checked goes first; otherwise
    // the check goes (a push waits for its cycle's check and pull, so that
    // rows changed elsewhere are merged here before whole rows are sent).
    if (_pushCycleChecked && pushBacklog() > 0) {
        schedulePush(1);
        return;
    }
    QNetworkReply *reply = postPull(QStringLiteral("updatecheck.php"), updateQueryItems(), QByteArray());
    if (!reply)
        return;
    _cloudUpdateCheckActive = true;
    emit cloudSyncUpdateCheckStarted();
    connect(reply, &QNetworkReply::finished, this, [this, reply]() { replyCheckCloudForUpdatesRequestFinished(reply); });
}

bool XAPrivateCloudSyncController::pullReplyFailed(QNetworkReply *reply)
{
    // A reply cut off at the size limit fails even when it had all come.
    const bool tooLarge = XACloudRequestFrame::replyTooLarge(reply);
    if (reply->error() == QNetworkReply::NoError && !tooLarge)
        return false;
    const int code = tooLarge ? int(QNetworkReply::OperationCanceledError) : int(reply->error());
    if (tooLarge)
        _lastFailureText = XACloudRequestFrame::tooLargeText();
    else
        // Qt's text of an HTTP error names the URL, token included: the
        // account page shows this text.
        _lastFailureText = reply->error() == QNetworkReply::SslHandshakeFailedError && !_lastFailureText.isEmpty()
                               ? _lastFailureText
                               : XACloudRequestFrame::redacted(reply->errorString());
    xaDebug() << "pull request failed:" << code << XACloudRequestFrame::redacted(_lastFailureText);
    emit cloudSyncFailed(code);
    return true;
}

void XAPrivateCloudSyncController::replyCheckCloudForUpdatesRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (stale(reply))
        return;
    _cloudUpdateCheckActive = false;
    if (pullReplyFailed(reply)) {
        // Told until a check goes through again; the check has ended.
        _checkFailureText = _lastFailureText;
        emit cloudSyncUpdateCheckCompleted();
        retryPushCheckLater();
        return;
    }
    takeUpdateCheckReply(reply->readAll());
}

void XAPrivateCloudSyncController::checkRefused(const QString &text, int code)
{
    _lastFailureText = text;
    _checkFailureText = text;
    xaDebug() << "update check or list refused:" << XACloudRequestFrame::redacted(text);
    emit cloudSyncFailed(code);
}

void XAPrivateCloudSyncController::checkPassed()
{
    // A failure of the check or list itself is over; others stay told.
    if (_checkFailureText.isEmpty())
        return;
    if (_lastFailureText == _checkFailureText)
        _lastFailureText.clear();
    _checkFailureText.clear();
    emitStatusUpdate();
}

void XAPrivateCloudSyncController::takeUpdateCheckReply(const QByteArray &body)
{
    const QVariantMap map = Json().rawdecode(body);
    if (!map.value(QStringLiteral("success")).toBool()) {
        _initialPushTriggered = false;
        const QString reason = refusalReason(map, body);
        // Nothing is pulled until a check passes: the account page says why.
        if (reason.startsWith(QLatin1String("Token not valid"), Qt::CaseInsensitive)) {
            checkRefused(tr("The cloud no longer accepts this computer's sign-in (%1). Please log in again.")
                             .arg(reason),
                         int(QNetworkReply::AuthenticationRequiredError));
            emit cloudSyncUpdateBaseTokenValid(false);
        } else if (map.isEmpty() && reason.isEmpty()) {
            checkRefused(tr("The cloud's answer to the update check could not be read."),
                         int(QNetworkReply::UnknownContentError));
        } else {
            checkRefused(reason.isEmpty() ? tr("The cloud refused the update check.")
                                          : tr("The cloud refused the update check: %1").arg(reason),
                         int(QNetworkReply::UnknownServerError));
        }
        retryPushCheckLater();
    } else {
        const int updates =
            map.value(QStringLiteral("updates")).toInt() + map.value(QStringLiteral("sharedupdates")).toInt();
        // With changes waiting, the list's answer tells whether the failure
        // is over (a refused list would otherwise come and go every tick).
        // With changes to pull, the push waits for the pull; without, it
        // may go now.
        _initialPushTriggered = true;
        if (updates > 0) {
            QTimer::singleShot(0, this, &XAPrivateCloudSyncController::processCloudUpdateList);
        } else {
            checkPassed();
            pushCheckPassed();
        }
    }
    emit cloudSyncUpdateCheckCompleted();
}

void XAPrivateCloudSyncController::processCloudUpdateList()
{
    // Not while a pull still has work (its commit points would be set back).
    if (!verifySyncConnection(false) || !_processList.isEmpty() || !_processOngoingList.isEmpty()
        || _cloudUpdateListActive || !_quickUpdateList.isEmpty() || !_processQuickPullList.isEmpty()
        || !_quickPullTableBacklog.isEmpty() || _cloudQuickPullActive)
        return;
    QNetworkReply *reply = postPull(QStringLiteral("updatelist.php"), updateQueryItems(), QByteArray());
    if (!reply)
        return;
    _cloudUpdateListActive = true;
    _updateListRequestTime = QDateTime::currentDateTime();
    emit cloudSyncStarted();
    emit cloudSyncUpdateListStarted();
    connect(reply, &QNetworkReply::finished, this,
            [this, reply]() { replyProcessCloudUpdateListRequestFinished(reply); });
}

void XAPrivateCloudSyncController::replyProcessCloudUpdateListRequestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (stale(reply))
        return;
    _cloudUpdateListActive = false;
    if (pullReplyFailed(reply)) {
        _checkFailureText = _lastFailureText;
        emit cloudSyncUpdateListCompleted();
        retryPushCheckLater();
        return;
    }
    takeUpdateListReply(reply->readAll());
}

void XAPrivateCloudSyncController::takeUpdateListReply(const QByteArray &body)
{
    const QVariantMap map = Json().rawdecode(body);
    if (!map.value(QStringLiteral("success")).toBool()) {
        const QString reason = refusalReason(map, body);
        if (map.isEmpty() && reason.isEmpty())
            checkRefused(tr("The cloud's list of changes could not be read."), int(QNetworkReply::UnknownContentError));
        else
            checkRefused(reason.isEmpty() ? tr("The cloud refused the list of changes.")
                                          : tr("The cloud refused the list of changes: %1").arg(reason),
                         int(QNetworkReply::UnknownServerError));
        retryPushCheckLater();
    } else {
        checkPassed();
        setCommitPointForSyncId();
        const QVariantList list = map.value(QStringLiteral("list")).toList();
        if (list.isEmpty()) {
            // Nothing to pull: the push may go.
            pushCheckPassed();
        } else if (map.value(QStringLiteral("Version"), QStringLiteral("1.0")).toString() == quickVersion) {
            _quickUpdateList = list;
            QTimer::singleShot(1, this, &XAPrivateCloudSyncController::dispatchProcessNextQuickPullUpdate);
        } else {
            // The older protocol: every entry is fetched on its own. Once
            // all of them are done, both commit points move to the list's
            // last ids (skipped entries included).
            startSequentialPull(list);
        }
    }
    emit cloudSyncUpdateListCompleted();
    QSettings().setValue(QStringLiteral("prefPrivateCloudLastSync"), _updateListRequestTime);
}

void XAPrivateCloudSyncController::startSequentialPull(const QVariantList &list)
{
    _processList = list;
    for (const QVariant &item : list) {
        const QVariantMap entry = item.toMap();
        noteRemoteChangeTime(entry);
        int &highest = entry.value(QStringLiteral("tablename")).toString() == QLatin1String("aiattachments")
                           ? _highestAttachmentSyncId
                           : _highestSyncId;
        highest = qMax(highest, entry.value(QStringLiteral("id")).toInt());
    }
    QTimer::singleShot(1, this, &XAPrivateCloudSyncController::dispatchProcessNextPullRequest);
}

QString XAPrivateCloudSyncController::refusalReason(const QVariantMap &map, const QByteArray &body)
{
    if (map.isEmpty() && Json::repeatsAName(body))
        return tr("the reply names a field twice in one entry");
    return map.value(QStringLiteral("errors")).toMap().value(QStringLiteral("reason")).toString();
}

void XAPrivateCloudSyncController::setCommitPointForSyncId()
{
    QSettings settings;
    _commitSyncId = settings.value(QStringLiteral("prefPrivateCloudLastSyncID5"), 0).toInt();
    _commitAttachmentSyncId = settings.value(QStringLiteral("prefPrivateCloudLastAttachmentSyncID5"), 0).toInt();
    // A new list starts from the commit points; the failure of an earlier
    // cycle no longer holds them.
    _highestSyncId = _commitSyncId;
    _highestAttachmentSyncId = _commitAttachmentSyncId;
    _pullFailed = false;
    startCountingPull();
    // Records still queued were fetched before this list; the pushes they
    // are compared with (and the change times they are merged by) are kept
    // until they are written.
    if (applyBacklog() == 0) {
        _confirmedPushes.clear();
        _remoteChangeTimes.clear();
        _remoteColumnTimes.clear();
    }
}

void XAPrivateCloudSyncController::dispatchProcessNextQuickPullUpdate()
{
    xaDebug() << "void XAPrivateCloudSyncController::dispatchProcessNextQuickPullUpdate()";
    if (_cloudQuickPullActive) {
        xaDebug() << "_cloudQuickPullActive - bailing out.";
        return;
    }
    emitStatusUpdate();
    if (_quickUpdateList.isEmpty())
        return;
    _cloudQuickPullActive = true;
    groupQuickUpdateList();
    dispatchProcessNextQuickPullRequest();
}

void XAPrivateCloudSyncController::groupQuickUpdateList()
{
    const QString accessUID = QSettings().value(QStringLiteral("prefPrivateCloudAccessUID")).toString();
    // Owner database, then table, in key order; each uid once, in list order.
    QMap<QString, QMap<QString, QStringList>> byOwner;
    // Each (owner, table, uid) once; a set, since a list of thousands of
    // uids would be searched once per entry.
    QSet<QString> grouped;
    // The lengths keep texts holding the separator apart.
    auto keyOf = [](const QString &owner, const QString &table, const QString &uid) {
        return QString::number(owner.size()) + QLatin1Char(':') + QString::number(table.size()) + QLatin1Char(':')
               + owner + table + uid;
    };
    // The attachments already waiting for the sequential pull, as a set too
    // (a list of many attachment entries searched the waiting list once per
    // entry: quadratic in a reply's length).
    QSet<QString> waitingAttachments;
    for (const QVariant &item : qAsConst(_processList)) {
        const QVariantMap waiting = item.toMap();
        waitingAttachments.insert(keyOf(waiting.value(QStringLiteral("ownerdbname")).toString(),
                                        waiting.value(QStringLiteral("tablename")).toString(),
                                        waiting.value(QStringLiteral("uid")).toString()));
    }
    while (!_quickUpdateList.isEmpty()) {
        const QVariantMap entry = _quickUpdateList.takeFirst().toMap();
        const QString owner = entry.value(QStringLiteral("ownerdbname")).toString();
        const QString table = entry.value(QStringLiteral("tablename")).toString();
        const QString uid = entry.value(QStringLiteral("uid")).toString();
        const QString change = entry.value(QStringLiteral("changetype")).toString();
        const int id = entry.value(QStringLiteral("id")).toInt();
        if (entry.value(QStringLiteral("syncpartner")).toString() != accessUID)
            noteRemoteChangeTime(entry);
        if (table.isEmpty() || uid.isEmpty() || entry.value(QStringLiteral("syncpartner")).toString() == accessUID) {
            // An own attachment change moves the attachment commit point:
            // the service lists attachments after that one.
            if (table == QLatin1String("aiattachments"))
                _highestAttachmentSyncId = qMax(_highestAttachmentSyncId, id);
            else
                _highestSyncId = qMax(_highestSyncId, id);
        } else if (table == QLatin1String("aiattachments")) {
            // Attachments are fetched one at a time by the sequential pull.
            const QString key = keyOf(owner, table, uid);
            if (!waitingAttachments.contains(key)) {
                waitingAttachments.insert(key);
                _processList << entry;
            }
            _highestAttachmentSyncId = qMax(_highestAttachmentSyncId, id);
        } else if (change == QLatin1String("DELETE")) {
            if (table == QLatin1String("aiitemsorting") || table == QLatin1String("aikanbanstreamsorting"))
                postProcessDeleteForTableOnMainThread(owner, table, uid, true, quickVersion);
            _highestSyncId = qMax(_highestSyncId, id);
        } else {
            QStringList &uids = byOwner[owner][table];
            const QString key = keyOf(owner, table, uid);
            if (!grouped.contains(key)) {
                grouped.insert(key);
                uids << uid;
            }
            _highestSyncId = qMax(_highestSyncId, id);
        }
    }
    _processQuickPullList.clear();
    for (auto owner = byOwner.constBegin(); owner != byOwner.constEnd(); ++owner)
        for (auto table = owner->constBegin(); table != owner->constEnd(); ++table)
            _processQuickPullList << (QStringList{owner.key(), table.key()} + table.value());
}

void XAPrivateCloudSyncController::dispatchProcessNextQuickPullRequest()
{
    if (_processQuickPullList.isEmpty()) {
        finalizeProcessNextQuickPullRequest();
        return;
    }
    const QStringList batch = _processQuickPullList.takeFirst();
    if (!processCloudQuickPullRecord(batch.value(0), batch.value(1), batch.mid(2)))
        endPullCycle();
    emitStatusUpdate();
}

bool XAPrivateCloudSyncController::processCloudQuickPullRecord(const QString &userdbname, const QString &table,
                                                              const QStringList &uids)
{
    XACloudRequestFrame::QueryItems items{{QStringLiteral("TABLE"), table},
                                          {QStringLiteral("VERSION"), QStringLiteral("8")},
                                          {QStringLiteral("ACCESS"), QStringLiteral("QUICK")}};
    if (!userdbname.isEmpty())
        items << qMakePair(QStringLiteral("shareddbname"), userdbname);
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(uids)).toJson(QJsonDocument::Indented);
    QNetworkReply *reply = postPull(QStringLiteral("readupdate.php"), items, "uids=" + json.toPercentEncoding());
    if (!reply)
        return false;
    const QString key = userdbname + QLatin1Char('-') + table;
    if (!_quickPullTableBacklog.contains(key))
        _quickPullTableBacklog << key;
    _activePullNetworkReplies << reply;
    // Pushes confirmed after this moment are newer than the records fetched.
    const quint64 fetchedAt = _pushConfirmations;
    const quint64 cycle = _pullCycle;
    connect(reply, &QNetworkReply::finished, this, [this, reply, userdbname, key, fetchedAt, cycle]() {
        if (cycle != _pullCycle) {
            // The cycle ended meanwhile (its answers aborted, or stale).
            reply->deleteLater();
            _activePullNetworkReplies.removeAll(reply);
            return;
        }
        _answerFetchedAt = fetchedAt;
        replyprocessCloudQuickPullRecordRequestFinished(reply, userdbname, key);
        _answerFetchedAt.reset();
    });
    return true;
}

void XAPrivateCloudSyncController::replyprocessCloudQuickPullRecordRequestFinished(QNetworkReply *reply,
                                                                                  const QString &userdbname,
                                                                                  const QString &key)
{
    reply->deleteLater();
    _activePullNetworkReplies.removeAll(reply);
    if (!_quickPullTableBacklog.contains(key))
        return; // The cycle was ended meanwhile.
    if (pullReplyFailed(reply)) {
        endPullCycle();
        return;
    }
    takeQuickPullRecordReply(reply->readAll(), userdbname, key);
}

void XAPrivateCloudSyncController::takeQuickPullRecordReply(const QByteArray &body, const QString &userdbname,
                                                            const QString &key)
{
    const QVariantMap map = Json().rawdecode(body);
    if (!map.value(QStringLiteral("success")).toBool()) {
        // Nothing of the batch arrived: the cycle ends without a commit.
        _lastFailureText = tr("The cloud did not send the changed records: %1").arg(refusalReason(map, body));
        endPullCycle();
        return;
    }
    const QString action = map.value(QStringLiteral("ACTION")).toString();
    const QString actionTable = map.value(QStringLiteral("ACTIONTABLE")).toString();
    const QString version = map.value(QStringLiteral("Version"), QStringLiteral("1.0")).toString();
    if (action == QLatin1String("DELETE")) {
        postProcessDeleteForTableOnMainThread(map.value(QStringLiteral("shareddbname")).toString(), actionTable,
                                              map.value(QStringLiteral("ACTIONUID")).toString(), true, version);
    } else if (action == QLatin1String("UPDATE") && !actionTable.isEmpty()) {
        for (const QVariant &record : map.value(QStringLiteral("record")).toList())
            processInsertOrUpdateForTableOnMainThread(userdbname, actionTable, record.toMap(), true, version);
    }
    _quickPullTableBacklog.removeAll(key);
    finalizeProcessNextQuickPullRequest();
}

void XAPrivateCloudSyncController::finalizeProcessNextQuickPullRequest()
{
    _cloudQuickPullActive = false;
    emitStatusUpdate();
    if (!_processQuickPullList.isEmpty()) {
        QTimer::singleShot(1, this, &XAPrivateCloudSyncController::dispatchProcessNextQuickPullRequest);
        return;
    }
    if (!_quickPullTableBacklog.isEmpty())
        return;
    // Offered now; written once the last queued record has been applied.
    storeLastSyncId(_highestSyncId);
    // Without attachments to fetch, skipped own attachment changes move the
    // attachment commit point at once.
    storeLastAttachmentSyncId(_highestAttachmentSyncId);
    triggerReloadAfterSyncOnMainThread();
    // The attachments set aside follow one at a time.
    dispatchProcessNextPullRequest();
    // A list that came while this pull ran (the merge's) is worked off now.
    if (!_quickUpdateList.isEmpty())
        QTimer::singleShot(1, this, &XAPrivateCloudSyncController::dispatchProcessNextQuickPullUpdate);
}

void XAPrivateCloudSyncController::endPullCycle()
{
    _pullFailed = true;
    _quickUpdateList.clear();
    _processQuickPullList.clear();
    _quickPullTableBacklog.clear();
    _processList.clear();
    _processOngoingList.clear();
    _cloudQuickPullActive = false;
    _cloudPullActive = false;
    _cloudUpdateListActive = false;
    _cloudUpdateCheckActive = false;
    abortPullReplies();
    emitStatusUpdate();
    // Changes waiting to be pushed wait for a pull that goes through.
    retryPushCheckLater();
}

void XAPrivateCloudSyncController::noteRemoteChangeTime(const QVariantMap &entry)
{
    // The service may give the time the other computer made the change;
    // the newest one of a row counts.
    const QString changed = entry.value(QStringLiteral("changed")).toString();
    const QString key = entry.value(QStringLiteral("tablename")).toString() + QLatin1Char('\n')
                        + entry.value(QStringLiteral("uid")).toString();
    auto later = [](QString &known, const QString &time) {
        if (known.isEmpty() || XAHelper::sqlDateToQDateTime(time) > XAHelper::sqlDateToQDateTime(known))
            known = time;
    };
    if (!changed.isEmpty())
        later(_remoteChangeTimes[key], changed);
    // And the time of each column that change changed (a JSON object, as
    // the push sent it). A change without them counts for every column
    // with its row's time (kept under the empty name).
    const QVariant columns = entry.value(QStringLiteral("changedcolumns"));
    QVariantMap times = columns.type() == QVariant::Map ? columns.toMap() : Json().rawdecode(columns.toByteArray());
    if (times.isEmpty()) {
        if (!changed.isEmpty())
            later(_remoteColumnTimes[key][QString()], changed);
        return;
    }
    QHash<QString, QString> &known = _remoteColumnTimes[key];
    for (auto it = times.constBegin(); it != times.constEnd(); ++it)
        if (!it.key().isEmpty() && !it.value().toString().isEmpty())
            later(known[it.key()], it.value().toString());
}

QHash<QString, QString> XAPrivateCloudSyncController::remoteColumnTimes(const QString &table, const QString &uid) const
{
    // A column's own time; where changes without column times were also
    // pulled, the later of that and their row time.
    QHash<QString, QString> times = _remoteColumnTimes.value(table + QLatin1Char('\n') + uid);
    const QString whole = times.take(QString());
    if (whole.isEmpty())
        return times;
    for (auto it = times.begin(); it != times.end(); ++it)
        if (XAHelper::sqlDateToQDateTime(whole) > XAHelper::sqlDateToQDateTime(it.value()))
            it.value() = whole;
    return times;
}

void XAPrivateCloudSyncController::abortPullReplies()
{
    // Answers still on their way belong to the ended cycle.
    ++_pullCycle;
    const QList<QNetworkReply *> replies = _activePullNetworkReplies;
    _activePullNetworkReplies.clear();
    for (QNetworkReply *reply : replies)
        reply->abort();
}

int XAPrivateCloudSyncController::pullBacklog() const
{
    return _quickUpdateList.size() + _processQuickPullList.size() + _quickPullTableBacklog.size()
           + _processList.size() + _processOngoingList.size();
}
