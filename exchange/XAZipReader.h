#pragma once
// What the MindManager import asks of KF5 Archive, behind a narrow
// interface: its adapter lives in the readers module (core/XAReaderModule),
// so the library loads when the first archive is read.
#include <QByteArray>
#include <QString>

class XAZipReader
{
public:
    static constexpr const char *readerName = "zip";

    virtual ~XAZipReader() = default;

    // One file of a zip archive; empty when missing or the archive is
    // damaged. An entry that unpacks to more than limit is not read past
    // it, and *tooLarge tells.
    virtual QByteArray entry(const QByteArray &zip, const QString &name, qint64 limit, bool *tooLarge) const = 0;
};
