#pragma once
// The timing helpers every benchmark shares: the median of a series, one
// piece of work timed once, an operation timed over runs, and a model
// operation alternating with its raw baseline in the same run (so that load
// on the machine touches both alike). Every series leaves out a first,
// warming-up run.
#include <QElapsedTimer>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchTiming {

// The median of the values (of an even count the upper middle one); 0 when empty.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

inline double median(const QVector<double> &values)
{
    return median(std::vector<double>(values.cbegin(), values.cend()));
}

// Milliseconds one call of work takes.
inline double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The median milliseconds of op over runs, after one run not counted.
inline double timeOne(int runs, const std::function<void()> &op)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        const double ms = elapsedMs(op);
        if (i > 0)
            times.push_back(ms);
    }
    return median(times);
}

// The same for an operation that is handed the run number (0 is the
// uncounted run) and says whether it worked; a failure is printed and, with
// failed given, sets it.
inline double timeOne(int runs, const std::function<bool(int)> &op, bool *failed = nullptr)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        bool ok = true;
        const double ms = elapsedMs([&] { ok = op(i); });
        if (!ok) {
            std::fprintf(stderr, "operation failed (run %d)\n", i);
            if (failed)
                *failed = true;
        }
        if (i > 0)
            times.push_back(ms);
    }
    return median(times);
}

struct Pair
{
    double model = 0.0;
    double raw = 0.0;
    double ratio() const { return raw > 0 ? model / raw : 0.0; }
};

// The model operation and its raw baseline in turn, runs times each after
// one uncounted round; the medians of both. Each is handed the run number
// and says whether it worked (a failure is printed and sets failed, when given).
inline Pair timePair(int runs, const std::function<bool(int)> &model, const std::function<bool(int)> &raw,
                     bool *failed = nullptr)
{
    std::vector<double> modelTimes;
    std::vector<double> rawTimes;
    for (int i = 0; i <= runs; ++i) {
        bool modelOk = true;
        bool rawOk = true;
        const double modelMs = elapsedMs([&] { modelOk = model(i); });
        const double rawMs = elapsedMs([&] { rawOk = raw(i); });
        if (!modelOk)
            std::fprintf(stderr, "model operation failed (run %d)\n", i);
        if (!rawOk)
            std::fprintf(stderr, "raw operation failed (run %d)\n", i);
        if ((!modelOk || !rawOk) && failed)
            *failed = true;
        if (i > 0) {
            modelTimes.push_back(modelMs);
            rawTimes.push_back(rawMs);
        }
    }
    return {median(modelTimes), median(rawTimes)};
}

} // namespace BenchTiming
