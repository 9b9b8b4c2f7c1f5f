// The factory of the readers module. The module links Qt and the KF5
// libraries only, never the program's floors: the adapters see the
// interfaces' headers and nothing else of the program.
#include "modules/XAReadersModule.h"

#include "modules/XACalendarReaderKCal.h"
#include "modules/XAContactCardReaderKContacts.h"
#include "modules/XAMailReaderKMime.h"
#include "modules/XAZipReaderKArchive.h"

#include <cstring>

extern "C" Q_DECL_EXPORT void *quenmark_readers_reader(const char *name)
{
    // The adapters hold no state: one each for the life of the process.
    static XACalendarReaderKCal calendar;
    static XAMailReaderKMime mail;
    static XAContactCardReaderKContacts cards;
    static XAZipReaderKArchive zip;
    if (!name)
        return nullptr;
    if (std::strcmp(name, XACalendarReader::readerName) == 0)
        return static_cast<XACalendarReader *>(&calendar);
    if (std::strcmp(name, XAMailReader::readerName) == 0)
        return static_cast<XAMailReader *>(&mail);
    if (std::strcmp(name, XAContactCardReader::readerName) == 0)
        return static_cast<XAContactCardReader *>(&cards);
    if (std::strcmp(name, XAZipReader::readerName) == 0)
        return static_cast<XAZipReader *>(&zip);
    return nullptr;
}

extern "C" Q_DECL_EXPORT const char *quenmark_readers_version()
{
    return QUENMARK_VERSION;
}
