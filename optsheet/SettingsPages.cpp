#include "optsheet/SettingsPages.h"

#include "settings/Keys.h"
#include "settings/Numbers.h"

#include <algorithm>

namespace optsheet {

using settings::KeyTable;
namespace keys = settings::keys;

const char* const kStartupQuestion =
    "By disabling the National Vederiv Service alert start-up feature, you prevent your computer "
    "from always receiving a warning in the event of severe weather in your area (Internet "
    "connection required). Are you sure you want to disable this feature?";

// --- General ---

const KeyTable<GeneralValues>& GeneralKeys() {
    using V = GeneralValues;
    static const KeyTable<V> table = [] {
        KeyTable<V> t;
        t.add(keys::kVisualToolTip, [](V& v) -> int& { return v.visualToolTip; })
            .add(keys::kUnits, [](V& v) -> int& { return v.units; })
            .add(keys::kTaskbarOption, [](V& v) -> int& { return v.taskbarOption; });
        return t;
    }();
    return table;
}

void GeneralPage::load() {
    store_.load(GeneralKeys(), values);
}

void GeneralPage::save() {
    store_.save(GeneralKeys(), values);
}

int GeneralPage::taskbarIndex() const {
    return values.taskbarOption >= 0 && values.taskbarOption <= 2 ? values.taskbarOption : -1;
}

int GeneralPage::trayColor() const {
    const settings::IntKey& key = keys::kTrayColor; // the colour the tray uses
    return store_.read(key);
}

void GeneralPage::chooseTrayColor(int colour) {
    const settings::IntKey& key = keys::kTrayColor;
    store_.write(key, colour);
}

// --- Forecast Options ---

const KeyTable<ForecastValues>& ForecastKeys() {
    using V = ForecastValues;
    static const KeyTable<V> table = [] {
        KeyTable<V> t;
        t.add(keys::kFcstToolTip, [](V& v) -> int& { return v.toolTip; })
            .add(keys::kFcstIconNotify, [](V& v) -> int& { return v.iconNotify; })
            .add(keys::kFcstPriTimeSet, [](V& v) -> int& { return v.silenceTime; })
            .add(keys::kFcstAllDayOff, [](V& v) -> int& { return v.allDayOff; })
            .add(keys::kFcstOffStartTimeH, [](V& v) -> int& { return v.start.hour; })
            .add(keys::kFcstOffStartTimeM, [](V& v) -> int& { return v.start.minute; })
            .add(keys::kFcstOffStartTimeS, [](V& v) -> int& { return v.start.second; })
            .add(keys::kFcstOffEndTimeH, [](V& v) -> int& { return v.end.hour; })
            .add(keys::kFcstOffEndTimeM, [](V& v) -> int& { return v.end.minute; })
            .add(keys::kFcstOffEndTimeS, [](V& v) -> int& { return v.end.second; });
        return t;
    }();
    return table;
}

ForecastEnabled ForecastEnableRules(const ForecastValues& v) {
    ForecastEnabled e;
    e.silenceBox = v.iconNotify != 0;
    e.allDayBox = v.iconNotify != 0 && v.silenceTime != 0;
    e.times = e.allDayBox && v.allDayOff == 0;
    return e;
}

void ForecastPage::load() {
    store_.load(ForecastKeys(), values);
    values.start = values.start.orIfInvalid(kQuietStart);
    values.end = values.end.orIfInvalid(kQuietEnd);
}

void ForecastPage::save() {
    store_.save(ForecastKeys(), values);
}

// --- Connection ---

const KeyTable<ConnectionValues>& ConnectionKeys() {
    using V = ConnectionValues;
    static const KeyTable<V> table = [] {
        KeyTable<V> t;
        t.add(keys::kAutoStart, [](V& v) -> int& { return v.autoStart; })
            .add(keys::kFullDisplay, [](V& v) -> int& { return v.fullDisplay; })
            .add(keys::kCheckSerialPort, [](V& v) -> int& { return v.checkSerialPort; })
            .add(keys::kSerialPort, [](V& v) -> int& { return v.serialPort; })
            .add(keys::kSerialDevice, [](V& v) -> std::string& { return v.serialDevice; })
            .add(keys::kCheckProxy, [](V& v) -> int& { return v.checkProxy; })
            .add(keys::kProxyAddress, [](V& v) -> std::string& { return v.proxyAddress; })
            .add(keys::kProxyPort, [](V& v) -> int& { return v.proxyPort; })
            .add(keys::kProxyUserName, [](V& v) -> std::string& { return v.proxyUserName; })
            .add(keys::kProxyPassword, [](V& v) -> std::string& { return v.proxyPassword; });
        return t;
    }();
    return table;
}

void ConnectionPage::load() {
    store_.load(ConnectionKeys(), values);
    values.portText = std::to_string(values.proxyPort);
}

ConnectionEnabled ConnectionPage::enabled() const {
    return {values.checkProxy != 0, values.checkSerialPort != 0};
}

std::vector<SerialChoice> ConnectionPage::serialChoices() const {
    std::vector<SerialChoice> choices;
    for (int port = 0; port < kNumberedSerialPorts; ++port)
        choices.push_back({"COM " + std::to_string(port + 1), port, ""});
    for (const std::string& device : serialDevices_)
        choices.push_back({device, -1, device});
    if (!values.serialDevice.empty() && std::find(serialDevices_.begin(), serialDevices_.end(),
                                                  values.serialDevice) == serialDevices_.end())
        choices.push_back({values.serialDevice + " (not connected)", -1, values.serialDevice});
    return choices;
}

int ConnectionPage::serialIndex() const {
    const std::vector<SerialChoice> choices = serialChoices();
    for (size_t i = 0; i < choices.size(); ++i) {
        const SerialChoice& c = choices[i];
        if (values.serialDevice.empty() ? c.port >= 0 && c.port == values.serialPort
                                        : c.device == values.serialDevice)
            return static_cast<int>(i);
    }
    return -1;
}

void ConnectionPage::chooseSerial(int index) {
    const std::vector<SerialChoice> choices = serialChoices();
    if (index < 0 || static_cast<size_t>(index) >= choices.size()) {
        values.serialPort = -1;
        values.serialDevice.clear();
        return;
    }
    const SerialChoice& chosen = choices[static_cast<size_t>(index)];
    if (chosen.port >= 0)
        values.serialPort = chosen.port;
    values.serialDevice = chosen.device;
}

bool ConnectionPage::startupClickNeedsQuestion(bool checked) {
    const bool wasOn = values.autoStart != 0;
    values.autoStart = checked ? 1 : 0;
    return wasOn && !checked;
}

void ConnectionPage::answerStartupQuestion(bool yes) {
    values.autoStart = yes ? 0 : 1;
}

void ConnectionPage::autoDetect(const SystemProxySetting& system) {
    const DetectedProxy detected = InterpretSystemProxy(system);
    values.checkProxy = detected.useProxy ? 1 : 0;
    if (detected.address)
        values.proxyAddress = *detected.address;
    values.portText = std::to_string(detected.port);
    values.proxyUserName.clear();
    values.proxyPassword.clear();
}

namespace {
size_t Characters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}
} // namespace

std::optional<std::string> ConnectionPage::validate() const {
    for (const std::string* text :
         {&values.proxyAddress, &values.proxyUserName, &values.proxyPassword}) {
        if (Characters(*text) > kLongestProxyText)
            return "Enter no more than " + std::to_string(kLongestProxyText) + " characters.";
    }
    return std::nullopt;
}

void ConnectionPage::save() {
    values.proxyPort = settings::IntOrZero(values.portText);
    store_.save(ConnectionKeys(), values);
}

} // namespace optsheet
