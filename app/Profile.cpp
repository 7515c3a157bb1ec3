#include "app/Profile.h"

#include "app/SettingsEncoding.h"

namespace app {

using platform::Hive;
using platform::RegType;
using platform::RegValue;

Profile::Profile(platform::Registry& registry, const platform::Clock& clock, std::string root)
    : registry_(registry), clock_(clock), root_(std::move(root)) {}

int Profile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
    auto value = registry_.query(Hive::CurrentUser, sectionKey(section), key);
    if (!value || value->type != RegType::Dword)
        return defaultValue;
    return static_cast<int>(value->asDword());
}

bool Profile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
    return registry_.setValue(Hive::CurrentUser, sectionKey(section), key,
                              RegValue::dword(static_cast<uint32_t>(value)));
}

std::string Profile::GetProfileString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) {
    auto value = registry_.query(Hive::CurrentUser, sectionKey(section), key);
    if (!value || value->type != RegType::Sz)
        return defaultValue;
    // Stored text ends at its first zero byte, as a C string would.
    return value->data.substr(0, value->data.find('\0'));
}

bool Profile::WriteProfileString(const std::string& section, const std::string& key,
                                 const std::string& value) {
    return registry_.setValue(Hive::CurrentUser, sectionKey(section), key, RegValue::sz(value));
}

std::string Profile::GetProfileStringDecoded(const std::string& section, const std::string& key,
                                             const std::string& defaultValue) {
    std::string stored = GetProfileString(section, key, defaultValue);
    if (stored.empty())
        return stored;
    std::string decoded;
    if (encodeValues_ && DecodeSettingValue(decoded, stored))
        return decoded;
    return stored;
}

bool Profile::WriteProfileStringEncoded(const std::string& section, const std::string& key,
                                        const std::string& value) {
    std::string encoded;
    const std::tm now = clock_.localTime();
    if (encodeValues_ && EncodeSettingValue(value, encoded, now.tm_min, now.tm_sec))
        return WriteProfileString(section, key, encoded);
    return WriteProfileString(section, key, value);
}

} // namespace app
