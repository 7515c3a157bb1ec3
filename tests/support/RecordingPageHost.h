#pragma once

#include "platform/BrowserPane.h"
#include "ui/PageHost.h"

#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the main window's tabs, pages and panes: what is asked of them is written down
// as short lines ("tab _TAB_LIVE_", "page <url>", "queue 1 <url>"); what is read of them is set
// by the test.
class RecordingPageHost : public virtual ui::PageHost {
public:
    std::vector<std::string> calls;
    std::string tab = "_TAB_LIVE_";
    platform::BrowserPane* panes[3] = {nullptr, nullptr, nullptr};
    bool fullDisplay = true;
    bool bypassCache = false;

    void selectTab(const std::string& name) override { calls.push_back("tab " + name); }
    const std::string& currentTab() const override { return tab; }
    void setActiveTab(const std::string& name) override { tab = name; }
    void showPage(const std::string& url) override { calls.push_back("page " + url); }
    void showLiveView() override { calls.push_back("live view"); }
    platform::BrowserPane* pane(ui::PaneId which) override {
        return panes[static_cast<int>(which)];
    }
    void queuePage(ui::PaneId which, const std::string& url) override {
        calls.push_back("queue " + std::to_string(static_cast<int>(which)) + " " + url);
    }
    std::string bottomPage() const override { return "http://h/bottom"; }
    bool pagesBypassCache() const override { return bypassCache; }
    bool fullDisplayActive() const override { return fullDisplay; }
};

} // namespace testing_support
