#include "data/WeatherDataLogger.h"

#include "data/FetchThread.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "platform/TimeText.h"
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace data {

namespace {

constexpr int64_t kLongestTimerMs = 0x7FFFFFFF; // a timer period cannot be longer

// "%I:%M:%S %p" and "%m/%d/%y" of the local time as the C locale writes them.
std::string localTimeText(int64_t seconds) {
    return platform::CLocaleTimeText("%I:%M:%S %p", platform::Clock::toLocal(seconds));
}

std::string localDateText(int64_t seconds) {
    return platform::CLocaleTimeText("%m/%d/%y", platform::Clock::toLocal(seconds));
}

} // namespace

CWeatherDataLogger::CWeatherDataLogger(platform::EventLoop& loop, platform::TargetId parent,
                                       settings::Profile& profile)
    : CBoltData(loop, parent), profile_(profile), alerts_(profile) {
    observation_.fillSaved("--");
    observation_.stationName1 = "Connecting....";
    observation_.stationName2 = "Please wait....";
    observation_.cityState = "make sure your Internet connection is up";
    screenPositions_.fill({kNotPlaced, kNotPlaced});
    const ServerHosts& hosts = Hosts();
    dataRequestUrl_ = hosts.data + "/WxDataIsapi/WxDataIsapi.cgi?GetData60&";
    compactRequestUrl_ = hosts.data + "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&";
}

CWeatherDataLogger::~CWeatherDataLogger() {
    polling_->running = 0; // the loop ends at its next check
}

int CWeatherDataLogger::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    LoadObservation();
    fetchRequest_ = NewRequestBlock(512, 60000);
    screenPositions_ = FixedScreenPositions();
    polling_->pollIntervalMs = 2000;
    polling_->running = 0;
    polling_->finished = 1;
    observation_.liveFlag = 0;
    samples_ = CLiveSamples{};
    alerts_.LoadAlertSettings();
    return 1;
}

void CWeatherDataLogger::LoadObservation() {
    namespace keys = settings::keys;
    for (int i = 0; i < kSavedObservationValues; ++i)
        observation_.setTextAt(i, keys::kSavedReading.At(i).Read(profile_));
    observation_.stationName1 = keys::kSavedStationName1.Read(profile_);
    observation_.stationName2 = keys::kSavedStationName2.Read(profile_);
    observation_.cityState = keys::kSavedCityState.Read(profile_);
    observation_.activeFrequency = std::max(keys::kSavedActiveFrequency.Read(profile_), 30);
    observation_.inactiveFrequency = std::max(keys::kSavedInactiveFrequency.Read(profile_), 600);
    observation_.stationId = settings::keys::kStationId.Read(profile_);
    observation_.zipCityState = settings::keys::kZipCityState.Read(profile_);
}

void CWeatherDataLogger::SaveObservation() {
    // One flush for the whole observation instead of one per key.
    settings::Profile::Batch batch(profile_);
    namespace keys = settings::keys;
    for (int i = 0; i < kSavedObservationValues; ++i)
        keys::kSavedReading.At(i).Write(profile_, observation_.textAt(i));
    keys::kSavedStationName1.Write(profile_, observation_.stationName1);
    keys::kSavedStationName2.Write(profile_, observation_.stationName2);
    keys::kSavedCityState.Write(profile_, observation_.cityState);
    keys::kSavedActiveFrequency.Write(profile_, observation_.activeFrequency);
    keys::kSavedInactiveFrequency.Write(profile_, observation_.inactiveFrequency);
    const RequestContext& context = requestContext();
    if (context.stationId.empty() && settings::IntegerOrZero(context.clientNumber) > 0) {
        keys::kStationId.Write(profile_, observation_.stationId);
        if (!observation_.zipCityState.empty())
            keys::kZipCityState.Write(profile_, observation_.zipCityState);
    }
    keys::kLastZipCode.Write(profile_, context.zipCode);
    if (auto temperature = RoundedTemperatureText(observation_))
        keys::kLastTemperature.Write(profile_, *temperature);
    keys::kLastReadingAt.Write(profile_, static_cast<int>(now()));
}

bool CWeatherDataLogger::hasLocation() const {
    return requestContext().hasLocation();
}

std::string LiveRequestUrl(const std::string& prefix, const RequestContext& context, int64_t now) {
    char query[512];
    std::snprintf(query, sizeof query,
                  "Magic=%s&RegNum=%s&ZipCode=%s&StationID=%s&Units=%d&Version=%s&Fore=%d&t=%d"
                  "&lv=%d",
                  kLiveMagic, context.clientNumber.c_str(), context.zipCode.c_str(),
                  context.stationId.c_str(), context.units, NIMBOLT_VERSION,
                  context.fullDisplayActive ? 1 : 0, static_cast<int>(now), context.level);
    return prefix + query;
}

std::string CWeatherDataLogger::requestUrl(const std::string& prefix) const {
    return LiveRequestUrl(prefix, requestContext(), now());
}

std::string CWeatherDataLogger::pollingAddress() const {
    const RequestContext& context = requestContext();
    return compactRequestUrl_ + "|" + context.clientNumber + "|" + context.zipCode + "|" +
           context.stationId + "|" + std::to_string(context.units) + "|" +
           std::to_string(context.level);
}

