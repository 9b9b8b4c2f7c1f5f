#pragma once
// Reads the system's fonts on worker threads while start-up goes on.
// fontconfig loads its configuration and caches (about 7 ms) while the
// application object is made, and Qt's font database is filled from it
// (about 10 ms) while the QML engine is made. The first font chosen on the
// GUI thread then finds both ready. Nothing else changes: the same fonts,
// read earlier and off the GUI thread (the font database is thread-safe).
#include <memory>

class QThread;

class XAFontWarmUp
{
public:
    XAFontWarmUp();
    // Waits for the workers: the process never ends while they read. A
    // warm-up of the font database goes before the application object.
    ~XAFontWarmUp();
    XAFontWarmUp(const XAFontWarmUp &) = delete;
    XAFontWarmUp &operator=(const XAFontWarmUp &) = delete;

    // Before the application object: fontconfig's configuration and caches.
    void startConfig();
    // Once the application object exists: Qt's font database (fontconfig's
    // own start is safe beside another thread's).
    void startDatabase();
    // Waits until both are done; called before the first font is chosen.
    void wait();

private:
    std::unique_ptr<QThread> _config;
    std::unique_ptr<QThread> _database;
};
