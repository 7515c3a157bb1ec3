#pragma once

// The General, Forecast Options and Connection pages without their widgets: what each loads
// when first shown, the rules that enable its controls, and what it writes at OK.

#include "optsheet/ClockTime.h"
#include "optsheet/Store.h"
#include "optsheet/SystemProxy.h"

#include <optional>
#include <string>
#include <vector>

namespace optsheet {

// --- General ---

struct GeneralValues {
    int visualToolTip = 1;
    int units = 0;         // 0 Fahrenheit, 1 Celsius
    int taskbarOption = 0; // index into "Always", "Alerts Only", "Never"; -1 none
};
const settings::KeyTable<GeneralValues>& GeneralKeys();

class GeneralPage {
public:
    explicit GeneralPage(Store store) : store_(store) {}
    void load();
    void save();
    // The list's entry for the stored option; -1 when it names none.
    int taskbarIndex() const;
    // "Select Color": what the chooser starts from, and the confirmed colour, stored at once.
    int trayColor() const;
    void chooseTrayColor(int colour);

    GeneralValues values;

private:
    Store store_;
};

// --- Forecast Options ---

struct ForecastValues {
    int toolTip = 1;
    int iconNotify = 1;
    int silenceTime = 0;
    int allDayOff = 0;
    ClockTime start = kQuietStart;
    ClockTime end = kQuietEnd;
};
const settings::KeyTable<ForecastValues>& ForecastKeys();

struct ForecastEnabled {
    bool silenceBox = false;
    bool allDayBox = false;
    bool times = false;
};
ForecastEnabled ForecastEnableRules(const ForecastValues& v);

class ForecastPage {
public:
    explicit ForecastPage(Store store) : store_(store) {}
    void load();
    void save();
    ForecastEnabled enabled() const { return ForecastEnableRules(values); }

    ForecastValues values;

private:
    Store store_;
};

// --- Connection ---

constexpr size_t kLongestProxyText = 100;

struct ConnectionValues {
    int autoStart = 1;
    int fullDisplay = 1;
    int checkSerialPort = 0;
    int serialPort = 0; // index into "COM 1".."COM 3"; -1 none
    int checkProxy = 0;
    std::string proxyAddress;
    int proxyPort = 80;
    std::string proxyUserName;
    std::string proxyPassword;
    std::string portText = "80"; // what the port box holds
    std::string serialDevice;    // a device chosen by its path; "SerialPort" stands aside then
};
const settings::KeyTable<ConnectionValues>& ConnectionKeys();

struct ConnectionEnabled {
    bool proxyFields = false;
    bool serialList = false;
};

// One entry of the serial list: "COM 1".."COM 3" (port 0..2), or a device by its path.
struct SerialChoice {
    std::string label;
    int port = -1;      // 0..2 for the numbered ports
    std::string device; // the device's path otherwise
};
constexpr int kNumberedSerialPorts = 3;

class ConnectionPage {
public:
    explicit ConnectionPage(Store store) : store_(store) {}
    void load();
    ConnectionEnabled enabled() const;

    // The devices found on this machine (platform::ListSerialDevices), listed after the
    // numbered ports; a stored device that is not there now stays in the list.
    void setSerialDevices(std::vector<std::string> found) { serialDevices_ = std::move(found); }
    std::vector<SerialChoice> serialChoices() const;
    int serialIndex() const; // -1 when the stored choice names no entry
    // The list's entry chosen (-1: none): a numbered port, or a device by its path.
    void chooseSerial(int index);

    // A click on the start-up box that leaves it `checked`: true when the user must first be
    // asked (the feature was on). Then `answerStartupQuestion` with the answer.
    bool startupClickNeedsQuestion(bool checked);
    void answerStartupQuestion(bool yes);

    // "Auto Detect": the proxy fields from the system's setting; the name and password emptied.
    void autoDetect(const SystemProxySetting& system);

    // The refusal OK shows while a text is too long; nothing when the page may be written.
    std::optional<std::string> validate() const;
    void save();

    ConnectionValues values;

private:
    Store store_;
    std::vector<std::string> serialDevices_;
};

extern const char* const kStartupQuestion;

} // namespace optsheet
