#pragma once

#include "platform/Registry.h"
#include "settings/Profile.h"

#include <string>

namespace settings {

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunValue = "Vederiv";
constexpr const char* kMachineRegKey = "Software\\Orvex\\Vederiv\\Reg";
constexpr const char* kOlderEditionSetupKey = "Software\\Orvex\\MiniBolt\\Setup";

// Reads at most `largest` bytes of a value (from a 255-byte scratch) into `out`.
// True when the key opened; a missing value gives 0 bytes and still true.
bool ReadRegistryValue(platform::Registry& registry, platform::Hive hive, const std::string& subKey,
                       const std::string& valueName, std::string& out, size_t largest);

// Writes `length` bytes of `data` as a string value, creating the key when needed.
bool WriteRegistryString(platform::Registry& registry, const std::string& subKey,
                         platform::Hive hive, const std::string& valueName, const std::string& data,
                         size_t length);

// Where autostart entries go on this desktop.
struct AutoStartPlaces {
    std::string programPath;
    std::string userAutostartDir;   // ~/.config/autostart
    std::string systemAutostartDir; // first $XDG_CONFIG_DIRS/autostart
    static AutoStartPlaces fromEnvironment(const std::string& programPath);
};

// The "Run" value and a desktop autostart entry that starts the program with "1".
void SetAutoStart(platform::Registry& registry, const AutoStartPlaces& places, bool on,
                  bool allUsersInstall);

std::string ReadZipCode(Profile& profile);
std::string ReadClientNumber(Profile& profile, bool allUsersInstall);

} // namespace settings
