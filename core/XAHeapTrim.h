#pragma once
// Gives the heap's free pages back to the system once something large has
// been let go (a list of thousands of rows): glibc keeps freed memory in
// its heap, resident, and returns only the free top of it, so a list left
// for a small one kept the process as large as the list had made it.
class XAHeapTrim
{
public:
    // Asks for a trim once the window thread has had a moment (several asks
    // in a row give one). On the application's thread only; elsewhere, and
    // without an application object, nothing happens.
    static void request();
    // Trims now when the heap holds at least 8 MB free (malloc_trim: every
    // whole free page of the heap goes back; below that, the pages would be
    // faulted in again by the next list for little gain).
    static void now();
    // The trims done so far (for tests).
    static int count();
};
