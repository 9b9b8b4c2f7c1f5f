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
    // Asks for a trim once the window thread has had a moment and the
    // workers of the global thread pool have finished (several asks in a
    // row give one). On the application's thread only; elsewhere, and
    // without an application object, nothing happens.
    static void request();
    // Trims now when the heap holds at least 8 MB free (malloc_trim: every
    // whole free page of the heap goes back; below that, the pages would be
    // faulted in again by the next list for little gain).
    static void now();
    // The trims done so far (for tests).
    static int count();
    // Memory kept for speed (a connection's page cache, a container's
    // spare room) is let go by release just before each trim, as long as
    // owner lives (null: for the rest of the run). For the floors above,
    // on the application's thread.
    static void addReleaser(QObject *owner, std::function<void()> release);
};
