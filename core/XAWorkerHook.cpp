/*
 * Copies the callable out under the mutex, so set() can replace it while it runs.
 */
#include "core/XAWorkerHook.h"

void XAWorkerHook::set(const std::function<void()> &hook)
{
    QMutexLocker locker(&_lock);
    _hook = hook;
}

void XAWorkerHook::run() const
{
    std::function<void()> hook;
    {
        QMutexLocker locker(&_lock);
        hook = _hook;
    }
    if (hook)
        hook();
}
