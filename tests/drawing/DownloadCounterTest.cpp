// The running download counter on virtual time, in a time zone three hours east of UTC.
#include "DrawingFixture.h"

#include "tests/support/RecordingTarget.h"
#include "ui/drawing/ScreenRegions.h"
#include "ui/drawing/TotalDownload.h"

namespace {

using drawing_test::RecordingCanvas;
using drawing_test::ZoneSetter;
using ui::drawing::CBoltDrawingTotalDownload;
using ui::drawing::kMsgRepaintRegion;

// 2026-06-01 12:00:00 at UTC+3.
constexpr int64_t kLocalNoon = 1780315200 - 3 * 3600;

class DownloadCounterTest : public ::testing::Test {
protected:
    DownloadCounterTest() {
        counter.windowShown = true;
        data::PublishConnectionStatus(0);
        background.fillRect({540, 102, 645, 121}, platform::rgb(40, 40, 40));
        counter.background = &background;
        EXPECT_EQ(counter.CreateFonts(), 1);
        counter.startCount = 1000000;
        counter.endCount = 2000000;
        counter.suffix = "Downloads";
    }
    ~DownloadCounterTest() override { data::PublishConnectionStatus(-9); }

    bool timerRunning() const {
        return env.loop.hasTimer(counter.id(), CBoltDrawingTotalDownload::kTimerId);
    }
    size_t regionPosts() const { return owner.count(kMsgRepaintRegion, 10); }

    ZoneSetter zone{"XST-3"};
    testing_support::TaskEnvironment env{kLocalNoon};
    testing_support::RecordingTarget owner{env.loop};
    RecordingCanvas canvas{940, 715, platform::rgb(1, 1, 1)};
    platform::MemoryCanvas background{940, 715};
    CBoltDrawingTotalDownload counter{env.loop, owner.id};
};

TEST_F(DownloadCounterTest, AtLocalNoonItShowsHalfWayWithItsSuffixAndRepaintsEveryFiveSeconds) {
    counter.Draw(canvas);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "1,500,000 Downloads");
    EXPECT_EQ(canvas.texts[0].at, (platform::Point{670, 117}));
    EXPECT_EQ(canvas.texts[0].how, platform::TextAnchor::RightBaseline);
    EXPECT_EQ(canvas.pixel(541, 103), platform::rgb(40, 40, 40)); // erased from the background
    EXPECT_EQ(env.loop.timerPeriod(counter.id(), 233), 5000);
    env.runUntilIdle();
    EXPECT_EQ(regionPosts(), 1u);

    // 1,000,000 a day is 57.87 in five seconds.
    ASSERT_TRUE(env.fastForwardBy(5000));
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[1].text, "1,500,057 Downloads");
    EXPECT_EQ(regionPosts(), 2u);

    // A second draw keeps the one timer.
    counter.Draw(canvas);
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_EQ(canvas.texts.size(), 4u);
}

// The line is right-aligned at 670 and was cut at the region's old right edge (645): the
// window showed "1,599,733 Dow" once a tick had redrawn it.
TEST_F(DownloadCounterTest, TheRegionItErasesAndShowsHoldsItsWholeLine) {
    const platform::Color ink = platform::rgb(250, 250, 250), shadow = platform::rgb(0, 0, 200);
    counter.style.colour = ink;
    counter.style.shadow = shadow;
    counter.style.depth = 1;
    counter.suffix = "Downloads of Nimbolt"; // the longest line: cut to 23 characters
    platform::MemoryCanvas target(940, 715, platform::rgb(1, 1, 1));
    counter.Draw(target);
    ASSERT_TRUE(env.fastForwardBy(CBoltDrawingTotalDownload::kPeriodMs)); // and a tick
    platform::Rect drawn{940, 715, 0, 0};
    for (int y = 0; y < 715; ++y)
        for (int x = 0; x < 940; ++x)
            if (const platform::Color c = target.pixel(x, y); c == ink || c == shadow)
                drawn = {std::min(drawn.left, x), std::min(drawn.top, y),
                         std::max(drawn.right, x + 1), std::max(drawn.bottom, y + 1)};
    ASSERT_FALSE(drawn.empty());
    const platform::Rect region = ui::drawing::kScreenRegions[ui::drawing::kRegionDownloadCounter];
    EXPECT_EQ(drawn.intersected(region), drawn);
    EXPECT_EQ(counter.rect, region); // what it erases is what it shows
}

