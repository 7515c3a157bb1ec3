#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vederiv {

// A reading that may be missing: a real station does not report everything, and a missing value
// is sent as an empty field, never filled in.
using Reading = std::optional<double>;

struct WindReading {
    Reading directionDegrees; // where it blows from
    Reading speedKmh;
};

// One observation in metric units, whatever its source.
struct LiveRecord {
    bool demo = false;   // synthetic weather: the station name says so
    std::string problem; // why there are no readings ("No recent observation"), else empty
    std::int64_t time = 0;
    int utcOffsetSeconds = 0; // the station's approximate local time

    Reading temperatureC, highC, lowC, dewPointC, feelsLikeC, heatIndexC, windChillC;
    Reading humidityPercent, highHumidityPercent, lowHumidityPercent;
    Reading pressureHpa, pressureRateHpaPerHour, highPressureHpa, lowPressureHpa;
    Reading rainRateMmPerHour, maxRainRateTodayMmPerHour, rainTodayMm, rainMonthMm, rainYesterdayMm;
    WindReading wind, gust, sustained;
    Reading maxGustTodayKmh;
    Reading solarRadiationWm2, uvIndex, cloudBaseM, visibilityKm;
    Reading indoorTemperatureC, indoorHumidityPercent;
};

// One day of the three-day forecast strip. A first period of "Tonight" has a low only.
struct ForecastDayRecord {
    std::string title; // "Tonight", "Monday"
    Reading highC, lowC;
    int condition = -1; // condition picture 0..157 (79 and above: night), -1 when unknown
    std::string text1;  // the condition in two short lines
    std::string text2;
};

struct ForecastRecord {
    bool demo = false;
    std::string problem;                 // why there is no forecast, else empty
    std::vector<ForecastDayRecord> days; // at most three, soonest first
};

// One hour of an hourly forecast.
struct HourRecord {
    std::int64_t time = 0;    // its start, seconds since 1970
    int utcOffsetSeconds = 0; // of the clock the source wrote it on
    Reading temperatureC;
    WindReading wind;
    Reading rainChancePercent;
    std::string summary; // "Mostly Sunny"
};

struct HourlyRecord {
    bool demo = false;
    std::string problem;           // why there are no hours, else empty
    std::vector<HourRecord> hours; // the coming hours, soonest first
};

// The loop of the weather radar that covers a place, as its operators publish it.
struct RadarRecord {
    bool demo = false;
    std::string problem;   // why there is no loop, else empty
    std::string station;   // the radar's id ("KDIX"), when known
    std::int64_t time = 0; // when the loop was published (else fetched); 0 without a loop
    std::shared_ptr<const std::string> picture; // the animated GIF; empty without a loop
};

// One warning in force, as the warning reply lists it.
struct AlertRecord {
    int id = 0;               // stable for the same warning, above 0
    int typeCode = 0;         // the program's warning type
    std::int64_t expires = 0; // seconds since 1970
    std::string event;        // "Winter Storm Warning"
    std::string headline;     // "Winter Storm Warning issued ... by NWS Upton NY", may be empty
    std::string area;         // the counties or zones it covers, may be empty
    std::optional<int> utcOffsetSeconds; // of the local clock the source gave the end on
};

struct AlertsRecord {
    bool demo = false;
    std::string problem;             // why the warnings are unknown, else empty
    std::vector<AlertRecord> alerts; // at most ten, still in force
};

} // namespace vederiv
