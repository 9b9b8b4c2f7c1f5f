#pragma once
// Controller of the My Day window: today's tasks beside the calendar events.
#include <QObject>

class XAPrivateCloudSyncController;

class XAMyDayHandler : public QObject
{
    Q_OBJECT
public:
    explicit XAMyDayHandler(QObject *parent = nullptr);

    void setEventStore(void *eventStore);
    bool calendarEnabled() const { return _eventStore != nullptr; }
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    XAPrivateCloudSyncController *privateCloudSyncController() const { return _cloud; }

public slots:
    void eventStoreDidChangeInfo();

private:
    void *_eventStore = nullptr;
    XAPrivateCloudSyncController *_cloud = nullptr;
};
