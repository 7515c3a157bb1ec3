#include "server/handlers/KindHandler.h"
#include "server/model/UnitText.h"

namespace vederiv {

namespace {

constexpr int kPollIntervalSeconds = 3;
constexpr int kSamplesPerPoll = 6; // the compass shows one every half second

std::string text(const Reading& reading, std::string (*format)(double, Units), Units units) {
    return reading ? format(*reading, units) : std::string{};
}
std::string text(const Reading& reading, std::string (*format)(double)) {
    return reading ? format(*reading) : std::string{};
}

} // namespace

// "2", temperature, gust direction and speed, high, low, humidity (which clients skip), the poll
// interval in seconds, the sample count (0 without a wind reading), then per sample direction,
// speed and feels-like.
// Answered from what the source keeps, never by asking its upstream: polls come every few
// seconds. With nothing kept yet (the full request has not been answered) the poll fails and
// the client starts polling again after its next full reply.
ServiceReply replyCompactObservation(const ServiceRequest& request, const ServiceContext& context) {
    Place place = placeOfRequest(request, context);
    std::optional<LiveRecord> kept = context.source.keptLive(place, request.now);
    if (!kept)
        return ServiceReply{503, "no observation yet\n"};
    const LiveRecord& o = *kept;
    Units u = unitsFromField(fieldOr(request.query, "Units"));
    // None without a wind reading: an empty direction would be read as north.
    const std::vector<WindReading> samples =
        context.source.windSamples(place, o, request.now, kPollIntervalSeconds, kSamplesPerPoll);
    std::string body = "2";
    for (const std::string& field : {
             text(o.temperatureC, temperatureText, u),
             text(o.gust.directionDegrees, degreesText),
             text(o.gust.speedKmh, speedText, u),
             text(o.highC, temperatureText, u),
             text(o.lowC, temperatureText, u),
             text(o.humidityPercent, wholeText),
             std::to_string(kPollIntervalSeconds),
             std::to_string(samples.size()),
         }) {
        body += '|';
        body += field;
    }
    // A reply may not end in an empty field (the client takes an empty end for a missing one
    // and drops the whole reply): a missing feels-like is "--", the client's "no value".
    std::string feelsLike = text(o.feelsLikeC, temperatureText, u);
    if (feelsLike.empty())
        feelsLike = "--";
    for (const WindReading& sample : samples) {
        body += '|' + text(sample.directionDegrees, degreesText);
        body += '|' + text(sample.speedKmh, speedText, u);
        body += '|' + feelsLike;
    }
    return ServiceReply{200, body};
}

} // namespace vederiv
