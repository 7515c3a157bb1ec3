#pragma once

#include "settings/Profile.h"

#include <cstdint>
#include <string>

namespace app {

// The keys the application core and the main window read when the main window loads its
// settings, in the order they are read.
struct MainWindowSettings {
    int autoStart = 1;
    int warningId = 0;
    int fullDisplay = 1;
    std::string oldVersion = "0";
    int upgradedFromOlder = 0;
    int lastSoundId = 0;
    int lastPopupId = 0;
    int units = 0;
    std::string zipCode;
    int beep = 1;
    int checkSerialPort = 0;
    int defaultSound = 1;
    std::string soundName;
    int taskbarOption = 0;
    int enableAutoDial = 0;
    int clickSound = 1;
    int serialPort = 0;
    int localSound = 0;
    int localDefaultSound = 1;
    std::string localSoundName;
    std::string stationId;
    std::string stationName;
    std::string stationCityState = "Orvex Headquarters";
    std::string affiliate = "WRC";
    std::string nationalLink;
    std::string zipCityState;
    uint32_t trayColor = 0xFFFFFF;
    int visualToolTip = 1;
    int x = 100;
    int y = 100;
    std::string level;
    std::string cleanupSessions = "0";
};

// Reads every key, writes back those the load writes ("TaskbarOption", "Reg"/"UA5" after an
// upgrade), keeps the autostart entry in line and copies the request values (units, ZIP code,
// station id, level, client number) into the process-wide values.
MainWindowSettings LoadMainWindowSettings(Profile& profile);

// True when `version` is older than the running one and not "0".
bool IsOlderVersion(const std::string& version);

} // namespace app
