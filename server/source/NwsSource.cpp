#include "server/source/NwsReplies.h"
#include "server/source/RadarLoop.h"
#include "server/source/UpstreamCache.h"
#include "server/source/WeatherSource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

namespace vederiv {

namespace {

// How long a reply is kept at least, whatever the upstream's own cache time: stations report
// hourly, forecasts change a few times a day, grids almost never; warnings are looked at more
// often. With the program shown all day, that is about a dozen requests per place an hour
// (4 observations, 6 warnings, 1 forecast).
constexpr std::int64_t kObservationLifetime = 15 * 60;
constexpr std::int64_t kForecastLifetime = 60 * 60;
constexpr std::int64_t kGridLifetime = 7 * 24 * 3600;
constexpr std::int64_t kAlertsLifetime = 10 * 60;
// Radars sweep every few minutes; a loop is fetched only while its page is looked at.
constexpr std::int64_t kRadarLifetime = 5 * 60;
// A few loops in memory and on disk: one per place the user looks at.
constexpr CacheLimits kRadarCacheLimits{4, 32ull * 1024 * 1024, kMaxLoopBytes};

constexpr const char* kNoStation = "No station for this ZIP code";
constexpr const char* kNoObservation = "No recent observation";

// The API asks for a way to reach the client's operator in the User-Agent. Control characters
// of the contact are dropped: they would end the header.
std::string userAgentFor(const std::string& contact) {
    std::string agent = "Nimbolt/7.0 (desktop weather program";
    std::string clean;
    for (unsigned char c : contact)
        if (c >= 0x20 && c != 0x7f)
            clean += static_cast<char>(c);
    if (!clean.empty())
        agent += "; " + clean;
    return agent + ")";
}

// "40.751": at most four decimals (the API redirects longer ones), in the C way.
std::string coordinate(double degrees) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, std::round(degrees * 1e4) / 1e4,
                                      std::chars_format::fixed, 4);
    if (error != std::errc{})
        return "0";
    std::string out(text, end);
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out == "-0" ? "0" : out;
}

