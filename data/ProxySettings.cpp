#include "data/ProxySettings.h"

#include "settings/Profile.h"

#include <mutex>

namespace data {

namespace {

// Written on the UI thread, copied by every exchange at its start.
std::mutex& SettingsLock() {
    static std::mutex lock;
    return lock;
}

ProxySettings& Settings() {
    static ProxySettings settings;
    return settings;
}

std::string Cut(std::string text, size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

} // namespace

void LoadProxySettings(settings::Profile& profile) {
    ProxySettings loaded;
    loaded.proxyEnabled = profile.GetProfileInt("Options", "CheckProxy", 0);
    loaded.proxyAddress =
        Cut(profile.GetProfileStringDecoded("Options", "ProxyAddress"), kProxyAddressMax);
    loaded.proxyPort = profile.GetProfileInt("Options", "ProxyPort", 80);
    loaded.proxyUserName =
        Cut(profile.GetProfileStringDecoded("Options", "ProxyUserName"), kProxyCredentialMax);
    loaded.proxyPassword =
        Cut(profile.GetProfileStringDecoded("Options", "ProxyPassword"), kProxyCredentialMax);
    SetProxySettings(loaded);
}

ProxySettings CurrentProxySettings() {
    std::lock_guard lock(SettingsLock());
    return Settings();
}

void SetProxySettings(const ProxySettings& settings) {
    std::lock_guard lock(SettingsLock());
    Settings() = settings;
}

} // namespace data
