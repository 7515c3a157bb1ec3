#include "data/ForecastReplies.h"

#include "data/NextToken.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace data {

namespace {
constexpr int kFieldChars = 30;

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}
} // namespace

ForecastParse ParseForecast(std::string_view reply, ForecastValues& held) {
    ForecastParse result;
    if (reply.empty())
        return result;
    std::vector<char> text(reply.begin(),
                           reply.begin() + std::min(reply.size(), kForecastReplyBytes));
    text.push_back('\0');
    char* cursor = text.data();
    const char* tag = NextToken(&cursor, 2, '|');
    if (!tag || std::string_view(tag) != kForecastTag)
        return result;

    ForecastValues next = held;
    bool changed = false;
    bool complete = true;
    auto field = [&](std::string& into, bool counts) {
        const char* token = complete ? NextToken(&cursor, kFieldChars, '|') : nullptr;
        if (!token) {
            complete = false;
            return;
        }
        if (counts && !SameText(into, token))
            changed = true;
        into = token;
    };
    field(next.extraText3, true);
    for (ForecastPeriod& period : next.periods) {
        field(period.title, true);
        field(period.high, true);
        field(period.low, true);
        std::string code = std::to_string(period.condition);
        field(code, false);
        if (complete) {
            const int number = std::atoi(code.c_str());
            changed |= number != period.condition;
            period.condition = number;
        }
        field(period.condText1, true);
        field(period.condText2, true);
    }
    field(next.extraText1, false);
    field(next.extraText2, false);
    std::string interval;
    field(interval, false);
    if (!complete)
        return result;
    next.intervalSeconds = std::max(std::atoi(interval.c_str()), kLeastForecastIntervalSeconds);
    held = std::move(next);
    result.accepted = true;
    result.changed = changed;
    return result;
}

} // namespace data
