/*
 * Adapts a QFile to the stream interface; the constructors drop the result of open(), so check
 * isOpen() after them.
 */
#include "exchange/JFileStream.h"

#include <QFileInfo>

JFileStream::JFileStream(const QString &path)
{
    open(path);
}

JFileStream::JFileStream(const QFile &file)
{
    // Opens the path anew, sharing neither handle nor position with the given file.
    open(QFileInfo(file).absoluteFilePath());
}

JFileStream::~JFileStream()
{
    _file.close();
}

bool JFileStream::open(const QString &path)
{
    // Refused before the close below, so a file already open stays open.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    if (_file.isOpen())
        _file.close();
    _file.setFileName(path);
    return _file.open(QIODevice::ReadOnly);
}

qint64 JFileStream::read(char *dst, qint64 n)
{
    if (!_file.isOpen())
        return -1;
    const qint64 got = _file.read(dst, n);
    // QFile gives 0 at the end; the interface wants -1.
    return got <= 0 && n > 0 ? -1 : got;
}
