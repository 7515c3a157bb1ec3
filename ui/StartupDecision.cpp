#include "ui/StartupDecision.h"

#include <cstdint>

namespace ui {

StartStep StartupDecision::Tick(const StartInputs& in, bool& recheck) {
    recheck = false;
    ticks_ = static_cast<uint16_t>(ticks_ + 1);
    if (in.startMode == 2)
        return StartStep::StayInTray;
    if (ShowsAtOnce(in))
        return StartStep::Show;
    if (!in.fullDisplaySetting)
        return StartStep::Minimise;
    if (ticks_ <= kTickLimit) {
        const int every = ticks_ >= 300 ? 60 : 10;
        recheck = ticks_ % every == 0 && in.realtimeEnabled;
        return in.connected && in.liveReady && in.designReady ? StartStep::Show : StartStep::Wait;
    }
    return in.connected ? StartStep::Show : StartStep::AskSite;
}

} // namespace ui
