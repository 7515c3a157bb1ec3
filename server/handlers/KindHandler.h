#pragma once

#include "server/http/QueryText.h"
#include "server/http/RequestKind.h"
#include "server/model/DesignLook.h"
#include "server/model/PlaceDirectory.h"
#include "server/source/WeatherSource.h"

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
    WeatherSource& source;                // observations, forecast and warnings
    const Scenarios* scenarios = nullptr; // what tests set through the control API
    const DesignScenario& design;
    std::string skinFolder; // the skin pictures the design names, one folder per skin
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
ServiceReply replyUpdateList(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyUpdateFile(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyPage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyDesign(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replySkinPicture(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyAnnouncement(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyDesignPage(const ServiceRequest& request, const ServiceContext& context);
// The tab pages with the weather of the place the query names (ZipCode, StationID, Units).
ServiceReply replyLivePage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyForecastPage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyAlertsPage(const ServiceRequest& request, const ServiceContext& context);
// The weather-window pane's outlook and the Home tab.
ServiceReply replyOutlookPage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyHomePage(const ServiceRequest& request, const ServiceContext& context);
// The MyAlerts tab and the page of crossed thresholds ("MyAlert=n" fields).
ServiceReply replyMyAlertsPage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyAlmanacPage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyLocationsPage(const ServiceRequest& request, const ServiceContext& context);
// The location finder: the design's location-manager page, and its form and answers for the
// Locations tab.
ServiceReply replyLocationManagerPage(const ServiceRequest& request, const ServiceContext& context);
std::string locationFinder(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyStationPage(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyAirQualityPage(const ServiceRequest& request, const ServiceContext& context);
// A map-like tab without pictures: `missing` names what this service does not have ("Radar
// pictures"); `why`, when given, says instead why there are none now.
ServiceReply replyMapPage(const ServiceRequest& request, const ServiceContext& context,
                          const std::string& title, const std::string& missing,
                          const std::string& why = "");
// The Radar tab: the loop of the place's radar with its time, else the map page.
ServiceReply replyRadarPage(const ServiceRequest& request, const ServiceContext& context);
// /Radar/loop.gif?ZipCode=...: the loop itself, from this service's own address.
ServiceReply replyRadarLoop(const ServiceRequest& request, const ServiceContext& context);
ServiceReply replyNothingHerePage(const std::string& title, const std::string& text);
// The pages opened in the user's browser: share, brand, affiliate, news, outside.
ServiceReply replyBrowserPage(const ServiceRequest& request, const std::string& name);

// The warnings in force for the request's place: a test's scenario, else the source's, else
// the model's (then record.demo is set).
struct WarningsInForce {
    int intervalSeconds = 60; // how often the program asks again
    bool fromScenario = false;
    AlertsRecord record;
};
WarningsInForce warningsInForce(const ServiceRequest& request, const ServiceContext& context);

// The place a weather request names by its ZipCode and StationID fields.
Place placeOfRequest(const ServiceRequest& request, const ServiceContext& context);

} // namespace vederiv
