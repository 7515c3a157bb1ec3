#pragma once

#include <string>

namespace data {

// The seven request URLs of the server directory, in reply order.
struct DirectoryUrls {
    std::string stationUrl;
    std::string designUrl;
    std::string dataUrl;
    std::string compactDataUrl;
    std::string forecastUrl;
    std::string warningUrl;
    std::string designAspUrl;
};

struct DirectoryParse {
    bool accepted = false;
    bool changed = false; // a URL after the first differs (letter case aside)
};

// Whether a request prefix from the directory can be sent: http:// or https://, a host, and
// a "/" that starts the path.
bool UsableRequestUrl(const std::string& url);

// "44|station|design|data|compact|forecast|warning|designAsp". `urls` changes only when the
// reply is accepted: the tag, all seven fields, and every one a usable request URL.
DirectoryParse ParseDirectoryReply(const std::string& reply, DirectoryUrls& urls);

// "22|status": true and the status when the reply has that form.
bool ParseCheckReply(const std::string& reply, int& status);

} // namespace data
