#pragma once
// A file as a mail reader's input. The file is opened read-only: the
// reader never writes, and a mail on a read-only medium must still read.
#include "exchange/JInputStream.h"

#include <QFile>
#include <QString>

class JFileStream : public JInputStream
{
public:
    JFileStream() = default;
    explicit JFileStream(const QString &path);
    explicit JFileStream(const QFile &file);
    ~JFileStream() override;

    // False for an empty path or a directory; otherwise closes an open file
    // and opens path for reading.
    bool open(const QString &path);
    bool isOpen() const { return _file.isOpen(); }

    bool seek(qint64 pos) override { return _file.isOpen() && _file.seek(pos); }
    qint64 size() override { return _file.size(); }
    qint64 read(char *dst, qint64 n) override;
    qint64 readLine(char *dst, qint64 max) override { return _file.readLine(dst, max); }
    QByteArray readLine() override { return _file.readLine(0); }
    bool atEnd() const override { return _file.atEnd(); }
    qint64 pos() const override { return _file.pos(); }
    bool reset() override { return _file.isOpen() && _file.reset(); }
    void close() override { _file.close(); }

private:
    QFile _file;
};