void CWeatherDataLogger::restartPollingIfMoved() {
    if (polling_->running == 0 || loopAddress_ == pollingAddress())
        return;
    StopPolling();
    startWhenEnded_ = true;
}

void CWeatherDataLogger::SetRequestUrls(const std::string& dataUrl, const std::string& compactUrl) {
    dataRequestUrl_ = dataUrl;
    compactRequestUrl_ = compactUrl;
}

void CWeatherDataLogger::BuildRequestUrls() {
    fetchRequest_->setUrl(requestUrl(dataRequestUrl_));
    compactLoopUrl_ = requestUrl(compactRequestUrl_);
    restartPollingIfMoved();
}

void CWeatherDataLogger::Fetch() {
    if (!hasLocation() || !online_)
        return;
    if (ReadLocalStationSettings()) {
        ReadLocalStation();
        return;
    }
    BuildRequestUrls();
    if (!idle_) {
        watchdogTotalMs_ += timerPeriodMs_;
        if (watchdogTotalMs_ > kWatchdogLimitMs)
            idle_ = 1; // the request never reported: give up on it
    }
    if (idle_) {
        watchdogTotalMs_ = 0;
        platform::TraceStartPhase("full observation asked");
        startExchange(fetchRequest_);
    }
}

void CWeatherDataLogger::FetchNow() {
    if (!hasLocation())
        return;
    if (ReadLocalStationSettings()) {
        ReadLocalStation();
        return;
    }
    if (!idle_) {
        // One exchange per block at a time; the one asked for now follows the running one,
        // which may still be for an earlier place.
        fetchAgain_ = true;
        return;
    }
    watchdogTotalMs_ = 0;
    platform::TraceStartPhase("full observation asked");
    startExchange(fetchRequest_);
}

void CWeatherDataLogger::fetchAgainIfAsked() {
    if (!fetchAgain_)
        return;
    fetchAgain_ = false;
    FetchNow();
}

void CWeatherDataLogger::GoOnline() {
    CBoltData::GoOnline();
    if (requestContext().inUse())
        StartPolling();
}

void CWeatherDataLogger::GoOffline() {
    online_ = 0;
    polling_->running = 0;
    startWhenEnded_ = false;
    samples_.fromFullRecord = 1;
}

void CWeatherDataLogger::StopPolling() {
    polling_->running = 0;
    startWhenEnded_ = false;
    ++loopGeneration_;
    samples_.fromFullRecord = 1; // the samples were the ending loop's
}

bool CWeatherDataLogger::WorkersRunning() const {
    return CBoltData::WorkersRunning() || (pollWorker_ && !pollWorker_->finished());
}

bool CWeatherDataLogger::StartPolling() {
    restartPollingIfMoved();
    if (!hasLocation() || localStation_ != 0 || polling_->running != 0)
        return false;
    if (polling_->finished != 1) {
        startWhenEnded_ = true; // the last loop is still ending: start when it has
        return false;
    }
    startWhenEnded_ = false;
    compactLoopUrl_ = requestUrl(compactRequestUrl_);
    loopAddress_ = pollingAddress();
    platform::TraceStartPhase("compact polls begin");
    const uint64_t generation = ++loopGeneration_;
    PollingOrder order;
    order.url = compactLoopUrl_;
    order.target = hwnd();
    order.parser = [inbox = inbox_, generation](std::string& reply) {
        CompactReply parsed;
        if (!ParseCompactData(reply, parsed))
            return false;
        std::lock_guard lock(inbox->lock);
        inbox->pending = std::move(parsed);
        inbox->generation = generation;
        return true;
    };
    pollWorker_ = StartPollingLoop(std::move(order), polling_, loop());
    return true;
}

void CWeatherDataLogger::setRefreshTimer(int seconds) {
    const int64_t periodMs = std::min<int64_t>(
        static_cast<uint32_t>(static_cast<int64_t>(seconds) * 1000), kLongestTimerMs);
    loop().setTimer(hwnd(), kTimerLiveRefresh, periodMs);
    timerPeriodMs_ = static_cast<int>(periodMs);
}

void CWeatherDataLogger::ApplyRefreshMode() {
    const bool inUse = requestContext().inUse();
    if (localStation_) {
        setRefreshTimer(inUse ? localActiveFrequency_ : localInactiveFrequency_);
        return;
    }
    if (!inUse) {
        setRefreshTimer(observation_.inactiveFrequency);
        polling_->running = 0;
        startWhenEnded_ = false;
        samples_.fromFullRecord = 1;
    } else {
        setRefreshTimer(observation_.activeFrequency);
        StartPolling();
    }
}

void CWeatherDataLogger::ComposeWindTexts() {
    observation_.windText = WindText(observation_);
    observation_.gustText = GustText(observation_);
    if (samples_.fromFullRecord) {
        samples_.fromFullRecord = 0;
        samples_.sampleDirections[0].reset();
        if (const std::optional<double> degrees = observation_.windDirection.value())
            samples_.sampleDirections[0] = static_cast<float>(*degrees);
        samples_.sampleSpeeds[0] = observation_.windSpeed.text();
        samples_.sampleExtras[0] = observation_.feelsLike.text();
        samples_.count = 1;
        samples_.intervalMs = 1;
    }
}

