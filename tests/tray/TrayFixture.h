#pragma once

#include "platform/MemoryCanvas.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "settings/Profile.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/tray/TemperatureIcon.h"
#include "ui/tray/TrayNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tray_test {

using platform::Color;
using ui::tray::TrayImagePtr;

// Sounds as a list of what was asked for, with the virtual time.
class RecordingSound : public platform::Sound {
public:
    struct Played {
        std::string what; // "wave 1017", "file /x.wav", "beep"
        int64_t atMs;
    };
    explicit RecordingSound(const platform::Clock& clock) : clock_(clock) {}

    bool playFile(const std::string& path) override {
        played.push_back({"file " + path, clock_.nowMs()});
        return filesPlay;
    }
    bool playResource(int id) override {
        played.push_back({"wave " + std::to_string(id), clock_.nowMs()});
        return resourcesPlay;
    }
    void beep(std::span<const platform::Tone> tones) override {
        std::string what = "beep";
        for (const auto& t : tones)
            what += " " + std::to_string(t.frequencyHz) + "/" + std::to_string(t.durationMs);
        played.push_back({what, clock_.nowMs()});
    }
    size_t count(const std::string& what) const {
        size_t n = 0;
        for (const auto& p : played)
            n += p.what == what;
        return n;
    }

    bool resourcesPlay = true;
    bool filesPlay = true;
    std::vector<Played> played;

private:
    const platform::Clock& clock_;
};

// The tray, keeping every change in order. Icons are told apart by their bottom-right pixel:
// the stand-in icons are solid colours, a temperature icon shows its key colour there.
class RecordingTray : public platform::Tray {
public:
    struct Event {
        std::string kind; // "icon", "tip", "balloon", "show", "hide"
        Color iconColour = 0;
        std::string text; // tip, or balloon text
        std::string title;
        int timeoutMs = 0;
    };
    bool available() const override { return true; }
    void show() override {
        shown = true;
        record("show");
    }
    void hide() override {
        shown = false;
        record("hide");
    }
    bool isShown() const override { return shown; }
    void setIcon(const platform::Canvas& image, const platform::Canvas*) override {
        iconColour = image.pixel(image.width() - 1, image.height() - 1);
        record("icon", iconColour);
    }
    void setTip(const std::string& t) override {
        tip = t;
        record("tip", 0, t);
    }
    void showBalloon(const std::string& title, const std::string& text, int timeoutMs) override {
        record("balloon", 0, text, title, timeoutMs);
    }
    void setListener(platform::TrayListener* l) override { listener = l; }

    std::vector<Event> balloons() const {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.kind == "balloon")
                out.push_back(e);
        return out;
    }
    std::vector<Color> icons() const {
        std::vector<Color> out;
        for (const auto& e : events)
            if (e.kind == "icon")
                out.push_back(e.iconColour);
        return out;
    }

    void record(std::string kind, Color colour = 0, std::string text = "", std::string title = "",
                int timeoutMs = 0) {
        events.push_back({std::move(kind), colour, std::move(text), std::move(title), timeoutMs});
    }

    bool shown = false;
    Color iconColour = 0;
    std::string tip;
    std::vector<Event> events;
    platform::TrayListener* listener = nullptr;
};

// The program's icons as solid squares of a colour made from the id.
constexpr Color IconColour(int id) {
    return platform::rgb(uint8_t(id & 0xFF), uint8_t(id >> 8), 7);
}
constexpr Color kTemperatureShown = ui::tray::kTrayKeyColour;

class StandInIcons : public ui::tray::IconLibrary {
public:
    TrayImagePtr icon(int id) override { return solid(IconColour(id)); }
    TrayImagePtr iconFile(const std::string& path) override {
        auto it = files.find(path);
        return it == files.end() ? nullptr : solid(it->second);
    }
    static TrayImagePtr solid(Color c) {
        auto icon = std::make_shared<ui::tray::TrayImage>();
        icon->image = std::make_unique<platform::MemoryCanvas>(32, 32, c);
        return icon;
    }
    std::map<std::string, Color> files;
};

