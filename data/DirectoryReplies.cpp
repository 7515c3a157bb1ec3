#include "data/DirectoryReplies.h"

#include "data/NextToken.h"
#include "data/RequestUrl.h"
#include "data/ServerHosts.h"
#include "settings/Numbers.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace data {

namespace {
constexpr size_t kDirectoryReplyBytes = 2048;
constexpr int kTagChars = 2;
constexpr int kUrlChars = 1024;
constexpr size_t kCheckReplyBytes = 20;
constexpr int kStatusChars = 10;

std::vector<char> mutableText(const std::string& reply, size_t limit) {
    std::vector<char> text(reply.begin(), reply.begin() + std::min(reply.size(), limit));
    text.push_back('\0');
    return text;
}
} // namespace

bool UsableRequestUrl(const std::string& url) {
    return CheckHostUrl(url).empty() && SplitRequestUrl(url).has_value();
}

DirectoryParse ParseDirectoryReply(const std::string& reply, DirectoryUrls& live) {
    DirectoryParse result;
    // Read into a copy: the addresses in use change only when the whole reply is good.
    DirectoryUrls urls = live;
    auto text = mutableText(reply, kDirectoryReplyBytes);
    char* cursor = text.data();
    const char* tag = NextToken(&cursor, kTagChars, '|');
    if (!tag || std::string(tag) != "44")
        return result;
    std::string* fields[] = {&urls.stationUrl,     &urls.designUrl,   &urls.dataUrl,
                             &urls.compactDataUrl, &urls.forecastUrl, &urls.warningUrl,
                             &urls.designAspUrl};
    bool first = true;
    for (std::string* field : fields) {
        const char* value = NextToken(&cursor, kUrlChars, '|');
        if (!value || !UsableRequestUrl(value))
            return {};
        if (!first && strcasecmp(field->c_str(), value) != 0)
            result.changed = true;
        *field = value;
        first = false;
    }
    live = std::move(urls);
    result.accepted = true;
    return result;
}

bool ParseCheckReply(const std::string& reply, int& status) {
    auto text = mutableText(reply, kCheckReplyBytes);
    char* cursor = text.data();
    const char* tag = NextToken(&cursor, kTagChars, '|');
    if (!tag || std::string(tag) != "22")
        return false;
    const char* value = NextToken(&cursor, kStatusChars, '|');
    if (!value)
        return false;
    // The last field has no length limit: the number saturates instead of overflowing.
    status = settings::IntOrZero(value);
    return true;
}

} // namespace data
