#pragma once

#include "settings/Profile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace data {

constexpr int kAlertIndices = 33; // observation indices 0..32

// The live readings the custom alerts watch, by observation index; empty where the
// observation has no number (such a reading never raises an alert).
struct AlertReadings {
    std::array<std::optional<double>, kAlertIndices> values{};
    int units = 0; // 0 °F, mph, inches; 1 °C, km/h, mm
};

// One threshold record as the settings hold it ("Local": "Min%d", "Max%d", "Mon%d").
struct CLocalAlertNode {
    float maxValue = 0;
    float minValue = 0;
    bool monitored = false;
    int16_t index = 0;
};

// The user's thresholds on the live readings (MyAlerts) and the state of each: an alert is
// raised at most once per episode (a run of observations in which its condition holds), and
// not again before "Thres" minutes have passed since the user was shown it.
class CCustomAlerts {
public:
    struct State {
        bool triggered = false; // the last evaluation found the condition true
        bool raised = false;    // raised in the current episode
        bool monitored = false;
        float min = 0, max = 0;
        int64_t conditionTime = 0; // last evaluation with the condition true, not yet raised
        int64_t lastShown = 0;
        std::string description; // "Custom Alert: ..." while triggered
    };

    explicit CCustomAlerts(settings::Profile& profile) : profile_(profile) {}

    // Reads the thresholds; a change since the last reading first clears every alert's state.
    void LoadAlertSettings();
    bool AlertSettingsChanged();
    CLocalAlertNode ReadNode(int index);

    // After each new observation; true when some alert was raised by it.
    bool EvaluateAlerts(const AlertReadings& readings, int64_t now);
    // The first triggered alert not shown within the repeat time; 0 when none.
    int FirstDueAlert() const;
    // "&MyAlert=%d" for every triggered index, in order.
    std::string AlertPageQuery() const;
    void MarkAlertsShown(int64_t now);
    // What the due alerts are, one "Custom Alert: ..." line each.
    std::string DueDescriptions() const;

    std::array<State, kAlertIndices> state{};
    int repeatSeconds = 3600;
    int alertSound = 1;
    int alertBalloon = 1;

private:
    bool Due(int index) const;
    // The condition of `index`; `stored` is where its outcome goes (the feels-like readings
    // share index 14).
    bool Evaluate(int index, const AlertReadings& readings, int& stored, std::string& text) const;

    settings::Profile& profile_;
};

} // namespace data
