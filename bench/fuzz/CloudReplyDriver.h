#pragma once
// The private cloud's replies, as a broken or hostile server could send
// them, handed to the reply steps of the pull without a network, and the
// records applied at once. Shared by the fuzz target (fuzz_cloudpull) and
// the replay of its kept inputs (tests/sync/tst_syncfuzzregressions).
//
// The same bytes go, in order, through the update check, the update list
// (quick or sequential), the merge list, each quick batch the list made
// (and one batch of the reply's own table), the record fetch of the first
// entries of the sequential list, the push confirmation and the invitation
// and uptime lists; then every queued record and delete is applied. The
// checks: the steps end with nothing left to apply, and the database keeps
// its schema and every row of the tables the cloud does not own (the push
// queue rows a confirmation names excepted; the base copies of pulled rows
// are the cloud's). Each reply works inside a transaction rolled back after
// it.
#include "store/XADBTransaction.h"
#include "store/XASyncBaseCopy.h"
#include "sync/InvitationModel.h"
#include "sync/UptimeModel.h"
#include "sync/XAPrivateCloudSyncController.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>

class CloudReplyDriver : public XAPrivateCloudSyncController
{
public:
    // Batches and entries answered per reply: a list of thousands is
    // grouped whole, but only its first ones are answered.
    static constexpr int answered = 8;

    void run(const QByteArray &body)
    {
        takeUpdateCheckReply(body);
        takeUpdateListReply(body);
        answerQuickBatches(body);
        answerSequentialEntries(body);
        endPullCycle();
        takeMergeListReply(body);
        answerQuickBatches(body);
        answerSequentialEntries(body);
        // A batch of the reply's own table, whatever the list said.
        _quickPullTableBacklog << QStringLiteral("-reply");
        takeQuickPullRecordReply(body, QString(), QStringLiteral("-reply"));
        drainApply();
        takePushReply(body);
        takeInvitationListReply(body);
        endPullCycle();
        drainApply();
    }

private:
    void answerQuickBatches(const QByteArray &body)
    {
        groupQuickUpdateList();
        for (int i = 0; i < answered && !_processQuickPullList.isEmpty(); ++i) {
            const QStringList batch = _processQuickPullList.takeFirst();
            const QString key = batch.value(0) + QLatin1Char('-') + batch.value(1);
            if (!_quickPullTableBacklog.contains(key))
                _quickPullTableBacklog << key;
            takeQuickPullRecordReply(body, batch.value(0), key);
            drainApply();
        }
    }

    void answerSequentialEntries(const QByteArray &body)
    {
        for (int i = 0; i < answered && !_processList.isEmpty(); ++i) {
            const QVariantMap entry = _processList.takeFirst().toMap();
            _processOngoingList << entry;
            takePullRecordReply(body, entry.value(QStringLiteral("tablename")).toString(),
                                entry.value(QStringLiteral("uid")).toString(),
                                entry.value(QStringLiteral("ownerdbname")).toString());
            drainApply();
        }
    }

    // What the event loop would do with the queued entries.
    void drainApply()
    {
        while (applyBacklog() > 0) {
            _postProcessDeleteForTable(true);
            _postProcessDeleteForTable(false);
            _processInsertOrUpdateForTable(true);
            _processInsertOrUpdateForTable(false);
        }
    }
};

namespace CloudReplyChecks {

inline bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

// The schema's version (SQLite counts every change of it).
inline qlonglong schema(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("pragma main.schema_version")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Ends the single-shot timers the steps asked for (children of the event
// dispatcher): their work is done directly here, and a timer left to the
// next reply would look like memory kept.
inline void dropTimers()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        const QObjectList children = dispatcher->children();
        for (QObject *child : children)
            if (qstrcmp(child->metaObject()->className(), "QSingleShotTimer") == 0)
                delete child;
    }
}

// Counts every write to a table the cloud does not own (deletes of push
// queue rows excepted) in temp.cloud_reply_writes, through temporary
// triggers of the connection.
inline bool install(QSqlDatabase db)
{
    if (!exec(db, QStringLiteral("create temp table if not exists cloud_reply_writes (n integer)"))
        || !exec(db, QStringLiteral("delete from temp.cloud_reply_writes"))
        || !exec(db, QStringLiteral("insert into temp.cloud_reply_writes values (0)")))
        return false;
    // The base copies of the pulled rows are the sync's own (made here, so
    // that a reply changes no schema).
    if (!XASyncBaseCopy::prepareTables(db, XAPrivateCloudSyncController::syncedTables()))
        return false;
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("select name from main.sqlite_master where type='table' and name not like 'sqlite_%'")))
        return false;
    QStringList foreign;
    while (tables.next())
        if (!XAPrivateCloudSyncController::syncedTables().contains(tables.value(0).toString())
            && !XASyncBaseCopy::isBaseCopyTable(tables.value(0).toString()))
            foreign << tables.value(0).toString();
    for (const QString &table : qAsConst(foreign)) {
        QStringList events{QStringLiteral("insert"), QStringLiteral("update")};
        if (table != QLatin1String("aisyncdispatch"))
            events << QStringLiteral("delete");
        for (const QString &event : qAsConst(events))
            if (!exec(db, QStringLiteral("create temp trigger if not exists cloud_reply_%1_%2 after %2 on main.%1 "
                                         "begin update cloud_reply_writes set n=n+1; end")
                              .arg(table, event)))
                return false;
    }
    return true;
}

inline qlonglong writes(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select n from temp.cloud_reply_writes")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Replays one reply (install() done on db); what went wrong, or empty.
inline QString replay(QSqlDatabase db, CloudReplyDriver &driver, UptimeModel &uptime, const QByteArray &body)
{
    {
        // The commit points start from nothing for every reply.
        QSettings settings;
        for (const char *key : {"prefPrivateCloudLastSyncID5", "prefPrivateCloudLastAttachmentSyncID5"})
            if (settings.value(QLatin1String(key), 0).toInt() != 0)
                settings.setValue(QLatin1String(key), 0);
    }
    const qlonglong before = schema(db);
    QString fault;
    {
        XADBTransaction reply(db);
        if (!reply.isActive())
            return QStringLiteral("no transaction");
        // One queued change a push confirmation may name.
        if (!exec(db, QStringLiteral("insert into aisyncdispatch (action, tablename, uid) values ('UPDATE', 'aiitems', 'U1')")))
            return QStringLiteral("no queue row");
        const qlonglong written = writes(db);
        driver.run(body);
        uptime._setupModelFromCloud(body);
        if (writes(db) != written)
            fault = QStringLiteral("wrote to a table the cloud does not own");
        else if (schema(db) != before)
            fault = QStringLiteral("changed the schema");
        else if (driver.applyBacklog() != 0)
            fault = QStringLiteral("left records to apply");
        // Rolled back when it goes.
    }
    if (fault.isEmpty() && XADBTransaction::depthForConnection(db.connectionName()) != 0)
        fault = QStringLiteral("left a transaction open");
    // The timers and queued calls the steps asked for.
    dropTimers();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fault;
}

} // namespace CloudReplyChecks
