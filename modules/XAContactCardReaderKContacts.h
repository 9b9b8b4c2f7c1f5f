#pragma once
// The contact card reader of the readers module: KF5 Contacts (see
// exchange/XAContactCardReader).
#include "exchange/XAContactCardReader.h"

class XAContactCardReaderKContacts : public XAContactCardReader
{
public:
    QVector<Card> read(const QByteArray &text, int maxCards) const override;
};
