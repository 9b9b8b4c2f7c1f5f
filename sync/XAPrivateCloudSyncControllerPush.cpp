// The push cycle: the queue (aisyncdispatch) sent to the service one row at
// a time, oldest first. A confirmed row goes with every queued INSERT and
// UPDATE of the same data row; a refused or broken transfer keeps the head
// row and sends it again after a growing pause.
#include "sync/XAPrivateCloudSyncController.h"

#include "core/Json.h"
#include "core/XADebug.h"
#include "core/XAHelper.h"
#include "core/XATheme.h"
#include "store/XADBHelper.h"
#include "store/XARelaxedFlush.h"
#include "store/XASyncBaseCopy.h"
#include "sync/XACloudRequestFrame.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <limits>

namespace {
const int maxRetryDelayMs = 5 * 60 * 1000;
const int firstRetryDelayMs = 200;

const char *const dateColumns[] = {"start_dt", "end_dt", "completed_dt", "review_dt", "repeat_dt", "created_dt",
                                   "deleted_dt"};

bool isDateColumn(const QString &name)
{
    for (const char *column : dateColumns)
        if (name == QLatin1String(column))
            return true;
    return false;
}
} // namespace

const QStringList &XAPrivateCloudSyncController::syncedTables()
{
    static const QStringList tables = {
        QStringLiteral("aiprojects"),       QStringLiteral("aicontexts"),         QStringLiteral("aiitemcontext"),
        QStringLiteral("aiprojectcontext"), QStringLiteral("aiattachments"),      QStringLiteral("aiitems"),
        QStringLiteral("aiitemsorting"),    QStringLiteral("aiitemprogress"),     QStringLiteral("aiitemdependencies"),
        QStringLiteral("aikanbanstreams"),  QStringLiteral("aikanbanstreamsorting"), QStringLiteral("aisyncmembers"),
        QStringLiteral("logindetails")};
    return tables;
}

QString XAPrivateCloudSyncController::pushScript(const QString &table, const QString &action)
{
    // Folder per table; the sort tables create on update; some tables
    // have no delete.
    struct Scripts
    {
        const char *folder;
        const char *create;
        const char *update;
        const char *remove;
    };
    static const QHash<QString, Scripts> scripts = {
        {QStringLiteral("aiprojects"), {"list", "create", "update", "delete"}},
        {QStringLiteral("aicontexts"), {"context", "create", "update", nullptr}},
        {QStringLiteral("aiitemcontext"), {"contextassignment", "create", "update", nullptr}},
        {QStringLiteral("aiprojectcontext"), {"contextassignment", "create_p", "update_p", nullptr}},
        {QStringLiteral("aiattachments"), {"attachment", "create", "update", "delete"}},
        {QStringLiteral("aiitems"), {"task", "create", "update", "delete"}},
        {QStringLiteral("aiitemsorting"), {"sorting", "create", "create", "delete"}},
        {QStringLiteral("aiitemprogress"), {"progress", "create", "create", "delete"}},
        {QStringLiteral("aiitemdependencies"), {"taskdependencies", "create", "update", "delete"}},
        {QStringLiteral("aikanbanstreams"), {"kanbanstreams", "create", "update", "delete"}},
        {QStringLiteral("aikanbanstreamsorting"), {"kanbanstreamsorting", "create", "create", "delete"}},
        {QStringLiteral("aisyncmembers"), {"member", "create", "update", "delete"}},
        {QStringLiteral("logindetails"), {"logindetails", "create", "update", nullptr}},
    };
    const auto found = scripts.constFind(table);
    if (found == scripts.constEnd())
        return QString();
    const char *name = nullptr;
    if (action == QLatin1String("INSERT"))
        name = found->create;
    else if (action == QLatin1String("UPDATE"))
        name = found->update;
    else if (action == QLatin1String("DELETE"))
        name = found->remove;
    if (!name)
        return QString();
    return QLatin1String(found->folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".php");
}

qint64 XAPrivateCloudSyncController::maxPushedAttachmentLength()
{
    return XATheme::maxAttachmentSizeAllowed() * 3 / 2;
}

