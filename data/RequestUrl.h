#pragma once

#include <optional>
#include <string>

namespace data {

// Where one exchange goes: a request URL split at its "//" and at the first "/" after the host.
struct RequestUrl {
    bool tls = false;   // the text before "//" is "https:"
    std::string host;   // without the port
    int port = 80;      // explicit ":port", else 80 (443 for https)
    std::string object; // path and query, starting with "/"
};

// Turns backslashes into "/" and splits. Fails when there is no "//" with room for a host
// after it, or no "/" after the host; nothing is sent for such a URL.
std::optional<RequestUrl> SplitRequestUrl(std::string url);

// The address handed to libcurl: scheme, host, the port, then the object with bytes that may
// not stand raw in a request line (controls, space, '#', non-ASCII) percent-encoded.
std::string CurlUrlOf(const RequestUrl& url);

} // namespace data
