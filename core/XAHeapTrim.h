#pragma once
#include <functional>

class QObject;

// Gives the heap's free pages back to the system once something large has
// been let go (a list of thousands of rows): glibc keeps freed memory in
// its heap, resident, and returns only the free top of it, so a list left
// for a small one kept the process as large as the list had made it.
class XAHeapTrim
{
public:
    // Asks for a trim once the window is quiet: a moment after the last ask,
    // with no key, mouse or touch input for that moment and no worker of the
    // global thread pool running (several asks in a row give one). The
    // releasers then run on the window thread one step per event-loop turn,
    // and the trim itself runs on a worker, so no turn of the window holds
    // more than a step. On the application's thread only; elsewhere, and
    // without an application object, nothing happens.
    static void request();
    // Releases and trims now, all on the calling thread, when the heap holds
    // at least 8 MB free (malloc_trim: every whole free page of the heap goes
    // back; below that, the pages would be faulted in again by the next list
    // for little gain).
    static void now();
    // The trims done so far, either way (for tests).
    static int count();
    // Whether an asked-for trim is waiting or under way (for tests and
    // benchmarks).
    static bool pending();
    // Memory kept for speed (a connection's page cache, a container's
    // spare room) is let go by release just before each trim, as long as
    // owner lives (null: for the rest of the run). For the floors above,
    // on the application's thread.
    static void addReleaser(QObject *owner, std::function<void()> release);
    // The same for memory let go in slices: releaseSome lets go of a few
    // milliseconds' worth and returns whether more is left. An asked-for
    // trim calls it once per event-loop turn; now() until it is done.
    static void addStepwiseReleaser(QObject *owner, std::function<bool()> releaseSome);
};
