// The warning flash on virtual time: its icons, its balloon rule and its sound.
#include "TrayFixture.h"

namespace tray_test {
namespace {

using ui::tray::kTimerWarningFlash;

TEST_F(TrayTest, WarningLastingTwentyFiveMinutesChirpsThreeTimes) {
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(25 * 60 * 1000));
    // Five plays at once, then 1000 silent ticks (ten minutes), and again.
    EXPECT_EQ(bursts("wave 1017"), (std::vector<int64_t>{600, 603600, 1206600}));
    EXPECT_EQ(sound.count("wave 1017"), 15u);
    EXPECT_EQ(sound.played.size(), 15u);
}

struct SoundCase {
    const char* name;
    int beep;          // "Options"/"Beep", -1: not set
    int defaultSound;  // "Options"/"DefaultSound", -1: not set
    const char* file;  // "Options"/"SoundName"
    bool builtInPlays; // the program's own sound can be played
    std::vector<std::pair<std::string, size_t>> expected;
};

class WarningSoundTest : public TrayTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(WarningSoundTest, FirstBurstFollowsTheSoundSettings) {
    const SoundCase& c = GetParam();
    if (c.beep >= 0)
        setOption("Options", "Beep", c.beep);
    if (c.defaultSound >= 0)
        setOption("Options", "DefaultSound", c.defaultSound);
    profile.WriteProfileStringEncoded("Options", "SoundName", c.file);
    sound.resourcesPlay = c.builtInPlays;
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(10000));
    size_t total = 0;
    for (const auto& [what, n] : c.expected) {
        EXPECT_EQ(sound.count(what), n) << what;
        total += n;
    }
    EXPECT_EQ(sound.played.size(), total);
}

const std::string kChirp = "beep 3000/30 1500/40";

