#include "server/source/UnknownPlaces.h"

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
    std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) override {
        if (place.zipUnknown)
            return std::nullopt;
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
