// The forecast: its reply, the condition pictures it downloads, the change mark and when its
// notification may sound; against a real reference service.
#include "data/ForecastData.h"
#include "data/ForecastIcons.h"
#include "data/SafeName.h"
#include "data/ServerHosts.h"
#include "tests/data/DataObjectFixture.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

using data::CForecastData;
using data::ForecastValues;
using data::ParseForecast;

std::string reply(const std::string& tag = "31",
                  const std::string& day0 = "Today|72|55|2|Sunny|Dry",
                  const std::string& tail = "6:01 AM|8:02 PM|600") {
    return tag + "|x|" + day0 + "|Mon|70|50|158|Rain|Likely|Tue|65|45|37|Cloudy|Grey|" + tail;
}

TEST(ForecastReplyTest, ChangeMarkFollowsTheForecastNotItsLetterCaseOrSunTimes) {
    ForecastValues held;
    ASSERT_TRUE(ParseForecast(reply(), held).accepted);
    EXPECT_EQ(held.periods[1].condition, 158);
    EXPECT_EQ(held.extraText1, "6:01 AM");
    EXPECT_EQ(held.intervalSeconds, 600);
    struct Case {
        std::string text;
        bool changed;
    } cases[] = {
        {reply(), false},
        {reply("31", "TODAY|72|55|2|SUNNY|dry"), false},
        {reply("31", "Today|72|55|002|Sunny|Dry"), false}, // codes compare as numbers
        {reply("31", "Today|72|55|2|Sunny|Dry", "5:59 AM|8:03 PM|1200"), false},
        {reply("31", "Today|73|55|2|Sunny|Dry"), true},
        {reply("31", "Today|72|55|3|Sunny|Dry"), true},
    };
    for (const Case& c : cases) {
        ForecastValues values = held;
        const auto parse = ParseForecast(c.text, values);
        EXPECT_TRUE(parse.accepted) << c.text;
        EXPECT_EQ(parse.changed, c.changed) << c.text;
    }
}

TEST(ForecastReplyTest, RejectedReplyKeepsTheHeldForecast) {
    ForecastValues held;
    ASSERT_TRUE(ParseForecast(reply(), held).accepted);
    const std::string full = reply();
    for (const std::string& bad :
         {reply("30"), std::string(), full.substr(0, full.rfind('|')) /* no interval */,
          reply("31", "Today|" + std::string(31, '9') + "|55|2|Sunny|Dry"), std::string("31")}) {
        ForecastValues values = held;
        values.periods[0].high = "held";
        EXPECT_FALSE(ParseForecast(bad, values).accepted) << bad;
        EXPECT_EQ(values.periods[0].high, "held") << bad;
    }
    // A useless interval still leaves the timer a period.
    ForecastValues values;
    ASSERT_TRUE(ParseForecast(reply("31", "Today|72|55|2|Sunny|Dry", "a|b|0"), values).accepted);
    EXPECT_EQ(values.intervalSeconds, data::kLeastForecastIntervalSeconds);
}

TEST(SafeNameTest, OnlyPlainNamesInsideTheFolder) {
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "..\\x", "a\\b", "tab\there", "\x7f"})
        EXPECT_FALSE(data::IsSafeFileName(bad)) << bad;
    EXPECT_FALSE(data::IsSafeFileName(std::string_view("a\0b", 3)));
    for (const char* good : {"Cond158.bmp", "a..b", "skin 1.jpg", "x."})
        EXPECT_TRUE(data::IsSafeFileName(good)) << good;
    EXPECT_EQ(data::SafePathIn("/d/", "../etc/passwd"), "");
    EXPECT_EQ(data::SafePathIn("/d/", "Cond158.bmp"), "/d/Cond158.bmp");
}

