#pragma once

#include "server/model/PlaceDirectory.h"
#include "server/source/UpstreamCache.h"
#include "server/source/WeatherRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vederiv {

// Where the service's weather comes from. Every call may come from any worker thread.
class WeatherSource {
public:
    virtual ~WeatherSource() = default;

    // The observation for a full reply; may ask the upstream when what is kept is due.
    virtual LiveRecord live(const Place& place, std::int64_t now) = 0;
    // The observation from what is kept, never asking anyone: the frequent compact polls.
    // Empty when nothing is kept yet.
    virtual std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) = 0;
    // The wind at `count` evenly spaced moments of the interval that ends at `now`; none when
    // there is no wind reading at all.
    virtual std::vector<WindReading> windSamples(const Place& place, const LiveRecord& live,
                                                 std::int64_t now, int intervalSeconds,
                                                 int count) = 0;
    virtual ForecastRecord forecast(const Place& place, std::int64_t now) = 0;
    // The next `count` hours of the forecast (fewer when the source has fewer).
    virtual HourlyRecord hourly(const Place& place, std::int64_t now, int count) = 0;
    // The radar loop for the place; may ask the radar's operators when what is kept is due.
    virtual RadarRecord radar(const Place& place, std::int64_t now) = 0;
    virtual AlertsRecord alerts(const Place& place, std::int64_t now) = 0;

    // While the service stops, exchanges under way end at once and none start, so no request
    // holds up the stop; a new start asks again.
    virtual void setStopping(bool /*stopping*/) {}

    // The last attempt to reach the source's upstream got no reply at all (no name lookup, no
    // connection): the machine is not really online.
    virtual bool unreachable() const { return false; }
};

enum class SourceKind {
    Model,     // the synthetic weather, labelled "(demo)"
    Nws,       // the National Weather Service API
    Automatic, // the API when the machine is online and the place has a station, else the model
};

// "model", "nws" or "auto"; empty when the name is none of them.
std::optional<SourceKind> sourceKindFromName(std::string_view name);

struct NwsSettings {
    std::string base = "https://api.weather.gov";
    // Who to reach about this client; the API asks for it in the User-Agent.
    std::string contact;
    // Where fetched replies are kept between runs; empty keeps them in memory only.
    std::string cacheFolder;
    int timeoutSeconds = 15; // a whole exchange
    CacheLimits cacheLimits; // how much of the replies is kept in memory and on disk
    // Where the API's operators publish the radars' pictures ("/ridge/standard/KDIX_loop.gif").
    std::string radarBase = "https://radar.weather.gov";
};

// The synthetic weather of server/model.
std::unique_ptr<WeatherSource> makeModelSource();

// The API under settings.base, with its replies kept and refreshed at its own pace (by the
// instants the calls are given).
std::unique_ptr<WeatherSource> makeNwsSource(const NwsSettings& settings);

// Picks per request: the API when `online` says so and the place has a station of its own,
// unless the API cannot be reached at all and nothing usable is kept.
std::unique_ptr<WeatherSource> makeAutomaticSource(std::unique_ptr<WeatherSource> nws,
                                                   std::unique_ptr<WeatherSource> model,
                                                   std::function<bool()> online);

// True when the machine has a route to the outside (a default route on a network interface).
bool hasDefaultRoute();

} // namespace vederiv
