#pragma once
// Isolates a test process: its own temporary HOME and XDG folders, Qt's
// test mode for standard paths, the program's settings identity, a pinned
// time zone, and the offscreen platform unless one is set.
#include <QApplication>
#include <QProcessEnvironment>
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
    // Writes bytes to a file of that name in the temporary home; its path
    // (empty when it could not be written).
    static QString writeHomeFile(const QString &name, const QByteArray &bytes);
    // Switches the process time zone (TZ) and lets Qt see the change.
    static void setTimeZone(const QByteArray &tzId);
    // Removes every settings key of the program.
    static void clearSettings();
    // The environment of a started program (a child process) with its own
    // home: the XDG folders under it, offscreen, no blocking dialogs, and
    // nothing of this process's own start-up settings (temporary home, quit
    // timer, preloaded libraries). runtimeDir empty: no XDG_RUNTIME_DIR.
    static QProcessEnvironment forProgram(const QString &home, const QString &runtimeDir = QString());
    // Writes an executable shell script ("#!/bin/sh", then body) that a
    // test puts on the PATH in place of a desktop program.
    static bool writeScript(const QString &path, const QByteArray &body);

private:
    static std::unique_ptr<QTemporaryDir> s_home;
};

// Condition waits. The suite runs on machines busy with other work, so a
// QTRY_* check waits for its condition up to a minute unless it names its
// own limit (Qt's default is five seconds); a check that already holds
// returns at once, and a failing one reports after its limit, not after
// three times it as Qt's own macros do.
namespace TestWait {
constexpr int limitMs = 60000;
} // namespace TestWait

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_VERIFY2
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

#define QUENMARK_TRY_UNTIL(condition, timeout)                                                   \
    if (!(condition)) {                                                                          \
        const bool quenmarkTryHeld = QTest::qWaitFor([&]() { return bool(condition); }, timeout); \
        Q_UNUSED(quenmarkTryHeld)                                                                \
    }

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) \
    do {                                        \
        QUENMARK_TRY_UNTIL((expr), (timeout))   \
        QVERIFY(expr);                          \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestWait::limitMs)

#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout) \
    do {                                                            \
        QUENMARK_TRY_UNTIL((expr), (timeout))                       \
        QVERIFY2(expr, messageExpression);                          \
    } while (false)
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestWait::limitMs)

#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)    \
    do {                                                      \
        QUENMARK_TRY_UNTIL(((expr) == (expected)), (timeout)) \
        QCOMPARE((expr), expected);                           \
    } while (false)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestWait::limitMs)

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
