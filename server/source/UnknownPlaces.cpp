#include "server/source/UnknownPlaces.h"

#include <algorithm>

namespace vederiv {

namespace {

class UnknownPlacesSource : public WeatherSource {
public:
    explicit UnknownPlacesSource(std::unique_ptr<WeatherSource> known) : known_(std::move(known)) {}

    LiveRecord live(const Place& place, std::int64_t now) override {
        if (!place.zipUnknown)
            return known_->live(place, now);
        LiveRecord none;
        none.problem = kUnknownPlaceProblem;
        return none;
    }
    // The compact polls are answered too, with no readings and no wind samples: the samples
    // the program animates would otherwise stay those of the place it showed before.
    std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) override {
        if (place.zipUnknown)
            return live(place, now);
        return known_->keptLive(place, now);
    }
    std::vector<WindReading> windSamples(const Place& place, const LiveRecord& live,
                                         std::int64_t now, int intervalSeconds,
                                         int count) override {
        if (place.zipUnknown)
            return {};
        return known_->windSamples(place, live, now, intervalSeconds, count);
    }
    ForecastRecord forecast(const Place& place, std::int64_t now) override {
        if (!place.zipUnknown)
            return known_->forecast(place, now);
        ForecastRecord none;
        none.problem = kUnknownPlaceForecast;
        return none;
    }
    HourlyRecord hourly(const Place& place, std::int64_t now, int count) override {
        if (!place.zipUnknown)
            return known_->hourly(place, now, count);
        HourlyRecord none;
        none.problem = kUnknownPlaceForecast;
        return none;
    }
    RadarRecord radar(const Place& place, std::int64_t now) override {
        if (!place.zipUnknown)
            return known_->radar(place, now);
        RadarRecord none;
        none.problem = kUnknownPlaceProblem;
        return none;
    }
    AlertsRecord alerts(const Place& place, std::int64_t now) override {
        // Nothing is in force where nothing is known; the pages say why.
        if (place.zipUnknown)
            return AlertsRecord{};
        return known_->alerts(place, now);
    }
    void setStopping(bool stopping) override { known_->setStopping(stopping); }
    bool unreachable() const override { return known_->unreachable(); }

private:
    std::unique_ptr<WeatherSource> known_;
};

} // namespace

std::unique_ptr<WeatherSource> makeUnknownPlacesSource(std::unique_ptr<WeatherSource> known) {
    return std::make_unique<UnknownPlacesSource>(std::move(known));
}

} // namespace vederiv
