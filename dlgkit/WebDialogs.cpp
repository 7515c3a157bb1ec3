// The kit's two web dialogs: a page in the web-page box, nothing stored by the kit itself.
#include "dlgkit/DesktopApplication.h"
#include "dlgkit/Dlgkit.h"
#include "dlgkit/PageboxClient.h"

CWxInstWizDlg::CWxInstWizDlg(settings::Profile& app, std::string url)
    : CDLL(app), url_(std::move(url)) {}

bool CWxInstWizDlg::DoModal() {
    if (!dlgkit::desktopApplication("installation wizard"))
        return false;
    return dlgkit::showPage(url_, "Nimbolt Setup") != 0;
}

CPageboxDlg::CPageboxDlg(settings::Profile& app, std::string url)
    : CDLL(app), url_(std::move(url)) {}

bool CPageboxDlg::DoModal() {
    if (!dlgkit::desktopApplication("upgrade page"))
        return false;
    const int result = dlgkit::showPage(url_, "Nimbolt Upgrade");
    accepted_ = result == 2;
    return result != 0;
}
