#pragma once
// Connects the desktop's message buses (D-Bus session and system bus) on a
// worker thread while start-up goes on. On X11 the first Qt Quick item that
// gets a size asks the accessibility bridge, which connects to the session
// bus and waits for it on the GUI thread; the single-instance and sleep
// watches use the system bus. Connected here, both are ready by then (Qt
// keeps one connection per bus for the process). Nothing else changes:
// the same connections, made earlier and off the GUI thread.
#include <QString>

#include <memory>

class QThread;

class XABusWarmUp
{
public:
    XABusWarmUp();
    // Waits for the worker: the process never ends while it connects.
    ~XABusWarmUp();
    XABusWarmUp(const XABusWarmUp &) = delete;
    XABusWarmUp &operator=(const XABusWarmUp &) = delete;

    // Starts the connections, once; only where the accessibility bridge
    // will ask for the session bus (the X11 platform), else nothing.
    void start();
    bool started() const { return _worker != nullptr; }
    // Waits until the worker is done (tests).
    void wait();

    // True for the platforms whose accessibility bridge uses the session bus.
    static bool platformUsesSessionBus(const QString &platformName);

private:
    std::unique_ptr<QThread> _worker;
};