void XAPrivateCloudSyncController::schedulePush(int delay)
{
    if (!_pushTimer) {
        _pushTimer = new QTimer(this);
        _pushTimer->setSingleShot(true);
        // The cycle goes on row after row; after an interruption (a
        // failure, the network gone) the next row waits for a new check.
        connect(_pushTimer, &QTimer::timeout, this, [this]() {
            if (_pushNeedsCheck)
                requestPush();
            else
                dispatchProcessNextPushRequest();
        });
    }
    // A pause after a failure is not cut short by new changes.
    if (_pushTimer->isActive() && _pushRetryDelay > 0)
        return;
    _pushTimer->start(delay);
}

bool XAPrivateCloudSyncController::pushScheduled() const
{
    return _pushTimer && _pushTimer->isActive();
}

void XAPrivateCloudSyncController::requestPush()
{
    if (!verifySyncConnection(false))
        return;
    if (_pushCycleChecked) {
        schedulePush(1);
        return;
    }
    // The update check of the cycle first (then the pull it starts): a row
    // changed elsewhere since it was last pulled is merged here before its
    // whole row is sent over the other computer's change. The check runs
    // on a later turn, once for all the changes made meanwhile.
    if (_pushCheckScheduled)
        return;
    _pushCheckScheduled = true;
    QTimer::singleShot(1, this, [this]() {
        _pushCheckScheduled = false;
        checkCloudForUpdates();
    });
}

void XAPrivateCloudSyncController::pushCheckPassed()
{
    _pushCheckRetryDelay = 0;
    _pushNeedsCheck = false;
    // Holds for the changes waiting now and those made while they go; a
    // change made after the queue ran empty waits for a check of its own.
    _pushCycleChecked = pushBacklog() > 0;
    if (_pushCycleChecked)
        schedulePush(1);
}

void XAPrivateCloudSyncController::retryPushCheckLater()
{
    // The poll tries again on its own; without it (stopped for a sign-in's
    // merge) the waiting changes would never go.
    if (autoUpdateActive() || _pushCheckScheduled || !verifySyncConnection(false) || pushBacklog() == 0)
        return;
    _pushCheckRetryDelay = nextRetryDelay(_pushCheckRetryDelay);
    _pushCheckScheduled = true;
    QTimer::singleShot(_pushCheckRetryDelay, this, [this]() {
        _pushCheckScheduled = false;
        if (!_pushCycleChecked)
            checkCloudForUpdates();
    });
}

void XAPrivateCloudSyncController::emitStatusUpdate()
{
    // One report waits at a time: it reads the backlogs when it runs, so
    // changes made meanwhile are in it (a pushed row asked for two reports,
    // each counting the queue).
    if (_statusUpdatePending)
        return;
    _statusUpdatePending = true;
    QTimer::singleShot(1, this, [this]() {
        _statusUpdatePending = false;
        emit cloudSyncStatusUpdate(pullBacklog(), pushBacklog());
    });
}

XAKeptStatement &XAPrivateCloudSyncController::keptStatement(const QString &sql) const
{
    QSharedPointer<XAKeptStatement> &kept = _keptStatements[sql];
    if (!kept)
        kept.reset(new XAKeptStatement);
    return *kept;
}

int XAPrivateCloudSyncController::pushStatementPrepares() const
{
    int prepares = 0;
    for (const QSharedPointer<XAKeptStatement> &kept : _keptStatements)
        prepares += kept->prepareCount();
    return prepares;
}

// A queue row goes only after the service confirmed its change (or its data
// row was found gone), and a delete that is lost only makes the row be sent
// again, which the service stores over the copy it has. So the delete's
// commit does not wait for the disk (XARelaxedFlush): it survives the end of
// the process, the next full commit or checkpoint takes it to the disk, and
// a power cut before that brings the row back.
QSqlQuery *XAPrivateCloudSyncController::runQueueDelete(const QString &sql, const QVariantList &values)
{
    const QSqlDatabase db = database();
    XARelaxedFlush flush(db);
    XAKeptStatement &statement = keptStatement(sql);
    return statement.run(db, sql, values);
}

int XAPrivateCloudSyncController::deleteQueued(const QString &table, const QString &uid, const QString &action,
                                               qint64 upTo)
{
    const bool both = action == QLatin1String("INSERT") || action == QLatin1String("UPDATE");
    const QString sql = both ? QStringLiteral("delete from aisyncdispatch where (action='INSERT' or "
                                              "action='UPDATE') and tablename=? and uid=? and id<=?")
                             : QStringLiteral("delete from aisyncdispatch where action=? and tablename=? and uid=? "
                                              "and id<=?");
    const qint64 bound = upTo > 0 ? upTo : std::numeric_limits<qint64>::max();
    if (QSqlQuery *query =
            runQueueDelete(sql, both ? QVariantList{table, uid, bound} : QVariantList{action, table, uid, bound}))
        return query->numRowsAffected();
    xaDebug() << "push queue delete failed";
    return -1;
}

