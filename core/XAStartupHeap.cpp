#include "core/XAStartupHeap.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#endif

namespace {
bool g_reserved = false;
bool g_tried = false;

// glibc's defaults for what reserve() changes.
constexpr int kDefaultThreshold = 128 * 1024;
constexpr int kDefaultTopPad = 128 * 1024;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// While reserving, blocks up to this size come from the heap.
constexpr int kReservingThreshold = 32 << 20;

// Growth and large blocks as by default again; the trim threshold stays
// until release().
void undoReserve()
{
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
}

bool allocatorTunedByUser()
{
    if (qEnvironmentVariableIsSet("MALLOC_TOP_PAD_") || qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_")
        || qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_"))
        return true;
    return qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.");
}
} // namespace

void XAStartupHeap::setUpProgramAllocator()
{
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 1);
#endif
    if (!qEnvironmentVariableIsSet("QUENMARK_NO_STARTUP_HEAP"))
        reserve(std::size_t(48) << 20);
}

std::size_t XAStartupHeap::reserve(std::size_t bytes)
{
#if defined(__GLIBC__)
    if (g_tried || bytes < kHugePage || allocatorTunedByUser())
        return 0;
    g_tried = true;
    // The grown heap stays while start-up runs: frees do not give it back.
    const int keep = int(bytes + (std::size_t(8) << 20));
    if (mallopt(M_TRIM_THRESHOLD, keep) != 1 || mallopt(M_TOP_PAD, int(bytes)) != 1
        || mallopt(M_MMAP_THRESHOLD, kReservingThreshold) != 1) {
        undoReserve();
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        return 0;
    }
    char *const before = static_cast<char *>(sbrk(0));
    // A block larger than the heap's free top makes the heap grow by the
    // block and the pad; freed, it merges into the free top again. Only the
    // allocator's two chunk headers are written, at the block's start and
    // right after its end. (The volatile store keeps the compiler from
    // dropping the pair.)
    const std::size_t block = mallinfo2().keepcost + 4096;
    static void *volatile lastBlock;
    lastBlock = malloc(block);
    const auto blockEnd = reinterpret_cast<std::uintptr_t>(lastBlock) + block;
    free(lastBlock);
    char *const after = static_cast<char *>(sbrk(0));
    undoReserve();
    // From the first huge page past those headers: a huge page a header was
    // written into would be made of small pages again.
    const auto from = (std::max(blockEnd + 64, reinterpret_cast<std::uintptr_t>(before)) + kHugePage - 1)
        & ~(kHugePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
    // No block, the heap did not grow in place (no brk heap), or no huge
    // pages here.
    if (!lastBlock || to <= from || madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE) != 0) {
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        return 0;
    }
    g_reserved = true;
    return to - from;
#else
    Q_UNUSED(bytes);
    return 0;
#endif
}

void XAStartupHeap::release()
{
#if defined(__GLIBC__)
    if (!g_reserved)
        return;
    g_reserved = false;
    // The heap's free top goes back to the system at the next free, as by
    // default.
    mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
#endif
}

bool XAStartupHeap::reserved()
{
    return g_reserved;
}
