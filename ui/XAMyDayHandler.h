#pragma once
// Controller of the My Day window: today's tasks beside the calendar events.
// QML reaches it as the context property QtMyDayHandler. It owns the
// calendar event model (agenda mode), builds the task panel's model for the
// selected tab (today, inbox, overdue), adds, completes and reopens tasks,
// keeps the window's settings, and forwards navigation, drops and
// preference requests to the main window by signals (connected by the main
// window controller; this floor never calls it).
//
// While the window is hidden a reload request only marks the task panel
// stale; showing the window rebuilds it.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

class ActionModel;
class QPlatformWindow;
class QQuickCloseEvent;
class XACalendarModel;
class XAPrivateCloudSyncController;

class XAMyDayHandler : public QObject
{
    Q_OBJECT
    // The window's look, set by the window code: its scale, whether this is
    // the first run (the window shows its introduction), and whether the
    // loading animation runs.
    Q_PROPERTY(double windowScale READ windowScale NOTIFY windowLookChanged)
    Q_PROPERTY(bool firstRun READ firstRun NOTIFY windowLookChanged)
    Q_PROPERTY(bool loadAnimation READ loadAnimation NOTIFY windowLookChanged)
    // The calendar column: its model, whether the calendars may be read,
    // and whether the column shows (the window's toggle writes it).
    Q_PROPERTY(QObject *calendarModel READ calendarModelObject NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarStoreEnabled READ calendarEnabled NOTIFY calendarChanged)
    Q_PROPERTY(bool calendarDockExpanded READ calendarDockExpanded WRITE setCalendarDockExpanded NOTIFY calendarChanged)
    // The task panel's tab (0 today, 1 inbox, 2 overdue; the panel writes
    // it) and the model it shows.
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QObject *taskModel READ taskModel NOTIFY taskModelChanged)
public:
    explicit XAMyDayHandler(QObject *parent = nullptr);

    double windowScale() const { return _windowScale; }
    bool firstRun() const { return _firstRun; }
    bool loadAnimation() const { return _loadAnimation; }
    void setWindowLook(double scale, bool firstRun);
    void setLoadAnimation(bool on);
    QObject *calendarModelObject() const;
    bool calendarDockExpanded() const { return _calendarDockExpanded; }
    void setCalendarDockExpanded(bool expanded);
    int selectedTab() const { return _selectedTab; }
    void setSelectedTab(int tab);
    QObject *taskModel() const;
    ~XAMyDayHandler() override;

    // Gives the calendar model the store (null: calendar access off).
    void setEventStore(void *eventStore);
    bool calendarEnabled() const { return _globalEventStoreEnabled; }
    void setXACalendarModel(XACalendarModel *model);
    void setGlobalEventStoreEnabled(bool enabled);
    void showCalendarSidebar();
    void hideCalendarSidebar();
    // The window size from the settings, at least 320 x 260 (times the scale).
    int windowPrefsWidth() const;
    int windowPrefsHeight() const;
    // Whether the My Day window shows; false without a root item.
    bool isVisible() const;
    void setPrivateCloudSyncController(XAPrivateCloudSyncController *controller);
    XAPrivateCloudSyncController *privateCloudSyncController() const { return _cloud; }
    ActionModel *model() const { return _model; }
    XACalendarModel *xaCalendarModel() const { return _calendarModel; }
    QQuickItem *rootObject() const { return _root; }
    // A task panel model of no list, used to add a task before any rebuild.
    void instantiateModel();
    // True when a reload request came while the window was hidden.
    bool taskPanelStale() const { return _stale; }
    // The review time the today tab gives a task added at now (local time).
    static QDateTime reviewSlotForToday(const QDateTime &now);

