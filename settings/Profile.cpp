#include "settings/Profile.h"

#include "settings/SettingsEncoding.h"

#include <cctype>

namespace settings {

namespace {
// A kept write is tried again with a later write no sooner than this.
constexpr int64_t kRetryAfterMs = 10000;
} // namespace

using platform::Hive;
using platform::RegType;
using platform::RegValue;

Profile::Profile(platform::Registry& registry, const platform::Clock& clock, std::string root)
    : registry_(registry), clock_(clock), root_(std::move(root)) {}

std::string Profile::pendingId(const std::string& section, const std::string& key) {
    std::string id = section + "\\" + key;
    for (char& c : id)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

std::optional<RegValue> Profile::read(const std::string& section, const std::string& key) {
    if (auto kept = pending_.find(pendingId(section, key)); kept != pending_.end())
        return kept->second.value;
    return registry_.query(Hive::CurrentUser, sectionKey(section), key);
}

void Profile::keep(PendingWrite write) {
    const WriteFailure failure{write.section + "\\" + write.key,
                               registry_.lastError(Hive::CurrentUser),
                               registry_.lastErrorWasBusy(Hive::CurrentUser)};
    pending_[pendingId(write.section, write.key)] = std::move(write);
    if (failureHandler_)
        failureHandler_(failure);
}

bool Profile::write(const std::string& section, const std::string& key, RegValue value) {
    if (batchDepth_ > 0) {
        batchWrites_.push_back({section, key, value});
        pending_.erase(pendingId(section, key)); // this one is newer
        if (!batchBegun_)
            return false; // the store is busy or broken: kept when the batch ends
        return registry_.setValue(Hive::CurrentUser, sectionKey(section), key, value);
    }
    if (!pending_.empty() && clock_.nowMs() - lastRetryMs_ >= kRetryAfterMs)
        flushPending();
    pending_.erase(pendingId(section, key));
    if (registry_.setValue(Hive::CurrentUser, sectionKey(section), key, value))
        return true;
    keep({section, key, std::move(value)});
    return false;
}

bool Profile::flushPending() {
    lastRetryMs_ = clock_.nowMs();
    if (pending_.empty())
        return true;
    std::map<std::string, PendingWrite> writes;
    writes.swap(pending_);
    platform::Registry::Batch batch(registry_);
    bool stored = batch.begun();
    for (const auto& [id, w] : writes)
        stored =
            stored && registry_.setValue(Hive::CurrentUser, sectionKey(w.section), w.key, w.value);
    stored = batch.end() && stored;
    if (!stored) {
        // Still not taken: keep them all without telling again.
        for (auto& [id, w] : writes)
            pending_.emplace(id, std::move(w));
    }
    return stored;
}

Profile::Batch::Batch(Profile& profile, Mode mode)
    : profile_(profile), batch_(profile.registry_, mode) {
    if (profile_.batchDepth_++ == 0) {
        profile_.batchWrites_.clear();
        profile_.batchBegun_ = batch_.begun();
    }
}

Profile::Batch::~Batch() {
    end();
}

bool Profile::Batch::end() {
    if (ended_)
        return false;
    ended_ = true;
    const bool stored = batch_.begun() && batch_.end();
    if (--profile_.batchDepth_ > 0)
        return stored;
    std::vector<PendingWrite> writes;
    writes.swap(profile_.batchWrites_);
    if (stored)
        return true;
    for (auto& w : writes)
        profile_.keep(std::move(w));
    return false;
}

int Profile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) {
    auto value = read(section, key);
    if (!value || value->type != RegType::Dword)
        return defaultValue;
    return static_cast<int>(value->asDword());
}

bool Profile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
    return write(section, key, RegValue::dword(static_cast<uint32_t>(value)));
}

std::string Profile::GetProfileString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) {
    auto value = read(section, key);
    if (!value || value->type != RegType::Sz)
        return defaultValue;
    // Stored text ends at its first zero byte, as a C string would.
    return value->data.substr(0, value->data.find('\0'));
}

bool Profile::WriteProfileString(const std::string& section, const std::string& key,
                                 const std::string& value) {
    return write(section, key, RegValue::sz(value));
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

} // namespace settings
