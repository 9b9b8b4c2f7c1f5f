// The stored cloud sign-in and what signing in and out do to the local
// tables: the merge list, the push queue, members, shared projects, login.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/XADebug.h"
#include "preferences/XASecretStore.h"
#include "store/XADBTransaction.h"

#include <QSqlQuery>
#include <QTimer>

namespace {
bool run(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    xaDebug() << "cloud session statement failed:" << sql;
    return false;
}
} // namespace

bool XAPrivateCloudSyncController::reloadSyncConnection()
{
    xaDebug() << "bool XAPrivateCloudSyncController::reloadSyncConnection()";
    // A token already known to the store (the settings file, or written or
    // read in this run) is taken at once; the keyring's answer follows.
    QString known;
    const quint64 generation = ++_tokenGeneration;
    takeToken(XASecretStore::knownValue(QStringLiteral("prefPrivateCloudToken"), &known) ? known : QString(),
              generation);
    readTokenLater();
    return verifySyncConnection(false);
}

void XAPrivateCloudSyncController::readTokenLater()
{
    const quint64 generation = ++_tokenGeneration;
    XASecretStore::readLater(QStringLiteral("prefPrivateCloudToken"), QString(), this,
                             [this, generation](const QString &token) { takeToken(token, generation); });
}

void XAPrivateCloudSyncController::takeToken(const QString &token, quint64 generation)
{
    // A later read supersedes an earlier one still on its way.
    if (generation != _tokenGeneration && generation + 1 != _tokenGeneration)
        return;
    const bool had = _hasStoredToken;
    const bool changed = token != _token;
    _token = token;
    _hasStoredToken = !token.isEmpty();
    if (changed)
        endSession();
    if (had != _hasStoredToken || changed)
        emit cloudSyncConnectionStatusChanged();
    // A token that arrives late starts the waiting queue (after its check).
    if (changed && verifySyncConnection(false) && pushBacklog() > 0)
        requestPush();
}

namespace {
const char *const sessionProperty = "quenmarkCloudSession";
}

void XAPrivateCloudSyncController::markSession(QNetworkReply *reply) const
{
    if (reply)
        reply->setProperty(sessionProperty, _session);
}

bool XAPrivateCloudSyncController::stale(QNetworkReply *reply) const
{
    return reply->property(sessionProperty).toULongLong() != _session;
}

void XAPrivateCloudSyncController::endSession()
{
    ++_session;
    const bool checking = _cloudUpdateCheckActive;
    const bool listing = _cloudUpdateListActive;
    // A merge of the ended sign-in no longer holds the pull.
    _mergePushActive = false;
    _pendingAutoUpdateInterval = -1;
    _initialPushTriggered = false;
    // (endPullCycle holds the commit points until the next update list:
    // records of the ended sign-in still waiting to be applied commit
    // nothing.)
    endPullCycle();
    // The push step waiting on an answer, or on a retry, starts afresh.
    _cloudPushActive = false;
    _pushRetryDelay = 0;
    if (_pushTimer)
        _pushTimer->stop();
    // The next push waits for a check of the new sign-in.
    _pushCycleChecked = false;
    _pushNeedsCheck = false;
    _pushCheckRetryDelay = 0;
    _lastFailureText.clear();
    _checkFailureText.clear();
    _pushSignInRefused = false;
    if (checking)
        emit cloudSyncUpdateCheckCompleted();
    if (listing)
        emit cloudSyncUpdateListCompleted();
}

void XAPrivateCloudSyncController::processCloudMergeList()
{
    xaDebug() << "void XAPrivateCloudSyncController::processCloudMergeList()";
    // Nothing is queued without a usable connection.
    if (!verifySyncConnection(false))
        return;
    // The poll, stopped for the sign-in, starts once the merged rows are
    // pushed.
    _mergePushActive = true;
    emit cloudSyncStarted();
    QSqlDatabase db = database();
    {
        XADBTransaction transaction(db);
        // Table names from this fixed list only: every synced table of the
        // library's data, the lanes before the tasks that stand in them,
        // the attachments last (the largest rows). The task order, progress
        // entries, dependencies and lanes were once left out, so the other
        // devices never had them until each changed again.
        for (const char *table : {"aicontexts", "aiprojects", "aiprojectcontext", "aikanbanstreams", "aiitems",
                                  "aiitemcontext", "aiitemdependencies", "aiitemprogress", "aiitemsorting",
                                  "aikanbanstreamsorting", "aiattachments"}) {
            const QString name = QLatin1String(table);
            if (!run(db, QStringLiteral("insert into aisyncdispatch (action, tablename, uid) select 'INSERT', '") + name
                             + QStringLiteral("', uid from ") + name + QStringLiteral(" where uid is not null"))) {
                _mergePushActive = false;
                return;
            }
        }
        transaction.commit();
    }
    // The push cycle turns the poll back on when the queue runs empty. The
    // account's rows are pulled first: a row this library shares with the
    // account is merged before it is sent.
    _pendingAutoUpdateInterval = 0;
    requestPush();
}

void XAPrivateCloudSyncController::clearSyncBacklog()
{
    xaDebug() << "void XAPrivateCloudSyncController::clearSyncBacklog()";
    run(database(), QStringLiteral("delete from aisyncdispatch"));
    _pushCycleChecked = false;
    // The running pull ends with the queue.
    _processList.clear();
    _processOngoingList.clear();
    _cloudPullActive = false;
    abortPullReplies();
    QTimer::singleShot(10, this, &XAPrivateCloudSyncController::reloadAfterSyncCompleted);
}

void XAPrivateCloudSyncController::resetSyncMember()
{
    xaDebug() << "void XAPrivateCloudSyncController::resetSyncMember()";
    run(database(), QStringLiteral("delete from aisyncmembers"));
}

void XAPrivateCloudSyncController::removeSharedProjects()
{
    xaDebug() << "void XAPrivateCloudSyncController::removeSharedProjects()";
    QSqlDatabase db = database();
    XADBTransaction transaction(db);
    // A joined shared project carries its share key in informonprogress.
    const QString shared =
        QStringLiteral("select uid from aiprojects where informonprogress is not null and informonprogress<>''");
    if (run(db, QStringLiteral("delete from aiitems where aiprojects_uid in (") + shared + QLatin1Char(')'))
        && run(db, QStringLiteral("delete from aiprojects where uid in (") + shared + QLatin1Char(')')))
        transaction.commit();
}

void XAPrivateCloudSyncController::resetLoginDetails()
{
    xaDebug() << "void XAPrivateCloudSyncController::resetLoginDetails()";
    run(database(), QStringLiteral("delete from logindetails"));
}
