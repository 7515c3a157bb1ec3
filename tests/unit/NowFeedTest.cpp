// nimbolt-now: stored states of the program's record, in a real store in a temporary folder, and
// what the command prints for them and how it exits.
#include "settings/CurrentReading.h"
#include "tests/support/StoreFixture.h"
#include "tools/NowCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

using settings::CurrentReading;

class NowFeedTest : public testing_support::StoreFixture {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // A reading that arrived `ageSeconds` ago: 72.5 °F, sunny, a wind, a forecast.
    CurrentReading reading(int ageSeconds = 10) const {
        CurrentReading r;
        r.time = static_cast<int>(env.clock.wallSeconds() - ageSeconds);
        r.refreshSeconds = 600;
        r.temperature = "72.5";
        r.wind = "WSW 12";
        r.humidity = "75";
        r.place = "New York, NY";
        r.condition = "Sunny";
        r.forecast = {"Today: Sunny 75°/58°", "Monday: Rain 61°/50°", ""};
        return r;
    }

    struct Run {
        int status;
        std::string out;
        std::string err;
    };
    Run run(std::vector<std::string> args) {
        std::ostringstream out, err;
        const int status = tools::RunNowFeed(args, out, err, env.clock, tools::DefaultStoreFile());
        return {status, out.str(), err.str()};
    }

private:
    std::optional<std::string> savedTz_;
};

