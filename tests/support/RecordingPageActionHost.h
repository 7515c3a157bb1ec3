#pragma once

#include "platform/Desktop.h"
#include "settings/Profile.h"
#include "tests/support/RecordingPageHost.h"
#include "ui/PageActionHost.h"

#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the main window as page actions see it: what the actions ask of it is written
// down as short lines ("tab _TAB_LIVE_", "preferences 3", ...); what they read of it is set
// by the test.
class RecordingPageActionHost : public RecordingPageHost, public ui::PageActionHost {
public:
    RecordingPageActionHost(settings::Profile& profile, platform::Desktop& desktop)
        : profile_(profile), desktop_(desktop) {
        fullDisplay = false;
        bypassCache = true;
    }

    bool visible = true;
    bool ending = false;
    bool place = true;
    bool modal = false;
    bool rebuilding = false;
    bool wizardAvailable = true;
    bool warnings = false;
    bool modalDuringWizard = false; // whether the window was marked busy while the wizard ran

    bool windowVisible() const override { return visible; }
    void bringToFront() override { calls.push_back("front"); }
    bool exiting() const override { return ending; }
    settings::Profile& profile() override { return profile_; }
    platform::Desktop& desktop() override { return desktop_; }
    int64_t wallSeconds() const override { return 1700000000; }
    void reloadSettings() override { calls.push_back("reload settings"); }
    void locationChanged() override { calls.push_back("location changed"); }
    bool hasPlace() const override { return place; }
    void fetchDesignNow() override { calls.push_back("design"); }
    bool modalDialogOpen() const override { return modal; }
    void setModalDialogOpen(bool open) override { modal = open; }
    bool runInstallWizard() override {
        modalDuringWizard = modal;
        calls.push_back("wizard");
        return wizardAvailable;
    }
    void openLocationDialogSoon() override { calls.push_back("locations"); }
    void openPreferencesSoon(int page) override {
        calls.push_back("preferences " + std::to_string(page));
    }
    void openWebPopupSoon() override { calls.push_back("popup"); }
    void openContextMenuSoon() override { calls.push_back("menu"); }
    bool tabsRebuilding() const override { return rebuilding; }
    void presentTabs() override { calls.push_back("present tabs"); }
    void clearHotAreaHighlights() override {}
    void endWarningFlash() override { calls.push_back("end warning flash"); }
    void endForecastNotification() override { calls.push_back("end forecast notice"); }
    void openExternal(const std::string& url) override { calls.push_back("outside " + url); }
    void openInBrowser(const std::string& url) override { calls.push_back("browser " + url); }
    void holdBottomAfterWeatherWindow(bool hold) override {
        calls.push_back(hold ? "hold bottom" : "release bottom");
    }
    ui::OwnHosts ownPageHosts() const override { return {}; }
    bool substituteKeywords(std::string&) override { return false; }
    void playLoadingAnimation() override { calls.push_back("spin"); }
    void stopLoadingAnimation() override { calls.push_back("stop spin"); }
    void checkConnectionAfterPageFailure() override { calls.push_back("check connection"); }
    bool warningsHeld() const override { return warnings; }
    void failWithoutWebEngine() override { calls.push_back("no web engine"); }

private:
    settings::Profile& profile_;
    platform::Desktop& desktop_;
};

} // namespace testing_support