void XAPrivateCloudSyncController::dispatchProcessNextPushRequest()
{
    xaDebug() << "void XAPrivateCloudSyncController::dispatchProcessNextPushRequest";
    if (_cloudPushActive)
        return;
    // Not while a pull runs (its end lets the push go) or while offline;
    // offline, the cycle's check no longer holds (changes may come meanwhile).
    if (pullBusy())
        return;
    // The connection is read once for the step.
    const StoredConnection connection = storedConnection();
    if (!connection.usable || (_onlineCheck && !_onlineCheck())) {
        _pushCycleChecked = false;
        _pushNeedsCheck = true;
        return;
    }
    _cloudPushActive = true;
    emitStatusUpdate();

    qint64 id = 0;
    QString action, table, uid;
    bool queued = false;
    {
        const QString sql = QStringLiteral("select id, action, tablename, uid from aisyncdispatch order by id asc limit 1");
        XAKeptStatement &head = keptStatement(sql);
        QSqlQuery *query = head.run(database(), sql, {});
        if (!query) {
            xaDebug() << "push queue read failed";
            _cloudPushActive = false;
            return;
        }
        if (query->next()) {
            queued = true;
            id = query->value(0).toLongLong();
            action = query->value(1).toString();
            table = query->value(2).toString();
            uid = query->value(3).toString();
        }
        head.finish();
    }
    if (!queued) {
        xaDebug() << "PROCESS SYNC BACKLOG: EMPTY";
        _cloudPushActive = false;
        _pushRetryDelay = 0;
        // The cycle ends: the next change waits for a check of its own.
        _pushCycleChecked = false;
        // A first-connection merge is pushed: the poll, stopped for the
        // sign-in, starts.
        _mergePushActive = false;
        if (_pendingAutoUpdateInterval == 0 && !autoUpdateActive())
            enableAutoUpdate(10000);
        emitStatusUpdate();
        emit cloudSyncCompleted();
        return;
    }
    xaDebug() << "PROCESS SYNC BACKLOG:" << action << table << uid;

    const QString script = pushScript(table, action);
    if (script.isEmpty()) {
        // No service script for this pair: the row cannot be sent.
        runQueueDelete(QStringLiteral("delete from aisyncdispatch where id=?"), {id});
        _lastFailureText = tr("A change of %1 (%2) has no cloud counterpart and was not sent.").arg(table, action);
        _cloudPushActive = false;
        schedulePush(_pushSpacing);
        return;
    }
    if (!transferRecord(connection, table, uid, action, script))
        _cloudPushActive = false;
}

bool XAPrivateCloudSyncController::transferRecordFromTableToCloud(const QString &table, const QString &uid,
                                                                  const QString &changetype,
                                                                  const QString &restScript)
{
    return transferRecord(storedConnection(), table, uid, changetype, restScript);
}

