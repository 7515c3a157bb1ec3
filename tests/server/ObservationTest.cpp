/*
 * Checks the observation reply of the reference weather service through the fixture's request
 * helpers. The tests check the reply's shape, its bounds, its repeatability and its station and
 * place names, and that imperial and metric replies agree. They also follow daily extremes and
 * rain over one day and check how temperature varies with season and place. Several tests set the
 * fixture's shared `now` before each request, so the clock is driven by the order of assignments
 * rather than by real time.
 */
#include "ServiceFixture.h"

#include <cmath>
#include <filesystem>

namespace vederiv::test {
namespace {

using ObservationTest = ServiceTest;

// Field positions in the full reply: the tag, 34 readings, six trailer fields, station, place.
constexpr std::size_t kValue = 1; // fields[kValue + i] is reading i
constexpr std::size_t kStationName1 = 35, kStationName2 = 36, kCityState = 37, kLiveFlag = 38,
                      kActiveFrequency = 39, kInactiveFrequency = 40, kStationId = 41,
                      kZipPlace = 42, kFieldCount = 43;

// Parses a whole field as a double and records a test failure if anything is left unparsed. For
// example, "12x" stops after two of three characters. Text with no number at all makes std::stod
// throw instead.
double number(const std::string& text) {
    std::size_t used = 0;
    double value = std::stod(text, &used);
    EXPECT_EQ(used, text.size()) << "not a number: " << text;
    return value;
}

// Tests that name a ZIP code's station and place skip themselves when this file is absent.
bool placeDataInstalled() {
    return std::filesystem::exists("/usr/share/weather-util/zctas.gz");
}

// Covers a ZIP code alone, a station alone, both, a malformed ZIP code and neither.
const char* const kQueries[] = {
    "ZipCode=10001&StationID=",
    "ZipCode=80202&StationID=", // a zone description far longer than a field
    "ZipCode=85004&StationID=", // a station description of three parts
    "ZipCode=99501&StationID=", "ZipCode=96813&StationID=",     "ZipCode=00601&StationID=",
    "ZipCode=&StationID=KPHX",  "ZipCode=10001&StationID=KBOS", "ZipCode=abcde&StationID=KPHX",
    "ZipCode=&StationID=",
};

TEST_F(ObservationTest, FullReplyKeepsItsShapeAndLimitsEverywhere) {
    for (const char* query : kQueries) {
        // Each of the ten queries is asked in both unit systems, so twenty replies are checked.
        for (const char* units : {"0", "1"}) {
            SCOPED_TRACE(std::string(query) + " Units=" + units);
            std::string body = observation(std::string(query) + "&Units=" + units);
            // The whole body must fit in 512 bytes, and each field in 30 characters.
            EXPECT_LE(body.size(), 512u);
            auto fields = splitFields(body);
            ASSERT_EQ(fields.size(), kFieldCount) << body;
            EXPECT_EQ(fields[0], "63514");
            for (const auto& field : fields)
                EXPECT_LE(field.size(), 30u) << field;
            // Readings 0 and 1 are not required to be numeric, but readings 2 through 33 are.
            for (std::size_t i = 2; i <= 33; ++i)
                number(fields[kValue + i]);
            const double temperature = number(fields[kValue + 2]);
            // The temperature must lie between the day's low (reading 12) and the day's high
            // (reading 11).
            EXPECT_LE(number(fields[kValue + 12]), temperature) << "low";
            EXPECT_GE(number(fields[kValue + 11]), temperature) << "high";
            const double humidity = number(fields[kValue + 10]);
            EXPECT_TRUE(humidity >= 1 && humidity <= 100) << humidity;
            // Readings 3, 5 and 25 are treated as compass directions, so 360 itself is rejected.
            for (std::size_t direction : {3, 5, 25}) {
                const double degrees = number(fields[kValue + direction]);
                EXPECT_TRUE(degrees >= 0 && degrees < 360) << direction;
            }
            EXPECT_GE(number(fields[kValue + 6]), number(fields[kValue + 4])) << "gust below wind";
            EXPECT_EQ(fields[kLiveFlag], "1");
            EXPECT_GE(number(fields[kActiveFrequency]), 30);
            EXPECT_GE(number(fields[kInactiveFrequency]), 600);
            EXPECT_FALSE(fields[kStationId].empty());
            EXPECT_TRUE(fields[kStationName1].ends_with(" (demo)")) << fields[kStationName1];
        }
    }
}

TEST_F(ObservationTest, SameInstantGivesSameReadingsAndTimeMovesThem) {
    const std::string query = "ZipCode=10001&StationID=&Units=0";
    const std::string first = observation(query);
    EXPECT_EQ(observation(query), first);

    // A second service with the same clock agrees: nothing depends on the process's history.
    ReferenceService::Options options;
    // Pins the second service's clock to the same instant the fixture's replies were taken at.
    options.clock = [] { return kFixedNow; };
    ReferenceService other(options);
    // The client is only built after start reports a positive result.
    ASSERT_GT(other.start(), 0);
    httplib::Client cli(other.baseUrl());
    auto res = cli.Get("/WxDataIsapi/WxDataIsapi.cgi?GetData60&Magic=63514&RegNum=0&" + query +
                       "&Version=6.07&Fore=1&t=77&lv=0");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, first);

