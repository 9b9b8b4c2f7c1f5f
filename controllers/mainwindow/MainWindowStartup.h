// Builds the main window's user interface in phases, for the main window
// controller that owns it: once the window's QML root exists it is placed
// and shown in its stored look; after its first frame the controllers, the
// menus, the desktop integration and the work area are made while the
// window holds its frames (XAFrameHold); once the work area is loaded the
// library and the Inbox follow, and what the first list does not need
// (quick add, the badge, the preloads) waits until that list is drawn.
// The controller keeps the objects made here under their members' names.
#pragma once

#include <QObject>
#include <QUrl>

class MainWindowQMLIntegrated;
class QObject;
class QQuickItem;
class QQuickWindow;
class XAFrameHold;

class MainWindowStartup : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowStartup(MainWindowQMLIntegrated *window);

    // The root object of the main QML exists: the window is placed, given
    // its look and shown from the event loop.
    void mainQMLObjectCreated(QObject *object, const QUrl &url);
    // Asks the window's QML to load the work area.
    void loadAppFrontend();
    // The work area is loaded (from QML): the last phase follows.
    void finalizeStartup();
    bool firstListDrawn() const { return _firstListDrawn; }

    // Items and objects below the window's root, by object name.
    QQuickItem *findRootChild(const char *objectName) const;
    QObject *findRootObject(const char *objectName) const;

public slots:
    void _finalizeStartup();
    // The preloads of the work area's panes (200 ms and 3 s after the first list).
    void delayedStartupOptions();
    void delayedStartupOptionsPhase2();

private:
    QQuickWindow *window() const;
    // Shows the main window; its first frame has the library panel and an
    // empty work area in the stored colours.
    void showMainWindowFrame();
    // The rest of the window's construction, once its first frame is drawn:
    // controllers, menus, then the work area.
    void buildAfterFirstFrame();
    // The library with its counts, the first list, the timers.
    void finalizeStartupLists();
    // What the first list does not need, once it is drawn: the tray icon,
    // the quick-add windows, the badge with the hot key.
    void buildAfterFirstList();
    // Calls next once, after the window's next frame (or after a short wait
    // when it draws none: hidden, no display).
    void afterNextFrame(void (MainWindowStartup::*next)());
    // Emits firstListDrawn at the first frame drawn once the work area has
    // made the rows of the list it shows.
    void signalFirstListDrawn();
    // Ends the start-up's frame hold: the window draws again.
    void releaseFrameHold();
    void markFrames(QQuickWindow *window);

    MainWindowQMLIntegrated *_w;
    bool _firstListDrawn = false;
    // Holds the window's frames from the build after its first frame until
    // the Inbox's rows exist (at most kFrameHoldMaxMs).
    XAFrameHold *_frameHold = nullptr;
    static constexpr int kFrameHoldMaxMs = 5000;
};
