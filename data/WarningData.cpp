#include "data/WarningData.h"

#include "data/FetchThread.h"
#include "platform/Messages.h"
#include "settings/Keys.h"

#include <algorithm>
#include <cstdio>

namespace data {

namespace {

// Minutes of the day inside a quiet window that may cross midnight, its ends included.
bool InsideQuiet(int m, int s, int e) {
    return s >= e ? (m <= e || m >= s) : (s <= m && m <= e);
}

// The types that sound at level 1 ("selected types only").
bool SelectedType(int type) {
    static constexpr int kSelected[] = {2, 21, 30, 33, 37, 81, 122, 181, 182, 183};
    return std::find(std::begin(kSelected), std::end(kSelected), type) != std::end(kSelected);
}

} // namespace

CWarningData::CWarningData(platform::EventLoop& loop, platform::TargetId parent,
                           settings::Profile& profile)
    : CBoltData(loop, parent), profile_(profile) {
    LoadSeenAlerts();
}

int CWarningData::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    intervalSeconds_ = settings::keys::kWarningInterval.Read(profile_);
    warningRequest_ = NewRequestBlock(static_cast<int32_t>(kWarningReplyBytes), 60000);
    return 1;
}

std::string WarningRequestUrl(const std::string& prefix, const RequestContext& context,
                              int64_t now) {
    char query[512];
    std::snprintf(query, sizeof query,
                  "Magic=%s&ZipCode=%s&StationID=%s&Units=%d&RegNum=%s&Version=%s&t=%d&lv=%d",
                  kWarningMagic, context.zipCode.c_str(), context.stationId.c_str(), context.units,
                  context.clientNumber.c_str(), NIMBOLT_VERSION, static_cast<int>(now),
                  context.level);
    return prefix + query;
}

std::string CWarningData::requestUrl() const {
    return WarningRequestUrl(prefix_, requestContext(), now());
}

void CWarningData::SetWarningUrl(const std::string& prefix) {
    prefix_ = prefix;
    if (warningRequest_)
        warningRequest_->setUrl(requestUrl());
}

void CWarningData::StartRefreshTimer() {
    if (!hwnd())
        return;
    idle_ = 1;
    loop().setTimer(hwnd(), kTimerWarningRefresh, int64_t{pollSeconds_} * 1000);
}

void CWarningData::start() {
    warningRequest_->setUrl(requestUrl());
    startExchange(warningRequest_);
}

void CWarningData::Fetch() {
    if (!online_ || !requestContext().hasLocation() || prefix_.empty())
        return;
    if (RefreshTickStarts(watchdogTotalMs_, int64_t{pollSeconds_} * 1000, kWatchdogLimitMs))
        start();
}

void CWarningData::FetchNow() {
    if (!requestContext().hasLocation() || prefix_.empty())
        return;
    start();
}

intptr_t CWarningData::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    switch (msg) {
    case platform::kMsgTimer:
        Fetch(); // only a busy exchange makes this count towards the watchdog
        return 0;
    case kMsgFetchDone:
        OnWarnings();
        return 0;
    case kMsgFetchFailed:
        exchangeEnded();
        warningsUpdated_ = 0;
        return 0;
    default:
        return 0;
    }
}

void CWarningData::OnWarnings() {
    exchangeEnded();
    if (!ParseWarnings(warningRequest_->responseText(), warnings_))
        return;
    intervalSeconds_ = warnings_.intervalSeconds;
    if (intervalSeconds_ != pollSeconds_) {
        pollSeconds_ = std::max(intervalSeconds_, kLeastIntervalSeconds);
        intervalSeconds_ = pollSeconds_;
    }
    loop().killTimer(hwnd(), kTimerWarningRefresh);
    loop().setTimer(hwnd(), kTimerWarningRefresh, int64_t{pollSeconds_} * 1000);
    MarkSuccess();
    settings::keys::kWarningInterval.Write(profile_, intervalSeconds_);
    warningsUpdated_ = 1;
    hasData_ = 1;
    loop().post(hwndParent, kMsgWarningsArrived, 1, 0);
}

