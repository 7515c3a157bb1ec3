#include "settings/MainWindowSettings.h"

#include "platform/WindowsVersion.h"
#include "settings/Numbers.h"
#include "settings/ProcessValues.h"
#include "settings/RegistryHelpers.h"

namespace app {

namespace {
constexpr const char* kRunningVersion = NIMBOLT_VERSION;
constexpr size_t kStationIdChars = 19;

uint32_t defaultTrayColor() {
    const SystemVersion& v = CurrentSystemVersion();
    if (v.major == 5 && v.minor == 1)
        return 0x000000;
    if (v.major == 6 && v.minor == 0)
        return 0x000000;
    if (v.major == 6 && v.minor == 1)
        return 0xFFFFFF;
    return 0xFF0000;
}
} // namespace

SystemVersion& CurrentSystemVersion() {
    static SystemVersion version;
    return version;
}

bool IsOlderVersion(const std::string& version) {
    if (version == "0")
        return false;
    return DecimalOrZero(version) < DecimalOrZero(kRunningVersion);
}

MainWindowSettings LoadMainWindowSettings(Profile& profile) {
    MainWindowSettings s;
    ProcessValues& process = Process();
    s.autoStart = profile.GetProfileInt("Options", "AutoStart", 1);
    SetAutoStart(profile.registry(), AutoStartPlaces::fromEnvironment(process.programPath),
                 s.autoStart != 0, process.allUsersInstall != 0);
    s.warningId = profile.GetProfileInt("Warning", "WarningID", 0);
    s.fullDisplay = profile.GetProfileInt("Options", "FullDisplay", 1);
    s.oldVersion = profile.GetProfileStringDecoded("Options", "OldVersion", "0");
    s.upgradedFromOlder = IsOlderVersion(s.oldVersion) ? 1 : 0;
    process.upgradedFromOlder = s.upgradedFromOlder;
    if (s.upgradedFromOlder)
        profile.WriteProfileStringEncoded("Reg", "UA5",
                                          std::to_string(profile.clock().wallSeconds()));
    s.warningId = profile.GetProfileInt("Warning", "WarningID", 0);
    s.lastSoundId = profile.GetProfileInt("Design", "LastSoundID", 0);
    s.lastPopupId = profile.GetProfileInt("Design", "LastPopupID", 0);
    s.units = static_cast<int16_t>(profile.GetProfileInt("Setup", "UNIT", 0));
    process.units = s.units;
    std::string zip = ReadZipCode(profile);
    s.zipCode = zip.size() == 5 ? zip : std::string();
    process.zipCode = s.zipCode;
    s.beep = profile.GetProfileInt("Options", "Beep", 1);
    s.checkSerialPort = profile.GetProfileInt("Options", "CheckSerialPort", 0);
    s.defaultSound = profile.GetProfileInt("Options", "DefaultSound", 1);
    s.soundName = profile.GetProfileStringDecoded("Options", "SoundName", "");
    const int taskbarDefault = CurrentSystemVersion().atLeast(6, 1) ? 0 : 2;
    s.taskbarOption = profile.GetProfileInt("Options", "TaskbarOption", taskbarDefault);
    profile.WriteProfileInt("Options", "TaskbarOption", s.taskbarOption);
    s.enableAutoDial = profile.GetProfileInt("Options", "EnableAutoDial", 0);
    s.clickSound = profile.GetProfileInt("Options", "ClickSound", 1);
    s.serialPort = profile.GetProfileInt("Options", "SerialPort", 0);
    s.localSound = profile.GetProfileInt("Local", "Sound", 0);
    s.localDefaultSound = profile.GetProfileInt("Local", "DefaultSound", 1);
    s.localSoundName = profile.GetProfileStringDecoded("Local", "SoundName", "");
    s.stationId = profile.GetProfileStringDecoded("CurrentStation", "StationID", "");
    process.stationId = s.stationId.substr(0, kStationIdChars);
    s.stationName = profile.GetProfileStringDecoded("CurrentStation", "StationName", "");
    s.stationCityState =
        profile.GetProfileStringDecoded("CurrentStation", "StationCityState", "Orvex Headquarters");
    s.affiliate = profile.GetProfileStringDecoded("CurrentStation", "Affiliate", "WRC");
    s.nationalLink = profile.GetProfileStringDecoded("CurrentStation", "NationalLink", "");
    s.zipCityState = profile.GetProfileStringDecoded("CurrentStation", "ZIPCityState", "");
    s.trayColor = static_cast<uint32_t>(
        profile.GetProfileInt("Setup", "TrayColor", static_cast<int>(defaultTrayColor())));
    s.visualToolTip = profile.GetProfileInt("Options", "VisualToolTip", 1);
    s.x = profile.GetProfileInt("Setup", "x", 100);
    s.y = profile.GetProfileInt("Setup", "y", 100);
    s.level = profile.GetProfileStringDecoded("Reg", "LVL", "");
    process.level = IntOrZero(s.level);
    s.cleanupSessions = profile.GetProfileStringDecoded("Reg", "MBC", "0");
    process.clientNumber = ReadClientNumber(profile, process.allUsersInstall != 0);
    return s;
}

} // namespace app
