#include "ui/CurrentReadingKeeper.h"

namespace ui {

namespace {

// "Today: Sunny 75°/58°"; empty for a period the forecast has not filled.
std::string ForecastLine(const data::ForecastPeriod& period) {
    if (period.title.empty() || period.title == "?" || period.title == "-")
        return "";
    std::string line = period.title + ":";
    if (!period.condText1.empty() && period.condText1 != "?")
        line += " " + period.condText1;
    const bool high = !period.high.empty() && period.high != "?";
    const bool low = !period.low.empty() && period.low != "?";
    if (high || low)
        line += " " + (high ? period.high + "°" : "-") + "/" + (low ? period.low + "°" : "-");
    return line;
}

} // namespace

settings::CurrentReading ComposeCurrentReading(const data::Observation& observation,
                                               const data::ForecastValues& forecast,
                                               const data::WarningList& warnings, int units,
                                               int refreshSeconds, int64_t nowSeconds) {
    settings::CurrentReading r;
    r.time = static_cast<int>(static_cast<uint32_t>(observation.receivedAt));
    r.refreshSeconds = refreshSeconds;
    r.units = units == 1 ? 1 : 0;
    r.temperature = observation.temperature.text();
    r.wind = observation.windText;
    r.humidity = observation.humidity.text();
    r.place = !observation.zipCityState.empty() ? observation.zipCityState : observation.cityState;
    const std::string& condition = forecast.periods[0].condText1;
    r.condition = condition == "?" ? "" : condition;
    for (size_t i = 0; i < r.forecast.size(); ++i)
        r.forecast[i] = ForecastLine(forecast.periods[i]);
    for (int i = 0; i < warnings.count && i < data::kMaxWarnings; ++i) {
        const size_t w = static_cast<size_t>(i);
        if (warnings.ids[w] != 0 && (warnings.expiry[w] == 0 || warnings.expiry[w] > nowSeconds))
            ++r.warnings;
    }
    return r;
}

CurrentReadingKeeper::CurrentReadingKeeper(settings::Profile& profile) : profile_(profile) {
    // The connection's last state stays as stored until this run's first check says otherwise.
    if (auto stored = settings::LoadCurrentReading(profile_))
        stored_ = *stored;
}

void CurrentReadingKeeper::ReadingArrived(settings::CurrentReading reading, int64_t nowMs) {
    reading.connection = stored_.connection;
    settings::CurrentReading sameTime = reading;
    sameTime.time = stored_.time;
    const int64_t periodMs = static_cast<int64_t>(stored_.refreshSeconds) * 1000;
    if (readingStored_ && sameTime == stored_ && nowMs - storedAtMs_ < periodMs)
        return;
    stored_ = std::move(reading);
    storedAtMs_ = nowMs;
    readingStored_ = true;
    store();
}

void CurrentReadingKeeper::LiveLost() {
    if (stored_.time == 0 || stored_.live == 0)
        return;
    stored_.live = 0;
    store();
}

void CurrentReadingKeeper::ConnectionChecked(int status) {
    const int connection = status == 0 ? 0 : 1;
    if (connection == stored_.connection)
        return;
    stored_.connection = connection;
    store();
}

void CurrentReadingKeeper::store() {
    settings::SaveCurrentReading(profile_, stored_);
}

} // namespace ui
