/*
 * Builds the model behind the alert-level page and its per-type Customize Alerts dialog, with no
 * widgets. The page loads its level and common quiet time through one key table, maps the level to
 * a row of fixed texts and to the controls it shows, and writes the same keys back on save. The
 * dialog turns the page's level and quiet flag into a mode and derives a baseline rule for each of
 * the twenty alert types from it. On OK it writes the eight per-type keys when the user's rules
 * differ from that baseline, and always when the mode reads stored rules. start must run before
 * accept, since accept compares and writes rules.
 */
#include "optsheet/AlertPages.h"

#include "settings/Keys.h"

#include <cstdint>
#include <optional>

namespace optsheet {

namespace keys = settings::keys;
using settings::KeyTable;

namespace {

// Fills a 26-entry row: index 0 is the title, 1 and 2 hold the description every level shares, and
// the given lines go from index 3 on. Entries left unset stay empty strings, which clear their
// label. The list may hold at most 23 lines so that i stays within the array.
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

// The 23 list lines in display order. High shows all of them and Medium the first 13, so the
// Medium list is a prefix of this order.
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

} // namespace

// Builds all four rows once, on the first call, and returns a reference into that static array, so
// callers may keep the pointer. at() throws std::out_of_range for any level outside 0..3,
// negatives included, since they convert to a huge size_t.
const LevelTexts& TextsOfLevel(int level) {
    static const std::array<LevelTexts, 4> rows = [] {
        std::array<LevelTexts, 4> r;
        r[0] = MakeTexts("High (Recommended for Your Safety - 23 Alerts)", {});
        // Entries 3..25 of High take kAllTypes[0..22]; Medium below takes entries 3..15.
        for (int k = 0; k < 23; ++k)
            r[0][3 + k] = kAllTypes[k];
        r[1] = MakeTexts("Medium (13 Alerts)", {});
        for (int k = 0; k < 13; ++k)
            r[1][3 + k] = kAllTypes[k];
        // Low lists its three critical alerts directly, and entries 6..25 stay empty.
        r[2] = MakeTexts(
            "Low  - Critical Only (3 Alerts)",
            {" - Tornado Warning", " - Severe Thunderstorm Warning", " - Flash Flood Warning "});
        // Custom leaves entries 3 and 4 blank, so its one line lands in the third list slot.
        r[3] = MakeTexts("Custom", {"", "", "-Custom Settings"});
        return r;
    }();
    return rows.at(static_cast<size_t>(level));
}

// Pairs each stored key with an accessor that returns a reference to one int field of
// AlertManagerValues. load and save therefore walk the same nine key-field pairs from one table,
// which is built once on first use.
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
    // Keeps only the low 16 bits of the stored level, as a signed value: 65537 becomes 1 and 65535
    // becomes -1. A level still outside 0..3 is handled later by sliderPosition and view.
    values.level = static_cast<int16_t>(values.level); // the page keeps 16 bits
    // Stored times pass through orIfInvalid with the quiet-time defaults before any control shows
    // them.
    values.start = values.start.orIfInvalid(kQuietStart);
    values.end = values.end.orIfInvalid(kQuietEnd);
}

// Levels 0..2 map to their own slider position. Custom (3) and any out-of-range level give 0, the
// top. The level itself is not changed, so level 3 stays 3 until the slider moves.
int AlertManagerPage::sliderPosition() const {
    return values.level >= kLevelHigh && values.level <= kLevelLow ? values.level : 0;
}

// Derives visibility and enabling from values alone. Level 2 fills Low's texts, hides the silence
// group (2 > Medium) and keeps the slider; level 3 hides both. Out of range, the texts stay
// unfilled and both stay visible by the struct's defaults.
AlertManagerView AlertManagerPage::view() const {
    AlertManagerView v;
    const int level = values.level;
    if (level >= kLevelHigh && level <= kLevelCustom) {
        v.textsFilled = true;
        v.texts = &TextsOfLevel(level);
        v.silenceGroupVisible = level <= kLevelMedium;
        v.sliderVisible = level <= kLevelLow;
    }
    // The times can be edited only while quiet time is active and not all day, and the all-day box
    // only while quiet time is active. For example, active=1 and allDay=1 give times off and the
    // all-day box on.
    v.timesEnabled = values.quietActive != 0 && values.quietAllDay == 0;
    v.allDayEnabled = values.quietActive != 0;
    return v;
}

