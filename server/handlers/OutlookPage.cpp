// The outlook of a place at a glance: the weather-window pane beside the live view (300 x 300
// pixels) and the Home tab.
#include "server/handlers/ForecastText.h"
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageParts.h"
#include "server/handlers/PageText.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

namespace vederiv {

namespace {

constexpr int kOutlookHours = 6;
constexpr std::size_t kPanePlaceLimit = 30;

// A period's condition as one line: the source gives it in two short ones.
std::string conditionOf(const ForecastDayRecord& day) {
    return day.text2.empty() ? day.text1 : day.text1 + " " + day.text2;
}

// Without hours: the source's next periods after the first.
std::string periodsTable(const ForecastRecord& forecast, Units u) {
    const char* t = temperatureUnit(u);
    std::string table =
        "<table id=\"periods\">" +
        row({"Next", "Conditions", std::string("High ") + t, std::string("Low ") + t}, "th");
    for (std::size_t d = 1; d < forecast.days.size(); ++d) {
        const ForecastDayRecord& day = forecast.days[d];
        table += row({escapeHtml(day.title), escapeHtml(conditionOf(day)),
                      day.highC ? whole(*day.highC, u) : "&ndash;",
                      day.lowC ? whole(*day.lowC, u) : "&ndash;"});
    }
    return table + "</table><div class=\"note\">Hourly detail is not available now.</div>";
}

// What both pages show below their headings: now, today, the next hours (or, without them, the
// source's next periods) and the warnings, with links that run the program's tab actions.
std::string outlookBlocks(const ServiceRequest& request, const ServiceContext& context,
                          const PagePlace& where, const LiveRecord& live, const std::string& page) {
    const Units u = where.units;
    const char* t = temperatureUnit(u);
    std::string body = "<div id=\"now\">";
    if (!live.problem.empty())
        body += "<span class=\"note\">Now: " + escapeHtml(live.problem) + "</span>";
    else
        body += "<span class=\"big\">" + readingText(live.temperatureC, temperatureText, u, t) +
                "</span><br>Feels like " + readingText(live.feelsLikeC, temperatureText, u, t) +
                " &middot; Wind " + windText(live.wind, u) + " &middot; at " +
                clockTimeText(live.time, live.utcOffsetSeconds);
    body += "</div>";

    const ForecastRecord forecast = context.source.forecast(where.place, request.now);
    if (forecast.demo) {
        const WeatherSite site = siteOf(where.place);
        const DayOutlook today = modelDay(site, localDayStartOf(site, request.now), context);
        const Outlook text = outlookText(today);
        body += "<div id=\"today\">Today: " + std::string(text.line1) + " &middot; High " +
                whole(today.highC, u) + t + " / Low " + whole(today.lowC, u) + t + "</div>";
        body += "<table id=\"hours\">" +
                row({"Hour", std::string("Temp ") + t, "Wind", std::string("Rain ") + rainUnit(u)},
                    "th");
        const std::int64_t firstHour = (request.now / 3600 + 1) * 3600;
        for (int h = 0; h < kOutlookHours; ++h) {
            const Observation o = observe(site, firstHour + std::int64_t{h} * 3600);
            body +=
                row({hourText(o.time, o.utcOffsetSeconds), whole(o.temperatureC, u),
                     windText(WindReading{o.sustained.directionDegrees, o.sustained.speedKmh}, u),
                     rainRateText(o.rainRateMmPerHour, u)});
        }
        body += "</table>";
    } else {
        if (forecast.days.empty()) {
            body += "<div class=\"note\" id=\"today\">No forecast now: " +
                    escapeHtml(forecast.problem) + "</div>";
        } else {
            const ForecastDayRecord& first = forecast.days.front();
            body += "<div id=\"today\">" + escapeHtml(first.title) + ": " +
                    escapeHtml(conditionOf(first)) +
                    (first.highC ? " &middot; High " + whole(*first.highC, u) + t : "") +
                    (first.lowC ? " &middot; Low " + whole(*first.lowC, u) + t : "") + "</div>";
        }
        const HourlyRecord hourly = context.source.hourly(where.place, request.now, kOutlookHours);
        if (!hourly.hours.empty())
            body += hoursTable(hourly, u, "hours");
        else
            body += periodsTable(forecast, u);
    }

    const int warnings = warningsCount(request, context);
    body += "<div id=\"warnings\">";
    if (warnings < 0)
        body += "<span class=\"note\">The warnings cannot be known now.</span>";
    else if (warnings == 0)
        body += "No warnings in force.";
    else
        body += actionLink(page, "_BOLT_ACTION_SET_TAB_=_TAB_ALERT_&",
                           std::to_string(warnings) +
                               (warnings == 1 ? " warning in force" : " warnings in force"),
                           "alerts");
    return body + "</div>";
}

} // namespace

// The weather-window pane: a compact heading, so that the whole outlook fits the pane.
ServiceReply replyOutlookPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const LiveRecord live = pageLive(where, request, context);
    std::string body =
        pageHead("2px 4px") +
        "<style>html,body{height:100%}body{font-size:12px;overflow:hidden}h2{margin:4px 0 2px}"
        "table{margin:2px auto 4px}th,td{padding:1px 6px}a.btn{margin:2px;"
        "padding:3px 10px}</style>"
        "<h2>" +
        escapeHtml(placeTitle(where, kPanePlaceLimit)) + (where.demo ? kDemoMark : "") + "</h2>";
    if (!where.asked)
        body += "<div class=\"note\">No place was given: the default place.</div>";
    else if (!where.askedZip.empty() && where.place.zip.empty())
        body += "<div class=\"note\">&quot;" + escapeHtml(where.askedZip) +
                "&quot; is not a ZIP code: the station's place.</div>";
    body += outlookBlocks(request, context, where, live, "weather-window.html");
    if (where.demo)
        body += "<div class=\"note\">Demo weather, made up by this service.</div>";
    return htmlReply(body);
}

// The Home tab: the same outlook under the full heading, with the ways on to the other tabs.
ServiceReply replyHomePage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const LiveRecord live = pageLive(where, request, context);
    std::string body =
        pageTop("Home", where) + outlookBlocks(request, context, where, live, "top0.html") +
        "<div>" +
        actionLink("top0.html", "_BOLT_ACTION_SET_TAB_=_TAB_FORECAST_&", "Forecast", "forecast") +
        actionLink("top0.html", "_BOLT_ACTION_SET_TAB_=_TAB_MYALERTS_&", "MyAlerts", "myalerts") +
        actionLink("top0.html", "_BOLT_ACTION_LIVE_", "Live weather", "live") + "</div>";
    return htmlReply(body);
}

} // namespace vederiv
