#pragma once

#include "platform/BrowserPane.h"
#include "platform/EventLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {

constexpr uint32_t kTimerNavigationPump = 215;

// "file://<program folder>/Local/<name>": the program's own pages.
std::string LocalPageAddress(const std::string& name);

// What the pump needs to know of the window at each tick.
struct PumpGate {
    bool enabled = false;     // live data are turned on
    bool fullDisplay = false; // the window is shown as the full display
    bool dormant = false;     // nobody used the window for a while
    bool visible = false;     // the window is on the screen
    bool bypassCache = false; // pages are loaded past the cache
};

// The pages waiting for the three web panes, started one per tick of timer 215 (centre first,
// then the weather window, then the bottom strip). The timer runs only while a queued page can
// start, so an idle window sleeps. The bottom strip waits while either the centre pane loads a
// page the user turned to or the bottom pane is still busy; a bottom pane that stays busy for a
// minute is stuck and is replaced by a new one.
class PaneQueue {
public:
    static constexpr int kPumpTickMs = 30;
    static constexpr int kStuckBottomPaneMs = 60000;

    using PanePtr = std::unique_ptr<platform::BrowserPane>;
    // The panes belong to the window; the queue replaces the bottom one through `makeBottom`.
    // The centre pane opens at `centreRect` for a queued page.
    PaneQueue(platform::EventLoop& loop, platform::TargetId owner, PanePtr& centre, PanePtr& bottom,
              PanePtr& weatherWindow, const platform::Rect& centreRect,
              std::function<PumpGate()> gate, std::function<PanePtr()> makeBottom);

    void QueueCentre(const std::string& url);
    void QueueBottom(const std::string& url);
    void QueueWeatherWindow(const std::string& url);
    // The live view's own page in the centre pane: it replaces whatever waited for the centre,
    // and the bottom strip does not wait for it.
    void ShowOwnCentrePage(const std::string& url);

    // Starts or stops timer 215 as the queue and the gate now allow; call after a change of the
    // gate.
    void Arm();
    // Timer 215.
    void OnPumpTimer();

    bool CanAct() const;

private:
    void RunTick();
    bool BottomMustWait() const;
    void ReplaceBottomPane();

    platform::EventLoop& loop_;
    platform::TargetId owner_;
    PanePtr& centrePane_;
    PanePtr& bottomPane_;
    PanePtr& weatherWindowPane_;
    platform::Rect centreRect_;
    std::function<PumpGate()> gate_;
    std::function<PanePtr()> makeBottom_;
    std::string centre_, bottom_, weatherWindow_;
    bool centreAskedFor_ = false; // the centre pane's page is one the queue started
    int bottomWaitMs_ = 0;
};

} // namespace ui
