// The readers of the National Weather Service API's replies take any body: they never crash,
// and what they give stays within what the replies to the program can carry.
#include "server/source/NwsReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::int64_t now = 1780315200;

    vederiv::readObservation(body, now);
    vederiv::readForecastPath(body);
    vederiv::parseIsoTime(body);

    const vederiv::ForecastRecord forecast = vederiv::readForecast(body, now);
    if (forecast.days.size() > 3)
        std::abort();
    for (const auto& day : forecast.days)
        if (day.condition < -1 || day.condition > 157 || day.text1.size() > 24 ||
            day.text2.size() > 18)
            std::abort();

    const vederiv::AlertsRecord alerts = vederiv::readAlerts(body, now);
    if (alerts.alerts.size() > 10)
        std::abort();
    for (const auto& alert : alerts.alerts)
        if (alert.id <= 0 || alert.expires <= now)
            std::abort();

    const int condition = vederiv::conditionOfIcon(body);
    if (condition < -1 || condition > 157)
        std::abort();
    return 0;
}
