#include "settings/RegistryHelpers.h"

#include "platform/Paths.h"
#include "platform/ProgramIcon.h"
#include "platform/SafeFile.h"
#include "settings/Keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unistd.h>

namespace settings {

using platform::Hive;

namespace {

constexpr size_t kScratchBytes = 255;
constexpr size_t kClientNumberChars = 16;
constexpr const char* kDesktopFileName = "Vederiv.desktop";

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string cString(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

// One argument of a desktop entry's Exec line, quoted so spaces and specials survive.
std::string execArgument(const std::string& arg) {
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$')
            quoted += '\\';
        if (c == '\\')
            quoted += "\\\\\\"; // escaped once for the argument, once for the file's string
        quoted += c;
    }
    return quoted + "\"";
}

// A string value of a desktop entry: on one line, backslashes doubled.
std::string entryString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

void writeDesktopEntry(const std::string& dir, const std::string& programPath) {
    if (!platform::MakeDirs(dir, 0755))
        return;
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Nimbolt\n"
                              "Comment=Live weather in the tray\n"
                              "Exec=" +
                              execArgument(programPath) +
                              " 1\n"
                              // The session skips the entry once the program is gone.
                              "TryExec=" +
                              entryString(programPath) +
                              "\n"
                              "Icon=" +
                              entryString(platform::ProgramIcon(platform::DirName(programPath))) +
                              "\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n";
    std::string error;
    if (!platform::WriteFileSafely(dir + "/" + kDesktopFileName, entry, 0644, &error))
        std::fprintf(stderr, "Nimbolt: %s\n", error.c_str());
}

void removeDesktopEntry(const std::string& dir) {
    ::unlink((dir + "/" + kDesktopFileName).c_str());
}

} // namespace

bool ReadRegistryValue(platform::Registry& registry, Hive hive, const std::string& subKey,
                       const std::string& valueName, std::string& out, size_t largest) {
    if (!registry.keyExists(hive, subKey))
        return false;
    out.clear();
    if (auto value = registry.query(hive, subKey, valueName)) {
        std::string scratch = value->data.substr(0, kScratchBytes);
        out = scratch.substr(0, std::min(largest, scratch.size()));
    }
    return true;
}

bool WriteRegistryString(platform::Registry& registry, const std::string& subKey, Hive hive,
                         const std::string& valueName, const std::string& data, size_t length) {
    if (!registry.keyExists(hive, subKey) && !registry.createKey(hive, subKey))
        return false;
    return registry.setValue(hive, subKey, valueName,
                             platform::RegValue::sz(data.substr(0, length)));
}

AutoStartPlaces AutoStartPlaces::fromEnvironment(const std::string& programPath) {
    return {programPath, platform::ConfigHome() + "/autostart",
            platform::FirstConfigDir() + "/autostart"};
}

void SetAutoStart(platform::Registry& registry, const AutoStartPlaces& places, bool on,
                  bool allUsersInstall) {
    const std::string command = places.programPath + " 1";
    const Hive own = allUsersInstall ? Hive::LocalMachine : Hive::CurrentUser;
    const Hive other = allUsersInstall ? Hive::CurrentUser : Hive::LocalMachine;
    const std::string& ownDir =
        allUsersInstall ? places.systemAutostartDir : places.userAutostartDir;
    const std::string& otherDir =
        allUsersInstall ? places.userAutostartDir : places.systemAutostartDir;
    // Errors are ignored: autostart is a convenience, never a reason to fail.
    if (on) {
        WriteRegistryString(registry, kRunKey, own, kRunValue, command, command.size());
        writeDesktopEntry(ownDir, places.programPath);
    } else {
        registry.deleteValue(own, kRunKey, kRunValue);
        removeDesktopEntry(ownDir);
    }
    registry.deleteValue(other, kRunKey, kRunValue);
    removeDesktopEntry(otherDir);
}

std::string ReadZipCode(Profile& profile) {
    // Plain first: a 5-character text is taken as it is, a longer one is decoded.
    const TextKey& key = keys::kZipCode;
    std::string zip = profile.GetProfileString(key.section, key.name, key.defaultValue());
    if (zip.size() > 5)
        zip = key.Read(profile);
    if (zip.size() == 5)
        return zip;
    std::string older;
    if (!ReadRegistryValue(profile.registry(), Hive::CurrentUser, kOlderEditionSetupKey, "Zip",
                           older, 5))
        return {};
    return cString(older);
}

std::string ReadClientNumber(Profile& profile, bool allUsersInstall) {
    std::string out;
    if (allUsersInstall) {
        std::string machine;
        if (ReadRegistryValue(profile.registry(), Hive::LocalMachine, kMachineRegKey, "WXID",
                              machine, 19)) {
            machine = cString(machine).substr(0, kClientNumberChars);
            if (!machine.empty()) {
                if (profile.GetProfileString("Reg", "WXID", "").empty()) {
                    profile.WriteProfileString("Reg", "WXID", machine);
                    profile.WriteProfileInt("Reg", "Dec", 0);
                }
                return machine;
            }
        }
    }
    if (profile.GetProfileInt("Reg", "Dec", 1) == 1) {
        out = profile.GetProfileStringDecoded("Reg", "WXID", "");
        if (!out.empty() && !allDigits(out)) {
            out = profile.GetProfileString("Reg", "WXID", "");
            profile.WriteProfileInt("Reg", "Dec", 0);
        }
    } else {
        out = profile.GetProfileString("Reg", "WXID", "");
        if (!out.empty() && !allDigits(out)) {
            out = profile.GetProfileStringDecoded("Reg", "WXID", "");
            profile.WriteProfileInt("Reg", "Dec", 1);
        }
    }
    out = out.substr(0, kClientNumberChars);
    if (allUsersInstall)
        WriteRegistryString(profile.registry(), kMachineRegKey, Hive::LocalMachine, "WXID", out,
                            out.size());
    return out;
}

} // namespace settings
