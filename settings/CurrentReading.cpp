#include "settings/CurrentReading.h"

#include <algorithm>

namespace settings {

namespace {

constexpr size_t kLongestText = 200;
constexpr int kLongestRefreshSeconds = 7 * 24 * 3600;
constexpr int kMostWarnings = 99;

// Cuts a text to kLongestText bytes, never inside a character.
void Cut(std::string& text) {
    if (text.size() <= kLongestText)
        return;
    size_t end = kLongestText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

} // namespace

const KeyTable<CurrentReading>& CurrentReadingKeys() {
    using R = CurrentReading;
    static const KeyTable<R> table = [] {
        const std::string s = kCurrentReadingSection;
        KeyTable<R> t;
        t.add(IntKey{s, "Time", 0}, [](R& r) -> int& { return r.time; })
            .add(IntKey{s, "RefreshSeconds", 0}, [](R& r) -> int& { return r.refreshSeconds; })
            .add(IntKey{s, "Live", 1}, [](R& r) -> int& { return r.live; })
            .add(IntKey{s, "Connection", 0}, [](R& r) -> int& { return r.connection; })
            .add(IntKey{s, "Units", 0}, [](R& r) -> int& { return r.units; })
            .add(TextKey{s, "Temperature", ""}, [](R& r) -> std::string& { return r.temperature; })
            .add(TextKey{s, "Wind", ""}, [](R& r) -> std::string& { return r.wind; })
            .add(TextKey{s, "Humidity", ""}, [](R& r) -> std::string& { return r.humidity; })
            .add(TextKey{s, "Place", ""}, [](R& r) -> std::string& { return r.place; })
            .add(TextKey{s, "Condition", ""}, [](R& r) -> std::string& { return r.condition; });
        for (int i = 0; i < kCurrentReadingForecastLines; ++i)
            t.add(TextKey{s, Numbered("Forecast", i + 1), ""},
                  [i](R& r) -> std::string& { return r.forecast[static_cast<size_t>(i)]; });
        t.add(IntKey{s, "Warnings", 0}, [](R& r) -> int& { return r.warnings; });
        return t;
    }();
    return table;
}

bool SaveCurrentReading(Profile& profile, const CurrentReading& reading) {
    Profile::Batch batch(profile);
    CurrentReadingKeys().Save(profile, reading);
    return batch.end();
}

std::optional<CurrentReading> LoadCurrentReading(Profile& profile) {
    CurrentReading reading;
    CurrentReadingKeys().Load(profile, reading);
    if (reading.time == 0)
        return std::nullopt;
    reading.refreshSeconds = std::clamp(reading.refreshSeconds, 0, kLongestRefreshSeconds);
    reading.live = reading.live != 0 ? 1 : 0;
    reading.units = reading.units == 1 ? 1 : 0;
    reading.warnings = std::clamp(reading.warnings, 0, kMostWarnings);
    for (std::string* text : {&reading.temperature, &reading.wind, &reading.humidity,
                              &reading.place, &reading.condition})
        Cut(*text);
    for (std::string& line : reading.forecast)
        Cut(line);
    return reading;
}

} // namespace settings
