#pragma once

#include "platform/Clock.h"
#include "platform/Registry.h"

#include <string>

namespace app {

constexpr const char* kProfileRoot = "Software\\Orvex\\Vederiv";

// The application's profile: sections of integer and string keys under
// HKEY_CURRENT_USER\Software\Orvex\Vederiv. Nothing is cached; every call goes to the store.
class Profile {
public:
    Profile(platform::Registry& registry, const platform::Clock& clock,
            std::string root = kProfileRoot);

    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue);
    bool WriteProfileInt(const std::string& section, const std::string& key, int value);
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue = "");
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value);

    // Encoded strings: read back decoded while encoding is on; plain values still read fine.
    std::string GetProfileStringDecoded(const std::string& section, const std::string& key,
                                        const std::string& defaultValue = "");
    bool WriteProfileStringEncoded(const std::string& section, const std::string& key,
                                   const std::string& value);

    bool encodeValues() const { return encodeValues_; }
    void setEncodeValues(bool on) { encodeValues_ = on; }

    platform::Registry& registry() { return registry_; }
    const platform::Clock& clock() const { return clock_; }

private:
    std::string sectionKey(const std::string& section) const { return root_ + "\\" + section; }

    platform::Registry& registry_;
    const platform::Clock& clock_;
    std::string root_;
    bool encodeValues_ = true;
};

} // namespace app
