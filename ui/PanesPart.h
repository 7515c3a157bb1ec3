#pragma once

#include "platform/BrowserPane.h"
#include "platform/EventLoop.h"
#include "ui/FeaturePart.h"
#include "ui/PageActionHost.h"
#include "ui/PageActionRunner.h"
#include "ui/PaneQueue.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace ui {

// The strip's page follows the weather window's first service page after this timer.
constexpr uint32_t kTimerBottomAfterWeatherWindow = 235;
constexpr int64_t kBottomAfterWeatherWindowMs = 5000;

// The main window's three web panes: made once with their listeners, where they sit (the
// centre pane over the weather window, or collapsed on its loading page in the live view), and
// the pages waiting for them, started one per tick of the navigation pump.
class PanesPart : public FeaturePart {
public:
    static constexpr platform::Rect kCentreRect{154, 125, 767, 447};
    static constexpr platform::Rect kBottomRect{50, 465, 777, 554};
    static constexpr platform::Rect kWeatherWindowRect{468, 148, 768, 448};

    using PanePtr = PaneQueue::PanePtr;
    // What the main window lends.
    struct Host {
        platform::EventLoop& loop;
        platform::TargetId window;
        std::function<PanePtr(const platform::Rect&)> makePane = {};
        std::function<PumpGate()> gate = {};
        std::function<std::string()> bottomPage = {}; // the strip's page now
    };

    explicit PanesPart(Host host) : host_(std::move(host)) {}
    ~PanesPart() override;
    PanesPart(const PanesPart&) = delete;
    PanesPart& operator=(const PanesPart&) = delete;

    // Makes the panes, each reporting to the page actions; false when the web engine gave none.
    bool Create(PageActionRunner& actions, PageActionHost& pageHost);

    static constexpr std::array<uint32_t, 2> kTimers{kTimerNavigationPump,
                                                     kTimerBottomAfterWeatherWindow};
    std::span<const uint32_t> timers() const override { return kTimers; }
    void onTimer(uint32_t timerId) override;

    platform::BrowserPane* pane(PaneId which) const;
    platform::BrowserPane& centre() const { return *centre_; }
    platform::BrowserPane& bottom() const { return *bottom_; }
    platform::BrowserPane& weatherWindow() const { return *weatherWindow_; }

    // A page for a pane, started at a tick of the pump.
    void Queue(PaneId which, const std::string& url);
    // The centre pane in its place, over the weather window, with `url` queued for it (an empty
    // address only rearranges the panes).
    void ShowPage(const std::string& url);
    // The live view: the centre pane collapsed on the program's loading page, the weather
    // window shown.
    void ShowLiveView(const std::string& loadingPage);
    // The centre pane's own page, past the queue.
    void ShowOwnCentrePage(const std::string& url);
    void HoldBottomAfterWeatherWindow(bool hold);
    // Starts or stops the pump as the queue and the window now allow.
    void Arm();

private:
    Host host_;
    std::unique_ptr<PaneListener> centreListener_;
    std::unique_ptr<PaneListener> bottomListener_;
    std::unique_ptr<PaneListener> weatherWindowListener_;
    PanePtr centre_;
    PanePtr bottom_;
    PanePtr weatherWindow_;
    std::unique_ptr<PaneQueue> queue_; // goes before the panes
};

} // namespace ui
