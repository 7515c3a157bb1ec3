// The panes part on its own: where its panes sit for a page and for the live view, and the
// timers it declared (the pump, the strip that follows the weather window), routed to it as the
// main window routes them.
#include "ui/PanesPart.h"
#include "platform/Messages.h"
#include "tests/support/RecordingPageActionHost.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/MessageRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using fakes::FakeBrowserPane;
using ui::PaneId;
using ui::PanesPart;

class PanesPartTest : public testing_support::StoreFixture {
protected:
    void SetUp() override {
        surface = desktop.createSurface({940, 715});
        PanesPart::Host host{env.loop, window.id};
        host.makePane = [this](const platform::Rect& rect) {
            return desktop.createBrowserPane(*surface, rect);
        };
        host.gate = [] { return ui::PumpGate{true, true, false, true, false}; };
        host.bottomPage = [] { return std::string("http://h/bottom"); };
        panes = std::make_unique<PanesPart>(std::move(host));
        ASSERT_TRUE(panes->Create(runner, pageHost));
        ASSERT_TRUE(router.add(*panes));
        window.onMessage = [this](uint32_t msg, uintptr_t wParam) {
            if (msg == platform::kMsgTimer)
                router.routeTimer(static_cast<uint32_t>(wParam));
        };
    }
    FakeBrowserPane& fake(PaneId which) {
        return static_cast<FakeBrowserPane&>(*panes->pane(which));
    }
    std::string lastAsked(PaneId which) {
        const auto& navigations = fake(which).navigations;
        return navigations.empty() ? "" : navigations.back().url;
    }

    fakes::FakeDesktop desktop;
    std::unique_ptr<platform::Surface> surface;
    testing_support::RecordingPageActionHost pageHost{profile, desktop};
    ui::PageActionRunner runner{pageHost};
    testing_support::RecordingTarget window{env.loop};
    ui::MessageRouter router;
    std::unique_ptr<PanesPart> panes;
};

TEST_F(PanesPartTest, TheCentrePaneCoversTheWeatherWindowForAPageAndCollapsesForTheLiveView) {
    panes->ShowPage("http://h/page");
    EXPECT_EQ(fake(PaneId::Centre).geometry(), PanesPart::kCentreRect);
    EXPECT_TRUE(fake(PaneId::Centre).isVisible());
    EXPECT_FALSE(fake(PaneId::WeatherWindow).isVisible());
    EXPECT_EQ(lastAsked(PaneId::Centre), ""); // queued: the pump's next tick starts it
    ASSERT_TRUE(env.fastForwardBy(ui::PaneQueue::kPumpTickMs));
    EXPECT_EQ(lastAsked(PaneId::Centre), "http://h/page");

    panes->ShowLiveView("file:///opt/nimbolt/Local/center_loading.html");
    EXPECT_TRUE(fake(PaneId::Centre).geometry().empty());
    EXPECT_EQ(fake(PaneId::WeatherWindow).geometry(), PanesPart::kWeatherWindowRect);
    EXPECT_TRUE(fake(PaneId::WeatherWindow).isVisible());
    EXPECT_EQ(lastAsked(PaneId::Centre), "file:///opt/nimbolt/Local/center_loading.html");
}

// The strip takes its page five seconds after the weather window's first page, unless the hold
// was lifted meanwhile (a new design brings its own).
TEST_F(PanesPartTest, TheStripFollowsTheWeatherWindowOnceItsHoldEnds) {
    for (const bool lifted : {false, true}) {
        SCOPED_TRACE(lifted ? "lifted" : "held");
        fake(PaneId::Bottom).navigations.clear();
        panes->HoldBottomAfterWeatherWindow(true);
        ASSERT_TRUE(env.fastForwardBy(ui::kBottomAfterWeatherWindowMs - 100));
        EXPECT_EQ(lastAsked(PaneId::Bottom), "");
        if (lifted)
            panes->HoldBottomAfterWeatherWindow(false);
        ASSERT_TRUE(env.fastForwardBy(100 + 2 * ui::PaneQueue::kPumpTickMs));
        EXPECT_EQ(lastAsked(PaneId::Bottom), lifted ? "" : "http://h/bottom");
        EXPECT_FALSE(env.loop.hasTimer(window.id, ui::kTimerBottomAfterWeatherWindow));
    }
}

} // namespace
