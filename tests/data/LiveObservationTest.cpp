// The live observation: reply parsers, refresh modes on virtual time against a real service,
// the local station.
#include "data/CommandData.h"
#include "data/ObservationReplies.h"
#include "data/RequestContext.h"
#include "data/ServerHosts.h"
#include "data/WeatherDataLogger.h"
#include "platform/Messages.h"
#include "tests/data/DataObjectFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <tuple>

namespace {

using data::CompactReply;
using data::CompassPoint;
using data::CWeatherDataLogger;
using data::Observation;
using data::ParseCompactData;
using data::ParseObservation;

std::string fullReply(const std::string& magic = "63514",
                      const std::string& trailer = "Station A|Line B|Place C|1|10|300") {
    std::string reply = magic;
    for (int i = 0; i < data::kObservationValues; ++i)
        reply += "|v" + std::to_string(i);
    return reply + "|" + trailer;
}

TEST(ObservationReplyTest, AcceptsAndReplacesTimeAndDate) {
    Observation texts;
    data::ObservationContext context{"02:03:04 PM", "06/01/26", false};
    ASSERT_TRUE(ParseObservation(fullReply() + "|KNYC|New York, NY", texts, context));
    EXPECT_EQ(texts.timeText, "02:03:04 PM");
    EXPECT_EQ(texts.textAt(1), "06/01/26");
    EXPECT_EQ(texts.textAt(33), "v33");
    EXPECT_EQ(texts.stationName1, "Station A");
    EXPECT_EQ(texts.liveFlag, 1);
    EXPECT_EQ(texts.activeFrequency, 30); // raised to the floors
    EXPECT_EQ(texts.inactiveFrequency, 600);
    EXPECT_EQ(texts.stationId, "KNYC");
    EXPECT_EQ(texts.zipCityState, "New York, NY");
}

TEST(ObservationReplyTest, StationIdOnlyWhenNoneIsKnownOrChosen) {
    Observation texts;
    texts.stationId = "KOLD";
    ASSERT_TRUE(ParseObservation(fullReply() + "|KNEW", texts, {}));
    EXPECT_EQ(texts.stationId, "KOLD");
    Observation fresh;
    ASSERT_TRUE(ParseObservation(fullReply() + "|KNEW", fresh, {"", "", true}));
    EXPECT_EQ(fresh.stationId, "");
}

void ExpectSameTexts(const Observation& a, const Observation& b, const std::string& why) {
    for (int i = 0; i < data::kObservationValues; ++i)
        EXPECT_EQ(a.textAt(i), b.textAt(i)) << why << " at " << i;
    EXPECT_EQ(a.temperature.value(), b.temperature.value()) << why;
    EXPECT_EQ(std::tie(a.stationName1, a.stationName2, a.cityState, a.stationId, a.zipCityState),
              std::tie(b.stationName1, b.stationName2, b.cityState, b.stationId, b.zipCityState))
        << why;
    EXPECT_EQ(std::tie(a.liveFlag, a.activeFrequency, a.inactiveFrequency),
              std::tie(b.liveFlag, b.activeFrequency, b.inactiveFrequency))
        << why;
}

TEST(ObservationReplyTest, ARejectedReplyLeavesTheTextsUnchanged) {
    Observation shown;
    ASSERT_TRUE(ParseObservation(fullReply(), shown, {"02:03:04 PM", "06/01/26", false}));
    std::string cutInValues = "63514";
    for (int i = 0; i <= 20; ++i)
        cutInValues += "|w" + std::to_string(i);
    const std::string full = fullReply("63514", "S|L|P|1|10");
    const std::string cases[] = {
        "63514|x|y|-999.9|BAD|BAD",             // far too short
        fullReply("63515", "N|N|N|0|30|600"),   // wrong magic
        "",                                     // nothing
        cutInValues,                            // cut among the values
        full,                                   // cut in the trailer
        "63514|" + std::string(31, 'x') + "|a", // a field over 30 characters
    };
    for (const std::string& reply : cases) {
        Observation texts = shown;
        EXPECT_FALSE(ParseObservation(reply, texts, {"09:09:09 AM", "01/01/01", false})) << reply;
        ExpectSameTexts(texts, shown, reply);
    }
}

TEST(CompactReplyTest, KeepsTwentySamplesOfTwentyFive) {
    std::string reply = "2|71|180|22|75|60|x|3|25";
    for (int i = 0; i < 25; ++i)
        reply += "|" + std::to_string(i * 10) + "|s" + std::to_string(i) + "|e" + std::to_string(i);
    CompactReply parsed;
    ASSERT_TRUE(ParseCompactData(reply, parsed));
    EXPECT_EQ(parsed.count, 20);
    ASSERT_EQ(parsed.samples.size(), 20u);
    EXPECT_EQ(parsed.samples[19].speed, "s19");
    EXPECT_EQ(parsed.samples[19].direction, 190.f);
    EXPECT_EQ(parsed.pollIntervalSeconds, 3);
    EXPECT_EQ(parsed.temperature.text(), "71");
}

TEST(CompactReplyTest, RejectsAndLeavesTheLastReplyUnchanged) {
    CompactReply parsed;
    ASSERT_TRUE(ParseCompactData("2|71|180|22|75|60|x|3|1|90|s|e", parsed));
    for (const char* bad : {"", "3|71|180|22|75|60|x|3|0", "22|71|180|22|75|60|x|3|0",
                            "2|71|180|22|75|60|x|3", "2|-5|0|1|2|3|x|9|2|10|a|b|20|c"}) {
        EXPECT_FALSE(ParseCompactData(bad, parsed)) << bad;
        EXPECT_EQ(parsed.temperature.text(), "71") << bad;
        EXPECT_EQ(parsed.pollIntervalSeconds, 3) << bad;
        ASSERT_EQ(parsed.samples.size(), 1u) << bad;
        EXPECT_EQ(parsed.samples[0].speed, "s") << bad;
    }
    EXPECT_TRUE(ParseCompactData("2|71|180|22|75|60|x|3|0", parsed));
}

TEST(ReadingTest, ADecimalNumberWithAUnitOrNothing) {
    const std::pair<const char*, std::optional<double>> cases[] = {{"72F", 72},
                                                                   {"72.5", 72.5},
                                                                   {"-5", -5},
                                                                   {"  68c", 68},
                                                                   {"+7C", 7},
                                                                   {"21.4°C", 21.4},
                                                                   {"29.92 in", 29.92},
                                                                   {"75%", 75},
                                                                   {".5", 0.5},
                                                                   {"1e3", 1000},
                                                                   {"", std::nullopt},
                                                                   {"--", std::nullopt},
                                                                   {"abc", std::nullopt},
                                                                   {"F72", std::nullopt},
                                                                   {"nan", std::nullopt},
                                                                   {"inf", std::nullopt},
                                                                   {"0x1A", std::nullopt},
                                                                   {"1.2.3", std::nullopt},
                                                                   {"12:30", std::nullopt},
                                                                   {"45,7", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(data::ParseReading(text), expected) << text;
}

// Each position of the reply lands in its named reading, read as a number on arrival, and
// comes back out at the same position for saving and drawing.
TEST(ReadingTest, EachPositionLandsInItsNamedReading) {
    Observation texts;
    ASSERT_TRUE(ParseObservation(fullReply(), texts, {}));
    EXPECT_FALSE(texts.temperature.value()); // "v2"
    texts.setTextAt(2, "45.7");
    EXPECT_EQ(texts.temperature.value(), 45.7);
    std::string reply = "63514";
    for (int i = 0; i < data::kObservationValues; ++i)
        reply += "|" + std::to_string(i) + ".5";
    ASSERT_TRUE(ParseObservation(reply + "|A|B|C|0|30|600", texts, {"01:02:03 AM", "", false}));
    // Spot checks at the edges of the runs of named positions.
    EXPECT_EQ(texts.temperature.value(), 2.5);
    EXPECT_EQ(texts.feelsLike.value(), 14.5);
    EXPECT_EQ(texts.pressureTrend.value(), 18.5);
    EXPECT_EQ(texts.sustainedWindDirection.value(), 25.5);
    EXPECT_EQ(texts.sustainedWindSpeed.value(), 26.5);
    for (int i = 2; i < data::kObservationValues; ++i)
        EXPECT_EQ(texts.textAt(i), std::to_string(i) + ".5") << i;
    EXPECT_EQ(texts.textAt(0), "01:02:03 AM"); // the time of receipt, not the reply's field
    EXPECT_EQ(texts.valueAt(15), 15.5);        // further readings have their number too
    EXPECT_EQ(texts.valueAt(26), 26.5);
    EXPECT_FALSE(texts.valueAt(0)); // the time of receipt is no number
    EXPECT_EQ(texts.textAt(data::kObservationValues), "");
}

TEST(ReadingTest, WindTextsNameTheCompassPointAndTheSpeed) {
    Observation texts;
    texts.sustainedWindDirection = data::Reading("247");
    texts.sustainedWindSpeed = data::Reading("12 mph");
    EXPECT_EQ(data::WindText(texts), "WSW 12 mph");

    // A gust the station does not report is no north gust: the speed's own text stays.
    const struct {
        const char *direction, *speed, *shown;
    } gusts[] = {{"0", "9", "N 9"}, {"180", "0", "S 0"}, {"", "", ""},         {"--", "--", "--"},
                 {"200", "", ""},   {"", "14", "14"},    {"N/A", "N/A", "N/A"}};
    for (const auto& gust : gusts) {
        texts.gustDirection = data::Reading(gust.direction);
        texts.gustSpeed = data::Reading(gust.speed);
        EXPECT_EQ(data::GustText(texts), gust.shown) << gust.direction << " " << gust.speed;
    }
}

TEST(CompassPointTest, Table) {
    const std::pair<int, const char*> cases[] = {
        {0, "N"},   {10, "N"},    {11, "NNE"},  {32, "NNE"}, {33, "NE"}, {90, "E"},  {180, "S"},
        {270, "W"}, {340, "NNW"}, {341, "N"},   {359, "N"},  {360, "N"}, {370, "N"}, {371, "NNE"},
        {-1, "N"},  {-12, "N"},   {-30, "NNW"}, {-90, "W"},  {-725, "N"}};
    for (auto [degrees, point] : cases)
        EXPECT_STREQ(CompassPoint(degrees), point) << degrees;
}

class LiveObjectTest : public testing_support::StoreAndServiceFixture {
protected:
    void SetUp() override {
        request.zipCode = "10001";
        live.SetRequestContext(request);
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
        ASSERT_EQ(live.CreateDataWindow(), 1);
        live.SetRequestUrls(data::CCommandData::Defaults().dataUrl,
                            data::CCommandData::Defaults().compactDataUrl);
        live.BuildRequestUrls();
    }
    void TearDown() override {
        live.GoOffline();
        env.runUntilIdle();
    }
    void showWindow(bool shown) {
        request.fullDisplayActive = shown;
        live.SetRequestContext(request);
    }

    data::RequestContext request; // as the main window hands it
    testing_support::RecordingTarget main{env.loop};
    testing_support::OnlineSettable<CWeatherDataLogger> live{env.loop, main.id, profile};
};

TEST_F(LiveObjectTest, HiddenWindowAsksOncePerInactivePeriodWithoutPolling) {
    showWindow(false);
    live.GoOnline();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(main.count(data::kMsgLiveData, 1), 1u);
    EXPECT_EQ(env.loop.timerPeriod(live.hwnd(), data::kTimerLiveRefresh), 600000);
    EXPECT_EQ(live.polling().running.load(), 0);
    ASSERT_TRUE(env.fastForwardBy(3 * 600000));
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&Magic=63514&RegNum=&"
                                "ZipCode=10001&StationID=&Units=0&Version=6.07&Fore=0&t="),
              4u);
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetCData60"), 0u);
    // What the next start shows at once.
    EXPECT_EQ(profile.GetProfileString("WeatherData", "CityState"), live.observation().cityState);
    const std::string temperature = profile.GetProfileString("Options", "Temperature");
    ASSERT_GE(temperature.size(), 3u);
    EXPECT_EQ(temperature.substr(temperature.size() - 2), "°");
    EXPECT_EQ(profile.GetProfileString("Options", "ZipCode"), "10001");
}

TEST_F(LiveObjectTest, ShownWindowPollsCompactDataBetweenFullRequests) {
    showWindow(true);
    live.GoOnline(); // full request and the polling loop
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(env.loop.timerPeriod(live.hwnd(), data::kTimerLiveRefresh), 30000);
    ASSERT_TRUE(env.fastForwardBy(30000));
    // The service asks for a poll every 3 s: about ten polls in 30 s, and one more full request.
    const size_t polls = server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&");
    EXPECT_GE(polls, 9u);
    EXPECT_LE(polls, 11u);
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), 2u);
    EXPECT_EQ(live.polling().pollIntervalMs.load(), 3000);
    EXPECT_GT(live.samples().count, 1);
    EXPECT_EQ(live.samples().fromFullRecord, 0);
}

