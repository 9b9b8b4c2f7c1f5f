/*
 * Paints a picture and, below it, a flipped copy whose transparency comes from a gradient, onto
 * one transparent pixmap.
 */
#include "core/XAUIHelper.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

XAUIHelper::XAUIHelper(QObject *parent)
    : QObject(parent)
{
}

QPixmap XAUIHelper::composeImageWithReflection(const QString &imagePath)
{
    const QImage image(imagePath);
    if (image.isNull())
        return QPixmap();
    const int w = image.width();
    const int h = image.height();

    QImage mask(w, h, QImage::Format_ARGB32);
    {
        // The block ends this painter before the mask is used.
        QPainter painter(&mask);
        QLinearGradient gradient(0, 0, 0, h);
        gradient.setColorAt(0, QColor(QStringLiteral("#cccccc")));
        gradient.setColorAt(0.25, Qt::black);
        painter.fillRect(mask.rect(), gradient);
    }
    QImage reflection = image.mirrored(false, true).convertToFormat(QImage::Format_ARGB32);
    // The mask's brightness becomes alpha: 204 at the top edge, 0 from a quarter down. With the
    // opacity of 0.24 below, the mirror starts at about 19%.
    reflection.setAlphaChannel(mask);

    QPixmap result(w, int(h * 1.25));
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setOpacity(0.24);
    painter.drawImage(QPoint(0, h + 2), reflection, QRect(0, 0, w, int(h * 0.25)), Qt::ThresholdDither);
    painter.end();
    return result;
}
