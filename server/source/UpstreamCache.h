#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vederiv {

// One reply of the upstream as it is kept.
struct KeptReply {
    int status = 0; // 200, or 404 for what the upstream does not know
    std::string body;
    std::int64_t fetchedAt = 0;
    std::int64_t expiresAt = 0; // asked again only after this
};

// What an exchange with the upstream gave: a status (0 when no reply came), the body and the
// headers that matter for caching and politeness.
struct UpstreamReply {
    int status = 0;
    std::string body;
    std::string cacheControl;
    std::string retryAfter;
};

// GET of a full URL with the given User-Agent; blocking, bounded by the timeout, given up as
// soon as `stop` is set.
using UpstreamGet =
    std::function<UpstreamReply(const std::string& url, const std::string& userAgent,
                                int timeoutSeconds, const std::atomic<bool>& stop)>;

// libcurl, https included.
UpstreamReply curlGet(const std::string& url, const std::string& userAgent, int timeoutSeconds,
                      const std::atomic<bool>& stop);

// The upstream's replies by path, kept in memory and (with a folder) on disk, asked again only
// when the upstream's own cache time (and never less than the caller's floor) has run out.
// 429, 5xx, no reply and bodies that are not JSON make every path wait: the upstream's
// Retry-After, else a minute doubling up to an hour. Exchanges are made one at a time.
class UpstreamCache {
public:
    UpstreamCache(std::string base, std::string userAgent, std::string folder, int timeoutSeconds,
                  UpstreamGet get = curlGet);

    // What is kept for the path after asking the upstream when it is due and allowed; an old
    // reply when asking failed; empty when nothing was ever had.
    std::optional<KeptReply> get(const std::string& path, std::int64_t now,
                                 std::int64_t minimumLifetime);
    // What is kept, without asking.
    std::optional<KeptReply> kept(const std::string& path);
    // Ends the exchange under way and starts none while set.
    void setStopping(bool stopping) { stopping_ = stopping; }
    // The last exchange got no reply at all.
    bool unreachable() const { return unreachable_; }

private:
    std::optional<KeptReply> keptLocked(const std::string& path);
    void store(const std::string& path, const KeptReply& reply);
    void backOff(std::int64_t now, const std::string& retryAfter);

    std::string base_;
    std::string userAgent_;
    std::string folder_;
    int timeoutSeconds_;
    UpstreamGet get_;

    std::mutex exchangeMutex_; // one exchange at a time
    std::mutex dataMutex_;
    std::map<std::string, KeptReply> replies_;
    std::int64_t quietUntil_ = 0; // no exchange before this
    int failures_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> unreachable_{false};
};

// "max-age=N" of a Cache-Control value (s-maxage wins); empty without one.
std::optional<std::int64_t> maxAgeSeconds(const std::string& cacheControl);
// Retry-After as seconds from now: delta seconds or an HTTP date.
std::optional<std::int64_t> retryAfterSeconds(const std::string& value, std::int64_t now);

} // namespace vederiv
