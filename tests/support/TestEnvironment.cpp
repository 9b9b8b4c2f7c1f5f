/*
 * Redirects a test process into a throwaway home by changing its environment, then gives the
 * application its identity and hooks. The order matters: setUpProcess() must run before the
 * application object, which reads the platform choice when it is built, and afterApplication()
 * once it exists. The remaining helpers work on that home, on the settings stored under that
 * identity, or on the environment and scripts for child processes.
 */
#include "TestEnvironment.h"

#include "app/AppHooks.h"
#include "core/XARenderLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <ctime>

std::unique_ptr<QTemporaryDir> TestEnvironment::s_home;

void TestEnvironment::setUpProcess()
{
    // Held in a static, so the folder lives until the process's statics are destroyed, and is then
    // deleted with its contents.
    s_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/quenmark-test-XXXXXX");
    const QString home = s_home->path();
    const QStringList sub = {".config", ".local/share", ".cache", ".local/state", "runtime"};
    for (const QString &s : sub)
        QDir().mkpath(home + "/" + s);
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_STATE_HOME", (home + "/.local/state").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    // A zone given from outside is kept, so a run can be repeated under another one; otherwise
    // dates come out the same on every machine.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the new TZ value.
    tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUENMARK_NO_BLOCKING_DIALOGS", "1");
    // Windows draw with the program's render loop.
    XARenderLoop::choose();
}

void TestEnvironment::afterApplication()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("plomvander");
    QCoreApplication::setOrganizationDomain("plomvander.example");
    QCoreApplication::setApplicationName("Quenmark");
    QCoreApplication::setApplicationVersion("4.10.19.0");
    // The program's own hooks, as at start-up; a test without them calls
    // clearGlobalHooks().
    installAppHooks();
}

QProcessEnvironment TestEnvironment::forProgram(const QString &home, const QString &runtimeDir)
{
    // Starts from this process's current environment, so variables not touched below, such as TZ
    // and PATH, reach the child as they are here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    if (runtimeDir.isEmpty())
        env.remove("XDG_RUNTIME_DIR");
    else
        env.insert("XDG_RUNTIME_DIR", runtimeDir);
    env.remove("QUENMARK_TEMPORARY_HOME");
    env.remove("QUENMARK_QUIT_AFTER_MS");
    env.remove("LD_PRELOAD");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUENMARK_NO_BLOCKING_DIALOGS", "1");
    return env;
}

QString TestEnvironment::homePath()
{
    // Empty until setUpProcess() has run; TestDatabase relies on this to notice a test started
    // without it.
    return s_home ? s_home->path() : QString();
}

QString TestEnvironment::writeHomeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = homePath() + QLatin1Char('/') + name;
    QFile f(path);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestEnvironment::setTimeZone(const QByteArray &tzId)
{
    qputenv("TZ", tzId);
    tzset();
}

void TestEnvironment::clearSettings()
{
    // A QSettings without arguments finds its store by the organization and application names, so
    // afterApplication() must have set them.
    QSettings settings;
    settings.clear();
    // Writes the removal out at once, so that it does not wait for the event loop.
    settings.sync();
}

bool TestEnvironment::writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    // The execute right is added after closing, as the system refuses to run a file still open for
    // writing.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
