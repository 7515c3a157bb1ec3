#pragma once

#include "server/source/ReadReply.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vederiv {

// One reply of the upstream as it is kept: what was read of its body, not the body.
struct KeptReply {
    int status = 0;                        // 200, or 404 for what the upstream does not know
    std::shared_ptr<const ReadReply> read; // set for a 200
    std::int64_t fetchedAt = 0;
    std::int64_t expiresAt = 0;   // asked again only after this
    std::int64_t publishedAt = 0; // the reply's Last-Modified; 0 when it gave none
};

// How much the cache keeps: replies in memory (each read small), and bytes of bodies on disk.
// The least recently used go first.
struct CacheLimits {
    std::size_t repliesInMemory = 512;
    std::uintmax_t bytesOnDisk = 64ull * 1024 * 1024;
    std::size_t bytesPerReply = kMaxReplyBytes; // a longer body is refused unread
};

// What an exchange with the upstream gave: a status (0 when no reply came), the body and the
// headers that matter for caching and politeness.
struct UpstreamReply {
    int status = 0;
    std::string body;
    std::string cacheControl;
    std::string retryAfter;
    std::string lastModified;
};

// GET of a full URL with the given User-Agent; blocking, bounded by the timeout, given up as
// soon as `stop` is set.
using UpstreamGet =
    std::function<UpstreamReply(const std::string& url, const std::string& userAgent,
                                int timeoutSeconds, const std::atomic<bool>& stop)>;

// libcurl, https included: the API's JSON, at most kMaxReplyBytes.
UpstreamReply curlGet(const std::string& url, const std::string& userAgent, int timeoutSeconds,
                      const std::atomic<bool>& stop);
// The same for a picture of at most `maxBytes`, accepting `accept` ("image/gif").
UpstreamGet curlPictureGet(std::string accept, std::size_t maxBytes);

// The upstream's replies by path, kept in memory and (with a folder) on disk, asked again only
// when the upstream's own cache time (and never less than the caller's floor) has run out. Each
// body is read once by the caller's reader; memory keeps what was read, the disk the body.
// 429, 5xx, no reply and bodies the reader refuses make every path wait: the upstream's
// Retry-After, else a minute doubling up to an hour. Exchanges are made one at a time.
class UpstreamCache {
public:
    UpstreamCache(std::string base, std::string userAgent, std::string folder, int timeoutSeconds,
                  UpstreamGet get = curlGet, CacheLimits limits = {});

    // What is kept for the path after asking the upstream when it is due and allowed; an old
    // reply when asking failed; empty when nothing was ever had. `read` reads a new body (or
    // one found on disk); a path is always read by the same reader.
    std::optional<KeptReply> get(const std::string& path, std::int64_t now,
                                 std::int64_t minimumLifetime, const ReplyReader& read);
    // What is kept, without asking.
    std::optional<KeptReply> kept(const std::string& path, const ReplyReader& read);
    // How many replies memory holds now.
    std::size_t repliesInMemory() const;
    // Ends the exchange under way and starts none while set.
    void setStopping(bool stopping) { stopping_ = stopping; }
    // The last exchange got no reply at all.
    bool unreachable() const { return unreachable_; }

private:
    struct Entry {
        KeptReply reply;
        std::list<std::string>::iterator use; // its place in uses_
    };
    struct FileUse {
        std::uintmax_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    std::optional<KeptReply> keptLocked(const std::string& path, const ReplyReader& read);
    void keepInMemory(const std::string& path, const KeptReply& reply);
    void store(const std::string& path, const KeptReply& reply, const std::string& body);
    void listFilesLocked();
    void fileUsedLocked(const std::string& name, std::uintmax_t bytes);
    void trimDiskLocked();
    void backOff(std::int64_t now, const std::string& retryAfter);

    std::string base_;
    std::string userAgent_;
    std::string folder_;
    int timeoutSeconds_;
    UpstreamGet get_;

    std::mutex exchangeMutex_; // one exchange at a time
    CacheLimits limits_;

    mutable std::mutex dataMutex_;
    std::map<std::string, Entry> replies_;
    std::list<std::string> uses_; // paths in memory, most recently used first
    bool filesListed_ = false;
    std::map<std::string, FileUse> files_; // the folder's replies by file name
    std::uintmax_t fileBytes_ = 0;
    std::uint64_t useCount_ = 0;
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
