// The server directory and connection check replies. Property: a rejected reply leaves the
// addresses and the status as they were; an accepted directory holds only usable addresses.
#include "data/DirectoryReplies.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool same(const data::DirectoryUrls& a, const data::DirectoryUrls& b) {
    return a.stationUrl == b.stationUrl && a.designUrl == b.designUrl && a.dataUrl == b.dataUrl &&
           a.compactDataUrl == b.compactDataUrl && a.forecastUrl == b.forecastUrl &&
           a.warningUrl == b.warningUrl && a.designAspUrl == b.designAspUrl;
}

const data::DirectoryUrls kInUse{"http://c/AltoWx/GetStations.asp?",
                                 "http://d/GetDesign60.aspx?",
                                 "http://w/GetData60&",
                                 "http://w/GetCData60&",
                                 "http://w/GetForecast60&",
                                 "http://w/GetAlert60&",
                                 "http://d/GetDesign60.aspx?"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    data::DirectoryUrls urls = kInUse;
    const data::DirectoryParse parse = data::ParseDirectoryReply(reply, urls);
    if (!parse.accepted) {
        if (parse.changed || !same(urls, kInUse))
            __builtin_trap(); // a rejected directory changed the addresses in use
    } else {
        for (const std::string* url :
             {&urls.stationUrl, &urls.designUrl, &urls.dataUrl, &urls.compactDataUrl,
              &urls.forecastUrl, &urls.warningUrl, &urls.designAspUrl})
            if (!data::UsableRequestUrl(*url))
                __builtin_trap();
    }
    int status = -12345;
    if (!data::ParseCheckReply(reply, status) && status != -12345)
        __builtin_trap();
    return 0;
}
