/*
 * Formats metric readings as reply texts in the request's units. Each converter picks metric or
 * converts to imperial, then fixed rounds to a set number of decimals. fixed writes with to_chars,
 * so the decimal point does not depend on the process locale.
 */
#include "server/model/UnitText.h"

#include <charconv>
#include <cmath>

namespace vederiv {

namespace {

std::string fixed(double value, int decimals, bool withSign = false) {
    double scale = std::pow(10.0, decimals);
    // Rounds before writing so the zero check below sees the printed value. For example, -0.04 at
    // one decimal rounds to -0.0, which compares equal to 0.0 and becomes "0.0".
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0)
        rounded = 0.0; // turns -0 into 0
    // Always "45.7", never "45,7": the service may run inside a program with another locale.
    char text[64];
    char* start = text;
    // Zero counts as non-negative here, so a steady rate reads "+0.0".
    if (withSign && !std::signbit(rounded))
        *start++ = '+';
    const auto [end, error] =
        std::to_chars(start, text + sizeof text, rounded, std::chars_format::fixed, decimals);
    // A value too long for the buffer writes "0".
    if (error != std::errc())
        return "0";
    return std::string(text, end);
}

bool metric(Units units) {
    return units == Units::Metric;
}

} // namespace

Units unitsFromField(std::string_view field) {
    return field == "1" ? Units::Metric : Units::Imperial;
}

std::string temperatureText(double celsius, Units units) {
    return fixed(metric(units) ? celsius : celsius * 9.0 / 5.0 + 32.0, 1);
}

std::string speedText(double kmh, Units units) {
    // For example, 10 km/h is 6.2 mph, written "6".
    return fixed(metric(units) ? kmh : kmh / 1.609344, 0);
}

std::string rainText(double mm, Units units) {
    return metric(units) ? fixed(mm, 1) : fixed(mm / 25.4, 2);
}

std::string rainRateText(double mmPerHour, Units units) {
    return rainText(mmPerHour, units);
}

std::string pressureText(double hpa, Units units) {
    // For example, 1016.6 hPa is about 30.02 inHg.
    return metric(units) ? fixed(hpa, 1) : fixed(hpa * 0.0295300, 2);
}

std::string pressureRateText(double hpaPerHour, Units units) {
    return metric(units) ? fixed(hpaPerHour, 1, true) : fixed(hpaPerHour * 0.0295300, 2, true);
}

std::string distanceText(double km, Units units) {
    return fixed(metric(units) ? km : km / 1.609344, 1);
}

std::string heightText(double metres, Units units) {
    return fixed(metric(units) ? metres : metres / 0.3048, 0);
}

std::string wholeText(double value) {
    return fixed(value, 0);
}

std::string degreesText(double degrees) {
    // The bound keeps lround within the range of long. A non-finite or huge heading gives an empty
    // text.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9)
        return {};
    // % keeps the sign, hence the correction: -10 gives 350, and 359.6 rounds to 360, which gives
    // "0".
    long whole = std::lround(degrees) % 360;
    return std::to_string(whole < 0 ? whole + 360 : whole);
}

} // namespace vederiv
