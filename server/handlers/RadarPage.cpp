// The Radar tab with a real source: the loop of the radar that covers the place, as the weather
// API's operators publish it, served from this service's own address so that the page loads
// nothing from outside.
#include "server/handlers/ForecastText.h"
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageParts.h"
#include "server/handlers/PageText.h"
#include "server/model/PlaceText.h"

#include <algorithm>
#include <cmath>

namespace vederiv {

namespace {

// The loop's address on this service for the page's place: only the place's own ZIP code and
// station (digits, letters) go into it.
std::string loopAddress(const PagePlace& where) {
    std::string address = "/Radar/loop.gif?ZipCode=" + where.place.zip;
    if (where.place.stationKnown)
        address += "&StationID=" + where.place.stationId;
    return address;
}

} // namespace

ServiceReply replyRadarPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const RadarRecord radar = context.source.radar(where.place, request.now);
    if (radar.demo || !radar.picture)
        return replyMapPage(request, context, "Radar", "Radar pictures",
                            radar.demo || radar.station.empty()
                                ? std::string{}
                                : "The loop of radar " + radar.station + " cannot be had now.");
    // The place's local clock, by its longitude, as the other pages'.
    const int offset =
        static_cast<int>(std::lround(siteOf(where.place).position.longitude / 15.0)) * 3600;
    std::string body =
        pageTop("Radar", where) + "<div id=\"radar-time\">Radar " + escapeHtml(radar.station) +
        " &middot; loop of " + clockTimeText(radar.time, offset) + " (" +
        ageText(request.now - radar.time) + ")</div>" + "<img id=\"radar\" alt=\"Radar loop of " +
        escapeHtml(radar.station) + "\" src=\"" + escapeHtml(loopAddress(where)) +
        "\" style=\"display:block;margin:4px auto;max-width:100%;height:auto\">" +
        "<div class=\"note\">From the National Weather Service's radar " +
        escapeHtml(radar.station) +
        "; the loop's own legend gives each sweep's "
        "time.</div>";
    return htmlReply(body);
}

ServiceReply replyRadarLoop(const ServiceRequest& request, const ServiceContext& context) {
    const Place place = placeOfRequest(request, context);
    const RadarRecord radar = context.source.radar(place, request.now);
    if (!radar.picture)
        return ServiceReply{404, "no radar loop\n"};
    return ServiceReply{200, *radar.picture, "image/gif"};
}

} // namespace vederiv
