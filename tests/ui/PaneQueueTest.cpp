// The pane queue on its own: which pages start, in which order, for each state of the window.
#include "ui/PaneQueue.h"
#include "platform/Messages.h"
#include "settings/ProgramFolder.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/fakes/FakeBrowserPane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using fakes::FakeBrowserPane;
using ui::PaneQueue;
using ui::PumpGate;

class PaneQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings::SetProgramFolder("/opt/nimbolt");
        owner.onMessage = [this](uint32_t msg, uintptr_t wParam) {
            if (msg == platform::kMsgTimer && wParam == ui::kTimerNavigationPump)
                queue.OnPumpTimer();
        };
    }
    void TearDown() override { settings::SetProgramFolder(""); }

    static PaneQueue::PanePtr pane() {
        return std::make_unique<FakeBrowserPane>(nullptr, platform::Rect{});
    }
    FakeBrowserPane& fake(PaneQueue::PanePtr& p) { return static_cast<FakeBrowserPane&>(*p); }
    bool pumpArmed() { return env.loop.hasTimer(owner.id, ui::kTimerNavigationPump); }

    testing_support::TaskEnvironment env;
    testing_support::RecordingTarget owner{env.loop};
    PaneQueue::PanePtr centre = pane(), bottom = pane(), weatherWindow = pane();
    PumpGate gate;
    PaneQueue queue{env.loop,
                    owner.id,
                    centre,
                    bottom,
                    weatherWindow,
                    platform::Rect{1, 2, 3, 4},
                    [this] { return gate; },
                    [] { return pane(); }};
};

TEST_F(PaneQueueTest, PagesStartOnePerTickWhileTheWindowCanShowThem) {
    const std::string defaultStrip = ui::LocalPageAddress("bot_default.html");
    struct Case {
        const char* name;
        PumpGate gate;
        std::vector<std::string> centre, weatherWindow, bottom; // navigations after the ticks
    } cases[] = {
        {"shown", {true, true, false, true, false}, {"c"}, {"w"}, {"b"}},
        {"disabled", {false, true, false, true, false}, {}, {}, {}},
        {"in the tray", {true, false, false, false, false}, {}, {}, {}},
        // Dormant in the tray: the centre still loads, the strip gets its plain page and the
        // weather window waits for the window to show.
        {"dormant", {true, false, true, false, false}, {"c"}, {}, {defaultStrip}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        centre = pane();
        bottom = pane();
        weatherWindow = pane();
        gate = c.gate;
        queue.QueueBottom("b");
        queue.QueueWeatherWindow("w");
        queue.QueueCentre("c");
        EXPECT_EQ(pumpArmed(), !c.centre.empty());
        // One page a tick: after the first, only the centre has started.
        ASSERT_TRUE(env.fastForwardBy(PaneQueue::kPumpTickMs));
        EXPECT_EQ(fake(weatherWindow).navigations.size(), 0u);
        EXPECT_EQ(fake(bottom).navigations.size(), 0u);
        fake(centre).finishLoad(); // the strip would wait behind the centre's page
        ASSERT_TRUE(env.fastForwardBy(10 * PaneQueue::kPumpTickMs));
        const auto urls = [](FakeBrowserPane& p) {
            std::vector<std::string> out;
            for (const auto& n : p.navigations)
                out.push_back(n.url);
            return out;
        };
        EXPECT_EQ(urls(fake(centre)), c.centre);
        EXPECT_EQ(urls(fake(weatherWindow)), c.weatherWindow);
        EXPECT_EQ(urls(fake(bottom)), c.bottom);
        if (!c.centre.empty()) {
            EXPECT_EQ(fake(centre).rect, (platform::Rect{1, 2, 3, 4}));
            EXPECT_TRUE(fake(centre).visible);
        }
        // Whatever could start has; the rest waits without waking the program.
        EXPECT_FALSE(pumpArmed());
        gate = {};
        queue.QueueBottom({});
        queue.QueueWeatherWindow({});
        queue.QueueCentre({});
    }
}

} // namespace