    // Moving the shared clock three hours later must change reading 2.
    now += 3 * 3600;
    EXPECT_NE(splitFields(observation(query))[kValue + 2], splitFields(first)[kValue + 2]);
}

TEST_F(ObservationTest, StationsHaveTheirOwnWeather) {
    auto boston = splitFields(observation("ZipCode=&StationID=KBOS&Units=0"));
    auto newYork = splitFields(observation("ZipCode=&StationID=KNYC&Units=0"));
    ASSERT_EQ(boston.size(), kFieldCount);
    ASSERT_EQ(newYork.size(), kFieldCount);
    // Offsets 3 to 34 cover readings 2 through 33, leaving out the tag, reading 0, reading 1 and
    // the trailer.
    std::vector<std::string> bostonValues(boston.begin() + 3, boston.begin() + 35);
    std::vector<std::string> newYorkValues(newYork.begin() + 3, newYork.begin() + 35);
    EXPECT_NE(bostonValues, newYorkValues);
}

TEST_F(ObservationTest, UnitsConvertTheSameReadings) {
    auto imperial = splitFields(observation("ZipCode=33131&StationID=&Units=0"));
    auto metric = splitFields(observation("ZipCode=33131&StationID=&Units=1"));
    ASSERT_EQ(imperial.size(), kFieldCount);
    ASSERT_EQ(metric.size(), kFieldCount);
    auto value = [](const std::vector<std::string>& fields, std::size_t i) {
        return number(fields[kValue + i]);
    };
    for (std::size_t i : {2, 11, 12, 13, 14}) // °F and °C
        EXPECT_NEAR(value(imperial, i), value(metric, i) * 9 / 5 + 32, 0.2) << i;
    for (std::size_t i : {4, 6, 26}) // mph and km/h, both whole
        EXPECT_NEAR(value(imperial, i) * 1.609344, value(metric, i), 1.7) << i;
    EXPECT_NEAR(value(imperial, 9) * 33.8639, value(metric, 9), 0.3); // inHg and hPa
    EXPECT_NEAR(value(imperial, 15) * 25.4, value(metric, 15), 0.2);  // inches and mm
    EXPECT_EQ(value(imperial, 10), value(metric, 10));                // humidity
    EXPECT_EQ(value(imperial, 3), value(metric, 3));                  // direction
    // The temperature text must differ between the two unit systems, so a reply that ignores Units
    // fails.
    EXPECT_NE(imperial[kValue + 2], metric[kValue + 2]);
}

TEST_F(ObservationTest, ZipCodeNamesItsStationAndPlace) {
    if (!placeDataInstalled())
        GTEST_SKIP() << "weather-util-data is not installed";
    auto fields = splitFields(observation("ZipCode=10001&StationID=&Units=0"));
    ASSERT_EQ(fields.size(), kFieldCount);
    EXPECT_EQ(fields[kStationId], "KNYC");
    EXPECT_EQ(fields[kStationName1], "New York City Central (demo)"); // synthetic weather
    EXPECT_EQ(fields[kStationName2], "Station KNYC");
    EXPECT_EQ(fields[kCityState], "New York City Central Park, NY");
    EXPECT_EQ(fields[kZipPlace], "New York (Manhattan), NY");

    // A station of the user's own wins; the place stays the ZIP code's.
    fields = splitFields(observation("ZipCode=10001&StationID=kbos&Units=0"));
    ASSERT_EQ(fields.size(), kFieldCount);
    EXPECT_EQ(fields[kStationId], "KBOS");
    EXPECT_EQ(fields[kCityState], "Boston Logan International, MA");
    EXPECT_EQ(fields[kZipPlace], "New York (Manhattan), NY");
}

TEST_F(ObservationTest, BuiltInPlacesStandInWithoutTheTables) {
    ReferenceService::Options options;
    // Points the service at a folder this test never creates, so only the service's built-in
    // places can answer.
    options.placeDataFolder = testing::TempDir() + "/no-place-tables";
    // Restarts the shared server with these options, so every request below goes to the restarted
    // service.
    server.restart(options);
    struct Case {
        const char* query;
        const char* station;
        const char* place;
    };
    const Case cases[] = {
        {"ZipCode=10001&StationID=", "KNYC", "New York (Manhattan), NY"},
        {"ZipCode=10014&StationID=", "KNYC", "New York (Manhattan), NY"}, // nearest code
        {"ZipCode=99950&StationID=", "PAMR", "Anchorage County, AK"},
        {"ZipCode=&StationID=KDCA", "KDCA", "District of Columbia, DC"}, // its zone
        {"ZipCode=&StationID=", "KNYC", "New York (Manhattan), NY"},
    };
    for (const auto& c : cases) {
        auto fields = splitFields(observation(std::string(c.query) + "&Units=0"));
        ASSERT_EQ(fields.size(), kFieldCount) << c.query;
        EXPECT_EQ(fields[kStationId], c.station) << c.query;
        EXPECT_EQ(fields[kZipPlace], c.place) << c.query;
    }
}

// Through one local day (New York: UTC-5 by longitude) the high only rises, the low only falls
// and the day's rain only grows; all three start again the next day.
TEST_F(ObservationTest, DailyExtremesAndRainAccumulateThroughTheDay) {
    const std::string query = "ZipCode=10001&StationID=&Units=1";
    // For example, with local midnight seven hours before the fixed instant, the loop polls at
    // 01:00, 03:00 and so on up to 23:00 local, which is twelve polls in all.
    const std::int64_t localMidnight = kFixedNow - 7 * 3600; // 12:00 UTC is 07:00 local
    double high = -1e9, low = 1e9, rain = 0;
    for (int hour = 1; hour < 24; hour += 2) {
        now = localMidnight + hour * 3600;
        auto fields = splitFields(observation(query));
        ASSERT_EQ(fields.size(), kFieldCount);
        double dayHigh = number(fields[kValue + 11]), dayLow = number(fields[kValue + 12]);
        double dayRain = number(fields[kValue + 7]);
        // The first poll only sets the baseline, because there is nothing earlier to compare it
        // with.
        if (hour > 1) {
            EXPECT_GE(dayHigh, high) << hour;
            EXPECT_LE(dayLow, low) << hour;
            EXPECT_GE(dayRain, rain) << hour;
        }
        high = dayHigh, low = dayLow, rain = dayRain;
        // Today's rain (reading 7) may never exceed reading 15.
        EXPECT_LE(number(fields[kValue + 7]), number(fields[kValue + 15])) << "today within month";
    }
    EXPECT_GT(high - low, 2.0) << "a day has a temperature curve";
    // One minute into the next local day, the high and low have had almost no time to separate.
    now = localMidnight + 24 * 3600 + 60;
    auto nextDay = splitFields(observation(query));
    EXPECT_NEAR(number(nextDay[kValue + 11]), number(nextDay[kValue + 12]), 1.0);
}

// The day's summary is kept between polls; asked in any order, every instant gives the reply it
// gives when asked alone.
TEST_F(ObservationTest, RepliesDoNotDependOnWhatWasAskedBefore) {
    const std::string query = "ZipCode=60601&StationID=&Units=0";
    std::vector<std::int64_t> instants;
    // Stepping 2237 seconds across 22 hours gives 36 instants, and the next step would reach 78295
    // + 2237, past the end at 79200.
    for (std::int64_t t = kFixedNow - 11 * 3600; t < kFixedNow + 11 * 3600; t += 2237)
        instants.push_back(t);
    std::map<std::int64_t, std::string> forward;
    for (std::int64_t t : instants) {
        now = t;
        forward[t] = observation(query);
    }
    // Asking again in reverse order must reproduce each forward reply exactly.
    for (auto t = instants.rbegin(); t != instants.rend(); ++t) {
        now = *t;
        EXPECT_EQ(observation(query), forward[*t]) << *t;
        now = *t + 2; // and a poll just after, as the program makes them
        // Only the first two characters of the compact reply are checked.
        EXPECT_EQ(compactObservation(query).substr(0, 2), "2|");
    }
}

TEST_F(ObservationTest, ClimateFollowsLatitude) {
    // Averages reading 2 over eight samples taken three hours apart, at hours 0, 3, up to 21,
    // starting at `from`. It divides by 8 to match that sample count.
    auto meanTemperature = [this](const std::string& zip, std::int64_t from) {
        double sum = 0;
        for (int hour = 0; hour < 24; hour += 3) {
            now = from + hour * 3600;
            sum += number(splitFields(observation("ZipCode=" + zip + "&Units=1"))[kValue + 2]);
        }
        return sum / 8;
    };
    const std::int64_t january = 1768478400; // 2026-01-15 12:00 UTC
    const std::int64_t july = 1784116800;    // 2026-07-15 12:00 UTC
    double miamiJanuary = meanTemperature("33131", january);
    double anchorageJanuary = meanTemperature("99501", january);
    double anchorageJuly = meanTemperature("99501", july);
    // The southern ZIP code must average at least 15 degrees warmer than the northern one in the
    // same month. The northern one must itself be at least 10 degrees warmer in the later month
    // than in the earlier one.
    EXPECT_GT(miamiJanuary, anchorageJanuary + 15);
    EXPECT_GT(anchorageJuly, anchorageJanuary + 10);
}

} // namespace
} // namespace vederiv::test
