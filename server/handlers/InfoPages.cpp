// The design's smaller pages: the almanac, the place and station, the map tabs, the top tabs
// this service has no content for, and the pages the program opens in the user's browser
// (share, brand, affiliate, news). Each says plainly what this service has and has not.
#include "server/handlers/ForecastText.h"
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageParts.h"
#include "server/handlers/PageText.h"
#include "server/model/PlaceText.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vederiv {

namespace {

constexpr int kAlmanacDays = 7;
constexpr int kNormalDays = 15; // either side of the day

std::string infoTop(const std::string& title) {
    return pageHead("4px 10px") + "<h2>" + escapeHtml(title) + "</h2>";
}

std::string coordinates(const Position& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f&deg;%c, %.2f&deg;%c", std::fabs(p.latitude),
                  p.latitude < 0 ? 'S' : 'N', std::fabs(p.longitude), p.longitude < 0 ? 'W' : 'E');
    return text;
}

std::string hoursAndMinutes(double hours) {
    const int minutes = static_cast<int>(std::lround(hours * 60));
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

// A locator drawn around the station: a graticule every 5 degrees and the station's dot. It
// holds no weather.
std::string locator(const Place& place) {
    const double lat = place.position.latitude;
    const double lon = place.position.longitude;
    constexpr int kWidth = 420, kHeight = 220;
    constexpr double kLonSpan = 30, kLatSpan = 16; // degrees across and up the picture
    auto x = [&](double longitude) { return (longitude - lon + kLonSpan / 2) * kWidth / kLonSpan; };
    auto y = [&](double latitude) { return (lat + kLatSpan / 2 - latitude) * kHeight / kLatSpan; };
    char line[160];
    std::string svg = "<svg id=\"locator\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
                      std::to_string(kHeight) +
                      "\" style=\"display:block;margin:6px auto;background:#dfeaf6;"
                      "border:1px solid #9fb6d4\">";
    for (double g = std::ceil((lon - kLonSpan / 2) / 5) * 5; g <= lon + kLonSpan / 2; g += 5) {
        std::snprintf(line, sizeof line,
                      "<line x1=\"%.1f\" y1=\"0\" x2=\"%.1f\" y2=\"%d\" stroke=\"#b5c8e0\"/>", x(g),
                      x(g), kHeight);
        svg += line;
    }
    for (double g = std::ceil((lat - kLatSpan / 2) / 5) * 5; g <= lat + kLatSpan / 2; g += 5) {
        std::snprintf(line, sizeof line,
                      "<line x1=\"0\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#b5c8e0\"/>", y(g),
                      kWidth, y(g));
        svg += line;
    }
    std::snprintf(line, sizeof line,
                  "<circle cx=\"%d\" cy=\"%d\" r=\"6\" fill=\"#d8432f\" stroke=\"#fff\"/>",
                  kWidth / 2, kHeight / 2);
    svg += line;
    svg += "<text x=\"" + std::to_string(kWidth / 2 + 10) + "\" y=\"" +
           std::to_string(kHeight / 2 + 4) + "\" fill=\"#1f3d66\" font-size=\"13\">" +
           escapeHtml(place.stationId) + "</text></svg>";
    return svg;
}

} // namespace

