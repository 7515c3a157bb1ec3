#include "data/Transport.h"

#include <atomic>
#include <csignal>
#include <curl/curl.h>
#include <mutex>

namespace data {

namespace {
std::atomic<int> stallTimeoutSeconds{120};
}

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

} // namespace data
