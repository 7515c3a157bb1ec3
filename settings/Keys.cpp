#include "settings/Keys.h"

#include "platform/WindowsVersion.h"

#include <strings.h>

namespace settings {

namespace {

int DefaultTrayColor() {
    const platform::SystemVersion& v = platform::CurrentSystemVersion();
    if (v.major == 5 && v.minor == 1)
        return 0x000000;
    if (v.major == 6 && v.minor == 0)
        return 0x000000;
    if (v.major == 6 && v.minor == 1)
        return 0xFFFFFF;
    return 0xFF0000;
}

int DefaultTaskbarOption() {
    return platform::CurrentSystemVersion().atLeast(6, 1) ? 0 : 2;
}

struct Thresholds {
    const char* min;
    const char* max;
};

Thresholds DefaultThresholds(int measure) {
    switch (measure) {
    case 1:
        return {"70", "140"};
    case 2:
    case 11:
    case 12:
    case 13:
        return {"-40", "120"};
    case 6:
        return {"5", "200.0"};
    case 7:
    case 8:
        return {"0.01", "10.0"};
    case 9:
        return {"28.00", "32.00"};
    case 10:
        return {"5", "100"};
    case 14:
        return {"-140", "70"};
    case 18:
        return {"-0.01", "0.2"};
    case 26:
        return {"5", "200"};
    default:
        return {"0.0", "0.0"};
    }
}

bool SameName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

template <class Key> const Key* Find(const std::string& section, const std::string& name) {
    for (const KeySection& s : KeySections()) {
        if (!SameName(s.name, section))
            continue;
        for (const auto& entry : s.keys)
            if (const auto* key = std::get_if<const Key*>(&entry);
                key && SameName((*key)->name, name))
                return *key;
    }
    return nullptr;
}

} // namespace

namespace keys {
std::string DefaultAlertMinimum(int measure) {
    return DefaultThresholds(measure).min;
}
std::string DefaultAlertMaximum(int measure) {
    return DefaultThresholds(measure).max;
}
const IntKey kTaskbarOption{kOptions, "TaskbarOption", 0, DefaultTaskbarOption};
const IntKey kTrayColor{kSetup, "TrayColor", 0, DefaultTrayColor};
} // namespace keys

const std::vector<KeySection>& KeySections() {
    using namespace keys;
    static const std::vector<KeySection> sections = {
        {kOptions,
         {&kAutoStart,
          &kFullDisplay,
          &kVisualToolTip,
          &kTaskbarOption,
          &kBeep,
          &kClickSound,
          &kDefaultSound,
          &kSoundName,
          &kEnableAutoDial,
          &kCheckSerialPort,
          &kSerialPort,
          &kSerialDevice,
          &kCheckProxy,
          &kProxyAddress,
          &kProxyPort,
          &kProxyUserName,
          &kProxyPassword,
          &kFcstToolTip,
          &kFcstIconNotify,
          &kFcstPriTimeSet,
          &kFcstAllDayOff,
          &kFcstOffStartTimeH,
          &kFcstOffStartTimeM,
          &kFcstOffStartTimeS,
          &kFcstOffEndTimeH,
          &kFcstOffEndTimeM,
          &kFcstOffEndTimeS,
          &kCustomLevel,
          &kPrivateTimeSet,
          &kAllDayOffPrivate,
          &kStartTimeHPrivate,
          &kStartTimeMPrivate,
          &kStartTimeSPrivate,
          &kEndTimeHPrivate,
          &kEndTimeMPrivate,
          &kEndTimeSPrivate,
          &kOldVersion,
          &kClosePrompt,
          &kFirstMin,
          &kSpecial,
          &kComponents,
          &kStart,
          &kLocChangeTime,
          &kWeatherSource,
          &kNwsContact,
          &kCheckInstance,
          &kProgramPath,
          &kLastZipCode,
          &kLastTemperature,
          &kLastReadingAt}},
        {kOptionsAsVersionWritesIt, {&kProgramVersion}},
        {kSetup, {&kUnits, &kTrayColor, &kWindowX, &kWindowY, &kZipCode, &kUserName}},
        {kLocal,
         {&kLocalSound, &kLocalDefaultSound, &kLocalSoundName, &kBalloonToolTip,
          &kAlertRepeatMinutes}},
        {kWarning, {&kWarningId, &kWarningInterval, &kSeenWarningCount}},
        {kForecast, {&kForecastInterval, &kForecastToldAt}},
        {kDesign,
         {&kLastSoundId, &kLastPopupId, &kUpgradeCount, &kOfferedVersion, &kOfferedPage,
          &kUpgradePage}},
        {kCurrentStation,
         {&kStationId, &kStationName, &kStationCityState, &kAffiliate, &kNationalLink,
          &kZipCityState}},
        {kReg,
         {&kLevel, &kCleanupSessions, &kUpgradedAt, &kDecodeClientNumber, &kClientNumber,
          &kSkinCode, &kSkinChosenAt, &kForecastSavedAt, &kFirstRunAt, &kFullDisplayShows,
          &kFullDisplayShowsSince}},
        {kWeb, {&kUpdateChoice}},
        {kMyLocations, {&kRecentPlaceCount}},
        {kWeatherData,
         {&kSavedStationName1, &kSavedStationName2, &kSavedCityState, &kSavedActiveFrequency,
          &kSavedInactiveFrequency}},
        {kLocalStation,
         {&kLocalStationForeground, &kLocalStationEnabled, &kLocalStationActiveFrequency,
          &kLocalStationInactiveFrequency, &kLocalStationObTime, &kLocalStationName,
          &kLocalStationCityState}},
        {kDownload,
         {&kDownloadFileCount, &kDownloadProgram, &kDownloadRunMode, &kDownloadTotalBytes,
          &kDownloadAllDone, &kDownloadListKept, &kDownloadFailedChecks, &kInstallerVersion}},
    };
    return sections;
}

namespace {

// "Title2" is of the family "Title"/"": the prefix, one or more digits, the suffix.
bool OfFamily(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() ||
        strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) != 0 ||
        strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

} // namespace

std::optional<Storage> StorageOf(const std::string& section, const std::string& name) {
    using namespace keys;
    if (FindIntKey(section, name))
        return Storage::Plain;
    if (const TextKey* key = FindTextKey(section, name))
        return key->storage;
    static const NumberedTextKey* const kTextFamilies[] = {
        &kDownloadFileAddress, &kAlertMinimum,       &kAlertMaximum,       &kForecastTitle,
        &kForecastHigh,        &kForecastLow,        &kForecastText1,      &kForecastText2,
        &kRecentPlaceZip,      &kRecentPlaceName,    &kRecentPlaceStation, &kSerialPortDevice,
        &kSavedReading,        &kLocalStationReading};
    for (const NumberedTextKey* family : kTextFamilies)
        if (SameName(family->section, section) && OfFamily(name, family->prefix, family->suffix))
            return family->storage;
    static const NumberedIntKey* const kIntFamilies[] = {&kDownloadFileSize, &kDownloadFileChecksum,
                                                         &kDownloadFileDone, &kDownloadFileHave,
                                                         &kTypeAlertOn,      &kTypeAllDayOff,
                                                         &kTypeStartH,       &kTypeStartM,
                                                         &kTypeStartS,       &kTypeEndH,
                                                         &kTypeEndM,         &kTypeEndS,
                                                         &kSeenWarningId,    &kForecastCondition,
                                                         &kAlertWatched};
    for (const NumberedIntKey* family : kIntFamilies)
        if (SameName(family->section, section) && OfFamily(name, family->prefix, family->suffix))
            return Storage::Plain;
    for (const NamedTextKey* family : {&kRegValue, &kWebValue, &kDirectoryAddress})
        if (SameName(family->section, section))
            return family->storage;
    return std::nullopt;
}

const IntKey* FindIntKey(const std::string& section, const std::string& name) {
    return Find<IntKey>(section, name);
}

const TextKey* FindTextKey(const std::string& section, const std::string& name) {
    return Find<TextKey>(section, name);
}

} // namespace settings
