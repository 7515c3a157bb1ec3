#include "ui/NoIEDlg.h"

#include "ui/PageActions.h"

namespace ui {

CNoIEDlg::CNoIEDlg(platform::Desktop& desktop, std::string website,
                   std::function<void(const std::string&)> openInBrowser)
    : desktop_(desktop), website_(std::move(website)), openInBrowser_(std::move(openInBrowser)) {}

platform::ChoiceDialogContent CNoIEDlg::Content() {
    return {"Nimbolt",
            {"Nimbolt needs the system's web browser component to show its pages, and it could "
             "not be started.",
             "Download the web browser component, or visit the Nimbolt home page for help."},
            {"Download web component", "Nimbolt home page"}};
}

int CNoIEDlg::DoModal() {
    switch (desktop_.runChoiceDialog(Content())) {
    case 0:
        Open(website_ + "/downloadie.asp");
        return kOpenedPage;
    case 1:
        Open(website_ + "/");
        return kOpenedPage;
    default:
        return kClosed;
    }
}

void CNoIEDlg::Open(const std::string& address) {
    if (MayOpenOutside(address) && openInBrowser_)
        openInBrowser_(address);
}

} // namespace ui