bool XAPrivateCloudSyncController::transferRecord(const StoredConnection &connection, const QString &table,
                                                  const QString &uid, const QString &changetype,
                                                  const QString &restScript)
{
    if (changetype.isEmpty())
        return false;
    if (changetype == QLatin1String("DELETE")) {
        QVariantMap body;
        body.insert(QStringLiteral("uid"), uid);
        body.insert(QStringLiteral("table"), table);
        _pushSentTable = table;
        _pushSentUid = uid;
        _pushSentRow.clear();
        return postPush(connection, restScript, Json().encode(body, Json::Compact).toUtf8(),
                        XASyncBaseCopy::lastLocalChange(database(), table, uid));
    }
    QString dropReason;
    if ((changetype == QLatin1String("INSERT") || changetype == QLatin1String("UPDATE")) && syncedTables().contains(table)) {
        // The table name comes from the fixed list above; the uid is bound.
        // One statement per table, kept: every pushed row runs it.
        QVariantMap body;
        bool found = false;
        bool tooLarge = false;
        {
            const QString sql = QStringLiteral("select * from ") + table + QStringLiteral(" where uid=?");
            XAKeptStatement &row = keptStatement(sql);
            QSqlQuery *query = row.run(database(), sql, {uid});
            _pushSentRow.clear();
            if (query && query->next()) {
                found = true;
                const QSqlRecord record = query->record();
                for (int i = 0; i < record.count(); ++i) {
                    const QString name = record.fieldName(i);
                    const QVariant value = query->value(i);
                    // As read: the row's base copy once the service has it.
                    if (XASyncBaseCopy::keptColumn(name))
                        _pushSentRow.insert(name, value);
                    if (isDateColumn(name)) {
                        body.insert(name, QVariant(XAHelper::sqlDateToQDateTime(value.toString())));
                    } else if (name == QLatin1String("attachment")) {
                        if (value.toString().size() > maxPushedAttachmentLength()) {
                            tooLarge = true;
                            break;
                        }
                        body.insert(name, value);
                    } else {
                        body.insert(name, value);
                    }
                }
            }
            row.finish();
        }
        if (found && !tooLarge) {
            _pushSentTable = table;
            _pushSentUid = uid;
            const QString changed = XASyncBaseCopy::lastLocalChange(database(), table, uid);
            // The time of each column changed since the service last had
            // the row: the other computers merge by it.
            const std::optional<QVariantMap> base = XASyncBaseCopy::values(database(), table, uid);
            return postPush(connection, restScript, Json().encode(body, Json::Compact).toUtf8(), changed,
                            base ? XASyncBaseCopy::changedColumnTimes(database(), table, uid, _pushSentRow, *base, changed)
                                 : QVariantMap());
        }
        if (tooLarge) {
            QString title = body.value(QStringLiteral("link")).toString();
            if (title.isEmpty())
                title = body.value(QStringLiteral("comment")).toString();
            dropReason = tr("The attachment \"%1\" is larger than the cloud accepts and was not sent.")
                             .arg(title.isEmpty() ? uid : title);
        }
    }
    // The data row is gone (or too large): its queued INSERT and UPDATE rows
    // go; a queued DELETE of it stays to be sent.
    deleteQueued(table, uid, changetype);
    if (!dropReason.isEmpty()) {
        _lastFailureText = dropReason;
        xaDebug() << "push dropped:" << dropReason;
    }
    _cloudPushActive = false;
    schedulePush(_pushSpacing);
    return true;
}

bool XAPrivateCloudSyncController::accessCloud(const QString &restScript, const QString &json)
{
    return postPush(storedConnection(), restScript, json.toUtf8());
}

bool XAPrivateCloudSyncController::postPush(const StoredConnection &connection, const QString &restScript,
                                            const QByteArray &body, const QString &changed,
                                            const QVariantMap &changedColumns)
{
    if (!connection.usable)
        return false;
    // The body holds the row as it is now: every change queued so far.
    {
        const QString sql = QStringLiteral("select max(id) from aisyncdispatch");
        XAKeptStatement &last = keptStatement(sql);
        QSqlQuery *query = last.run(database(), sql, {});
        _pushSentUpTo = query && query->next() ? query->value(0).toLongLong() : 0;
        last.finish();
    }
    // The time of the row's newest change here goes along: the other
    // computers merge by it where both sides changed the same column.
    XACloudRequestFrame::QueryItems items;
    if (!changed.isEmpty())
        items << qMakePair(QStringLiteral("CHANGED"), changed);
    if (!changedColumns.isEmpty())
        items << qMakePair(QStringLiteral("CHANGEDCOLUMNS"), Json().encode(changedColumns, Json::Compact));
    const QUrl url = XACloudRequestFrame::url(connection.ssl, connection.server, restScript, _token,
                                              connection.accessUID, items);
    if (!_pushNetwork) {
        _pushNetwork = new QNetworkAccessManager(this);
        connect(_pushNetwork, &QNetworkAccessManager::sslErrors, this, &XAPrivateCloudSyncController::cloudSslErrors);
        connect(_pushNetwork, &QNetworkAccessManager::finished, this,
                &XAPrivateCloudSyncController::replyAccessCloudRequestFinished);
    }
    xaDebug() << "push to" << XACloudRequestFrame::redacted(url);
    QNetworkReply *reply = _pushNetwork->post(XACloudRequestFrame::request(url), body);
    XACloudRequestFrame::limitReplySize(reply);
    markSession(reply);
    return true;
}

void XAPrivateCloudSyncController::cloudSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // Not ignored: the request ends with a handshake error before anything
    // is sent; the reason is kept for the account page.
    Q_UNUSED(reply)
    QStringList texts;
    for (const QSslError &error : errors)
        texts << error.errorString();
    _lastFailureText = tr("The cloud server's certificate is not trusted: %1").arg(texts.join(QStringLiteral("; ")));
    xaDebug() << "cloud certificate refused:" << texts;
}

