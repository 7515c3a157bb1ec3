#include "data/CommandData.h"

#include "data/FetchThread.h"
#include "data/ServerHosts.h"
#include "settings/Keys.h"

#include <cstdlib>

namespace data {

namespace {
constexpr const char* kVersion = NIMBOLT_VERSION;
constexpr size_t kClientKeyChars = 99;

struct DirectoryKey {
    const char* name;
    std::string DirectoryUrls::*field;
};
constexpr DirectoryKey kKeys[] = {
    {"GetStationURL6", &DirectoryUrls::stationUrl},
    {"GetDesignURL6", &DirectoryUrls::designUrl},
    {"GetDesignURLASP6", &DirectoryUrls::designAspUrl},
    {"GetDataURL6", &DirectoryUrls::dataUrl},
    {"GetCompactDataURL6", &DirectoryUrls::compactDataUrl},
    {"GetForecastURL6", &DirectoryUrls::forecastUrl},
    {"GetWarningURL6", &DirectoryUrls::warningUrl},
};
} // namespace

CCommandData::CCommandData(platform::EventLoop& loop, platform::TargetId parent,
                           settings::Profile& profile)
    : CBoltData(loop, parent), profile_(profile) {}

DirectoryUrls CCommandData::Defaults() {
    const ServerHosts& hosts = Hosts();
    DirectoryUrls urls;
    urls.stationUrl = hosts.command + "/AltoWx/GetStations.asp?";
    urls.designUrl = hosts.design + "/GetDesign60.aspx?";
    urls.designAspUrl = hosts.design + "/GetDesign60.aspx?";
    urls.dataUrl = hosts.data + "/WxDataIsapi/WxDataIsapi.cgi?GetData60&";
    urls.compactDataUrl = hosts.data + "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&";
    urls.forecastUrl = hosts.data + "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&";
    urls.warningUrl = hosts.data + "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&";
    return urls;
}

int CCommandData::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    LoadDirectory();
    request_ = NewRequestBlock(2048, 120000);
    return 1;
}

void CCommandData::LoadDirectory() {
    const DirectoryUrls defaults = Defaults();
    for (const auto& key : kKeys) {
        // A saved address that cannot be sent would stop that kind of data for good.
        // Missing reads as empty, which is never usable.
        std::string url = settings::keys::kDirectoryAddress.Named(key.name).Read(profile_);
        urls_.*key.field = UsableRequestUrl(url) ? std::move(url) : defaults.*key.field;
    }
}

void CCommandData::SaveDirectory() {
    for (const auto& key : kKeys)
        settings::keys::kDirectoryAddress.Named(key.name).Write(profile_, urls_.*key.field);
}

void CCommandData::SetCommandUrl() {
    const std::string key = requestContext().clientNumber.substr(0, kClientKeyChars);
    request_->setUrl(Hosts().command + "/command/Commandv" + kVersion + ".asp?Key=" + key +
                     "&t=" + std::to_string(std::rand() % 32768));
}

void CCommandData::Fetch() {
    if (!idle_)
        return;
    startExchange(request_);
}

void CCommandData::FetchNow() {
    // The directory is the same whoever asks: one exchange at a time is enough.
    Fetch();
}

intptr_t CCommandData::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    if (msg == kMsgFetchDone) {
        exchangeEnded();
        const DirectoryParse parse = ParseDirectoryReply(request_->responseText(), urls_);
        if (!parse.accepted)
            return 0;
        if (parse.changed)
            changed_ = 1;
        MarkSuccess();
        SaveDirectory();
        directoryStatus_ = 1;
        loop().post(hwndParent, kMsgDirectoryArrived, 1, 0);
    } else if (msg == kMsgFetchFailed) {
        exchangeEnded();
        directoryStatus_ = 0;
    }
    return 0;
}

} // namespace data
