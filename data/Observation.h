#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace data {

// An observation value read as a number: a decimal number in the C locale, maybe followed by
// a unit ("72F", "29.92 in", "75%"). Anything else ("", "--", "0x1A", "N/A") is missing.
std::optional<double> ParseReading(std::string_view text);

// One reading of the station: the text as it came (shown and saved as it is) and the number
// read from it once, when it arrived. The number always follows the text.
class Reading {
public:
    Reading() = default;
    explicit Reading(std::string text) : text_(std::move(text)), value_(ParseReading(text_)) {}

    const std::string& text() const { return text_; }
    std::optional<double> value() const { return value_; } // missing when no number

    // The number is made from the text, so the text decides.
    bool operator==(const Reading& other) const { return text_ == other.text_; }

private:
    std::string text_;
    std::optional<double> value_;
};

// How many values a full reply carries (positions 0..33), and how many of them are saved under
// "Data%d" and drawn by position (0..32).
constexpr int kObservationValues = 34;
constexpr int kSavedObservationValues = 33;

// The live observation as the data object keeps it: every reply and local-station reading is
// read into this record once, when it arrives; the window, the tray, the saved settings and
// the alerts read its fields by name. Positions exist only where the outside world numbers the
// values: the saved "Data%d" keys, the local station's keys and the screen places.
struct Observation {
    int64_t receivedAt = 0; // seconds since 1970 of the last reply or reading, 0 before one
    std::string timeText;   // local time of receipt, "%I:%M:%S %p" (position 0)
    std::string dateText;   // local date of receipt, "%m/%d/%y" (position 1)

    Reading temperature;            // 2
    Reading windDirection;          // 3, degrees
    Reading windSpeed;              // 4
    Reading gustDirection;          // 5, degrees
    Reading gustSpeed;              // 6
    Reading rainToday;              // 7
    Reading rainRate;               // 8
    Reading pressure;               // 9
    Reading humidity;               // 10, percent
    Reading high;                   // 11, today's high temperature
    Reading low;                    // 12, today's low temperature
    Reading dewPoint;               // 13
    Reading feelsLike;              // 14, heat index or wind chill
    Reading pressureTrend;          // 18, change of pressure
    Reading sustainedWindDirection; // 25, degrees
    Reading sustainedWindSpeed;     // 26

    std::string stationName1;
    std::string stationName2;
    std::string cityState;
    int liveFlag = 0; // the station sends wind samples for the animated compass
    int activeFrequency = 30;
    int inactiveFrequency = 600;
    std::string stationId;
    std::string zipCityState;

    // What the window shows of the wind, composed when a full observation or a local reading
    // arrives (compact replies leave them): "WSW 12".
    std::string windText;
    std::string gustText;

    // The value at a position as text; empty beyond the last position.
    std::string textAt(int position) const;
    // The number at a position; missing for the time, the date and beyond the last position.
    std::optional<double> valueAt(int position) const;
    // Sets the value at a position (the named field where there is one); nothing beyond the
    // last position.
    void setTextAt(int position, std::string text);
    // Every saved position shows `text` (data too old to show: "--").
    void fillSaved(const std::string& text);

    bool operator==(const Observation&) const = default;

private:
    // The further readings carried by position only (15-17, 19-24, 27-33); the slots of the
    // named positions stay empty.
    std::array<Reading, kObservationValues> further_;
};

// Where the window draws each position's value (pairs x, y; -99 for not placed). Pairs beyond
// the values place further items (34 station, 36 place, 41 gust text).
using ScreenPositions = std::array<std::pair<int, int>, 42>;
constexpr int kNotPlaced = -99;
// The places the live object fixes when it is created; every other pair is not placed.
ScreenPositions FixedScreenPositions();

// The texts the window and the tray show of an observation, all made here.
std::string WindText(const Observation& observation);   // compass point of 25, speed 26
std::string GustText(const Observation& observation);   // compass point of 5, speed 6
std::string LargeTemperatureText(const Observation& o); // "72.5°"; nothing when no text came
// The temperature rounded to whole degrees, "73°"; nothing when it is missing.
std::optional<std::string> RoundedTemperatureText(const Observation& observation);

// "N", "NNE", ... "NNW" for a direction in degrees (any integer, negative too).
const char* CompassPoint(int degrees);

} // namespace data
