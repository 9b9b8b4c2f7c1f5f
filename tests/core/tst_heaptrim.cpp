// The heap trim lets go of the memory kept for speed first: each releaser
// runs before the trim while its owner lives, and no longer once the owner
// is gone; with little free in the heap nothing runs at all. An asked-for
// trim lets go a step per turn of the window's event loop, then trims.
#include "HeapFill.h"
#include "TestEnvironment.h"

#include "core/XAHeapTrim.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QObject>
#include <QStringList>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QtTest>

class TestHeapTrim : public QObject
{
    Q_OBJECT
private slots:
    void releasersRunBeforeTheTrimWhileTheirOwnersLive()
    {
#if !defined(__GLIBC__)
        QSKIP("the trim is glibc's");
#else
        // The unowned releaser stays for the rest of the run: what it writes
        // outlives this test.
        static QStringList ran;
        auto owner = std::make_unique<QObject>();
        XAHeapTrim::addReleaser(owner.get(), [] { ran << "owned"; });
        static int trimsSeenByRelease = -1;
        XAHeapTrim::addReleaser(nullptr, [] {
            ran << "unowned";
            trimsSeenByRelease = XAHeapTrim::count();
        });

        const int before = XAHeapTrim::count();
        auto keep = leaveFreeInHeap(32);
        XAHeapTrim::now();
        QCOMPARE(XAHeapTrim::count(), before + 1);
        QCOMPARE(ran, (QStringList{"owned", "unowned"}));
        // The release came before the trim was counted (done).
        QCOMPARE(trimsSeenByRelease, before);

        ran.clear();
        owner.reset();
        keep = leaveFreeInHeap(32);
        XAHeapTrim::now();
        QCOMPARE(XAHeapTrim::count(), before + 2);
        QCOMPARE(ran, QStringList{"unowned"});
#endif
    }

    void askedTrimReleasesOneStepPerTurnOnTheWindowThreadThenTrims()
    {
#if !defined(__GLIBC__)
        QSKIP("the trim is glibc's");
#else
        auto owner = std::make_unique<QObject>();
        int steps = 0;
        bool onWindowThread = true;
        bool loopRanBetweenSteps = true;
        bool loopTurned = true;
        int trimsSeenByLastStep = -1;
        XAHeapTrim::addStepwiseReleaser(owner.get(), [&] {
            onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
            loopRanBetweenSteps = loopRanBetweenSteps && loopTurned;
            loopTurned = false;
            QTimer::singleShot(0, owner.get(), [&loopTurned] { loopTurned = true; });
            trimsSeenByLastStep = XAHeapTrim::count();
            return ++steps < 4;
        });
        int plainRuns = 0;
        XAHeapTrim::addReleaser(owner.get(), [&plainRuns] { ++plainRuns; });

        const int before = XAHeapTrim::count();
        auto keep = leaveFreeInHeap(32);
        XAHeapTrim::request();
        XAHeapTrim::request();
        QVERIFY(XAHeapTrim::pending());
        QCOMPARE(steps, 0);
        QTRY_COMPARE_WITH_TIMEOUT(XAHeapTrim::count(), before + 1, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!XAHeapTrim::pending(), 60000);
        // Two asks, one trim; each step in a turn of its own, the trim after.
        QCOMPARE(XAHeapTrim::count(), before + 1);
        QCOMPARE(steps, 4);
        QCOMPARE(plainRuns, 1);
        QVERIFY(onWindowThread);
        QVERIFY(loopRanBetweenSteps);
        QCOMPARE(trimsSeenByLastStep, before);
#endif
    }

    // An asked-for trim waits while the user types: a key every 50 ms for
    // several times the trim's delay gives no trim; once the keys stop, it
    // comes. A round in which the machine held a key back for as long as
    // the delay (the user paused) is done again.
    void askedTrimWaitsWhileTheUserTypes()
    {
#if !defined(__GLIBC__)
        QSKIP("the trim is glibc's");
#else
        QObject field;
        for (int round = 0;; ++round) {
            QVERIFY2(round < 10, "the machine never let keys come at a steady pace");
            QTRY_VERIFY_WITH_TIMEOUT(!XAHeapTrim::pending(), 60000);
            const int before = XAHeapTrim::count();
            auto keep = leaveFreeInHeap(32);
            XAHeapTrim::request();
            QElapsedTimer typing;
            typing.start();
            QElapsedTimer sinceKey;
            qint64 longestPause = 0;
            bool trimmedWhileTyping = false;
            while (typing.elapsed() < 2000) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                if (sinceKey.isValid())
                    longestPause = qMax(longestPause, sinceKey.elapsed());
                QCoreApplication::sendEvent(&field, &key);
                sinceKey.start();
                QTest::qWait(50);
                trimmedWhileTyping = trimmedWhileTyping || XAHeapTrim::count() != before;
            }
            // A pause as long as the delay (400 ms) may let the trim in.
            if (longestPause >= 300)
                continue;
            QVERIFY(!trimmedWhileTyping);
            QVERIFY(XAHeapTrim::pending());
            QTRY_COMPARE_WITH_TIMEOUT(XAHeapTrim::count(), before + 1, 60000);
            break;
        }
#endif
    }

    // The heap is shared with the workers: an asked-for trim waits while a
    // worker of the global pool runs, and comes once it is done.
    void askedTrimWaitsForTheWorkers()
    {
#if !defined(__GLIBC__)
        QSKIP("the trim is glibc's");
#else
        QSemaphore hold;
        QSemaphore started;
        auto worker = QtConcurrent::run([&hold, &started] {
            started.release();
            hold.acquire();
        });
        started.acquire();
        const int before = XAHeapTrim::count();
        auto keep = leaveFreeInHeap(32);
        XAHeapTrim::request();
        QTest::qWait(1500);
        QCOMPARE(XAHeapTrim::count(), before);
        QVERIFY(XAHeapTrim::pending());
        hold.release();
        worker.waitForFinished();
        QTRY_COMPARE_WITH_TIMEOUT(XAHeapTrim::count(), before + 1, 60000);
#endif
    }
};

QUENMARK_TEST_MAIN(TestHeapTrim)
#include "tst_heaptrim.moc"
