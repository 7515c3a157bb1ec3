// The real program against the reference service: as a separate server, and built in.
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/FakeNwsUpstream.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using testing_support::BuiltProgram;
using testing_support::ProgramProcess;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::WaitUntil;

class ProgramServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<ProgramProcess> startProgram(const std::vector<std::string>& args,
                                                 std::map<std::string, std::string> env = {}) {
        env["NIMBOLT_TRACE"] = desktop.root().file("trace.log");
        return std::make_unique<ProgramProcess>(BuiltProgram("Vederiv"), args, env);
    }
    // Values of one settings key as `vederiv-reg` lists them.
    std::string listKey(const std::string& key) {
        auto result = RunProgram(BuiltProgram("vederiv-reg"),
                                 {"query", "HKCU\\Software\\Orvex\\Vederiv\\" + key, "--decoded"});
        return result.status == 0 ? result.out : "";
    }
    static size_t lines(const std::string& text) {
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    std::string trace() { return ReadFile(desktop.root().file("trace.log")); }
    void endProgram(ProgramProcess& program) {
        EXPECT_EQ(RunProgram(BuiltProgram("Vederiv"), {"EXIT"}).status, 0);
        EXPECT_EQ(program.waitFor(40000), 0);
    }

    testing_support::IsolatedDesktop desktop;
};

TEST_F(ProgramServiceTest, SeparateServiceGivesDirectoryAndLiveWeather) {
    const std::string serverOut = desktop.root().file("server.out");
    ProgramProcess server(BuiltProgram("vederiv-server"), {"--port", "0"}, {}, serverOut);
    std::string url;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string out = ReadFile(serverOut);
            const std::string prefix = "listening on ";
            if (out.rfind(prefix, 0) != 0 || out.find('\n') == std::string::npos)
                return false;
            url = out.substr(prefix.size(), out.find('\n') - prefix.size());
            return true;
        },
        10000));

    auto program = startProgram({"ZS", "10001"}, {{"NIMBOLT_SERVER", url}});
    ASSERT_TRUE(WaitUntil([&] { return lines(listKey("Command")) == 7; }, 15000)) << trace();
    EXPECT_NE(listKey("Command").find("GetDataURL6\tREG_SZ\t" + url +
                                      "/WxDataIsapi/WxDataIsapi.cgi?GetData60&\n"),
              std::string::npos);
    ASSERT_TRUE(WaitUntil(
        [&] { return listKey("Options").find("Temperature\t") != std::string::npos; }, 15000))
        << trace();
    const std::string options = listKey("Options");
    const auto at = options.find("Temperature\tREG_SZ\t");
    const std::string temperature = options.substr(at + 19, options.find('\n', at) - at - 19);
    EXPECT_TRUE(temperature.size() >= 3 && temperature.substr(temperature.size() - 2) == "°")
        << temperature;
    EXPECT_NE(listKey("WeatherData").find("CityState\tREG_SZ\tNew York City Central Park, NY\n"),
              std::string::npos);
    endProgram(*program);
}

// The built-in service takes its weather where the setting says, unless the environment says
// otherwise: the labelled demo model, or the National Weather Service API (here a stand-in on
// loopback) asked with the user's contact.
TEST_F(ProgramServiceTest, BuiltInServiceTakesTheChosenWeatherSource) {
    testing_support::FakeNwsUpstream upstream;
    upstream.serveFile("/stations/KNYC/observations/latest", "observation-knyc.json");
    {
        platform::Registry registry(platform::Registry::defaultLocations());
        platform::ManualClock clock;
        settings::Profile profile(registry, clock);
        profile.WriteProfileString("Options", "WeatherSource", "model");
        profile.WriteProfileString("Options", "NwsContact", "someone@example.org");
    }
    struct Case {
        const char* forced; // $NIMBOLT_WEATHER_SOURCE: "" leaves the choice to the setting
        const char* stationName;
        const char* temperature;
    };
    for (const Case& c : {Case{"", "New York City Central (demo)", nullptr},
                          Case{"nws", "New York City Central Park", "71°"}}) {
        SCOPED_TRACE(c.stationName);
        auto program = startProgram({"ZS", "10001"}, {{"NIMBOLT_WEATHER_SOURCE", c.forced},
                                                      {"NIMBOLT_NWS_BASE", upstream.baseUrl()},
                                                      {"NIMBOLT_SERVER", ""}});
        ASSERT_TRUE(WaitUntil(
            [&] {
                return listKey("WeatherData")
                           .find(std::string("StationName1\tREG_SZ\t") + c.stationName + "\n") !=
                       std::string::npos;
            },
            15000))
            << listKey("WeatherData") << trace();
        if (c.temperature) {
            EXPECT_NE(listKey("Options").find(std::string("Temperature\tREG_SZ\t") + c.temperature +
                                              "\n"),
                      std::string::npos);
        }
        endProgram(*program);
    }
    EXPECT_EQ(upstream.requestsTo("/stations/KNYC/observations/latest"), 1u);
    EXPECT_NE(upstream.lastUserAgent().find("someone@example.org"), std::string::npos);
}

