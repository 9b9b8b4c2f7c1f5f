#include "core/XAHeapTrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
int g_trims = 0;
// After the deferred deletes of the list that was let go, and out of the
// way of the next list's first frames.
constexpr int kDelayMs = 400;
// Pages given back are faulted in again when the heap grows into them (the
// next list): a trim is worth it only with this much free in the heap.
constexpr std::size_t kWorthGivingBack = std::size_t(8) << 20;
} // namespace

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
        QObject::connect(timer, &QTimer::timeout, app, [] { now(); });
    }
    timer->start();
}

void XAHeapTrim::now()
{
#if defined(__GLIBC__)
    if (mallinfo2().fordblks < kWorthGivingBack)
        return;
    malloc_trim(0);
    ++g_trims;
#endif
}

int XAHeapTrim::count()
{
    return g_trims;
}
