#pragma once
// The private cloud sync controller. For now it keeps the cloud dispatch
// queue (table aisyncdispatch): every change to be pushed is queued by
// dispatchSyncRequest. Pushing and pulling arrive with the cloud account.
#include "core/XASyncDispatcher.h"

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QTimer;

class XAPrivateCloudSyncController : public QObject, public XASyncDispatcher
{
    Q_OBJECT
public:
    explicit XAPrivateCloudSyncController(QObject *parent = nullptr);
    ~XAPrivateCloudSyncController() override;

    // The connection the queue rows go to. Without one, the connection named
    // "MASTER" is fetched by name at each call (it may be reopened meanwhile).
    void setDatabase(QSqlDatabase db);
    QSqlDatabase database() const;

    // Queues one change (bound insert into aisyncdispatch under the mutex);
    // then, when the cloud connection is usable, schedules the next push.
    // A table outside the program's fixed table list is refused.
    void dispatchSyncRequest(QString changetype, QString table, QString uid) override;
    // The same on the writer's connection (an invalid db: the controller's own).
    void dispatchSyncRequestOnDatabase(QSqlDatabase db, QString changetype, QString table, QString uid) override;
    // Whether the last dispatchSyncRequest wrote its queue row.
    bool lastDispatchSucceeded() const override;

    // The stored connection: valid when a server and an access uid are set
    // and the token is not "deactivated". server() is the stored host of a
    // valid connection and empty otherwise (no default server: nothing is
    // opened or sent without one); useSSL() its use-SSL flag.
    bool hasValidStoredConnection() const;
    // Signed in: a server and an access uid stored and a token found by the
    // last reloadSyncConnection (the keyring is not asked again here).
    bool isLoggedIn() const;
    QString server() const;
    bool useSSL() const;
    // Ends the running requests and asks for a new status.
    void restartSync();
    // The next pull starts from the beginning (tasks, attachments).
    void resetLastSyncId();
    void resetLastAttachmentSyncId();
    // Rows waiting in the push queue.
    int pushBacklog() const;

    // Whether a cloud account is configured and reachable. No cloud account
    // can be configured yet, so this is false.
    bool verifySyncConnection(bool showDialog);

    // The poll for remote changes: started with the interval only when the
    // connection is verified; stopped by disableAutoUpdate.
    void enableAutoUpdate(int checkFrequency);
    void disableAutoUpdate();
    bool autoUpdateActive() const;

    // --- The stored sign-in (XAPrivateCloudSyncControllerSession.cpp) ------
    // Forgets what was cached of the sign-in and reads it again (emitting
    // cloudSyncConnectionStatusChanged when the stored token came or went);
    // whether the connection is usable.
    virtual bool reloadSyncConnection();
    // Queues an insert of every row of the synced tables, then pushes.
    virtual void processCloudMergeList();
    // One check for remote changes now (nothing without a usable connection).
    virtual void checkCloudForUpdates();
    // Empties the push queue, then asks for the reload after a sync.
    virtual void clearSyncBacklog();
    // Empty the member list, the joined shared projects (with their tasks)
    // and the stored login. None writes the change log.
    virtual void resetSyncMember();
    virtual void removeSharedProjects();
    virtual void resetLoginDetails();

public slots:
    // Pushes the oldest queue row. Without a cloud account nothing is sent
    // and the queue is left as it is.
    void dispatchProcessNextPushRequest();

signals:
    // Pulled changes were applied; a sync run failed with a code.
    void reloadAfterSyncCompleted();
    void cloudSyncFailed(int errorCode);
    // Progress of a sync run, shown by the work area's cloud pages.
    void cloudSyncStarted();
    void cloudSyncCompleted();
    void cloudSyncConnectionStatusChanged();
    void cloudSyncStatusUpdate(int pullBacklog, int pushBacklog);
    void cloudSyncUpdateCheckStarted();
    void cloudSyncUpdateCheckCompleted();
    void cloudSyncUpdateListStarted();
    void cloudSyncUpdateListCompleted();
    void cloudSyncUpdateBaseTokenValid(bool valid);

protected:
    QTimer *_autoUpdateTimer = nullptr;
    QMutex _dispatchMutex;
    QSqlDatabase _db;
    bool _hasDatabase = false;
    bool _lastDispatchSucceeded = false;
    bool _hasStoredToken = false;
};
