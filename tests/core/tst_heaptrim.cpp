// The heap trim lets go of the memory kept for speed first: each releaser
// runs before the trim while its owner lives, and no longer once the owner
// is gone; with little free in the heap nothing runs at all.
#include "HeapFill.h"
#include "TestEnvironment.h"

#include "core/XAHeapTrim.h"

#include <QObject>
#include <QStringList>

class TestHeapTrim : public QObject
{
    Q_OBJECT
private slots:
    void releasersRunBeforeTheTrimWhileTheirOwnersLive()
    {
#if !defined(__GLIBC__)
        QSKIP("the trim is glibc's");
#else
        QStringList ran;
        auto owner = std::make_unique<QObject>();
        XAHeapTrim::addReleaser(owner.get(), [&ran] { ran << "owned"; });
        int trimsSeenByRelease = -1;
        XAHeapTrim::addReleaser(nullptr, [&ran, &trimsSeenByRelease] {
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
};

QUENMARK_TEST_MAIN(TestHeapTrim)
#include "tst_heaptrim.moc"
