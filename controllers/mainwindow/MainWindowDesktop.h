#pragma once
// The main window and the desktop: the day-break timer, the launcher
// badge, the global hot key, quick actions, links of the program's scheme,
// the quick-add window and popover, the about window and the window
// commands (raise, minimize). Owned by the main window controller, which
// keeps the members other parts name as one-line forwarders.
#include <QDate>
#include <QObject>
#include <QString>

class AIAboutDialog;
class AIQuickAddInspector;
class MainWindowQMLIntegrated;
class QDateTime;
class QTimer;
class QUrl;
class QWindow;
class XAAppBadge;
class XASystemTimeZone;

class MainWindowDesktop : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowDesktop(MainWindowQMLIntegrated *window);
    ~MainWindowDesktop() override;

    // Milliseconds from now (local time) to the next local midnight.
    static qint64 msecsToNextMidnight(const QDateTime &now);
    // The hot-key sequence text built from the settings keys
    // globalHotkeyQuickAdd*; empty when the key is off or has no parts.
    static QString globalHotkeyText();
    static QString globalHotkeyTextFor(int meta, int alt, int ctrl, int shift, const QString &letter);
    // The uid of a "/complete" or "/openproject" query ("uid=" and the rest,
    // a "%2B" left after decoding read as "+"); empty when the query is not
    // valid or the uid is longer than 512 characters or holds control
    // characters.
    static QString uidFromURLQuery(const QString &query);
    // Whether the file holds the task uid as completed.
    static bool taskStoredCompleted(const QString &uid);
    QString getURLStringFromUID(const QString &uid);
    // The quick-add target: the selected project of the library, else the inbox.
    QString quickAddTarget() const;
    // The count the badge shows for an appIconBadge setting.
    int appBadgeCount(int setting);
    XAAppBadge *appBadge() const { return _appBadge; }
    AIQuickAddInspector *quickAddWindow() const { return _quickAddWindow; }
    AIQuickAddInspector *quickAddPopover() const { return _quickAddPopover; }
    AIAboutDialog *aboutDialog() const { return _aboutDialog; }
    QTimer *dayBreakTimer() const { return _dayBreakTimer; }
    QString pendingShortcutAction() const { return _pendingShortcutAction; }

    // Start-up steps: the connections of the desktop's signals; the badge
    // with the hot key; the quick action and requests that waited for the
    // start-up's end. The quick-add window and popover are each made once,
    // when first asked for.
    void initDesktopIntegration();
    void createQuickAddWindow();
    void createQuickAddPopover();
    void finishDesktopStartup();
    void runPendingDesktopRequests();
    // Shows the badge (counted: read already, -1: counted now).
    void showBadgeCounted(int counted);
    // Counts the badge and registers today's reminders again, at once.
    void updateAppBadge();
    // A hidden dialog window opens centred over the main window (over the
    // screen while the main window is hidden) and stays with it.
    void placeOverMainWindow(QWindow *dialog) const;
    // A change of the system's time zone reaches the day break and the
    // lists that depend on the day (the program's watch of the zone).
    void followSystemTimeZone(XASystemTimeZone *zone);
    // The quick-add text not added is kept for the next start; the
    // quick-add window and popover close (the close sequence).
    void keepQuickAddDraft();
    void closeQuickAddWindows();

    // A repeating task ticked in My Day: completed as in the lists (the
    // same question first), with My Day stepping behind the main window
    // while the question is open, and read again after it.
    void completeRepeatingTaskFromMyDay(const QString &uid);

public slots:
    void setNextDaybreakTimer();
    void dayBreakUpdate();
    void systemDidWake();
    // The system's time zone changed: the day break is armed for the new
    // zone's midnight (a day that began meanwhile rolls over), the shown
    // list, the bars, the badge and My Day are read again.
    void systemTimeZoneChanged();
    void applicationStateChanged(Qt::ApplicationState state);
    void setGlobalHotkey();
    void performActionForShortcutItem(const QString &action);
    void urlHandlerForCustomScheme(const QUrl &url);
    bool parseStartupParameter(const QString &parameter);
    void urlStringHandlerForMobile(const QString &url);
    void fileHandlerForMobile(const QString &filePath);
    void urlHandlerForMobile(const QUrl &url);
    void showQuickAddWindow();
    void toggleQuickAddWindow();
    void toggleQuickAddPopover(int x, int y);
    void showCloudSyncPreferences();
    void hidePreferences();
    void about();
    void newWindow();
    void closeInputPicker();
    void minimizeWindow();
    void raise();
    void bringToFront();
    void projectDockResized();

private:
    // The lists, the badge (now, or on workers a moment later) and My Day
    // for today.
    void refreshTodaysViews(bool badgeNow);
    void toggleQuickAddPopoverNow();
    void applyHotkeyReservation();

    MainWindowQMLIntegrated *_w;
    XAAppBadge *_appBadge = nullptr;
    AIQuickAddInspector *_quickAddWindow = nullptr;
    AIQuickAddInspector *_quickAddPopover = nullptr;
    AIAboutDialog *_aboutDialog = nullptr;
    QTimer *_dayBreakTimer = nullptr;
    QDate _dayBreakDate;
    QString _pendingShortcutAction;
    int _toggleQuickAddPopoverX = 0;
    int _toggleQuickAddPopoverY = 0;
};