// A wind without a direction is no direction in the compass's samples, never north; a poll
// without wind samples leaves the compass the full observation's wind, not an earlier poll's.
TEST_F(LiveObjectTest, AWindWithoutADirectionHasNoneInTheSamples) {
    std::string reply = "63514";
    for (int i = 0; i < data::kObservationValues; ++i)
        reply += i == 3 ? "|" : i == 4 ? "|7" : "|" + std::to_string(50 + i);
    ASSERT_TRUE(server.override({{"kind", "data"}, {"body", reply + "|A|B|C|1|30|600"}}));
    for (const char* poll : {"2|71|200|9|75|60||3|2|180|4|70|90|5|71", "2|71||||||3|0"})
        ASSERT_TRUE(server.override({{"kind", "compact"}, {"body", poll}, {"times", "1"}}));
    ASSERT_TRUE(server.override({{"kind", "compact"}, {"body", "2|71||||||3|2||5|--|90|6|--"}}));
    // Virtual time goes on until the samples are as `shown` says (a poll every 3 s).
    const auto advanceUntil = [&](const std::function<bool()>& shown) {
        for (int i = 0; i < 40 && !shown(); ++i)
            if (!env.fastForwardBy(500))
                return false;
        return shown();
    };
    showWindow(true);
    live.GoOnline();
    ASSERT_TRUE(advanceUntil([&] { return live.samples().count == 2; }));
    EXPECT_EQ(live.samples().sampleDirections[0], 180.f);

    // No samples in the poll: the full observation's wind, which has no direction.
    ASSERT_TRUE(advanceUntil([&] { return live.samples().count == 1; }))
        << "an earlier poll's samples stayed";
    EXPECT_FALSE(live.samples().sampleDirections[0]);
    EXPECT_EQ(live.samples().sampleSpeeds[0], "7");
    EXPECT_EQ(live.samples().sampleExtras[0], "64"); // the feels-like

    ASSERT_TRUE(advanceUntil([&] { return live.samples().count == 2; }));
    EXPECT_FALSE(live.samples().sampleDirections[0]);
    EXPECT_EQ(live.samples().sampleSpeeds[0], "5");
    EXPECT_EQ(live.samples().sampleDirections[1], 90.f);
}

