// Runs of failed checks, the user's re-checks and the idle minutes, on the monitor alone.
#include "ui/ConnectionMonitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::ConnectionMonitor;

// The failure (1-based) at which each reaction first comes, over a run of twelve.
TEST(ConnectionMonitorTest, ARunOfFailuresGivesUpADialUpLineAtFiveAndTellsTheUserAtTen) {
    for (const bool autodial : {false, true}) {
        SCOPED_TRACE(autodial ? "dial-up" : "network");
        ConnectionMonitor monitor;
        int firstStop = 0, firstTell = 0;
        for (int failure = 1; failure <= 12; ++failure) {
            const auto reaction = monitor.CheckFailed(autodial);
            if (reaction.stopChecking && !firstStop)
                firstStop = failure;
            if (reaction.tellUser && !firstTell)
                firstTell = failure;
        }
        EXPECT_EQ(firstStop, autodial ? 5 : 0);
        EXPECT_EQ(firstTell, 10);
    }
    // An answer starts the count over.
    ConnectionMonitor monitor;
    for (int failure = 1; failure <= 9; ++failure)
        monitor.CheckFailed(false);
    monitor.Answered();
    EXPECT_FALSE(monitor.CheckFailed(false).tellUser);
}

TEST(ConnectionMonitorTest, TheUsersHandAsksForAFewChecksWhileTheConnectionIsDown) {
    ConnectionMonitor monitor;
    EXPECT_FALSE(monitor.RecheckOnMove(true)); // connected: nothing to ask
    EXPECT_TRUE(monitor.RecheckOnMove(false));
    EXPECT_FALSE(monitor.RecheckOnMove(false)); // one move asks, once

    EXPECT_FALSE(monitor.RecheckOnPress(true));
    EXPECT_TRUE(monitor.RecheckOnPress(false));
    EXPECT_TRUE(monitor.RecheckOnPress(false));
    EXPECT_FALSE(monitor.RecheckOnPress(false)); // two presses at most...
    monitor.LiveDataArrived();
    EXPECT_TRUE(monitor.RecheckOnPress(false)); // ...until live data arrive
}

TEST(ConnectionMonitorTest, IdleMinutesMakeTheWindowDormantOnceUntilTheUserIsBack) {
    ConnectionMonitor monitor;
    bool dormant = false;
    std::vector<int> becameDormantAt;
    for (int minute = 1; minute <= 6; ++minute) {
        if (minute == 4) {
            monitor.Woken(); // the mouse moved
            dormant = false;
        }
        if (monitor.MinutePassed(120, dormant)) {
            becameDormantAt.push_back(minute);
            dormant = true;
        }
    }
    EXPECT_EQ(becameDormantAt, (std::vector<int>{2, 5}));
    EXPECT_EQ(monitor.idleMs(), 3 * ConnectionMonitor::kMinuteMs);
}

} // namespace