// The desktop takes the user's locale from the environment; numbers stay C all the same.
TEST_F(ProgramServiceTest, UnderACommaLocaleNumbersAreReadTheCWay) {
    testing_support::CommaLocale comma;
    if (!comma.available())
        GTEST_SKIP() << testing_support::CommaLocale::kName << " is not available";
    testing_support::TestServer server;
    std::string reply = "63514|t|d|45.7";
    for (int i = 3; i < 34; ++i)
        reply += "|" + std::to_string(i);
    ASSERT_TRUE(server.override({{"kind", "data"}, {"body", reply + "|A|B|Comma Town|0|30|600"}}));
    {
        platform::Registry registry(platform::Registry::defaultLocations());
        platform::ManualClock clock;
        settings::Profile(registry, clock)
            .WriteProfileStringEncoded("Options", "OldVersion", "6.05");
    }
    auto env = comma.environment();
    env["NIMBOLT_SERVER"] = server.baseUrl();
    env["QT_QPA_PLATFORM"] = "offscreen";
    auto program = startProgram({"ZS", "10001"}, env);
    ASSERT_TRUE(WaitUntil(
        [&] { return listKey("Options").find("Temperature\t") != std::string::npos; }, 15000))
        << trace();
    EXPECT_NE(listKey("Options").find("Temperature\tREG_SZ\t46°\n"), std::string::npos)
        << listKey("Options");
    // 6.05 ran before: an upgrade, whose start time is kept.
    EXPECT_NE(listKey("Reg").find("UA5\tREG_SZ\t"), std::string::npos) << listKey("Reg");
    endProgram(*program);
}

TEST_F(ProgramServiceTest, BuiltInServiceUnderACommaLocaleWritesPoints) {
    testing_support::CommaLocale comma;
    if (!comma.available())
        GTEST_SKIP() << testing_support::CommaLocale::kName << " is not available";
    auto env = comma.environment();
    env["NIMBOLT_SERVER"] = "";
    env["QT_QPA_PLATFORM"] = "offscreen";
    auto program = startProgram({"ZS", "10001"}, env);
    const std::string shown = "main window: live data ";
    ASSERT_TRUE(WaitUntil([&] { return trace().find(shown) != std::string::npos; }, 15000))
        << trace();
    const std::string text = trace();
    const std::string temperature =
        text.substr(text.find(shown) + shown.size(),
                    text.find(" at ", text.find(shown)) - text.find(shown) - shown.size());
    EXPECT_NE(temperature.find('.'), std::string::npos) << temperature;
    EXPECT_EQ(temperature.find(','), std::string::npos) << temperature;
    endProgram(*program);
}

TEST_F(ProgramServiceTest, WithoutConfigurationTheProgramServesItself) {
    auto program = startProgram({"ZS", "10001"}, {{"NIMBOLT_SERVER", ""}});
    ASSERT_TRUE(WaitUntil(
        [&] { return trace().find("main window: live data") != std::string::npos; }, 15000))
        << trace();
    EXPECT_NE(trace().find("embedded service: http://127.0.0.1:"), std::string::npos);
    // The directory is kept once its reply is handled, which may come after the first live data.
    EXPECT_TRUE(WaitUntil([&] { return lines(listKey("Command")) == 7u; }, 15000))
        << listKey("Command");
    endProgram(*program);
}

// Another local user took the port of an earlier run's built-in service and answers there like
// it. What the earlier run kept of its service's addresses (the directory, the design's pages
// and pictures) leads nowhere: the program asks its own new service only, and forgets them.
TEST_F(ProgramServiceTest, AddressesOfAnEarlierRunsServiceAreForgottenBeforeUse) {
    testing_support::TestServer squatter;
    const std::string earlier = squatter.baseUrl();
    {
        platform::Registry registry(platform::Registry::defaultLocations());
        platform::ManualClock clock;
        settings::Profile profile(registry, clock);
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        for (const char* key : {"GetDataURL6", "GetCompactDataURL6"})
            profile.WriteProfileString("Command", key,
                                       earlier + "/WxDataIsapi/WxDataIsapi.cgi?GetData60&");
        profile.WriteProfileString("Command", "GetForecastURL6",
                                   earlier + "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&");
        profile.WriteProfileString("Command", "GetWarningURL6",
                                   earlier + "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&");
        for (const char* key : {"GetDesignURL6", "GetDesignURLASP6"})
            profile.WriteProfileString("Command", key, earlier + "/GetDesign60.aspx?");
        profile.WriteProfileString("Design", "BottomURL", earlier + "/Pages/bottom.html");
        profile.WriteProfileString("Design", "LeftTabURL0", earlier + "/Pages/tab0.html");
        profile.WriteProfileString("Design", "BrandImageURL", earlier + "/Skins/x/brand.png");
        profile.WriteProfileString("Links", "CLinkURL0", earlier + "/Pages/link0.html");
    }
    auto program =
        startProgram({"ZS", "10001"}, {{"NIMBOLT_SERVER", ""}, {"QT_QPA_PLATFORM", "offscreen"}});
    // The new service's design has been taken and saved: the start is over.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string design = listKey("Design");
            return design.find("BottomURL\tREG_SZ\thttp://127.0.0.1:") != std::string::npos &&
                   design.find(earlier) == std::string::npos;
        },
        30000))
        << listKey("Design") << trace();
    ASSERT_TRUE(WaitUntil(
        [&] { return trace().find("main window: live data") != std::string::npos; }, 15000))
        << trace();
    EXPECT_TRUE(squatter.requests().empty()) << squatter.requests().front();
    for (const char* key : {"Command", "Design", "Links"})
        EXPECT_EQ(listKey(key).find(earlier), std::string::npos) << key << ":\n" << listKey(key);
    endProgram(*program);
}

} // namespace
