#include "tools/RegTool.h"

#include "settings/Keys.h"
#include "settings/Profile.h"
#include "settings/SettingsEncoding.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <strings.h>

namespace tools {

using platform::Hive;
using platform::RegType;
using platform::RegValue;

namespace {

const char* kUsage =
    "usage: vederiv-reg query KEY [VALUE] [--decoded]\n"
    "       vederiv-reg set KEY VALUE DATA [--dword|--binary|--encoded]\n"
    "       vederiv-reg delete KEY [VALUE]\n"
    "KEY starts with HKCU\\ or HKLM\\ (or HKEY_CURRENT_USER\\, HKEY_LOCAL_MACHINE\\).\n";

bool splitKey(const std::string& text, Hive& hive, std::string& path) {
    const auto slash = text.find('\\');
    const std::string root = text.substr(0, slash);
    path = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    if (strcasecmp(root.c_str(), "HKCU") == 0 ||
        strcasecmp(root.c_str(), "HKEY_CURRENT_USER") == 0) {
        hive = Hive::CurrentUser;
        return true;
    }
    if (strcasecmp(root.c_str(), "HKLM") == 0 ||
        strcasecmp(root.c_str(), "HKEY_LOCAL_MACHINE") == 0) {
        hive = Hive::LocalMachine;
        return true;
    }
    return false;
}

const char* typeName(RegType type) {
    switch (type) {
    case RegType::Dword:
        return "REG_DWORD";
    case RegType::Binary:
        return "REG_BINARY";
    case RegType::Sz:
        return "REG_SZ";
    }
    return "REG_SZ";
}

std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& text, std::string& bytes) {
    if (text.size() % 2)
        return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || end != text.data() + i + 2)
            return false;
        bytes += static_cast<char>(value);
    }
    return true;
}

// Whether the program reads `name` under `path` (a key below HKCU) decoded: the key tables say so
// for their keys; a value they do not list is decoded when it decodes.
bool readDecoded(Hive hive, const std::string& path, const std::string& name) {
    const std::string root = std::string(settings::kProfileRoot) + "\\";
    if (hive != Hive::CurrentUser || path.size() <= root.size() ||
        strncasecmp(path.c_str(), root.c_str(), root.size()) != 0)
        return true;
    const std::optional<settings::Storage> storage =
        settings::StorageOf(path.substr(root.size()), name);
    return !storage || *storage != settings::Storage::Plain;
}

std::string display(const RegValue& value, bool decoded) {
    switch (value.type) {
    case RegType::Dword:
        return std::to_string(value.asDword());
    case RegType::Binary:
        return toHex(value.data);
    case RegType::Sz: {
        std::string text = value.data.substr(0, value.data.find('\0'));
        std::string plain;
        if (decoded && settings::DecodeSettingValue(plain, text))
            return plain;
        return text;
    }
    }
    return {};
}

int query(platform::Registry& registry, Hive hive, const std::string& key,
          const std::vector<std::string>& rest, std::ostream& out, std::ostream& err) {
    bool decoded = false;
    std::string name;
    bool haveName = false;
    for (const auto& arg : rest) {
        if (arg == "--decoded") {
            decoded = true;
        } else if (!haveName) {
            name = arg;
            haveName = true;
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (!registry.keyExists(hive, key)) {
        err << "vederiv-reg: no such key\n";
        return 1;
    }
    if (haveName) {
        auto value = registry.query(hive, key, name);
        if (!value) {
            err << "vederiv-reg: no such value\n";
            return 1;
        }
        out << name << '\t' << typeName(value->type) << '\t'
            << display(*value, decoded && readDecoded(hive, key, name)) << '\n';
        return 0;
    }
    for (const auto& [valueName, value] : registry.listValues(hive, key))
        out << valueName << '\t' << typeName(value.type) << '\t'
            << display(value, decoded && readDecoded(hive, key, valueName)) << '\n';
    return 0;
}

int set(platform::Registry& registry, Hive hive, const std::string& key,
        const std::vector<std::string>& rest, std::ostream& err) {
    if (rest.size() < 2 || rest.size() > 3) {
        err << kUsage;
        return 2;
    }
    const std::string& name = rest[0];
    const std::string& data = rest[1];
    const std::string kind = rest.size() == 3 ? rest[2] : "";
    RegValue value = RegValue::sz(data);
    if (kind == "--dword") {
        long long number = 0;
        auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), number);
        if (ec != std::errc() || end != data.data() + data.size() || number < INT32_MIN ||
            number > UINT32_MAX) {
            err << "vederiv-reg: not a 32-bit number: " << data << '\n';
            return 2;
        }
        value = RegValue::dword(static_cast<uint32_t>(number));
    } else if (kind == "--binary") {
        std::string bytes;
        if (!fromHex(data, bytes)) {
            err << "vederiv-reg: not hexadecimal bytes: " << data << '\n';
            return 2;
        }
        value = RegValue::binary(bytes);
    } else if (kind == "--encoded") {
        std::string encoded;
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        if (settings::EncodeSettingValue(data, encoded, local.tm_min, local.tm_sec))
            value = RegValue::sz(encoded);
    } else if (!kind.empty()) {
        err << kUsage;
        return 2;
    }
    if (!registry.setValue(hive, key, name, value)) {
        err << "vederiv-reg: the value could not be written\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunRegTool(platform::Registry& registry, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        err << kUsage;
        return 2;
    }
    Hive hive;
    std::string key;
    if (!splitKey(args[1], hive, key)) {
        err << "vederiv-reg: unknown root in " << args[1] << '\n' << kUsage;
        return 2;
    }
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    const std::string& verb = args[0];
    if (verb == "query")
        return query(registry, hive, key, rest, out, err);
    if (verb == "set")
        return set(registry, hive, key, rest, err);
    if (verb == "delete") {
        if (rest.size() > 1) {
            err << kUsage;
            return 2;
        }
        bool deleted =
            rest.empty() ? registry.deleteKey(hive, key) : registry.deleteValue(hive, key, rest[0]);
        if (!deleted) {
            err << "vederiv-reg: nothing to delete\n";
            return 1;
        }
        return 0;
    }
    err << kUsage;
    return 2;
}

} // namespace tools
