/*
 * Hands out reader adapters by name from a plug-in library that is opened on first demand. A
 * request first checks, under the lock, whether an opening is still due; if so and the caller is a
 * worker, the opening is posted to the application's thread and awaited. The request then takes
 * the lock again, opens the module itself if that is still undone, and asks the chosen factory for
 * the adapter. The outcome, success or failure, is remembered in one process-wide state that every
 * public call except the path search goes through.
 */
#include "core/XAReaderModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#ifndef QUENMARK_READERS_BUILD_DIR
#define QUENMARK_READERS_BUILD_DIR ""
#endif
#ifndef QUENMARK_READERS_INSTALL_DIR
#define QUENMARK_READERS_INSTALL_DIR ""
#endif

namespace {
const char kModuleFile[] = "quenmark_readers.so";
const char kFactorySymbol[] = "quenmark_readers_reader";
const char kVersionSymbol[] = "quenmark_readers_version";

struct ModuleState {
    // Guards every field below. It is not recursive, so code that runs with it held must not call
    // back into the public functions that lock it.
    QMutex mutex;
    bool tried = false;
    XAReaderModule::Factory factory = nullptr;
    XAReaderModule::Factory builtIn = nullptr;
    QString error;
    QString pathForTests;
    bool openedOnApplicationThread = false;
};

ModuleState &state()
{
    static ModuleState s;
    return s;
}

// Opens the first module found; the factory, or null with the reason.
XAReaderModule::Factory openModule(const QStringList &paths, QString *error)
{
    QStringList reasons;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) {
            reasons.append(QCoreApplication::translate("XAReaderModule", "%1 does not exist").arg(path));
            continue;
        }
        // Kept open for the rest of the process: its adapters are handed out.
        auto *library = new QLibrary(path);
        // Unresolved symbols make load() fail here, where the next path can still be tried,
        // instead of at a later call into the module.
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library->load()) {
            reasons.append(library->errorString());
            delete library;
            continue;
        }
        using Version = const char *(*)();
        auto version = reinterpret_cast<Version>(library->resolve(kVersionSymbol));
        auto factory = reinterpret_cast<XAReaderModule::Factory>(library->resolve(kFactorySymbol));
        if (!factory || !version) {
            reasons.append(library->errorString());
            library->unload();
            delete library;
            continue;
        }
        // A module of another build: its structs may not match the program's.
        if (qstrcmp(version(), QUENMARK_VERSION) != 0) {
            // The text is built before unload(): version() points into the module's own memory,
            // which may be gone afterwards.
            reasons.append(QCoreApplication::translate("XAReaderModule", "%1 is of version %2, the program of %3")
                               .arg(path, QString::fromLatin1(version()), QStringLiteral(QUENMARK_VERSION)));
            library->unload();
            delete library;
            continue;
        }
        return factory;
    }
    *error = reasons.join(QLatin1String("; "));
    return nullptr;
}
} // namespace

QStringList XAReaderModule::searchPaths()
{
    QStringList paths;
    if (QCoreApplication::instance())
        paths.append(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kModuleFile)));
    const QString built = QString::fromUtf8(QUENMARK_READERS_BUILD_DIR);
    // With a blank folder the file name would stand alone and be looked up in the working
    // directory.
    if (!built.isEmpty())
        paths.append(QDir(built).filePath(QLatin1String(kModuleFile)));
    const QString installed = QString::fromUtf8(QUENMARK_READERS_INSTALL_DIR);
    if (!installed.isEmpty())
        paths.append(QDir(installed).filePath(QLatin1String(kModuleFile)));
    // Run from the build folder, the program's own folder and the build folder can give the same
    // path; it is then tried and reported once.
    paths.removeDuplicates();
    return paths;
}

namespace {
// Opens the module unless it was tried already; with the state's mutex held.
void openOnce(ModuleState &s)
{
    if (s.builtIn || s.tried)
        return;
    // Set before the outcome is known, so a failure sticks too: later requests get the stored
    // error without searching the disk again.
    s.tried = true;
    const QStringList paths = s.pathForTests.isEmpty() ? XAReaderModule::searchPaths() : QStringList{s.pathForTests};
    s.factory = openModule(paths, &s.error);
    s.openedOnApplicationThread =
        QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread();
}

// The module's KF5 libraries run start-up code when they are loaded (KI18n
// installs translators on the application object), which is only safe on
// the application's thread. A first use on a worker thread has that thread
// open it and waits; if it does not get to it in time (it is blocked), the
// worker opens the module itself, as before.
void openOnApplicationThread(ModuleState &s)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread())
        return;
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared with the queued call, which may still run after this function has timed out and
    // returned.
    auto done = std::make_shared<Done>();
    QMetaObject::invokeMethod(
        app,
        [&s, done] {
            {
                QMutexLocker lock(&s.mutex);
                openOnce(s);
            }
            std::lock_guard<std::mutex> lock(done->mutex);
            done->done = true;
            done->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(done->mutex);
    // If the time runs out while the application's thread is in the middle of opening, the caller
    // next blocks on the state's mutex and then finds the work done.
    if (!done->cv.wait_for(lock, std::chrono::seconds(10), [&] { return done->done; }))
        qWarning("The readers module is opened on a worker thread: the application's thread did not answer.");
}
} // namespace

void *XAReaderModule::reader(const char *name, QString *error)
{
    ModuleState &s = state();
    bool first = false;
    {
        // Released before the wait below: the application's thread needs this mutex to open the
        // module, and holding it would stall both until the timeout.
        QMutexLocker lock(&s.mutex);
        first = !s.builtIn && !s.tried;
    }
    if (first)
        openOnApplicationThread(s);
    QMutexLocker lock(&s.mutex);
    // Does nothing when the application's thread has already tried. It does the opening for a
    // caller on that thread, without an application object, or after a timeout.
    openOnce(s);
    Factory factory = s.builtIn ? s.builtIn : s.factory;
    if (!factory) {
        if (error)
            *error = s.error;
        return nullptr;
    }
    // Called with the mutex held, so factory calls never overlap and a factory must not request
    // another reader.
    void *adapter = factory(name);
    if (!adapter && error)
        *error = QCoreApplication::translate("XAReaderModule", "the module has no reader named %1")
                     .arg(QString::fromLatin1(name));
    return adapter;
}

bool XAReaderModule::isLoaded()
{
    ModuleState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.builtIn || s.factory;
}

void XAReaderModule::setBuiltInFactory(Factory factory)
{
    ModuleState &s = state();
    QMutexLocker lock(&s.mutex);
    // Takes precedence over an opened module; passing null makes requests use the module again.
    s.builtIn = factory;
}

void XAReaderModule::setModulePathForTests(const QString &path)
{
    ModuleState &s = state();
    QMutexLocker lock(&s.mutex);
    s.pathForTests = path;
    s.factory = nullptr;
    // Lets the next request open again, even after an earlier failure.
    s.tried = false;
    s.error.clear();
}

bool XAReaderModule::openedOnApplicationThread()
{
    ModuleState &s = state();
    QMutexLocker lock(&s.mutex);
    // The flag is recorded for failed attempts as well, hence the check of the factory.
    return s.factory && s.openedOnApplicationThread;
}
