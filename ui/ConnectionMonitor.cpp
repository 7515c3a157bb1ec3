#include "ui/ConnectionMonitor.h"

namespace ui {

ConnectionMonitor::FailureReaction ConnectionMonitor::CheckFailed(bool autodialInUse) {
    ++failures_;
    FailureReaction reaction;
    reaction.stopChecking = autodialInUse && failures_ >= kFailuresBeforeAutodialGivesUp;
    reaction.tellUser = failures_ >= kFailuresBeforeNotice;
    return reaction;
}

bool ConnectionMonitor::RecheckOnMove(bool connected) {
    if (moveRechecked_ || connected)
        return false;
    moveRechecked_ = true;
    return true;
}

bool ConnectionMonitor::RecheckOnPress(bool connected) {
    if (pressRechecks_ >= kPressRechecks || connected)
        return false;
    ++pressRechecks_;
    return true;
}

bool ConnectionMonitor::MinutePassed(int timeToDormantSeconds, bool dormant) {
    idleMs_ += kMinuteMs;
    return !dormant && idleMs_ >= static_cast<int64_t>(timeToDormantSeconds) * 1000;
}

} // namespace ui
