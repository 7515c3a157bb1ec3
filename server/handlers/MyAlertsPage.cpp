// The MyAlerts page: which of the user's thresholds were crossed ("MyAlert=n", n being the
// reading's index in the observation, as the program appends them) with the readings now, or,
// without any, what MyAlerts is and where to set it.
#include "server/handlers/KindHandler.h"
#include "server/handlers/PageParts.h"
#include "server/handlers/PageText.h"
#include "server/model/UnitText.h"

#include <array>
#include <cctype>

namespace vederiv {

namespace {

constexpr int kHeatIndex = 1;
constexpr int kWindChill = 14;
constexpr int kLastIndex = 32;

struct Measure {
    int index;
    const char* name;
    std::string (*value)(const LiveRecord&, Units);
};

std::string degrees(const Reading& r, Units u) {
    return readingText(r, temperatureText, u, temperatureUnit(u));
}
std::string speed(const Reading& r, Units u) {
    return readingText(r, speedText, u, speedUnit(u));
}

// The readings MyAlerts watches, in the order the preferences list them. The heat index and the
// wind chill are both the feels-like reading, which the program compares with either threshold
// by the temperature; the pressure change is watched without being listed there.
constexpr Measure kMeasures[] = {
    {2, "Temperature", [](const LiveRecord& o, Units u) { return degrees(o.temperatureC, u); }},
    {13, "Dew Point", [](const LiveRecord& o, Units u) { return degrees(o.dewPointC, u); }},
    {10, "Humidity",
     [](const LiveRecord& o, Units) {
         return o.humidityPercent ? wholeText(*o.humidityPercent) + " %" : "&ndash;";
     }},
    {kHeatIndex, "Heat Index",
     [](const LiveRecord& o, Units u) { return degrees(o.feelsLikeC, u); }},
    {kWindChill, "Wind Chill",
     [](const LiveRecord& o, Units u) { return degrees(o.feelsLikeC, u); }},
    {26, "Sustained Wind",
     [](const LiveRecord& o, Units u) { return speed(o.sustained.speedKmh, u); }},
    {6, "Wind Gust", [](const LiveRecord& o, Units u) { return speed(o.gust.speedKmh, u); }},
    {7, "Daily Rain",
     [](const LiveRecord& o, Units u) {
         return readingText(o.rainTodayMm, rainText, u, rainUnit(u));
     }},
    {8, "Rainfall Rate",
     [](const LiveRecord& o, Units u) {
         return readingText(o.rainRateMmPerHour, rainRateText, u, rainUnit(u)) +
                (o.rainRateMmPerHour ? "/h" : "");
     }},
    {11, "High Temp", [](const LiveRecord& o, Units u) { return degrees(o.highC, u); }},
    {12, "Low Temp", [](const LiveRecord& o, Units u) { return degrees(o.lowC, u); }},
    {9, "Pressure",
     [](const LiveRecord& o, Units u) {
         return readingText(o.pressureHpa, pressureText, u, pressureUnit(u));
     }},
    {18, "Pressure Change",
     [](const LiveRecord& o, Units u) {
         return readingText(o.pressureRateHpaPerHour, pressureRateText, u, pressureUnit(u)) +
                (o.pressureRateHpaPerHour ? "/h" : "");
     }},
};

const Measure* measureOf(int index) {
    for (const Measure& m : kMeasures)
        if (m.index == index)
            return &m;
    return nullptr;
}

// The indices the query names: one or two digits, 1 to 32, of a watched reading; anything else
// is left out.
std::array<bool, kLastIndex + 1> namedIndices(const QueryFields& query) {
    std::array<bool, kLastIndex + 1> named{};
    for (const auto& [name, value] : query) {
        if (!equalsIgnoringCase(name, "MyAlert") || value.empty() || value.size() > 2 ||
            !std::isdigit(static_cast<unsigned char>(value[0])) ||
            (value.size() == 2 && !std::isdigit(static_cast<unsigned char>(value[1]))))
            continue;
        const int index = std::stoi(value);
        if (index >= 1 && index <= kLastIndex && measureOf(index))
            named[static_cast<std::size_t>(index)] = true;
    }
    return named;
}

// The feels-like alert is one: the heat index above the program's dividing temperature (70 °F,
// 21 °C), the wind chill at or below it.
const char* feelsLikeName(const LiveRecord& live, Units units) {
    if (!live.temperatureC)
        return "Heat Index / Wind Chill";
    const double line = units == Units::Metric ? 21.0 : (70.0 - 32.0) * 5.0 / 9.0;
    return *live.temperatureC > line ? "Heat Index" : "Wind Chill";
}

} // namespace

ServiceReply replyMyAlertsPage(const ServiceRequest& request, const ServiceContext& context) {
    PagePlace where = pagePlace(request, context);
    const LiveRecord live = pageLive(where, request, context);
    const Units u = where.units;
    std::string body = pageTop("MyAlerts", where);
    if (!live.problem.empty())
        body += "<div class=\"note\">" + escapeHtml(live.problem) + "</div>";
    const std::string page = "more-observations.html";
    const auto named = namedIndices(request.query);
    std::string rows;
    bool feelsLikeShown = false;
    for (int i = 1; i <= kLastIndex; ++i) {
        if (!named[static_cast<std::size_t>(i)])
            continue;
        const Measure& m = *measureOf(i);
        const bool feelsLike = i == kHeatIndex || i == kWindChill;
        if (feelsLike && feelsLikeShown)
            continue;
        feelsLikeShown = feelsLikeShown || feelsLike;
        rows += row({feelsLike ? feelsLikeName(live, u) : m.name, m.value(live, u)});
    }
    if (!rows.empty()) {
        body += "<div id=\"crossed\">These readings crossed the thresholds you set in MyAlerts. "
                "Their values now:</div><table id=\"myalerts\">" +
                row({"Reading", "Now"}, "th") + rows + "</table><div>" +
                actionLink(page, "_BOLT_ACTION_PREFERENCES_DIALOG_4", "Change the thresholds",
                           "preferences") +
                "</div>";
        return htmlReply(body);
    }
    body += "<div id=\"about\">MyAlerts watches readings of the live weather against limits you "
            "set, and tells you when one crosses them: the tray icon flashes, with a balloon "
            "and a sound if you wish. Set them in Preferences, on the MyAlerts page: pick a "
            "reading, its lowest and highest value, and tick &quot;Monitor?&quot;.</div>"
            "<div id=\"repeat\">Once you open an alert, the same reading alerts again only after "
            "the wait you set there (&quot;If the same alert reappears, wait ... minutes&quot;) "
            "has passed since you opened it. Until you open it, a reading that crosses its limit "
            "again alerts again.</div><div>" +
            actionLink(page, "_BOLT_ACTION_PREFERENCES_DIALOG_4", "Set MyAlerts", "preferences") +
            "</div><h2>What MyAlerts can watch, now</h2><table id=\"watchable\">" +
            row({"Reading", "Now"}, "th");
    for (const Measure& m : kMeasures)
        body += row({m.name, m.value(live, u)});
    return htmlReply(body + "</table>");
}

} // namespace vederiv
