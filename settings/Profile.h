#pragma once

#include "platform/Clock.h"
#include "platform/Registry.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace settings {

constexpr const char* kProfileRoot = "Software\\Orvex\\Vederiv";

// A write the store did not take: which key, and why (the store's own words).
struct WriteFailure {
    std::string key; // "Section\\Name"
    std::string reason;
    bool busy = false; // only another process held the store too long
};

// The application's profile: sections of integer and string keys under
// HKEY_CURRENT_USER\Software\Orvex\Vederiv. Every call goes to the store, except that a write
// the store did not take (a full disk, another process holding the store too long) is kept
// here: reads see it, and it is written again with the next write a while later, or by
// flushPending().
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

    // Called for each write that failed, after it was kept for later.
    void setWriteFailureHandler(std::function<void(const WriteFailure&)> handler) {
        failureHandler_ = std::move(handler);
    }
    // Writes what was kept; true when nothing is left over.
    bool flushPending();
    bool hasPending() const { return !pending_.empty(); }

    // Many writes as one durable step; writes that it could not store are kept as above.
    // An all-or-nothing batch leaves none of its writes in the store when one of them fails
    // (values that belong together, such as a place's ZIP code and its station).
    class Batch {
    public:
        using Mode = platform::Registry::Batch::Mode;
        explicit Batch(Profile& profile, Mode mode = Mode::KeepWhatLanded);
        ~Batch();
        // Ends the batch now: true when every write of it is on disk. Once only.
        bool end();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Profile& profile_;
        platform::Registry::Batch batch_;
        bool ended_ = false;
    };

    bool encodeValues() const { return encodeValues_; }
    void setEncodeValues(bool on) { encodeValues_ = on; }

    platform::Registry& registry() { return registry_; }
    const platform::Clock& clock() const { return clock_; }

private:
    std::string sectionKey(const std::string& section) const { return root_ + "\\" + section; }

    struct PendingWrite {
        std::string section;
        std::string key;
        platform::RegValue value;
    };
    static std::string pendingId(const std::string& section, const std::string& key);
    std::optional<platform::RegValue> read(const std::string& section, const std::string& key);
    bool write(const std::string& section, const std::string& key, platform::RegValue value);
    void keep(PendingWrite write);

    std::map<std::string, PendingWrite> pending_; // by lower-case "section\\key"
    int64_t lastRetryMs_ = 0;
    int batchDepth_ = 0;
    bool batchBegun_ = false; // the store's transaction of the outermost batch is open
    std::vector<PendingWrite> batchWrites_;
    std::function<void(const WriteFailure&)> failureHandler_;

    platform::Registry& registry_;
    const platform::Clock& clock_;
    std::string root_;
    bool encodeValues_ = true;
};

} // namespace settings
