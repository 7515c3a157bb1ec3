#include "server/source/UpstreamCache.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vederiv {

namespace {

constexpr std::int64_t kFirstBackOff = 60;
constexpr std::int64_t kClockSlackSeconds = 60;
constexpr std::int64_t kLongestBackOff = 3600;
constexpr const char* kCacheMagic = "vederiv-upstream-cache 1";

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The file a path is kept in: a hash of the path, so no path can name a file outside.
std::string fileNameOf(const std::string& path) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.reply", static_cast<unsigned long long>(hash));
    return name;
}

struct CurlTransfer {
    UpstreamReply reply;
    bool tooLong = false;
    std::size_t maxBytes = kMaxReplyBytes;
    const std::atomic<bool>* stop = nullptr;
};

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlTransfer*>(user)->stop->load() ? 1 : 0; // non-zero ends the transfer
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->reply.body.size() + bytes > transfer->maxBytes) {
        transfer->tooLong = true;
        return 0;
    }
    transfer->reply.body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        const std::string name = lowerCase(std::string(line.substr(0, colon)));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "cache-control")
            transfer->reply.cacheControl = value;
        else if (name == "retry-after")
            transfer->reply.retryAfter = value;
        else if (name == "last-modified")
            transfer->reply.lastModified = value;
    } else if (line.starts_with("HTTP/")) {
        // A redirect's headers are followed by the final reply's.
        transfer->reply.cacheControl.clear();
        transfer->reply.retryAfter.clear();
        transfer->reply.lastModified.clear();
    }
    return bytes;
}

} // namespace

namespace {

UpstreamReply curlFetch(const std::string& url, const std::string& userAgent, int timeoutSeconds,
                        const std::atomic<bool>& stop, const std::string& accept,
                        std::size_t maxBytes) {
    CurlTransfer transfer;
    transfer.stop = &stop;
    transfer.maxBytes = maxBytes;
    CURL* curl = curl_easy_init();
    if (!curl)
        return transfer.reply;
    curl_slist* headers = curl_slist_append(nullptr, ("Accept: " + accept).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(std::clamp(timeoutSeconds, 1, 10)));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L); // the API redirects rounded points
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK || transfer.tooLong) {
        // A 429 or 503 may still have come with its Retry-After before the transfer failed.
        transfer.reply.body.clear();
        transfer.reply.status = status == 429 || status >= 500 ? static_cast<int>(status) : 0;
        return transfer.reply;
    }
    transfer.reply.status = static_cast<int>(status);
    return transfer.reply;
}

} // namespace

UpstreamReply curlGet(const std::string& url, const std::string& userAgent, int timeoutSeconds,
                      const std::atomic<bool>& stop) {
    return curlFetch(url, userAgent, timeoutSeconds, stop, "application/geo+json", kMaxReplyBytes);
}

UpstreamGet curlPictureGet(std::string accept, std::size_t maxBytes) {
    return
        [accept = std::move(accept), maxBytes](const std::string& url, const std::string& userAgent,
                                               int timeoutSeconds, const std::atomic<bool>& stop) {
            return curlFetch(url, userAgent, timeoutSeconds, stop, accept, maxBytes);
        };
}

std::optional<std::int64_t> maxAgeSeconds(const std::string& cacheControl) {
    std::optional<std::int64_t> maxAge, sharedMaxAge;
    std::stringstream parts(lowerCase(cacheControl));
    std::string part;
    while (std::getline(parts, part, ',')) {
        part = trim(part);
        if (part.starts_with("max-age="))
            maxAge = wholeNumber(std::string_view(part).substr(8));
        else if (part.starts_with("s-maxage="))
            sharedMaxAge = wholeNumber(std::string_view(part).substr(9));
    }
    return sharedMaxAge ? sharedMaxAge : maxAge;
}

std::optional<std::int64_t> retryAfterSeconds(const std::string& value, std::int64_t now) {
    const std::string text = trim(value);
    if (text.empty())
        return std::nullopt;
    if (auto seconds = wholeNumber(text))
        return seconds;
    const time_t when = curl_getdate(text.c_str(), nullptr);
    if (when < 0)
        return std::nullopt;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(when) - now);
}

