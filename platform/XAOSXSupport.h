#pragma once
// Desktop integration of the main window and the application: the URL
// scheme and opened files, notifications, the calendar event store and the
// window appearance. On Linux it is backed by freedesktop services where
// they exist; features without a Linux counterpart are harmless no-ops.
#include <QObject>
#include <QString>
#include <QUrl>

class QMenu;
class QSystemTrayIcon;
class QWindow;
class QPlatformWindow;
class XACalendarStore;
class XADesktopNotifier;

class XAOSXSupport : public QObject
{
    Q_OBJECT
public:
    XAOSXSupport(QWindow *window, int style, bool showTitle, QObject *parent = nullptr);
    ~XAOSXSupport() override;

    // Creates the application-level handlers (URL scheme, opened files,
    // notifications, calendar store) and links them to this object.
    void registerAppDelegates();
    bool appDelegatesRegistered() const { return _delegatesRegistered; }

    // On: makes the calendar store (or points it to the folder now chosen
    // in the settings); off: the store is kept but no longer handed out.
    void enableGlobalEventStore(bool enableEventStore);
    // Opaque calendar store handed to My Day and the preferences; null when
    // off. It points to the XACalendarStore of this object (the iCalendar
    // files of the calendar folder), which lives as long as this object.
    void *globalEventStore();

    // Desktop notifications (made on first use; its "To Project" action
    // comes out as goToProjectRequested). A notifier set here (tests) is
    // used instead and not owned.
    XADesktopNotifier *desktopNotifier();
    void setDesktopNotifier(XADesktopNotifier *notifier);
    void showNotification(const QString &title, const QString &subtitle, const QString &text,
                          const QString &taskuid, const QString &projectuid);

    // Window appearance: no vibrancy on this platform, so nothing to do.
    static void setVibrancyForWindow(QPlatformWindow *window, int vibrancyStyle, bool showTitle);
    // True on every system but macOS releases before 10.10.
    static bool isMacOSX10Plus();
    // Whether windows can have the translucent vibrancy look (never here).
    static bool supportsVibrancy();

    // Continuing an activity on another device has no counterpart here.
    void updateUserActivity(const QString &uid, const QString &title);
    // The list shown, kept as the current activity (uid and view type);
    // there is no other device to hand it to on this platform.
    void startActivityWithUID(const QString &uid, const QString &viewtype);
    void updateActivityWithUID(const QString &uid, const QString &viewtype);
    QString activityUID() const { return _activityUID; }
    QString activityViewType() const { return _activityViewType; }

    // The main window: full screen works through the window manager, the
    // title bar is the system's own; nothing to prepare.
    void enableFullScreenSupport(QWindow *window);
    void enableVisibleOnAllSpacesSupport(QWindow *window);
    void setMainWindowFullSizeStyle();
    static bool isMacOSX13Plus();
    static bool hasFullScreenSupport();

    // The program's URL scheme. Registering makes this object the one the
    // single-instance service (XAOSXAppDelegates) hands requests to.
    static QString getFirstURLSchemeFromMainBundle();
    void registerURLHandler(const QString &scheme);
    QString registeredURLScheme() const { return _urlScheme; }
    // The tray icon, where the desktop has a tray: a click emits
    // menuActionTogglePanel with the icon's centre (0, 0 when unknown); its
    // menu offers Quick Add, Show Quenmark and Quit. Under X11 made even
    // before a tray runs; nothing on other platforms without a tray.
    void initStatusBarItemPopover();
    QSystemTrayIcon *statusBarItem() const { return _trayIcon; }
    QMenu *statusBarMenu() const { return _trayMenu; }
    // Tests: make the tray entry on platforms without a tray host.
    static void setTrayWithoutHost(bool on);
    // A request of the command line of this or another process (kinds of
    // XAOSXAppDelegates::Request), turned into the signals below. False when
    // a receiver of the signal reported that what it was to store could not
    // be saved (reportRequestNotSaved while the signal ran).
    bool handleExternalRequest(int kind, const QString &value);
    // Outside text (a selection, "--add-text"): an inbox task titled by the
    // first line, trimmed, cut to 40 characters and "..."; the whole text
    // is the note.
    void createTaskByService(const QString &text, int option);
    // A file handed to the program: an inbox task titled by the path's
    // first line, trimmed; a title over 40 characters keeps its first 10
    // and last 30 around "...". The file is attached.
    void createTaskByDroppedFileOnIcon(const QString &filepath, int option);
    static QString serviceTitle(const QString &text);
    static QString droppedFileTitle(const QString &filepath);
    // The text selected on the desktop: the primary selection where the
    // platform has one, else the clipboard.
    static QString selectedText();
    // Called by a receiver of the signals above when its write failed.
    void reportRequestNotSaved() { _requestNotSaved = true; }
    // The main window has finished its start-up: queued requests follow.
    void startupFinished();

    // Calendar change notices: the first starts a 3000 ms wait, later ones
    // within it are absorbed, then eventStoreDidChange() is emitted once.
    void eventStoreHasChanged();
    bool eventStoreChangePending() const { return _eventStoreChangePending; }
    static int eventStoreCoalesceMs;

    // An activity handed over from elsewhere: view type "C" shows the
    // context, anything else the project of that uid.
    void continueUserActivity(const QString &uid, const QString &viewtype);
    // The application version.
    static QString getVersionFromMainBundle();
    // Full screen through the window's states.
    bool appInFullScreenMode() const;
    void toggleFullScreenMode();
    // Window looks this desktop has no counterpart for.
    void setToolbarSpacerWidth(int width);
    void setMainWindowLightContent(bool light);
    void setMainWindowVibrancyLight();
    void setMainWindowVibrancyDark();

public slots:
    void escapeFullScreenMode();

private slots:
    void prepareForSleep(bool sleeping);
    void delayedEventStoreDidChange();

signals:
    void eventStoreDidChange();
    // Requests from outside the main window (notifications, other programs,
    // files handed to the program).
    void goToProjectRequested(QString projectuid);
    void goToContextRequested(QString contextuid);
    void addItemRequestedByOSService(QString title, QString note, QString targetUID, int option);
    void addDroppedFileRequestedByOSService(QString title, QString filepath, QString targetUID, int option);
    void spaceDidChange();
    void customURLSchemeTriggered(QUrl url);
    void menuActionTogglePanel(int x, int y);
    // "--quick-add" or the tray menu's Quick Add.
    void quickAddRequested();
    // "--action NAME": addtask, today, week or overdue.
    void shortcutActionRequested(QString action);
    // A second start without requests, or the tray's Show Quenmark.
    void activationRequested();
    // The tray menu's Quit.
    void quitRequested();
    // The system woke up from suspend (logind's PrepareForSleep(false)).
    void systemDidWake();

private:
    QWindow *_window = nullptr;
    int _style = 0;
    bool _showTitle = false;
    bool _delegatesRegistered = false;
    bool _eventStoreEnabled = false;
    bool _eventStoreChangePending = false;
    QWindow *_fullScreenWindow = nullptr;
    XACalendarStore *_calendarStore = nullptr;
    XADesktopNotifier *_notifier = nullptr;
    QString _activityUID;
    QString _activityViewType;
    QString _urlScheme;
    bool _requestNotSaved = false;
    QSystemTrayIcon *_trayIcon = nullptr;
    QMenu *_trayMenu = nullptr;
    static bool s_trayWithoutHost;
};