bool hasStation(const Place& place) {
    return (place.zipKnown || place.stationKnown) && !place.stationId.empty() &&
           std::all_of(place.stationId.begin(), place.stationId.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::optional<Position> pointOf(const Place& place) {
    if (place.zipCentroid)
        return place.zipCentroid;
    if (place.stationKnown)
        return place.position;
    return std::nullopt;
}

std::string pointText(const Position& p) {
    return coordinate(p.latitude) + "," + coordinate(p.longitude);
}

LiveRecord noReadings(const char* why) {
    LiveRecord record;
    record.problem = why;
    return record;
}

// What was read of a kept reply of the given kind; empty for a reply that is not one.
template <typename Kept> const Kept* readOf(const std::optional<KeptReply>& reply) {
    if (!reply || reply->status != 200)
        return nullptr;
    return dynamic_cast<const Kept*>(reply->read.get());
}

template <typename Kept>
std::shared_ptr<const ReadReply> readAs(std::shared_ptr<const Kept> (*reader)(std::string_view),
                                        std::string_view body) {
    return reader(body);
}

const ReplyReader kObservationReader = [](std::string_view body) {
    return readAs(readObservationReply, body);
};
const ReplyReader kGridReader = [](std::string_view body) { return readAs(readGridReply, body); };
const ReplyReader kForecastReader = [](std::string_view body) {
    return readAs(readForecastReply, body);
};
const ReplyReader kAlertsReader = [](std::string_view body) {
    return readAs(readAlertsReply, body);
};
const ReplyReader kHourlyReader = [](std::string_view body) {
    return readAs(readHourlyReply, body);
};
const ReplyReader kLoopReader = [](std::string_view body) { return readAs(readLoopPicture, body); };

std::string radarFolderOf(const std::string& cacheFolder) {
    return cacheFolder.empty() ? std::string{} : cacheFolder + "/radar";
}

class NwsSource final : public WeatherSource {
public:
    explicit NwsSource(const NwsSettings& settings)
        : cache_(settings.base, userAgentFor(settings.contact), settings.cacheFolder,
                 settings.timeoutSeconds, curlGet, settings.cacheLimits),
          radarCache_(settings.radarBase, userAgentFor(settings.contact),
                      radarFolderOf(settings.cacheFolder), settings.timeoutSeconds,
                      curlPictureGet("image/gif", kMaxLoopBytes), kRadarCacheLimits) {}

    LiveRecord live(const Place& place, std::int64_t now) override {
        if (!hasStation(place))
            return noReadings(kNoStation);
        return recordOf(
            cache_.get(observationPath(place), now, kObservationLifetime, kObservationReader), now);
    }

    std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) override {
        if (!hasStation(place))
            return noReadings(kNoStation);
        auto kept = cache_.kept(observationPath(place), kObservationReader);
        if (!kept)
            return std::nullopt;
        return recordOf(kept, now);
    }

    // A station reports one wind; the compass holds it. Without any wind reading (no recent
    // observation, or a station that does not report it) there is nothing to hold.
    std::vector<WindReading> windSamples(const Place& /*place*/, const LiveRecord& live,
                                         std::int64_t /*now*/, int /*intervalSeconds*/,
                                         int count) override {
        if (!live.wind.directionDegrees && !live.wind.speedKmh)
            return {};
        return std::vector<WindReading>(static_cast<std::size_t>(std::max(count, 0)), live.wind);
    }

    ForecastRecord forecast(const Place& place, std::int64_t now) override {
        ForecastRecord record;
        record.problem = "No forecast";
        const auto gridReply = gridOf(place, now);
        const KeptGrid* grid = readOf<KeptGrid>(gridReply);
        if (!grid || grid->forecastPath.empty())
            return record;
        const auto reply = cache_.get(grid->forecastPath, now, kForecastLifetime, kForecastReader);
        const KeptForecast* kept = readOf<KeptForecast>(reply);
        return kept ? forecastAt(*kept, now) : record;
    }

    HourlyRecord hourly(const Place& place, std::int64_t now, int count) override {
        HourlyRecord record;
        record.problem = "No hourly forecast";
        const auto gridReply = gridOf(place, now);
        const KeptGrid* grid = readOf<KeptGrid>(gridReply);
        if (!grid || grid->hourlyPath.empty())
            return record;
        const auto reply = cache_.get(grid->hourlyPath, now, kForecastLifetime, kHourlyReader);
        const KeptHourly* kept = readOf<KeptHourly>(reply);
        return kept ? hourlyAt(*kept, now, count) : record;
    }

    RadarRecord radar(const Place& place, std::int64_t now) override {
        RadarRecord record;
        record.problem = "No radar named for this place";
        const auto gridReply = gridOf(place, now);
        const KeptGrid* grid = readOf<KeptGrid>(gridReply);
        if (!grid || grid->radarStation.empty())
            return record;
        record.station = grid->radarStation;
        const auto reply =
            radarCache_.get(radarLoopPath(record.station), now, kRadarLifetime, kLoopReader);
        const KeptLoop* kept = readOf<KeptLoop>(reply);
        if (!kept) {
            record.problem = "The radar's loop cannot be had now";
            return record;
        }
        record.problem.clear();
        record.picture = kept->picture;
        record.time = reply->publishedAt > 0 ? reply->publishedAt : reply->fetchedAt;
        return record;
    }

    AlertsRecord alerts(const Place& place, std::int64_t now) override {
        AlertsRecord record;
        record.problem = "No warnings known";
        auto point = pointOf(place);
        if (!point)
            return record;
        // By point, not by zone: the most urgent warnings are drawn for counties and polygons.
        const auto reply = cache_.get("/alerts/active?point=" + pointText(*point), now,
                                      kAlertsLifetime, kAlertsReader);
        const KeptAlerts* kept = readOf<KeptAlerts>(reply);
        return kept ? alertsAt(*kept, now) : record;
    }

    void setStopping(bool stopping) override {
        cache_.setStopping(stopping);
        radarCache_.setStopping(stopping);
    }
    bool unreachable() const override { return cache_.unreachable(); }

private:
    // The point's reply: its forecasts' paths and its radar.
    std::optional<KeptReply> gridOf(const Place& place, std::int64_t now) {
        auto point = pointOf(place);
        if (!point)
            return std::nullopt;
        return cache_.get("/points/" + pointText(*point), now, kGridLifetime, kGridReader);
    }

    static std::string observationPath(const Place& place) {
        return "/stations/" + place.stationId + "/observations/latest";
    }

    static LiveRecord recordOf(const std::optional<KeptReply>& reply, std::int64_t now) {
        const KeptObservation* kept = readOf<KeptObservation>(reply);
        return kept ? observationAt(*kept, now) : noReadings(kNoObservation);
    }

    UpstreamCache cache_;
    UpstreamCache radarCache_; // the radar pictures' server, a host of its own
};

class AutomaticSource final : public WeatherSource {
public:
    AutomaticSource(std::unique_ptr<WeatherSource> nws, std::unique_ptr<WeatherSource> model,
                    std::function<bool()> online)
        : nws_(std::move(nws)), model_(std::move(model)), online_(std::move(online)) {}

    // Offline after all (the API's name does not resolve, nothing answers): the labelled model
    // rather than an empty window, unless what is kept is still good.
    LiveRecord live(const Place& place, std::int64_t now) override {
        if (!useApi(place))
            return model_->live(place, now);
        LiveRecord record = nws_->live(place, now);
        return record.problem.empty() || !nws_->unreachable() ? record : model_->live(place, now);
    }
    std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) override {
        if (!useApi(place))
            return model_->keptLive(place, now);
        std::optional<LiveRecord> record = nws_->keptLive(place, now);
        if ((!record || !record->problem.empty()) && nws_->unreachable())
            return model_->keptLive(place, now);
        return record;
    }
    std::vector<WindReading> windSamples(const Place& place, const LiveRecord& live,
                                         std::int64_t now, int intervalSeconds,
                                         int count) override {
        return (live.demo ? *model_ : *nws_).windSamples(place, live, now, intervalSeconds, count);
    }
    ForecastRecord forecast(const Place& place, std::int64_t now) override {
        if (!useApi(place))
            return model_->forecast(place, now);
        ForecastRecord record = nws_->forecast(place, now);
        return record.days.empty() && nws_->unreachable() ? model_->forecast(place, now) : record;
    }
    HourlyRecord hourly(const Place& place, std::int64_t now, int count) override {
        if (!useApi(place))
            return model_->hourly(place, now, count);
        HourlyRecord record = nws_->hourly(place, now, count);
        return record.hours.empty() && nws_->unreachable() ? model_->hourly(place, now, count)
                                                           : record;
    }
    RadarRecord radar(const Place& place, std::int64_t now) override {
        if (!useApi(place))
            return model_->radar(place, now);
        RadarRecord record = nws_->radar(place, now);
        return !record.picture && nws_->unreachable() ? model_->radar(place, now) : record;
    }
    AlertsRecord alerts(const Place& place, std::int64_t now) override {
        if (!useApi(place))
            return model_->alerts(place, now);
        AlertsRecord record = nws_->alerts(place, now);
        return !record.problem.empty() && nws_->unreachable() ? model_->alerts(place, now) : record;
    }
    void setStopping(bool stopping) override {
        nws_->setStopping(stopping);
        model_->setStopping(stopping);
    }

private:
    bool useApi(const Place& place) { return hasStation(place) && isOnline(); }

    // Looked at once a minute at most.
    bool isOnline() {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (!checkedAt_ || now - *checkedAt_ > std::chrono::minutes(1)) {
            online = online_();
            checkedAt_ = now;
        }
        return online;
    }

    std::unique_ptr<WeatherSource> nws_;
    std::unique_ptr<WeatherSource> model_;
    std::function<bool()> online_;
    std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> checkedAt_;
    bool online = false;
};