// Writes back through the same key table, level included.
void AlertManagerPage::save() {
    store_.save(AlertManagerKeys(), values);
}

// --- Customize Alerts ---

const std::array<AlertType, kAlertTypes>& AlertTypes() {
    // Array order is the dialog's index order. row places each type in the grid, and code selects
    // its per-type keys through At. Ten types are flagged medium; together with the three critical
    // warnings, which have no entry here, they make Medium's 13.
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

// Applies the page's enabling rule for common quiet time to one type's rule.
AlertRuleEnabled RuleEnableRules(const AlertRule& rule) {
    return {rule.active != 0 && rule.allDay == 0, rule.active != 0};
}

void CustomAlertsDialog::Initialise(int level, int quietActive, ClockTime start, ClockTime end,
                                    int quietAllDay) {
    // The mode encodes level and quiet flag: High gives 0 without quiet time and 1 with it, Medium
    // gives 2 or 3, Low always gives 4, and Custom or any other level gives 5. common_ keeps the
    // page's quiet time as a rule to copy into types.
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

// Builds the baseline rules for the mode. Mode 0: every type keeps the default inactive rule. Mode
// 1: every type copies the common rule. Mode 2: medium types stay inactive and the rest are
// silenced all day. Mode 3: medium types copy the common rule and the rest are silenced all day.
// Mode 4: every type is silenced all day. Mode 5: the stored keys of each type are read.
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
            // The type's code, not its index, selects which stored keys are read.
            const int c = type.code;
            rule.active = store_.read(keys::kTypeAlertOn.At(c));
            rule.allDay = store_.read(keys::kTypeAllDayOff.At(c));
            rule.start = ClockTime{store_.read(keys::kTypeStartH.At(c)),
                                   store_.read(keys::kTypeStartM.At(c)),
                                   store_.read(keys::kTypeStartS.At(c))}
                             .orIfInvalid(kQuietStart);
            rule.end =
                ClockTime{store_.read(keys::kTypeEndH.At(c)), store_.read(keys::kTypeEndM.At(c)),
                          store_.read(keys::kTypeEndS.At(c))}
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

// Must run before the dialog fills its controls and before accept, which compares rules with a
// fresh byMode result.
void CustomAlertsDialog::start() {
    rules = byMode();
}

bool CustomAlertsDialog::accept() {
    // Outside mode 5, OK only counts as a choice when the rules differ from the mode's baseline.
    // For example, Medium without quiet time and no edits gives mode 2 and equal rules. accept
    // then returns false, writes nothing, and customChosen_ stays false.
    const bool chosen = mode_ == 5 || byMode() != rules;
    if (!chosen)
        return false;
    customChosen_ = true;
    // With a host profile, the batch lives until the function returns, so every write below falls
    // within it. Without a host, the writes go through store_ alone.
    std::optional<settings::Profile::Batch> batch;
    if (store_.host())
        batch.emplace(*store_.host());
    const auto& types = AlertTypes();
    // Writes all eight keys of every type, keyed by code, including types the user left unchanged.
    for (int i = 0; i < kAlertTypes; ++i) {
        const AlertRule& rule = rules[static_cast<size_t>(i)];
        const int c = types[static_cast<size_t>(i)].code;
        store_.write(keys::kTypeAlertOn.At(c), rule.active);
        store_.write(keys::kTypeAllDayOff.At(c), rule.allDay);
        store_.write(keys::kTypeStartH.At(c), rule.start.hour);
        store_.write(keys::kTypeStartM.At(c), rule.start.minute);
        store_.write(keys::kTypeStartS.At(c), rule.start.second);
        store_.write(keys::kTypeEndH.At(c), rule.end.hour);
        store_.write(keys::kTypeEndM.At(c), rule.end.minute);
        store_.write(keys::kTypeEndS.At(c), rule.end.second);
    }
    return true;
}

// The five paragraphs the Learn More dialog shows, in this order.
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