TEST_F(LiveObjectTest, FailedPollEndsTheLoopUntilTheNextRefreshMode) {
    live.GoOnline(); // hidden: the full observation only
    ASSERT_TRUE(env.runUntilIdle());
    showWindow(true);
    // The first poll's reply breaks off: the exchange fails.
    ASSERT_TRUE(server.override({{"kind", "compact"}, {"truncate", "0"}, {"times", "1"}}));
    live.ApplyRefreshMode();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return live.polling().finished == 1; }, 5000));
    ASSERT_TRUE(env.fastForwardBy(10000));
    EXPECT_EQ(live.polling().running.load(), 0);
    const size_t before = server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&");
    EXPECT_EQ(before, 1u); // nothing polls until the refresh mode is applied again
    live.ApplyRefreshMode();
    ASSERT_TRUE(env.fastForwardBy(6500));
    EXPECT_GE(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&"), before + 2);
    EXPECT_EQ(live.polling().running.load(), 1);
}

TEST_F(LiveObjectTest, RejectedReplyChangesNothingVisible) {
    ASSERT_TRUE(server.override({{"kind", "data"}, {"body", fullReply("99999")}}));
    live.GoOnline();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(main.count(data::kMsgLiveData), 0u);
    EXPECT_EQ(live.hasData(), 0);
    EXPECT_EQ(profile.GetProfileString("Options", "Temperature", "none"), "none");

    // After a good reply, a short one with the right magic shows nothing of itself.
    server.reset();
    live.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    ASSERT_EQ(main.count(data::kMsgLiveData), 1u);
    const Observation shown = live.observation();
    const std::string saved = profile.GetProfileString("Options", "Temperature");
    ASSERT_TRUE(server.override({{"kind", "data"}, {"body", "63514|x|y|-999.9|BAD|BAD"}}));
    live.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(main.count(data::kMsgLiveData), 1u);
    ExpectSameTexts(live.observation(), shown, "short reply");
    EXPECT_EQ(profile.GetProfileString("Options", "Temperature"), saved);
}

