/*
 * Opens pages through the web-page box library's exports, which are looked up by name on each
 * call, and falls back to the desktop browser when the lookup fails.
 */
#include "dlgkit/PageboxClient.h"

#include "dlgkit/ByNameExports.h"
#include "dlgkit/ByNameLibrary.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstdio>

namespace dlgkit {

int showPage(const std::string& url, const std::string& caption) {
    if (url.empty())
        return 0;
    std::string error;
    auto show =
        reinterpret_cast<PageboxShowPage>(findByName(kPageboxLibraryName, kShowPageName, error));
    if (show)
        return show(url.c_str(), caption.c_str());
    std::fprintf(stderr, "Nimbolt: %s; opening the page in the default browser\n", error.c_str());
    // The browser fallback returns 1 when the page opened and 0 otherwise, never 2.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url))) ? 1 : 0;
}

int choosePage(const std::string& url, const std::string& caption, std::string& chosen) {
    if (url.empty())
        return 0;
    std::string error;
    auto choose = reinterpret_cast<PageboxChooseLocation>(
        findByName(kPageboxLibraryName, kChooseLocationName, error));
    if (!choose)
        return showPage(url, caption) == 0 ? 0 : 1;
    char address[2048] = {};
    const int result = choose(url.c_str(), caption.c_str(), address, sizeof address);
    if (result == 2)
        chosen = address;
    return result;
}

} // namespace dlgkit
