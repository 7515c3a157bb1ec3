#pragma once

// The Alerts Notification page and its Customize Alerts dialog without their widgets: the alert
// level with its texts, the common quiet time, and the quiet-time rule of each warning type.

#include "optsheet/ClockTime.h"
#include "optsheet/Store.h"

#include <array>
#include <string>

namespace optsheet {

constexpr int kLevelHigh = 0;
constexpr int kLevelMedium = 1;
constexpr int kLevelLow = 2;
constexpr int kLevelCustom = 3;

// The texts of a level: its title, two description lines and 23 list lines (empty clears).
constexpr int kLevelTexts = 26;
using LevelTexts = std::array<std::string, kLevelTexts>;
const LevelTexts& TextsOfLevel(int level); // level 0..3

struct AlertManagerValues {
    int level = kLevelMedium;
    int quietActive = 0; // "PrivateTimeSet"
    int quietAllDay = 0; // "AllDayOffPrivate"
    ClockTime start = kQuietStart;
    ClockTime end = kQuietEnd;
};
const settings::KeyTable<AlertManagerValues>& AlertManagerKeys();

// What the page shows for its values.
struct AlertManagerView {
    bool textsFilled = false; // false: a level outside 0..3 leaves the labels as they were
    const LevelTexts* texts = nullptr;
    bool silenceGroupVisible = true;
    bool sliderVisible = true;
    bool timesEnabled = false;
    bool allDayEnabled = false;
};

class AlertManagerPage {
public:
    explicit AlertManagerPage(Store store) : store_(store) {}
    void load();
    // The slider's position for the loaded level (0 for a level it cannot show).
    int sliderPosition() const;
    AlertManagerView view() const;

    void sliderReleased(int position) { values.level = position; }
    void returnToDefault() { values.level = kLevelMedium; }
    // After Customize Alerts closed with OK.
    void customized(bool customChosen) {
        if (customChosen)
            values.level = kLevelCustom;
    }
    void save();

    AlertManagerValues values;

private:
    Store store_;
};

// --- Customize Alerts ---

struct AlertType {
    int code;
    const char* name;
    int row;     // 1 at the top of the dialog
    bool medium; // in the Medium set
};
constexpr int kAlertTypes = 20;
const std::array<AlertType, kAlertTypes>& AlertTypes(); // in index order

struct AlertRule {
    int active = 0;
    int allDay = 0;
    ClockTime start = kQuietStart;
    ClockTime end = kQuietEnd;
    friend bool operator==(const AlertRule&, const AlertRule&) = default;
};
using AlertRules = std::array<AlertRule, kAlertTypes>;

struct AlertRuleEnabled {
    bool times = false;
    bool allDay = false;
};
AlertRuleEnabled RuleEnableRules(const AlertRule& rule);

class CustomAlertsDialog {
public:
    explicit CustomAlertsDialog(Store store) : store_(store) {}

    // The caller's level and common quiet time choose the mode (0..5).
    void Initialise(int level, int quietActive, ClockTime start, ClockTime end, int quietAllDay);
    int mode() const { return mode_; }
    // Fills `rules` by the mode (mode 5: the stored per-type rules).
    void start();
    // OK: true (and the eight keys of every type written at once) when the user's rules differ
    // from what the mode gave, or always in mode 5.
    bool accept();
    bool customChosen() const { return customChosen_; }

    AlertRules rules;

private:
    AlertRules byMode() const;

    Store store_;
    int mode_ = 5;
    AlertRule common_;
    bool customChosen_ = false;
};

extern const char* const kLearnMoreTexts[5];

} // namespace optsheet
