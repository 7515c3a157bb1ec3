#pragma once

#include "tests/support/RecordingPageHost.h"
#include "ui/ConnectionPart.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the main window as the connection part sees it: what the part asks of it is
// written down as short lines ("tab _TAB_LIVE_", "stale <tip>", ...); what it reads of it is
// set by the test. Handing out the addresses is left to the test (`addresses`).
class RecordingConnectionHost : public RecordingPageHost, public ui::ConnectionHost {
public:
    std::function<void()> addresses;
    data::RequestContext context;
    std::set<std::string> tabs{"_TAB_LIVE_", "_TAB_FORECAST_", "_TAB_ALERT_"};
    bool markStale = false;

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
    bool hasTab(const std::string& name) const override { return tabs.contains(name); }
    void showOwnCentrePage(const std::string& url) override { calls.push_back("centre " + url); }
};

} // namespace testing_support
