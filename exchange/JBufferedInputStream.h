#pragma once
// Reads another stream in chunks of at most 65535 bytes and hands out
// bytes and lines from its buffer. Line terminators are LF, CR LF and a CR
// not followed by LF; a CR LF split between two chunks is still one
// terminator (the buffer keeps one byte over a chunk for that). A read of
// a chunk or more, once the buffer is used up, goes straight to the source.
#include "exchange/JInputStream.h"

class JBufferedInputStream : public JInputStream
{
public:
    static constexpr qint64 chunkBytes = 65535;

    explicit JBufferedInputStream(JInputStream *source = nullptr);
    // A new source (not owned), all positions at 0.
    void setSource(JInputStream *source);
    JInputStream *source() const { return _source; }

    bool seek(qint64 pos) override;
    qint64 skip(qint64 n) override;
    qint64 size() override { return _source ? _source->size() : 0; }
    int read() override;
    qint64 read(char *dst, qint64 n) override;
    // One line with its terminator, at most max - 1 bytes; a byte or a
    // whole terminator that would not fit stays for the next call. No zero
    // byte is written. Returns the count stored (0 at the end).
    qint64 readLine(char *dst, qint64 max) override;
    // One whole line with its terminator, however long.
    QByteArray readLine() override;
    bool atEnd() const override;
    qint64 pos() const override { return _base + _read; }

private:
    // Moves the `keep` unread bytes to the buffer start and reads a chunk
    // after them; false when the source gave nothing.
    bool refill(qint64 keep = 0);

    JInputStream *_source = nullptr;
    char _buffer[chunkBytes + 1];
    qint64 _read = 0; // read position in the buffer
    qint64 _fill = 0; // valid bytes in the buffer
    qint64 _base = 0; // absolute position of buffer byte 0
};
