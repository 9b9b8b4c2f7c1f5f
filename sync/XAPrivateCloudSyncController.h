#pragma once
// The private cloud sync controller. It keeps the cloud dispatch queue
// (table aisyncdispatch): every change to be pushed is queued by
// dispatchSyncRequest, and the push cycle sends the queue to the service one
// row at a time over the shared request frame (XACloudRequestFrame:
// verified TLS, 30 s transfer limit).
#include "core/XASyncDispatcher.h"
#include "store/XAKeptStatement.h"
#include "sync/XACloudRequestFrame.h"

#include <QDateTime>
#include <QStringList>

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QMutex>
#include <QNetworkReply>
#include <QObject>
#include <QSqlDatabase>
#include <QSslError>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QNetworkAccessManager;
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
    // The queue rows of one command's many changes with set-based inserts
    // under the mutex, then one push scheduled.
    bool dispatchSyncRequestsOnDatabase(QSqlDatabase db, const QString &changetype, const QString &table,
                                        const QStringList &uids) override;

    // The stored connection: valid when a server and an access uid are set
    // and the token is not "deactivated". server() is the stored host of a
    // valid connection and empty otherwise (no default server: nothing is
    // opened or sent without one); useSSL() its use-SSL flag (on unless
    // stored off). The token is the one read at start or by the last
    // reloadSyncConnection: none of these waits for the keyring.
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
    int sizeOfPushBacklog() const { return pushBacklog(); }

    // Whether requests can be sent: a valid stored connection with a token.
    bool verifySyncConnection(bool showDialog);

    // Why the last request failed (certificate, network, the service's
    // reason, a dropped attachment); empty after a success.
    QString lastFailureText() const { return _lastFailureText; }
    // Pulled values stored cut to their field limits (XAFieldLimits) in this run.
    int pulledValuesCut() const { return _pulledValuesCut; }

    // The pause between two pushed rows (default 200 ms; 0 for benchmarks).
    void setPushSpacing(int ms) { _pushSpacing = ms; }
    int pushSpacing() const { return _pushSpacing; }
    // The pause before the head row is sent again after a refusal or a
    // broken transfer: 200 ms, doubling to 5 minutes; 0 after a success.
    int pushRetryDelay() const { return _pushRetryDelay; }
    bool pushActive() const { return _cloudPushActive; }
    // Whether a push step waits on its timer.
    bool pushScheduled() const;
    static int nextRetryDelay(int current);

    // The service script of a queued (table, action); empty for none.
    static QString pushScript(const QString &table, const QString &action);
    // The tables the cloud exchanges, a fixed list.
    static const QStringList &syncedTables();
    // The longest attachment text that is pushed (1.5 x the allowed size).
    static qint64 maxPushedAttachmentLength();
    // How often the push cycle prepared a statement (for tests).
    int pushStatementPrepares() const;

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
    // The merge pull (XAPrivateCloudSyncControllerMergePull.cpp): asks for
    // the whole update list (no commit points sent) and hands it to the
    // pull. Nothing in the program schedules it.
    void processCloudMergeListPull();
    // One tick of the poll (nothing without a usable connection, while a
    // pull or push runs, or while the online check says offline): a waiting
    // push queue is pushed first; otherwise the update check is sent, and
    // when changes wait, the update list and the quick pull follow.
    virtual void checkCloudForUpdates();
    // Entries of the running pull not yet fetched or answered.
    int pullBacklog() const;
    // A pull stage runs or has work left (check, list, batches, entries).
    bool pullBusy() const;
    // Asked by the poll before it sends anything; none: always online.
    void setOnlineCheck(std::function<bool()> check) { _onlineCheck = std::move(check); }
    // Empties the push queue, then asks for the reload after a sync.
    virtual void clearSyncBacklog();
    // Empty the member list, the joined shared projects (with their tasks)
    // and the stored login. None writes the change log.
    virtual void resetSyncMember();
    virtual void removeSharedProjects();
    virtual void resetLoginDetails();

    // One queue row to the service: true when a request was sent or the row
    // was dropped (its data row gone, its attachment too large).
    bool transferRecordFromTableToCloud(const QString &table, const QString &uid, const QString &changetype,
                                        const QString &restScript);
    // Posts json to the script; false without a usable connection.
    bool accessCloud(const QString &restScript, const QString &json);

    // --- Pulled changes (XAPrivateCloudSyncControllerApply.cpp) -----------
    // Writes one pulled record: updated when its uid exists in the table,
    // inserted otherwise. Only the synced tables (an unknown table fails
    // the record); column names are the table's own (a key naming no column
    // here, a newer peer's column, is left out, logged); values and the uid
    // bound; an empty value of a date, repeat, super_uid
    // or deleted_flag column is NULL, other empty values ''. The columns "id"
    // and "userdbname" are never written (a key names a column in any case,
    // or after the table's name and a dot), "uid" only from the key "uid";
    // "repeatpattern" of a task goes to "repeat"; an attachment's text is
    // percent-decoded. A member row with
    // deleted_flag 1 first removes the joined shared project it names (its
    // tasks, their attachments and context links). No change-log or push
    // queue row is written, but for a row folded with one kept here
    // (foldPulledRow, followPulledTrash). False when nothing was written.
    bool applyPulledRecord(const QString &table, QVariantMap record);
    // Deletes the row of a synced table with the uid; false on failure.
    bool applyPulledDelete(const QString &table, const QString &uid);
    // A pulled change refused for its own content (a constraint it breaks,
    // a table unknown here) fails its pull and holds the commit points; the
    // next pulls try it again. Once it has failed in this many pulls it is
    // set aside: the commit points pass it, lastFailureText names it (table,
    // uid, reason) and cloudSyncFailed(pulledChangeSetAsideCode) is emitted,
    // once. The count is kept in memory: after a restart the change has
    // these tries again. Failures of the file (busy, full, read-only) are
    // not counted: they hold the commit points until they pass.
    static constexpr int pulledChangeTries = 3;
    static constexpr int pulledChangeSetAsideCode = int(QNetworkReply::UnknownContentError);
    // The pulls a refused change failed in (0: none counted), and whether
    // it was set aside; both forgotten once it is written or passed.
    int pulledChangeFailures(const QString &table, const QString &uid) const;
    bool pulledChangeSetAside(const QString &table, const QString &uid) const;
    bool uidExistsInTable(QString uid, QString table);
    static QString escapeString(QString text);
    // Pulled entries waiting to be applied (all four queues).
    int applyBacklog() const;
    // Offers an update id as the new pull commit point: written only when
    // larger than the stored one, while no entry of its kind waits to be
    // applied, and while no pulled change of this run failed.
    void storeLastSyncId(int lid);
    void storeLastAttachmentSyncId(int lid);
    // The largest update ids listed by the running pull (0 before any).
    void setHighestSyncIds(int syncId, int attachmentSyncId)
    {
        _highestSyncId = syncId;
        _highestAttachmentSyncId = attachmentSyncId;
    }
    // A pulled change of this run was not written (cleared by restartSync).
    bool pullFailed() const { return _pullFailed; }
    // Whether a pulled record of the row, fetched when pushConfirmations()
    // stood at fetchedAt, leaves the local row as it is: the service
    // confirmed a push of the row after the fetch went out (the record is
    // older than what the service holds), or the row was deleted here and
    // the delete waits to be pushed. A record of a row with other changes
    // waiting is merged with them column by column (XACloudRowMerge).
    bool keepsLocalChange(const QString &table, const QString &uid, quint64 fetchedAt);
    // Pushed changes the service confirmed so far (a running count).
    quint64 pushConfirmations() const { return _pushConfirmations; }
    // The lines of the last notice of changes lost where both sides
    // changed the same column (empty: none told yet).
    QStringList mergeLossesTold() const { return _mergeLossesTold; }
    // Whether the push may go: the update check of its cycle passed (and
    // the pull it started was applied) since the queue last ran empty.
    bool pushCycleChecked() const { return _pushCycleChecked; }

