#pragma once

#include "platform/BrowserPane.h"
#include "ui/ConnectionPart.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the main window as the connection part sees it: what the part asks of it is
// written down as short lines ("tab _TAB_LIVE_", "stale <tip>", ...); what it reads of it is
// set by the test. Handing out the addresses is left to the test (`addresses`).
class RecordingConnectionHost : public ui::ConnectionHost {
public:
    std::vector<std::string> calls;
    std::function<void()> addresses;
    data::RequestContext context;
    std::string tab = "_TAB_LIVE_";
    std::set<std::string> tabs{"_TAB_LIVE_", "_TAB_FORECAST_", "_TAB_ALERT_"};
    bool fullDisplay = true;
    bool markStale = false;
    platform::BrowserPane* panes[3] = {nullptr, nullptr, nullptr};

    void passAddresses() override {
        if (addresses)
            addresses();
    }
    void connectionSwitched(bool enabled) override {
        calls.push_back(enabled ? "switched on" : "switched off");
    }
    void restartBottomRefresh() override {}
    const data::RequestContext& request() const override { return context; }
    ui::tray::TrayNotifier* notifier() override { return nullptr; }
    void stopLoadingAnimation() override {}
    void redraw() override { calls.push_back("redraw"); }
    void showLiveData(bool live, const std::string& tip) override {
        calls.push_back(std::string(live ? "live " : "not live ") + tip);
    }
    void showLiveDataStale(const std::string& tip) override { calls.push_back("stale " + tip); }
    bool liveMarkStale() const override { return markStale; }
    void setLiveMarkStale(bool stale) override { markStale = stale; }
    const std::string& currentTab() const override { return tab; }
    void setActiveTab(const std::string& name) override { tab = name; }
    bool hasTab(const std::string& name) const override { return tabs.contains(name); }
    void selectTab(const std::string& name) override { calls.push_back("tab " + name); }
    void showLiveView() override { calls.push_back("live view"); }
    void showPage(const std::string& url) override { calls.push_back("page " + url); }
    void showOwnCentrePage(const std::string& url) override { calls.push_back("centre " + url); }
    platform::BrowserPane* pane(ui::PaneId which) override {
        return panes[static_cast<int>(which)];
    }
    void queuePage(ui::PaneId which, const std::string& url) override {
        calls.push_back("queue " + std::to_string(static_cast<int>(which)) + " " + url);
    }
    std::string bottomPage() const override { return "http://h/bottom"; }
    bool fullDisplayActive() const override { return fullDisplay; }
    bool pagesBypassCache() const override { return false; }
};

} // namespace testing_support
