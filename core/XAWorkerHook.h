#pragma once
// A call a background reader runs on its worker before each reading, set
// from another thread (tests hold a worker with it to see what the window
// does meanwhile). Each reader keeps one of its own; set() and run() may
// be called from any thread.
#include <QMutex>

#include <functional>

class XAWorkerHook
{
public:
    // Replaces the call (an empty one: none).
    void set(const std::function<void()> &hook);
    // Runs the call set at this moment, if any, on the calling thread; it
    // runs outside the lock, so it may wait or set the hook again.
    void run() const;

private:
    mutable QMutex _lock;
    std::function<void()> _hook;
};
