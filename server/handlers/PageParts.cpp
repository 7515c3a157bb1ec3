#include "server/handlers/PageParts.h"

#include "server/control/Scenarios.h"
#include "server/handlers/ForecastText.h"
#include "server/handlers/PageText.h"
#include "server/model/PlaceText.h"

#include <algorithm>
#include <cmath>

namespace vederiv {

const char* temperatureUnit(Units units) {
    return units == Units::Metric ? "&deg;C" : "&deg;F";
}
const char* speedUnit(Units units) {
    return units == Units::Metric ? "km/h" : "mph";
}
const char* rainUnit(Units units) {
    return units == Units::Metric ? "mm" : "in";
}
const char* pressureUnit(Units units) {
    return units == Units::Metric ? "hPa" : "inHg";
}

namespace {

// The compass point of a direction in degrees, any number of turns either way; empty for a
// value that is no direction at all.
std::string compassText(double degrees) {
    static constexpr const char* kPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                              "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    if (!std::isfinite(degrees))
        return {};
    double turned = std::fmod(degrees, 360.0);
    if (turned < 0)
        turned += 360.0;
    const long index = std::lround(turned / 22.5) % 16;
    return kPoints[index];
}

} // namespace

std::string windText(const WindReading& wind, Units units) {
    if (!wind.speedKmh)
        return "&ndash;";
    if (std::lround(*wind.speedKmh) == 0)
        return "Calm";
    std::string text = wind.directionDegrees ? compassText(*wind.directionDegrees) : "";
    if (!text.empty())
        text += ' ';
    return text + speedText(*wind.speedKmh, units) + " " + speedUnit(units);
}

std::string ageText(std::int64_t seconds) {
    const std::int64_t minutes = std::max<std::int64_t>(seconds, 0) / 60;
    if (minutes < 1)
        return "just now";
    if (minutes < 60)
        return std::to_string(minutes) + " min ago";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min ago";
}

std::string hourText(std::int64_t time, int utcOffsetSeconds) {
    const std::int64_t local = time + utcOffsetSeconds;
    const int h = static_cast<int>(((local % 86400) + 86400) % 86400 / 3600);
    return std::to_string(h % 12 == 0 ? 12 : h % 12) + (h < 12 ? " AM" : " PM");
}

std::string readingText(const Reading& value, std::string (*text)(double, Units), Units units,
                        const char* unit) {
    return value ? text(*value, units) + " " + unit : "&ndash;";
}

PagePlace pagePlace(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace out;
    out.place = placeOfRequest(request, context);
    out.units = unitsFromField(fieldOr(request.query, "Units"));
    out.askedZip = fieldOr(request.query, "ZipCode");
    out.asked = !out.askedZip.empty() || !fieldOr(request.query, "StationID").empty();
    return out;
}

LiveRecord pageLive(PagePlace& where, const ServiceRequest& request,
                    const ServiceContext& context) {
    LiveRecord live = context.source.live(where.place, request.now);
    where.demo = live.demo;
    return live;
}

std::string placeTitle(const PagePlace& where, std::size_t limit) {
    std::string place =
        shortenPlace(where.place.zoneDescription.empty() ? where.place.stationDescription
                                                         : where.place.zoneDescription,
                     limit);
    if (!where.place.zip.empty())
        place += " (ZIP " + where.place.zip + ")";
    return place;
}

std::string pageTop(const std::string& what, const PagePlace& where) {
    std::string top = pageHead("4px 10px") + "<h2>" + escapeHtml(what) + " &middot; " +
                      escapeHtml(placeTitle(where, 60)) + (where.demo ? kDemoMark : "") + "</h2>";
    if (!where.asked)
        top += "<div class=\"note\">No place was given: showing the default place.</div>";
    else if (where.place.zipUnknown)
        top += "<div class=\"note\" id=\"unknown\">" +
               (where.place.zip.empty()
                    ? "&quot;" + escapeHtml(where.askedZip) + "&quot; is not a ZIP code"
                    : "ZIP code " + where.place.zip + " is not known") +
               ": there is no weather to show for it. Find your place under Locations.</div>";
    else if (!where.askedZip.empty() && where.place.zip.empty())
        top += "<div class=\"note\">&quot;" + escapeHtml(where.askedZip) +
               "&quot; is not a ZIP code: showing the station's place.</div>";
    if (where.demo)
        top += "<div class=\"note\">Demo weather: made up by this service, not a real "
               "observation or forecast.</div>";
    return top;
}

std::string row(std::initializer_list<std::string> cells, const char* tag) {
    std::string out = "<tr>";
    bool first = true;
    for (const std::string& cell : cells) {
        out += std::string("<") + tag + (first ? " class=\"l\">" : ">") + cell + "</" + tag + ">";
        first = false;
    }
    return out + "</tr>";
}

std::string hoursTable(const HourlyRecord& hourly, Units u, const char* id) {
    std::string table =
        std::string("<table id=\"") + id + "\">" +
        row({"Hour", std::string("Temp ") + temperatureUnit(u), "Wind", "Rain"}, "th");
    for (const HourRecord& hour : hourly.hours)
        table += row(
            {hourText(hour.time, hour.utcOffsetSeconds),
             hour.temperatureC ? whole(*hour.temperatureC, u) : "&ndash;", windText(hour.wind, u),
             hour.rainChancePercent ? wholeText(*hour.rainChancePercent) + "%" : "&ndash;"});
    return table + "</table>";
}

ServiceReply htmlReply(const std::string& body) {
    return ServiceReply{200, body + "</body></html>\n", "text/html; charset=utf-8"};
}

std::string actionLink(const std::string& page, const std::string& action, const std::string& label,
                       const std::string& id) {
    return "<a class=\"btn\" id=\"" + id + "\" href=\"" + escapeHtml(page + "?_TARGET:" + action) +
           "\">" + escapeHtml(label) + "</a>";
}

DayOutlook modelDay(const WeatherSite& site, std::int64_t dayStart, const ServiceContext& context) {
    DayOutlook day = outlookOf(site, dayStart);
    const int generation = context.scenarios ? context.scenarios->forecast().generation : 0;
    day.highC += generation;
    day.lowC += generation;
    return day;
}

std::pair<std::string, std::string> sunTexts(const DayOutlook& day) {
    constexpr double kMinute = 1.0 / 60;
    if (day.daylightHours < kMinute)
        return {"Down all day", "&ndash;"};
    if (day.daylightHours > 24 - kMinute)
        return {"Up all day", "&ndash;"};
    return {clockText(day.sunriseHour), clockText(day.sunsetHour)};
}

int warningsCount(const ServiceRequest& request, const ServiceContext& context) {
    const WarningsInForce warnings = warningsInForce(request, context);
    if (!warnings.fromScenario && !warnings.record.problem.empty())
        return -1;
    int count = 0;
    for (const AlertRecord& alert : warnings.record.alerts)
        count += alert.expires > request.now ? 1 : 0;
    return count;
}

} // namespace vederiv
