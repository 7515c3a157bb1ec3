#pragma once

#include "platform/Desktop.h"

#include <functional>
#include <string>

namespace ui {

// Shown when the web engine cannot start: the program cannot work without its pages. It offers
// the engine's download page and the product site's home page, each opened in the user's
// browser.
class CNoIEDlg {
public:
    static constexpr int kOpenedPage = 5; // a button opened a page
    static constexpr int kClosed = 4;     // the window was closed

    // `website` is the product site's address (without a trailing "/"); `openInBrowser`
    // opens an address outside.
    CNoIEDlg(platform::Desktop& desktop, std::string website,
             std::function<void(const std::string&)> openInBrowser);

    int DoModal();

    static platform::ChoiceDialogContent Content();

private:
    void Open(const std::string& address);

    platform::Desktop& desktop_;
    std::string website_;
    std::function<void(const std::string&)> openInBrowser_;
};

} // namespace ui
