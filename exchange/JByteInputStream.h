#pragma once
// Bytes in memory as a mail reader's input (dropped data, tests, the
// fuzzer). The stream keeps its own shallow copy of the bytes.
#include "exchange/JInputStream.h"

class JByteInputStream : public JInputStream
{
public:
    explicit JByteInputStream(const QByteArray &bytes);

    bool seek(qint64 pos) override;
    qint64 size() override { return _bytes.size(); }
    qint64 read(char *dst, qint64 n) override;
    qint64 readLine(char *dst, qint64 max) override;
    QByteArray readLine() override;
    bool atEnd() const override { return _pos >= _bytes.size(); }
    qint64 pos() const override { return _pos; }

private:
    QByteArray _bytes;
    qint64 _pos = 0;
};
