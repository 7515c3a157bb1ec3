#include "server/handlers/KindHandler.h"
#include "server/model/PlaceText.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

#include <array>
#include <ctime>

namespace vederiv {

namespace {

constexpr std::size_t kFieldLimit = 30;
constexpr std::size_t kBodyLimit = 512;
constexpr const char* kLiveMagic = "63514";
// Refresh periods the client is told: every 30 s while shown, every 10 min otherwise.
constexpr const char* kActiveFrequency = "30";
constexpr const char* kInactiveFrequency = "600";

std::string localText(std::int64_t time, int offset, const char* format) {
    std::time_t local = static_cast<std::time_t>(time + offset);
    std::tm parts{};
    gmtime_r(&local, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// The 34 observation texts by index.
std::array<std::string, 34> valueTexts(const Observation& o, Units u) {
    return {
        localText(o.time, o.utcOffsetSeconds, "%I:%M:%S %p"), // 0
        localText(o.time, o.utcOffsetSeconds, "%m/%d/%y"),    // 1
        temperatureText(o.temperatureC, u),                   // 2
        degreesText(o.wind.directionDegrees),                 // 3
        speedText(o.wind.speedKmh, u),                        // 4
        degreesText(o.gust.directionDegrees),                 // 5
        speedText(o.gust.speedKmh, u),                        // 6
        rainText(o.rainTodayMm, u),                           // 7
        rainRateText(o.rainRateMmPerHour, u),                 // 8
        pressureText(o.pressureHpa, u),                       // 9
        wholeText(o.humidityPercent),                         // 10
        temperatureText(o.highC, u),                          // 11
        temperatureText(o.lowC, u),                           // 12
        temperatureText(o.dewPointC, u),                      // 13
        temperatureText(o.feelsLikeC, u),                     // 14
        rainText(o.rainMonthMm, u),                           // 15
        rainRateText(o.maxRainRateTodayMmPerHour, u),         // 16
        temperatureText(o.indoorTemperatureC, u),             // 17
        pressureRateText(o.pressureRateHpaPerHour, u),        // 18
        speedText(o.maxGustTodayKmh, u),                      // 19
        wholeText(o.highHumidityPercent),                     // 20
        wholeText(o.lowHumidityPercent),                      // 21
        pressureText(o.highPressureHpa, u),                   // 22
        pressureText(o.lowPressureHpa, u),                    // 23
        wholeText(o.indoorHumidityPercent),                   // 24
        degreesText(o.sustained.directionDegrees),            // 25
        speedText(o.sustained.speedKmh, u),                   // 26
        temperatureText(o.heatIndexC, u),                     // 27
        temperatureText(o.windChillC, u),                     // 28
        wholeText(o.solarRadiationWm2),                       // 29
        wholeText(o.uvIndex),                                 // 30
        heightText(o.cloudBaseM, u),                          // 31
        distanceText(o.visibilityKm, u),                      // 32
        rainText(o.rainYesterdayMm, u),                       // 33
    };
}

} // namespace

// "63514", 34 readings, station name lines, place line, live flag, refresh periods, station id
// and the ZIP code's place; each field at most 30 bytes.
ServiceReply replyObservation(const ServiceRequest& request, const ServiceContext& context) {
    Place place = placeOfRequest(request, context);
    Observation observation = observe(siteOf(place), request.now);
    Units units = unitsFromField(fieldOr(request.query, "Units"));

    std::string body = kLiveMagic;
    auto add = [&body](std::string_view field) {
        body += '|';
        body += fitField(field, kFieldLimit);
    };
    for (const std::string& value : valueTexts(observation, units))
        add(value);
    add(stationName(place.stationDescription, kFieldLimit));
    add("Station " + place.stationId);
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
