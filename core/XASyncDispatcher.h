#pragma once
// The cloud dispatch queue as the data store and the models see it: every
// change-log row is handed to it when a dispatcher is attached. The private
// cloud sync controller (sync/) implements it; tests record with their own.
#include <QString>

class XASyncDispatcher
{
public:
    virtual ~XASyncDispatcher() = default;
    // Queues one change for the cloud.
    virtual void dispatchSyncRequest(QString changetype, QString table, QString uid) = 0;
    // Whether the last dispatchSyncRequest wrote its queue row.
    virtual bool lastDispatchSucceeded() const = 0;
};
