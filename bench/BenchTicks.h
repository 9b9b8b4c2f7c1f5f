#pragma once
// A timer ticking every 5 ms on the calling thread while its own event loop
// runs: each tick hands on the time on the benchmark's clock and the gap
// since the tick before, so a gap well over 5 ms is a turn of the loop that
// kept the thread (a stall) that long.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <utility>

class BenchTicks
{
public:
    // onTick(now, gapMs): now in nanoseconds on clock.
    BenchTicks(const QElapsedTimer &clock, std::function<void(qint64 now, double gapMs)> onTick)
        : _clock(clock)
        , _onTick(std::move(onTick))
    {
        _tick.setInterval(5);
        QObject::connect(&_tick, &QTimer::timeout, &_loop, [this]() {
            const qint64 now = _clock.nsecsElapsed();
            const double gap = (now - _last) / 1e6;
            _last = now;
            _onTick(now, gap);
        });
    }

    // The next gap is measured from at (nanoseconds on the clock), e.g. the
    // start of the work measured.
    void measureFrom(qint64 at) { _last = at; }
    // Ticks until quit() (from onTick or from other work of the loop).
    void run()
    {
        _tick.start();
        _loop.exec();
        _tick.stop();
    }
    void quit() { _loop.quit(); }
    // The loop, as the context of work posted to it.
    QEventLoop *loop() { return &_loop; }

private:
    const QElapsedTimer &_clock;
    std::function<void(qint64, double)> _onTick;
    QEventLoop _loop;
    QTimer _tick;
    qint64 _last = 0;
};