class StandInWarnings : public ui::tray::WarningSource {
public:
    bool HasNewWarning() override { return active; }
    bool WarningSoundDue() override { return active && soundAllowed; }
    void SaveSeenAlerts() override {
        ++seenSaves;
        active = false; // what was listed is no longer new
    }
    bool active = false;
    bool soundAllowed = true;
    int seenSaves = 0;
};

class StandInAlerts : public ui::tray::AlertSource {
public:
    bool EvaluateAlerts() override { return std::exchange(raiseNext, false); }
    int FirstDueAlert() override { return firstDue; }
    // The next evaluation raises index `index`.
    void raise(int index) {
        raiseNext = true;
        firstDue = index;
    }
    bool raiseNext = false;
    int firstDue = 0;
};

class StandInForecast : public ui::tray::ForecastSource {
public:
    bool IsNew() override { return isNew; }
    void ClearNewMark() override {
        isNew = false;
        ++cleared;
    }
    bool ForecastNotifyAllowed() override { return soundAllowed; }
    bool isNew = false;
    bool soundAllowed = true;
    int cleared = 0;
};

class RecordingOwner : public ui::tray::TrayOwner {
public:
    void ShowFullDisplay(bool prompts) override {
        calls.push_back(prompts ? "show prompts" : "show");
    }
    void EndStartPhase() override { calls.push_back("end start"); }
    void SetUserActive() override { calls.push_back("user active"); }
    void OpenContextMenu() override { calls.push_back("menu"); }
    bool IsWindowVisible() const override { return visible; }
    bool FullDisplayActive() const override { return fullDisplay; }
    void MinimiseToTaskbar() override { calls.push_back("minimise"); }
    ui::tray::WarningLook DesignWarningLook() const override { return look; }
    void BlinkAlertTab(bool on) override { tabBlinks.push_back(on); }
    void SetAlertOverlay(bool on) override { overlay = on; }
    void FetchLiveData() override { calls.push_back("fetch"); }
    void SetWindowIcon(const ui::tray::TrayImage& icon) override {
        windowIconColour = icon.image->pixel(icon.image->width() - 1, icon.image->height() - 1);
    }
    size_t count(const std::string& call) const {
        return size_t(std::count(calls.begin(), calls.end(), call));
    }

    bool visible = false;
    bool fullDisplay = false;
    ui::tray::WarningLook look{1, ""};
    std::vector<std::string> calls;
    std::vector<bool> tabBlinks;
    bool overlay = false;
    Color windowIconColour = 0;
};

// The notifier on virtual time with a real settings store, the program in the tray, a
// temperature shown, and stand-ins for everything else.
class TrayTest : public testing_support::StoreFixture {
protected:
    TrayTest() {
        notifier.SetSources(&warnings, &alerts, &forecast);
        notifier.AddIcon("Live Nimbolt");
        notifier.UpdateTemperatureIcon(72, "Live Nimbolt, Click for Details!");
        tray.events.clear();
    }

    void setOption(const std::string& section, const std::string& key, int value) {
        profile.WriteProfileInt(section, key, value);
    }
    // Starts a warning the way a poll reports one.
    void startWarning() {
        warnings.active = true;
        notifier.WarningsChanged();
    }
    // Times (ms) at which a burst of sound `what` began: plays more than 10 s apart.
    std::vector<int64_t> bursts(const std::string& what) const {
        std::vector<int64_t> starts;
        int64_t last = -1000000;
        for (const auto& p : sound.played) {
            if (p.what != what)
                continue;
            if (p.atMs - last > 10000)
                starts.push_back(p.atMs);
            last = p.atMs;
        }
        return starts;
    }

    fakes::FakeDesktop desktop;
    RecordingTray tray;
    RecordingOwner owner;
    RecordingSound sound{env.clock};
    StandInIcons icons;
    StandInWarnings warnings;
    StandInAlerts alerts;
    StandInForecast forecast;
    ui::tray::TrayNotifier notifier{env.loop, profile, desktop, tray, owner, sound, icons};
};

} // namespace tray_test
