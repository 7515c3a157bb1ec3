#include "server/control/Scenarios.h"
#include "server/handlers/ForecastText.h"
#include "server/handlers/KindHandler.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace vederiv {

namespace {

constexpr const char* kForecastTag = "31";
constexpr int kForecastIntervalSeconds = 600;
constexpr const char* kDemoMark = " (demo)";

// A real forecast as the source gives it: its days (a missing high or low stays empty; a place
// without one says so in the first day's name), no sunrise or sunset (not part of it).
ServiceReply replyRealForecast(const ForecastRecord& record, Units units) {
    std::string body = kForecastTag;
    auto add = [&body](const std::string& field) { body += '|' + field.substr(0, 30); };
    add("0");
    for (std::size_t d = 0; d < 3; ++d) {
        ForecastDayRecord day;
        if (d < record.days.size())
            day = record.days[d];
        else if (d == 0)
            day.title = record.problem;
        add(day.title);
        add(day.highC ? whole(*day.highC, units) : "");
        add(day.lowC ? whole(*day.lowC, units) : "");
        add(std::to_string(day.condition));
        add(day.text1);
        add(day.text2);
    }
    add("");
    add("");
    add(std::to_string(kForecastIntervalSeconds));
    return ServiceReply{200, body};
}

} // namespace

Outlook outlookText(const DayOutlook& day) {
    const bool freezing = day.highC < 1.0;
    if (day.rainMm > 20)
        return {freezing ? 22 : 18, freezing ? "Snow" : "Thunderstorms", "Heavy at times"};
    if (day.rainMm > 6)
        return {freezing ? 21 : 15, freezing ? "Light Snow" : "Rain", "Likely"};
    if (day.rainMm > 0.5)
        return {freezing ? 19 : 17, freezing ? "Flurries" : "Showers", "Scattered"};
    if (day.windKmh > 45)
        return {11, "Windy", "Partly Cloudy"};
    if (day.cloudiness < 0.35)
        return {0, "Sunny", "Clear Skies"};
    if (day.cloudiness < 0.55)
        return {2, "Partly Cloudy", "Dry"};
    if (day.cloudiness < 0.75)
        return {3, "Mostly Cloudy", "Dry"};
    return {37, "Cloudy", "Overcast"};
}

std::string whole(double celsius, Units units) {
    const double value = units == Units::Metric ? celsius : celsius * 9.0 / 5.0 + 32.0;
    return wholeText(std::round(value));
}

std::string clockText(double hour) {
    const int minutes = static_cast<int>(std::lround(hour * 60)) % (24 * 60);
    const int h = minutes / 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d %s", h % 12 == 0 ? 12 : h % 12, minutes % 60,
                  h < 12 ? "AM" : "PM");
    return text;
}

std::string clockTimeText(std::int64_t time, int utcOffsetSeconds) {
    const std::int64_t local = time + utcOffsetSeconds;
    const std::int64_t secondOfDay = ((local % 86400) + 86400) % 86400;
    return clockText(static_cast<double>(secondOfDay / 60) / 60.0);
}

std::string dayName(std::int64_t dayStart, int offset, int index) {
    if (index == 0)
        return "Today";
    static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    std::time_t local = static_cast<std::time_t>(dayStart + offset + 43200);
    std::tm parts{};
    gmtime_r(&local, &parts);
    return kNames[parts.tm_wday];
}

// "31", a carried text, then per day (today and the next two) its name, high, low, condition
// code and two condition lines, then sunrise, sunset and the refresh interval in seconds. The
// model's days are named "Today (demo)", "Monday (demo)", ...
ServiceReply replyForecast(const ServiceRequest& request, const ServiceContext& context) {
    const Place place = placeOfRequest(request, context);
    const Units units = unitsFromField(fieldOr(request.query, "Units"));
    if (ForecastRecord record = context.source.forecast(place, request.now); !record.demo)
        return replyRealForecast(record, units);
    const WeatherSite site = siteOf(place);
    const Scenarios::ForecastScenario scenario =
        context.scenarios ? context.scenarios->forecast() : Scenarios::ForecastScenario{};
    const std::int64_t today = localDayStartOf(site, request.now);
    std::string body = kForecastTag;
    auto add = [&body](const std::string& field) { body += '|' + field.substr(0, 30); };
    add("0");
    DayOutlook first;
    for (int d = 0; d < 3; ++d) {
        const std::int64_t start = today + std::int64_t{d} * 86400;
        DayOutlook day = outlookOf(site, start);
        if (d == 0)
            first = day;
        // Each change a test asks for moves the temperatures by a whole degree.
        day.highC += scenario.generation;
        day.lowC += scenario.generation;
        Outlook text = outlookText(day);
        if (scenario.codes)
            text.code = (*scenario.codes)[static_cast<std::size_t>(d)];
        // Invented weather says so on every day, as the model's station name does.
        add(dayName(start, day.utcOffsetSeconds, d) + kDemoMark);
        add(whole(day.highC, units));
        add(whole(day.lowC, units));
        add(std::to_string(text.code));
        add(text.line1);
        add(text.line2);
    }
    add(clockText(first.sunriseHour));
    add(clockText(first.sunsetHour));
    add(std::to_string(kForecastIntervalSeconds));
    return ServiceReply{200, body};
}

} // namespace vederiv
