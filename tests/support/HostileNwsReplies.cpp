#include "tests/support/HostileNwsReplies.h"

#include <regex>
#include <vector>

namespace testing_support {

namespace {

constexpr unsigned kObservation = 1, kPoint = 2, kForecast = 4, kHourly = 8, kAlerts = 16;
constexpr unsigned kForecasts = kForecast | kHourly;
constexpr unsigned kRecords = kObservation | kForecasts | kAlerts;
constexpr unsigned kEveryKind = kRecords | kPoint;

unsigned bitOf(NwsReplyKind kind) {
    switch (kind) {
    case NwsReplyKind::Observation:
        return kObservation;
    case NwsReplyKind::Point:
        return kPoint;
    case NwsReplyKind::Forecast:
        return kForecast;
    case NwsReplyKind::Hourly:
        return kHourly;
    case NwsReplyKind::Alerts:
        return kAlerts;
    case NwsReplyKind::Other:
        break;
    }
    return 0;
}

// How a variant's body is made from the good one.
enum class Body {
    Edited,    // the good body with the edits applied
    Nested,    // arrays nested far deeper than any reply
    Padded,    // the good body with a long text field: big, still within the service's limit
    Oversized, // the same, past the limit
    Truncated, // the first half of the good body
    Empty,
    Html,   // an error page where JSON belongs
    Number, // JSON, but not an object
};

struct Edit {
    const char* pattern; // ECMAScript; every match is replaced
    const char* replacement;
};

struct Variant {
    const char* name;
    unsigned kinds;
    Body body = Body::Edited;
    std::vector<Edit> edits = {};
    int status = 200;
    int stallSeconds = 0;
    bool usable = false;
    const char* retryAfter = "";
};

// The observation's wind and temperature readings, and the forecasts' temperatures. Each
// pattern's group ends at the colon, so a replacement "$1 720" never reads as group 17.
constexpr const char* kWindValue = R"re(("windDirection": \{[^}]*?"value":) [^,}]+)re";
constexpr const char* kObservedTemperature = R"re(("temperature": \{[^}]*?"value":) [^,}]+)re";
constexpr const char* kForecastTemperature = R"re(("temperature":) -?[0-9]+)re";
// Every time field of the three records: its year, and its offset after the seconds.
constexpr const char* kYear =
    R"re("(timestamp|startTime|endTime|sent|effective|onset|expires|ends)": "[0-9]{4})re";
constexpr const char* kOffset =
    R"re(("(?:timestamp|startTime|endTime|sent|effective|onset|expires|ends)": "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2})[^"]*")re";
// The numbers, and the numbers and texts, of the fields the readers use.
constexpr const char* kNumber = R"re(("(?:value|temperature)":) (-?[0-9][0-9.]*))re";
constexpr const char* kScalar =
    R"re(("(?:value|temperature|event|timestamp|startTime|endTime|expires|ends)":) ("[^"]*"|-?[0-9][0-9.]*))re";

