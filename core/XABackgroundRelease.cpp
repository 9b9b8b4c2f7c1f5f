/*
 * Runs a cleanup function on a pool worker or directly, depending on the calling thread.
 */
#include "core/XABackgroundRelease.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

void XABackgroundRelease::release(std::function<void()> release)
{
    if (!release)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        release();
        return;
    }
    QThreadPool::globalInstance()->start([release = std::move(release)]() mutable {
        release();
        // Destroys the captured data here, still on the worker.
        release = nullptr;
    });
}