ObservationContext CWeatherDataLogger::contextNow() const {
    ObservationContext context;
    context.localTime = localTimeText(now());
    context.localDate = localDateText(now());
    context.userHasStation = !requestContext().stationId.empty();
    return context;
}

bool CWeatherDataLogger::ReadLocalStationSettings() {
    namespace keys = settings::keys;
    keys::kLocalStationForeground.Write(profile_, requestContext().fullDisplayActive ? 1 : 0);
    localStation_ = keys::kLocalStationEnabled.Read(profile_);
    localActiveFrequency_ = std::max(keys::kLocalStationActiveFrequency.Read(profile_), 2);
    localInactiveFrequency_ = std::max(keys::kLocalStationInactiveFrequency.Read(profile_), 10);
    if (localStation_) {
        const std::string obTime = keys::kLocalStationObTime.Read(profile_);
        const long long seconds = settings::IntegerOrZero(obTime);
        if (obTime.empty() || std::llabs(now() - seconds) > kLocalStationMaxAgeSeconds)
            localStation_ = 0;
    }
    return localStation_ != 0;
}

void CWeatherDataLogger::ReadLocalStation() {
    observation_.receivedAt = now();
    namespace keys = settings::keys;
    for (int i = 0; i < kSavedObservationValues; ++i)
        observation_.setTextAt(i, keys::kLocalStationReading.At(i).Read(profile_));
    samples_.fromFullRecord = 1;
    ComposeWindTexts();
    observation_.stationName1 = keys::kLocalStationName.Read(profile_);
    observation_.stationName2.clear();
    // One key, one default: the place named is shown "Connecting..." while it is empty.
    observation_.zipCityState = keys::kLocalStationCityState.Read(profile_);
    observation_.cityState =
        observation_.zipCityState.empty() ? "Connecting..." : observation_.zipCityState;
    hasData_ = 1;
    loop().post(hwndParent, kMsgLiveData, 1, 0);
}

void CWeatherDataLogger::OnObservation() {
    exchangeEnded();
    const bool accepted =
        ParseObservation(fetchRequest_->responseText(), observation_, contextNow());
    fetchAgainIfAsked();
    if (!accepted)
        return;
    observation_.receivedAt = now();
    ComposeWindTexts();
    ApplyRefreshMode();
    intervalSeconds_ = observation_.inactiveFrequency;
    MarkSuccess();
    hasData_ = 1;
    SaveObservation();
    loop().post(hwndParent, kMsgLiveData, 1, 0);
}

void CWeatherDataLogger::OnCompactData() {
    std::optional<CompactReply> reply;
    uint64_t generation = 0;
    {
        std::lock_guard lock(inbox_->lock);
        reply.swap(inbox_->pending);
        generation = inbox_->generation;
    }
    if (!reply || generation != loopGeneration_)
        return; // none, or from a loop that was stopped since
    observation_.temperature = std::move(reply->temperature);
    observation_.gustDirection = std::move(reply->gustDirection);
    observation_.gustSpeed = std::move(reply->gustSpeed);
    observation_.high = std::move(reply->high);
    observation_.low = std::move(reply->low);
    // A zero or negative interval would poll without pause: keep at least a second.
    const int intervalMs = std::max(reply->pollIntervalSeconds, 1) * 1000;
    polling_->pollIntervalMs = intervalMs;
    if (reply->samples.empty()) {
        // No wind in the poll: the compass shows the full observation's, whatever the samples
        // of an earlier poll or place were.
        samples_.fromFullRecord = 1;
        ComposeWindTexts();
    } else {
        samples_.intervalMs = intervalMs;
        samples_.count = reply->count;
        for (size_t i = 0; i < reply->samples.size(); ++i) {
            samples_.sampleDirections[i] = reply->samples[i].direction;
            samples_.sampleSpeeds[i] = reply->samples[i].speed;
            samples_.sampleExtras[i] = reply->samples[i].extra;
        }
        samples_.fromFullRecord = 0;
    }
    observation_.receivedAt = now();
    observation_.timeText = localTimeText(now());
    observation_.dateText = localDateText(now());
    loop().post(hwndParent, kMsgLiveData, 1, 0);
}

intptr_t CWeatherDataLogger::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    switch (msg) {
    case platform::kMsgTimer:
        Fetch();
        break;
    case kMsgFetchDone:
        OnObservation();
        break;
    case kMsgFetchFailed:
        exchangeEnded();
        loop().post(hwndParent, kMsgLiveDataFailed, 1, 0);
        fetchAgainIfAsked();
        break;
    case kMsgCompactData:
        OnCompactData();
        break;
    case kMsgPollingFailed:
        // The next refresh restarts the loop; until then the data shown are not live.
        loop().post(hwndParent, kMsgLiveDataFailed, 1, 0);
        break;
    case kMsgPollingEnded:
        if (startWhenEnded_)
            StartPolling();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace data
