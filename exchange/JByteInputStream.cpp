/*
 * Reads from a byte array through a single position, _pos, which the block read, both line readers
 * and seek() share. Lines end at LF alone here; a CR is ordinary data.
 */
#include "exchange/JByteInputStream.h"

#include <cstring>

JByteInputStream::JByteInputStream(const QByteArray &bytes)
    : _bytes(bytes)
{
}

bool JByteInputStream::seek(qint64 pos)
{
    // The size itself is allowed and means the end.
    if (pos < 0 || pos > _bytes.size())
        return false;
    _pos = pos;
    return true;
}

qint64 JByteInputStream::read(char *dst, qint64 n)
{
    if (n <= 0)
        return 0;
    const qint64 count = qMin(n, qint64(_bytes.size()) - _pos);
    if (count <= 0)
        return -1;
    std::memcpy(dst, _bytes.constData() + _pos, size_t(count));
    _pos += count;
    return count;
}

// As QIODevice::readLine: up to max - 1 bytes, through the first LF, then a
// zero byte.
qint64 JByteInputStream::readLine(char *dst, qint64 max)
{
    // Below 2 there is no room for a byte and the closing zero.
    if (max < 2 || atEnd())
        return atEnd() ? -1 : 0;
    qint64 n = 0;
    while (n < max - 1 && _pos < _bytes.size()) {
        const char c = _bytes.at(int(_pos++));
        dst[n++] = c;
        if (c == '\n')
            break;
    }
    dst[n] = 0;
    return n;
}

QByteArray JByteInputStream::readLine()
{
    const int start = int(_pos);
    // "ab\ncd" gives "ab\n", then "cd", then an empty array at the end.
    const int lf = _bytes.indexOf('\n', start);
    const int end = lf < 0 ? _bytes.size() : lf + 1;
    _pos = end;
    return _bytes.mid(start, end - start);
}
