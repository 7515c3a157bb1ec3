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

// "44|station|design|data|compact|forecast|warning|designAsp". Fields are stored into `urls`
// as they are read, so a reply cut short leaves the fields before the gap in place.
DirectoryParse ParseDirectoryReply(const std::string& reply, DirectoryUrls& urls);

// "22|status": true and the status when the reply has that form.
bool ParseCheckReply(const std::string& reply, int& status);

} // namespace data