public slots:
    // Asks the service for the list of changes since the commit points.
    void processCloudUpdateList();
    // Groups a quick update list by owner database and table (own changes
    // skipped, each uid once) and sends the first batch.
    void dispatchProcessNextQuickPullUpdate();
    void dispatchProcessNextQuickPullRequest();
    // The sequential pull (XAPrivateCloudSyncControllerSequential.cpp): one
    // entry of the list at a time, from the front: skipped (no table or
    // uid, or made here), deleted locally (the two sort tables), or fetched
    // with its own "readupdate.php" request and handed to the apply. A
    // failed fetch ends the cycle without a commit; the next update list
    // names the entry again.
    void dispatchProcessNextPullRequest();

    // The entry slots of the pulls: each queues one delete or record (a
    // record needs three keys and a uid) and applies it on a later turn of
    // the event loop, in the order queued (up to 100 records a turn in one
    // transaction, each under its own savepoint). Then the update id of the
    // pull is offered for commit.
    void postProcessDeleteForTableOnMainThread(QString ownerdbname, QString table, QString uid,
                                               bool quickProcess = true, QString version = QStringLiteral("1.0"));
    void processInsertOrUpdateForTableOnMainThread(QString ownerdbname, QString table, QVariantMap recordmap,
                                                   bool quickProcess = true,
                                                   QString version = QStringLiteral("1.0"));

    // Pushes the oldest queue row. Without a cloud account nothing is sent
    // and the queue is left as it is.
    void dispatchProcessNextPushRequest();

    // --- Invitations (XAPrivateCloudSyncControllerInvitations.cpp) --------
    // Asks for the invitations of the account (every call sends a request);
    // a successful list arrives as invitationListUpdated.
    void checkForInvitations();
    // Answer one invitation (ACTION=PROCESS); invitationListChanged follows
    // the service's reply, whatever it says.
    void acceptInvitation(QString aisyncmembers_uid, QString targetdbname);
    void declineInvitation(QString aisyncmembers_uid, QString targetdbname);
    void removeInvitation(QString aisyncmembers_uid, QString targetdbname);

