#include "core/XAStartupHeap.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace {
bool g_reserved = false;
bool g_tried = false;

// glibc's defaults for the two thresholds reserve() changes.
constexpr int kDefaultThreshold = 128 * 1024;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// The reserving blocks below: under the largest mapping threshold glibc
// takes (32 MB on 64-bit systems), so the heap serves them and grows.
constexpr std::size_t kBlock = std::size_t(16) << 20;
constexpr int kReservingThreshold = 32 << 20;

bool allocatorTunedByUser()
{
    if (qEnvironmentVariableIsSet("MALLOC_TOP_PAD_") || qEnvironmentVariableIsSet("MALLOC_TRIM_THRESHOLD_")
        || qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_"))
        return true;
    return qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.");
}
} // namespace

std::size_t XAStartupHeap::reserve(std::size_t bytes)
{
#if defined(__GLIBC__)
    if (g_tried || bytes < kHugePage || allocatorTunedByUser())
        return 0;
    g_tried = true;
    // The grown heap stays while start-up runs: frees do not give it back.
    if (mallopt(M_TRIM_THRESHOLD, int(bytes + kBlock)) != 1 || mallopt(M_MMAP_THRESHOLD, kReservingThreshold) != 1)
        return 0;
    char *const before = static_cast<char *>(sbrk(0));
    void *blocks[64] = {};
    int count = 0;
    for (std::size_t grown = 0; grown < bytes && count < 64; grown += kBlock) {
        blocks[count] = malloc(kBlock);
        if (!blocks[count])
            break;
        ++count;
    }
    // Freed in reverse, they merge into the heap's free top: nothing was
    // written, so no page of the range is resident yet. (The volatile
    // store keeps the compiler from dropping the allocations.)
    static void *volatile lastBlock;
    for (int i = count - 1; i >= 0; --i) {
        lastBlock = blocks[i];
        free(blocks[i]);
    }
    char *const after = static_cast<char *>(sbrk(0));
    // Large blocks are mapped on their own again, as by default.
    mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
    const auto from = (reinterpret_cast<std::uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(after) & ~(kHugePage - 1);
    // The heap did not grow in place (no brk heap): leave it as it is.
    if (to <= from) {
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        return 0;
    }
    if (madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE) != 0) {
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
