/*
 * Creates an off-screen web view that renders a link, and offers the helpers that judge and encode
 * the resulting picture. start() checks the address, creates the view in two stages and ties the
 * capture object and the QML context to it, so that of() can later get the capture back from the
 * view alone.
 */
#include "controllers/taskpanel/ThumbnailCapture.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include "core/XADebug.h"

namespace {
const char kWebViewFile[] = "qrc:/QMLUI/Map/Widgets/AIAttachmentsWebView.qml";
}

ThumbnailCapture::ThumbnailCapture(const QString &link, const QString &taskUID, int timeoutMs)
    : _url(link), _taskUID(taskUID), _timeoutMs(timeoutMs)
{
}

QQuickItem *ThumbnailCapture::start(QQmlEngine *engine, QQuickItem *container, QObject *handler,
                                    const QString &link, const QString &taskUID, int timeoutMs)
{
    if (!engine || !container || !isWebPageAddress(link))
        return nullptr;
    QQmlComponent component(engine, QUrl(QString::fromLatin1(kWebViewFile)));
    if (!component.isReady()) {
        for (const QQmlError &e : component.errors())
            xaDebug() << "WEB VIEW COMPONENT ERROR" << e.toString();
        return nullptr;
    }
    auto *capture = new ThumbnailCapture(link, taskUID, timeoutMs);
    auto *context = new QQmlContext(engine->rootContext());
    context->setContextProperty(QStringLiteral("QtHandler"), handler);
    context->setContextProperty(QStringLiteral("ThumbnailCapture"), capture);
    QObject *object = component.beginCreate(context);
    auto *view = qobject_cast<QQuickItem *>(object);
    // Nothing has a parent yet at this point, so all three objects are freed by hand; object may
    // be null, which delete accepts.
    if (!view) {
        for (const QQmlError &e : component.errors())
            xaDebug() << "WEB VIEW NOT CREATED" << e.toString();
        delete object;
        delete context;
        delete capture;
        return nullptr;
    }
    // From here on deleting the view frees its context and capture too, and of() relies on the
    // capture being a direct child.
    context->setParent(view);
    capture->setParent(view);
    // Owned by the work area while it loads; drawn outside the visible part.
    view->setParent(container);
    // setParent settles ownership, setParentItem the place in the scene; the item needs both.
    view->setParentItem(container);
    view->setZ(-1);
    // The view spans x from -2048 to -1536 in the container, wholly left of its origin.
    view->setX(-4 * 512);
    view->setWidth(512);
    view->setHeight(512);
    // The view starts the load once complete, from the capture's address.
    component.completeCreate();
    return view;
}

ThumbnailCapture *ThumbnailCapture::of(QObject *view)
{
    return view ? view->findChild<ThumbnailCapture *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ThumbnailCapture::isBlankPicture(const QVariant &picture) const
{
    // A variant that holds no image yields a null QImage, which counts as blank.
    return isBlankCapture(picture.value<QImage>());
}

// A capture of one colour only (nothing drawn yet, or a blank page) shows
// nothing of the page.
bool ThumbnailCapture::isBlankCapture(const QImage &image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return true;
    // With 32 bits per pixel a scan line can be read as an array of QRgb; other formats would make
    // the cast below wrong.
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

bool ThumbnailCapture::isWebPageAddress(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// A null image cannot be saved, so the result is then an empty array.
QByteArray ThumbnailCapture::pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
