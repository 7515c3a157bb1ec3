#include "server/handlers/KindHandler.h"

namespace vederiv {

KindHandler handlerFor(RequestKind kind) {
    switch (kind) {
    case RequestKind::Directory:
        return replyDirectory;
    case RequestKind::Check:
        return replyCheck;
    case RequestKind::Data:
        return replyObservation;
    case RequestKind::Compact:
        return replyCompactObservation;
    case RequestKind::Forecast:
        return replyForecast;
    case RequestKind::Icon:
        return replyForecastIcon;
    case RequestKind::Warnings:
        return replyWarnings;
    default:
        return replyNotFound;
    }
}

Place placeOfRequest(const ServiceRequest& request, const ServiceContext& context) {
    return context.places.resolve(fieldOr(request.query, "ZipCode"),
                                  fieldOr(request.query, "StationID"));
}

ServiceReply replyNotFound(const ServiceRequest& /*request*/, const ServiceContext& /*context*/) {
    return ServiceReply{404, "not found\n"};
}

} // namespace vederiv
