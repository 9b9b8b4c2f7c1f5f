/*
 * Maps a page constant or the support mailbox to the address text that callers open. Both
 * functions are plain lookups without state. For a translated entry QCoreApplication::translate
 * returns the source text when no installed translation has one, so the address written here is
 * both the lookup key and the fallback.
 */
#include "core/XAWebAddresses.h"

#include <QCoreApplication>

namespace XAWebAddresses {
QString page(Page which)
{
    switch (which) {
    case SupportPage:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark/support");
    case CloudPage:
        return QCoreApplication::translate("XAWebAddresses", "https://cloud.plomvander.example/");
    case ProductPageMac:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark/mac");
    case ProductPageWindows:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark/windows");
    case ProductPageIOS:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark/ios");
    case ProductWebSite:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark");
    case RatingPage:
        return QStringLiteral("https://www.plomvander.example/quenmark/rate");
    case DownloadPage:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark/download");
    case ReleaseNotesPage:
        return QCoreApplication::translate("XAWebAddresses", "https://www.plomvander.example/quenmark/releases");
    }
    // Reached only for a value outside the enum, as the switch covers each page; the caller gets a
    // null string.
    return QString();
}

QString supportMailAddress()
{
    return QCoreApplication::translate("XAWebAddresses", "support@plomvander.example");
}
} // namespace XAWebAddresses
