#include "settings/MainWindowSettings.h"

#include "platform/WindowsVersion.h"
#include "settings/Numbers.h"
#include "settings/ProcessValues.h"
#include "settings/RegistryHelpers.h"

namespace settings {

namespace {
constexpr const char* kRunningVersion = NIMBOLT_VERSION;
constexpr size_t kStationIdChars = 19;

int defaultTrayColor() {
    const platform::SystemVersion& v = platform::CurrentSystemVersion();
    if (v.major == 5 && v.minor == 1)
        return 0x000000;
    if (v.major == 6 && v.minor == 0)
        return 0x000000;
    if (v.major == 6 && v.minor == 1)
        return 0xFFFFFF;
    return 0xFF0000;
}
} // namespace

const IntKey& TrayColorKey() {
    static const IntKey key{"Setup", "TrayColor", 0, defaultTrayColor};
    return key;
}

bool IsOlderVersion(const std::string& version) {
    if (version == "0")
        return false;
    return DecimalOrZero(version) < DecimalOrZero(kRunningVersion);
}

const KeyTable<MainWindowSettings>& MainWindowKeys() {
    using S = MainWindowSettings;
    static const KeyTable<S> table = [] {
        const Storage encoded = Storage::Encoded;
        KeyTable<S> t;
        t.add(IntKey{"Options", "AutoStart", 1}, [](S& s) -> int& { return s.autoStart; })
            .add(IntKey{"Warning", "WarningID", 0}, [](S& s) -> int& { return s.warningId; })
            .add(IntKey{"Options", "FullDisplay", 1}, [](S& s) -> int& { return s.fullDisplay; })
            .add(TextKey{"Options", "OldVersion", "0", encoded},
                 [](S& s) -> std::string& { return s.oldVersion; })
            .add(IntKey{"Design", "LastSoundID", 0}, [](S& s) -> int& { return s.lastSoundId; })
            .add(IntKey{"Design", "LastPopupID", 0}, [](S& s) -> int& { return s.lastPopupId; })
            .add(IntKey{"Setup", "UNIT", 0}, [](S& s) -> int& { return s.units; })
            .add(IntKey{"Options", "Beep", 1}, [](S& s) -> int& { return s.beep; })
            .add(IntKey{"Options", "CheckSerialPort", 0},
                 [](S& s) -> int& { return s.checkSerialPort; })
            .add(IntKey{"Options", "DefaultSound", 1}, [](S& s) -> int& { return s.defaultSound; })
            .add(TextKey{"Options", "SoundName", "", encoded},
                 [](S& s) -> std::string& { return s.soundName; })
            .add(IntKey{"Options", "TaskbarOption", 0,
                        [] { return platform::CurrentSystemVersion().atLeast(6, 1) ? 0 : 2; }},
                 [](S& s) -> int& { return s.taskbarOption; })
            .add(IntKey{"Options", "EnableAutoDial", 0},
                 [](S& s) -> int& { return s.enableAutoDial; })
            .add(IntKey{"Options", "ClickSound", 1}, [](S& s) -> int& { return s.clickSound; })
            .add(IntKey{"Options", "SerialPort", 0}, [](S& s) -> int& { return s.serialPort; })
            .add(IntKey{"Local", "Sound", 0}, [](S& s) -> int& { return s.localSound; })
            .add(IntKey{"Local", "DefaultSound", 1},
                 [](S& s) -> int& { return s.localDefaultSound; })
            .add(TextKey{"Local", "SoundName", "", encoded},
                 [](S& s) -> std::string& { return s.localSoundName; })
            .add(TextKey{"CurrentStation", "StationID", "", encoded},
                 [](S& s) -> std::string& { return s.stationId; })
            .add(TextKey{"CurrentStation", "StationName", "", encoded},
                 [](S& s) -> std::string& { return s.stationName; })
            .add(TextKey{"CurrentStation", "StationCityState", "Orvex Headquarters", encoded},
                 [](S& s) -> std::string& { return s.stationCityState; })
            .add(TextKey{"CurrentStation", "Affiliate", "WRC", encoded},
                 [](S& s) -> std::string& { return s.affiliate; })
            .add(TextKey{"CurrentStation", "NationalLink", "", encoded},
                 [](S& s) -> std::string& { return s.nationalLink; })
            .add(TextKey{"CurrentStation", "ZIPCityState", "", encoded},
                 [](S& s) -> std::string& { return s.zipCityState; })
            .add(TrayColorKey(), [](S& s) -> int& { return s.trayColor; })
            .add(IntKey{"Options", "VisualToolTip", 1},
                 [](S& s) -> int& { return s.visualToolTip; })
            .add(IntKey{"Setup", "x", 100}, [](S& s) -> int& { return s.x; })
            .add(IntKey{"Setup", "y", 100}, [](S& s) -> int& { return s.y; })
            .add(TextKey{"Reg", "LVL", "", encoded}, [](S& s) -> std::string& { return s.level; })
            .add(TextKey{"Reg", "MBC", "0", encoded},
                 [](S& s) -> std::string& { return s.cleanupSessions; });
        return t;
    }();
    return table;
}

MainWindowSettings LoadMainWindowSettings(Profile& profile) {
    MainWindowSettings s;
    ProcessValues& process = Process();
    MainWindowKeys().Load(profile, s);
    SetAutoStart(profile.registry(), AutoStartPlaces::fromEnvironment(process.programPath),
                 s.autoStart != 0, process.allUsersInstall != 0);
    s.upgradedFromOlder = IsOlderVersion(s.oldVersion) ? 1 : 0;
    process.upgradedFromOlder = s.upgradedFromOlder;
    if (s.upgradedFromOlder)
        profile.WriteProfileStringEncoded("Reg", "UA5",
                                          std::to_string(profile.clock().wallSeconds()));
    s.units = static_cast<int16_t>(s.units); // 16 bits are used
    process.units = s.units;
    std::string zip = ReadZipCode(profile);
    s.zipCode = zip.size() == 5 ? zip : std::string();
    process.zipCode = s.zipCode;
    profile.WriteProfileInt("Options", "TaskbarOption", s.taskbarOption);
    process.stationId = s.stationId.substr(0, kStationIdChars);
    process.level = IntOrZero(s.level);
    process.clientNumber = ReadClientNumber(profile, process.allUsersInstall != 0);
    return s;
}

} // namespace settings
