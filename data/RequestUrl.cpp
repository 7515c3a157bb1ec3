#include "data/RequestUrl.h"

#include "settings/Numbers.h"

#include <algorithm>
#include <cctype>

namespace data {

namespace {

// The decimal value of the text after ':' as atoi reads it, kept within a range that cannot
// overflow; anything that is not a usable port makes the connection fail later.
int ParsePort(const std::string& text) {
    return static_cast<int>(std::clamp(settings::IntegerOrZero(text), -1LL, 65536LL));
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<RequestUrl> SplitRequestUrl(std::string url) {
    std::replace(url.begin(), url.end(), '\\', '/');

    const size_t slashes = url.find("//");
    if (slashes == std::string::npos || slashes + 3 > url.size())
        return std::nullopt;
    const size_t pathStart = url.find('/', slashes + 3);
    if (pathStart == std::string::npos)
        return std::nullopt;

    RequestUrl split;
    split.tls = StartsWithNoCase(url.substr(0, slashes), "https:");
    split.host = url.substr(slashes + 2, pathStart - (slashes + 2));
    split.object = url.substr(pathStart);

    // A port of 0 (or text that is no number) means the scheme's default. Secure addresses
    // default to 443: connecting TLS to port 80 would never work.
    const int defaultPort = split.tls ? 443 : 80;
    split.port = defaultPort;
    if (const size_t colon = split.host.find(':'); colon != std::string::npos) {
        const int port = ParsePort(split.host.substr(colon + 1));
        split.host.resize(colon);
        if (port > 0)
            split.port = port;
    }
    return split;
}

std::string CurlUrlOf(const RequestUrl& url) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = url.tls ? "https://" : "http://";
    out += url.host;
    out += ':';
    out += std::to_string(url.port);
    for (unsigned char c : url.object) {
        if (c <= 0x20 || c >= 0x7F || c == '#') {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace data
