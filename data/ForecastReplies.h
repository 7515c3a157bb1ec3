#pragma once

#include <array>
#include <string>
#include <string_view>

namespace data {

// One period of the forecast as the reply gives it.
struct ForecastPeriod {
    std::string title = "-";
    std::string high = "?";
    std::string low = "?";
    int condition = 10; // selects the picture
    std::string condText1 = "?";
    std::string condText2 = "?";
};

// The three periods and the reply's further fields.
struct ForecastValues {
    std::array<ForecastPeriod, 3> periods;
    std::string extraText1; // sunrise
    std::string extraText2; // sunset
    std::string extraText3; // carried unread
    int intervalSeconds = 600;
};

struct ForecastParse {
    bool accepted = false;
    // A period or the first extra text differs from what was held (texts compared without
    // regard to letter case, condition codes as numbers).
    bool changed = false;
};

constexpr const char* kForecastTag = "31";
constexpr size_t kForecastReplyBytes = 6096;
// A reply's interval below this is raised to it, so timer 207 always has a useful period.
constexpr int kLeastForecastIntervalSeconds = 60;

// "31" and 22 fields: extraText3, six per period (title, high, low, condition, two condition
// lines), extraText1, extraText2, interval. Read into a copy and put into `held` only when the
// whole reply was accepted.
ForecastParse ParseForecast(std::string_view reply, ForecastValues& held);

} // namespace data
