#pragma once

#include "server/source/ReadReply.h"
#include "server/source/WeatherRecords.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vederiv {

// Readers of the National Weather Service API's GeoJSON replies. Each takes the body as it came
// and never throws: what cannot be read is missing, and so is every value outside the range it
// can take on Earth.

// Bodies nested deeper than this (or larger than kMaxReplyBytes) are refused unread: no reply
// of the API comes near it, and each level costs the parser stack and time.
inline constexpr int kMaxReplyDepth = 32;

// "2024-01-01T12:51:00+00:00" (also "Z", fractions of a second) as seconds since 1970. A date
// that does not exist or an offset beyond ±14:00 is no time.
std::optional<std::int64_t> parseIsoTime(std::string_view text);

// An observation older than this is no longer shown as the current weather.
inline constexpr std::int64_t kStaleObservationSeconds = 90 * 60;
// An observation timed further ahead of the service's clock than this comes from a wrong clock.
inline constexpr std::int64_t kFutureObservationSeconds = 15 * 60;
// A warning said to end further ahead than this is not believed.
inline constexpr std::int64_t kLongestWarningSeconds = 366 * 24 * 3600;

// /stations/{id}/observations/latest, as read: `record.problem` is set when it has no time.
struct KeptObservation final : ReadReply {
    LiveRecord record;
};

// /points/{lat},{lon}: the path of the grid's daily forecast ("/gridpoints/OKX/33,37/forecast"),
// empty when the reply names none; the same for its hourly forecast (".../forecast/hourly"); and
// the radar that covers the point ("KDIX"), empty when it names none.
struct KeptGrid final : ReadReply {
    std::string forecastPath;
    std::string hourlyPath;
    std::string radarStation;
};

struct ForecastPeriod {
    std::string name;
    bool daytime = true;
    std::optional<std::int64_t> endTime;
    Reading temperatureC;
    int condition = -1;
    std::string summary;
};

// /gridpoints/.../forecast: its periods in order.
struct KeptForecast final : ReadReply {
    std::vector<ForecastPeriod> periods;
};

struct HourlyPeriod {
    std::int64_t start = 0;
    std::int64_t end = 0;
    int utcOffsetSeconds = 0; // of the clock its start was written on
    Reading temperatureC;
    WindReading wind;
    Reading rainChancePercent;
    std::string summary;
};

// /gridpoints/.../forecast/hourly: its hours in order, each with a start and an end.
struct KeptHourly final : ReadReply {
    std::vector<HourlyPeriod> periods;
};

// /alerts/active: actual alerts and updates with a name, an event and an end, in order.
struct KeptAlerts final : ReadReply {
    bool listed = false; // the reply had a list of features at all
    std::vector<AlertRecord> alerts;
};

// Each reads a body into what is kept of it; empty when the body is not JSON or is beyond
// kMaxReplyBytes or kMaxReplyDepth.
std::shared_ptr<const KeptObservation> readObservationReply(std::string_view body);
std::shared_ptr<const KeptGrid> readGridReply(std::string_view body);
std::shared_ptr<const KeptForecast> readForecastReply(std::string_view body);
std::shared_ptr<const KeptAlerts> readAlertsReply(std::string_view body);
std::shared_ptr<const KeptHourly> readHourlyReply(std::string_view body);

// The observation at `now`: no readings when it is older than kStaleObservationSeconds or
// further ahead than kFutureObservationSeconds, and the record says so.
LiveRecord observationAt(const KeptObservation& kept, std::int64_t now);
// The next three days from the periods not yet over. A first period at night makes a day of
// its own with a low only.
ForecastRecord forecastAt(const KeptForecast& kept, std::int64_t now);
// The next `count` hours from the periods not yet over.
HourlyRecord hourlyAt(const KeptHourly& kept, std::int64_t now, int count);
// The alerts in force at `now`, at most ten, each once.
AlertsRecord alertsAt(const KeptAlerts& kept, std::int64_t now);

// The same in one step, for a body at hand. Values come in whatever unit the reply names and
// are converted to metric; null, rejected (quality "X"), unknown units and values out of range
// are missing.
LiveRecord readObservation(const std::string& body, std::int64_t now);
std::string readForecastPath(const std::string& body);
ForecastRecord readForecast(const std::string& body, std::int64_t now);
AlertsRecord readAlerts(const std::string& body, std::int64_t now);

// The program's condition picture for an API icon address
// (".../icons/land/night/tsra_sct,40/sct?size=medium"): -1 when unknown.
int conditionOfIcon(std::string_view iconUrl);

// The two condition lines of a forecast tile (24 and 18 characters), cut at words.
std::pair<std::string, std::string> conditionLines(std::string_view summary);

} // namespace vederiv
