#pragma once
// The zip reader of the readers module: KF5 Archive (see exchange/XAZipReader).
#include "exchange/XAZipReader.h"

class XAZipReaderKArchive : public XAZipReader
{
public:
    QByteArray entry(const QByteArray &zip, const QString &name, qint64 limit, bool *tooLarge) const override;
};