// A line of a route table with a zero destination and prefix on an interface other than
// loopback.
bool anyDefaultRoute(const char* table, std::size_t destination, std::size_t prefix,
                     const std::string& zeroDestination, const std::string& zeroPrefix,
                     std::size_t interfaceColumn) {
    std::ifstream in(table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;)
            columns.push_back(word);
        const std::size_t needed = std::max({destination, prefix, interfaceColumn}) + 1;
        if (columns.size() < needed || columns[interfaceColumn] == "lo")
            continue;
        if (columns[destination] == zeroDestination && columns[prefix] == zeroPrefix)
            return true;
    }
    return false;
}

} // namespace

std::optional<SourceKind> sourceKindFromName(std::string_view name) {
    if (name == "model")
        return SourceKind::Model;
    if (name == "nws")
        return SourceKind::Nws;
    if (name == "auto")
        return SourceKind::Automatic;
    return std::nullopt;
}

std::unique_ptr<WeatherSource> makeNwsSource(const NwsSettings& settings) {
    return std::make_unique<NwsSource>(settings);
}

std::unique_ptr<WeatherSource> makeAutomaticSource(std::unique_ptr<WeatherSource> nws,
                                                   std::unique_ptr<WeatherSource> model,
                                                   std::function<bool()> online) {
    return std::make_unique<AutomaticSource>(std::move(nws), std::move(model), std::move(online));
}

bool hasDefaultRoute() {
    // /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    // /proc/net/ipv6_route: destination, its prefix length, ..., the interface last (column 9).
    return anyDefaultRoute("/proc/net/route", 1, 7, "00000000", "00000000", 0) ||
           anyDefaultRoute("/proc/net/ipv6_route", 0, 1, std::string(32, '0'), "00", 9);
}

} // namespace vederiv
