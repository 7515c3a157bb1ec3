#pragma once

#include "server/http/QueryText.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vederiv {

// One warning a test puts in force.
struct ScenarioWarning {
    int id = 0;
    int type = 0;
    std::int64_t expires = 0; // seconds since 1970
};

// What tests set beyond the weather model: warnings in force and a forecast that changes.
// Shared by the handlers (reading) and the control API (writing).
class Scenarios {
public:
    struct WarningScenario {
        int intervalSeconds = 60;
        std::vector<ScenarioWarning> warnings;
    };
    struct ForecastScenario {
        int generation = 0; // each change moves the forecast's temperatures by a degree
        std::optional<std::array<int, 3>> codes; // condition codes of the three periods
    };

    std::optional<WarningScenario> warnings() const;
    ForecastScenario forecast() const;

    // POST /_control/warnings: "list" of "id:type:seconds" (expiry relative to `now`, may be
    // negative) separated by ","; "interval" in seconds; "clear=1" back to the model. Empty
    // when accepted, else why not.
    std::string setWarnings(const QueryFields& form, std::int64_t now);
    // POST /_control/forecast: "change=1" makes the next forecast differ; "codes=a,b,c" sets
    // the three condition codes; "clear=1" back to the model.
    std::string setForecast(const QueryFields& form);
    void clear();

private:
    mutable std::mutex lock_;
    std::optional<WarningScenario> warnings_;
    ForecastScenario forecast_;
};

} // namespace vederiv
