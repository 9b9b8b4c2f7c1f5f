/*
 * Resets the fields to their defaults, so one header object can be refilled.
 */
#include "exchange/MailHeader.h"

void MailHeader::clear()
{
    _messageId.clear();
    _to.clear();
    _cc.clear();
    _bcc.clear();
    _from.clear();
    _subject.clear();
    _date = 0;
    _priority = 3;
}
