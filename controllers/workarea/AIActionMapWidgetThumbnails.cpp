// Thumbnails of tasks: from a picture attachment or memo, from a picture the
// attachment grid captured, and from a web link, whose page is loaded into a
// 512 x 512 web view (Widgets/AIAttachmentsWebView.qml) and captured. Where
// no page can be captured, the link's drawn card stands in. The old
// thumbnail goes only once the new one is stored.
#include "controllers/workarea/AIActionMapWidget.h"

#include <QBuffer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>

#include "core/XADebug.h"
#include "models/ActionModel.h"

namespace {

const char kWebViewFile[] = "qrc:/QMLUI/Map/Widgets/AIAttachmentsWebView.qml";

bool &webCaptureEnabled()
{
    static bool enabled = false;
    return enabled;
}

int &webCaptureTimeout()
{
    static int ms = 30000;
    return ms;
}

// Only web pages are loaded: a synced "file:" (or any other) link never
// renders something of this computer into a stored picture.
bool isWebPageAddress(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A capture of one colour only (nothing drawn yet, or a blank page) shows
// nothing of the page.
bool isBlankCapture(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

} // namespace

bool AIActionMapWidget::isBlankPicture(QVariant picture) const
{
    return isBlankCapture(picture.value<QImage>());
}

void AIActionMapWidget::setWebPageCapture(bool enabled)
{
    webCaptureEnabled() = enabled;
}

bool AIActionMapWidget::webPageCapture()
{
    return webCaptureEnabled();
}

void AIActionMapWidget::setWebPageCaptureTimeout(int ms)
{
    webCaptureTimeout() = ms > 0 ? ms : 30000;
}

bool AIActionMapWidget::storeThumbnail(const QByteArray &picture, const QString &taskUID)
{
    ActionModel *m = model();
    if (!m || picture.isEmpty())
        return false;
    QStringList old;
    for (const QString &attachment : m->getAttachmentListForUID(taskUID, false)) {
        if (m->getAttachmentTypeForAttachmentUID(attachment) == QLatin1String("Thumbnail"))
            old << attachment;
    }
    if (!m->setThumbnailFromImageForUID(picture, taskUID))
        return false;
    for (const QString &attachment : old)
        m->removeAttachment(attachment);
    return true;
}

void AIActionMapWidget::thumbnailChangedForTask(const QString &taskUID)
{
    // The task may no longer be the current one when a page capture returns.
    if (taskUID != currentUID())
        reloadNodeAfterExternalValueChange(taskUID);
    attachmentsChangedForUID(taskUID);
}

void AIActionMapWidget::setAttachmentAsThumbnailForCurrentTask(QString uid)
{
    _pendingThumbnailAttachmentUID = uid;
    QTimer::singleShot(1, this, &AIActionMapWidget::_setAttachmentAsThumbnailForCurrentTask);
}

void AIActionMapWidget::_setAttachmentAsThumbnailForCurrentTask()
{
    closeAllPickers(nullptr, false);
    const QString attachment = _pendingThumbnailAttachmentUID;
    const QString taskUID = currentUID();
    if (attachment.isEmpty() || taskUID.isEmpty() || !model() || !canModifyTask(taskUID))
        return;
    if (model()->getAttachmentTypeForAttachmentUID(attachment) == QLatin1String("URL")) {
        const QString link = model()->getAttachmentLinkForAttachmentUID(attachment);
        if (link.isEmpty())
            return;
        // The page's picture arrives later; the task keeps its thumbnail until then.
        if (startWebPageCapture(link, taskUID))
            return;
        if (storeThumbnail(pngBytes(linkCardImage(link)), taskUID))
            thumbnailChangedForTask(taskUID);
        return;
    }
    const QByteArray picture = QByteArray::fromBase64(model()->getAttachmentForUID(attachment).toByteArray());
    if (picture.isEmpty())
        return;
    if (storeThumbnail(picture, taskUID))
        thumbnailChangedForTask(taskUID);
}

bool AIActionMapWidget::startWebPageCapture(const QString &link, const QString &taskUID)
{
    if (!webCaptureEnabled() || !isWebPageAddress(link) || !_mapContainer)
        return false;
    QQmlEngine *engine = _engine ? static_cast<QQmlEngine *>(_engine) : qmlEngine(_mapContainer);
    if (!engine)
        return false;
    QQmlComponent component(engine, QUrl(QString::fromLatin1(kWebViewFile)));
    if (!component.isReady()) {
        for (const QQmlError &e : component.errors())
            xaDebug() << "WEB VIEW COMPONENT ERROR" << e.toString();
        return false;
    }
    auto *context = new QQmlContext(engine->rootContext());
    context->setContextProperty(QStringLiteral("QtHandler"), this);
    QObject *object = component.beginCreate(context);
    auto *view = qobject_cast<QQuickItem *>(object);
    if (!view) {
        for (const QQmlError &e : component.errors())
            xaDebug() << "WEB VIEW NOT CREATED" << e.toString();
        delete object;
        delete context;
        return false;
    }
    context->setParent(view);
    // Owned by the work area while it loads; drawn outside the visible part.
    view->setParent(_mapContainer);
    view->setParentItem(_mapContainer);
    view->setZ(-1);
    view->setX(-4 * 512);
    view->setWidth(512);
    view->setHeight(512);
    view->setProperty("timeoutMs", webCaptureTimeout());
    view->setProperty("saveAsThumbnailForTaskUID", taskUID);
    component.completeCreate();
    // Last: the address starts the load.
    view->setProperty("url", link);
    return true;
}

void AIActionMapWidget::_setAttachmentAsThumbnailForCurrentTaskLoaderFinised(QString taskUID, QVariant picture,
                                                                              QVariant item)
{
    const QImage thumbnail = picture.value<QImage>();
    auto *view = qobject_cast<QQuickItem *>(item.value<QObject *>());
    const QString link = view ? view->property("url").toString() : QString();
    if (view) {
        view->setVisible(false);
        view->deleteLater();
    }
    if (taskUID.isEmpty() || !model() || !canModifyTask(taskUID))
        return;
    if (!isBlankCapture(thumbnail)) {
        if (storeThumbnail(pngBytes(thumbnail), taskUID))
            thumbnailChangedForTask(taskUID);
        return;
    }
    // No picture of the page: a thumbnail the task has stays; a task without
    // one gets the link's card.
    xaDebug() << "WEB PAGE NOT CAPTURED" << taskUID;
    if (link.isEmpty() || model()->isThumbnailSetForTaskUID(taskUID))
        return;
    if (storeThumbnail(pngBytes(linkCardImage(link)), taskUID))
        thumbnailChangedForTask(taskUID);
}

void AIActionMapWidget::setThumbnailForCurrentTask(QImage thumbnail)
{
    const QString taskUID = currentUID();
    if (taskUID.isEmpty() || thumbnail.isNull() || !model() || !canModifyTask(taskUID))
        return;
    if (storeThumbnail(pngBytes(thumbnail), taskUID))
        thumbnailChangedForTask(taskUID);
}
