#pragma once
// The mail reader of the readers module: KF5 Mime splits the mail into its
// parts and decodes them (see exchange/XAMailReader).
#include "exchange/XAMailReader.h"

class XAMailReaderKMime : public XAMailReader
{
public:
    void read(QByteArray bytes, bool headerOnly, Mail &mail) const override;
};
