#include "tools/NowFeed.h"

#include "platform/Clock.h"
#include "platform/TimeText.h"
#include "settings/Numbers.h"
#include "ui/LiveFreshness.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWithDigit(const std::string& text) {
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.back()));
}

std::string Temperature(const settings::CurrentReading& r) {
    const auto value = settings::LeadingDecimal(r.temperature);
    return value ? std::to_string(settings::RoundedWhole(*value)) : "--";
}

std::string Unit(const settings::CurrentReading& r) {
    return r.units == 1 ? "°C" : "°F";
}

std::string Wind(const settings::CurrentReading& r) {
    if (!EndsWithDigit(r.wind))
        return r.wind;
    return r.wind + (r.units == 1 ? " km/h" : " mph");
}

std::string Humidity(const settings::CurrentReading& r) {
    return EndsWithDigit(r.humidity) ? r.humidity + "%" : r.humidity;
}

// "10:42 PM", with the date before it when the reading is not of today.
std::string TimeOf(int64_t seconds, int64_t nowSeconds) {
    const std::tm t = platform::Clock::toLocal(seconds);
    const std::tm today = platform::Clock::toLocal(nowSeconds);
    std::string text = platform::CLocaleTimeText("%I:%M %p", t);
    if (!text.empty() && text[0] == '0')
        text.erase(0, 1);
    if (t.tm_yday != today.tm_yday || t.tm_year != today.tm_year)
        text = platform::CLocaleTimeText("%m/%d/%y ", t) + text;
    return text;
}

int64_t ReadingSeconds(const settings::CurrentReading& r) {
    return static_cast<uint32_t>(r.time);
}

std::string Tooltip(const settings::CurrentReading& r, int64_t nowSeconds) {
    std::vector<std::string> lines;
    if (!r.place.empty())
        lines.push_back(r.place);
    std::string now = Temperature(r) + Unit(r);
    if (!r.condition.empty())
        now += ", " + r.condition;
    lines.push_back(now);
    // Readings the station did not send ("--", "N/A") are left out.
    std::string air;
    if (!r.wind.empty() && r.wind != "--" && r.wind != "N/A")
        air = "Wind " + Wind(r);
    if (settings::LeadingDecimal(r.humidity))
        air += (air.empty() ? "Humidity " : ", humidity ") + Humidity(r);
    if (!air.empty())
        lines.push_back(air);
    for (const std::string& line : r.forecast)
        if (!line.empty())
            lines.push_back(line);
    if (r.warnings > 0)
        lines.push_back(std::to_string(r.warnings) +
                        (r.warnings == 1 ? " weather warning" : " weather warnings") + " in force");
    const std::string when = TimeOf(ReadingSeconds(r), nowSeconds);
    switch (ClassOf(r, nowSeconds)) {
    case FeedClass::Offline:
        lines.push_back("Offline: no connection to the weather service; reading of " + when);
        break;
    case FeedClass::Stale:
        lines.push_back("No live data since " + when);
        break;
    default:
        lines.push_back("Updated " + when);
        break;
    }
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

// A JSON string: quotes, backslashes and control characters escaped; bytes that are not UTF-8
// become U+FFFD, so a bar's parser never sees invalid text.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c == '\n') {
            out += "\\n";
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else {
            const size_t length = c >= 0xF0 && c <= 0xF4   ? 4
                                  : c >= 0xE0              ? 3
                                  : c >= 0xC2 && c <= 0xDF ? 2
                                                           : 0;
            bool valid = length > 0 && i + length <= text.size() && c < 0xF5;
            for (size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (valid) {
                out.append(text.substr(i, length));
                i += length;
            } else {
                out += "\xEF\xBF\xBD";
                ++i;
            }
        }
    }
    return out + "\"";
}

} // namespace

const char* FeedClassName(FeedClass feedClass) {
    switch (feedClass) {
    case FeedClass::Warning:
        return "warning";
    case FeedClass::Stale:
        return "stale";
    case FeedClass::Offline:
        return "offline";
    case FeedClass::Normal:
        break;
    }
    return "normal";
}

FeedClass ClassOf(const settings::CurrentReading& reading, int64_t nowSeconds) {
    if (reading.connection != 0)
        return FeedClass::Offline;
    ui::LiveFreshness freshness;
    freshness.Arrived(ReadingSeconds(reading) * 1000);
    if (reading.live == 0 ||
        freshness.DueInMs(nowSeconds * 1000, int64_t{reading.refreshSeconds} * 1000) == 0)
        return FeedClass::Stale;
    return reading.warnings > 0 ? FeedClass::Warning : FeedClass::Normal;
}

std::string ConditionGlyph(std::string_view condition) {
    static const std::array<std::pair<const char*, const char*>, 14> kGlyphs{{
        {"thunder", "⛈"},
        {"storm", "⛈"},
        {"snow", "❄"},
        {"flurr", "❄"},
        {"sleet", "❄"},
        {"ice", "❄"},
        {"rain", "☂"},
        {"shower", "☂"},
        {"drizzle", "☂"},
        {"fog", "🌫"},
        {"partly", "⛅"},
        {"cloud", "☁"},
        {"overcast", "☁"},
        {"sun", "☀"},
    }};
    const std::string text = Lower(condition);
    for (const auto& [word, glyph] : kGlyphs)
        if (text.find(word) != std::string::npos)
            return glyph;
    if (text.find("clear") != std::string::npos || text.find("fair") != std::string::npos)
        return "☀";
    if (text.find("wind") != std::string::npos)
        return "🌬";
    return "";
}

std::string FeedText(std::string_view format, const settings::CurrentReading& r,
                     int64_t nowSeconds) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const size_t close = format[i] == '{' ? format.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += format[i++];
            continue;
        }
        const std::string_view name = format.substr(i + 1, close - i - 1);
        std::optional<std::string> value;
        if (name == "temp")
            value = Temperature(r);
        else if (name == "unit")
            value = Unit(r);
        else if (name == "glyph")
            value = ConditionGlyph(r.condition);
        else if (name == "condition")
            value = r.condition;
        else if (name == "wind")
            value = Wind(r);
        else if (name == "humidity")
            value = Humidity(r);
        else if (name == "place")
            value = r.place;
        else if (name == "class")
            value = FeedClassName(ClassOf(r, nowSeconds));
        else if (name == "time")
            value = TimeOf(ReadingSeconds(r), nowSeconds);
        if (!value) {
            out += format[i++]; // not a field: the brace stays as written
            continue;
        }
        out += *value;
        i = close + 1;
    }
    // A glyph left out leaves no blank at the start.
    const size_t first = out.find_first_not_of(' ');
    return first == std::string::npos ? "" : out.substr(first);
}

std::string FeedJsonObject(const std::string& text, const std::string& tooltip,
                           FeedClass feedClass) {
    const std::string name = FeedClassName(feedClass);
    return "{\"text\":" + JsonString(text) + ",\"tooltip\":" + JsonString(tooltip) +
           ",\"class\":\"" + name + "\",\"alt\":\"" + name + "\"}";
}

std::string FeedJson(const settings::CurrentReading& reading, int64_t nowSeconds) {
    return FeedJsonObject(FeedText(kDefaultFeedFormat, reading, nowSeconds),
                          Tooltip(reading, nowSeconds), ClassOf(reading, nowSeconds));
}

} // namespace tools
