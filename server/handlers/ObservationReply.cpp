#include "server/handlers/KindHandler.h"
#include "server/model/PlaceText.h"
#include "server/model/UnitText.h"

#include <array>
#include <clocale>
#include <ctime>
#include <locale.h>

namespace vederiv {

namespace {

constexpr std::size_t kFieldLimit = 30;
constexpr std::size_t kBodyLimit = 512;
constexpr const char* kLiveMagic = "63514";
// Refresh periods the client is told: every 30 s while shown, every 10 min otherwise.
constexpr const char* kActiveFrequency = "30";
constexpr const char* kInactiveFrequency = "600";
constexpr std::string_view kDemoMark = " (demo)";

std::string localText(std::int64_t time, int offset, const char* format) {
    std::time_t local = static_cast<std::time_t>(time + offset);
    std::tm parts{};
    gmtime_r(&local, &parts);
    // The C locale's way: the program reads "AM" or "PM" here, and the built-in service runs in
    // the user's locale, which may have neither.
    static const locale_t kC = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    char text[32];
    const std::size_t length = kC ? ::strftime_l(text, sizeof text, format, &parts, kC) : 0;
    return std::string(text, length);
}

// A missing reading is an empty field.
std::string text(const Reading& reading, std::string (*format)(double, Units), Units units) {
    return reading ? format(*reading, units) : std::string{};
}
std::string text(const Reading& reading, std::string (*format)(double)) {
    return reading ? format(*reading) : std::string{};
}

// The 34 observation texts by index.
std::array<std::string, 34> valueTexts(const LiveRecord& o, Units u) {
    const bool timed = o.problem.empty();
    return {
        timed ? localText(o.time, o.utcOffsetSeconds, "%I:%M:%S %p") : "", // 0
        timed ? localText(o.time, o.utcOffsetSeconds, "%m/%d/%y") : "",    // 1
        text(o.temperatureC, temperatureText, u),                          // 2
        text(o.wind.directionDegrees, degreesText),                        // 3
        text(o.wind.speedKmh, speedText, u),                               // 4
        text(o.gust.directionDegrees, degreesText),                        // 5
        text(o.gust.speedKmh, speedText, u),                               // 6
        text(o.rainTodayMm, rainText, u),                                  // 7
        text(o.rainRateMmPerHour, rainRateText, u),                        // 8
        text(o.pressureHpa, pressureText, u),                              // 9
        text(o.humidityPercent, wholeText),                                // 10
        text(o.highC, temperatureText, u),                                 // 11
        text(o.lowC, temperatureText, u),                                  // 12
        text(o.dewPointC, temperatureText, u),                             // 13
        text(o.feelsLikeC, temperatureText, u),                            // 14
        text(o.rainMonthMm, rainText, u),                                  // 15
        text(o.maxRainRateTodayMmPerHour, rainRateText, u),                // 16
        text(o.indoorTemperatureC, temperatureText, u),                    // 17
        text(o.pressureRateHpaPerHour, pressureRateText, u),               // 18
        text(o.maxGustTodayKmh, speedText, u),                             // 19
        text(o.highHumidityPercent, wholeText),                            // 20
        text(o.lowHumidityPercent, wholeText),                             // 21
        text(o.highPressureHpa, pressureText, u),                          // 22
        text(o.lowPressureHpa, pressureText, u),                           // 23
        text(o.indoorHumidityPercent, wholeText),                          // 24
        text(o.sustained.directionDegrees, degreesText),                   // 25
        text(o.sustained.speedKmh, speedText, u),                          // 26
        text(o.heatIndexC, temperatureText, u),                            // 27
        text(o.windChillC, temperatureText, u),                            // 28
        text(o.solarRadiationWm2, wholeText),                              // 29
        text(o.uvIndex, wholeText),                                        // 30
        text(o.cloudBaseM, heightText, u),                                 // 31
        text(o.visibilityKm, distanceText, u),                             // 32
        text(o.rainYesterdayMm, rainText, u),                              // 33
    };
}

} // namespace

// "63514", 34 readings, station name lines, place line, live flag, refresh periods, station id
// and the ZIP code's place; each field at most 30 bytes. Synthetic weather says "(demo)" after
// the station's name; an observation that cannot be had leaves the readings empty and says why
// in place of the station id line.
ServiceReply replyObservation(const ServiceRequest& request, const ServiceContext& context) {
    Place place = placeOfRequest(request, context);
    LiveRecord observation = context.source.live(place, request.now);
    Units units = unitsFromField(fieldOr(request.query, "Units"));

    std::string body = kLiveMagic;
    auto add = [&body](std::string_view field) {
        body += '|';
        body += fitField(field, kFieldLimit);
    };
    for (const std::string& value : valueTexts(observation, units))
        add(value);
    if (observation.demo)
        add(stationName(place.stationDescription, kFieldLimit - kDemoMark.size()) +
            std::string(kDemoMark));
    else
        add(stationName(place.stationDescription, kFieldLimit));
    add(observation.problem.empty() ? "Station " + place.stationId : observation.problem);
    add(shortenPlace(place.stationDescription, kFieldLimit));
    add("1"); // live: the compass animates the compact samples
    add(kActiveFrequency);
    add(kInactiveFrequency);
    add(place.stationId);
    add(shortenPlace(place.zoneDescription, kFieldLimit));
    if (body.size() > kBodyLimit)
        body.resize(kBodyLimit);
    return ServiceReply{200, body};
}

} // namespace vederiv
