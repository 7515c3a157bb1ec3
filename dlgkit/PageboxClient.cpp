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
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url))) ? 1 : 0;
}

} // namespace dlgkit
