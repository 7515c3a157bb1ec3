#include "server/handlers/ForecastText.h"
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageParts.h"
#include "server/handlers/PageText.h"
#include "server/model/PlaceText.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"
#include "server/source/AlertTypes.h"

#include <cmath>
#include <cstdio>

namespace vederiv {

namespace {

constexpr int kHourlyHours = 24;
constexpr int kDailyDays = 5;

// A reply's text cut to a length a page row can hold, at a character's start.
std::string shortText(const std::string& text) {
    constexpr std::size_t kLimit = 300;
    if (text.size() <= kLimit)
        return text;
    std::size_t end = kLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "...";
}

std::string pageReply(std::string body) {
    return body + "</body></html>\n";
}

} // namespace

// The Live tab's page: the current observation of the place, as the full reply has it.
ServiceReply replyLivePage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const LiveRecord live = pageLive(where, request, context);
    const Units u = where.units;
    std::string body = pageTop("Current conditions", where);
    const std::string station =
        stationName(where.place.stationDescription, 60) + " (" + where.place.stationId + ")";
    body += "<div>Station " + escapeHtml(station) + " &middot; observed at " +
            clockTimeText(live.time, live.utcOffsetSeconds) + "</div>";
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
// (a test's forecast change moves them alike); a real source gives its own hours and days.
ServiceReply replyForecastPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const Units u = where.units;
    const char* t = temperatureUnit(u);
    const ForecastRecord record = context.source.forecast(where.place, request.now);
    where.demo = record.demo;
    std::string body = pageTop("Forecast", where);
    if (!record.demo) {
        const HourlyRecord hourly = context.source.hourly(where.place, request.now, kHourlyHours);
        if (!hourly.hours.empty())
            body += (hourly.hours.size() == 1
                         ? std::string("<h2>Next hour</h2>")
                         : "<h2>Next " + std::to_string(hourly.hours.size()) + " hours</h2>") +
                    hoursTable(hourly, u, "hourly");
        else
            body += "<div class=\"note\">Hourly detail is not available for this place.</div>";
        if (!record.problem.empty())
            body += "<div class=\"note\">" + escapeHtml(record.problem) + "</div>";
        body += "<h2>Next days</h2><table id=\"daily\">" +
                row({"Day", "Conditions", std::string("High ") + t, std::string("Low ") + t}, "th");
        for (const ForecastDayRecord& day : record.days)
            body += row({escapeHtml(day.title), escapeHtml(day.text1 + " " + day.text2),
                         day.highC ? whole(*day.highC, u) : "&ndash;",
                         day.lowC ? whole(*day.lowC, u) : "&ndash;"});
        body += "</table>";
        return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
    }
    const WeatherSite site = siteOf(where.place);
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
        const DayOutlook day = modelDay(site, start, context);
        const Outlook text = outlookText(day);
        const auto [sunrise, sunset] = sunTexts(day);
        body += row({dayName(start, day.utcOffsetSeconds, d),
                     std::string(text.line1) + ", " + text.line2, whole(day.highC, u),
                     whole(day.lowC, u), rainText(day.rainMm, u),
                     "up to " + speedText(day.windKmh, u) + " " + speedUnit(u), sunrise, sunset});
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
        std::string name = alert.event;
        if (name.empty())
            name = warningTypeName(alert.typeCode);
        if (name.empty())
            name = "Weather warning";
        const std::int64_t minutes = (alert.expires - request.now + 59) / 60;
        std::string about = "<strong>" + escapeHtml(shortText(name)) + "</strong>";
        if (!alert.headline.empty())
            about += "<br>" + escapeHtml(shortText(alert.headline));
        if (!alert.area.empty())
            about += "<br><span class=\"note\">" + escapeHtml(shortText(alert.area)) + "</span>";
        const std::string keep = "<span style=\"white-space:nowrap\">"; // one line each
        // On the clock the source gave the end on (daylight saving included), else the place's.
        const int clock = alert.utcOffsetSeconds.value_or(offset);
        rows += row({about, keep + "until " + clockTimeText(alert.expires, clock) + "</span>",
                     keep + "in " + std::to_string(minutes) + " min</span>"});
    }
    if (rows.empty())
        body += "<div id=\"none\">No warnings in force.</div>";
    else
        body += "<table id=\"warnings\">" + rows + "</table>";
    return ServiceReply{200, pageReply(body), "text/html; charset=utf-8"};
}

} // namespace vederiv
