#include "server/control/Scenarios.h"
#include "server/handlers/ForecastText.h"
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageText.h"
#include "server/model/PlaceText.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

#include <cmath>
#include <cstdio>

namespace vederiv {

namespace {

constexpr const char* kDemoMark = " (demo)";
constexpr int kHourlyHours = 24;
constexpr int kDailyDays = 5;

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

std::string compassText(double degrees) {
    static constexpr const char* kPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                              "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    const int index = static_cast<int>(std::lround(std::fmod(degrees + 360.0, 360.0) / 22.5)) % 16;
    return kPoints[index];
}

std::string windText(const WindReading& wind, Units units) {
    if (!wind.speedKmh)
        return "&ndash;";
    if (std::lround(*wind.speedKmh) == 0)
        return "Calm";
    std::string text = wind.directionDegrees ? compassText(*wind.directionDegrees) + " " : "";
    return text + speedText(*wind.speedKmh, units) + " " + speedUnit(units);
}

// The local clock hour of an instant, "3 PM".
std::string hourText(std::int64_t time, int utcOffsetSeconds) {
    const std::int64_t local = time + utcOffsetSeconds;
    const int h = static_cast<int>(((local % 86400) + 86400) % 86400 / 3600);
    return std::to_string(h % 12 == 0 ? 12 : h % 12) + (h < 12 ? " AM" : " PM");
}

// The place a page is about, from the query the design gave its tab addresses. Without a ZIP
// code or station the directory's default place stands in, and the page says so.
struct PagePlace {
    Place place;
    Units units = Units::Imperial;
    bool asked = false;   // the query named a ZIP code or station
    std::string askedZip; // as the query has it
    bool demo = false;    // set by the page once it knows its source
};

PagePlace pagePlace(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace out;
    out.place = placeOfRequest(request, context);
    out.units = unitsFromField(fieldOr(request.query, "Units"));
    out.askedZip = fieldOr(request.query, "ZipCode");
    out.asked = !out.askedZip.empty() || !fieldOr(request.query, "StationID").empty();
    return out;
}

// Heading of a weather page: what it shows, for where, and where the weather comes from.
std::string pageTop(const std::string& what, const PagePlace& where) {
    std::string place =
        shortenPlace(where.place.zoneDescription.empty() ? where.place.stationDescription
                                                         : where.place.zoneDescription,
                     60);
    if (!where.place.zip.empty())
        place += " (ZIP " + where.place.zip + ")";
    std::string top = pageHead("4px 10px") + "<h2>" + escapeHtml(what) + " &middot; " +
                      escapeHtml(place) + (where.demo ? kDemoMark : "") + "</h2>";
    if (!where.asked)
        top += "<div class=\"note\">No place was given: showing the default place.</div>";
    else if (!where.askedZip.empty() && where.place.zip.empty())
        top += "<div class=\"note\">&quot;" + escapeHtml(where.askedZip) +
               "&quot; is not a ZIP code: showing the station's place.</div>";
    if (where.demo)
        top += "<div class=\"note\">Demo weather: made up by this service, not a real "
               "observation or forecast.</div>";
    return top;
}

std::string pageReply(std::string body) {
    return body + "</body></html>\n";
}

std::string row(std::initializer_list<std::string> cells, const char* tag = "td") {
    std::string out = "<tr>";
    bool first = true;
    for (const std::string& cell : cells) {
        out += std::string("<") + tag + (first ? " class=\"l\">" : ">") + cell + "</" + tag + ">";
        first = false;
    }
    return out + "</tr>";
}

std::string readingText(const Reading& value, std::string (*text)(double, Units), Units units,
                        const char* unit) {
    return value ? text(*value, units) + " " + unit : "&ndash;";
}

} // namespace

// The Live tab's page: the current observation of the place, as the full reply has it.
ServiceReply replyLivePage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const LiveRecord live = context.source.live(where.place, request.now);
    where.demo = live.demo;
    const Units u = where.units;
    std::string body = pageTop("Current conditions", where);
    const std::string station =
        stationName(where.place.stationDescription, 60) + " (" + where.place.stationId + ")";
    body += "<div>Station " + escapeHtml(station) + " &middot; observed at " +
            hourText(live.time, live.utcOffsetSeconds) + "</div>";
    if (!live.problem.empty())
        body += "<div class=\"note\">" + escapeHtml(live.problem) + "</div>";
    const char* t = temperatureUnit(u);
    body += "<table id=\"live\">";
    body += row({"Temperature", readingText(live.temperatureC, temperatureText, u, t)});
    body += row({"Feels like", readingText(live.feelsLikeC, temperatureText, u, t)});
    body += row({"High / low today", readingText(live.highC, temperatureText, u, t) + " / " +
                                         readingText(live.lowC, temperatureText, u, t)});
    body += row({"Dew point", readingText(live.dewPointC, temperatureText, u, t)});
    body += row({"Humidity", live.humidityPercent ? wholeText(*live.humidityPercent) + " %"
                                                  : std::string("&ndash;")});
    body += row({"Wind", windText(live.wind, u)});
    body += row({"Gust", windText(live.gust, u)});
    body += row({"Pressure", readingText(live.pressureHpa, pressureText, u, pressureUnit(u))});
    body += row({"Rain today", readingText(live.rainTodayMm, rainText, u, rainUnit(u))});
    body += row({"Visibility", readingText(live.visibilityKm, distanceText, u,
                                           u == Units::Metric ? "km" : "mi")});
    body += "</table>";
    return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
}