class ForecastObjectTest : public testing_support::DataObjectFixture<CForecastData> {
protected:
    void SetUp() override {
        DataObjectFixture::SetUp();
        // The program started, and the place was chosen, long ago.
        profile.WriteProfileInt("Options", "Start", 1000);
        profile.WriteProfileInt("Options", "LocChangeTime", 1000);
        ASSERT_EQ(forecast.CreateDataWindow(), 1);
        forecast.SetForecastUrl(server.baseUrl() +
                                "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&");
        object.assumeOnline();
    }
    bool setForecast(const std::string& form) { return server.control("/_control/forecast", form); }
    size_t iconRequests(int code) {
        return server.requestsTo("/ForecastIsapi/ForecastIcons/Cond" + std::to_string(code) +
                                 ".bmp");
    }
    void fetch() {
        forecast.FetchNow();
        ASSERT_TRUE(env.runUntilIdle());
    }

    CForecastData& forecast = object;
};

TEST_F(ForecastObjectTest, PicturesAbove157AreFetchedOnceAndAnnouncedWhenAllAreIn) {
    ASSERT_TRUE(setForecast("codes=158,159,160"));
    bool allThereWhenTold = false;
    main.onMessage = [&](uint32_t msg, uintptr_t) {
        if (msg != data::kMsgForecastArrived)
            return;
        allThereWhenTold = true;
        for (int code : {158, 159, 160})
            allThereWhenTold &= std::filesystem::exists(data::ForecastIconPath(code));
    };
    fetch();
    EXPECT_EQ(main.count(data::kMsgForecastArrived, 1), 1u);
    EXPECT_TRUE(allThereWhenTold);
    EXPECT_EQ(forecast.pendingIcons(), 0);
    EXPECT_EQ(forecast.forecastUpdated(), 1);

    // 157 has a picture of its own; 158 is on disk now.
    ASSERT_TRUE(setForecast("codes=157,158,2"));
    fetch();
    EXPECT_EQ(main.count(data::kMsgForecastArrived, 1), 2u);
    EXPECT_EQ(iconRequests(157), 0u);
    EXPECT_EQ(iconRequests(158), 1u);
    EXPECT_EQ(forecast.period(0).condition, 157);
    // Kept for the next start, with the usage stamp.
    EXPECT_EQ(profile.GetProfileInt("Forecast", "Cond1", -1), 158);
    EXPECT_EQ(profile.GetProfileString("Forecast", "Title0"), "Today (demo)");
    EXPECT_EQ(profile.GetProfileStringDecoded("Reg", "FC4", ""),
              std::to_string(env.clock.wallSeconds()));
}

TEST_F(ForecastObjectTest, AFailedPictureStillCompletesTheForecast) {
    ASSERT_TRUE(setForecast("codes=170,2,2"));
    ASSERT_TRUE(server.override({{"kind", "icon"}, {"status", "404"}, {"body", "not found"}}));
    fetch();
    EXPECT_EQ(main.count(data::kMsgForecastArrived, 1), 1u);
    EXPECT_FALSE(std::filesystem::exists(data::ForecastIconPath(170)));
}

TEST_F(ForecastObjectTest, ChangeMarkOnlyWhenThePlaceAndTheStartAreOldNews) {
    fetch();
    ASSERT_TRUE(setForecast("change=1"));
    fetch();
    EXPECT_EQ(forecast.forecastChanged(), 1);
    fetch(); // the same again
    EXPECT_EQ(forecast.forecastChanged(), 0);

    // The user switches to °C: every figure differs, yet the forecast is the same; after that,
    // a real change is news again.
    request.units = 1;
    handRequest();
    fetch();
    ASSERT_NE(profile.GetProfileString("Forecast", "Hi0"), "");
    EXPECT_EQ(forecast.forecastChanged(), 0);
    ASSERT_TRUE(setForecast("change=1"));
    fetch();
    EXPECT_EQ(forecast.forecastChanged(), 1);
    request.units = 0;
    handRequest();
    fetch();

    const int now = static_cast<int>(env.clock.wallSeconds());
    for (const char* key : {"LocChangeTime", "Start"}) {
        profile.WriteProfileInt("Options", "LocChangeTime", 1000);
        profile.WriteProfileInt("Options", "Start", 1000);
        profile.WriteProfileInt("Options", key, now - 600); // ten minutes ago
        ASSERT_TRUE(setForecast("change=1"));
        const size_t before = main.count(data::kMsgForecastArrived, 1);
        fetch();
        EXPECT_EQ(forecast.forecastChanged(), 0) << key;
        EXPECT_EQ(main.count(data::kMsgForecastArrived, 1), before + 1) << key;
    }
}

