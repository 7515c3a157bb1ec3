#include "server/handlers/KindHandler.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

namespace vederiv {

namespace {

constexpr int kPollIntervalSeconds = 3;
constexpr int kSamplesPerPoll = 6; // the compass shows one every half second

} // namespace

// "2", temperature, gust direction and speed, high, low, humidity (which clients skip), the poll
// interval in seconds, the sample count, then per sample direction, speed and feels-like.
ServiceReply replyCompactObservation(const ServiceRequest& request, const ServiceContext& context) {
    WeatherSite site = siteOf(placeOfRequest(request, context));
    Observation o = observe(site, request.now);
    Units u = unitsFromField(fieldOr(request.query, "Units"));
    std::string body = "2";
    for (const std::string& field : {
             temperatureText(o.temperatureC, u),
             degreesText(o.gust.directionDegrees),
             speedText(o.gust.speedKmh, u),
             temperatureText(o.highC, u),
             temperatureText(o.lowC, u),
             wholeText(o.humidityPercent),
             std::to_string(kPollIntervalSeconds),
             std::to_string(kSamplesPerPoll),
         }) {
        body += '|';
        body += field;
    }
    const std::string feelsLike = temperatureText(o.feelsLikeC, u);
    for (const Wind& sample :
         windSamples(site, request.now, kPollIntervalSeconds, kSamplesPerPoll)) {
        body += '|' + degreesText(sample.directionDegrees);
        body += '|' + speedText(sample.speedKmh, u);
        body += '|' + feelsLike;
    }
    return ServiceReply{200, body};
}

} // namespace vederiv
