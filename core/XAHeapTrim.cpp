#include "core/XAHeapTrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <QVector>

#include <cstddef>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
int g_trims = 0;
// After the deferred deletes of the list that was let go, and out of the
// way of the next list's first frames.
constexpr int kDelayMs = 400;
// While workers run, the trim waits (kDelayMs at a time) at most this often.
constexpr int kMaxPostpones = 25;
// Pages given back are faulted in again when the heap grows into them (the
// next list): a trim is worth it only with this much free in the heap.
constexpr std::size_t kWorthGivingBack = std::size_t(8) << 20;

struct Releaser
{
    bool owned = false;
    QPointer<QObject> owner;
    std::function<void()> release;
};

QVector<Releaser> &releasers()
{
    static QVector<Releaser> list;
    return list;
}

void runReleasers()
{
    QVector<Releaser> &list = releasers();
    for (int i = 0; i < list.size();) {
        if (list.at(i).owned && !list.at(i).owner) {
            list.removeAt(i);
            continue;
        }
        // A copy: a releaser may add another.
        const std::function<void()> release = list.at(i).release;
        release();
        ++i;
    }
}
} // namespace

void XAHeapTrim::addReleaser(QObject *owner, std::function<void()> release)
{
    if (release)
        releasers().append({owner != nullptr, owner, std::move(release)});
}

void XAHeapTrim::request()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        timer->setInterval(kDelayMs);
        QObject::connect(timer, &QTimer::timeout, app, [] {
            // The heap is one arena shared with the workers: a trim (and the
            // releasers' frees) while a worker reads waits for its lock at
            // every step, and holds the worker up. It waits for the workers
            // to finish, up to a limit.
            static int postponed = 0;
            if (QThreadPool::globalInstance()->activeThreadCount() > 0 && postponed < kMaxPostpones) {
                ++postponed;
                timer->start();
                return;
            }
            postponed = 0;
            now();
        });
    }
    timer->start();
}

void XAHeapTrim::now()
{
#if defined(__GLIBC__)
    if (mallinfo2().fordblks < kWorthGivingBack)
        return;
    runReleasers();
    malloc_trim(0);
    ++g_trims;
#endif
}

int XAHeapTrim::count()
{
    return g_trims;
}