TEST_F(ForecastObjectTest, RejectedOrFailedReplyAnnouncesNothing) {
    ASSERT_TRUE(server.override({{"kind", "forecast"}, {"body", "30|x"}, {"times", "1"}}));
    fetch();
    ASSERT_TRUE(server.override({{"kind", "forecast"}, {"truncate", "5"}, {"times", "1"}}));
    fetch();
    EXPECT_EQ(main.count(data::kMsgForecastArrived), 0u);
    EXPECT_EQ(forecast.period(0).title, "?"); // as loaded from an empty store
    EXPECT_EQ(forecast.idle(), 1);
}

TEST_F(ForecastObjectTest, RefreshTimerFollowsTheReplyInterval) {
    forecast.StartRefreshTimer();
    EXPECT_EQ(env.loop.timerPeriod(forecast.hwnd(), data::kTimerForecastRefresh), 1440000);
    ASSERT_TRUE(env.fastForwardBy(1440000));
    EXPECT_EQ(server.requestsTo("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&Magic=63529&"
                                "RegNum=&ZipCode=10001&StationID=&Version=6.07&Units=0&t="),
              1u);
    EXPECT_EQ(env.loop.timerPeriod(forecast.hwnd(), data::kTimerForecastRefresh), 600000);
}

int64_t LocalTime(int hour, int minute) {
    std::tm parts{};
    parts.tm_year = 126;
    parts.tm_mon = 5;
    parts.tm_mday = 1;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST_F(ForecastObjectTest, NotifySoundOutsideTheQuietWindowAndOncePerHour) {
    profile.WriteProfileInt("Options", "FcstPriTimeSet", 1);
    struct Case {
        int hour, minute;
        bool allowed;
    } cases[] = {{23, 30, false}, {22, 0, false}, {7, 59, false}, {8, 0, true}, {21, 59, true}};
    for (const Case& c : cases) {
        profile.WriteProfileInt("Forecast", "UpdateTime", 0);
        env.clock.setWallSeconds(LocalTime(c.hour, c.minute));
        EXPECT_EQ(forecast.ForecastNotifyAllowed(), c.allowed) << c.hour << ":" << c.minute;
    }
    env.clock.setWallSeconds(LocalTime(12, 0));
    profile.WriteProfileInt("Forecast", "UpdateTime", 0);
    EXPECT_TRUE(forecast.ForecastNotifyAllowed());
    env.clock.setWallSeconds(LocalTime(12, 59));
    EXPECT_FALSE(forecast.ForecastNotifyAllowed()); // within the hour
    env.clock.setWallSeconds(LocalTime(13, 0));
    EXPECT_TRUE(forecast.ForecastNotifyAllowed());
    profile.WriteProfileInt("Options", "FcstIconNotify", 0);
    env.clock.setWallSeconds(LocalTime(15, 0));
    EXPECT_FALSE(forecast.ForecastNotifyAllowed());
}

} // namespace

namespace {

TEST_F(ForecastObjectTest, WatchdogGivesUpAHungExchange) {
    ASSERT_TRUE(server.override({{"kind", "forecast"}, {"hang", "1"}}));
    const auto asked = [&] { return server.requestsTo("/ForecastIsapi/ForecastIsapi.cgi?"); };
    // The timer's ticks, called directly: a hung worker never lets the loop be idle.
    forecast.Fetch();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return asked() == 1; }, 5000));
    forecast.Fetch(); // a whole period of 600 s waited: over the 240 s limit
    EXPECT_EQ(forecast.idle(), 1);
    forecast.Fetch();
    EXPECT_TRUE(testing_support::WaitUntil([&] { return asked() == 2; }, 5000));
    server.stop(); // releases both hung exchanges
    ASSERT_TRUE(env.runUntilIdle());
}

} // namespace
