#pragma once
// Desktop integration of the main window and the application: the URL
// scheme and opened files, notifications, the calendar event store and the
// window appearance. On Linux it is backed by freedesktop services where
// they exist; features without a Linux counterpart are harmless no-ops.
#include <QObject>

class QWindow;
class QPlatformWindow;
class XACalendarStore;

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

    // Window appearance: no vibrancy on this platform, so nothing to do.
    static void setVibrancyForWindow(QPlatformWindow *window, int vibrancyStyle, bool showTitle);
    // True on every system but macOS releases before 10.10.
    static bool isMacOSX10Plus();
    // Whether windows can have the translucent vibrancy look (never here).
    static bool supportsVibrancy();

    // Continuing an activity on another device has no counterpart here.
    void updateUserActivity(const QString &uid, const QString &title);

signals:
    void eventStoreDidChange();

private:
    QWindow *_window = nullptr;
    int _style = 0;
    bool _showTitle = false;
    bool _delegatesRegistered = false;
    bool _eventStoreEnabled = false;
    XACalendarStore *_calendarStore = nullptr;
};
