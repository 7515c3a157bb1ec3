// Values from the National Weather Service API are checked where they enter: whatever a reply
// says, a reading outside what the Earth allows is missing, and a time that cannot be true is
// no time.
#include "server/handlers/PageParts.h"
#include "server/source/NwsReplies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vederiv::test {
namespace {

constexpr std::int64_t kNow = 1780315200; // 2026-06-01 12:00 UTC

std::string observationWith(const std::string& properties,
                            const std::string& timestamp = "2026-06-01T11:51:00+00:00") {
    return R"({"geometry": {"coordinates": [-73.97, 40.78]}, "properties": {"timestamp": ")" +
           timestamp + "\"" + (properties.empty() ? "" : ", " + properties) + "}}";
}

std::string quantityJson(const std::string& name, const std::string& unit,
                         const std::string& value) {
    return "\"" + name + R"(": {"unitCode": "wmoUnit:)" + unit + R"(", "value": )" + value + "}";
}

// Every field of an observation at the edges of its range, just beyond them, and junk.
TEST(NwsReplyRanges, ObservationReadingsOutsideTheirRangeAreMissing) {
    using Pick = Reading (*)(const LiveRecord&);
    struct Field {
        const char* name;
        const char* unit;
        Pick pick;
        const char* low;       // the lowest value taken, in the reply's unit
        const char* belowLow;  // and just below it
        const char* high;      // the highest taken
        const char* aboveHigh; // and just above it
    };
    const Field fields[] = {
        {"temperature", "degC", [](const LiveRecord& r) { return r.temperatureC; }, "-90", "-90.1",
         "60", "60.1"},
        {"dewpoint", "degC", [](const LiveRecord& r) { return r.dewPointC; }, "-90", "-90.1", "60",
         "60.1"},
        {"maxTemperatureLast24Hours", "degC", [](const LiveRecord& r) { return r.highC; }, "-90",
         "-90.1", "60", "60.1"},
        {"minTemperatureLast24Hours", "degC", [](const LiveRecord& r) { return r.lowC; }, "-90",
         "-90.1", "60", "60.1"},
        {"heatIndex", "degC", [](const LiveRecord& r) { return r.heatIndexC; }, "-90", "-90.1",
         "85", "85.1"},
        {"windChill", "degC", [](const LiveRecord& r) { return r.windChillC; }, "-100", "-100.1",
         "60", "60.1"},
        {"relativeHumidity", "percent", [](const LiveRecord& r) { return r.humidityPercent; }, "0",
         "-0.1", "100", "100.1"},
        {"windDirection", "degree_(angle)",
         [](const LiveRecord& r) { return r.wind.directionDegrees; }, "0", "-450", "360", "360.5"},
        {"windSpeed", "km_h-1", [](const LiveRecord& r) { return r.wind.speedKmh; }, "0", "-1",
         "400", "400.1"},
        {"windGust", "km_h-1", [](const LiveRecord& r) { return r.gust.speedKmh; }, "0", "-1",
         "450", "450.1"},
        {"barometricPressure", "Pa", [](const LiveRecord& r) { return r.pressureHpa; }, "50000",
         "49999", "110000", "110001"},
        {"seaLevelPressure", "hPa", [](const LiveRecord& r) { return r.pressureHpa; }, "850",
         "849.9", "1100", "1100.1"},
        {"precipitationLastHour", "mm", [](const LiveRecord& r) { return r.rainRateMmPerHour; },
         "0", "-0.1", "400", "400.1"},
        {"visibility", "m", [](const LiveRecord& r) { return r.visibilityKm; }, "0", "-1",
         "1000000", "1000001"},
    };
    // Values that are never readings, whatever the field.
    const char* junk[] = {"1e308", "-1e308", "\"12\"", "true", "[5]", "{}", "null"};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        for (const char* value : {f.low, f.high})
            EXPECT_TRUE(
                f.pick(readObservation(observationWith(quantityJson(f.name, f.unit, value)), kNow)))
                << value;
        for (const char* value : {f.belowLow, f.aboveHigh})
            EXPECT_FALSE(
                f.pick(readObservation(observationWith(quantityJson(f.name, f.unit, value)), kNow)))
                << value;
        for (const char* value : junk)
            EXPECT_FALSE(
                f.pick(readObservation(observationWith(quantityJson(f.name, f.unit, value)), kNow)))
                << value;
    }

    // The conversion itself may leave the range: 1e308 °F is infinitely hot.
    const LiveRecord hot =
        readObservation(observationWith(quantityJson("temperature", "degF", "1e308") + ", " +
                                        quantityJson("dewpoint", "degF", "-1e308")),
                        kNow);
    EXPECT_FALSE(hot.temperatureC);
    EXPECT_FALSE(hot.dewPointC);
    EXPECT_FALSE(hot.feelsLikeC);

    // Cloud layers: the lowest base within range.
    const LiveRecord clouds = readObservation(
        observationWith(R"("cloudLayers": [{"base": {"unitCode": "wmoUnit:m", "value": -5}},
                                          {"base": {"unitCode": "wmoUnit:m", "value": 30001}},
                                          {"base": {"unitCode": "wmoUnit:m", "value": 900}}])"),
        kNow);
    EXPECT_EQ(clouds.cloudBaseM, 900);

    // A station said to be beyond the date line keeps UTC rather than a made-up local time.
    const LiveRecord far = readObservation(
        R"({"geometry": {"coordinates": [1e300, 0]}, "properties": {"timestamp": "2026-06-01T11:51:00Z"}})",
        kNow);
    EXPECT_EQ(far.problem, "");
    EXPECT_EQ(far.utcOffsetSeconds, 0);
}

