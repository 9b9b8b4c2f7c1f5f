// Builds the main window's user interface in phases, for the main window
// controller that owns it: once the window's QML root exists it is placed
// and given its stored look; from the event loop the controllers, the
// menus, the desktop integration and the work area are made while the
// window is still hidden (the splash is on screen); once the work area is
// loaded the library and the Inbox follow, and the window shows when the
// Inbox's rows exist, its first frame the finished window with its list.
// What the first list does not need (quick add, the badge, the preloads)
// waits until that list is drawn.
// The controller keeps the objects made here under their members' names.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>

class MainWindowQMLIntegrated;
class QObject;
class QQuickItem;
class QQuickWindow;

class MainWindowStartup : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowStartup(MainWindowQMLIntegrated *window);

    // The root object of the main QML exists: the window is placed, given
    // its look and built from the event loop.
    void mainQMLObjectCreated(QObject *object, const QUrl &url);
    // Asks the window's QML to load the work area.
    void loadAppFrontend();
    // The work area is loaded (from QML): the last phase follows.
    void finalizeStartup();
    bool firstListDrawn() const { return _firstListDrawn; }
    // From the main QML object's creation to the end of the last phase.
    bool prepIsRunning() const { return _prepIsRunning; }
    void setPrepIsRunning(bool running) { _prepIsRunning = running; }

    // Items and objects below the window's root, by object name.
    QQuickItem *findRootChild(const char *objectName) const;
    QObject *findRootObject(const char *objectName) const;

public slots:
    void runFinalizeStartup();
    // The preloads of the work area's panes (200 ms and 3 s after the first list).
    void delayedStartupOptions();
    void delayedStartupOptionsPhase2();

private:
    QQuickWindow *window() const;
    // The rest of the window's construction while it is hidden:
    // controllers, menus, then the work area.
    void buildWindow();
    // Shows the main window once the Inbox's rows exist; its first frame
    // hides the splash.
    void showMainWindow(QQuickWindow *window);
    // The library with its counts, the first list, the timers.
    void finalizeStartupLists();
    // What the first list does not need, once it is drawn: the tray icon,
    // the quick-add windows, the badge with the hot key.
    void buildAfterFirstList();
    // Shows the window once the work area has made the rows of the list it
    // shows, and emits firstListDrawn and firstFrameDrawn at its first frame.
    void signalFirstListDrawn();
    void markFrames(QQuickWindow *window);

    MainWindowQMLIntegrated *_w;
    bool _firstListDrawn = false;
    bool _prepIsRunning = false;
    // Since the lists began to load: the window shows after kShowMaxMs even
    // when the work area has not made its rows by then (and kShowMaxMs
    // after the build began when the work area never loads).
    QElapsedTimer _listsLoading;
    static constexpr int kShowMaxMs = 5000;
};
