#pragma once
// The cloud dispatch queue as the data store and the models see it: every
// change-log row is handed to it when a dispatcher is attached. The private
// cloud sync controller (sync/) implements it; tests record with their own.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class XASyncDispatcher
{
public:
    virtual ~XASyncDispatcher() = default;
    // Queues one change for the cloud.
    virtual void dispatchSyncRequest(QString changetype, QString table, QString uid) = 0;
    // Queues one change on db, the writer's own connection, so that the queue
    // row joins the writer's transaction (a row written on another
    // connection to the same file would wait for that transaction's lock).
    // By default on the dispatcher's own connection.
    virtual void dispatchSyncRequestOnDatabase(QSqlDatabase db, QString changetype, QString table, QString uid)
    {
        Q_UNUSED(db)
        dispatchSyncRequest(changetype, table, uid);
    }
    // Whether the last dispatchSyncRequest wrote its queue row.
    virtual bool lastDispatchSucceeded() const = 0;
    // Queues one change for each uid, in order, on db (a batch of one
    // command, inside the writer's transaction). True when every queue row
    // was written; the writer rolls back otherwise. By default one request
    // per uid.
    virtual bool dispatchSyncRequestsOnDatabase(QSqlDatabase db, const QString &changetype, const QString &table,
                                                const QStringList &uids)
    {
        for (const QString &uid : uids) {
            dispatchSyncRequestOnDatabase(db, changetype, table, uid);
            if (!lastDispatchSucceeded())
                return false;
        }
        return true;
    }
};