UpstreamCache::UpstreamCache(std::string base, std::string userAgent, std::string folder,
                             int timeoutSeconds, UpstreamGet get, CacheLimits limits)
    : base_(std::move(base)), userAgent_(std::move(userAgent)), folder_(std::move(folder)),
      timeoutSeconds_(timeoutSeconds), get_(std::move(get)), limits_(limits) {
    while (!base_.empty() && base_.back() == '/')
        base_.pop_back();
    limits_.repliesInMemory = std::max<std::size_t>(limits_.repliesInMemory, 1);
}

std::optional<KeptReply> UpstreamCache::kept(const std::string& path, const ReplyReader& read) {
    std::lock_guard lock(dataMutex_);
    return keptLocked(path, read);
}

std::size_t UpstreamCache::repliesInMemory() const {
    std::lock_guard lock(dataMutex_);
    return replies_.size();
}

std::optional<KeptReply> UpstreamCache::keptLocked(const std::string& path,
                                                   const ReplyReader& read) {
    if (auto found = replies_.find(path); found != replies_.end()) {
        uses_.splice(uses_.begin(), uses_, found->second.use);
        if (!folder_.empty() && filesListed_) {
            const std::string name = fileNameOf(path);
            if (auto file = files_.find(name); file != files_.end()) {
                file->second.lastUse = ++useCount_;
                // The file's time orders the next run's eviction.
                ::utimensat(AT_FDCWD, (folder_ + "/" + name).c_str(), nullptr, 0);
            }
        }
        return found->second.reply;
    }
    if (folder_.empty())
        return std::nullopt;
    listFilesLocked();
    // Kept by an earlier run, or left memory: the file names its path, so a hash collision is
    // never mistaken. A file larger than any reply taken is not read.
    const std::string name = fileNameOf(path);
    const std::string file = folder_ + "/" + name;
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error || bytes > limits_.bytesPerReply + path.size() + 128)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string magic, keptPath;
    KeptReply reply;
    if (!std::getline(in, magic) || magic != kCacheMagic || !std::getline(in, keptPath) ||
        keptPath != path || !(in >> reply.status >> reply.fetchedAt >> reply.expiresAt))
        return std::nullopt;
    if (in.peek() == ' ' && !(in >> reply.publishedAt)) // files of earlier runs have none
        return std::nullopt;
    if (in.get() != '\n')
        return std::nullopt;
    if (reply.status == 200) {
        std::ostringstream body;
        body << in.rdbuf();
        reply.read = read(body.str());
        if (!reply.read)
            return std::nullopt;
    }
    ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    fileUsedLocked(name, bytes);
    keepInMemory(path, reply);
    return reply;
}

void UpstreamCache::keepInMemory(const std::string& path, const KeptReply& reply) {
    if (auto found = replies_.find(path); found != replies_.end()) {
        found->second.reply = reply;
        uses_.splice(uses_.begin(), uses_, found->second.use);
    } else {
        uses_.push_front(path);
        replies_[path] = Entry{reply, uses_.begin()};
    }
    while (replies_.size() > limits_.repliesInMemory) {
        replies_.erase(uses_.back()); // still on disk, when there is a folder
        uses_.pop_back();
    }
}

// The folder's replies as an earlier run left them, oldest use first.
void UpstreamCache::listFilesLocked() {
    if (filesListed_)
        return;
    filesListed_ = true;
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (!name.ends_with(".reply") || !entry.is_regular_file(ignored))
            continue;
        const auto bytes = entry.file_size(ignored);
        const auto changed = entry.last_write_time(ignored);
        found.emplace_back(changed, name);
        files_[name].bytes = bytes;
    }
    std::sort(found.begin(), found.end());
    for (const auto& [changed, name] : found) {
        files_[name].lastUse = ++useCount_;
        fileBytes_ += files_[name].bytes;
    }
    trimDiskLocked();
}

