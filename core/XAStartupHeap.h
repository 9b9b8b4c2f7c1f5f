#pragma once

#include <cstddef>

// The start-up's heap in 2 MB pages. Starting, the window thread touches
// some 50-75 MB of fresh heap (QML objects, the scene graph, glyph caches,
// the first rows), each 4 KB page a page fault of its own; on a virtual
// machine a fault costs tens of microseconds, a fifth of the start. reserve()
// grows the heap once by the given size ahead of use and asks the kernel to
// back that range with transparent huge pages (where the system allows them
// on request), so the start-up's memory comes in a few large faults. Only
// the allocator's chunk headers before the advised range are written here:
// what is never used is never resident.
// release() hands the heap's growth and trimming back to the allocator's
// defaults once the start has settled. Both do nothing without glibc, and
// where the user tuned the allocator in the environment.
class XAStartupHeap
{
public:
    // What main() sets before anything else (the start-up benchmark's bare
    // window with the program's set-up too): one malloc arena for every
    // thread, unless the user set MALLOC_ARENA_MAX (the worker threads'
    // readings, counts, reminders, the badge, otherwise leave their freed
    // memory in arenas of their own, about 15 MB more resident at 100 k
    // tasks), and reserve() of 48 MB unless QUENMARK_NO_STARTUP_HEAP is set
    // (to compare). 48 MB covers the start to the Inbox drawn at 10,000
    // tasks; larger ranges cost resident memory (a huge page is resident
    // whole once touched) for no faster start.
    static void setUpProgramAllocator();
    // At the top of main(), before the application object. Returns the bytes
    // of heap advised for huge pages (0 when nothing was done). Once a run.
    static std::size_t reserve(std::size_t bytes);
    // Once the first list is drawn and its follow-up work is done.
    static void release();
    // Whether reserve() took effect (and release() has not run yet).
    static bool reserved();
};
