#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// The kinds of the weather API's JSON replies, told by their request target.
enum class NwsReplyKind { Observation, Point, Forecast, Hourly, Alerts, Other };
NwsReplyKind nwsReplyKindOf(const std::string& target);

// One way a hostile upstream answers in place of the good reply: values no station can report,
// junk types, nesting, sizes, cut or empty bodies, errors and stalls.
struct HostileReply {
    std::string variant; // "wind -450", "truncated", ...
    int status = 200;
    std::string body;
    std::string retryAfter; // the header, when set
    int stallSeconds = 0;   // waits this long before it answers
    // The good reply's readings still arrive whole (a big or slow but sound reply); every other
    // variant must leave the service with no reading of what it touched.
    bool usable = false;
};

// How many variants a kind of reply meets (none for Other), and the nth of them (modulo that
// count), made from the good reply's body with its times already written in. Points meet only
// the variants a service must refuse as a whole (a refused body is asked again later, while a
// point it read is kept for days).
std::size_t hostileVariantCount(NwsReplyKind kind);
HostileReply hostileReply(NwsReplyKind kind, std::size_t n, const std::string& goodBody);

} // namespace testing_support
