#pragma once

#include "server/http/QueryText.h"
#include "server/http/RequestKind.h"
#include "server/model/PlaceDirectory.h"

#include <cstdint>
#include <string>

namespace vederiv {

// One request as the handlers see it.
struct ServiceRequest {
    std::string method;
    std::string rawPath;
    std::string rawQuery;
    QueryFields query;    // decoded fields of rawQuery
    std::string selfBase; // "http://host:port" as the client reached this service
    std::int64_t now = 0; // seconds since 1970
};

struct ServiceReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
};

class Scenarios;

// What handlers share beyond the request.
struct ServiceContext {
    const PlaceDirectory& places;
    const Scenarios* scenarios = nullptr; // what tests set through the control API
};

// One function per request kind, each in its own file.
using KindHandler = ServiceReply (*)(const ServiceRequest&, const ServiceContext&);

KindHandler handlerFor(RequestKind kind);

ServiceReply replyNotFound(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyDirectory(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyCheck(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyObservation(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyCompactObservation(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyForecast(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyForecastIcon(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyWarnings(const ServiceRequest& request, const ServiceContext& context);

// The place a weather request names by its ZipCode and StationID fields.
Place placeOfRequest(const ServiceRequest& request, const ServiceContext& context);

} // namespace vederiv