private slots:
    void _postProcessQuickDeleteForTable();
    void _postProcessSequentialDeleteForTable();
    void _processQuickInsertOrUpdateForTable();
    void _processSequentialInsertOrUpdateForTable();
    void replyAccessCloudRequestFinished(QNetworkReply *reply);
    void cloudSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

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
    // The body of an invitation list reply whose "success" is true.
    void invitationListUpdated(QByteArray json);
    // An invitation answer was replied to.
    void invitationListChanged();
    // Pulled records were merged with local changes not yet pushed, and
    // the merged rows are in the file (the push follows).
    void pulledRowsMerged(int rows);
    // Both sides had changed the same columns: the lines told the user.
    void mergeLossesFound(const QStringList &lines);
    // A pull moved tasks added here into the trash after their parent, or
    // dropped changes made here that could not be sent (a shared list
    // withdrawn meanwhile): the lines told the user, once per pull.
    void pullNotesFound(const QStringList &lines);

protected:
    // Takes a token read from the secret store (generation: the read it
    // answers; older reads are ignored).
    void takeToken(const QString &token, quint64 generation);
    void readTokenLater();
    void schedulePush(int delay);
    // Starts pushing the queue: at once when this cycle's update check has
    // passed, else after it (and after the pull it starts), so that a row
    // changed elsewhere is merged here before its whole row is sent.
    void requestPush();
    // The cycle's check passed with nothing to pull, or its pull was
    // applied: the push may go.
    void pushCheckPassed();
    // The check could not be made while changes wait and no poll runs:
    // it is tried again after the growing pause.
    void retryPushCheckLater();
    // The end of a pull: joined shared projects whose membership was
    // withdrawn are removed (whatever order the pull applied the rows in),
    // and the changes lost to a merge are told once.
    void finishPull();
    void sweepWithdrawnShares();
    void tellMergeLosses();
    // schedulePush(1) on the controller's thread, from whichever thread wrote.
    void schedulePushFromAnyThread();
    void emitStatusUpdate();
    // Ends a push attempt that failed: the reason kept, the head row sent
    // again after the growing retry delay.
    void pushFailed(const QString &reason);
    // Deletes queued INSERT and UPDATE rows of (table, uid), or the rows of
    // one other action, up to the queue id upTo (0: all); values bound. The
    // rows deleted, -1 on failure.
    int deleteQueued(const QString &table, const QString &uid, const QString &action, qint64 upTo = 0);
    // The stored connection in one settings read: usable when
    // verifySyncConnection holds, with the host, access uid and scheme.
    struct StoredConnection
    {
        bool usable = false;
        bool ssl = true;
        QString server;
        QString accessUID;
    };
    StoredConnection storedConnection() const;
    // One push step's row to the service over the connection read once for
    // the step (transferRecordFromTableToCloud, accessCloud).
    bool transferRecord(const StoredConnection &connection, const QString &table, const QString &uid,
                        const QString &changetype, const QString &restScript);
    // changed: the time of the row's newest local change (empty: none); changedColumns: the time of
    // each column that differs from the row's base copy (a JSON object).
    bool postPush(const StoredConnection &connection, const QString &restScript, const QByteArray &body,
                  const QString &changed = QString(), const QVariantMap &changedColumns = {});
    // The push cycle's statements (queue head, a table's row, queue deletes
    // and count), kept prepared on the controller's connection, one per
    // text: every pushed row runs them.
    XAKeptStatement &keptStatement(const QString &sql) const;
    // Runs a delete of push queue rows (see the push file); the query, or
    // null when it failed.
    QSqlQuery *runQueueDelete(const QString &sql, const QVariantList &values);
    // --- The pull cycle (XAPrivateCloudSyncControllerPull.cpp) -------------
    XACloudRequestFrame::QueryItems updateQueryItems() const;
    QNetworkReply *postPull(const QString &script, const XACloudRequestFrame::QueryItems &items,
                            const QByteArray &body);
    // A network or certificate failure of a pull request: reason kept,
    // cloudSyncFailed emitted; false when the reply has no error.
    bool pullReplyFailed(QNetworkReply *reply);
    void replyCheckCloudForUpdatesRequestFinished(QNetworkReply *reply);
    void replyProcessCloudUpdateListRequestFinished(QNetworkReply *reply);
    // The reply steps without the network: each handler above and below
    // checks its reply for a transfer failure and hands the body to its
    // take...Reply, which reads it and queues what it names (the fuzz
    // target bench/fuzz/fuzz_cloudpull calls them directly).
    void takeUpdateCheckReply(const QByteArray &body);
    void takeUpdateListReply(const QByteArray &body);
    void takeMergeListReply(const QByteArray &body);
    void takeQuickPullRecordReply(const QByteArray &body, const QString &userdbname, const QString &key);
    void takePullRecordReply(const QByteArray &body, const QString &table, const QString &uid,
                             const QString &userdbname);
    void takePushReply(const QByteArray &body);
    void takeInvitationListReply(const QByteArray &body);
    // Groups the quick update list into _processQuickPullList (the first
    // half of dispatchProcessNextQuickPullUpdate).
    void groupQuickUpdateList();
    // Why a reply was not a success: the service's reason (errors.reason),
    // or, for a body read as no object because it names a field twice
    // (Json::rawdecode), that.
    static QString refusalReason(const QVariantMap &map, const QByteArray &body);
    void setCommitPointForSyncId();
    // The update check or list was refused or unreadable: the reason is
    // kept for the account page and cloudSyncFailed(code) emitted; it is
    // taken back once a check passes (checkPassed), unless another failure
    // has been told since.
    void checkRefused(const QString &text, int code);
    void checkPassed();
    QString _checkFailureText;
    // The older protocol's list: every entry fetched on its own; once all
    // are done, both commit points move to the list's last ids.
    void startSequentialPull(const QVariantList &list);
    bool processCloudQuickPullRecord(const QString &userdbname, const QString &table, const QStringList &uids);
    void replyprocessCloudQuickPullRecordRequestFinished(QNetworkReply *reply, const QString &userdbname,
                                                         const QString &key);
    void finalizeProcessNextQuickPullRequest();
    bool processCloudPullRecord(const QString &table, const QString &uid, const QString &userdbname = QString());
    void replyprocessCloudPullRecordRequestFinished(QNetworkReply *reply, const QString &table, const QString &uid,
                                                    const QString &userdbname, quint64 cycle);
    // An entry of the sequential pull is done: it leaves the list in flight
    // and offers its id for commit (attachments excepted); then the next
    // entry follows. A call naming no entry in flight changes nothing.
    void finalizeProcessOngoing(const QString &actiontable, const QString &processedUID);
    void finalizeProcessNextPullRequest();
    // After an entry left the list: the next one, or the end of the pull.
    void continueSequentialPull(const QString &actiontable);
    // The views reload once no pull work is left.
    void triggerReloadAfterSyncOnMainThread();
    void _reloadAfterSync();
    // Ends a failed pull cycle: lists emptied, flags cleared, no commit
    // until the next update list.
    void endPullCycle();
    void abortPullReplies();
    // The sign-in changed (log-out, another account, a new token): the
    // running push and pull end, the flags and the failure of that sign-in
    // are cleared, and answers still on their way are dropped when they
    // come (stale), whatever they say.
    void endSession();
    void markSession(QNetworkReply *reply) const;
    bool stale(QNetworkReply *reply) const;

    void _postProcessDeleteForTable(bool quickProcess = true);
    void _processInsertOrUpdateForTable(bool quickProcess = true);
    void scheduleApply(bool quickProcess);
    // The commit step after an applied (or failed) pulled entry.
    void afterApply(bool applied, bool quickProcess, const QString &version, const QString &table,
                    const QString &uid, bool isDelete);
    // Removes a joined shared project with its tasks' attachments, context
    // links and tasks; a project without a share key is left alone.
    bool removeJoinedProject(const QString &projectUid, QString *error);
    // What one batch of pulled records shares: which uids exist already and
    // the table columns the record keys name.
    struct PulledBatch;
    // Writes one pulled record; with a batch, under the batch's transaction
    // only, else under a savepoint of its own. A record refused for its own
    // content leaves the reason in refusal (empty otherwise).
    // With merge, a row that exists here is merged with its local changes
    // not yet pushed (its base copy becomes the pulled values, and its
    // queued push goes when nothing of the local changes is left).
    struct MergeLoss
    {
        QString table;
        QString uid;
        QString title;
        QString column;
        QString kept;
        QString lost;
        bool localKept = false;
    };
    bool writePulledRecord(const QString &table, QVariantMap record, PulledBatch *batch, QString *refusal,
                           bool merge = false, QList<MergeLoss> *losses = nullptr, bool *merged = nullptr);
    // --- One row for one thing (XAPrivateCloudSyncControllerFold.cpp) ------
    // Before a pulled row that is new here is written (names and values as
    // they will be written): a row here standing for the same thing under
    // another uid is folded into one. A link of the same task to the same
    // context, an occurrence of a repeating task stored on both computers
    // (their columns merged), a task's place in a hand-sorted level that
    // both computers reordered (the later reorder stands); a task added
    // under a parent that is in the trash here follows it. *skip: the
    // pulled row is not written (its uid is deleted everywhere); *pushBack:
    // the row as written differs from the service's and is queued to be
    // pushed. The rows here that go are deleted through the change log when
    // the service holds them, and without a trace when they were never sent.
    bool foldPulledRow(const QString &table, const QString &uid, QStringList &names, QVariantList &values,
                       bool *skip, bool *pushBack, QList<MergeLoss> *losses, QString *error);
    // After a pulled task was written: where it now stands in the trash,
    // tasks below it added or changed here and not yet sent follow it with
    // its deletion time (told once); where it left the trash (trashedAt: its
    // deletion time before the write), those that went there with it come
    // back.
    bool followPulledTrash(const QString &uid, bool wasTrashed, const QVariant &trashedAt, QString *error);
    // The lines of the pull's notice of tasks moved to the trash with their
    // parent and of changes that could not be sent; told by finishPull.
    QStringList _pullNotes;
    void tellPullNotes();
    // The last fold removed rows here.
    bool _foldRemoved = false;
    bool deletePulled(const QString &table, const QString &uid, QString *refusal);
    // Applies the entries in one transaction; false (all undone) when a
    // record failed and eachUnderSavepoint is off. refusals: each record's
    // refusal reason, or empty.
    bool applyPulledBatch(const QList<QVariantList> &entries, const QList<bool> &merges, bool quickProcess,
                          bool eachUnderSavepoint, QList<bool> *results, QStringList *refusals, int *merged);
    // The refused changes (XAPrivateCloudSyncControllerApply.cpp): counts a
    // refusal in the running pull; true when the change is set aside (now
    // or earlier) and no longer holds the commit points.
    bool setsAsideRefusedChange(const QString &table, const QString &uid, const QString &reason);
    void forgetRefusedChange(const QString &table, const QString &uid);
    // A new update list: the next pull is counted; changes passed since
    // they failed, or not failing for a while, are forgotten.
    void startCountingPull();
    static int committedIdFor(const QString &table);
    struct RefusedChange
    {
        int pulls = 0;
        quint64 lastPull = 0;
        // The commit point (of the change's kind) when it last failed.
        int commitPoint = 0;
        bool setAside = false;
        QString reason;
    };
    QHash<QString, RefusedChange> _refusedChanges;
    // Per pushed row ("table\nuid"): the count of confirmations when its
    // last push was confirmed. Kept while pulled records fetched before it
    // may still arrive.
    QHash<QString, quint64> _confirmedPushes;
    quint64 _pushConfirmations = 0;
    // The push cycle (see requestPush).
    bool _pushCycleChecked = false;
    // The cycle was interrupted: the next row waits for a new check.
    bool _pushNeedsCheck = false;
    bool _pushCheckScheduled = false;
    int _pushCheckRetryDelay = 0;
    // The row of the push on its way, as read (its base copy once confirmed).
    QString _pushSentTable;
    QString _pushSentUid;
    QVariantMap _pushSentRow;
    // Per listed row ("table\nuid"): the change time the service gave for
    // its newest change made elsewhere.
    QHash<QString, QString> _remoteChangeTimes;
    // Per listed row: the time of each column's newest change made
    // elsewhere, where the service passed the pushes' column times on.
    QHash<QString, QHash<QString, QString>> _remoteColumnTimes;
    void noteRemoteChangeTime(const QVariantMap &entry);
    QHash<QString, QString> remoteColumnTimes(const QString &table, const QString &uid) const;
    QList<MergeLoss> _mergeLosses;
    QStringList _mergeLossesTold;
    // The count of confirmations when the answer being taken was fetched
    // (none: the record counts as fetched now).
    std::optional<quint64> _answerFetchedAt;
    quint64 _pullNumber = 0;

    QTimer *_autoUpdateTimer = nullptr;
    QNetworkAccessManager *_pushNetwork = nullptr;
    QTimer *_pushTimer = nullptr;
    std::function<bool()> _onlineCheck;
    QString _token;
    quint64 _tokenGeneration = 0;
    QString _lastFailureText;
    int _pulledValuesCut = 0;
    bool _cloudPushActive = false;
    int _pushSpacing = 200;
    int _pushRetryDelay = 0;
    // The last queue id when the request on its way was read: its answer
    // confirms the rows up to it, not changes queued while it travelled.
    qint64 _pushSentUpTo = 0;
    QMutex _dispatchMutex;
    QSqlDatabase _db;
    bool _hasDatabase = false;
    bool _lastDispatchSucceeded = false;
    bool _hasStoredToken = false;
    // Pulled entries: [owner database, table, record map or uid, version].
    QList<QVariantList> _quickSqlBacklog;
    QList<QVariantList> _sqlBacklog;
    QList<QVariantList> _quickSqlDeleteBacklog;
    QList<QVariantList> _sqlDeleteBacklog;
    int _highestSyncId = 0;
    int _highestAttachmentSyncId = 0;
    bool _pullFailed = false;
    // The pull cycle.
    QNetworkAccessManager *_pullNetwork = nullptr;
    bool _cloudUpdateCheckActive = false;
    bool _cloudUpdateListActive = false;
    bool _cloudQuickPullActive = false;
    bool _initialPushTriggered = false;
    QDateTime _updateListRequestTime;
    QVariantList _quickUpdateList;
    QList<QStringList> _processQuickPullList;
    QStringList _quickPullTableBacklog;
    QVariantList _processList;
    QVariantList _processOngoingList;
    bool _cloudPullActive = false;
    // Bumped when a pull cycle ends early or restarts: answers of an older
    // cycle are dropped.
    quint64 _pullCycle = 0;
    // Bumped by endSession: the sign-in a request was sent for.
    quint64 _session = 0;
    // A push was refused for the sign-in (told once until a push passes).
    bool _pushSignInRefused = false;
    QList<QNetworkReply *> _activePullNetworkReplies;
    int _commitSyncId = 0;
    int _commitAttachmentSyncId = 0;
    // Invitations.
    void _processInvitation(const QString &actionType, const QString &aisyncmembers_uid,
                            const QString &targetdbname);
    void replyCheckForInvitationsRequestFinished(QNetworkReply *reply);
    void replyProcessInvitationRequestFinished(QNetworkReply *reply);
    QNetworkAccessManager *_invitationListNetworkManager = nullptr;
    QNetworkAccessManager *_invitationProcessNetworkManager = nullptr;
    // The first-connection merge: 0 once a merge ran (the push cycle then
    // turns the poll back on when the queue runs empty); the merge holds
    // _cloudUpdateListActive until then.
    int _pendingAutoUpdateInterval = -1;
    bool _mergePushActive = false;
    // The merge pull.
    void replyProcessCloudMergeListRequestFinished(QNetworkReply *reply);
    QDateTime _mergeListRequestTime;
    bool _statusUpdatePending = false;
    mutable QHash<QString, QSharedPointer<XAKeptStatement>> _keptStatements;
};
