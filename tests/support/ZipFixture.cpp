/*
 * Builds a single-entry zip archive in memory: the content is deflated with zlib, then the headers
 * are laid out around it field by field.
 */
#include "ZipFixture.h"

#include <zlib.h>

QByteArray ZipFixture::oneEntry(const QByteArray &name, const QByteArray &content)
{
    z_stream s{};
    // Negative window bits give a raw deflate stream without the zlib header, as zip expects.
    deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets a single deflate() call finish; truncate() then cuts to the
    // real size.
    QByteArray packed(int(deflateBound(&s, uLong(content.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    s.avail_in = uInt(content.size());
    s.next_out = reinterpret_cast<Bytef *>(packed.data());
    s.avail_out = uInt(packed.size());
    deflate(&s, Z_FINISH);
    packed.truncate(int(s.total_out));
    deflateEnd(&s);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
    // Lowest byte first: le(0x0102, 2) gives 02 01.
    const auto le = [](quint32 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b += char((v >> (8 * i)) & 0xff);
        return b;
    };
    // These fields stand identically in the local and the central header.
    const QByteArray common = le(20, 2) + le(0, 2) + le(8, 2) + le(0, 2) + le(0, 2) + le(crc, 4)
        + le(quint32(packed.size()), 4) + le(quint32(content.size()), 4) + le(quint32(name.size()), 2) + le(0, 2);
    const QByteArray local = le(0x04034b50, 4) + common + name + packed;
    const QByteArray central = le(0x02014b50, 4) + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4)
        + le(0, 4) + name;
    // The central directory starts right after the local part, so that part's size is its offset.
    const QByteArray end = le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(1, 2) + le(1, 2)
        + le(quint32(central.size()), 4) + le(quint32(local.size()), 4) + le(0, 2);
    return local + central + end;
}
