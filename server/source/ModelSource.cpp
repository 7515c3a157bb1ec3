#include "server/model/WeatherModel.h"
#include "server/source/WeatherSource.h"

namespace vederiv {

namespace {

WindReading reading(const Wind& wind) {
    return {wind.directionDegrees, wind.speedKmh};
}

LiveRecord recordOf(const Observation& o) {
    LiveRecord r;
    r.demo = true;
    r.time = o.time;
    r.utcOffsetSeconds = o.utcOffsetSeconds;
    r.temperatureC = o.temperatureC;
    r.highC = o.highC;
    r.lowC = o.lowC;
    r.dewPointC = o.dewPointC;
    r.feelsLikeC = o.feelsLikeC;
    r.heatIndexC = o.heatIndexC;
    r.windChillC = o.windChillC;
    r.humidityPercent = o.humidityPercent;
    r.highHumidityPercent = o.highHumidityPercent;
    r.lowHumidityPercent = o.lowHumidityPercent;
    r.pressureHpa = o.pressureHpa;
    r.pressureRateHpaPerHour = o.pressureRateHpaPerHour;
    r.highPressureHpa = o.highPressureHpa;
    r.lowPressureHpa = o.lowPressureHpa;
    r.rainRateMmPerHour = o.rainRateMmPerHour;
    r.maxRainRateTodayMmPerHour = o.maxRainRateTodayMmPerHour;
    r.rainTodayMm = o.rainTodayMm;
    r.rainMonthMm = o.rainMonthMm;
    r.rainYesterdayMm = o.rainYesterdayMm;
    r.wind = reading(o.wind);
    r.gust = reading(o.gust);
    r.sustained = reading(o.sustained);
    r.maxGustTodayKmh = o.maxGustTodayKmh;
    r.solarRadiationWm2 = o.solarRadiationWm2;
    r.uvIndex = o.uvIndex;
    r.cloudBaseM = o.cloudBaseM;
    r.visibilityKm = o.visibilityKm;
    r.indoorTemperatureC = o.indoorTemperatureC;
    r.indoorHumidityPercent = o.indoorHumidityPercent;
    return r;
}

class ModelSource final : public WeatherSource {
public:
    LiveRecord live(const Place& place, std::int64_t now) override {
        return recordOf(observe(siteOf(place), now));
    }

    std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) override {
        return live(place, now);
    }

    std::vector<WindReading> windSamples(const Place& place, const LiveRecord& /*live*/,
                                         std::int64_t now, int intervalSeconds,
                                         int count) override {
        std::vector<WindReading> samples;
        for (const Wind& wind : vederiv::windSamples(siteOf(place), now, intervalSeconds, count))
            samples.push_back(reading(wind));
        return samples;
    }

    // The model's forecast and warnings are made by their reply handlers for now.
    ForecastRecord forecast(const Place& /*place*/, std::int64_t /*now*/) override {
        ForecastRecord record;
        record.demo = true;
        record.problem = "No model forecast";
        return record;
    }

    // The model's hours are made by the pages that show them.
    HourlyRecord hourly(const Place& /*place*/, std::int64_t /*now*/, int /*count*/) override {
        HourlyRecord record;
        record.demo = true;
        record.problem = "No model hours";
        return record;
    }

    // The model has no radar.
    RadarRecord radar(const Place& /*place*/, std::int64_t /*now*/) override {
        RadarRecord record;
        record.demo = true;
        record.problem = "No radar for made-up weather";
        return record;
    }

    AlertsRecord alerts(const Place& /*place*/, std::int64_t /*now*/) override {
        AlertsRecord record;
        record.demo = true;
        return record;
    }
};

} // namespace

std::unique_ptr<WeatherSource> makeModelSource() {
    return std::make_unique<ModelSource>();
}

} // namespace vederiv