void CWarningData::Append(CAlertItem item) {
    seenAlerts_.push_back(item);
    while (seenAlerts_.size() > kSeenLimit)
        seenAlerts_.pop_front();
}

bool CWarningData::IsNewAlert(int id) {
    if (id <= 0)
        return false;
    for (const CAlertItem& item : seenAlerts_)
        if (item.alertId == id)
            return !item.seen;
    Append({id, false});
    return true;
}

void CWarningData::MarkSeen(int id) {
    if (id <= 0)
        return;
    for (CAlertItem& item : seenAlerts_)
        if (item.alertId == id) {
            item.seen = true;
            return;
        }
    Append({id, true});
}

void CWarningData::LoadSeenAlerts() {
    seenAlerts_.clear();
    const int count = settings::keys::kSeenWarningCount.Read(profile_);
    for (int i = 0; i < count; ++i) {
        const int id = settings::keys::kSeenWarningId.At(i).Read(profile_);
        if (id > 0)
            Append({id, true});
    }
}

void CWarningData::SaveSeenAlerts() {
    // Listed warnings first become known, then everything known is stored as seen.
    for (size_t i = 0; i < static_cast<size_t>(warnings_.count); ++i)
        MarkSeen(warnings_.ids[i]);
    settings::Profile::Batch batch(profile_);
    int n = 0;
    for (CAlertItem& item : seenAlerts_) {
        item.seen = true;
        settings::keys::kSeenWarningId.At(n++).Write(profile_, item.alertId);
    }
    settings::keys::kSeenWarningCount.Write(profile_, n);
}

bool CWarningData::HasNewWarning() {
    bool any = false;
    const int64_t wall = now();
    for (size_t i = 0; i < static_cast<size_t>(warnings_.count); ++i) {
        const int id = warnings_.ids[i];
        if (id == 0 || warnings_.types[i] == 0 || !IsNewAlert(id))
            continue;
        if (wall >= warnings_.expiry[i])
            MarkSeen(id); // an expired warning is never announced
        else
            any = true;
    }
    return any;
}

bool CWarningData::WarningSoundDue() {
    const int64_t wall = now();
    for (size_t i = 0; i < static_cast<size_t>(warnings_.count); ++i) {
        const int id = warnings_.ids[i];
        if (id == 0 || warnings_.types[i] == 0 || !IsNewAlert(id))
            continue;
        if (wall >= warnings_.expiry[i])
            MarkSeen(id);
        else if (WarningSoundAllowed(warnings_.types[i]))
            return true;
    }
    return false;
}

bool CWarningData::WarningSoundAllowed(int type) {
    const int level = settings::keys::kCustomLevel.Read(profile_);
    if (level == 2)
        return false;
    if (type == 3 || type == 25 || type == 26)
        return true;
    const std::tm local = platform::Clock::toLocal(now());
    const int m = local.tm_hour * 60 + local.tm_min;
    namespace keys = settings::keys;
    auto option = [&](const settings::NumberedIntKey& key) { return key.At(type).Read(profile_); };
    if (level != 0 && level != 1) {
        if (option(keys::kTypeAlertOn) == 0)
            return true;
        if (option(keys::kTypeAllDayOff))
            return false;
        const int s = option(keys::kTypeStartH) * 60 + option(keys::kTypeStartM);
        const int e = option(keys::kTypeEndH) * 60 + option(keys::kTypeEndM);
        return !InsideQuiet(m, s, e);
    }
    if (settings::keys::kPrivateTimeSet.Read(profile_)) {
        if (settings::keys::kAllDayOffPrivate.Read(profile_))
            return false;
        const int s = settings::keys::kStartTimeHPrivate.Read(profile_) * 60 +
                      settings::keys::kStartTimeMPrivate.Read(profile_);
        const int e = settings::keys::kEndTimeHPrivate.Read(profile_) * 60 +
                      settings::keys::kEndTimeMPrivate.Read(profile_);
        if (InsideQuiet(m, s, e))
            return false;
    }
    return level == 0 || SelectedType(type);
}

} // namespace data
