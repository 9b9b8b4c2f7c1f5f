#pragma once
// What the calendar store asks of KF5 CalendarCore, behind a narrow
// interface: its adapter lives in the readers module (core/XAReaderModule),
// so the library loads when the first calendar file is read.
#include "platform/XACalendarStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class XACalendarReader
{
public:
    static constexpr const char *readerName = "calendar";

    virtual ~XACalendarReader() = default;

    // Parses a calendar text already made fit for the parser (normalizedText)
    // into parsed's data, series, to-dos and hasEvents; sets parsed.ok when it
    // reads as iCalendar 2.0. todoOrder: the to-dos' UIDs in the order of the text.
    virtual void parse(const QByteArray &text, const QStringList &todoOrder,
                       XACalendarStore::ParsedFile &parsed) const = 0;

    // How the store takes a local time that the clocks show twice.
    using StartRule = QDateTime (*)(const QDateTime &time);
    // Appends the occurrences of one series of parse() in [from, till)
    // (see XACalendarStore::appendOccurrences), each start passed through
    // startRule, while out holds fewer than limit. False when the parser
    // cut the series short in the window (it gives a bounded number of
    // times a call: the series repeats more often than that there).
    virtual bool appendOccurrences(const XACalendarStore::Series &series, const QString &calendarIdentifier,
                                   const QDateTime &from, const QDateTime &till, StartRule startRule,
                                   QList<XACalendarStore::Event> &out, int limit) const = 0;
};
