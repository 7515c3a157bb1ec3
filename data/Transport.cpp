#include "data/Transport.h"

#include <atomic>
#include <csignal>
#include <curl/curl.h>
#include <mutex>

namespace data {

namespace {
std::atomic<int> stallTimeoutSeconds{120};

std::mutex& CaBundleLock() {
    static std::mutex lock;
    return lock;
}
std::string& CaBundle() {
    static std::string path;
    return path;
}
} // namespace

void InitTransport() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::signal(SIGPIPE, SIG_IGN);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

void SetStallTimeoutSeconds(int seconds) {
    stallTimeoutSeconds.store(seconds > 0 ? seconds : 1);
}

int StallTimeoutSeconds() {
    return stallTimeoutSeconds.load();
}

void SetCaBundlePath(std::string path) {
    std::lock_guard lock(CaBundleLock());
    CaBundle() = std::move(path);
}

std::string CaBundlePath() {
    std::lock_guard lock(CaBundleLock());
    return CaBundle();
}

} // namespace data
