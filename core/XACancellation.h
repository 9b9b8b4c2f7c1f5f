#pragma once
// The Cancel of long work on a worker thread, as the pure parse cores it
// calls see it: they take no flag of their own (tests and fuzzers call
// them with bytes alone), so the worker names its flag for its thread with
// a Scope while the work runs, and the cores ask requested() between steps.
#include <atomic>

class XACancellation
{
public:
    // Names flag (may be null) as the current thread's Cancel until the
    // scope ends; the flag named before comes back then.
    class Scope
    {
    public:
        explicit Scope(const std::atomic_bool *flag);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        const std::atomic_bool *_previous;
    };

    // Whether the work of the current thread was cancelled; false outside
    // any scope.
    static bool requested();
};
