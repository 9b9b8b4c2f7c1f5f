// SIGTERM reaches the event loop as a signal of the watcher. During start-up
// (before the main loop runs) it is held, an event loop running meanwhile
// (a start-up dialog's) ends at once, and the signal is delivered once the
// main loop runs: a request to end is never lost.
#include "TestEnvironment.h"
#include "platform/XATerminationWatcher.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>

class TestTerminationWatcher : public QObject
{
    Q_OBJECT
private slots:
    void deliveredFromTheLoop();
    void heldDuringStartupEndsANestedLoop();
};

void TestTerminationWatcher::deliveredFromTheLoop()
{
    XATerminationWatcher watcher;
    QVERIFY(watcher.isActive());
    QSignalSpy requested(&watcher, &XATerminationWatcher::terminationRequested);
    ::raise(SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, 60000);
    QCOMPARE(requested.first().first().toInt(), int(SIGTERM));
}

void TestTerminationWatcher::heldDuringStartupEndsANestedLoop()
{
    XATerminationWatcher watcher;
    QVERIFY(watcher.isActive());
    watcher.holdUntilMainLoop();
    QSignalSpy requested(&watcher, &XATerminationWatcher::terminationRequested);

    // A dialog's loop during start-up: SIGTERM ends it (0), long before its
    // own minute is up (99).
    QEventLoop dialogLoop;
    QTimer::singleShot(0, []() { ::raise(SIGTERM); });
    QTimer::singleShot(60000, &dialogLoop, [&dialogLoop]() { dialogLoop.exit(99); });
    QCOMPARE(dialogLoop.exec(), 0);
    QCOMPARE(requested.count(), 0);
    QCOMPARE(watcher.heldSignal(), int(SIGTERM));

    // The main loop runs: the held signal is delivered from it, once.
    watcher.mainLoopStarted();
    QCOMPARE(requested.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 1, 60000);
    QCOMPARE(requested.first().first().toInt(), int(SIGTERM));
    QCOMPARE(watcher.heldSignal(), 0);
    QTest::qWait(50);
    QCOMPARE(requested.count(), 1);

    // Leaves the thread's quit state as a finished main loop does.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

QUENMARK_TEST_MAIN(TestTerminationWatcher)
#include "tst_terminationwatcher.moc"
