#include "core/XAHeapTrim.h"

#include "core/XADebug.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFutureWatcher>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QVector>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cstddef>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
std::atomic<int> g_trims{0};
// After the deferred deletes of the list that was let go, and out of the
// way of the next list's first frames; also how long the window must have
// had no input.
constexpr int kDelayMs = 400;
// While workers run or the user works the window, the trim waits (kDelayMs
// at a time) at most this often.
constexpr int kMaxPostpones = 25;
// Pages given back are faulted in again when the heap grows into them (the
// next list): a trim is worth it only with this much free in the heap.
constexpr std::size_t kWorthGivingBack = std::size_t(8) << 20;
// now() stops calling a stepwise releaser that never says it is done.
constexpr int kMaxSteps = 10000;

struct Releaser
{
    bool owned = false;
    QPointer<QObject> owner;
    std::function<bool()> releaseSome;
};

QVector<Releaser> &releasers()
{
    static QVector<Releaser> list;
    return list;
}

// The releaser at i, after dropping those whose owner is gone from there on;
// null past the end. A copy: a releaser may add another.
std::function<bool()> releaserAt(int i)
{
    QVector<Releaser> &list = releasers();
    while (i < list.size() && list.at(i).owned && !list.at(i).owner)
        list.removeAt(i);
    return i < list.size() ? list.at(i).releaseSome : std::function<bool()>();
}

bool worthTrimming()
{
#if defined(__GLIBC__)
    return mallinfo2().fordblks >= kWorthGivingBack;
#else
    return false;
#endif
}

void trimHeap()
{
#if defined(__GLIBC__)
    QElapsedTimer clock;
    clock.start();
    malloc_trim(0);
    xaDebug() << "heap trim:" << clock.nsecsElapsed() / 1e6 << "ms";
#endif
}

// An asked-for trim: waits for a quiet window, runs the releasers one step
// per event-loop turn, then trims on a worker.
class AskedTrim : public QObject
{
public:
    explicit AskedTrim(QObject *parent)
        : QObject(parent)
    {
        _delay.setSingleShot(true);
        _delay.setInterval(kDelayMs);
        connect(&_delay, &QTimer::timeout, this, [this] { start(); });
        _step.setSingleShot(true);
        _step.setInterval(0);
        connect(&_step, &QTimer::timeout, this, [this] { step(); });
        connect(&_trimmed, &QFutureWatcher<void>::finished, this, [this] { finish(); });
        _lastInput.start();
        _lastInput.invalidate();
        parent->installEventFilter(this);
    }

    void ask()
    {
        if (_busy)
            _askedAgain = true;
        else
            _delay.start();
    }

    bool pending() const { return _busy || _delay.isActive(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
            _lastInput.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void start()
    {
        // The heap is shared with the workers: a trim (and the releasers'
        // frees) while a worker reads waits for its lock at every step.
        const bool workersRun = QThreadPool::globalInstance()->activeThreadCount() > 0;
        const bool userWorks = _lastInput.isValid() && !_lastInput.hasExpired(kDelayMs);
        if ((workersRun || userWorks) && _postponed < kMaxPostpones) {
            ++_postponed;
            _delay.start();
            return;
        }
        _postponed = 0;
        if (!worthTrimming())
            return;
        _busy = true;
        _index = 0;
        _step.start();
    }

    void step()
    {
        const std::function<bool()> releaseSome = releaserAt(_index);
        if (!releaseSome) {
            // The window thread goes on while a worker gives the pages back.
            _trimmed.setFuture(QtConcurrent::run(&trimHeap));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        if (!releaseSome())
            ++_index;
        xaDebug() << "heap trim: release step" << _index << clock.nsecsElapsed() / 1e6 << "ms";
        _step.start();
    }

    void finish()
    {
        ++g_trims;
        _busy = false;
        if (_askedAgain) {
            _askedAgain = false;
            _delay.start();
        }
    }

    QTimer _delay;
    QTimer _step;
    QFutureWatcher<void> _trimmed;
    QElapsedTimer _lastInput;
    int _postponed = 0;
    int _index = 0;
    bool _busy = false;
    bool _askedAgain = false;
};

QPointer<AskedTrim> &askedTrim()
{
    static QPointer<AskedTrim> trim;
    return trim;
}
} // namespace

void XAHeapTrim::addReleaser(QObject *owner, std::function<void()> release)
{
    if (release)
        addStepwiseReleaser(owner, [release = std::move(release)] {
            release();
            return false;
        });
}

void XAHeapTrim::addStepwiseReleaser(QObject *owner, std::function<bool()> releaseSome)
{
    if (releaseSome)
        releasers().append({owner != nullptr, owner, std::move(releaseSome)});
}

void XAHeapTrim::request()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!askedTrim())
        askedTrim() = new AskedTrim(app);
    askedTrim()->ask();
}

void XAHeapTrim::now()
{
#if defined(__GLIBC__)
    if (!worthTrimming())
        return;
    for (int i = 0;; ++i) {
        const std::function<bool()> releaseSome = releaserAt(i);
        if (!releaseSome)
            break;
        for (int steps = 0; steps < kMaxSteps && releaseSome(); ++steps) {
        }
    }
    trimHeap();
    ++g_trims;
#endif
}

int XAHeapTrim::count()
{
    return g_trims;
}

bool XAHeapTrim::pending()
{
    return askedTrim() && askedTrim()->pending();
}
