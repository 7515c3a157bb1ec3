#include "data/ProxySettings.h"

#include "settings/Keys.h"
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
    loaded.proxyEnabled = settings::keys::kCheckProxy.Read(profile);
    loaded.proxyAddress = Cut(settings::keys::kProxyAddress.Read(profile), kProxyAddressMax);
    loaded.proxyPort = settings::keys::kProxyPort.Read(profile);
    loaded.proxyUserName = Cut(settings::keys::kProxyUserName.Read(profile), kProxyCredentialMax);
    loaded.proxyPassword = Cut(settings::keys::kProxyPassword.Read(profile), kProxyCredentialMax);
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
