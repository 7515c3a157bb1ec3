#pragma once

#include "settings/KeyTable.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The program's settings keys with their types and defaults, one table per section of the store.
// Every reader (the main window, the data objects, the preferences sheet, vederiv-reg) takes a
// key from here, so that a key has one default. The names are the stored ones and never change.
namespace settings {

namespace keys {

inline const std::string kOptions = "Options";
inline const std::string kSetup = "Setup";
inline const std::string kLocal = "Local";
inline const std::string kWarning = "Warning";
inline const std::string kDesign = "Design";
inline const std::string kCurrentStation = "CurrentStation";
inline const std::string kReg = "Reg";
inline const std::string kForecast = "Forecast";
inline const std::string kDownload = "Download";
inline const std::string kWeb = "Web";
inline const std::string kCommand = "Command";
inline const std::string kMyLocations = "MyLocations";
inline const std::string kSerialPorts = "SerialPorts";
inline const std::string kWeatherData = "WeatherData";
inline const std::string kLocalStation = "PWSWxData";
// The program's version is written under this spelling; the store does not tell the case of
// names apart, so it is the "Options" section all the same.
inline const std::string kOptionsAsVersionWritesIt = "OPtions";

constexpr Storage kEncoded = Storage::Encoded;
constexpr Storage kPlainWritten = Storage::PlainWritten;

// "Options": the user's choices.
inline const IntKey kAutoStart{kOptions, "AutoStart", 1};
inline const IntKey kFullDisplay{kOptions, "FullDisplay", 1};
inline const IntKey kVisualToolTip{kOptions, "VisualToolTip", 1};
// Where the program lives: 0 taskbar and tray, 1 tray only, 2 taskbar only; by system version.
extern const IntKey kTaskbarOption;
inline const IntKey kBeep{kOptions, "Beep", 1};
inline const IntKey kClickSound{kOptions, "ClickSound", 1};
inline const IntKey kDefaultSound{kOptions, "DefaultSound", 1};
inline const TextKey kSoundName{kOptions, "SoundName", "", kEncoded};
inline const IntKey kEnableAutoDial{kOptions, "EnableAutoDial", 0};
inline const IntKey kCheckSerialPort{kOptions, "CheckSerialPort", 0};
inline const IntKey kSerialPort{kOptions, "SerialPort", 0};
// A serial device chosen by its path; goes before the numbered port when set.
inline const TextKey kSerialDevice{kOptions, "SerialDevice", ""};
inline const IntKey kCheckProxy{kOptions, "CheckProxy", 0};
inline const TextKey kProxyAddress{kOptions, "ProxyAddress", "", kEncoded};
inline const IntKey kProxyPort{kOptions, "ProxyPort", 80};
inline const TextKey kProxyUserName{kOptions, "ProxyUserName", "", kEncoded};
inline const TextKey kProxyPassword{kOptions, "ProxyPassword", "", kEncoded};
// The forecast's notice and its quiet hours (22:00:00 to 07:59:00).
inline const IntKey kFcstToolTip{kOptions, "FcstToolTip", 1};
inline const IntKey kFcstIconNotify{kOptions, "FcstIconNotify", 1};
inline const IntKey kFcstPriTimeSet{kOptions, "FcstPriTimeSet", 0};
inline const IntKey kFcstAllDayOff{kOptions, "FcstAllDayOff", 0};
inline const IntKey kFcstOffStartTimeH{kOptions, "FcstOffStartTimeH", 22};
inline const IntKey kFcstOffStartTimeM{kOptions, "FcstOffStartTimeM", 0};
inline const IntKey kFcstOffStartTimeS{kOptions, "FcstOffStartTimeS", 0};
inline const IntKey kFcstOffEndTimeH{kOptions, "FcstOffEndTimeH", 7};
inline const IntKey kFcstOffEndTimeM{kOptions, "FcstOffEndTimeM", 59};
inline const IntKey kFcstOffEndTimeS{kOptions, "FcstOffEndTimeS", 0};
// The warnings' level and their quiet hours (the same hours as the forecast's).
inline const IntKey kCustomLevel{kOptions, "CustomLevel", 1};
inline const IntKey kPrivateTimeSet{kOptions, "PrivateTimeSet", 0};
inline const IntKey kAllDayOffPrivate{kOptions, "AllDayOffPrivate", 0};
inline const IntKey kStartTimeHPrivate{kOptions, "StartTimeHPrivate", 22};
inline const IntKey kStartTimeMPrivate{kOptions, "StartTimeMPrivate", 0};
inline const IntKey kStartTimeSPrivate{kOptions, "StartTimeSPrivate", 0};
inline const IntKey kEndTimeHPrivate{kOptions, "EndTimeHPrivate", 7};
inline const IntKey kEndTimeMPrivate{kOptions, "EndTimeMPrivate", 59};
inline const IntKey kEndTimeSPrivate{kOptions, "EndTimeSPrivate", 0};
// What the program keeps for itself.
inline const TextKey kOldVersion{kOptions, "OldVersion", "0", kEncoded};
inline const IntKey kClosePrompt{kOptions, "ClosePrompt", 0};
inline const IntKey kFirstMin{kOptions, "FirstMin", 1};
inline const IntKey kSpecial{kOptions, "Special", 0};
inline const TextKey kComponents{kOptions, "Components", "", kEncoded};
inline const IntKey kStart{kOptions, "Start", 0};
inline const IntKey kLocChangeTime{kOptions, "LocChangeTime", 0};
inline const TextKey kWeatherSource{kOptions, "WeatherSource", "auto"};
inline const TextKey kNwsContact{kOptions, "NwsContact", ""};
inline const IntKey kCheckInstance{kOptions, "CheckInstance", 0}; // 1 while a window runs
inline const TextKey kProgramPath{kOptions, "path", ""};
inline const TextKey kProgramVersion{kOptionsAsVersionWritesIt, "Version", "7.0", kPlainWritten};
// The last reading, for other programs: the ZIP code asked for, the rounded temperature and
// when it was stored.
inline const TextKey kLastZipCode{kOptions, "ZipCode", ""};
inline const TextKey kLastTemperature{kOptions, "Temperature", ""};
inline const IntKey kLastReadingAt{kOptions, "ObTime", 0};
// The warnings' own settings by type code ("Alert5", "EndTimeHAlert5"); quiet 22:00 to 07:59.
inline const NumberedIntKey kTypeAlertOn{kOptions, "Alert", "", 0};
inline const NumberedIntKey kTypeAllDayOff{kOptions, "AllDayOffAlert", "", 0};
inline const NumberedIntKey kTypeStartH{kOptions, "StartTimeHAlert", "", 22};
inline const NumberedIntKey kTypeStartM{kOptions, "StartTimeMAlert", "", 0};
inline const NumberedIntKey kTypeStartS{kOptions, "StartTimeSAlert", "", 0};
inline const NumberedIntKey kTypeEndH{kOptions, "EndTimeHAlert", "", 7};
inline const NumberedIntKey kTypeEndM{kOptions, "EndTimeMAlert", "", 59};
inline const NumberedIntKey kTypeEndS{kOptions, "EndTimeSAlert", "", 0};

// "Setup": units, the tray's colour and the window's place.
inline const IntKey kUnits{kSetup, "UNIT", 0};
// The colour of the tray temperature (R | G << 8 | B << 16), by system version.
extern const IntKey kTrayColor;
inline const IntKey kWindowX{kSetup, "x", 100};
inline const IntKey kWindowY{kSetup, "y", 100};
// The chosen place's ZIP code (5 characters); a plain one (an older writer's) still reads.
inline const TextKey kZipCode{kSetup, "ZIPCode", "", kEncoded};
inline const TextKey kUserName{kSetup, "UserName", "", kEncoded};

// "Local": a local station program's readings and the sound of its alerts.
inline const IntKey kLocalSound{kLocal, "Sound", 1};
inline const IntKey kLocalDefaultSound{kLocal, "DefaultSound", 1};
inline const TextKey kLocalSoundName{kLocal, "SoundName", "", kEncoded};
inline const IntKey kBalloonToolTip{kLocal, "BalloonToolTip", 1};
// The custom alerts by measure number: thresholds (decimal text) and whether it is watched.
std::string DefaultAlertMinimum(int measure);
std::string DefaultAlertMaximum(int measure);
inline const NumberedTextKey kAlertMinimum{kLocal, "Min", "", "", kEncoded, DefaultAlertMinimum};
inline const NumberedTextKey kAlertMaximum{kLocal, "Max", "", "", kEncoded, DefaultAlertMaximum};
inline const NumberedIntKey kAlertWatched{kLocal, "Mon", "", 0};
inline const IntKey kAlertRepeatMinutes{kLocal, "Thres", 60};

// "Warning", "Forecast", "Design": what was last told, and how often to ask.
inline const IntKey kWarningId{kWarning, "WarningID", 0};
inline const IntKey kWarningInterval{kWarning, "WarningInterval", 60};
inline const IntKey kSeenWarningCount{kWarning, "AlertNum", 0}; // kept as "AlertID%d"
inline const NumberedIntKey kSeenWarningId{kWarning, "AlertID", "", 0};
inline const IntKey kForecastInterval{kForecast, "Interval", 1440};
inline const IntKey kForecastToldAt{kForecast, "UpdateTime", 0}; // the last forecast notice
// The three periods last shown, numbered from 0.
inline const NumberedTextKey kForecastTitle{kForecast, "Title", "", "?"};
inline const NumberedTextKey kForecastHigh{kForecast, "Hi", "", ""};
inline const NumberedTextKey kForecastLow{kForecast, "Low", "", ""};
inline const NumberedIntKey kForecastCondition{kForecast, "Cond", "", -1};
inline const NumberedTextKey kForecastText1{kForecast, "CondText1_", "", ""};
inline const NumberedTextKey kForecastText2{kForecast, "CondText2_", "", ""};
inline const IntKey kLastSoundId{kDesign, "LastSoundID", 0};
inline const IntKey kLastPopupId{kDesign, "LastPopupID", 0};
inline const IntKey kUpgradeCount{kDesign, "UpgradeCount", 1}; // offers left to make
// The upgrade offer the program waits to make: its version and the page that offers it (plain;
// an empty page means the configured upgrade page).
inline const TextKey kOfferedVersion{kDesign, "NewVersion", NIMBOLT_VERSION};
inline const TextKey kOfferedPage{kDesign, "NewManuVersionURL", ""};
// The upgrade page the design names (the design's own table reads it with the configured page
// as its default).
inline const TextKey kUpgradePage{kDesign, "NewVersionURL", ""};

// "Download": the update list being fetched and each of its files, numbered from 0.
inline const IntKey kDownloadFileCount{kDownload, "TotalFileNum", 0};
inline const TextKey kDownloadProgram{kDownload, "FileToRun", "", kEncoded};
inline const IntKey kDownloadRunMode{kDownload, "RunMode", 0};
inline const IntKey kDownloadTotalBytes{kDownload, "TotalBytes", 0};
inline const IntKey kDownloadAllDone{kDownload, "AllDownloaded", 0};
inline const IntKey kDownloadListKept{kDownload, "FileInfo", 0}; // read, never trusted
inline const IntKey kDownloadFailedChecks{kDownload, "FileDoneFailed", 0};
inline const TextKey kInstallerVersion{kDownload, "InstallerVersion", ""}; // the one installed
inline const NumberedTextKey kDownloadFileAddress{kDownload, "FileUrl", "", "", kEncoded};
inline const NumberedIntKey kDownloadFileSize{kDownload, "FileSize", "", 0};
inline const NumberedIntKey kDownloadFileChecksum{kDownload, "FileFlag", "", 0};
inline const NumberedIntKey kDownloadFileDone{kDownload, "File", "Done", 0};
inline const NumberedIntKey kDownloadFileHave{kDownload, "FileLoc", "", 0}; // bytes fetched

// "CurrentStation": the chosen place's station.
inline const TextKey kStationId{kCurrentStation, "StationID", "", kEncoded};
inline const TextKey kStationName{kCurrentStation, "StationName", "", kEncoded};
inline const TextKey kStationCityState{kCurrentStation, "StationCityState", "Orvex Headquarters",
                                       kEncoded};
inline const TextKey kAffiliate{kCurrentStation, "Affiliate", "WRC", kEncoded};
inline const TextKey kNationalLink{kCurrentStation, "NationalLink", "", kEncoded};
inline const TextKey kZipCityState{kCurrentStation, "ZIPCityState", "", kEncoded};

// "Reg": the installation's values.
inline const TextKey kLevel{kReg, "LVL", "", kEncoded};
inline const TextKey kCleanupSessions{kReg, "MBC", "0", kPlainWritten};
inline const TextKey kUpgradedAt{kReg, "UA5", "", kEncoded}; // when an upgrade was first run
inline const IntKey kDecodeClientNumber{kReg, "DEC", 1};
inline const TextKey kClientNumber{kReg, "WXID", "", kEncoded}; // plain while "DEC" is 0
// The skin a page or the announcement chose, and when (seconds since 1970, as text).
inline const TextKey kSkinCode{kReg, "A1", "", kEncoded};
inline const TextKey kSkinChosenAt{kReg, "A2", "", kEncoded};
inline const TextKey kForecastSavedAt{kReg, "FC4", "", kEncoded};
inline const TextKey kFirstRunAt{kReg, "UA1", "", kEncoded};
// How often the full display was shown (two counters that other programs reset apart).
inline const IntKey kFullDisplayShows{kReg, "UA10", 0};
inline const IntKey kFullDisplayShowsSince{kReg, "UA7", 0};
// Values the service's lists name: texts kept encoded, counters plain.
inline const NamedTextKey kRegValue{kReg, "", kEncoded};
inline const NamedIntKey kRegCount{kReg, 0};

// "Web": values pages keep for later (encoded) and the About page's update choice.
inline const NamedTextKey kWebValue{kWeb, "", kEncoded};
inline const TextKey kUpdateChoice{kWeb, "UPDN", "1"};

// "Command": the service's directory, by kind of data (defaults from the configured hosts).
inline const NamedTextKey kDirectoryAddress{kCommand, "", Storage::Plain};

// "MyLocations": the recent places, numbered from 0.
inline const IntKey kRecentPlaceCount{kMyLocations, "Total", 0};
inline const NumberedTextKey kRecentPlaceZip{kMyLocations, "zip", "", "", kEncoded};
inline const NumberedTextKey kRecentPlaceName{kMyLocations, "locationString", "", "", kEncoded};
inline const NumberedTextKey kRecentPlaceStation{kMyLocations, "stationID", "", "", kEncoded};

// "SerialPorts": "COM3" = /dev/ttyUSB0 points a numbered port at another device.
inline const NumberedTextKey kSerialPortDevice{kSerialPorts, "COM", "", ""};

// "WeatherData": the last live observation, kept for the next start.
inline const NumberedTextKey kSavedReading{kWeatherData, "Data", "", ""};
inline const TextKey kSavedStationName1{kWeatherData, "StationName1", "Nimbolt Station"};
inline const TextKey kSavedStationName2{kWeatherData, "StationName2", ""};
inline const TextKey kSavedCityState{kWeatherData, "CityState", "Connecting..."};
inline const IntKey kSavedActiveFrequency{kWeatherData, "ActiveFrequency", 10};
inline const IntKey kSavedInactiveFrequency{kWeatherData, "InactiveFrequency", 300};

// "PWSWxData": what a local station program leaves for the program, and whether the full
// display is in front (written for that program).
inline const IntKey kLocalStationForeground{kLocalStation, "Foreground", 0};
inline const IntKey kLocalStationEnabled{kLocalStation, "Enabled", 0};
inline const IntKey kLocalStationActiveFrequency{kLocalStation, "ActiveFrequency", 2};
inline const IntKey kLocalStationInactiveFrequency{kLocalStation, "InActiveFrequency", 10};
inline const TextKey kLocalStationObTime{kLocalStation, "ObTime", ""};
inline const NumberedTextKey kLocalStationReading{kLocalStation, "Data", "", ""};
inline const TextKey kLocalStationName{kLocalStation, "StationName1", "Nimbolt Station"};
inline const TextKey kLocalStationCityState{kLocalStation, "CityState", ""};

} // namespace keys

// One section's table: its keys in the order of the store's listing.
struct KeySection {
    std::string name;
    std::vector<std::variant<const IntKey*, const TextKey*>> keys;
};
const std::vector<KeySection>& KeySections();

// The key of the tables at section/name (names without regard to case, as the store), or null.
const IntKey* FindIntKey(const std::string& section, const std::string& name);
const TextKey* FindTextKey(const std::string& section, const std::string& name);

// How the program keeps the value `name` of `section`: a key's own form, for the tables' keys and
// for the names of their numbered and named families ("Title2", any "Web" value); integers are
// plain. Nothing for a name the tables do not know.
std::optional<Storage> StorageOf(const std::string& section, const std::string& name);

} // namespace settings
