/*
 * Runs a batch of writes along one of two paths: directly on the given connection when no worker
 * serves it, or through XADBBackgroundWrite with the overlay shown before and hidden after. The
 * overlay functions are called by name on the QML window. A map without a scene root or window
 * skips them, and the writes still run.
 */
#include "controllers/workarea/WorkAreaBackgroundWrites.h"

#include "controllers/workarea/AIActionMapWidget.h"
#include "store/XADBBackgroundWrite.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariant>

namespace {
// The window's root (the program's QML window), which shows the overlay.
QObject *windowOf(AIActionMapWidget *map)
{
    QQuickItem *item = map->sceneRoot();
    return item ? item->window() : nullptr;
}
} // namespace

WorkAreaBackgroundWrites::WorkAreaBackgroundWrites(AIActionMapWidget *map)
    : _map(map)
{
}

bool WorkAreaBackgroundWrites::run(QSqlDatabase db, const QString &text,
                                   const std::function<bool(QSqlDatabase)> &writes)
{
    if (!XADBBackgroundWrite::usesWorker(db))
        return writes(db);
    showProgress(text);
    // The result is kept rather than returned here, so the overlay is hidden after a failed batch
    // too.
    const bool ok = XADBBackgroundWrite::run(db, writes);
    hideProgress();
    return ok;
}

void WorkAreaBackgroundWrites::showProgress(const QString &text)
{
    if (QObject *root = windowOf(_map))
        QMetaObject::invokeMethod(root, "showWorkProgress", Qt::DirectConnection, Q_ARG(QVariant, text),
                                  Q_ARG(QVariant, 0), Q_ARG(QVariant, 0), Q_ARG(QVariant, false));
}

void WorkAreaBackgroundWrites::hideProgress()
{
    if (QObject *root = windowOf(_map))
        QMetaObject::invokeMethod(root, "hideWorkProgress", Qt::DirectConnection);
}
