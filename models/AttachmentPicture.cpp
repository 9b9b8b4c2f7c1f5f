#include "models/AttachmentPicture.h"

#include <QBuffer>
#include <QImageReader>

const qint64 AttachmentPicture::maxFullDecodePixels = qint64(128) * 1000 * 1000;

bool AttachmentPicture::decodesReduced(QImageReader &reader)
{
    return reader.supportsOption(QImageIOHandler::ScaledSize) && reader.format() == "jpeg";
}

QImage AttachmentPicture::decode(QByteArray bytes, int maxSide)
{
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    // A photo taken sideways carries its orientation in its Exif data; the
    // scaled size below is in the stored picture's coordinates.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        if (decodesReduced(reader) && maxSide > 0 && (size.width() > maxSide || size.height() > maxSide))
            reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        else if (qint64(size.width()) * size.height() > maxFullDecodePixels)
            return QImage();
    }
    return reader.read();
}
