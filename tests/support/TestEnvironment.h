#pragma once
// Isolates a test process: its own temporary HOME and XDG folders, Qt's
// test mode for standard paths, the program's settings identity, a pinned
// time zone, and the offscreen platform unless one is set.
#include <QApplication>
#include <QString>
#include <QtTest>
#include <QTemporaryDir>
#include <memory>

class TestEnvironment
{
public:
    // Call before the application object exists.
    static void setUpProcess();
    // Call right after: settings identity, standard-path test mode and the
    // program's hooks (installAppHooks).
    static void afterApplication();
    // The temporary home of this process.
    static QString homePath();
    // Switches the process time zone (TZ) and lets Qt see the change.
    static void setTimeZone(const QByteArray &tzId);
    // Removes every settings key of the program.
    static void clearSettings();

private:
    static std::unique_ptr<QTemporaryDir> s_home;
};

// main() of a QtTest test: isolates the process, then runs the test object.
#define QUENMARK_TEST_MAIN(TestObject)                               \
    int main(int argc, char **argv)                                  \
    {                                                                \
        TestEnvironment::setUpProcess();                             \
        QApplication app(argc, argv);                                \
        TestEnvironment::afterApplication();                         \
        TestObject tc;                                               \
        return QTest::qExec(&tc, argc, argv);                        \
    }
