#pragma once
// Lets go of large plain data (a list's rows and their tables) on a worker
// of the global thread pool: freeing a few hundred thousand rows takes the
// window's thread a quarter of a second. The data must be owned by the
// function alone (no object of the window's thread touched while it runs);
// its implicitly shared values count their references atomically.
#include <functional>

class XABackgroundRelease
{
public:
    // Runs release on a worker when called on the application's thread
    // (the heap's trim waits for it, as for every worker of the pool), else
    // here at once.
    static void release(std::function<void()> release);
};
