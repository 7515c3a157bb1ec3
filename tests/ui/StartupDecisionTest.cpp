// When the window first shows itself, tick by tick.
#include "ui/StartupDecision.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::StartInputs;
using ui::StartStep;
using ui::StartupDecision;

// Ticks a fresh decision `ticks` times with the same inputs; the steps and the ticks that asked
// for a new connection check.
struct TickRun {
    std::vector<StartStep> steps;
    std::vector<int> rechecks;
};
TickRun TickTimes(const StartInputs& in, int ticks) {
    StartupDecision decision;
    TickRun run;
    for (int tick = 1; tick <= ticks; ++tick) {
        bool recheck = false;
        run.steps.push_back(decision.Tick(in, recheck));
        if (recheck)
            run.rechecks.push_back(tick);
    }
    return run;
}

StartInputs Logon() {
    StartInputs in;
    in.startMode = 0;
    return in;
}

TEST(StartupDecisionTest, TheFirstTickDecidesEveryStartButOneAtLogon) {
    StartInputs user;
    user.startMode = 1;
    StartInputs upgraded = Logon();
    upgraded.upgradedFromOlder = true;
    StartInputs tray;
    tray.startMode = 2;
    tray.connected = tray.liveReady = tray.designReady = true; // still the tray
    StartInputs trayOnly = Logon();
    trayOnly.fullDisplaySetting = false;
    StartInputs ready = Logon();
    ready.connected = ready.liveReady = ready.designReady = true;
    StartInputs noDesign = ready;
    noDesign.designReady = false;
    const struct {
        const char* name;
        StartInputs in;
        StartStep first;
    } cases[] = {
        {"by the user", user, StartStep::Show},
        {"after an upgrade", upgraded, StartStep::Show},
        {"into the tray", tray, StartStep::StayInTray},
        {"at logon, tray only", trayOnly, StartStep::Minimise},
        {"at logon, all there", ready, StartStep::Show},
        {"at logon, no design yet", noDesign, StartStep::Wait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TickTimes(c.in, 1).steps.back(), c.first);
    }
    EXPECT_TRUE(StartupDecision::ShowsAtOnce(user));
    EXPECT_TRUE(StartupDecision::ShowsAtOnce(upgraded));
    EXPECT_FALSE(StartupDecision::ShowsAtOnce(ready));
}

// A logon start without everything waits 600 ticks, checking the connection every 10 ticks and
// from tick 300 every 60; then the connection alone decides, or else the web site.
TEST(StartupDecisionTest, ALogonStartWaitsSixHundredTicksThenTheConnectionOrTheSiteDecides) {
    StartInputs connected = Logon();
    connected.connected = true; // but no live data yet
    StartInputs offline = Logon();
    for (const StartInputs& in : {connected, offline}) {
        SCOPED_TRACE(in.connected ? "connected" : "offline");
        const TickRun run = TickTimes(in, 601);
        for (int tick = 0; tick < 600; ++tick)
            ASSERT_EQ(run.steps[tick], StartStep::Wait) << "tick " << tick + 1;
        EXPECT_EQ(run.steps[600], in.connected ? StartStep::Show : StartStep::AskSite);
        std::vector<int> expected;
        for (int tick = 10; tick < 300; tick += 10)
            expected.push_back(tick);
        for (int tick = 300; tick <= 600; tick += 60)
            expected.push_back(tick);
        EXPECT_EQ(run.rechecks, expected);
    }
    StartInputs disabled = offline;
    disabled.realtimeEnabled = false; // nothing to check for
    EXPECT_TRUE(TickTimes(disabled, 600).rechecks.empty());
}

} // namespace
