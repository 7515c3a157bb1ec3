#include "optsheet/AlertPages.h"

#include "settings/Keys.h"

#include <cstdint>
#include <optional>

namespace optsheet {

namespace keys = settings::keys;
using settings::KeyTable;

namespace {

constexpr const char* kSection = "Options";

LevelTexts MakeTexts(const char* title, std::initializer_list<const char*> lines) {
    LevelTexts texts;
    texts[0] = title;
    texts[1] =
        "Nimbolt offers 23 alert types, including 3 default \u201calways on\u201d alerts and 20 "
        "customizable ";
    texts[2] = "alerts which you can adjust by clicking on the \u201cCustom Setting\u201d button.";
    int i = 3;
    for (const char* line : lines)
        texts[i++] = line;
    return texts;
}

const char* const kAllTypes[] = {
    "-Tornado Warning",
    "-Tornado Watch",
    "-Severe Thunderstorm Warning",
    "-Severe Thunderstorm Watch",
    "-Flash Flood Warning",
    "-Flash Flood Watch",
    "-Flood Warning",
    "-Hurricane Local Statement",
    "-Winter Storm warning",
    "-Winter Storm Watch",
    "-Coastal Flood Warning",
    "-Severe Vederiv Statement",
    "-Winter Vederiv Advisory",
    "-Coastal Flood Watch",
    "-Special Marine Warning",
    "-Marine Advisory/Warning",
    "-Lakeshore Warning Statement",
    "-Civil Emergency Message",
    "-Flash Flood Statement",
    "-Flood Statement",
    "-Coastal Flood Statement",
    "-Fire Vederiv Message",
    "-Non-precipitation Advisory",
};

std::string Key(const char* prefix, int code) {
    return prefix + std::to_string(code);
}

} // namespace

const LevelTexts& TextsOfLevel(int level) {
    static const std::array<LevelTexts, 4> rows = [] {
        std::array<LevelTexts, 4> r;
        r[0] = MakeTexts("High (Recommended for Your Safety - 23 Alerts)", {});
        for (int k = 0; k < 23; ++k)
            r[0][3 + k] = kAllTypes[k];
        r[1] = MakeTexts("Medium (13 Alerts)", {});
        for (int k = 0; k < 13; ++k)
            r[1][3 + k] = kAllTypes[k];
        r[2] = MakeTexts(
            "Low  - Critical Only (3 Alerts)",
            {" - Tornado Warning", " - Severe Thunderstorm Warning", " - Flash Flood Warning "});
        r[3] = MakeTexts("Custom", {"", "", "-Custom Settings"});
        return r;
    }();
    return rows.at(static_cast<size_t>(level));
}

const KeyTable<AlertManagerValues>& AlertManagerKeys() {
    using V = AlertManagerValues;
    static const KeyTable<V> table = [] {
        KeyTable<V> t;
        t.add(keys::kPrivateTimeSet, [](V& v) -> int& { return v.quietActive; })
            .add(keys::kAllDayOffPrivate, [](V& v) -> int& { return v.quietAllDay; })
            .add(keys::kStartTimeHPrivate, [](V& v) -> int& { return v.start.hour; })
            .add(keys::kStartTimeMPrivate, [](V& v) -> int& { return v.start.minute; })
            .add(keys::kStartTimeSPrivate, [](V& v) -> int& { return v.start.second; })
            .add(keys::kEndTimeHPrivate, [](V& v) -> int& { return v.end.hour; })
            .add(keys::kEndTimeMPrivate, [](V& v) -> int& { return v.end.minute; })
            .add(keys::kEndTimeSPrivate, [](V& v) -> int& { return v.end.second; })
            .add(keys::kCustomLevel, [](V& v) -> int& { return v.level; });
        return t;
    }();
    return table;
}

void AlertManagerPage::load() {
    store_.load(AlertManagerKeys(), values);
    values.level = static_cast<int16_t>(values.level); // the page keeps 16 bits
    values.start = values.start.orIfInvalid(kQuietStart);
    values.end = values.end.orIfInvalid(kQuietEnd);
}

int AlertManagerPage::sliderPosition() const {
    return values.level >= kLevelHigh && values.level <= kLevelLow ? values.level : 0;
}

AlertManagerView AlertManagerPage::view() const {
    AlertManagerView v;
    const int level = values.level;
    if (level >= kLevelHigh && level <= kLevelCustom) {
        v.textsFilled = true;
        v.texts = &TextsOfLevel(level);
        v.silenceGroupVisible = level <= kLevelMedium;
        v.sliderVisible = level <= kLevelLow;
    }
    v.timesEnabled = values.quietActive != 0 && values.quietAllDay == 0;
    v.allDayEnabled = values.quietActive != 0;
    return v;
}

void AlertManagerPage::save() {
    store_.save(AlertManagerKeys(), values);
}

// --- Customize Alerts ---

const std::array<AlertType, kAlertTypes>& AlertTypes() {
    static const std::array<AlertType, kAlertTypes> types{{
        {2, "Coastal Flood Warning", 7, true},
        {28, "Coastal Flood Watch", 8, false},
        {29, "Coastal Flood Statement", 9, false},
        {21, "Flood Warning", 10, true},
        {32, "Flood Statement", 11, false},
        {30, "Flash Flood Watch", 12, true},
        {31, "Flash Flood Statement", 13, false},
        {23, "Marine Advisory/Warning", 14, false},
        {24, "Special Marine Warning", 15, false},
        {22, "Lakeshore Warning Statement", 16, false},
        {122, "Winter Storm Watch", 17, true},
        {101, "Non-preciptation Advisory", 18, false},
        {180, "Civil Emergency Message", 19, false},
        {241, "Fire Vederiv Message", 20, false},
        {181, "Tornado Watch", 1, true},
        {182, "Severe Thunderstorm Watch", 2, true},
        {37, "Severe Vederiv Statement", 3, true},
        {183, "Winter Vederiv Advisory", 4, true},
        {33, "Hurricane Local Statement", 5, true},
        {81, "Winter Storm Warning", 6, true},
    }};
    return types;
}

AlertRuleEnabled RuleEnableRules(const AlertRule& rule) {
    return {rule.active != 0 && rule.allDay == 0, rule.active != 0};
}

void CustomAlertsDialog::Initialise(int level, int quietActive, ClockTime start, ClockTime end,
                                    int quietAllDay) {
    if (level == kLevelHigh)
        mode_ = quietActive ? 1 : 0;
    else if (level == kLevelMedium)
        mode_ = quietActive ? 3 : 2;
    else if (level == kLevelLow)
        mode_ = 4;
    else
        mode_ = 5;
    common_ = {quietActive, quietAllDay, start, end};
}

AlertRules CustomAlertsDialog::byMode() const {
    AlertRules r;
    const auto& types = AlertTypes();
    for (int i = 0; i < kAlertTypes; ++i) {
        AlertRule& rule = r[static_cast<size_t>(i)];
        const AlertType& type = types[static_cast<size_t>(i)];
        switch (mode_) {
        case 0:
            break;
        case 1:
            rule = common_;
            break;
        case 2:
            rule.active = rule.allDay = type.medium ? 0 : 1;
            break;
        case 3:
            if (type.medium)
                rule = common_;
            else
                rule.active = rule.allDay = 1;
            break;
        case 4:
            rule.active = rule.allDay = 1;
            break;
        default: {
            const int c = type.code;
            rule.active = store_.readInt(kSection, Key("Alert", c), 0);
            rule.allDay = store_.readInt(kSection, Key("AllDayOffAlert", c), 0);
            rule.start = ClockTime{store_.readInt(kSection, Key("StartTimeHAlert", c), 22),
                                   store_.readInt(kSection, Key("StartTimeMAlert", c), 0),
                                   store_.readInt(kSection, Key("StartTimeSAlert", c), 0)}
                             .orIfInvalid(kQuietStart);
            rule.end = ClockTime{store_.readInt(kSection, Key("EndTimeHAlert", c), 7),
                                 store_.readInt(kSection, Key("EndTimeMAlert", c), 59),
                                 store_.readInt(kSection, Key("EndTimeSAlert", c), 0)}
                           .orIfInvalid(kQuietEnd);
            break;
        }
        }
        // Common times the controls cannot hold are shown as the defaults.
        rule.start = rule.start.orIfInvalid(kQuietStart);
        rule.end = rule.end.orIfInvalid(kQuietEnd);
    }
    return r;
}

void CustomAlertsDialog::start() {
    rules = byMode();
}

bool CustomAlertsDialog::accept() {
    const bool chosen = mode_ == 5 || byMode() != rules;
    if (!chosen)
        return false;
    customChosen_ = true;
    std::optional<settings::Profile::Batch> batch;
    if (store_.host())
        batch.emplace(*store_.host());
    const auto& types = AlertTypes();
    for (int i = 0; i < kAlertTypes; ++i) {
        const AlertRule& rule = rules[static_cast<size_t>(i)];
        const int c = types[static_cast<size_t>(i)].code;
        store_.writeInt(kSection, Key("Alert", c), rule.active);
        store_.writeInt(kSection, Key("AllDayOffAlert", c), rule.allDay);
        store_.writeInt(kSection, Key("StartTimeHAlert", c), rule.start.hour);
        store_.writeInt(kSection, Key("StartTimeMAlert", c), rule.start.minute);
        store_.writeInt(kSection, Key("StartTimeSAlert", c), rule.start.second);
        store_.writeInt(kSection, Key("EndTimeHAlert", c), rule.end.hour);
        store_.writeInt(kSection, Key("EndTimeMAlert", c), rule.end.minute);
        store_.writeInt(kSection, Key("EndTimeSAlert", c), rule.end.second);
    }
    return true;
}

const char* const kLearnMoreTexts[5] = {
    "With Nimbolt audio alerts turned on, you will always receive audio alerts for the following "
    "three critical weather alerts: Tornado Warning, Severe Thunderstorm Warning and Flash Flood "
    "Warning.",
    "Audio notification options are:",
    "High - Recommended for your safety. Includes all 23 alerts.",
    "Medium - Default setting. Inlcudes 13 most critical alerts",
    "Low - Critical only- minimal setting. Includes only basic three critical alerts.",
};

} // namespace optsheet