// A timestamp far ahead of the clock, in a year that is not near, or with an offset no zone
// has is no observation at all.
TEST(NwsReplyRanges, ObservationTimesThatCannotBeTrueGiveNoReadings) {
    struct Case {
        const char* timestamp;
        bool readings;
    };
    const Case cases[] = {
        {"2026-06-01T12:15:00+00:00", true},  // fifteen minutes ahead: a clock a little off
        {"2026-06-01T12:15:01+00:00", false}, // further ahead
        {"9999-12-31T23:59:59+00:00", false},
        {"2026-06-01T10:30:00+00:00", true}, // an hour and a half old
        {"2026-06-01T10:29:59+00:00", false},
        {"2026-06-02T01:51:00+14:00", true},
        {"2026-06-01T11:51:00+99:99", false},
        {"2026-06-01T11:51:00+14:01", false},
        {"2026-06-01T11:51:00+05:60", false},
        {"2026-02-30T11:51:00+00:00", false},
        {"2026-06-01T11:51:00", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const LiveRecord record = readObservation(
            observationWith(quantityJson("temperature", "degC", "20"), c.timestamp), kNow);
        EXPECT_EQ(record.temperatureC.has_value(), c.readings) << c.timestamp;
        EXPECT_EQ(record.problem.empty(), c.readings) << c.timestamp;
    }
    EXPECT_EQ(parseIsoTime("2024-02-29T00:00:00Z"), 1709164800);
    EXPECT_FALSE(parseIsoTime("2025-02-29T00:00:00Z"));
}

TEST(NwsReplyRanges, ForecastGridAndWarningValuesOutsideTheirRangeAreLeftOut) {
    // Grid cells are small whole numbers of an office with a short name.
    struct GridCase {
        const char* properties;
        const char* path;
    };
    for (const GridCase& c : {
             GridCase{R"("gridId": "OKX", "gridX": 33, "gridY": 36)",
                      "/gridpoints/OKX/33,36/forecast"},
             GridCase{R"("gridId": "OKX", "gridX": 1e300, "gridY": 36)", ""},
             GridCase{R"("gridId": "OKX", "gridX": -1, "gridY": 36)", ""},
             GridCase{R"("gridId": "OKX", "gridX": 33.5, "gridY": 36)", ""},
             GridCase{R"("gridId": "OKXOKXOKX", "gridX": 33, "gridY": 36)", ""},
             GridCase{R"("gridId": "../x", "gridX": 33, "gridY": 36)", ""},
         })
        EXPECT_EQ(readForecastPath(std::string(R"({"properties": {)") + c.properties + "}}"),
                  c.path)
            << c.properties;

    // A period's temperature out of range is missing; the period itself stays.
    const ForecastRecord forecast = readForecast(R"({"properties": {"periods": [
        {"name": "Today", "isDaytime": true, "temperature": 1e308, "temperatureUnit": "F",
         "endTime": "2026-06-01T18:00:00+00:00", "shortForecast": "Sunny"},
        {"name": "Tonight", "isDaytime": false, "temperature": 140, "temperatureUnit": "F",
         "endTime": "2026-06-02T06:00:00+00:00"},
        {"name": "Tuesday", "isDaytime": true, "temperature": 61, "temperatureUnit": "C",
         "endTime": "2026-06-02T18:00:00+00:00"}]}})",
                                                 kNow);
    ASSERT_EQ(forecast.days.size(), 2u);
    EXPECT_EQ(forecast.days[0].title, "Today");
    EXPECT_FALSE(forecast.days[0].highC);
    ASSERT_TRUE(forecast.days[0].lowC);
    EXPECT_NEAR(*forecast.days[0].lowC, 60, 1e-9); // 140 °F is the hottest taken
    EXPECT_FALSE(forecast.days[1].highC);

    // So is a forecast period said to end in year 9999, or at an offset no zone has.
    const ForecastRecord timed = readForecast(R"({"properties": {"periods": [
        {"name": "Today", "temperature": 70, "endTime": "9999-12-31T23:59:59+00:00"},
        {"name": "Tonight", "temperature": 60, "endTime": "2026-06-02T06:00:00+99:99"},
        {"name": "Tuesday", "temperature": 72, "endTime": "2026-06-02T18:00:00+00:00"}]}})",
                                              kNow);
    ASSERT_EQ(timed.days.size(), 1u);
    EXPECT_EQ(timed.days[0].title, "Tuesday");

    // A warning said to last into year 9999, or one with an offset no zone has, is left out.
    const AlertsRecord alerts = readAlerts(R"({"features": [
        {"properties": {"id": "a", "status": "Actual", "messageType": "Alert",
                        "event": "Flood Warning", "ends": "9999-12-31T23:59:59+00:00"}},
        {"properties": {"id": "b", "status": "Actual", "messageType": "Alert",
                        "event": "Flood Watch", "ends": "2026-06-01T18:00:00+99:99"}},
        {"properties": {"id": "c", "status": "Actual", "messageType": "Alert",
                        "event": "Tornado Warning", "ends": "2026-06-01T13:00:00+00:00"}}]})",
                                           kNow);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0].event, "Tornado Warning");
}

// Whatever a direction comes as, the compass point is one of the sixteen or none at all.
TEST(NwsReplyRanges, WindTextTakesAnyDirection) {
    struct Case {
        double degrees;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{-450, "W 20 km/h"}, Case{-517.5, "SSW 20 km/h"}, Case{-585, "SE 20 km/h"},
          Case{-652.5, "ENE 20 km/h"}, Case{-0.0001, "N 20 km/h"}, Case{359.9, "N 20 km/h"},
          Case{720 + 90, "E 20 km/h"}, Case{inf, "20 km/h"}, Case{-inf, "20 km/h"},
          Case{std::nan(""), "20 km/h"}})
        EXPECT_EQ(windText(WindReading{c.degrees, 20.0}, Units::Metric), c.text) << c.degrees;
    for (double huge : {1e300, -1e300, -std::numeric_limits<double>::max()})
        EXPECT_TRUE(windText(WindReading{huge, 20.0}, Units::Metric).ends_with(" 20 km/h"));
}

} // namespace
} // namespace vederiv::test
