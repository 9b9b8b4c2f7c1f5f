// The picture grid of a task's attachments: pictures for the grid cells,
// the card a web link becomes as a thumbnail, and going to a task's
// attachments from its node.
#include "controllers/workarea/AIActionMapWidget.h"

#include "core/XADebug.h"
#include "models/ActionModel.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickItem>
#include <QUrl>

QString AIActionMapWidget::attachmentPictureDataURL(QString attachmentUID, int maxSide)
{
    if (attachmentUID.isEmpty() || !model() || maxSide <= 0)
        return QString();
    const QString type = model()->getAttachmentTypeForAttachmentUID(attachmentUID);
    QImage image;
    if (type == QLatin1String("URL")) {
        // A link holds no picture of its own: its card stands in.
        image = linkCardImage(model()->getAttachmentLinkForAttachmentUID(attachmentUID));
    } else {
        image = model()->getAttachmentAsImageForAttachmentUID(attachmentUID);
    }
    if (image.isNull() || image.width() == 0)
        return QString();
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QImage AIActionMapWidget::linkCardImage(const QString &link)
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    QString host = url.host();
    if (host.startsWith(QLatin1String("www.")))
        host = host.mid(4);
    if (host.isEmpty())
        host = url.scheme().isEmpty() ? link.trimmed() : url.scheme();
    QString path = url.path(QUrl::FullyDecoded);
    if (path == QLatin1String("/"))
        path.clear();

    // The colour follows the site's name, so one site keeps one colour.
    static const QColor colours[] = {QColor("#2146a7"), QColor("#0f7b6c"), QColor("#b3261e"), QColor("#7e57c2"),
                                     QColor("#e0781f"), QColor("#1b6fb5"), QColor("#5d6b12"), QColor("#8d3b72")};
    const QColor accent = colours[qHash(host) % (sizeof(colours) / sizeof(colours[0]))];

    const QSize size(1024, 768);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor("#f4f5f7"));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 0, 440);
    band.setColorAt(0, accent.lighter(115));
    band.setColorAt(1, accent);
    p.fillRect(QRect(0, 0, size.width(), 440), band);

    // The site's initial in a white disc.
    const QRect disc(size.width() / 2 - 130, 90, 260, 260);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(disc);
    QFont initialFont;
    initialFont.setPixelSize(150);
    initialFont.setBold(true);
    p.setFont(initialFont);
    p.setPen(accent);
    const QString initial = host.isEmpty() ? QStringLiteral("?") : host.left(1).toUpper();
    p.drawText(disc, Qt::AlignCenter, initial);

    QFont hostFont;
    hostFont.setPixelSize(72);
    hostFont.setBold(true);
    p.setFont(hostFont);
    p.setPen(QColor("#1f2430"));
    const QRect hostRect(48, 480, size.width() - 96, 110);
    p.drawText(hostRect, Qt::AlignCenter, QFontMetrics(hostFont).elidedText(host, Qt::ElideMiddle, hostRect.width()));

    QFont pathFont;
    pathFont.setPixelSize(40);
    p.setFont(pathFont);
    p.setPen(QColor("#6b7280"));
    const QRect pathRect(48, 600, size.width() - 96, 80);
    p.drawText(pathRect, Qt::AlignCenter, QFontMetrics(pathFont).elidedText(path, Qt::ElideMiddle, pathRect.width()));
    p.end();
    return image;
}

void AIActionMapWidget::goToAttachmentForItem(QString uid)
{
    closeAllPickers(nullptr, false);
    if (uid.isEmpty())
        return;
    // The commands of the grid act on the current task: it must be this one.
    if ((selectionCount() != 1 || currentUID() != uid) && model())
        changeSelectionByIndex(QString(), model()->indexForUID(uid, QString()), 0, QString(), nullptr);
    emit goToAttachmentForItemRequested(uid);
    // The task's attachments in the picture grid over the work area.
    if (QQuickItem *layout = findItem(QStringLiteral("mapLayoutItem")))
        callQml(layout, "showAttachmentPicker", {uid});
}