// The Forecast tab's page: the next hours and days. The model's days are the forecast reply's
// (a test's forecast change moves them alike); a real source gives its days and no hours.
ServiceReply replyForecastPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const Units u = where.units;
    const char* t = temperatureUnit(u);
    const ForecastRecord record = context.source.forecast(where.place, request.now);
    where.demo = record.demo;
    std::string body = pageTop("Forecast", where);
    if (!record.demo) {
        if (!record.problem.empty())
            body += "<div class=\"note\">" + escapeHtml(record.problem) + "</div>";
        body += "<table id=\"daily\">" +
                row({"Day", "Conditions", std::string("High ") + t, std::string("Low ") + t}, "th");
        for (const ForecastDayRecord& day : record.days)
            body += row({escapeHtml(day.title), escapeHtml(day.text1 + " " + day.text2),
                         day.highC ? whole(*day.highC, u) : "&ndash;",
                         day.lowC ? whole(*day.lowC, u) : "&ndash;"});
        body += "</table><div class=\"note\">Hourly detail is not available for this place."
                "</div>";
        return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
    }
    const WeatherSite site = siteOf(where.place);
    const Scenarios::ForecastScenario scenario =
        context.scenarios ? context.scenarios->forecast() : Scenarios::ForecastScenario{};
    body += "<h2>Next " + std::to_string(kHourlyHours) + " hours</h2><table id=\"hourly\">" +
            row({"Hour", std::string("Temp ") + t, std::string("Feels ") + t, "Humidity", "Wind",
                 std::string("Rain ") + rainUnit(u) + "/h"},
                "th");
    const std::int64_t firstHour = (request.now / 3600 + 1) * 3600;
    for (int h = 0; h < kHourlyHours; ++h) {
        const Observation o = observe(site, firstHour + std::int64_t{h} * 3600);
        body += row({hourText(o.time, o.utcOffsetSeconds), whole(o.temperatureC, u),
                     whole(o.feelsLikeC, u), wholeText(o.humidityPercent) + " %",
                     windText(WindReading{o.sustained.directionDegrees, o.sustained.speedKmh}, u),
                     rainRateText(o.rainRateMmPerHour, u)});
    }
    body += "</table><h2>Next days</h2><table id=\"daily\">" +
            row({"Day", "Conditions", std::string("High ") + t, std::string("Low ") + t,
                 std::string("Rain ") + rainUnit(u), "Wind", "Sunrise", "Sunset"},
                "th");
    const std::int64_t today = localDayStartOf(site, request.now);
    for (int d = 0; d < kDailyDays; ++d) {
        const std::int64_t start = today + std::int64_t{d} * 86400;
        DayOutlook day = outlookOf(site, start);
        day.highC += scenario.generation;
        day.lowC += scenario.generation;
        const Outlook text = outlookText(day);
        body += row({dayName(start, day.utcOffsetSeconds, d),
                     std::string(text.line1) + ", " + text.line2, whole(day.highC, u),
                     whole(day.lowC, u), rainText(day.rainMm, u),
                     "up to " + speedText(day.windKmh, u) + " " + speedUnit(u),
                     clockText(day.sunriseHour), clockText(day.sunsetHour)});
    }
    body += "</table>";
    return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
}

// The Alerts tab's page: the warnings in force for the place, as the warning reply lists them.
ServiceReply replyAlertsPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const WarningsInForce warnings = warningsInForce(request, context);
    where.demo = warnings.record.demo && !warnings.fromScenario;
    std::string body = pageTop("Weather warnings", where);
    if (!warnings.fromScenario && !warnings.record.problem.empty()) {
        body += "<div class=\"note\" id=\"problem\">The warnings cannot be known now: " +
                escapeHtml(warnings.record.problem) + "</div>";
        return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
    }
    // The place's local clock, by its longitude, as the observation's.
    const int offset =
        static_cast<int>(std::lround(siteOf(where.place).position.longitude / 15.0)) * 3600;
    std::string rows;
    for (const AlertRecord& alert : warnings.record.alerts) {
        if (alert.expires <= request.now)
            continue;
        const std::string name =
            alert.event.empty() ? "Warning of type " + std::to_string(alert.typeCode) : alert.event;
        const std::int64_t minutes = (alert.expires - request.now + 59) / 60;
        rows += row({escapeHtml(name), "until " + hourText(alert.expires, offset),
                     "in " + std::to_string(minutes) + " min"});
    }
    if (rows.empty())
        body += "<div id=\"none\">No warnings in force.</div>";
    else
        body += "<table id=\"warnings\">" + rows + "</table>";
    return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
}

} // namespace vederiv
