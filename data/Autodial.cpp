#include "data/Autodial.h"

#include "platform/Registry.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace data {

namespace {

std::atomic<bool> autodialActive{false};
std::atomic<bool> autodialAllowed{false};

constexpr const char* kEnableAutodial = "EnableAutodial";
constexpr const char* kNoNetAutodial = "NoNetAutodial";

struct SavedAutodial {
    std::mutex lock;
    platform::Registry* registry = nullptr;
    std::string enableAutodial = std::string(4, '\0');
    std::string noNetAutodial = std::string(4, '\0');
};

} // namespace

bool AutodialActive() {
    return autodialActive.load();
}

bool AutodialAllowed() {
    return autodialAllowed.load();
}

void SetAutodialActive(bool active) {
    autodialActive.store(active);
}

void SetAutodialAllowed(bool allowed) {
    autodialAllowed.store(allowed);
}

namespace {

SavedAutodial& Saved() {
    static SavedAutodial saved;
    return saved;
}

std::string RawFourBytes(platform::Registry& registry, const char* name) {
    std::string bytes(4, '\0');
    if (auto value = registry.query(platform::Hive::CurrentUser, kInternetSettingsKey, name))
        bytes.replace(0, std::min<size_t>(4, value->data.size()), value->data, 0, 4);
    return bytes;
}

void WriteBoth(const std::string& enable, const std::string& noNet) {
    SavedAutodial& saved = Saved();
    std::lock_guard lock(saved.lock);
    if (!saved.registry ||
        !saved.registry->keyExists(platform::Hive::CurrentUser, kInternetSettingsKey))
        return;
    saved.registry->setValue(platform::Hive::CurrentUser, kInternetSettingsKey, kEnableAutodial,
                             platform::RegValue::binary(enable));
    saved.registry->setValue(platform::Hive::CurrentUser, kInternetSettingsKey, kNoNetAutodial,
                             platform::RegValue::binary(noNet));
}

} // namespace

int DetectAutodial(platform::Registry& registry) {
    std::string enable = RawFourBytes(registry, kEnableAutodial);
    std::string noNet = RawFourBytes(registry, kNoNetAutodial);
    {
        SavedAutodial& saved = Saved();
        std::lock_guard lock(saved.lock);
        saved.registry = &registry;
        saved.enableAutodial = enable;
        saved.noNetAutodial = noNet;
    }
    return (enable + noNet).find('\x01') != std::string::npos ? 1 : 0;
}

void SuspendAutodial() {
    WriteBoth(std::string(4, '\0'), std::string(4, '\0'));
}

void RestoreAutodial() {
    std::string enable, noNet;
    {
        SavedAutodial& saved = Saved();
        std::lock_guard lock(saved.lock);
        enable = saved.enableAutodial;
        noNet = saved.noNetAutodial;
    }
    WriteBoth(enable, noNet);
}

void DetachAutodialStore() {
    SavedAutodial& saved = Saved();
    std::lock_guard lock(saved.lock);
    saved.registry = nullptr;
}

} // namespace data
