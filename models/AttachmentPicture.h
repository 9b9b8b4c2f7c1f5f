// Decoding the pictures attachments hold: upright as the camera recorded
// them (Exif orientation), at a reduced size where the format decodes so,
// and refused when they would have to be decoded whole above a limit.
#pragma once

#include <QByteArray>
#include <QImage>

class QImageReader;

class AttachmentPicture
{
public:
    // Pictures larger than this many pixels whose format cannot decode at a
    // reduced size are refused (decoded whole they would hold the window for
    // seconds and need 4 bytes a pixel).
    static const qint64 maxFullDecodePixels;

    // Whether the reader decodes at a reduced size without decoding the whole
    // picture first: JPEG does (its decoder scales by 1/2 to 1/8). Other
    // handlers that take a scaled size (PNG) decode in full and scale after.
    static bool decodesReduced(QImageReader &reader);

    // The picture, upright; maxSide > 0: at most that many pixels on its
    // longer side where the format decodes reduced. Null when the bytes hold
    // no picture or one above the limit that cannot be reduced.
    static QImage decode(QByteArray bytes, int maxSide);
};
