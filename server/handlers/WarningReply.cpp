#include "server/control/Scenarios.h"
#include "server/handlers/KindHandler.h"
#include "server/model/WeatherModel.h"

namespace vederiv {

namespace {

constexpr const char* kWarningMagic = "839";
constexpr int kModelIntervalSeconds = 60;
constexpr int kFlashFloodType = 33;
constexpr double kFloodingRainMmPerHour = 6.0;

} // namespace

// "839|interval|count" and per warning its id, type code and expiry (seconds since 1970). The
// model warns of flash floods while rain is heavy: one warning per station and hour, in force
// until the end of the next hour. A test's scenario replaces the model's list.
ServiceReply replyWarnings(const ServiceRequest& request, const ServiceContext& context) {
    std::string body = kWarningMagic;
    if (auto scenario = context.scenarios ? context.scenarios->warnings() : std::nullopt) {
        body += '|' + std::to_string(scenario->intervalSeconds) + '|' +
                std::to_string(scenario->warnings.size());
        for (const ScenarioWarning& w : scenario->warnings)
            body += '|' + std::to_string(w.id) + '|' + std::to_string(w.type) + '|' +
                    std::to_string(w.expires);
        return ServiceReply{200, body};
    }
    const WeatherSite site = siteOf(placeOfRequest(request, context));
    body += '|' + std::to_string(kModelIntervalSeconds);
    if (rainRateNow(site, request.now) < kFloodingRainMmPerHour)
        return ServiceReply{200, body + "|0"};
    const std::int64_t hour = request.now / 3600;
    const int id = static_cast<int>((site.seed % 100000) * 1000 + hour % 1000) + 1;
    body += "|1|" + std::to_string(id) + '|' + std::to_string(kFlashFloodType) + '|' +
            std::to_string((hour + 2) * 3600);
    return ServiceReply{200, body};
}

} // namespace vederiv
