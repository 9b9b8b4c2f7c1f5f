#pragma once
// Start-up phase marks for the start-up benchmark: with
// QUENMARK_STARTUP_TIMES=1 each mark writes "STARTUP-TIME <name> <ns>" to
// standard error, <ns> read from the monotonic clock, which the benchmark
// also reads right before it starts the process. Off, a mark costs one test.
// With QUENMARK_STARTUP_TIMES=2 each mark also writes "STARTUP-CPU <name>
// <ns>", the CPU time of the thread that marks (where the window's thread
// works and where it waits, on a busy machine too).
#include <QtGlobal>

#include <cstdio>
#include <ctime>

namespace XAStartupTimes {

inline bool enabled()
{
    static const bool on = qEnvironmentVariableIntValue("QUENMARK_STARTUP_TIMES") >= 1;
    return on;
}

inline void mark(const char *name)
{
    if (!enabled())
        return;
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "STARTUP-TIME %s %lld\n", name,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    static const bool cpu = qEnvironmentVariableIntValue("QUENMARK_STARTUP_TIMES") == 2;
    if (cpu) {
        timespec used {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        std::fprintf(stderr, "STARTUP-CPU %s %lld\n", name,
                     static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    }
    std::fflush(stderr);
}

} // namespace XAStartupTimes
