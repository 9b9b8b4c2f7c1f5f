/*
 * Queues local changes in the table aisyncdispatch, asks for their push, and runs the timer that
 * polls the cloud. A single change goes through dispatchSyncRequestOnDatabase and a list of uids
 * through dispatchSyncRequestsOnDatabase; both write under the dispatch mutex and record the
 * outcome in the same flag. A push is asked for only when the write succeeded and
 * verifySyncConnection holds; otherwise the written rows just stay queued.
 */
#include "sync/XAPrivateCloudSyncController.h"

#include "core/XADebug.h"
#include "store/XADBHelper.h"
#include "store/XADBStatementCache.h"

#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

XAPrivateCloudSyncController::XAPrivateCloudSyncController(QObject *parent)
    : QObject(parent)
{
    // The token arrives from the event loop; nothing waits for the keyring.
    readTokenLater();
}

XAPrivateCloudSyncController::~XAPrivateCloudSyncController() = default;

void XAPrivateCloudSyncController::setDatabase(QSqlDatabase db)
{
    _db = db;
    _hasDatabase = db.isValid();
    // The kept statements were prepared on the previous connection and must not run against it
    // after the switch.
    _keptStatements.clear();
}

QSqlDatabase XAPrivateCloudSyncController::database() const
{
    if (_hasDatabase)
        return _db;
    // The false keeps Qt from opening the connection here, so the result may be closed or invalid.
    return QSqlDatabase::database(QStringLiteral("MASTER"), false);
}

void XAPrivateCloudSyncController::dispatchSyncRequest(QString changetype, QString table, QString uid)
{
    dispatchSyncRequestOnDatabase(database(), changetype, table, uid);
}

void XAPrivateCloudSyncController::dispatchSyncRequestOnDatabase(QSqlDatabase db, QString changetype, QString table,
                                                                 QString uid)
{
    xaDebug() << "void XAPrivateCloudSyncController::dispatchSyncRequest" << changetype << table << uid;
    {
        QMutexLocker locker(&_dispatchMutex);
        // Cleared before the table check, so that a refused table does not leave the success of an
        // earlier call standing.
        _lastDispatchSucceeded = false;
        if (!XADBHelper::isKnownTable(table)) {
            xaDebug() << "dispatch refused: unknown table" << table;
            return;
        }
        XADBStatement statement(db.isValid() ? db : database(),
                                QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values (?, ?, ?)"));
        _lastDispatchSucceeded = statement.exec({changetype, table, uid});
        if (!_lastDispatchSucceeded)
            xaDebug() << "dispatch insert failed:" << statement.query().lastError().text();
    }
    // The mutex is released by now: on the controller's thread requestPush runs directly, and
    // QMutex is not recursive.
    if (_lastDispatchSucceeded && verifySyncConnection(false))
        schedulePushFromAnyThread();
}

void XAPrivateCloudSyncController::schedulePushFromAnyThread()
{
    // A queue row written on a worker's connection: the push timer is the
    // controller's own thread's.
    if (QThread::currentThread() == thread())
        requestPush();
    else
        QMetaObject::invokeMethod(this, [this]() { requestPush(); }, Qt::QueuedConnection);
}

bool XAPrivateCloudSyncController::dispatchSyncRequestsOnDatabase(QSqlDatabase db, const QString &changetype,
                                                                  const QString &table, const QStringList &uids)
{
    xaDebug() << "XAPrivateCloudSyncController::dispatchSyncRequestsOnDatabase" << changetype << table << uids.size();
    // Returns before the flag is touched, so lastDispatchSucceeded still tells of the call before.
    if (uids.isEmpty())
        return true;
    {
        QMutexLocker locker(&_dispatchMutex);
        _lastDispatchSucceeded = false;
        if (!XADBHelper::isKnownTable(table)) {
            xaDebug() << "dispatch refused: unknown table" << table;
            return false;
        }
        _lastDispatchSucceeded = XADBHelper::insertDispatchRows(db.isValid() ? db : database(), changetype, table, uids);
    }
    const bool written = _lastDispatchSucceeded;
    if (written && verifySyncConnection(false))
        schedulePushFromAnyThread();
    return written;
}

bool XAPrivateCloudSyncController::lastDispatchSucceeded() const
{
    return _lastDispatchSucceeded;
}

// False until a token has arrived, so changes queued before then start no push of their own.
// showDialog has no effect.
bool XAPrivateCloudSyncController::verifySyncConnection(bool showDialog)
{
    Q_UNUSED(showDialog)
    return !_token.isEmpty() && hasValidStoredConnection();
}

void XAPrivateCloudSyncController::enableAutoUpdate(int checkFrequency)
{
    // Created and connected once; connecting again on each call would run several checks per tick.
    if (!_autoUpdateTimer) {
        _autoUpdateTimer = new QTimer(this);
        _autoUpdateTimer->setObjectName(QStringLiteral("cloudAutoUpdateTimer"));
        connect(_autoUpdateTimer, &QTimer::timeout, this, &XAPrivateCloudSyncController::checkCloudForUpdates);
    }
    // In milliseconds: 60000 polls once a minute. A running timer takes the new interval even when
    // the connection is not usable.
    _autoUpdateTimer->setInterval(checkFrequency);
    if (verifySyncConnection(false))
        _autoUpdateTimer->start();
}

void XAPrivateCloudSyncController::disableAutoUpdate()
{
    if (_autoUpdateTimer)
        _autoUpdateTimer->stop();
}

bool XAPrivateCloudSyncController::autoUpdateActive() const
{
    return _autoUpdateTimer && _autoUpdateTimer->isActive();
}
