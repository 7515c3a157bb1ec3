#include "settings/MainWindowSettings.h"

#include "settings/Keys.h"
#include "settings/Numbers.h"
#include "settings/RegistryHelpers.h"

#include <algorithm>

namespace settings {

namespace {
constexpr const char* kRunningVersion = NIMBOLT_VERSION;
constexpr size_t kStationIdChars = 19;
} // namespace

bool IsOlderVersion(const std::string& version) {
    if (version == "0")
        return false;
    return DecimalOrZero(version) < DecimalOrZero(kRunningVersion);
}

const KeyTable<MainWindowSettings>& MainWindowKeys() {
    using S = MainWindowSettings;
    static const KeyTable<S> table = [] {
        using namespace keys;
        KeyTable<S> t;
        t.add(kAutoStart, [](S& s) -> int& { return s.autoStart; })
            .add(kWarningId, [](S& s) -> int& { return s.warningId; })
            .add(kFullDisplay, [](S& s) -> int& { return s.fullDisplay; })
            .add(kOldVersion, [](S& s) -> std::string& { return s.oldVersion; })
            .add(kLastSoundId, [](S& s) -> int& { return s.lastSoundId; })
            .add(kLastPopupId, [](S& s) -> int& { return s.lastPopupId; })
            .add(kUnits, [](S& s) -> int& { return s.units; })
            .add(kBeep, [](S& s) -> int& { return s.beep; })
            .add(kCheckSerialPort, [](S& s) -> int& { return s.checkSerialPort; })
            .add(kDefaultSound, [](S& s) -> int& { return s.defaultSound; })
            .add(kSoundName, [](S& s) -> std::string& { return s.soundName; })
            .add(kTaskbarOption, [](S& s) -> int& { return s.taskbarOption; })
            .add(kEnableAutoDial, [](S& s) -> int& { return s.enableAutoDial; })
            .add(kClickSound, [](S& s) -> int& { return s.clickSound; })
            .add(kSerialPort, [](S& s) -> int& { return s.serialPort; })
            .add(kLocalSound, [](S& s) -> int& { return s.localSound; })
            .add(kLocalDefaultSound, [](S& s) -> int& { return s.localDefaultSound; })
            .add(kLocalSoundName, [](S& s) -> std::string& { return s.localSoundName; })
            .add(kStationId, [](S& s) -> std::string& { return s.stationId; })
            .add(kStationName, [](S& s) -> std::string& { return s.stationName; })
            .add(kStationCityState, [](S& s) -> std::string& { return s.stationCityState; })
            .add(kAffiliate, [](S& s) -> std::string& { return s.affiliate; })
            .add(kNationalLink, [](S& s) -> std::string& { return s.nationalLink; })
            .add(kZipCityState, [](S& s) -> std::string& { return s.zipCityState; })
            .add(kTrayColor, [](S& s) -> int& { return s.trayColor; })
            .add(kVisualToolTip, [](S& s) -> int& { return s.visualToolTip; })
            .add(kWindowX, [](S& s) -> int& { return s.x; })
            .add(kWindowY, [](S& s) -> int& { return s.y; })
            .add(kLevel, [](S& s) -> std::string& { return s.level; })
            .add(kCleanupSessions, [](S& s) -> std::string& { return s.cleanupSessions; });
        return t;
    }();
    return table;
}

MainWindowSettings LoadMainWindowSettings(Profile& profile) {
    MainWindowSettings s;
    MainWindowKeys().Load(profile, s);
    s.upgradedFromOlder = IsOlderVersion(s.oldVersion) ? 1 : 0;
    s.units = static_cast<int16_t>(s.units); // 16 bits are used
    std::string zip = ReadZipCode(profile);
    s.zipCode = zip.size() == 5 ? zip : std::string();
    s.stationId.resize(std::min(s.stationId.size(), kStationIdChars));
    s.levelNumber = IntOrZero(s.level);
    return s;
}

std::string ApplyMainWindowSettings(Profile& profile, const MainWindowSettings& s,
                                    const std::string& programPath, bool allUsersInstall) {
    // Its reading puts an older installation's number and encoding in line.
    std::string clientNumber = ReadClientNumber(profile, allUsersInstall);
    SetAutoStart(profile.registry(), AutoStartPlaces::fromEnvironment(programPath),
                 s.autoStart != 0, allUsersInstall);
    if (s.upgradedFromOlder)
        keys::kUpgradedAt.Write(profile, std::to_string(profile.clock().wallSeconds()));
    // The place the program lives in, as the system's default chose it, for the preferences.
    keys::kTaskbarOption.Write(profile, s.taskbarOption);
    return clientNumber;
}

} // namespace settings
