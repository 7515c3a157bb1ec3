#include "data/Observation.h"

#include "settings/Numbers.h"

#include <algorithm>

namespace data {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The positions that have a named reading; the others are the time, the date and the further
// readings.
using Field = Reading Observation::*;
constexpr std::pair<int, Field> kNamed[] = {
    {2, &Observation::temperature},
    {3, &Observation::windDirection},
    {4, &Observation::windSpeed},
    {5, &Observation::gustDirection},
    {6, &Observation::gustSpeed},
    {7, &Observation::rainToday},
    {8, &Observation::rainRate},
    {9, &Observation::pressure},
    {10, &Observation::humidity},
    {11, &Observation::high},
    {12, &Observation::low},
    {13, &Observation::dewPoint},
    {14, &Observation::feelsLike},
    {18, &Observation::pressureTrend},
    {25, &Observation::sustainedWindDirection},
    {26, &Observation::sustainedWindSpeed},
};

Field namedAt(int position) {
    for (const auto& [at, field] : kNamed)
        if (at == position)
            return field;
    return nullptr;
}

struct FixedPosition {
    int pair, x, y;
};
constexpr FixedPosition kFixedPositions[] = {
    {0, 290, 205},  {1, 192, 205},  {2, 190, 350},  {4, 285, 267},  {7, 284, 405},  {10, 300, 349},
    {11, 210, 405}, {12, 210, 418}, {13, 300, 362}, {34, 244, 158}, {36, 244, 185}, {41, 284, 419}};

// A station that reports no wind of this kind (no speed, or no direction to name) shows the
// speed's own text, empty or a missing mark: a compass point would make up a north wind.
std::string compassText(const Reading& direction, const Reading& speed) {
    if (!direction.value() || !speed.value())
        return speed.text();
    return std::string(CompassPoint(settings::TruncatedWhole(*direction.value()))) + " " +
           speed.text();
}

} // namespace

std::optional<double> ParseReading(std::string_view text) {
    size_t used = 0;
    const std::optional<double> value = settings::LeadingDecimal(text, &used);
    if (!value)
        return std::nullopt;
    // What follows may name a unit, but may not carry on the number in another notation
    // ("0x1A", "1.2.3", "12:30").
    const std::string_view rest = text.substr(used);
    if (!rest.empty() && (rest[0] == 'x' || rest[0] == 'X' || rest[0] == '.'))
        return std::nullopt;
    if (std::any_of(rest.begin(), rest.end(), isDigit))
        return std::nullopt;
    return value;
}

std::string Observation::textAt(int position) const {
    if (position < 0 || position >= kObservationValues)
        return {};
    if (position == 0)
        return timeText;
    if (position == 1)
        return dateText;
    if (const Field field = namedAt(position))
        return (this->*field).text();
    return further_[position].text();
}

std::optional<double> Observation::valueAt(int position) const {
    if (position < 2 || position >= kObservationValues)
        return std::nullopt;
    if (const Field field = namedAt(position))
        return (this->*field).value();
    return further_[position].value();
}

void Observation::setTextAt(int position, std::string text) {
    if (position < 0 || position >= kObservationValues)
        return;
    if (position == 0)
        timeText = std::move(text);
    else if (position == 1)
        dateText = std::move(text);
    else if (const Field field = namedAt(position))
        this->*field = Reading(std::move(text));
    else
        further_[position] = Reading(std::move(text));
}

void Observation::fillSaved(const std::string& text) {
    for (int i = 0; i < kSavedObservationValues; ++i)
        setTextAt(i, text);
}

ScreenPositions FixedScreenPositions() {
    ScreenPositions positions;
    positions.fill({kNotPlaced, kNotPlaced});
    for (const auto& p : kFixedPositions)
        positions[p.pair] = {p.x, p.y};
    return positions;
}

std::string WindText(const Observation& observation) {
    return compassText(observation.sustainedWindDirection, observation.sustainedWindSpeed);
}

std::string GustText(const Observation& observation) {
    return compassText(observation.gustDirection, observation.gustSpeed);
}

std::string LargeTemperatureText(const Observation& observation) {
    // A station that sent no temperature shows none, not a degree sign on its own.
    if (observation.temperature.text().empty())
        return {};
    return observation.temperature.text() + "°";
}

std::optional<std::string> RoundedTemperatureText(const Observation& observation) {
    const std::optional<double> temperature = observation.temperature.value();
    if (!temperature)
        return std::nullopt;
    return std::to_string(settings::RoundedWhole(*temperature)) + "°";
}

const char* CompassPoint(int degrees) {
    static const char* const kPoints[17] = {"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                            "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                            "W",  "WNW", "NW", "NNW", "N"};
    long long s = static_cast<long long>(degrees) + 11;
    if (s < 0)
        s = 359 - ((-static_cast<long long>(degrees) - 12) % 360);
    if (s >= 360)
        s %= 360;
    return kPoints[s / 22];
}

} // namespace data