int XAPrivateCloudSyncController::nextRetryDelay(int current)
{
    return current <= 0 ? firstRetryDelayMs : qMin(current * 2, maxRetryDelayMs);
}

void XAPrivateCloudSyncController::pushFailed(const QString &reason)
{
    _lastFailureText = reason;
    _cloudPushActive = false;
    // Sent again after the pause, once a new check has passed.
    _pushCycleChecked = false;
    _pushNeedsCheck = true;
    _pushRetryDelay = nextRetryDelay(_pushRetryDelay);
    if (_pushTimer)
        _pushTimer->stop();
    schedulePush(_pushRetryDelay);
}

void XAPrivateCloudSyncController::replyAccessCloudRequestFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    // Sent for a sign-in that has ended: the queue is not this answer's.
    if (stale(reply))
        return;
    if (reply->error() != QNetworkReply::NoError || XACloudRequestFrame::replyTooLarge(reply)) {
        const int code = XACloudRequestFrame::replyTooLarge(reply) ? int(QNetworkReply::OperationCanceledError)
                                                                   : int(reply->error());
        // A certificate reason set by cloudSslErrors is kept.
        const QString reason = XACloudRequestFrame::replyTooLarge(reply) ? XACloudRequestFrame::tooLargeText()
                               : reply->error() == QNetworkReply::SslHandshakeFailedError && !_lastFailureText.isEmpty()
                                   ? _lastFailureText
                                   : XACloudRequestFrame::redacted(reply->errorString());
        xaDebug() << "push failed:" << code << XACloudRequestFrame::redacted(reason);
        pushFailed(reason);
        emit cloudSyncFailed(code);
        return;
    }
    takePushReply(reply->readAll());
}

void XAPrivateCloudSyncController::takePushReply(const QByteArray &body)
{
    const QVariantMap map = Json().rawdecode(body);
    if (!map.value(QStringLiteral("success")).toBool()) {
        const QString reason = map.value(QStringLiteral("errors")).toMap().value(QStringLiteral("reason")).toString();
        xaDebug() << "push refused:" << reason;
        if (reason.startsWith(QLatin1String("Token not valid"), Qt::CaseInsensitive)) {
            // The sign-in ended while changes wait (no check goes out
            // before they are pushed): told as the check tells it, once;
            // the change is sent again after the growing pause.
            pushFailed(tr("The cloud no longer accepts this computer's sign-in (%1). Please log in again.").arg(reason));
            if (!_pushSignInRefused) {
                _pushSignInRefused = true;
                emit cloudSyncFailed(int(QNetworkReply::AuthenticationRequiredError));
                emit cloudSyncUpdateBaseTokenValid(false);
            }
            return;
        }
        pushFailed(reason.isEmpty() ? tr("The cloud refused a change.") : tr("The cloud refused a change: %1").arg(reason));
        return;
    }
    _pushSignInRefused = false;
    const QString action = map.value(QStringLiteral("action")).toString();
    const QString table = map.value(QStringLiteral("table")).toString();
    const QString uid = map.value(QStringLiteral("uid")).toString();
    // What the service now holds is the row's base copy (stored before the
    // queue rows go: a stop in between only sends the row again).
    if (table == _pushSentTable && uid == _pushSentUid) {
        if (action == QLatin1String("DELETE"))
            XASyncBaseCopy::remove(database(), table, uid);
        else if (!_pushSentRow.isEmpty())
            XASyncBaseCopy::storeValues(database(), table, uid, _pushSentRow);
    }
    // The confirmed values are bound; a confirmation of no queued row is
    // no progress and is treated as a refusal. Rows queued while the
    // request travelled stay: the body did not hold their change.
    if (deleteQueued(table, uid, action, _pushSentUpTo) <= 0) {
        pushFailed(tr("The cloud confirmed a change that was not sent."));
        return;
    }
    // A pulled record fetched before this moment is older than the row the
    // service now holds (see keepsLocalChange).
    _confirmedPushes.insert(table + QLatin1Char('\n') + uid, ++_pushConfirmations);
    _lastFailureText.clear();
    _pushRetryDelay = 0;
    _cloudPushActive = false;
    schedulePush(_pushSpacing);
}
