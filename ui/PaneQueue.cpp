#include "ui/PaneQueue.h"

#include "platform/Trace.h"
#include "settings/ProgramFolder.h"

namespace ui {

std::string LocalPageAddress(const std::string& name) {
    return "file://" + settings::ProgramFolder() + "/Local/" + name;
}

PaneQueue::PaneQueue(platform::EventLoop& loop, platform::TargetId owner, PanePtr& centre,
                     PanePtr& bottom, PanePtr& weatherWindow, const platform::Rect& centreRect,
                     std::function<PumpGate()> gate, std::function<PanePtr()> makeBottom)
    : loop_(loop), owner_(owner), centrePane_(centre), bottomPane_(bottom),
      weatherWindowPane_(weatherWindow), centreRect_(centreRect), gate_(std::move(gate)),
      makeBottom_(std::move(makeBottom)) {}

void PaneQueue::QueueCentre(const std::string& url) {
    centre_ = url;
    Arm();
}

void PaneQueue::QueueBottom(const std::string& url) {
    bottom_ = url;
    Arm();
}

void PaneQueue::QueueWeatherWindow(const std::string& url) {
    weatherWindow_ = url;
    Arm();
}

void PaneQueue::ShowOwnCentrePage(const std::string& url) {
    centre_.clear();
    centreAskedFor_ = false;
    centrePane_->navigate(url, gate_().bypassCache ? 14 : 0);
    Arm();
}

bool PaneQueue::CanAct() const {
    const PumpGate gate = gate_();
    if (!gate.enabled || !(gate.fullDisplay || gate.dormant))
        return false;
    return !centre_.empty() || !bottom_.empty() || (!weatherWindow_.empty() && gate.fullDisplay);
}

// A running pump keeps its phase, so a page queued meanwhile still waits for the next tick.
void PaneQueue::Arm() {
    if (!owner_)
        return;
    if (!CanAct())
        loop_.killTimer(owner_, kTimerNavigationPump);
    else if (!loop_.hasTimer(owner_, kTimerNavigationPump))
        loop_.setTimer(owner_, kTimerNavigationPump, kPumpTickMs);
}

void PaneQueue::OnPumpTimer() {
    RunTick();
    Arm();
}

// The centre pane's own pages (the live view's loading page) hold nothing up: the user never
// asked for them, and a collapsed pane may take its time with them.
bool PaneQueue::BottomMustWait() const {
    return (centreAskedFor_ && centrePane_->busy()) || bottomPane_->busy();
}

void PaneQueue::ReplaceBottomPane() {
    bottomPane_->stop();
    bottomPane_.reset();
    bottomPane_ = makeBottom_();
    if (gate_().visible)
        bottomPane_->show();
    platform::Trace("main window: bottom pane replaced");
}

void PaneQueue::RunTick() {
    const PumpGate gate = gate_();
    if (!gate.enabled || !(gate.fullDisplay || gate.dormant))
        return;
    const int flags = gate.bypassCache ? 14 : 0;
    if (!centre_.empty()) {
        centrePane_->setGeometry(centreRect_);
        centrePane_->show();
        centrePane_->navigate(centre_, flags);
        centre_.clear();
        centreAskedFor_ = true;
    } else if (!weatherWindow_.empty() && gate.fullDisplay) {
        weatherWindowPane_->navigate(weatherWindow_, flags);
        weatherWindow_.clear();
    } else if (!bottom_.empty()) {
        if (!gate.fullDisplay) {
            bottom_.clear();
            bottomPane_->navigate(LocalPageAddress("bot_default.html"), 0);
        } else if (BottomMustWait()) {
            bottomWaitMs_ += kPumpTickMs;
            if (bottomWaitMs_ >= kStuckBottomPaneMs) {
                ReplaceBottomPane(); // a pane that stays busy this long is stuck
                bottomWaitMs_ = 0;
            }
        } else {
            bottomWaitMs_ = 0;
            bottomPane_->show();
            bottomPane_->navigate(bottom_, flags);
            bottom_.clear();
        }
    }
}

} // namespace ui
