#pragma once
// A cloud sync controller for tests: records every dispatch request and still
// writes the queue row through the real controller. It is the tests' form of
// the store's dispatch hook (XASyncDispatcher).
#include "sync/XAPrivateCloudSyncController.h"

#include <QList>
#include <QString>

class RecordingCloudDispatch : public XAPrivateCloudSyncController
{
    Q_OBJECT
public:
    struct Call
    {
        QString changetype;
        QString table;
        QString uid;
        bool operator==(const Call &o) const
        {
            return changetype == o.changetype && table == o.table && uid == o.uid;
        }
    };

    explicit RecordingCloudDispatch(QObject *parent = nullptr);

    void dispatchSyncRequestOnDatabase(QSqlDatabase db, QString changetype, QString table, QString uid) override;

    // A batch is recorded as one call per uid, in order.
    bool dispatchSyncRequestsOnDatabase(QSqlDatabase db, const QString &changetype, const QString &table,
                                        const QStringList &uids) override;

    QList<Call> calls;
    // How many batches came (each also in calls, uid by uid).
    int batches = 0;
};
