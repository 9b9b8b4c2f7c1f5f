#pragma once
// Start-up phase marks for the start-up benchmark: with
// QUENMARK_STARTUP_TIMES=1 each mark writes "STARTUP-TIME <name> <ns>" to
// standard error, <ns> read from the monotonic clock, which the benchmark
// also reads right before it starts the process. Off, a mark costs one test.
#include <QtGlobal>

#include <cstdio>
#include <ctime>

namespace XAStartupTimes {

inline bool enabled()
{
    static const bool on = qEnvironmentVariableIntValue("QUENMARK_STARTUP_TIMES") == 1;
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
    std::fflush(stderr);
}

} // namespace XAStartupTimes