TEST_F(LiveObjectTest, AskingAgainWhileAnExchangeRunsMakesOneMoreAfterIt) {
    // Each showing of the window and each hand-over asks for fresh data at once.
    ASSERT_TRUE(server.override({{"kind", "data"}, {"delay_ms", "1500"}, {"times", "1"}}));
    for (int i = 0; i < 5; ++i)
        live.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), 2u);
    EXPECT_EQ(main.count(data::kMsgLiveData), 2u);
    live.FetchNow(); // nothing runs now: at once
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), 3u);
}

TEST_F(LiveObjectTest, ShortFrequencyFromTheServerIsRaised) {
    showWindow(true);
    ASSERT_TRUE(server.override({{"kind", "data"}, {"body", fullReply() + "|K1"}}));
    live.GoOnline();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(live.observation().activeFrequency, 30); // the reply said 10
    EXPECT_EQ(env.loop.timerPeriod(live.hwnd(), data::kTimerLiveRefresh), 30000);
}

TEST_F(LiveObjectTest, WatchdogMakesAHungFullRequestIdleAgain) {
    ASSERT_TRUE(server.override({{"kind", "data"}, {"hang", "1"}}));
    live.assumeOnline();
    live.ApplyRefreshMode(); // 600 s while hidden
    // The timer's ticks, called directly: a hung worker never lets the loop be idle.
    live.Fetch();
    EXPECT_EQ(live.idle(), 0);
    live.Fetch(); // busy for one period: 600 000 ms is not yet over the limit
    EXPECT_EQ(live.idle(), 0);
    const auto fullRequests = [&] {
        return server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&");
    };
    ASSERT_TRUE(testing_support::WaitUntil([&] { return fullRequests() == 1; }, 5000));
    live.Fetch(); // over the limit: idle again, and a new request at once
    EXPECT_EQ(live.idle(), 0);
    EXPECT_EQ(live.watchdogMs(), 0);
    EXPECT_TRUE(testing_support::WaitUntil([&] { return fullRequests() == 2; }, 5000));
    server.stop(); // releases both hung exchanges
    ASSERT_TRUE(env.runUntilIdle());
}

