// The heap trim lets go of the memory kept for speed first: each releaser
// runs before the trim while its owner lives, and no longer once the owner
// is gone; with little free in the heap nothing runs at all.
#include "TestEnvironment.h"

#include "core/XAHeapTrim.h"

#include <QObject>
#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Leaves about mb MB free inside the heap (freed blocks below one still in
// use, so that the heap cannot give them back by shrinking its top).
std::shared_ptr<void> leaveFreeInHeap(int mb)
{
    std::vector<void *> blocks;
    for (int i = 0; i <= mb * 16; ++i) {
        void *block = std::malloc(64 * 1024 - 64);
        std::memset(block, i, 64 * 1024 - 64);
        blocks.push_back(block);
    }
    // The last block, made last, stays: the ones below it are free.
    std::shared_ptr<void> keep(blocks.back(), std::free);
    blocks.pop_back();
    for (void *block : blocks)
        std::free(block);
    return keep;
}
} // namespace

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
