// Writing what the work area shows to a PNG file and opening it with the
// desktop's default viewer.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include "core/XADebug.h"
#include "core/XAQMLHelper.h"
#include "models/ActionModel.h"
#include "sync/XAPrivateCloudSyncController.h"

namespace {
void tellExportFailed(const QString &filePath, const QString &reason)
{
    xaDebug() << "IMAGE EXPORT FAILED" << filePath << reason;
    XAQMLHelper helper(nullptr);
    helper.execSimpleDialogWithCloseButton(
        AIActionMapWidget::tr("The image could not be saved"),
        AIActionMapWidget::tr("\"%1\" was not written: %2").arg(QFileInfo(filePath).fileName(), reason));
}

// A local path as a file url: "#", "?" and "%" stay part of the path.
void openWithDefaultViewer(const QString &filePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}
} // namespace

bool AIActionMapWidget::writeImageToFile(const QImage &image, const QString &filePath)
{
    // Written beside the target and renamed over it only when complete:
    // a failed export leaves an existing file as it was.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        tellExportFailed(filePath, file.errorString());
        return false;
    }
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        tellExportFailed(filePath, tr("The image could not be encoded as PNG."));
        return false;
    }
    if (!file.commit()) {
        tellExportFailed(filePath, file.errorString());
        return false;
    }
    return true;
}

void AIActionMapWidget::grabWindowToFile(QString filePath)
{
    QQuickWindow *w = _sceneRoot ? _sceneRoot->window() : nullptr;
    if (!w)
        return;
    QImage image = w->grabWindow();
    if (image.isNull() && w->contentItem()) {
        // Platforms that cannot read a window back (offscreen, some
        // compositors) still render its items into an image.
        QSharedPointer<QQuickItemGrabResult> grab = w->contentItem()->grabToImage();
        if (grab) {
            QEventLoop loop;
            connect(grab.data(), &QQuickItemGrabResult::ready, &loop, &QEventLoop::quit);
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            image = grab->image();
        }
    }
    if (image.isNull()) {
        tellExportFailed(filePath, tr("The window could not be captured."));
        return;
    }
    if (writeImageToFile(image, filePath))
        openWithDefaultViewer(filePath);
}

void AIActionMapWidget::grabScreenshotToFile(QString filePath)
{
    if (_sceneRoot && _sceneRoot->metaObject()->indexOfMethod("saveScreenshot(QVariant)") >= 0)
        QMetaObject::invokeMethod(_sceneRoot, "saveScreenshot", Q_ARG(QVariant, QVariant(filePath)));
}

void AIActionMapWidget::_grabToFileCompleted(QString filePath)
{
    openWithDefaultViewer(filePath);
}

void AIActionMapWidget::_grabToFileFailed(QString filePath)
{
    tellExportFailed(filePath, tr("The image could not be written to this place."));
}
