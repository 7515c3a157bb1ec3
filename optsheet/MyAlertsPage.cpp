#include "optsheet/MyAlertsPage.h"

#include "settings/Keys.h"
#include "settings/Numbers.h"

#include <charconv>
#include <climits>

namespace optsheet {

namespace keys = settings::keys;

namespace {

struct Listed {
    const char* name;
    int number;
};
constexpr Listed kListed[] = {
    {"Temperature", 2},   {"Dew Point", 13},      {"Humidity", 10}, {"Heat Index", 1},
    {"Wind Chill", 14},   {"Sustained Wind", 26}, {"Wind Gust", 6}, {"Daily Rain", 7},
    {"Rainfall Rate", 8}, {"High Temp", 11},      {"Low Temp", 12}, {"Pressure", 9},
};

std::string Fixed(float value, int decimals, int width) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    std::string s(text, result.ptr);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

// An unsigned integer as the minutes box must hold: optional blanks, digits, optional blanks.
std::optional<unsigned> UnsignedOf(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(" \t");
    unsigned value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

const char* const kPositiveIntegerRefusal = "Enter a positive integer.";

MeasureBoxes BoxesOfMeasure(int number) {
    switch (number) {
    case 2:
    case 13:
    case 10:
    case 9:
        return {true, true};
    case 1:
    case 26:
    case 6:
    case 7:
    case 8:
    case 11:
    case 18:
        return {false, true};
    case 14:
    case 12:
        return {true, false};
    default:
        return {false, false};
    }
}

std::string ShownThreshold(float value) {
    return Fixed(value, 2, 5);
}

std::string StoredThreshold(float value) {
    return Fixed(value, 6, 0);
}

MyAlertsPage::MyAlertsPage(Store store) : store_(store) {
    for (const Listed& l : kListed)
        nodes.push_back({l.name, l.number, 0, 0, 0});
}

void MyAlertsPage::loadNode(AlertNode& node) const {
    if (!store_.attached())
        return;
    node.minimum = static_cast<float>(
        settings::DecimalOrZero(store_.read(keys::kAlertMinimum.At(node.number))));
    node.maximum = static_cast<float>(
        settings::DecimalOrZero(store_.read(keys::kAlertMaximum.At(node.number))));
    node.monitor = store_.read(keys::kAlertWatched.At(node.number)) != 0 ? 1 : 0;
}

void MyAlertsPage::saveNode(const AlertNode& node) const {
    store_.write(keys::kAlertMinimum.At(node.number), StoredThreshold(node.minimum));
    store_.write(keys::kAlertMaximum.At(node.number), StoredThreshold(node.maximum));
    store_.write(keys::kAlertWatched.At(node.number), node.monitor);
}

void MyAlertsPage::load() {
    for (AlertNode& node : nodes)
        loadNode(node);
    sound = store_.read(keys::kLocalSound);
    balloon = store_.read(keys::kBalloonToolTip);
    minutes = static_cast<unsigned>(store_.read(keys::kAlertRepeatMinutes));
    selected_ = 0;
}

MyAlertsPage::Shown MyAlertsPage::shown() const {
    const AlertNode& node = nodes[static_cast<size_t>(selected_)];
    const MeasureBoxes boxes = BoxesOfMeasure(node.number);
    return {boxes.minEditable, boxes.maxEditable, node.monitor != 0, ShownThreshold(node.minimum),
            ShownThreshold(node.maximum)};
}

void MyAlertsPage::select(int position) {
    if (position >= 0 && position < static_cast<int>(nodes.size()))
        selected_ = position;
}

std::optional<std::string> MyAlertsPage::take(const Controls& c) {
    const auto parsed = UnsignedOf(c.minutesText);
    if (!parsed)
        return kPositiveIntegerRefusal;
    AlertNode& node = nodes[static_cast<size_t>(selected_)];
    node.monitor = c.monitor ? 1 : 0;
    node.minimum = static_cast<float>(settings::DecimalOrZero(c.minText));
    node.maximum = static_cast<float>(settings::DecimalOrZero(c.maxText));
    sound = c.sound ? 1 : 0;
    balloon = c.balloon ? 1 : 0;
    minutes = *parsed;
    return std::nullopt;
}

void MyAlertsPage::clearAll() {
    std::optional<settings::Profile::Batch> batch;
    if (store_.host())
        batch.emplace(*store_.host());
    for (AlertNode& node : nodes) {
        node.minimum = static_cast<float>(
            settings::DecimalOrZero(keys::kAlertMinimum.At(node.number).defaultValue()));
        node.maximum = static_cast<float>(
            settings::DecimalOrZero(keys::kAlertMaximum.At(node.number).defaultValue()));
        node.monitor = 0;
        saveNode(node);
    }
}

std::optional<std::string> MyAlertsPage::save(const Controls& controls) {
    if (auto refusal = take(controls))
        return refusal;
    std::optional<settings::Profile::Batch> batch;
    if (store_.host())
        batch.emplace(*store_.host());
    for (const AlertNode& node : nodes)
        saveNode(node);
    store_.write(keys::kLocalSound, sound);
    store_.write(keys::kBalloonToolTip, balloon);
    store_.write(keys::kAlertRepeatMinutes,
                 static_cast<int>(minutes > INT_MAX ? INT_MAX : minutes));
    return std::nullopt;
}

} // namespace optsheet
