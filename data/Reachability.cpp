#include "data/Reachability.h"

#include "data/Autodial.h"
#include "data/BodySink.h"
#include "data/CurlExchange.h"
#include "data/RequestUrl.h"

#include <optional>

namespace data {

namespace {

bool SiteAnswers(const std::string& url, uint32_t timeoutMs) {
    std::optional<RequestUrl> site = SplitRequestUrl(url);
    if (!site) {
        // A bare site address ("http://host") has no path yet.
        site = SplitRequestUrl(url + "/");
        if (!site)
            return false;
    }
    site->object.assign(1, '/'); // (assigning "/" trips a false -Wrestrict in GCC 12 -O2)
    CurlExchange exchange(*site, timeoutMs);
    exchange.useHead();
    exchange.limitTotalTime(timeoutMs);
    MemoryBody nothing(0);
    return exchange.perform(nothing);
}

} // namespace

bool CheckInternetReachable(const std::string& url, uint32_t timeoutMs) {
    const bool suspended = AutodialActive() && !AutodialAllowed();
    if (suspended)
        SuspendAutodial();
    const bool reachable = SiteAnswers(url, timeoutMs);
    if (suspended)
        RestoreAutodial();
    return reachable;
}

} // namespace data
