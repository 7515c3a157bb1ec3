#include "dlgkit/PageboxClient.h"

#include "dlgkit/ByNameExports.h"
#include "dlgkit/ByNameLibrary.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstdio>

namespace dlgkit {

bool showPage(const std::string& url, const std::string& caption) {
    if (url.empty())
        return false;
    std::string error;
    auto show =
        reinterpret_cast<PageboxShowPage>(findByName(kPageboxLibraryName, kShowPageName, error));
    if (show)
        return show(url.c_str(), caption.c_str()) == 1;
    std::fprintf(stderr, "Nimbolt: %s; opening the page in the default browser\n", error.c_str());
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace dlgkit
