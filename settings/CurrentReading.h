#pragma once

#include "settings/KeyTable.h"
#include "settings/Profile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace settings {

// The reading the program shows now, as it leaves it in the store for programs that show it
// elsewhere (status bars, panel applets) without starting it: written by the main window when
// live data arrive, when they stop being live and when the connection check's answer changes.
constexpr const char* kCurrentReadingSection = "CurrentReading";
constexpr int kCurrentReadingForecastLines = 3;

struct CurrentReading {
    int time = 0;            // seconds since 1970 (low 32 bits) of its arrival; 0: none stored
    int refreshSeconds = 0;  // the program's refresh period when it arrived
    int live = 1;            // 0 once the program stopped showing it as live
    int connection = 0;      // the last connection check: 0 answered, anything else failed
    int units = 0;           // 0 °F, mph; 1 °C, km/h
    std::string temperature; // as the station sent it ("72.5")
    std::string wind;        // "WSW 12"
    std::string humidity;    // "75"
    std::string place;
    std::string condition; // today's forecast condition ("Partly Cloudy")
    std::array<std::string, kCurrentReadingForecastLines> forecast; // "Today: Sunny 75°/58°"
    int warnings = 0; // warnings in force for the place

    bool operator==(const CurrentReading&) const = default;
};

const KeyTable<CurrentReading>& CurrentReadingKeys();

// Writes the whole record in one step.
bool SaveCurrentReading(Profile& profile, const CurrentReading& reading);
// The record as stored, its values brought into range; texts longer than any the program
// writes are cut. Nothing when no reading was ever stored.
std::optional<CurrentReading> LoadCurrentReading(Profile& profile);

} // namespace settings
