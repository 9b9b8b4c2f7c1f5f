#pragma once
// The calendar reader of the readers module: KF5 CalendarCore parses the
// text and expands the series (see platform/XACalendarReader).
#include "platform/XACalendarReader.h"

class XACalendarReaderKCal : public XACalendarReader
{
public:
    void parse(const QByteArray &text, const QStringList &todoOrder,
               XACalendarStore::ParsedFile &parsed) const override;
    bool appendOccurrences(const XACalendarStore::Series &series, const QString &calendarIdentifier,
                           const QDateTime &from, const QDateTime &till, StartRule startRule,
                           QList<XACalendarStore::Event> &out, int limit) const override;
};
