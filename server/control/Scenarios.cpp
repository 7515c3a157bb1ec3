#include "server/control/Scenarios.h"

#include <charconv>

namespace vederiv {

namespace {

template <typename T> bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

} // namespace

std::optional<Scenarios::WarningScenario> Scenarios::warnings() const {
    std::lock_guard guard(lock_);
    return warnings_;
}

Scenarios::ForecastScenario Scenarios::forecast() const {
    std::lock_guard guard(lock_);
    return forecast_;
}

std::string Scenarios::setWarnings(const QueryFields& form, std::int64_t now) {
    WarningScenario scenario;
    bool clear = false;
    for (const auto& [name, value] : form) {
        if (equalsIgnoringCase(name, "clear")) {
            clear = value == "1";
        } else if (equalsIgnoringCase(name, "interval")) {
            if (!parseNumber(value, scenario.intervalSeconds) || scenario.intervalSeconds < 0)
                return "interval: a number of seconds";
        } else if (equalsIgnoringCase(name, "list")) {
            for (std::string_view item : split(value, ',')) {
                const auto parts = split(item, ':');
                ScenarioWarning warning;
                std::int64_t seconds = 0;
                if (parts.size() != 3 || !parseNumber(parts[0], warning.id) ||
                    !parseNumber(parts[1], warning.type) || !parseNumber(parts[2], seconds))
                    return "list: id:type:seconds, separated by commas";
                warning.expires = now + seconds;
                scenario.warnings.push_back(warning);
            }
            if (scenario.warnings.size() > 10)
                return "list: at most ten warnings";
        } else {
            return "unknown field " + name;
        }
    }
    std::lock_guard guard(lock_);
    if (clear)
        warnings_.reset();
    else
        warnings_ = scenario;
    return {};
}

std::string Scenarios::setForecast(const QueryFields& form) {
    ForecastScenario next;
    {
        std::lock_guard guard(lock_);
        next = forecast_;
    }
    for (const auto& [name, value] : form) {
        if (equalsIgnoringCase(name, "clear")) {
            if (value == "1")
                next = {};
        } else if (equalsIgnoringCase(name, "change")) {
            if (value == "1")
                ++next.generation;
        } else if (equalsIgnoringCase(name, "codes")) {
            const auto parts = split(value, ',');
            std::array<int, 3> codes{};
            if (parts.size() != 3)
                return "codes: three condition codes";
            for (std::size_t i = 0; i < 3; ++i)
                if (!parseNumber(parts[i], codes[i]) || codes[i] < 0 || codes[i] > 999)
                    return "codes: numbers from 0 to 999";
            next.codes = codes;
        } else {
            return "unknown field " + name;
        }
    }
    std::lock_guard guard(lock_);
    forecast_ = next;
    return {};
}

void Scenarios::clear() {
    std::lock_guard guard(lock_);
    warnings_.reset();
    forecast_ = {};
}

} // namespace vederiv
