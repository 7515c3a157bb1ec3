#pragma once

#include <string>

namespace settings {
class Profile;
}

namespace data {

// The process-wide proxy used by every exchange ("Options" keys of the settings store).
struct ProxySettings {
    int proxyEnabled = 0;      // "CheckProxy"
    std::string proxyAddress;  // "ProxyAddress", at most kProxyAddressMax characters
    int proxyPort = 80;        // "ProxyPort"; 0 = the address is used as it stands
    std::string proxyUserName; // "ProxyUserName", at most kProxyCredentialMax characters
    std::string proxyPassword; // "ProxyPassword", at most kProxyCredentialMax characters
};

constexpr size_t kProxyAddressMax = 400;
constexpr size_t kProxyCredentialMax = 120;

// Reads the five keys (texts cut at their limits) and makes them the process-wide settings.
// The texts are read through the decoding reader, since the preferences store them encoded.
void LoadProxySettings(settings::Profile& profile);

// A copy of the process-wide settings; any thread.
ProxySettings CurrentProxySettings();
// Replaces the process-wide settings as they are (no limits applied).
void SetProxySettings(const ProxySettings& settings);

} // namespace data