const std::vector<Variant>& variants() {
    static const std::vector<Variant> table = {
        // Those a reader takes (each value refused on its own) first, then those that refuse the
        // whole reply (the service then waits before it asks again).
        {"wind -450", kObservation, Body::Edited, {{kWindValue, "$1 -450"}}},
        {"wind -517.5", kObservation, Body::Edited, {{kWindValue, "$1 -517.5"}}},
        {"wind 720", kObservation, Body::Edited, {{kWindValue, "$1 720"}}},
        {"temperature 1e308",
         kObservation | kForecasts,
         Body::Edited,
         {{kObservedTemperature, "$1 1e308"}, {kForecastTemperature, "$1 1e308"}}},
        {"year 9999", kRecords, Body::Edited, {{kYear, R"re("$1": "9999)re"}}},
        {"offset +99:99", kRecords, Body::Edited, {{kOffset, R"re($1+99:99")re"}}},
        {"texts for numbers", kRecords, Body::Edited, {{kNumber, R"re($1 "$2")re"}}},
        {"nulls", kRecords, Body::Edited, {{kScalar, "$1 null"}}},
        {"arrays", kRecords, Body::Edited, {{kScalar, "$1 [$2]"}}},
        {"no properties",
         kRecords,
         Body::Edited,
         {{R"re("properties": \{)re", R"re("properties": null, "was": {)re"},
          {R"re("(features|periods)": \[)re", R"re("$1": null, "was": [)re"}}},
        {"1.5 MB", kEveryKind, Body::Padded, {}, 200, 0, true},
        {"slow 4 s", kEveryKind, Body::Edited, {}, 200, 4, true},
        {"wind NaN", kObservation, Body::Edited, {{kWindValue, "$1 NaN"}}},
        {"temperature inf",
         kObservation | kForecasts,
         Body::Edited,
         {{kObservedTemperature, "$1 1e999"}, {kForecastTemperature, "$1 1e999"}}},
        {"temperature -inf",
         kObservation | kForecasts,
         Body::Edited,
         {{kObservedTemperature, "$1 -1e999"}, {kForecastTemperature, "$1 -1e999"}}},
        {"nested", kEveryKind, Body::Nested},
        {"3 MB", kEveryKind, Body::Oversized},
        {"truncated", kEveryKind, Body::Truncated},
        {"empty", kEveryKind, Body::Empty},
        {"html", kEveryKind, Body::Html},
        {"a number", kEveryKind, Body::Number},
        {"500", kEveryKind, Body::Html, {}, 500},
        {"503 retry 5 s", kEveryKind, Body::Html, {}, 503, 0, false, "5"},
        // Past the service's exchange deadline (15 s): given up.
        {"stall 20 s", kEveryKind, Body::Edited, {}, 200, 20},
    };
    return table;
}

std::vector<const Variant*> variantsOf(NwsReplyKind kind) {
    std::vector<const Variant*> chosen;
    for (const Variant& variant : variants())
        if (variant.kinds & bitOf(kind))
            chosen.push_back(&variant);
    return chosen;
}

std::string padded(const std::string& good, std::size_t bytes) {
    const std::size_t brace = good.find('{');
    if (brace == std::string::npos)
        return good;
    return good.substr(0, brace + 1) + "\"padding\": \"" + std::string(bytes, 'x') + "\", " +
           good.substr(brace + 1);
}

std::string bodyOf(const Variant& variant, const std::string& good) {
    switch (variant.body) {
    case Body::Edited: {
        std::string body = good;
        for (const Edit& edit : variant.edits)
            body = std::regex_replace(body, std::regex(edit.pattern), edit.replacement);
        return body;
    }
    case Body::Nested:
        return std::string(100000, '[') + std::string(100000, ']');
    case Body::Padded:
        return padded(good, 1536 * 1024);
    case Body::Oversized:
        return padded(good, 3 * 1024 * 1024);
    case Body::Truncated:
        return good.substr(0, good.size() / 2);
    case Body::Empty:
        return {};
    case Body::Html:
        return "<html><body><h1>Service Unavailable</h1></body></html>";
    case Body::Number:
        return "42";
    }
    return good;
}

} // namespace

NwsReplyKind nwsReplyKindOf(const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    if (path.starts_with("/stations/") && path.ends_with("/observations/latest"))
        return NwsReplyKind::Observation;
    if (path.starts_with("/points/"))
        return NwsReplyKind::Point;
    if (path.starts_with("/gridpoints/") && path.ends_with("/forecast/hourly"))
        return NwsReplyKind::Hourly;
    if (path.starts_with("/gridpoints/") && path.ends_with("/forecast"))
        return NwsReplyKind::Forecast;
    if (path.starts_with("/alerts/"))
        return NwsReplyKind::Alerts;
    return NwsReplyKind::Other;
}

std::size_t hostileVariantCount(NwsReplyKind kind) {
    return variantsOf(kind).size();
}

HostileReply hostileReply(NwsReplyKind kind, std::size_t n, const std::string& goodBody) {
    const auto chosen = variantsOf(kind);
    if (chosen.empty())
        return HostileReply{"good", 200, goodBody, {}, 0, true};
    const Variant& variant = *chosen[n % chosen.size()];
    return HostileReply{variant.name,       variant.status,       bodyOf(variant, goodBody),
                        variant.retryAfter, variant.stallSeconds, variant.usable};
}

} // namespace testing_support
