#include "data/ForecastData.h"

#include "data/FetchThread.h"
#include "data/ForecastIcons.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "settings/Keys.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace data {

namespace keys = settings::keys;

namespace {
constexpr int kLoadedIntervalFloor = 600;
// Codes up to this one are drawn from the program's own pictures and never downloaded.
constexpr int kLastNeverDownloaded = 157;

bool FileExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Minutes of the day inside a quiet window that may cross midnight; its own minutes are quiet.
bool NotifyOutside(int m, int s, int e) {
    return s >= e ? (e < m && m < s) : (m < s || m > e);
}
} // namespace

CForecastData::CForecastData(platform::EventLoop& loop, platform::TargetId parent,
                             settings::Profile& profile)
    : CBoltData(loop, parent), profile_(profile) {
    intervalSeconds_ = 600;
}

int CForecastData::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    LoadForecast();
    forecastRequest_ = NewRequestBlock(static_cast<int32_t>(kForecastReplyBytes), 60000);
    for (size_t p = 0; p < iconRequests_.size(); ++p) {
        iconRequests_[p] = NewRequestBlock(-1, 60000, kMsgIconDone, kMsgIconFailed);
        iconRequests_[p]->notifyParam = static_cast<int32_t>(p);
    }
    return 1;
}

void CForecastData::LoadForecast() {
    for (int p = 0; p < 3; ++p) {
        ForecastPeriod& period = values_.periods[static_cast<size_t>(p)];
        period.title = keys::kForecastTitle.At(p).Read(profile_);
        period.high = keys::kForecastHigh.At(p).Read(profile_);
        period.low = keys::kForecastLow.At(p).Read(profile_);
        period.condition = keys::kForecastCondition.At(p).Read(profile_);
        period.condText1 = keys::kForecastText1.At(p).Read(profile_);
        period.condText2 = keys::kForecastText2.At(p).Read(profile_);
    }
    intervalSeconds_ =
        std::max(settings::keys::kForecastInterval.Read(profile_), kLoadedIntervalFloor);
    values_.intervalSeconds = intervalSeconds_;
    heldUnits_ = requestContext().units; // kept in the units the program used
}

void CForecastData::SaveForecast() {
    settings::Profile::Batch batch(profile_);
    for (int p = 0; p < 3; ++p) {
        const ForecastPeriod& period = values_.periods[static_cast<size_t>(p)];
        keys::kForecastTitle.At(p).Write(profile_, period.title);
        keys::kForecastHigh.At(p).Write(profile_, period.high);
        keys::kForecastLow.At(p).Write(profile_, period.low);
        keys::kForecastCondition.At(p).Write(profile_, period.condition);
        keys::kForecastText1.At(p).Write(profile_, period.condText1);
        keys::kForecastText2.At(p).Write(profile_, period.condText2);
    }
    keys::kForecastInterval.Write(profile_, intervalSeconds_);
    keys::kForecastSavedAt.Write(profile_, std::to_string(now()));
}

std::string ForecastRequestUrl(const std::string& prefix, const RequestContext& context,
                               int64_t now) {
    char query[512];
    std::snprintf(query, sizeof query,
                  "Magic=%s&RegNum=%s&ZipCode=%s&StationID=%s&Version=%s&Units=%d&t=%d&lv=%d",
                  kForecastMagic, context.clientNumber.c_str(), context.zipCode.c_str(),
                  context.stationId.c_str(), NIMBOLT_VERSION, context.units, static_cast<int>(now),
                  context.level);
    return prefix + query;
}

std::string CForecastData::requestUrl() const {
    return ForecastRequestUrl(prefix_, requestContext(), now());
}

void CForecastData::SetForecastUrl(const std::string& prefix) {
    prefix_ = prefix;
    if (forecastRequest_)
        forecastRequest_->setUrl(requestUrl());
}

void CForecastData::StartRefreshTimer() {
    if (!hwnd())
        return;
    idle_ = 1;
    loop().setTimer(hwnd(), kTimerForecastRefresh, int64_t{intervalSeconds_} * 1000);
}

void CForecastData::start() {
    askedUnits_ = requestContext().units;
    forecastRequest_->setUrl(requestUrl()); // a fresh time stamp
    startExchange(forecastRequest_);
}

void CForecastData::Fetch() {
    if (!online_ || !requestContext().hasLocation() || prefix_.empty())
        return;
    if (RefreshTickStarts(watchdogTotalMs_, int64_t{intervalSeconds_} * 1000, kWatchdogLimitMs))
        start();
}

void CForecastData::FetchNow() {
    if (!requestContext().hasLocation() || prefix_.empty())
        return;
    start();
}

