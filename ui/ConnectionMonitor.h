#pragma once

#include <cstdint>

namespace ui {

// The window's view of the connection: runs of failed checks, the checks the user's hand asks
// for while the connection is down, whether the data objects are online, and the idle minutes
// that make the window dormant.
class ConnectionMonitor {
public:
    static constexpr int kFailuresBeforeNotice = 10;
    static constexpr int kFailuresBeforeAutodialGivesUp = 5;
    static constexpr int kPressRechecks = 2;
    static constexpr int64_t kMinuteMs = 60000;

    // What the window does after a check that got no answer.
    struct FailureReaction {
        bool stopChecking = false; // a dial-up line is in use: give up and disable
        bool tellUser = false;     // the failures went on long enough to say so
    };
    FailureReaction CheckFailed(bool autodialInUse);
    // Any answer ends a run of failures.
    void Answered() { failures_ = 0; }

    // The data objects went online or offline with the connection.
    void SetDataOnline(bool online) { dataOnline_ = online; }
    bool dataOnline() const { return dataOnline_; }

    // The user's hand asks for a new check while the connection is down: the first mouse move
    // of the run, and at most two presses until live data arrive.
    bool RecheckOnMove(bool connected);
    bool RecheckOnPress(bool connected);
    void LiveDataArrived() { pressRechecks_ = 0; }

    // A minute of the minute timer passed without the user; true when the window becomes
    // dormant with it (after `timeToDormantSeconds`, once).
    bool MinutePassed(int timeToDormantSeconds, bool dormant);
    // The user is back.
    void Woken() { idleMs_ = 0; }
    int64_t idleMs() const { return idleMs_; }

private:
    int failures_ = 0;
    int pressRechecks_ = 0;
    bool moveRechecked_ = false;
    bool dataOnline_ = false;
    int64_t idleMs_ = 0;
};

} // namespace ui
