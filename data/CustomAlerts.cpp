#include "data/CustomAlerts.h"

#include "settings/Keys.h"
#include "settings/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace data {

namespace {
constexpr int kHeatIndex = 1;
constexpr int kTemperature = 2;
constexpr int kWindChill = 14;
constexpr float kThresholdTolerance = 0.01f;

std::string Format(const char* format, double value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}
} // namespace

CLocalAlertNode CCustomAlerts::ReadNode(int index) {
    namespace keys = settings::keys;
    CLocalAlertNode node;
    node.index = static_cast<int16_t>(index);
    // The preferences write the thresholds encoded (plain ones read the same), with a point
    // whatever the user's locale.
    node.minValue =
        static_cast<float>(settings::DecimalOrZero(keys::kAlertMinimum.At(index).Read(profile_)));
    node.maxValue =
        static_cast<float>(settings::DecimalOrZero(keys::kAlertMaximum.At(index).Read(profile_)));
    node.monitored = keys::kAlertWatched.At(index).Read(profile_) != 0;
    return node;
}

bool CCustomAlerts::AlertSettingsChanged() {
    namespace keys = settings::keys;
    if (keys::kAlertRepeatMinutes.Read(profile_) * 60 != repeatSeconds ||
        keys::kLocalSound.Read(profile_) != alertSound ||
        keys::kBalloonToolTip.Read(profile_) != alertBalloon)
        return true;
    for (int i = 0; i < kAlertIndices; ++i) {
        const CLocalAlertNode node = ReadNode(i);
        const State& held = state[static_cast<size_t>(i)];
        if (node.monitored != held.monitored ||
            std::fabs(node.minValue - held.min) > kThresholdTolerance ||
            std::fabs(node.maxValue - held.max) > kThresholdTolerance)
            return true;
    }
    return false;
}

void CCustomAlerts::LoadAlertSettings() {
    if (AlertSettingsChanged())
        state = {};
    for (int i = 0; i < kAlertIndices; ++i) {
        const CLocalAlertNode node = ReadNode(i);
        State& s = state[static_cast<size_t>(i)];
        s.monitored = node.monitored;
        s.min = node.minValue;
        s.max = node.maxValue;
    }
    repeatSeconds = settings::keys::kAlertRepeatMinutes.Read(profile_) * 60;
    alertSound = settings::keys::kLocalSound.Read(profile_);
    alertBalloon = settings::keys::kBalloonToolTip.Read(profile_);
}

bool CCustomAlerts::Evaluate(int index, const AlertReadings& readings, int& stored,
                             std::string& text) const {
    const bool metric = readings.units == 1;
    const char* degrees = "°";
    auto value = [&](int i) { return readings.values[static_cast<size_t>(i)]; };
    auto at = [this](int i) -> const State& { return state[static_cast<size_t>(i)]; };
    const State& own = at(index);
    const std::optional<double> v = value(index == kHeatIndex ? kWindChill : index);
    stored = index;
    if (index == kHeatIndex || index == kWindChill) {
        stored = kWindChill;
        const std::optional<double> t = value(kTemperature);
        if (!v || !t || (readings.units != 0 && readings.units != 1))
            return false;
        if (*t > (metric ? 21 : 70)) {
            text = Format("Custom Alert: Heat Index > %4.0f", at(kHeatIndex).max) + degrees;
            return *v > at(kHeatIndex).max;
        }
        text = Format("Custom Alert: Wind Chill < %4.0f", at(kWindChill).min) + degrees;
        return *v < at(kWindChill).min;
    }
    if (!v)
        return false; // no reading: nothing to compare
    auto below = [&](const char* format, const char* unit) {
        text = Format(format, own.min) + unit;
        return *v < own.min;
    };
    auto above = [&](const char* format, const char* unit) {
        text = Format(format, own.max) + unit;
        return *v > own.max;
    };
    switch (index) {
    case 2:
        return below("Custom Alert: Temperature < %4.0f", degrees) ||
               above("Custom Alert: Temperature > %4.0f", degrees);
    case 13:
        return below("Custom Alert: Dew Point < %4.0f", degrees) ||
               above("Custom Alert: Dew Point > %4.0f", degrees);
    case 10:
        return below("Custom Alert: Humidity < %4.0f", "%") ||
               above("Custom Alert: Humidity > %4.0f", "%");
    case 9:
        return below("Custom Alert: Pressure < %6.2f", "") ||
               above("Custom Alert: Pressure > %6.2f", "");
    case 6:
        return above("Custom Alert: Wind Gust > %4.0f", metric ? " KPH" : " MPH");
    case 7:
        return above("Custom Alert: Daily Rainfall > %4.2f", metric ? "mm" : "\"");
    case 8:
        return above("Custom Alert: Rain Rate > %4.2f ", metric ? "mm/h" : "\"/h");
    case 11:
        return above("Custom Alert: High Temperature > %4.0f", degrees);
    case 26:
        return above("Custom Alert: Sustained Wind > %4.0f ", metric ? "KPH" : "MPH");
    case 12:
        return below("Custom Alert: Low Temperature < %4.0f", degrees);
    case 18:
        if (*v > own.max) {
            text = Format("Custom Alert: Pressure Rate > %4.3f", own.max);
            return true;
        }
        text = Format("Custom Alert: Pressure Rate < %4.3f", -own.max);
        return *v < -own.max;
    default:
        return false;
    }
}

bool CCustomAlerts::EvaluateAlerts(const AlertReadings& readings, int64_t now) {
    bool raisedNow = false;
    for (int i = 1; i < kAlertIndices; ++i) {
        State& own = state[static_cast<size_t>(i)];
        if (!own.monitored) {
            own.triggered = false;
            own.raised = false;
            own.description.clear();
            continue;
        }
        int where = i;
        std::string text;
        const bool result = Evaluate(i, readings, where, text);
        State& s = state[static_cast<size_t>(where)];
        if (!s.monitored)
            continue; // the feels-like outcome belongs to index 14, which is not watched
        if (result && !s.raised)
            s.conditionTime = now;
        s.triggered = result;
        if (!result) {
            s.raised = false; // the episode ends
            s.description.clear();
            continue;
        }
        s.description = text;
        if (!s.raised && s.conditionTime - s.lastShown > repeatSeconds) {
            s.raised = true;
            raisedNow = true;
        }
    }
    return raisedNow;
}

bool CCustomAlerts::Due(int index) const {
    const State& s = state[static_cast<size_t>(index)];
    return s.triggered && s.conditionTime - s.lastShown > repeatSeconds;
}

int CCustomAlerts::FirstDueAlert() const {
    for (int i = 1; i < kAlertIndices; ++i)
        if (Due(i))
            return i;
    return 0;
}

std::string CCustomAlerts::AlertPageQuery() const {
    std::string query;
    for (int i = 1; i < kAlertIndices; ++i)
        if (state[static_cast<size_t>(i)].triggered)
            query += "&MyAlert=" + std::to_string(i);
    return query;
}

void CCustomAlerts::MarkAlertsShown(int64_t now) {
    for (int i = 1; i < kAlertIndices; ++i)
        if (state[static_cast<size_t>(i)].triggered)
            state[static_cast<size_t>(i)].lastShown = now;
}

std::string CCustomAlerts::DueDescriptions() const {
    std::string lines;
    for (int i = 1; i < kAlertIndices; ++i) {
        if (!Due(i) || state[static_cast<size_t>(i)].description.empty())
            continue;
        if (!lines.empty())
            lines += '\n';
        lines += state[static_cast<size_t>(i)].description;
    }
    return lines;
}

} // namespace data
