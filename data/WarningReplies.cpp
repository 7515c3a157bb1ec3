#include "data/WarningReplies.h"

#include "data/NextToken.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace data {

namespace {
constexpr int kNumberChars = 16;
} // namespace

bool ParseWarnings(std::string_view reply, WarningList& held) {
    if (reply.empty())
        return false;
    std::vector<char> text(reply.begin(),
                           reply.begin() + std::min(reply.size(), kWarningReplyBytes));
    text.push_back('\0');
    char* cursor = text.data();
    const char* tag = NextToken(&cursor, 3, '|');
    if (!tag || std::string_view(tag) != kWarningMagic)
        return false;
    // What was held is gone whatever follows: a broken list announces nothing.
    const int interval = held.intervalSeconds;
    held = WarningList{};
    held.intervalSeconds = interval;

    auto number = [&](int64_t& into) {
        const char* token = NextToken(&cursor, kNumberChars, '|');
        if (!token)
            return false;
        into = std::strtoll(token, nullptr, 10);
        return true;
    };
    WarningList next;
    int64_t value = 0;
    if (!number(value))
        return false;
    next.intervalSeconds = static_cast<int>(value);
    if (!number(value) || value < 0 || value > kMaxWarnings)
        return false;
    next.count = static_cast<int>(value);
    for (size_t i = 0; i < static_cast<size_t>(next.count); ++i) {
        int64_t id = 0, type = 0, expiry = 0;
        if (!number(id) || !number(type) || !number(expiry))
            return false;
        next.ids[i] = static_cast<int>(id);
        next.types[i] = static_cast<int>(type);
        next.expiry[i] = expiry;
    }
    held = next;
    return true;
}

} // namespace data
