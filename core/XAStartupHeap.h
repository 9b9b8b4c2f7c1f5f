#pragma once

#include <cstddef>

// The start-up's heap in 2 MB pages. Starting, the window thread touches
// some 50-75 MB of fresh heap (QML objects, the scene graph, glyph caches,
// the first rows), each 4 KB page a page fault of its own; on a virtual
// machine a fault costs tens of microseconds, a fifth of the start. reserve()
// grows the heap once by the given size ahead of use and asks the kernel to
// back that range with transparent huge pages (where the system allows them
// on request), so the start-up's memory comes in a few large faults. Only
// the allocator's header of its free top is written here: what is never
// used is never resident.
// release() hands the heap's growth and trimming back to the allocator's
// defaults once the start has settled. Both do nothing without glibc, and
// where the user tuned the allocator in the environment.
class XAStartupHeap
{
public:
    // At the top of main(), before the application object. Returns the bytes
    // of heap advised for huge pages (0 when nothing was done). Once a run.
    static std::size_t reserve(std::size_t bytes);
    // Once the first list is drawn and its follow-up work is done.
    static void release();
    // Whether reserve() took effect (and release() has not run yet).
    static bool reserved();
};