// The Almanac tab: sunrise and sunset by the sun's course for the station's position, and the
// model's normal high and low for the date.
ServiceReply replyAlmanacPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const Units u = where.units;
    const char* t = temperatureUnit(u);
    const WeatherSite site = siteOf(where.place);
    const std::int64_t today = localDayStartOf(site, request.now);
    std::string body = pageTop("Almanac", where) + "<table id=\"sun\">" +
                       row({"Day", "Sunrise", "Sunset", "Daylight"}, "th");
    for (int d = 0; d < kAlmanacDays; ++d) {
        const std::int64_t start = today + std::int64_t{d} * 86400;
        const DayOutlook day = outlookOf(site, start);
        const auto [sunrise, sunset] = sunTexts(day);
        body += row({dayName(start, day.utcOffsetSeconds, d), sunrise, sunset,
                     hoursAndMinutes(day.daylightHours)});
    }
    body += "</table><div class=\"note\">Reckoned from the sun's course at the station (" +
            coordinates(where.place.position) +
            "); times on a clock of whole hours by longitude, without daylight saving.</div>";
    double high = 0, low = 0;
    for (int d = -kNormalDays; d <= kNormalDays; ++d) {
        const DayOutlook day = outlookOf(site, today + std::int64_t{d} * 86400);
        high += day.highC;
        low += day.lowC;
    }
    const double days = 2 * kNormalDays + 1;
    body += "<h2>Normals for today (demo)</h2><table id=\"normals\">" +
            row({"Normal high", whole(high / days, u) + " " + t}) +
            row({"Normal low", whole(low / days, u) + " " + t}) +
            "</table><div class=\"note\">The average of this service's made-up weather for the " +
            std::to_string(static_cast<int>(days)) +
            " days around today: no record of past weather.</div>";
    return htmlReply(body);
}

// The Locations tab: the place the program shows and the way to change it.
ServiceReply replyLocationsPage(const ServiceRequest& request, const ServiceContext& context) {
    const PagePlace where = pagePlace(request, context);
    const Place& p = where.place;
    std::string body = pageTop("Locations", where) + "<table id=\"place\">";
    body += row({"Place", p.zoneDescription.empty() ? "&ndash;" : escapeHtml(p.zoneDescription)});
    body += row({"ZIP code", p.zip.empty() ? "&ndash;" : escapeHtml(p.zip)});
    body += row({"Weather station", escapeHtml(p.stationDescription + " (" + p.stationId + ")")});
    body += row({"Station position", coordinates(p.position)});
    body += "</table><div>" +
            actionLink("tab8.html", "_BOLT_ACTION_CHANGE_LOCATION_", "Change location", "change") +
            "</div>" + locationFinder(request, context);
    return htmlReply(body);
}

// Radar, satellite and map tabs without pictures: only where the station is.
ServiceReply replyMapPage(const ServiceRequest& request, const ServiceContext& context,
                          const std::string& title, const std::string& missing,
                          const std::string& why) {
    const PagePlace where = pagePlace(request, context);
    std::string body =
        pageTop(title, where) + "<div class=\"note\" id=\"missing\">" +
        escapeHtml(why.empty() ? missing + " are not available from this service." : why) +
        " The map shows where the weather station is; it holds no weather.</div>" +
        locator(where.place) + "<div>" +
        escapeHtml(stationName(where.place.stationDescription, 60)) + " (" +
        escapeHtml(where.place.stationId) + ") &middot; " + coordinates(where.place.position) +
        "</div>";
    return htmlReply(body);
}

namespace {

// "Rising +0.02 inHg/h", "Falling -0.6 hPa/h", "Steady".
std::string pressureTrendText(const Reading& hpaPerHour, Units u) {
    if (!hpaPerHour)
        return "&ndash;";
    const std::string change = pressureRateText(*hpaPerHour, u);
    if (change.find_first_not_of("+-0.") == std::string::npos)
        return "Steady";
    return std::string(*hpaPerHour > 0 ? "Rising " : "Falling ") + change + " " + pressureUnit(u) +
           "/h";
}

} // namespace

