#pragma once

#include "server/model/PlaceDirectory.h"

#include <cstdint>
#include <vector>

namespace vederiv {

// The synthetic weather of one station. Every reading is a pure function of the station (its
// position and a seed from its id) and the instant, so the same instant always gives the same
// readings and readings taken moments apart agree with each other.
struct WeatherSite {
    Position position;
    std::uint64_t seed = 0;
};

WeatherSite siteOf(const Place& place);

struct Wind {
    double directionDegrees = 0; // where it blows from, 0 to 360
    double speedKmh = 0;
};

// All readings in metric units; the replies convert them.
struct Observation {
    std::int64_t time = 0;
    int utcOffsetSeconds = 0; // the station's approximate local time: longitude / 15, whole hours

    double temperatureC = 0;
    double highC = 0; // of the local day so far, the current reading included
    double lowC = 0;
    double dewPointC = 0;
    double humidityPercent = 0;
    double highHumidityPercent = 0;
    double lowHumidityPercent = 0;
    double feelsLikeC = 0; // heat index in the heat, wind chill in the cold, else temperature
    double heatIndexC = 0;
    double windChillC = 0;

    double pressureHpa = 0;
    double pressureRateHpaPerHour = 0; // change over the last hour
    double highPressureHpa = 0;
    double lowPressureHpa = 0;

    double rainRateMmPerHour = 0;
    double maxRainRateTodayMmPerHour = 0;
    double rainTodayMm = 0;
    double rainMonthMm = 0; // the local month so far, today included
    double rainYesterdayMm = 0;

    Wind wind;      // at this instant
    Wind gust;      // strongest moment of the last ten minutes
    Wind sustained; // two-minute mean
    double maxGustTodayKmh = 0;

    double solarRadiationWm2 = 0;
    double uvIndex = 0;
    double cloudBaseM = 0;
    double visibilityKm = 0;
    double indoorTemperatureC = 0;
    double indoorHumidityPercent = 0;
};

Observation observe(const WeatherSite& site, std::int64_t time);

// The wind at `count` evenly spaced moments of the poll interval that ends at `time`.
std::vector<Wind> windSamples(const WeatherSite& site, std::int64_t time, int intervalSeconds,
                              int count);

// What one local day brings, for the forecast: its extremes, rain, mean cloud and the hours
// (local clock) of sunrise and sunset.
struct DayOutlook {
    double highC = 0;
    double lowC = 0;
    double rainMm = 0;
    double cloudiness = 0; // 0 clear to 1 overcast
    double windKmh = 0;    // strongest
    double sunriseHour = 6;
    double sunsetHour = 18;
    double daylightHours = 12; // 0 in the polar night, 24 while the sun never sets
    int utcOffsetSeconds = 0;
};

// The start of the station's local day that holds `time`.
std::int64_t localDayStartOf(const WeatherSite& site, std::int64_t time);
DayOutlook outlookOf(const WeatherSite& site, std::int64_t dayStart);
double rainRateNow(const WeatherSite& site, std::int64_t time); // mm per hour

} // namespace vederiv