TEST_F(NowFeedTest, JsonFollowsTheStoredState) {
    const auto change = [this](auto edit) {
        CurrentReading r = reading();
        edit(r);
        return r;
    };
    const struct {
        const char* name;
        CurrentReading stored;
        std::string text;
        std::string tooltip;
        std::string cls;
    } cases[] = {
        {"fresh", reading(), "☀ 73°F",
         "New York, NY\\n73°F, Sunny\\nWind WSW 12 mph, humidity 75%\\nToday: Sunny 75°/58°\\n"
         "Monday: Rain 61°/50°\\nUpdated 11:59 AM",
         "normal"},
        {"warnings in force", change([](CurrentReading& r) { r.warnings = 2; }), "☀ 73°F",
         "New York, NY\\n73°F, Sunny\\nWind WSW 12 mph, humidity 75%\\nToday: Sunny 75°/58°\\n"
         "Monday: Rain 61°/50°\\n2 weather warnings in force\\nUpdated 11:59 AM",
         "warning"},
        {"older than the refresh period and the margin", reading(600 + 61), "☀ 73°F",
         "New York, NY\\n73°F, Sunny\\nWind WSW 12 mph, humidity 75%\\nToday: Sunny 75°/58°\\n"
         "Monday: Rain 61°/50°\\nNo live data since 11:48 AM",
         "stale"},
        {"no longer live in the program", change([](CurrentReading& r) { r.live = 0; }), "☀ 73°F",
         "New York, NY\\n73°F, Sunny\\nWind WSW 12 mph, humidity 75%\\nToday: Sunny 75°/58°\\n"
         "Monday: Rain 61°/50°\\nNo live data since 11:59 AM",
         "stale"},
        {"the last check failed", change([](CurrentReading& r) {
             r.connection = 1;
             r.warnings = 1;
         }),
         "☀ 73°F",
         "New York, NY\\n73°F, Sunny\\nWind WSW 12 mph, humidity 75%\\nToday: Sunny 75°/58°\\n"
         "Monday: Rain 61°/50°\\n1 weather warning in force\\nOffline: no connection to the "
         "weather service; reading of 11:59 AM",
         "offline"},
        {"celsius, no forecast, no number", change([](CurrentReading& r) {
             r.units = 1;
             r.temperature = "--";
             r.wind = "Calm";
             r.humidity = "N/A";
             r.condition = "";
             r.forecast = {};
         }),
         "--°C", "New York, NY\\n--°C\\nWind Calm\\nUpdated 11:59 AM", "normal"},
        {"texts that would break the line", change([](CurrentReading& r) {
             r.place = "A \"B\"\\C\nD\x01\xff";
             r.forecast = {};
             r.humidity = "";
         }),
         "☀ 73°F",
         "A \\\"B\\\"\\\\C\\nD\\u0001\xEF\xBF\xBD\\n73°F, Sunny\\nWind WSW 12 mph\\nUpdated 11:59 "
         "AM",
         "normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(settings::SaveCurrentReading(profile, c.stored));
        const Run r = run({"--json"});
        EXPECT_EQ(r.status, tools::kFeedShown);
        EXPECT_EQ(r.out, "{\"text\":\"" + c.text + "\",\"tooltip\":\"" + c.tooltip +
                             "\",\"class\":\"" + c.cls + "\",\"alt\":\"" + c.cls + "\"}\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(NowFeedTest, FormatFillsItsFields) {
    CurrentReading celsius = reading();
    celsius.units = 1;
    celsius.temperature = "-3.5";
    celsius.wind = "N 5";
    celsius.condition = "Light Snow";
    const struct {
        CurrentReading stored;
        std::string format;
        std::string line;
    } cases[] = {
        {reading(), "{temp}{unit} {wind}", "73°F WSW 12 mph"},
        {celsius, "{temp}{unit} {wind}", "-4°C N 5 km/h"},
        {celsius, "{glyph} {condition}, {humidity} in {place} ({class})",
         "❄ Light Snow, 75% in New York, NY (normal)"},
        {reading(700), "{time} {class} {nope} {", "11:48 AM stale {nope} {"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(settings::SaveCurrentReading(profile, c.stored));
        const Run r = run({"--format", c.format});
        EXPECT_EQ(r.status, tools::kFeedShown);
        EXPECT_EQ(r.out, c.line + "\n");
    }
    // Without options: the glyph and the temperature; no glyph leaves no blank.
    celsius.condition = "Haze";
    ASSERT_TRUE(settings::SaveCurrentReading(profile, celsius));
    EXPECT_EQ(run({}).out, "-4°C\n");
}

// Nothing stored, a store that is not one, a wrong command line: each says so, on standard
// error and in its exit status; for a bar, --json still prints an object it can show.
TEST_F(NowFeedTest, NothingStoredADamagedStoreAndUsageAreToldApart) {
    const std::string store = tools::DefaultStoreFile();
    EXPECT_EQ(store, isolated.configHome() + "/Nimbolt/user.db");

    // The program stored other settings but no reading yet.
    profile.WriteProfileInt("Options", "UNIT", 0);
    Run r = run({"--json"});
    EXPECT_EQ(r.status, tools::kFeedNothingStored);
    EXPECT_EQ(r.out, "{\"text\":\"\",\"tooltip\":\"Nimbolt has stored no reading yet\","
                     "\"class\":\"offline\",\"alt\":\"offline\"}\n");
    EXPECT_NE(r.err.find("no reading"), std::string::npos);
    r = run({"--format", "{temp}"});
    EXPECT_EQ(r.status, tools::kFeedNothingStored);
    EXPECT_EQ(r.out, "");

    {
        std::ofstream garbage(store, std::ios::trunc);
        garbage << std::string(4096, 'x');
    }
    std::remove((store + "-wal").c_str());
    std::remove((store + "-shm").c_str());
    r = run({"--json"});
    EXPECT_EQ(r.status, tools::kFeedStoreUnreadable);
    EXPECT_EQ(r.out.rfind("{\"text\":\"!\",", 0), 0u) << r.out;
    EXPECT_NE(r.err.find(store), std::string::npos) << r.err;
    r = run({});
    EXPECT_EQ(r.status, tools::kFeedStoreUnreadable);
    EXPECT_EQ(r.out, "");

    for (std::vector<std::string> args :
         {std::vector<std::string>{"--json", "--format", "x"}, {"--format"}, {"--now"}}) {
        r = run(args);
        EXPECT_EQ(r.status, tools::kFeedUsage);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage: nimbolt-now"), std::string::npos);
    }
    r = run({"--help"});
    EXPECT_EQ(r.status, tools::kFeedShown);
    EXPECT_EQ(r.out.rfind("usage: nimbolt-now", 0), 0u);
}

TEST_F(NowFeedTest, NoStoreFileIsNothingStored) {
    std::remove(tools::DefaultStoreFile().c_str());
    std::ostringstream out, err;
    const int status = tools::RunNowFeed({"--json"}, out, err, env.clock,
                                         isolated.configHome() + "/elsewhere/user.db");
    EXPECT_EQ(status, tools::kFeedNothingStored);
    EXPECT_NE(out.str().find("\"class\":\"offline\""), std::string::npos);
}

} // namespace