// Any reply is stored, whatever its status: an error page in place of a picture goes again, so
// the next forecast fetches the picture instead of keeping the page for good.
void CForecastData::KeepOnlyPictures(size_t period) {
    if (period >= iconRequests_.size())
        return;
    const std::string path = iconRequests_[period]->filePathText();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    char magic[2] = {};
    const bool picture =
        file && std::fread(magic, 1, 2, file) == 2 && magic[0] == 'B' && magic[1] == 'M';
    if (file)
        std::fclose(file);
    if (!picture)
        std::remove(path.c_str());
}

intptr_t CForecastData::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) {
    switch (msg) {
    case platform::kMsgTimer:
        Fetch(); // only a busy exchange makes this count towards the watchdog
        return 0;
    case kMsgFetchDone:
        OnForecast();
        return 0;
    case kMsgFetchFailed:
        exchangeEnded();
        forecastUpdated_ = 0;
        return 0;
    case kMsgIconDone:
        KeepOnlyPictures(static_cast<size_t>(wParam));
        if (pendingIcons_ > 0 && --pendingIcons_ == 0)
            Completed();
        return 0;
    case kMsgIconFailed:
        // The picture falls back to the built-in one; the forecast itself is complete.
        if (pendingIcons_ > 0 && --pendingIcons_ == 0)
            Completed();
        return 0;
    default:
        return 0;
    }
}

void CForecastData::OnForecast() {
    exchangeEnded();
    const ForecastParse parse = ParseForecast(forecastRequest_->responseText(), values_);
    forecastChanged_ = 0;
    if (!parse.accepted)
        return;
    MarkSuccess();
    if (values_.intervalSeconds != intervalSeconds_) {
        intervalSeconds_ = values_.intervalSeconds;
        if (loop().hasTimer(hwnd(), kTimerForecastRefresh))
            StartRefreshTimer();
    }
    // Other units change every figure: the same forecast, told differently.
    const bool sameUnits = askedUnits_ == heldUnits_;
    heldUnits_ = askedUnits_;
    forecastChanged_ = parse.changed && sameUnits ? 1 : 0;
    const int64_t wall = now();
    const int64_t placeChanged =
        static_cast<uint32_t>(settings::keys::kLocChangeTime.Read(profile_));
    const int64_t started = static_cast<uint32_t>(settings::keys::kStart.Read(profile_));
    // A new place, or a fresh start, brings a different forecast that is no news to the user.
    if (forecastChanged_ && (wall - placeChanged < kQuietAfterChangeSeconds ||
                             wall - started < kQuietAfterChangeSeconds))
        forecastChanged_ = 0;
    SaveForecast();
    CheckIcons();
}

void CForecastData::CheckIcons() {
    if (pendingIcons_ > 0)
        return; // the downloads of the previous forecast end first; their end completes this one
    const std::string base = Hosts().forecastImages;
    for (size_t p = 0; p < iconRequests_.size(); ++p) {
        const int code = values_.periods[p].condition;
        if (code <= kLastNeverDownloaded)
            continue;
        const std::string path = ForecastIconPath(code);
        if (path.empty() || FileExists(path) || base.empty())
            continue;
        bool sameAsEarlier = false; // two periods with one picture fetch it once
        for (size_t q = 0; q < p; ++q)
            sameAsEarlier |= values_.periods[q].condition == code;
        if (sameAsEarlier)
            continue;
        iconRequests_[p]->setUrl(ForecastIconUrl(code, base));
        iconRequests_[p]->setFilePath(path);
        ++pendingIcons_;
        std::erase_if(iconWorkers_, [](const platform::Worker& w) { return w->finished(); });
        iconWorkers_.push_back(StartFetch(iconRequests_[p], loop()));
    }
    if (pendingIcons_ == 0)
        Completed();
}

void CForecastData::Completed() {
    forecastUpdated_ = 1;
    hasData_ = 1;
    loop().post(hwndParent, kMsgForecastArrived, 1, 0);
}

bool CForecastData::ForecastNotifyAllowed() {
    const int64_t wall = now();
    const int64_t last = static_cast<uint32_t>(settings::keys::kForecastToldAt.Read(profile_));
    if (wall - last < kNotifyGapSeconds)
        return false;
    settings::keys::kForecastToldAt.Write(profile_, static_cast<int>(static_cast<uint32_t>(wall)));
    if (settings::keys::kFcstIconNotify.Read(profile_) == 0)
        return false;
    if (settings::keys::kFcstPriTimeSet.Read(profile_) == 0)
        return true;
    if (settings::keys::kFcstAllDayOff.Read(profile_) != 0)
        return false;
    const int s = settings::keys::kFcstOffStartTimeH.Read(profile_) * 60 +
                  settings::keys::kFcstOffStartTimeM.Read(profile_);
    const int e = settings::keys::kFcstOffEndTimeH.Read(profile_) * 60 +
                  settings::keys::kFcstOffEndTimeM.Read(profile_);
    const std::tm local = platform::Clock::toLocal(wall);
    return NotifyOutside(local.tm_hour * 60 + local.tm_min, s, e);
}

} // namespace data
