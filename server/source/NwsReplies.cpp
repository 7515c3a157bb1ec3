#include "server/source/NwsReplies.h"

#include "server/source/AlertTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <set>

namespace vederiv {

namespace {

using nlohmann::json;

// How deep the body's arrays and objects nest, counted without parsing: strings are skipped.
// Stops counting once beyond `limit`.
int nestingDepth(std::string_view body, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The body's JSON, or nothing when it is not JSON or beyond the size and depth limits.
std::optional<json> parse(std::string_view body) {
    if (body.size() > kMaxReplyBytes || nestingDepth(body, kMaxReplyDepth) > kMaxReplyDepth)
        return std::nullopt;
    json reply = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (reply.is_discarded())
        return std::nullopt;
    return reply;
}

const json* member(const json& object, const char* name) {
    if (!object.is_object())
        return nullptr;
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::string text(const json& object, const char* name) {
    const json* value = member(object, name);
    return value && value->is_string() ? value->get<std::string>() : std::string{};
}

// At most `limit` bytes of a text, not cutting a UTF-8 character in two.
std::string cutText(std::string textIn, std::size_t limit) {
    if (textIn.size() <= limit)
        return textIn;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(textIn[cut]) & 0xC0) == 0x80)
        --cut;
    textIn.resize(cut);
    return textIn;
}

std::optional<double> number(const json* value) {
    if (!value || !value->is_number())
        return std::nullopt;
    const double n = value->get<double>();
    return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// The values a reading can take on Earth, in the unit it is kept in; beyond them a reply is
// wrong, and the reading is missing rather than shown.
struct Range {
    double low, high;
};
constexpr Range kAirTemperatureC{-90, 60};
constexpr Range kHeatIndexC{-90, 85};
constexpr Range kWindChillC{-100, 60};
constexpr Range kPercent{0, 100};
constexpr Range kDirectionDegrees{0, 360};
constexpr Range kWindKmh{0, 400};
constexpr Range kGustKmh{0, 450};
constexpr Range kStationPressureHpa{500, 1100}; // mountain stations report far below sea level
constexpr Range kSeaLevelPressureHpa{850, 1100};
constexpr Range kRainLastHourMm{0, 400};
constexpr Range kVisibilityM{0, 1000000};
constexpr Range kCloudBaseM{0, 30000};
constexpr Range kLongitude{-180, 180};
constexpr int kGridLimit = 9999;
constexpr std::size_t kOfficeLimit = 4;
constexpr std::size_t kRadarIdLimit = 5;
constexpr std::size_t kKeptHours = 48;
constexpr std::size_t kKeptPeriods = 32;
// The API's forecasts reach a week ahead; none reaches past a fortnight.
constexpr std::int64_t kForecastReach = 16 * 86400;
constexpr std::size_t kKeptAlerts = 100;
constexpr std::size_t kNameLimit = 64;
constexpr std::size_t kSummaryLimit = 256;
constexpr std::size_t kEventLimit = 100;

Reading within(Reading value, Range range) {
    return value && *value >= range.low && *value <= range.high ? value : std::nullopt;
}

enum class Quantity { Temperature, Speed, Pressure, Length, Precipitation, Percent, Angle };

// A value in the unit the quantity is kept in (°C, km/h, hPa, m, mm, %, degrees).
std::optional<double> toMetric(double value, std::string_view unit, Quantity quantity) {
    switch (quantity) {
    case Quantity::Temperature:
        if (unit == "degC")
            return value;
        if (unit == "degF")
            return (value - 32.0) * 5.0 / 9.0;
        if (unit == "K")
            return value - 273.15;
        return std::nullopt;
    case Quantity::Speed:
        if (unit == "km_h-1")
            return value;
        if (unit == "m_s-1")
            return value * 3.6;
        if (unit == "kn" || unit == "kt")
            return value * 1.852;
        if (unit == "mi_h-1")
            return value * 1.609344;
        return std::nullopt;
    case Quantity::Pressure:
        if (unit == "Pa")
            return value / 100.0;
        if (unit == "hPa")
            return value;
        return std::nullopt;
    case Quantity::Length:
        if (unit == "m")
            return value;
        if (unit == "km")
            return value * 1000.0;
        if (unit == "ft")
            return value * 0.3048;
        if (unit == "mm")
            return value / 1000.0;
        return std::nullopt;
    case Quantity::Precipitation:
        if (unit == "mm")
            return value;
        if (unit == "m")
            return value * 1000.0;
        if (unit == "cm")
            return value * 10.0;
        if (unit == "in")
            return value * 25.4;
        return std::nullopt;
    case Quantity::Percent:
        return unit == "percent" ? std::optional<double>(value) : std::nullopt;
    case Quantity::Angle:
        return unit == "degree_(angle)" ? std::optional<double>(value) : std::nullopt;
    }
    return std::nullopt;
}

// {"unitCode": "wmoUnit:degC", "value": 5.6, "qualityControl": "V"}: null values, values
// quality control rejected, units not known and values out of range are missing.
Reading quantity(const json& object, const char* name, Quantity kind, Range range) {
    const json* q = member(object, name);
    if (!q || !q->is_object())
        return std::nullopt;
    const auto value = number(member(*q, "value"));
    if (!value || text(*q, "qualityControl") == "X")
        return std::nullopt;
    std::string unit = text(*q, "unitCode");
    if (auto colon = unit.rfind(':'); colon != std::string::npos)
        unit.erase(0, colon + 1);
    return within(toMetric(*value, unit, kind), range);
}

int daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int digits(std::string_view text, std::size_t at, std::size_t count, bool& ok) {
    int value = 0;
    if (at + count > text.size()) {
        ok = false;
        return 0;
    }
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            ok = false;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string cutAtWord(std::string_view textIn, std::size_t limit, std::string_view& rest) {
    while (!textIn.empty() && textIn.front() == ' ')
        textIn.remove_prefix(1);
    if (textIn.size() <= limit) {
        rest = {};
        return std::string(textIn);
    }
    std::size_t cut = textIn.rfind(' ', limit);
    if (cut == std::string_view::npos || cut == 0)
        cut = limit;
    rest = textIn.substr(cut);
    std::string line(textIn.substr(0, cut));
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

Reading periodTemperature(const json& period) {
    const json* t = member(period, "temperature");
    if (t && t->is_object()) // the quantitative form some replies use
        return quantity(period, "temperature", Quantity::Temperature, kAirTemperatureC);
    const auto value = number(t);
    if (!value)
        return std::nullopt;
    const std::string unit = text(period, "temperatureUnit");
    if (unit == "C")
        return within(*value, kAirTemperatureC);
    if (unit == "F" || unit.empty())
        return within((*value - 32.0) * 5.0 / 9.0, kAirTemperatureC);
    return std::nullopt;
}

// "10 mph", "5 to 10 mph" (the higher), "16 km/h", or a value with a unit code, as the API
// writes a period's wind; missing for a unit it does not know.
Reading periodWindSpeed(const json& period) {
    const json* w = member(period, "windSpeed");
    if (w && w->is_object()) {
        if (number(member(*w, "value")))
            return quantity(period, "windSpeed", Quantity::Speed, kWindKmh);
        const auto high = number(member(*w, "maxValue"));
        std::string unit = text(*w, "unitCode");
        if (auto colon = unit.rfind(':'); colon != std::string::npos)
            unit.erase(0, colon + 1);
        return high ? within(toMetric(*high, unit, Quantity::Speed), kWindKmh) : std::nullopt;
    }
    if (!w || !w->is_string())
        return std::nullopt;
    const std::string words = w->get<std::string>();
    std::optional<double> value;
    std::size_t at = 0;
    while (at < words.size()) {
        if (!std::isdigit(static_cast<unsigned char>(words[at]))) {
            ++at;
            continue;
        }
        double n = 0;
        const char* from = words.data() + at;
        const auto [end, error] = std::from_chars(from, words.data() + words.size(), n);
        if (error != std::errc{} || end == from)
            return std::nullopt;
        value = value ? std::max(*value, n) : n;
        at += static_cast<std::size_t>(end - from);
    }
    if (!value)
        return std::nullopt;
    const std::size_t last = words.find_last_of("0123456789");
    std::string unit;
    for (char c : words.substr(last + 1))
        if (c != ' ')
            unit += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (unit == "mph")
        return within(*value * 1.609344, kWindKmh);
    if (unit == "km/h" || unit == "kph")
        return within(*value, kWindKmh);
    if (unit == "kt" || unit == "kts" || unit == "knots")
        return within(*value * 1.852, kWindKmh);
    if (unit == "m/s")
        return within(*value * 3.6, kWindKmh);
    return std::nullopt;
}

// "SW" as the degrees it comes from; missing for anything but the sixteen points.
Reading compassPointDegrees(std::string_view point) {
    static constexpr const char* kPoints[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                              "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    for (std::size_t i = 0; i < std::size(kPoints); ++i)
        if (point == kPoints[i])
            return 22.5 * static_cast<double>(i);
    return std::nullopt;
}

ForecastDayRecord dayOf(const ForecastPeriod& period) {
    ForecastDayRecord day;
    day.title = period.name;
    day.condition = period.condition;
    auto [line1, line2] = conditionLines(period.summary);
    day.text1 = line1;
    day.text2 = line2;
    if (period.daytime)
        day.highC = period.temperatureC;
    else
        day.lowC = period.temperatureC;
    return day;
}

int alertId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    const int id = static_cast<int>(hash & 0x7fffffffu);
    return id == 0 ? 1 : id;
}

// The station's approximate local time, from its longitude: an hour per 15 degrees.
int utcOffsetOf(const json& reply) {
    const json* geometry = member(reply, "geometry");
    const json* coordinates = geometry ? member(*geometry, "coordinates") : nullptr;
    if (!coordinates || !coordinates->is_array() || coordinates->size() < 2)
        return 0;
    const Reading longitude = within(number(&(*coordinates)[0]), kLongitude);
    return longitude ? static_cast<int>(std::lround(*longitude / 15.0)) * 3600 : 0;
}

} // namespace

std::optional<std::int64_t> parseIsoTime(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS[.fff](Z|±HH:MM)
    bool ok = t.size() >= 20 && t[4] == '-' && t[7] == '-' && (t[10] == 'T' || t[10] == ' ') &&
              t[13] == ':' && t[16] == ':';
    if (!ok)
        return std::nullopt;
    const int year = digits(t, 0, 4, ok), month = digits(t, 5, 2, ok), day = digits(t, 8, 2, ok);
    const int hour = digits(t, 11, 2, ok), minute = digits(t, 14, 2, ok),
              second = digits(t, 17, 2, ok);
    if (!ok || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return std::nullopt;
    std::size_t at = 19;
    if (at < t.size() && t[at] == '.') {
        ++at;
        while (at < t.size() && std::isdigit(static_cast<unsigned char>(t[at])))
            ++at;
    }
    std::int64_t offset = 0;
    if (at < t.size() && t[at] == 'Z') {
        ++at;
    } else if (at + 6 == t.size() && (t[at] == '+' || t[at] == '-') && t[at + 3] == ':') {
        const int oh = digits(t, at + 1, 2, ok), om = digits(t, at + 4, 2, ok);
        // The world's zones lie between -12:00 and +14:00.
        if (!ok || om > 59 || oh * 60 + om > 14 * 60)
            return std::nullopt;
        offset = (t[at] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != t.size())
        return std::nullopt;
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::shared_ptr<const KeptObservation> readObservationReply(std::string_view body) {
    const std::optional<json> reply = parse(body);
    if (!reply)
        return nullptr;
    auto kept = std::make_shared<KeptObservation>();
    LiveRecord& record = kept->record;
    record.problem = "No recent observation";
    const json* props = member(*reply, "properties");
    if (!props || !props->is_object())
        return kept;
    const auto time = parseIsoTime(text(*props, "timestamp"));
    if (!time)
        return kept;
    record.time = *time;
    record.utcOffsetSeconds = utcOffsetOf(*reply);

    const json& p = *props;
    constexpr Quantity kTemperature = Quantity::Temperature;
    record.temperatureC = quantity(p, "temperature", kTemperature, kAirTemperatureC);
    record.dewPointC = quantity(p, "dewpoint", kTemperature, kAirTemperatureC);
    record.humidityPercent = quantity(p, "relativeHumidity", Quantity::Percent, kPercent);
    record.highC = quantity(p, "maxTemperatureLast24Hours", kTemperature, kAirTemperatureC);
    record.lowC = quantity(p, "minTemperatureLast24Hours", kTemperature, kAirTemperatureC);
    const Reading heatIndex = quantity(p, "heatIndex", kTemperature, kHeatIndexC);
    const Reading windChill = quantity(p, "windChill", kTemperature, kWindChillC);
    const Reading& t = record.temperatureC;
    // Where an index does not apply it is the temperature itself, as the replies always say.
    record.heatIndexC = heatIndex ? heatIndex : (t && *t < 26.7 ? t : std::nullopt);
    record.windChillC = windChill ? windChill : (t && *t > 10.0 ? t : std::nullopt);
    record.feelsLikeC = heatIndex ? heatIndex : windChill ? windChill : t;

    record.wind.directionDegrees = quantity(p, "windDirection", Quantity::Angle, kDirectionDegrees);
    record.wind.speedKmh = quantity(p, "windSpeed", Quantity::Speed, kWindKmh);
    record.sustained = record.wind; // a station's report is a two-minute mean
    if (Reading gust = quantity(p, "windGust", Quantity::Speed, kGustKmh)) {
        record.gust.speedKmh = gust;
        record.gust.directionDegrees = record.wind.directionDegrees;
    }
    record.pressureHpa = quantity(p, "barometricPressure", Quantity::Pressure, kStationPressureHpa);
    if (!record.pressureHpa)
        record.pressureHpa =
            quantity(p, "seaLevelPressure", Quantity::Pressure, kSeaLevelPressureHpa);
    record.rainRateMmPerHour =
        quantity(p, "precipitationLastHour", Quantity::Precipitation, kRainLastHourMm);
    if (Reading visibility = quantity(p, "visibility", Quantity::Length, kVisibilityM))
        record.visibilityKm = *visibility / 1000.0;
    if (const json* layers = member(p, "cloudLayers"); layers && layers->is_array()) {
        for (const json& layer : *layers) {
            Reading base = quantity(layer, "base", Quantity::Length, kCloudBaseM);
            if (base && (!record.cloudBaseM || *base < *record.cloudBaseM))
                record.cloudBaseM = base;
        }
    }
    record.problem.clear();
    return kept;
}

LiveRecord observationAt(const KeptObservation& kept, std::int64_t now) {
    const LiveRecord& record = kept.record;
    if (!record.problem.empty() || now - record.time > kStaleObservationSeconds ||
        record.time - now > kFutureObservationSeconds) {
        LiveRecord none;
        none.problem = "No recent observation";
        return none;
    }
    return record;
}

std::shared_ptr<const KeptGrid> readGridReply(std::string_view body) {
    const std::optional<json> reply = parse(body);
    if (!reply)
        return nullptr;
    auto kept = std::make_shared<KeptGrid>();
    const json* props = member(*reply, "properties");
    if (!props)
        return kept;
    // Radar ids are four letters or digits ("KDIX", "TJUA"); they name a file of the radar
    // pictures' server.
    const std::string radar = text(*props, "radarStation");
    if (radar.size() >= 3 && radar.size() <= kRadarIdLimit &&
        std::all_of(radar.begin(), radar.end(),
                    [](unsigned char c) { return std::isalnum(c) != 0; }))
        for (char c : radar)
            kept->radarStation += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string office = text(*props, "gridId");
    const auto x = number(member(*props, "gridX")), y = number(member(*props, "gridY"));
    const auto cell = [](const std::optional<double>& n) {
        return n && *n >= 0 && *n <= kGridLimit && *n == std::floor(*n);
    };
    if (office.empty() || office.size() > kOfficeLimit || !cell(x) || !cell(y) ||
        !std::all_of(office.begin(), office.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; }))
        return kept;
    kept->forecastPath = "/gridpoints/" + office + "/" + std::to_string(static_cast<int>(*x)) +
                         "," + std::to_string(static_cast<int>(*y)) + "/forecast";
    // Built from the checked cell like the daily one, never taken from the reply's address.
    if (!text(*props, "forecastHourly").empty())
        kept->hourlyPath = kept->forecastPath + "/hourly";
    return kept;
}

std::shared_ptr<const KeptForecast> readForecastReply(std::string_view body) {
    const std::optional<json> reply = parse(body);
    if (!reply)
        return nullptr;
    auto kept = std::make_shared<KeptForecast>();
    const json* props = member(*reply, "properties");
    const json* periods = props ? member(*props, "periods") : nullptr;
    if (!periods || !periods->is_array())
        return kept;
    for (const json& item : *periods) {
        if (kept->periods.size() == kKeptPeriods)
            break;
        ForecastPeriod period;
        // An end that is given but cannot be true (no such date, no such zone) makes the whole
        // period no reading.
        const std::string endText = text(item, "endTime");
        period.endTime = parseIsoTime(endText);
        if (!endText.empty() && !period.endTime)
            continue;
        period.name = cutText(text(item, "name"), kNameLimit);
        const json* daytime = member(item, "isDaytime");
        period.daytime = !(daytime && daytime->is_boolean() && !daytime->get<bool>());
        period.temperatureC = periodTemperature(item);
        period.condition = conditionOfIcon(text(item, "icon"));
        period.summary = cutText(text(item, "shortForecast"), kSummaryLimit);
        kept->periods.push_back(std::move(period));
    }
    return kept;
}

ForecastRecord forecastAt(const KeptForecast& kept, std::int64_t now) {
    ForecastRecord record;
    std::vector<const ForecastPeriod*> coming;
    // A kept forecast loses its past periods; a period said to end further ahead than any
    // forecast reaches (a year 9999) is no reading.
    for (const ForecastPeriod& period : kept.periods)
        if (!period.endTime || (*period.endTime > now && *period.endTime - now <= kForecastReach))
            coming.push_back(&period);
    for (std::size_t i = 0; i < coming.size() && record.days.size() < 3; ++i) {
        ForecastDayRecord day = dayOf(*coming[i]);
        if (coming[i]->daytime && i + 1 < coming.size() && !coming[i + 1]->daytime)
            day.lowC = coming[++i]->temperatureC;
        record.days.push_back(day);
    }
    if (record.days.empty())
        record.problem = "No forecast";
    return record;
}

std::shared_ptr<const KeptHourly> readHourlyReply(std::string_view body) {
    const std::optional<json> reply = parse(body);
    if (!reply)
        return nullptr;
    auto kept = std::make_shared<KeptHourly>();
    const json* props = member(*reply, "properties");
    const json* periods = props ? member(*props, "periods") : nullptr;
    if (!periods || !periods->is_array())
        return kept;
    for (const json& item : *periods) {
        if (kept->periods.size() == kKeptHours)
            break;
        const std::string startText = text(item, "startTime");
        const auto start = parseIsoTime(startText);
        auto end = parseIsoTime(text(item, "endTime"));
        if (!start)
            continue;
        if (!end || *end <= *start || *end - *start > 6 * 3600)
            end = *start + 3600;
        HourlyPeriod period;
        period.start = *start;
        period.end = *end;
        if (auto wall = parseIsoTime(startText.substr(0, 19) + "Z");
            wall && std::abs(*wall - *start) <= 14 * 3600)
            period.utcOffsetSeconds = static_cast<int>(*wall - *start);
        period.temperatureC = periodTemperature(item);
        period.wind.speedKmh = periodWindSpeed(item);
        period.wind.directionDegrees = compassPointDegrees(text(item, "windDirection"));
        period.rainChancePercent =
            quantity(item, "probabilityOfPrecipitation", Quantity::Percent, kPercent);
        period.summary = cutText(text(item, "shortForecast"), kSummaryLimit);
        kept->periods.push_back(std::move(period));
    }
    return kept;
}

HourlyRecord hourlyAt(const KeptHourly& kept, std::int64_t now, int count) {
    HourlyRecord record;
    for (const HourlyPeriod& period : kept.periods) {
        if (static_cast<int>(record.hours.size()) >= count)
            break;
        if (period.end <= now) // a kept forecast loses the hours that are over
            continue;
        record.hours.push_back(HourRecord{period.start, period.utcOffsetSeconds,
                                          period.temperatureC, period.wind,
                                          period.rainChancePercent, period.summary});
    }
    if (record.hours.empty())
        record.problem = "No hourly forecast";
    return record;
}

std::shared_ptr<const KeptAlerts> readAlertsReply(std::string_view body) {
    const std::optional<json> reply = parse(body);
    if (!reply)
        return nullptr;
    auto kept = std::make_shared<KeptAlerts>();
    const json* features = member(*reply, "features");
    if (!features || !features->is_array())
        return kept;
    kept->listed = true;
    for (const json& feature : *features) {
        if (kept->alerts.size() == kKeptAlerts)
            break;
        const json* props = member(feature, "properties");
        if (!props || text(*props, "status") != "Actual")
            continue;
        const std::string kind = text(*props, "messageType");
        if (kind != "Alert" && kind != "Update")
            continue;
        std::string name = text(*props, "id");
        if (name.empty())
            name = text(feature, "id");
        const std::string event = text(*props, "event");
        if (name.empty() || event.empty())
            continue;
        std::string endText = text(*props, "ends");
        auto end = parseIsoTime(endText);
        if (!end) {
            endText = text(*props, "expires");
            end = parseIsoTime(endText);
        }
        if (!end)
            continue;
        std::vector<std::string> vtec;
        const json* parameters = member(*props, "parameters");
        const json* codes = parameters ? member(*parameters, "VTEC") : nullptr;
        for (std::size_t i = 0; codes && codes->is_array() && i < codes->size() && i < 8; ++i)
            if ((*codes)[i].is_string())
                vtec.push_back(cutText((*codes)[i].get<std::string>(), kEventLimit));
        AlertRecord alert{alertId(name),
                          warningTypeOfAlert(event, vtec),
                          *end,
                          cutText(event, kEventLimit),
                          "",
                          "",
                          {}};
        alert.headline = cutText(text(*props, "headline"), kSummaryLimit);
        alert.area = cutText(text(*props, "areaDesc"), 4 * kSummaryLimit);
        // The clock the end was written on: its wall time less the instant.
        if (auto wall = parseIsoTime(endText.substr(0, 19) + "Z");
            wall && std::abs(*wall - *end) <= 14 * 3600)
            alert.utcOffsetSeconds = static_cast<int>(*wall - *end);
        kept->alerts.push_back(std::move(alert));
    }
    return kept;
}

AlertsRecord alertsAt(const KeptAlerts& kept, std::int64_t now) {
    AlertsRecord record;
    if (!kept.listed) {
        record.problem = "No warnings known";
        return record;
    }
    std::set<int> listed;
    for (const AlertRecord& alert : kept.alerts) {
        if (alert.expires <= now || alert.expires - now > kLongestWarningSeconds)
            continue;
        if (!listed.insert(alert.id).second)
            continue;
        record.alerts.push_back(alert);
        if (record.alerts.size() == 10)
            break;
    }
    return record;
}

LiveRecord readObservation(const std::string& body, std::int64_t now) {
    const auto kept = readObservationReply(body);
    if (!kept) {
        LiveRecord none;
        none.problem = "No recent observation";
        return none;
    }
    return observationAt(*kept, now);
}

std::string readForecastPath(const std::string& body) {
    const auto kept = readGridReply(body);
    return kept ? kept->forecastPath : std::string{};
}

ForecastRecord readForecast(const std::string& body, std::int64_t now) {
    const auto kept = readForecastReply(body);
    return forecastAt(kept ? *kept : KeptForecast{}, now);
}

AlertsRecord readAlerts(const std::string& body, std::int64_t now) {
    const auto kept = readAlertsReply(body);
    return alertsAt(kept ? *kept : KeptAlerts{}, now);
}

int conditionOfIcon(std::string_view url) {
    const std::size_t icons = url.find("/icons/");
    if (icons == std::string_view::npos)
        return -1;
    std::string_view rest = url.substr(icons + 7);
    if (auto query = rest.find('?'); query != std::string_view::npos)
        rest = rest.substr(0, query);
    // land/day/tsra_sct,40/sct
    const std::size_t first = rest.find('/');
    if (first == std::string_view::npos)
        return -1;
    rest = rest.substr(first + 1);
    const std::size_t second = rest.find('/');
    if (second == std::string_view::npos)
        return -1;
    const bool night = rest.substr(0, second) == "night";
    std::string_view symbol = rest.substr(second + 1);
    symbol = symbol.substr(0, symbol.find('/'));
    std::optional<int> chance;
    if (auto comma = symbol.find(','); comma != std::string_view::npos) {
        int percent = 0;
        for (char c : symbol.substr(comma + 1))
            if (std::isdigit(static_cast<unsigned char>(c)))
                percent = percent * 10 + (c - '0');
        chance = percent;
        symbol = symbol.substr(0, comma);
    }

    // Kinds of precipitation, as the condition pictures number them: with sun from 13, under
    // cloud from 38, "chance of" from 56.
    enum Precip {
        Rain = 2,
        Showers = 4,
        Thunder = 5,
        Snow = 9,
        Sleet = 12,
        FreezingRain = 13,
        RainSnow = 15,
        RainSleet = 16
    };
    struct Symbol {
        const char* name;
        int plain;  // a picture of its own, or -1
        int precip; // a kind of precipitation, or -1
        bool sunny; // the precipitation comes with sun
    };
    static constexpr Symbol kSymbols[] = {
        {"skc", 0, -1, false},
        {"few", 1, -1, false},
        {"sct", 2, -1, false},
        {"bkn", 3, -1, false},
        {"ovc", 4, -1, false},
        {"wind_skc", 10, -1, false},
        {"wind_few", 10, -1, false},
        {"wind_sct", 11, -1, false},
        {"wind_bkn", 11, -1, false},
        {"wind_ovc", 12, -1, false},
        {"fog", 5, -1, false},
        {"haze", 7, -1, false},
        {"smoke", 8, -1, false},
        {"dust", 9, -1, false},
        {"hot", 31, -1, false},
        {"cold", 32, -1, false},
        {"tornado", 33, -1, false},
        {"blizzard", 34, -1, false},
        {"tropical_storm", 35, -1, false},
        {"hurricane", 36, -1, false},
        {"rain", -1, Rain, false},
        {"rain_showers", -1, Showers, false},
        {"rain_showers_hi", -1, Showers, true},
        {"tsra", -1, Thunder, false},
        {"tsra_sct", -1, Thunder, true},
        {"tsra_hi", -1, Thunder, true},
        {"snow", -1, Snow, false},
        {"sleet", -1, Sleet, false},
        {"snow_sleet", -1, Sleet, false},
        {"fzra", -1, FreezingRain, false},
        {"rain_fzra", -1, FreezingRain, false},
        {"snow_fzra", -1, FreezingRain, false},
        {"rain_snow", -1, RainSnow, false},
        {"rain_sleet", -1, RainSleet, false},
    };
    for (const Symbol& s : kSymbols) {
        if (symbol != s.name)
            continue;
        int code = s.plain;
        if (s.precip >= 0)
            code = chance && *chance <= 50 ? 56 + s.precip : (s.sunny ? 13 : 38) + s.precip;
        return night ? code + 79 : code;
    }
    return -1;
}

std::pair<std::string, std::string> conditionLines(std::string_view summary) {
    std::string_view rest;
    std::string first = cutAtWord(summary, 24, rest);
    std::string_view ignored;
    std::string second = cutAtWord(rest, 18, ignored);
    return {first, second};
}

} // namespace vederiv
