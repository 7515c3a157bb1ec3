#pragma once

#include "settings/KeyTable.h"
#include "settings/Profile.h"

#include <cstdint>
#include <string>

namespace settings {

// The keys the application core and the main window read when the main window loads its
// settings. Their defaults are in MainWindowKeys(), not here.
struct MainWindowSettings {
    int autoStart = 0;
    int warningId = 0;
    int fullDisplay = 0;
    std::string oldVersion;
    int upgradedFromOlder = 0;
    int lastSoundId = 0;
    int lastPopupId = 0;
    int units = 0;
    std::string zipCode;
    int beep = 0;
    int checkSerialPort = 0;
    int defaultSound = 0;
    std::string soundName;
    int taskbarOption = 0;
    int enableAutoDial = 0;
    int clickSound = 0;
    int serialPort = 0;
    int localSound = 1;
    int localDefaultSound = 1;
    std::string localSoundName;
    std::string stationId;
    std::string stationName;
    std::string stationCityState;
    std::string affiliate;
    std::string nationalLink;
    std::string zipCityState;
    int trayColor = 0; // a colour (R | G << 8 | B << 16)
    int visualToolTip = 0;
    int x = 0;
    int y = 0;
    std::string level;
    std::string cleanupSessions;
    int levelNumber = 0; // `level` read as a number
};

// The keys above, in the order the load reads them, with their defaults. The ZIP code and the
// client number have reading rules of their own (ReadZipCode, ReadClientNumber).
const KeyTable<MainWindowSettings>& MainWindowKeys();
// Reads every key; the request values (units, ZIP code, station id cut to 19 characters, level)
// as the requests send them. Writes nothing.
MainWindowSettings LoadMainWindowSettings(Profile& profile);

// What the window makes of loaded settings outside itself: reads the client number (putting an
// older installation's in line) and returns it, keeps the autostart entry of the program file
// `programPath` in line, notes the time of an upgrade ("Reg"/"UA5") and stores the taskbar
// option its default chose.
std::string ApplyMainWindowSettings(Profile& profile, const MainWindowSettings& settings,
                                    const std::string& programPath, bool allUsersInstall);

// True when `version` is older than the running one and not "0".
bool IsOlderVersion(const std::string& version);

} // namespace settings
