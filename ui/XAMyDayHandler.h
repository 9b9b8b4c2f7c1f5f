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

    // The "visible" property of the My Day window; false without one.
    bool isVisible() const;
    // Shows the first-run information again.
    void reenableFirstRun();

public slots:
    void eventStoreDidChangeInfo();
    // My Day rebuilds its task panel (the uid is not used).
    void reloadModelRequested(QString modifiedTaskUID);
    void reloadModelRequested();
    void updateModelForMyDay();

signals:
    // Requests of the My Day window to the main window.
    void processDropURLOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType,
                             QString comment);
    void goToProject(QString uid);
    void requestShowCalendarPreferences();
    void invalidateProject(QString projectUID);
    void invalidateTask(QString taskUID, bool fullReloadIfNotFound);
    // The main window is to come to the front.
    void activationRequested();
    // Emitted by each rebuild of the task panel.
    void modelReloaded();

private:
    void *_eventStore = nullptr;
    XAPrivateCloudSyncController *_cloud = nullptr;
};
