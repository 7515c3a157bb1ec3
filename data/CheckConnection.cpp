#include "data/CheckConnection.h"

#include "data/ConnectionStatus.h"
#include "data/DirectoryReplies.h"
#include "data/FetchThread.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"

#include <cstdlib>

namespace data {

CCheckConnection::CCheckConnection(platform::EventLoop& loop, platform::TargetId parent)
    : CBoltData(loop, parent) {}

int CCheckConnection::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    request_ = NewRequestBlock(20, 5000, kMsgCheckDone, kMsgCheckFailed);
    return 1;
}

void CCheckConnection::SetCheckUrl() {
    request_->setUrl(Hosts().command + "/connection/connectionv" NIMBOLT_VERSION ".htm?t=" +
                     std::to_string(std::rand() % 32768));
}

void CCheckConnection::ArmCheckTimer(int64_t periodMs) {
    if (checkTimerId_)
        loop().killTimer(hwnd(), checkTimerId_);
    loop().setTimer(hwnd(), kTimerCheck, periodMs);
    checkTimerId_ = kTimerCheck;
}

void CCheckConnection::StartChecking() {
    ArmCheckTimer(connectionStatus_ == kStatusUnknown ? kPeriodWhileUnknownMs
                                                      : kPeriodWhileKnownMs);
    Fetch();
}

void CCheckConnection::StopChecking() {
    if (checkTimerId_)
        loop().killTimer(hwnd(), checkTimerId_);
    checkTimerId_ = 0;
    idle_ = 1;
}

void CCheckConnection::Fetch() {
    SetCheckUrl();
    if (idle_) {
        watchdog_ = 0;
        startExchange(request_);
        return;
    }
    watchdog_ += kWatchdogStep;
    if (watchdog_ > kWatchdogLimit)
        idle_ = 1; // the exchange never reported: the next tick starts a new one
}

void CCheckConnection::ApplyServerInterval() {
    if (connectionStatus_ > 0 && checkTimerId_)
        ArmCheckTimer(static_cast<int64_t>(connectionStatus_) * 1000);
}

intptr_t CCheckConnection::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    switch (msg) {
    case platform::kMsgTimer:
        if (idle_)
            StartChecking();
        return 0;
    case kMsgCheckDone: {
        exchangeEnded();
        PublishConnectionStatus(connectionStatus_);
        if (checkTimerId_ == 0)
            return 0; // checking stopped meanwhile: the reply is dropped
        int status = 0;
        if (!ParseCheckReply(request_->responseText(), status))
            return 0;
        connectionStatus_ = status;
        ApplyServerInterval();
        MarkSuccess();
        PublishConnectionStatus(connectionStatus_);
        loop().post(hwndParent, kMsgCheckDone, 1, 0);
        return 0;
    }
    case kMsgCheckFailed:
        exchangeEnded();
        // A connection known to be up was checked by the hour; lost, it is checked again in
        // five minutes, not an hour later.
        if (checkTimerId_ && loop().timerPeriod(hwnd(), kTimerCheck) != kPeriodWhileUnknownMs)
            ArmCheckTimer(kPeriodWhileUnknownMs);
        connectionStatus_ = kStatusUnknown;
        PublishConnectionStatus(connectionStatus_);
        loop().post(hwndParent, kMsgCheckDone, 1, 0);
        return 0;
    default:
        return 0;
    }
}

} // namespace data
