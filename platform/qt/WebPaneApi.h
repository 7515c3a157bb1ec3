#pragma once

#include "platform/BrowserPane.h"

#include <memory>

class QWidget;

// The seam between the desktop backend and the web pane library, which is loaded only when a
// pane is first shown (initialising the web engine costs tens of MiB).
namespace platform::qt {

class LoadedPane : public BrowserPane {
public:
    // Navigates to a page the program approved while the pane was still a stand-in; the first
    // navigation request for exactly this address is not put to the listener again.
    virtual void navigateApproved(const std::string& url, int flags) = 0;
};

class WebPaneFactory {
public:
    virtual ~WebPaneFactory() = default;
    // A hidden pane inside `parent` (a top-level widget that may already be shown).
    virtual std::unique_ptr<LoadedPane> createPane(QWidget* parent) = 0;
};

using WebPaneEntry = WebPaneFactory* (*)();
constexpr const char* kWebPaneEntryName = "nimbolt_web_pane_factory";
constexpr const char* kWebPaneLibraryName = "libNimboltWebPanes.so";

} // namespace platform::qt
