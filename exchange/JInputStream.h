#pragma once
// A source of bytes for the mail reader. Bytes pass unchanged; no code page
// is applied.
#include <QByteArray>
#include <QtGlobal>

class JInputStream
{
public:
    virtual ~JInputStream() = default;
    virtual bool seek(qint64 pos) = 0;
    // Reads up to n bytes one by one; stops early at the end.
    virtual qint64 skip(qint64 n);
    virtual qint64 size() = 0;
    // The next byte (0..255), or -1 at the end.
    virtual int read();
    // Up to n bytes into dst; -1 when no byte came.
    virtual qint64 read(char *dst, qint64 n) = 0;
    virtual qint64 readLine(char *, qint64) { return 0; }
    virtual QByteArray readLine() { return QByteArray(); }
    virtual bool atEnd() const { return true; }
    virtual qint64 pos() const { return -1; }
    virtual bool reset() { return seek(0); }
    virtual void close() {}
};