void UpstreamCache::fileUsedLocked(const std::string& name, std::uintmax_t bytes) {
    FileUse& use = files_[name];
    fileBytes_ = fileBytes_ - use.bytes + bytes;
    use.bytes = bytes;
    use.lastUse = ++useCount_;
}

// Removes the least recently used files until the folder is within its limit.
void UpstreamCache::trimDiskLocked() {
    while (fileBytes_ > limits_.bytesOnDisk && !files_.empty()) {
        auto oldest =
            std::min_element(files_.begin(), files_.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
        ::unlink((folder_ + "/" + oldest->first).c_str());
        fileBytes_ -= oldest->second.bytes;
        files_.erase(oldest);
    }
}

void UpstreamCache::store(const std::string& path, const KeptReply& reply,
                          const std::string& body) {
    {
        std::lock_guard lock(dataMutex_);
        keepInMemory(path, reply);
    }
    if (folder_.empty())
        return;
    // A fresh file beside the kept one, renamed over it when complete: a reader never sees
    // half a reply, and a link planted at the name is replaced, not followed.
    std::error_code ignored;
    std::filesystem::create_directories(folder_, ignored);
    ::chmod(folder_.c_str(), 0700);
    std::string temporary = folder_ + "/.reply-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return;
    std::string text = std::string(kCacheMagic) + "\n" + path + "\n" +
                       std::to_string(reply.status) + " " + std::to_string(reply.fetchedAt) + " " +
                       std::to_string(reply.expiresAt) + " " + std::to_string(reply.publishedAt) +
                       "\n" + body;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    const std::string name = fileNameOf(path);
    if (!complete || std::rename(temporary.c_str(), (folder_ + "/" + name).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return;
    }
    std::lock_guard lock(dataMutex_);
    listFilesLocked();
    fileUsedLocked(name, text.size());
    trimDiskLocked();
}

void UpstreamCache::backOff(std::int64_t now, const std::string& retryAfter) {
    ++failures_;
    std::int64_t wait = kFirstBackOff << std::min(failures_ - 1, 10);
    wait = std::min(wait, kLongestBackOff);
    if (auto asked = retryAfterSeconds(retryAfter, now))
        wait = std::clamp<std::int64_t>(*asked, 1, 24 * 3600);
    quietUntil_ = now + wait;
}

std::optional<KeptReply> UpstreamCache::get(const std::string& path, std::int64_t now,
                                            std::int64_t minimumLifetime, const ReplyReader& read) {
    std::lock_guard exchange(exchangeMutex_);
    std::optional<KeptReply> old = kept(path, read);
    // Callers read their clock before they wait for the exchange under way, so a request can
    // come with a time a little before the reply it waited for; a reply kept from further in
    // the future than that came from a clock that was wrong and is asked again.
    if (old && now < old->expiresAt && now + kClockSlackSeconds >= old->fetchedAt)
        return old;
    if (now < quietUntil_ || stopping_)
        return old;

    const UpstreamReply reply = get_(base_ + path, userAgent_, timeoutSeconds_, stopping_);
    if (stopping_)
        return old; // given up, not the upstream's fault
    unreachable_ = reply.status == 0;
    std::shared_ptr<const ReadReply> readReply = reply.status == 200 ? read(reply.body) : nullptr;
    const bool known = readReply != nullptr;
    if (!known && reply.status != 404) {
        backOff(now, reply.status == 429 || reply.status >= 500 ? reply.retryAfter : "");
        return old;
    }
    failures_ = 0;
    KeptReply fresh;
    fresh.status = reply.status;
    fresh.read = std::move(readReply);
    fresh.fetchedAt = now;
    fresh.expiresAt =
        now + std::max(maxAgeSeconds(reply.cacheControl).value_or(0), minimumLifetime);
    if (!reply.lastModified.empty()) {
        const time_t published = curl_getdate(reply.lastModified.c_str(), nullptr);
        fresh.publishedAt = published > 0 ? static_cast<std::int64_t>(published) : 0;
    }
    store(path, fresh, known ? reply.body : std::string{});
    return fresh;
}

} // namespace vederiv
