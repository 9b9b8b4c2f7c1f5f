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
#include "store/XADBStatementCache.h"
#include "sync/XACloudRequestFrame.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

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
        connect(_pushTimer, &QTimer::timeout, this, &XAPrivateCloudSyncController::dispatchProcessNextPushRequest);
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

namespace {
// Runs a delete of push queue rows. A queue row goes only after the service
// confirmed its change (or its data row was found gone), and a delete that
// is lost only makes the row be sent again, which the service stores over
// the copy it has. So in WAL mode this one commit does not wait for the
// disk (synchronous NORMAL): it survives the end of the process, the next
// full commit or checkpoint takes it to the disk, and a power cut before
// that brings the row back. Other journal modes keep their setting.
bool runQueueDelete(QSqlDatabase db, XADBStatement &statement, const QVariantList &values)
{
    int restore = -1;
    {
        XADBStatement journal(db, QStringLiteral("pragma journal_mode"), XADBStatement::Keep::OnConnection);
        XADBStatement level(db, QStringLiteral("pragma synchronous"), XADBStatement::Keep::OnConnection);
        if (journal.exec({}) && journal.query().next()
            && journal.query().value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0
            && level.exec({}) && level.query().next() && level.query().value(0).toInt() > 1) {
            restore = level.query().value(0).toInt();
        }
    }
    if (restore > 1) {
        XADBStatement relax(db, QStringLiteral("pragma synchronous = NORMAL"), XADBStatement::Keep::OnConnection);
        if (!relax.exec({}))
            restore = -1;
    }
    const bool ok = statement.exec(values);
    if (restore > 1) {
        // FULL (2) or EXTRA (3), as it was.
        XADBStatement back(db,
                           restore == 3 ? QStringLiteral("pragma synchronous = EXTRA")
                                        : QStringLiteral("pragma synchronous = FULL"),
                           XADBStatement::Keep::OnConnection);
        back.exec({});
    }
    return ok;
}
} // namespace

int XAPrivateCloudSyncController::deleteQueued(const QString &table, const QString &uid, const QString &action)
{
    QSqlDatabase db = database();
    const bool both = action == QLatin1String("INSERT") || action == QLatin1String("UPDATE");
    XADBStatement statement(db,
                            both ? QStringLiteral("delete from aisyncdispatch where (action='INSERT' or "
                                                  "action='UPDATE') and tablename=? and uid=?")
                                 : QStringLiteral("delete from aisyncdispatch where action=? and tablename=? and uid=?"),
                            XADBStatement::Keep::OnConnection);
    if (runQueueDelete(db, statement, both ? QVariantList{table, uid} : QVariantList{action, table, uid}))
        return statement.query().numRowsAffected();
    xaDebug() << "push queue delete failed:" << statement.query().lastError().text();
    return -1;
}