INSTANTIATE_TEST_SUITE_P(
    Settings, WarningSoundTest,
    ::testing::Values(
        SoundCase{"Defaults", -1, -1, "", true, {{"wave 1017", 5}}},
        SoundCase{"BeepOff", 0, -1, "", true, {}},
        SoundCase{"BeepOffWithFile", 0, 0, "/home/u/siren.wav", true, {}},
        SoundCase{"NoDefaultNoFile", 1, 0, "", true, {}},
        SoundCase{"OwnFile", 1, 0, "/home/u/siren.wav", true, {{"file /home/u/siren.wav", 5}}},
        // The own sound is missing: each try falls back to the chirp, which counts half.
        SoundCase{"BuiltInMissing", 1, 1, "", false, {{"wave 1017", 9}, {kChirp, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayTest, WarningStaysSilentWhileTheWarningsObjectSaysSo) {
    warnings.soundAllowed = false; // a quiet time, or a type that does not sound
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_TRUE(sound.played.empty());
    EXPECT_TRUE(notifier.WarningFlashing());
}

struct IconCase {
    int level;
    const char* file;
    Color expected;
};

class WarningIconTest : public TrayTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(WarningIconTest, FlashAlternatesTheTemperatureAndTheLevelsIcon) {
    icons.files["/data/red-alert.ico"] = platform::rgb(200, 0, 0);
    owner.look = {GetParam().level, GetParam().file};
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(2400));
    const Color e = GetParam().expected;
    EXPECT_EQ(tray.icons(), (std::vector<Color>{kTemperatureShown, e, kTemperatureShown, e}));
    EXPECT_EQ(owner.tabBlinks, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(owner.overlay);
    EXPECT_EQ(tray.tip, "Alert: Click for details");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WarningIconTest,
    ::testing::Values(IconCase{1, "", IconColour(169)}, IconCase{2, "", IconColour(180)},
                      IconCase{3, "", IconColour(181)}, IconCase{4, "", IconColour(182)},
                      IconCase{0, "", IconColour(297)},
                      IconCase{5, "/data/red-alert.ico", platform::rgb(200, 0, 0)},
                      IconCase{6, "/data/missing.ico", IconColour(297)},
                      IconCase{4, "/data/red-alert.ico", IconColour(182)}));

// Warnings that come before the design flash the saved look; the design's arrival brings its
// level and picture to the running flash.
TEST_F(TrayTest, TheDesignsArrivalBringsItsLookToARunningFlash) {
    icons.files["/data/red-alert.ico"] = platform::rgb(200, 0, 0);
    owner.look = {5, ""}; // the saved level; the picture is not there yet
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(1200));
    owner.look = {5, "/data/red-alert.ico"};
    notifier.DesignChanged();
    ASSERT_TRUE(env.fastForwardBy(1200));
    EXPECT_EQ(tray.icons(), (std::vector<Color>{kTemperatureShown, IconColour(297),
                                                kTemperatureShown, platform::rgb(200, 0, 0)}));
}

struct BalloonCase {
    const char* name;
    bool fullDisplay;
    int secondWarningAfterS; // since the first balloon
    bool secondShown;
};

class WarningBalloonTest : public TrayTest, public ::testing::WithParamInterface<BalloonCase> {};

TEST_P(WarningBalloonTest, InTheTrayOneBalloonInTwentyMinutes) {
    const BalloonCase& c = GetParam();
    owner.fullDisplay = c.fullDisplay;
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(600));
    ASSERT_EQ(tray.balloons().size(), 1u);
    const auto first = tray.balloons()[0];
    EXPECT_EQ(first.title, "Nimbolt Alert Message!");
    EXPECT_EQ(first.text, "Click the Nimbolt icon below to access the alert for your area.");
    EXPECT_EQ(first.timeoutMs, 10000);
    EXPECT_EQ(tray.tip, "Alert: Click for details");

    notifier.EndWarningFlash(); // the user looked at it
    ASSERT_TRUE(env.fastForwardBy(int64_t(c.secondWarningAfterS) * 1000 - 600));
    tray.events.clear();
    startWarning(); // a further warning
    ASSERT_TRUE(env.fastForwardBy(600));
    const auto balloons = tray.balloons();
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(!balloons[0].text.empty(), c.secondShown);
    EXPECT_EQ(tray.tip, "Alert: Click for details");
}

INSTANTIATE_TEST_SUITE_P(Gaps, WarningBalloonTest,
                         ::testing::Values(BalloonCase{"TrayFiveMinutes", false, 300, false},
                                           BalloonCase{"TrayTwentyMinutes", false, 1200, false},
                                           BalloonCase{"TrayJustOver", false, 1201, true},
                                           BalloonCase{"TrayWithinTenSeconds", false, 10, true},
                                           BalloonCase{"TrayElevenSeconds", false, 11, false},
                                           BalloonCase{"FullDisplay", true, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayTest, LookingAtTheWarningEndsTheFlashForGood) {
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(1800));
    ASSERT_EQ(sound.played.size(), 3u);

    notifier.EndWarningFlash();
    EXPECT_EQ(warnings.seenSaves, 1);
    EXPECT_FALSE(notifier.WarningFlashing());
    EXPECT_FALSE(owner.overlay);
    EXPECT_FALSE(notifier.flashSound().soundActive);
    ASSERT_FALSE(tray.balloons().empty());
    EXPECT_EQ(tray.balloons().back().text, ""); // the balloon is gone
    EXPECT_EQ(tray.tip, "Live Nimbolt: Click for details!");
    EXPECT_EQ(tray.iconColour, kTemperatureShown);

    // The next poll lists the same warnings: they are seen, nothing starts.
    notifier.WarningsChanged();
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_FALSE(notifier.WarningFlashing());
    EXPECT_EQ(sound.played.size(), 3u);
    EXPECT_EQ(owner.count("fetch"), 0u);
}

TEST_F(TrayTest, WarningThatEndsByItselfCleansUpAndFetches) {
    startWarning();
    ASSERT_TRUE(env.fastForwardBy(1200));
    warnings.active = false;
    notifier.WarningsChanged();
    EXPECT_FALSE(notifier.WarningFlashing());
    EXPECT_FALSE(owner.overlay);
    EXPECT_EQ(owner.count("fetch"), 1u);
    EXPECT_EQ(tray.balloons().back().text, "");
    EXPECT_EQ(tray.iconColour, kTemperatureShown);
    const size_t events = tray.events.size();
    ASSERT_TRUE(env.fastForwardBy(5000));
    EXPECT_EQ(tray.events.size(), events); // nothing flashes any more
}

TEST_F(TrayTest, WarningTakesOverFromOtherFlashes) {
    alerts.raise(2);
    notifier.CustomAlertCheck();
    forecast.isNew = true;
    ASSERT_TRUE(notifier.CustomAlertFlashing());
    startWarning();
    EXPECT_FALSE(notifier.CustomAlertFlashing());
    notifier.ForecastChanged();
    EXPECT_FALSE(notifier.ForecastNotificationPending());
    EXPECT_TRUE(env.loop.hasTimer(notifier.targetId(), kTimerWarningFlash));
}

struct TaskbarCase {
    int taskbarOption;
    bool fullDisplay;
    bool visible;
    bool minimised;
};

class WarningTaskbarTest : public TrayTest, public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(WarningTaskbarTest, AlertsOnlyGivesAHiddenWindowATaskbarButton) {
    const TaskbarCase& c = GetParam();
    setOption("Options", "TaskbarOption", c.taskbarOption);
    owner.fullDisplay = c.fullDisplay;
    owner.visible = c.visible;
    startWarning();
    startWarning(); // a second report of a running warning changes nothing
    EXPECT_EQ(owner.count("minimise"), c.minimised ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Options, WarningTaskbarTest,
                         ::testing::Values(TaskbarCase{1, false, false, true},
                                           TaskbarCase{1, false, true, false},
                                           TaskbarCase{1, true, false, false},
                                           TaskbarCase{0, false, false, false},
                                           TaskbarCase{2, false, false, false}));

} // namespace
} // namespace tray_test
