// The readers of the National Weather Service API's replies take any body: they never crash,
// what they give stays within what the replies to the program can carry, and every reply and
// page the service builds from it is built without fault.
#include "server/handlers/KindHandler.h"
#include "server/model/DesignLook.h"
#include "server/model/PlaceDirectory.h"
#include "server/source/NwsReplies.h"
#include "server/source/RadarLoop.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace vederiv;

constexpr std::int64_t kNow = 1780315200;

// Readings outside these are never handed on, whatever the body.
void checkRange(const Reading& value, double low, double high) {
    if (value && !(*value >= low && *value <= high))
        std::abort();
}

void checkObservation(const LiveRecord& o) {
    for (const Reading* t : {&o.temperatureC, &o.dewPointC, &o.highC, &o.lowC})
        checkRange(*t, -90, 60);
    checkRange(o.heatIndexC, -90, 85);
    checkRange(o.windChillC, -100, 60);
    checkRange(o.feelsLikeC, -100, 85);
    checkRange(o.humidityPercent, 0, 100);
    for (const WindReading* w : {&o.wind, &o.gust, &o.sustained}) {
        checkRange(w->directionDegrees, 0, 360);
        checkRange(w->speedKmh, 0, 450);
    }
    checkRange(o.pressureHpa, 500, 1100);
    checkRange(o.rainRateMmPerHour, 0, 400);
    checkRange(o.visibilityKm, 0, 1000);
    checkRange(o.cloudBaseM, 0, 30000);
    if (o.problem.empty() &&
        (o.time < kNow - kStaleObservationSeconds || o.time > kNow + kFutureObservationSeconds))
        std::abort();
    if (std::abs(o.utcOffsetSeconds) > 12 * 3600)
        std::abort();
}

// Every answer of the source comes from the one body under test, read once as each kind of
// reply, as the service keeps them.
class BodySource final : public WeatherSource {
public:
    explicit BodySource(const std::string& body)
        : observation_(readObservationReply(body)), forecast_(readForecastReply(body)),
          hourly_(readHourlyReply(body)), alerts_(readAlertsReply(body)),
          loop_(readLoopPicture(body)) {}
    LiveRecord live(const Place&, std::int64_t now) override {
        if (!observation_) {
            LiveRecord none;
            none.problem = "No recent observation";
            return none;
        }
        return observationAt(*observation_, now);
    }
    std::optional<LiveRecord> keptLive(const Place& place, std::int64_t now) override {
        return live(place, now);
    }
    std::vector<WindReading> windSamples(const Place&, const LiveRecord& live, std::int64_t, int,
                                         int count) override {
        return std::vector<WindReading>(static_cast<std::size_t>(count), live.wind);
    }
    ForecastRecord forecast(const Place&, std::int64_t now) override {
        return forecastAt(forecast_ ? *forecast_ : KeptForecast{}, now);
    }
    HourlyRecord hourly(const Place&, std::int64_t now, int count) override {
        return hourlyAt(hourly_ ? *hourly_ : KeptHourly{}, now, count);
    }
    RadarRecord radar(const Place&, std::int64_t now) override {
        RadarRecord record;
        record.station = "KDIX";
        record.time = now;
        if (loop_)
            record.picture = loop_->picture;
        else
            record.problem = "No loop";
        return record;
    }
    AlertsRecord alerts(const Place&, std::int64_t now) override {
        return alertsAt(alerts_ ? *alerts_ : KeptAlerts{}, now);
    }

private:
    std::shared_ptr<const KeptObservation> observation_;
    std::shared_ptr<const KeptForecast> forecast_;
    std::shared_ptr<const KeptHourly> hourly_;
    std::shared_ptr<const KeptAlerts> alerts_;
    std::shared_ptr<const KeptLoop> loop_;
};

void buildEveryReply(BodySource& source) {
    // The built-in tables: small, so that each input is quick.
    static const PlaceDirectory places("/nonexistent");
    static const DesignScenario design;
    const ServiceContext context{places, source, nullptr, design, ""};
    for (const char* units : {"0", "1"}) {
        ServiceRequest request;
        request.method = "GET";
        request.now = kNow;
        request.selfBase = "http://127.0.0.1:1";
        request.rawQuery = std::string("ZipCode=10001&StationID=&Units=") + units;
        request.query = parseQueryText(request.rawQuery);
        for (KindHandler handler :
             {replyObservation, replyCompactObservation, replyForecast, replyWarnings}) {
            request.rawPath = "/";
            handler(request, context);
        }
        for (const char* page :
             {"tab0", "tab1", "tab2", "tab3", "tab4", "weather-window", "home", "station"}) {
            request.rawPath = std::string("/Pages/") + page + ".html";
            replyDesignPage(request, context);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    parseIsoTime(body);
    readGridReply(body);
    BodySource source(body); // each kind of reply read once, as the service does
    const Place place;

    checkObservation(source.live(place, kNow));

    const ForecastRecord forecast = source.forecast(place, kNow);
    if (forecast.days.size() > 3)
        std::abort();
    for (const auto& day : forecast.days) {
        if (day.condition < -1 || day.condition > 157 || day.text1.size() > 24 ||
            day.text2.size() > 18)
            std::abort();
        checkRange(day.highC, -90, 60);
        checkRange(day.lowC, -90, 60);
    }

    const HourlyRecord hourly = source.hourly(place, kNow, 6);
    if (hourly.hours.size() > 6)
        std::abort();
    for (const auto& hour : hourly.hours) {
        checkRange(hour.temperatureC, -90, 60);
        checkRange(hour.wind.speedKmh, 0, 400);
        checkRange(hour.wind.directionDegrees, 0, 360);
        checkRange(hour.rainChancePercent, 0, 100);
        if (std::abs(hour.utcOffsetSeconds) > 14 * 3600)
            std::abort();
    }

    const AlertsRecord alerts = source.alerts(place, kNow);
    if (alerts.alerts.size() > 10)
        std::abort();
    for (const auto& alert : alerts.alerts)
        if (alert.id <= 0 || alert.expires <= kNow || alert.expires - kNow > kLongestWarningSeconds)
            std::abort();

    const int condition = conditionOfIcon(body);
    if (condition < -1 || condition > 157)
        std::abort();

    buildEveryReply(source);
    return 0;
}
