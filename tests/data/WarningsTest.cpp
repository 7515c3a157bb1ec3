// Severe-weather warnings: the reply, the poll period, which warnings are news, and when they
// may sound; against a real reference service.
#include "data/ServerHosts.h"
#include "data/WarningData.h"
#include "tests/data/DataObjectFixture.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

namespace {

using data::CWarningData;
using data::ParseWarnings;
using data::WarningList;

TEST(WarningReplyTest, AcceptsUpToTenWarningsAndClearsTheListOnAnyBrokenOne) {
    WarningList held;
    ASSERT_TRUE(ParseWarnings("839|120|2|7|181|1900000000|8|5|1900000001", held));
    EXPECT_EQ(held.intervalSeconds, 120);
    EXPECT_EQ(held.count, 2);
    EXPECT_EQ(held.types[0], 181);
    EXPECT_EQ(held.expiry[1], 1900000001);
    std::string eleven = "839|60|11";
    for (int i = 1; i <= 11; ++i)
        eleven += "|" + std::to_string(i) + "|2|1900000000";
    for (const std::string& bad : {eleven, std::string("839|60|2|7|181|1900000000|8|5"),
                                   std::string("839|60|1|" + std::string(17, '1') + "|2|3")}) {
        WarningList list = held;
        EXPECT_FALSE(ParseWarnings(bad, list)) << bad;
        EXPECT_EQ(list.count, 0) << bad; // a broken list announces nothing
    }
    for (const char* foreign : {"", "838|60|0", "8390|60|0"}) {
        WarningList list = held;
        EXPECT_FALSE(ParseWarnings(foreign, list)) << foreign;
        EXPECT_EQ(list.count, 2) << foreign; // not a warnings reply at all
    }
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

class WarningObjectTest : public testing_support::DataObjectFixture<CWarningData> {
protected:
    void SetUp() override {
        DataObjectFixture::SetUp();
        ASSERT_EQ(warnings.CreateDataWindow(), 1);
        warnings.SetWarningUrl(server.baseUrl() + "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&");
        object.assumeOnline();
    }
    // Puts `list` ("id:type:seconds,...") in force and fetches it.
    void serve(const std::string& list, int interval = 60) {
        ASSERT_TRUE(server.control("/_control/warnings",
                                   "interval=" + std::to_string(interval) + "&list=" + list));
        warnings.FetchNow();
        ASSERT_TRUE(env.runUntilIdle());
    }

    CWarningData& warnings = object;
};

TEST_F(WarningObjectTest, PollPeriodIsTheServersButAtLeastAMinute) {
    warnings.StartRefreshTimer();
    ASSERT_TRUE(env.fastForwardBy(60000));
    EXPECT_EQ(server.requestsTo("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&Magic=839&"
                                "ZipCode=10001&StationID=&Units=0&RegNum=&Version=6.07&t="),
              1u);
    EXPECT_EQ(main.count(data::kMsgWarningsArrived, 1), 1u);
    serve("", 30);
    EXPECT_EQ(env.loop.timerPeriod(warnings.hwnd(), data::kTimerWarningRefresh), 60000);
    serve("", 300);
    EXPECT_EQ(env.loop.timerPeriod(warnings.hwnd(), data::kTimerWarningRefresh), 300000);
    EXPECT_EQ(profile.GetProfileInt("Warning", "WarningInterval", 0), 300);
}

TEST_F(WarningObjectTest, AWarningIsNewsOnceAndAnExpiredOneNever) {
    serve("41:181:-5"); // expired five seconds ago
    EXPECT_FALSE(warnings.HasNewWarning());
    EXPECT_FALSE(warnings.WarningSoundDue());

    serve("42:181:3600");
    EXPECT_TRUE(warnings.HasNewWarning());
    serve("42:181:3600"); // the next poll, before the user looked
    EXPECT_TRUE(warnings.HasNewWarning());
    warnings.SaveSeenAlerts(); // the user looked
    serve("42:181:3600");
    EXPECT_FALSE(warnings.HasNewWarning());
    serve("42:181:3600,43:5:3600");
    EXPECT_TRUE(warnings.HasNewWarning());
    warnings.SaveSeenAlerts();

    // A restart remembers what the user saw; eleven newer ids push the oldest out.
    CWarningData again{env.loop, main.id, profile};
    EXPECT_EQ(again.seenAlerts().size(), 3u);
    std::string eleven;
    for (int id = 100; id < 110; ++id)
        eleven += (eleven.empty() ? "" : ",") + std::to_string(id) + ":181:3600";
    serve(eleven);
    EXPECT_TRUE(warnings.HasNewWarning());
    warnings.SaveSeenAlerts();
    EXPECT_EQ(profile.GetProfileInt("Warning", "AlertNum", 0), 10);
    serve("42:181:3600");
    EXPECT_TRUE(warnings.HasNewWarning()) << "forgotten after ten newer ones";
}

TEST_F(WarningObjectTest, SoundByLevelTypeAndQuietTimes) {
    struct Case {
        int level;
        bool privateTime;
        int type;
        int hour, minute;
        bool sounds;
    } cases[] = {
        {1, false, 5, 12, 0, false},  {1, false, 181, 12, 0, true}, {1, true, 181, 23, 0, false},
        {1, true, 181, 22, 0, false}, {1, true, 181, 7, 59, false}, {1, true, 181, 8, 0, true},
        {1, true, 25, 23, 0, true},   {0, false, 5, 12, 0, true},   {0, true, 5, 3, 0, false},
        {2, false, 25, 12, 0, false}, {2, false, 3, 12, 0, false},  {2, false, 181, 12, 0, false},
    };
    for (const Case& c : cases) {
        profile.WriteProfileInt("Options", "CustomLevel", c.level);
        profile.WriteProfileInt("Options", "PrivateTimeSet", c.privateTime ? 1 : 0);
        env.clock.setWallSeconds(LocalTime(c.hour, c.minute));
        EXPECT_EQ(warnings.WarningSoundAllowed(c.type), c.sounds)
            << "level " << c.level << " type " << c.type << " at " << c.hour << ":" << c.minute;
    }
    // Any other level: each type by its own settings; the general quiet time is not used.
    profile.WriteProfileInt("Options", "CustomLevel", 3);
    profile.WriteProfileInt("Options", "PrivateTimeSet", 1);
    env.clock.setWallSeconds(LocalTime(23, 0));
    EXPECT_TRUE(warnings.WarningSoundAllowed(5)) << "type without settings";
    profile.WriteProfileInt("Options", "Alert5", 1);
    // Its own quiet time is 22:00-07:59 until set, as the preferences show it.
    for (const auto& [hour, minute, sounds] :
         {std::tuple{23, 0, false}, {1, 0, false}, {7, 59, false}, {8, 0, true}}) {
        env.clock.setWallSeconds(LocalTime(hour, minute));
        EXPECT_EQ(warnings.WarningSoundAllowed(5), sounds) << hour << ":" << minute;
    }
    profile.WriteProfileInt("Options", "AllDayOffAlert5", 1);
    EXPECT_FALSE(warnings.WarningSoundAllowed(5));
}

TEST_F(WarningObjectTest, SoundDueOnlyForANewWarningThatMaySound) {
    env.clock.setWallSeconds(LocalTime(12, 0));
    serve("50:5:3600"); // level 1 does not sound type 5
    EXPECT_FALSE(warnings.WarningSoundDue());
    serve("50:5:3600,51:181:3600");
    EXPECT_TRUE(warnings.WarningSoundDue());
    warnings.SaveSeenAlerts();
    EXPECT_FALSE(warnings.WarningSoundDue());
}

} // namespace

namespace {

TEST_F(WarningObjectTest, WatchdogGivesUpAHungExchangeAfterTwoMinutes) {
    ASSERT_TRUE(server.override({{"kind", "warnings"}, {"hang", "1"}}));
    const auto asked = [&] { return server.requestsTo("/WxAlerttIsapi/"); };
    warnings.Fetch();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return asked() == 1; }, 5000));
    warnings.Fetch(); // 60 s
    warnings.Fetch(); // 120 s: not yet over
    EXPECT_EQ(warnings.idle(), 0);
    warnings.Fetch(); // 180 s
    EXPECT_EQ(warnings.idle(), 1);
    warnings.Fetch();
    EXPECT_TRUE(testing_support::WaitUntil([&] { return asked() == 2; }, 5000));
    server.stop();
    ASSERT_TRUE(env.runUntilIdle());
}

} // namespace