void XAPrivateCloudSyncController::dispatchProcessNextPushRequest()
{
    xaDebug() << "void XAPrivateCloudSyncController::dispatchProcessNextPushRequest";
    if (_cloudPushActive)
        return;
    // The connection is read once for the step.
    const StoredConnection connection = storedConnection();
    if (!connection.usable)
        return;
    _cloudPushActive = true;
    emitStatusUpdate();

    QSqlDatabase db = database();
    qint64 id = 0;
    QString action, table, uid;
    bool queued = false;
    {
        XADBStatement head(db, QStringLiteral("select id, action, tablename, uid from aisyncdispatch order by id asc limit 1"),
                           XADBStatement::Keep::OnConnection);
        if (!head.exec({})) {
            xaDebug() << "push queue read failed:" << head.query().lastError().text();
            _cloudPushActive = false;
            return;
        }
        if (head.query().next()) {
            queued = true;
            id = head.query().value(0).toLongLong();
            action = head.query().value(1).toString();
            table = head.query().value(2).toString();
            uid = head.query().value(3).toString();
        }
    }
    if (!queued) {
        xaDebug() << "PROCESS SYNC BACKLOG: EMPTY";
        _cloudPushActive = false;
        _pushRetryDelay = 0;
        // A first-connection merge is pushed: the pull cycle may run again
        // and the poll, stopped for the sign-in, starts.
        if (_mergePushActive) {
            _mergePushActive = false;
            _cloudUpdateListActive = false;
        }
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
        XADBStatement drop(db, QStringLiteral("delete from aisyncdispatch where id=?"), XADBStatement::Keep::OnConnection);
        runQueueDelete(db, drop, {id});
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
        return postPush(connection, restScript, Json().encode(body, Json::Compact).toUtf8());
    }
    QString dropReason;
    if ((changetype == QLatin1String("INSERT") || changetype == QLatin1String("UPDATE")) && syncedTables().contains(table)) {
        // The table name comes from the fixed list above; the uid is bound.
        // One statement per table, kept: every pushed row runs it.
        QVariantMap body;
        bool found = false;
        bool tooLarge = false;
        {
            XADBStatement row(database(), QStringLiteral("select * from ") + table + QStringLiteral(" where uid=?"),
                              XADBStatement::Keep::OnConnection);
            row.query().setForwardOnly(true);
            if (row.exec({uid}) && row.query().next()) {
                found = true;
                const QSqlRecord record = row.query().record();
                for (int i = 0; i < record.count(); ++i) {
                    const QString name = record.fieldName(i);
                    const QVariant value = row.query().value(i);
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
        }
        if (found && !tooLarge)
            return postPush(connection, restScript, Json().encode(body, Json::Compact).toUtf8());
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
                                            const QByteArray &body)
{
    if (!connection.usable)
        return false;
    const QUrl url = XACloudRequestFrame::url(connection.ssl, connection.server, restScript, _token,
                                              connection.accessUID);
    if (!_pushNetwork) {
        _pushNetwork = new QNetworkAccessManager(this);
        connect(_pushNetwork, &QNetworkAccessManager::sslErrors, this, &XAPrivateCloudSyncController::cloudSslErrors);
        connect(_pushNetwork, &QNetworkAccessManager::finished, this,
                &XAPrivateCloudSyncController::replyAccessCloudRequestFinished);
    }
    xaDebug() << "push to" << XACloudRequestFrame::redacted(url);
    _pushNetwork->post(XACloudRequestFrame::request(url), body);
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
    if (reply->error() != QNetworkReply::NoError) {
        const int code = int(reply->error());
        // A certificate reason set by cloudSslErrors is kept.
        const QString reason = reply->error() == QNetworkReply::SslHandshakeFailedError && !_lastFailureText.isEmpty()
                                   ? _lastFailureText
                                   : reply->errorString();
        xaDebug() << "push failed:" << code << XACloudRequestFrame::redacted(reason);
        pushFailed(reason);
        emit cloudSyncFailed(code);
        return;
    }
    const QVariantMap map = Json().rawdecode(reply->readAll());
    if (!map.value(QStringLiteral("success")).toBool()) {
        const QString reason = map.value(QStringLiteral("errors")).toMap().value(QStringLiteral("reason")).toString();
        xaDebug() << "push refused:" << reason;
        pushFailed(reason.isEmpty() ? tr("The cloud refused a change.") : tr("The cloud refused a change: %1").arg(reason));
        return;
    }
    const QString action = map.value(QStringLiteral("action")).toString();
    const QString table = map.value(QStringLiteral("table")).toString();
    const QString uid = map.value(QStringLiteral("uid")).toString();
    // The confirmed values are bound; a confirmation of no queued row is
    // no progress and is treated as a refusal.
    if (deleteQueued(table, uid, action) <= 0) {
        pushFailed(tr("The cloud confirmed a change that was not sent."));
        return;
    }
    _lastFailureText.clear();
    _pushRetryDelay = 0;
    _cloudPushActive = false;
    schedulePush(_pushSpacing);
}