public slots:
    void setRootObject(QQuickItem *item);
    void setMainWindowController(QObject *item);
    void setVibrancy(QPlatformWindow *window);
    void setModel(ActionModel *model);
    // Rebuilds the task panel (the uid is only logged); while the window is
    // hidden, marks it stale instead.
    void reloadModelRequested(QString modifiedTaskUID);
    void reloadModelRequested();
    // The window was shown: the task panel is rebuilt.
    void windowShown();
    void windowPrefsWidthChanged(int width);
    void windowPrefsHeightChanged(int height);
    void activateApp();
    void bringAppToFront();
    void activateInbox();
    void activateReviewToday();
    void activateReviewTomorrow();
    void activateReviewOverdue();
    void closing(QQuickCloseEvent *event);
    void dropURLOnMap(int x, int y, QString uri, QString urlname = QString(), QString projectUID = QString(),
                      QString modelTypeTag = QStringLiteral("P"), QString comment = QString());
    void eventStoreDidChangeInfo();
    void reloadCalendar();
    void iosCalendarRequestAccessGranted();
    void iosCalendarRequestAccessFailed();
    void reenableFirstRun();
    void disableFirstRun();
    void showEventInCalendar();
    void showEventInCalendar(QString itemIdentifier);

    Q_INVOKABLE void updateModelForMyDay();
    Q_INVOKABLE bool hasOpenSubtasks(QString uid);
    Q_INVOKABLE QString addTaskFromMyDay(QString task);
    Q_INVOKABLE bool setCompletedStateForUID(bool completed, QString uid);
    Q_INVOKABLE QString dayMarkupFromDateTime(QDateTime dt);
    Q_INVOKABLE int lastQOTDIndex();
    Q_INVOKABLE void setLastQOTDIndex(int index);
    Q_INVOKABLE void writeCalendarSidebarSetting(bool state);
    Q_INVOKABLE void showCalendarPreferences();
    // The quote service's address (setting myDayQuoteServiceURL; empty: none).
    Q_INVOKABLE QString quoteServiceURL();
    // A bundled public-domain quote, {"quote", "label"}, by index (wrapping).
    Q_INVOKABLE QVariantMap bundledQuote(int index);
    Q_INVOKABLE int bundledQuoteCount();

signals:
    void windowLookChanged();
    void calendarChanged();
    void selectedTabChanged();
    void taskModelChanged();
    void invalidateProject(QString projectUID);
    void invalidateTask(QString taskUID, bool fullReloadIfNotFound);
    void processDropURLOnMap(int x, int y, QString uri, QString urlname, QString projectUID, int modelType,
                             QString comment);
    void goToProject(QString uid);
    void requestShowCalendarPreferences();
    // The main window is to come to the front.
    void activationRequested();
    // A tick on a repeating task itself (not on one of its occurrences):
    // the main window completes it as its lists do, after their question.
    void repeatingTaskCompletionRequested(QString taskUID);
    // Each rebuild of the task panel.
    void modelReloaded();
    // A reload request arrived (rebuilt at once, or on the next show).
    void reloadRequested();

private:
    bool _calendarDockExpanded = true;
    int _selectedTab = 0;
    // The model the task panel shows (made by updateModelForMyDay).
    QPointer<ActionModel> _panelModel;
    double _windowScale = 1.0;
    bool _firstRun = false;
    bool _loadAnimation = false;
    void goTo(const QString &uid);

    ActionModel *_model = nullptr;
    QPointer<QQuickItem> _root;
    QPointer<QObject> _mainWindowController;
    XAPrivateCloudSyncController *_cloud = nullptr;
    XACalendarModel *_calendarModel = nullptr;
    bool _globalEventStoreEnabled = false;
    bool _stale = true;
    // Occurrences of repeating tasks ticked on the panel since its last
    // rebuild: the repeating task's uid to the task stored for the occurrence.
    QHash<QString, QString> _completedOccurrences;
    // A tick here is being passed on to the main window: the refresh it
    // sends back in this turn keeps the panel (the ticked row stays, its
    // tick can be taken back).
    bool _ownWrite = false;
    void passOnOwnWrite(const QString &uid, bool fullReloadIfNotFound);
};
