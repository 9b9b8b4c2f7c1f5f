// The start-up heap: the reserved range is advised for huge pages and not
// resident until used, the allocator serves the start's blocks from it and
// keeps it while start-up runs, and gives freed memory back once released.
// A user's own allocator settings leave the allocator alone.
#include "TestEnvironment.h"

#include "core/XAStartupHeap.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {
struct Mapping {
    bool found = false;
    bool hugePagesAdvised = false;
    qint64 residentKb = -1;
};

// The mapping of /proc/self/smaps that holds the given address.
Mapping mappingAt(std::uintptr_t address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    Mapping mapping;
    if (!smaps.open(QIODevice::ReadOnly))
        return mapping;
    const QList<QByteArray> lines = smaps.readAll().split('\n');
    bool inside = false;
    static const QRegularExpression range(QStringLiteral("^([0-9a-f]+)-([0-9a-f]+) "));
    for (const QByteArray &line : lines) {
        const QRegularExpressionMatch m = range.match(QString::fromLatin1(line));
        if (m.hasMatch()) {
            if (inside)
                break;
            const std::uintptr_t from = m.captured(1).toULongLong(nullptr, 16);
            const std::uintptr_t to = m.captured(2).toULongLong(nullptr, 16);
            inside = address >= from && address < to;
            mapping.found = inside;
            continue;
        }
        if (!inside)
            continue;
        if (line.startsWith("Rss:"))
            mapping.residentKb = line.mid(4).trimmed().split(' ').value(0).toLongLong();
        if (line.startsWith("VmFlags:"))
            mapping.hugePagesAdvised = line.mid(8).split(' ').contains("hg");
    }
    return mapping;
}

std::uintptr_t heapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }
} // namespace

class StartupHeapTest : public QObject
{
    Q_OBJECT
private slots:
    void userSettingsLeaveTheAllocatorAlone()
    {
        qputenv("GLIBC_TUNABLES", "glibc.malloc.top_pad=0");
        const std::uintptr_t end = heapEnd();
        const std::size_t advised = XAStartupHeap::reserve(std::size_t(32) << 20);
        // (Nothing grew the heap by the reserve's size.)
        const bool grown = heapEnd() >= end + (std::size_t(16) << 20);
        qunsetenv("GLIBC_TUNABLES");
        QCOMPARE(advised, std::size_t(0));
        QVERIFY(!grown);
        QVERIFY(!XAStartupHeap::reserved());
    }

    void theStartRunsInTheReservedRange()
    {
#if !defined(__GLIBC__)
        QSKIP("glibc's allocator only");
#else
        const std::uintptr_t start = heapEnd();
        const std::size_t advised = XAStartupHeap::reserve(std::size_t(32) << 20);
        if (advised == 0)
            QSKIP("no brk heap or no transparent huge pages on this system");
        QVERIFY(XAStartupHeap::reserved());
        QVERIFY(advised >= (std::size_t(28) << 20));
        const std::uintptr_t reservedEnd = heapEnd();
        QVERIFY(reservedEnd - start >= advised);

        // Advised, and nothing of it resident before use (the allocator's
        // header of its free top aside).
        const std::uintptr_t middle = reservedEnd - advised / 2;
        const Mapping range = mappingAt(middle);
        QVERIFY(range.found);
        QVERIFY(range.hugePagesAdvised);
        QVERIFY2(range.residentKb >= 0 && range.residentKb <= 16, qPrintable(QString::number(range.residentKb)));

        // The start's blocks come from the range, and freeing them does not
        // give it back while start-up runs.
        std::vector<char *> blocks;
        for (int i = 0; i < 8; ++i) {
            static char *volatile made;
            made = static_cast<char *>(std::malloc(std::size_t(1) << 20));
            blocks.push_back(static_cast<char *>(made));
            std::memset(blocks.back(), 1, std::size_t(1) << 20);
            const auto at = reinterpret_cast<std::uintptr_t>(blocks.back());
            QVERIFY2(at >= start && at < reservedEnd, "a start-up block outside the reserved range");
        }
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            std::free(*it);
        QCOMPARE(heapEnd(), reservedEnd);

        // Released: the next free trims the heap's top as by default.
        XAStartupHeap::release();
        QVERIFY(!XAStartupHeap::reserved());
        // (Through a volatile pointer: the compiler may drop an unused pair.)
        char *block = static_cast<char *>(std::malloc(std::size_t(100) << 10));
        std::memset(block, 1, std::size_t(100) << 10);
        static char *volatile kept;
        kept = block;
        std::free(kept);
        QVERIFY2(heapEnd() < reservedEnd, "the heap's free top was kept after release");

        // Reserved once per run.
        QCOMPARE(XAStartupHeap::reserve(std::size_t(32) << 20), std::size_t(0));
#endif
    }
};

QUENMARK_TEST_MAIN(StartupHeapTest)
#include "tst_startupheap.moc"