TEST_F(LiveObjectTest, LocalStationReadingsUnlessTooOld) {
    const int64_t now = env.clock.wallSeconds();
    profile.WriteProfileInt("PWSWxData", "Enabled", 1);
    profile.WriteProfileString("PWSWxData", "Data2", "68.4");
    profile.WriteProfileString("PWSWxData", "CityState", "Backyard");
    profile.WriteProfileString("PWSWxData", "ObTime", std::to_string(now - 14400));
    live.assumeOnline();
    live.Fetch();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(live.observation().temperature.text(), "68.4");
    EXPECT_EQ(live.observation().cityState, "Backyard");
    EXPECT_EQ(main.count(data::kMsgLiveData, 1), 1u);
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/"), 0u);

    profile.WriteProfileString("PWSWxData", "ObTime", std::to_string(now - 14401));
    live.Fetch();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_FALSE(live.localStation());
    EXPECT_EQ(server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60&"), 1u);
}

// The temperature is read once, when it arrives, the C way: what is saved is what the tray
// and the thermometer show. Under a comma locale too.
TEST_F(LiveObjectTest, SavedTemperatureIsTheReadingRounded) {
    testing_support::CommaLocale comma;
    if (!comma.available())
        GTEST_SKIP() << testing_support::CommaLocale::kName << " is not available";
    const std::pair<const char*, const char*> cases[] = {
        {"45.7", "46°"}, {"-0.5", "-1°"}, {"72F", "72°"}, {"0x1A", nullptr}, {"--", nullptr}};
    for (const auto& [temperature, saved] : cases) {
        std::string reply = "63514|t|d|" + std::string(temperature);
        for (int i = 3; i < data::kObservationValues; ++i)
            reply += "|" + std::to_string(i);
        server.reset();
        ASSERT_TRUE(server.override({{"kind", "data"}, {"body", reply + "|A|B|C|0|30|600"}}));
        profile.WriteProfileString("Options", "Temperature", "none");
        live.FetchNow();
        ASSERT_TRUE(env.runUntilIdle());
        EXPECT_EQ(live.observation().temperature.text(), temperature);
        EXPECT_EQ(live.observation().temperature.value(), data::ParseReading(temperature))
            << temperature;
        EXPECT_EQ(profile.GetProfileString("Options", "Temperature"), saved ? saved : "none")
            << temperature;
    }
    // The time of receipt as the C locale writes it, with AM or PM.
    const data::Observation& shown = live.observation();
    EXPECT_TRUE(std::regex_match(shown.timeText, std::regex(R"(\d\d:\d\d:\d\d [AP]M)")))
        << shown.timeText;
    EXPECT_TRUE(std::regex_match(shown.dateText, std::regex(R"(\d\d/\d\d/\d\d)")))
        << shown.dateText;
}

TEST_F(LiveObjectTest, NothingIsAskedWithoutALocation) {
    request.zipCode.clear();
    live.SetRequestContext(request);
    live.assumeOnline();
    live.Fetch();
    live.FetchNow();
    EXPECT_FALSE(live.StartPolling());
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
