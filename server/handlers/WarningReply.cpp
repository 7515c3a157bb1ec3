#include "server/control/Scenarios.h"
#include "server/handlers/KindHandler.h"
#include "server/model/WeatherModel.h"
#include "server/source/AlertTypes.h"

namespace vederiv {

namespace {

constexpr const char* kWarningMagic = "839";
constexpr int kModelIntervalSeconds = 60;
constexpr double kFloodingRainMmPerHour = 6.0;

} // namespace

// The warnings in force for the request's place. The model warns of flash floods while rain is
// heavy: one warning per station and hour, in force until the end of the next hour. A test's
// scenario replaces the model's list. A real source's warnings in force are listed as it gives
// them.
WarningsInForce warningsInForce(const ServiceRequest& request, const ServiceContext& context) {
    WarningsInForce out;
    out.intervalSeconds = kModelIntervalSeconds;
    if (auto scenario = context.scenarios ? context.scenarios->warnings() : std::nullopt) {
        out.fromScenario = true;
        out.intervalSeconds = scenario->intervalSeconds;
        for (const ScenarioWarning& w : scenario->warnings)
            out.record.alerts.push_back(AlertRecord{
                w.id, w.type, w.expires, std::string(warningTypeName(w.type)), "", "", {}});
        return out;
    }
    const Place place = placeOfRequest(request, context);
    out.record = context.source.alerts(place, request.now);
    if (!out.record.demo)
        return out;
    out.record.alerts.clear();
    const WeatherSite site = siteOf(place);
    if (rainRateNow(site, request.now) < kFloodingRainMmPerHour)
        return out;
    const std::int64_t hour = request.now / 3600;
    const int id = static_cast<int>((site.seed % 100000) * 1000 + hour % 1000) + 1;
    const std::string event = "Flash Flood Warning";
    out.record.alerts.push_back(
        AlertRecord{id, warningTypeOfEvent(event), (hour + 2) * 3600, event, "", "", {}});
    return out;
}

// "839|interval|count" and per warning its id, type code and expiry (seconds since 1970). When
// a real source cannot know its warnings the client keeps the list it has.
ServiceReply replyWarnings(const ServiceRequest& request, const ServiceContext& context) {
    const WarningsInForce warnings = warningsInForce(request, context);
    if (!warnings.record.demo && !warnings.fromScenario && !warnings.record.problem.empty())
        return ServiceReply{503, warnings.record.problem + "\n"};
    std::string body = std::string(kWarningMagic) + '|' + std::to_string(warnings.intervalSeconds) +
                       '|' + std::to_string(warnings.record.alerts.size());
    for (const AlertRecord& alert : warnings.record.alerts)
        body += '|' + std::to_string(alert.id) + '|' + std::to_string(alert.typeCode) + '|' +
                std::to_string(alert.expires);
    return ServiceReply{200, body};
}

} // namespace vederiv
