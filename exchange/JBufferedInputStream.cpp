/*
 * Serves bytes and lines from one buffer filled from a source stream. _read and _fill bound the
 * unread part and _base is the stream position of buffer byte 0, so code that moves one of them
 * must keep _base + _read equal to pos(). Single bytes, lines and small blocks come through
 * refill(); large blocks and seeks outside the buffer go to the source, whose own position runs
 * ahead of pos() by the unread bytes.
 */
#include "exchange/JBufferedInputStream.h"

#include <cstring>

JBufferedInputStream::JBufferedInputStream(JInputStream *source)
    : _source(source)
{
}

// The source is not rewound, so pos() agrees with its position only when it is handed over at 0.
void JBufferedInputStream::setSource(JInputStream *source)
{
    _source = source;
    _read = _fill = _base = 0;
}

bool JBufferedInputStream::atEnd() const
{
    return _read >= _fill && (!_source || _source->atEnd());
}

// Unread bytes beyond keep are dropped. keep must not exceed 1: the buffer has one byte more than
// a chunk, and a full chunk is requested after the kept part. When the source gives nothing, pos()
// is unchanged and a kept byte can still be read.
bool JBufferedInputStream::refill(qint64 keep)
{
    if (!_source)
        return false;
    keep = qBound<qint64>(0, keep, _fill - _read);
    if (keep > 0)
        std::memmove(_buffer, _buffer + _read, size_t(keep));
    _base += _read;
    _read = 0;
    _fill = keep;
    const qint64 got = _source->read(_buffer + keep, chunkBytes);
    if (got <= 0)
        return false;
    _fill += got;
    return true;
}

qint64 JBufferedInputStream::read(char *dst, qint64 n)
{
    qint64 done = 0;
    while (done < n) {
        if (_read >= _fill && n - done >= chunkBytes && _source) {
            // The buffer is empty and a chunk or more is wanted: straight
            // from the source, without passing through the buffer.
            _base += _fill;
            _read = _fill = 0;
            const qint64 got = _source->read(dst + done, n - done);
            if (got <= 0)
                break;
            _base += got;
            done += got;
            continue;
        }
        if (_read >= _fill) {
            if (atEnd() || !refill())
                break;
        }
        const qint64 count = qMin(n - done, _fill - _read);
        std::memcpy(dst + done, _buffer + _read, size_t(count));
        _read += count;
        done += count;
    }
    return done;
}

int JBufferedInputStream::read()
{
    if (_read >= _fill && (atEnd() || !refill()))
        return -1;
    // Unsigned, so that byte 255 differs from the -1 of the end.
    return static_cast<unsigned char>(_buffer[_read++]);
}

qint64 JBufferedInputStream::skip(qint64 n)
{
    qint64 done = 0;
    while (done < n && read() != -1)
        ++done;
    return done;
}

bool JBufferedInputStream::seek(qint64 p)
{
    if (p < 0)
        return false;
    // With _base 65535 and a full buffer, seeking to 70000 just sets _read to 4465. The position
    // right after the last buffered byte already goes to the source.
    if (p >= _base && p < _base + _fill) {
        _read = p - _base;
        return true;
    }
    _read = _fill = 0;
    _base = p;
    return _source && _source->seek(p);
}

qint64 JBufferedInputStream::readLine(char *dst, qint64 max)
{
    qint64 n = 0;
    const qint64 room = max - 1;
    while (n < room) {
        if (_read >= _fill && !refill())
            return n;
        // Copy the run up to the next terminator byte in one go.
        qint64 p = _read;
        const qint64 stop = qMin(_fill, _read + (room - n));
        while (p < stop && _buffer[p] != '\n' && _buffer[p] != '\r')
            ++p;
        if (p > _read) {
            std::memcpy(dst + n, _buffer + _read, size_t(p - _read));
            n += p - _read;
            _read = p;
            continue;
        }
        if (_read >= _fill)
            continue;
        const char c = _buffer[_read];
        if (c == '\n') {
            dst[n++] = c;
            ++_read;
            return n;
        }
        if (c == '\r') {
            // If the source has no more, the CR is still at _read and counts as a lone one.
            if (_read + 1 >= _fill)
                refill(1); // keeps the CR, looks at what follows
            const bool crlf = _read + 1 < _fill && _buffer[_read + 1] == '\n';
            // With max 5, "abc" CR LF gives 3 bytes now and the CR LF on the next call. A CR LF
            // needs max to be at least 3.
            if (n + (crlf ? 2 : 1) > room)
                return n;
            dst[n++] = '\r';
            ++_read;
            if (crlf) {
                dst[n++] = '\n';
                ++_read;
            }
            return n;
        }
        break; // the room is full
    }
    return n;
}

// Joins pieces of at most 4095 bytes until one ends in a terminator: a line of 10000 bytes comes
// as 4095, 4095 and 1810.
QByteArray JBufferedInputStream::readLine()
{
    QByteArray line;
    char chunk[4096];
    for (;;) {
        const qint64 got = readLine(chunk, sizeof chunk);
        if (got <= 0)
            break;
        line.append(chunk, int(got));
        // A terminator is stored whole, so a CR at the end is a lone one.
        const char last = chunk[got - 1];
        if (last == '\n' || last == '\r')
            break;
    }
    return line;
}
