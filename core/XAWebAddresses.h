#pragma once
// The one table of the maker's web and mail addresses that the help, web,
// update and mail commands open. The support page, the product pages and the
// support mail address go through translation (a translation may point to
// its own language's pages); the rating page does not.
#include <QString>

namespace XAWebAddresses {
enum Page { SupportPage, CloudPage, ProductPageMac, ProductPageWindows, ProductPageIOS, ProductWebSite, RatingPage,
            DownloadPage, ReleaseNotesPage };
QString page(Page which);
QString supportMailAddress();
} // namespace XAWebAddresses