TEST_F(DownloadCounterTest, AZeroCountDrawsNothingAndStopsTheTimer) {
    for (auto [start, end] : {std::pair{0, 2000000}, std::pair{1000000, 0}}) {
        counter.startCount = 1000000;
        counter.endCount = 2000000;
        counter.Draw(canvas);
        ASSERT_TRUE(timerRunning());
        env.runUntilIdle();
        canvas.texts.clear();
        canvas.fillRect(canvas.bounds(), platform::rgb(1, 1, 1));
        const size_t posts = regionPosts();

        counter.startCount = start;
        counter.endCount = end;
        counter.Draw(canvas);
        EXPECT_FALSE(timerRunning());
        ASSERT_TRUE(env.fastForwardBy(20000));
        EXPECT_TRUE(canvas.texts.empty());
        EXPECT_EQ(canvas.pixel(541, 103), platform::rgb(1, 1, 1));
        EXPECT_EQ(regionPosts(), posts);
    }
}

TEST_F(DownloadCounterTest, PaintsOnlyWhileTheFullDisplayIsShownAndConnected) {
    data::PublishConnectionStatus(-9);
    counter.Draw(canvas);
    EXPECT_TRUE(timerRunning());
    EXPECT_TRUE(canvas.texts.empty());

    data::PublishConnectionStatus(0);
    counter.windowShown = false;
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_TRUE(canvas.texts.empty());

    EXPECT_FALSE(timerRunning()); // nothing to paint in the tray: the timer sleeps

    counter.windowShown = true;
    counter.Draw(canvas); // showing the window draws the face again
    EXPECT_TRUE(timerRunning());
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(regionPosts(), 2u);
}

TEST_F(DownloadCounterTest, NoRegionIsAskedForOnceTheOwnerIsGone) {
    env.loop.removeTarget(owner.id);
    counter.Draw(canvas);
    EXPECT_EQ(canvas.texts.size(), 1u);
    env.runUntilIdle();
    EXPECT_TRUE(owner.log.empty());
}

TEST(DownloadCounterValue, ClimbsFromStartAtLocalMidnightTowardsEnd) {
    ZoneSetter zone{"XST-3"};
    struct Case {
        int64_t secondsAfterNoon;
        int start, end;
        int64_t expected;
    };
    const Case cases[] = {
        {0, 1000000, 2000000, 1500000},
        {-12 * 3600, 1000000, 2000000, 1000000},    // local midnight
        {12 * 3600 - 1, 1000000, 2000000, 1999988}, // a second before the next midnight
        {12 * 3600, 1000000, 2000000, 1000000},     // the next day starts over
        {0, 2000000, 1000000, 1500000},             // counting down
        {1, 0, 2147483647, 1073766678},             // no overflow on large counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBoltDrawingTotalDownload::CounterValue(c.start, c.end,
                                                          kLocalNoon + c.secondsAfterNoon),
                  c.expected)
            << c.secondsAfterNoon << " s after noon, " << c.start << ".." << c.end;
}

TEST(DownloadCounterText, GroupsThousandsAndKeepsTheLineShort) {
    struct Case {
        int64_t value;
        const char* suffix;
        const char* line;
    };
    const Case cases[] = {
        {0, "Downloads", "0 Downloads"},
        {999, "Downloads", "999 Downloads"},
        {1000, "Downloads", "1,000 Downloads"},
        {123456789, "", "123,456,789 "},
        {-1234567, "x", "-1,234,567 x"},
        {1500000, "DownloadsSoFarToday", "1,500,000 DownloadsSoFa"}, // 23 characters
        {1500000, "Téléchargements", "1,500,000 Téléchargemen"},     // characters, not bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBoltDrawingTotalDownload::CounterLine(c.value, c.suffix), c.line);
}

} // namespace