// The station page (the live view's "Sunrise, pressure & more" area and the station's name):
// the day's sun, the readings the live view has no room for, and where and when they were taken.
ServiceReply replyStationPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const LiveRecord live = pageLive(where, request, context);
    const Place& p = where.place;
    const Units u = where.units;
    const WeatherSite site = siteOf(p);
    const DayOutlook today = outlookOf(site, localDayStartOf(site, request.now));
    const auto [sunrise, sunset] = sunTexts(today);
    std::string body = pageTop("Sun, pressure & more", where);
    if (!live.problem.empty())
        body += "<div class=\"note\" id=\"problem\">" + escapeHtml(live.problem) + "</div>";
    body += "<table id=\"more\">";
    body += row({"Sunrise", sunrise}) + row({"Sunset", sunset});
    body += row({"Pressure", readingText(live.pressureHpa, pressureText, u, pressureUnit(u))});
    body += row({"Pressure trend", pressureTrendText(live.pressureRateHpaPerHour, u)});
    body += row({"Pressure high / low today",
                 readingText(live.highPressureHpa, pressureText, u, pressureUnit(u)) + " / " +
                     readingText(live.lowPressureHpa, pressureText, u, pressureUnit(u))});
    body += row({"Visibility", readingText(live.visibilityKm, distanceText, u,
                                           u == Units::Metric ? "km" : "mi")});
    body += row({"Rain this month", readingText(live.rainMonthMm, rainText, u, rainUnit(u))});
    body += row({"Humidity high / low today",
                 (live.highHumidityPercent ? wholeText(*live.highHumidityPercent) + " %"
                                           : std::string("&ndash;")) +
                     " / " +
                     (live.lowHumidityPercent ? wholeText(*live.lowHumidityPercent) + " %"
                                              : std::string("&ndash;"))});
    body += "</table><table id=\"station\">";
    body += row({"Station", escapeHtml(stationName(p.stationDescription, 80)) + " (" +
                                escapeHtml(p.stationId) + ")"});
    body += row({"Position", coordinates(p.position)});
    body += row({"Readings from",
                 live.demo ? "this service's model (made up)" : "the National Weather Service"});
    if (live.time > 0)
        body +=
            row({"Observed", "<span id=\"age\">" + ageText(request.now - live.time) + "</span> (" +
                                 clockTimeText(live.time, live.utcOffsetSeconds) + ")"});
    else
        body += row({"Observed", "&ndash;"});
    body += "</table><div class=\"note\">Sunrise and sunset are reckoned from the sun's course "
            "at the station, on a clock of whole hours by longitude.</div>";
    return htmlReply(body);
}

// A top tab this service has nothing for.
ServiceReply replyNothingHerePage(const std::string& title, const std::string& text) {
    return htmlReply(infoTop(title) + "<div id=\"missing\">" + escapeHtml(text) + "</div>");
}

// Air quality: not measured by this service, for the place asked.
ServiceReply replyAirQualityPage(const ServiceRequest& request, const ServiceContext& context) {
    const PagePlace where = pagePlace(request, context);
    return htmlReply(pageTop("Air Quality", where) +
                     "<div id=\"missing\">Air quality readings are not available from this "
                     "service for " +
                     escapeHtml(placeTitle(where, 60)) + ".</div>");
}

// Pages the program opens in the user's browser.
ServiceReply replyBrowserPage(const ServiceRequest& request, const std::string& name) {
    if (name == "share")
        return htmlReply(infoTop("Share Nimbolt") +
                         "<div id=\"share\">Nimbolt shows the live weather of your place on "
                         "your desktop, with forecasts, weather warnings and MyAlerts. Tell your "
                         "friends about it.</div>");
    if (name == "brand") {
        const std::string skin = fieldOr(request.query, "skin");
        return htmlReply(infoTop("Nimbolt") + "<div id=\"brand\">" +
                         (isKnownSkin(skin)
                              ? "You are using Nimbolt's &quot;" + escapeHtml(skin) + "&quot; look."
                              : std::string("Nimbolt: live weather, forecasts "
                                            "and alerts on your desktop.")) +
                         "</div>");
    }
    if (name == "affiliate")
        return htmlReply(infoTop("Nimbolt partners") +
                         "<div id=\"affiliate\">This service has no partner offers.</div>");
    if (name == "news") {
        const std::string id = fieldOr(request.query, "id");
        const bool number = !id.empty() && id.size() <= 8 &&
                            id.find_first_not_of("0123456789") == std::string::npos;
        return htmlReply(infoTop(number ? "Nimbolt news #" + id : "Nimbolt news") +
                         "<div id=\"news\">Live weather, forecasts and alerts for your place. "
                         "This service publishes nothing more.</div>");
    }
    // "outside": the Help page's link that leaves through the browser.
    return htmlReply(infoTop("Nimbolt") +
                     "<div id=\"outside\">Nimbolt opened this page in your browser.</div>");
}

} // namespace vederiv
