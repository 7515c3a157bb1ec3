#include "data/CheckConnection.h"

#include "data/ConnectionStatus.h"
#include "data/DirectoryReplies.h"
#include "data/FetchThread.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"

#include <cstdlib>

namespace data {

int CCheckConnection::watchdog = 0;

CCheckConnection::CCheckConnection(platform::EventLoop& loop, platform::TargetId parent)
    : CBoltData(loop, parent) {}

int CCheckConnection::CreateDataWindow() {
    if (!CBoltData::CreateDataWindow())
        return 0;
    request = NewRequestBlock(20, 5000, kMsgCheckDone, kMsgCheckFailed);
    return 1;
}

void CCheckConnection::SetCheckUrl() {
    request->setUrl(Hosts().command + "/connection/connectionv" NIMBOLT_VERSION ".htm?t=" +
                    std::to_string(std::rand() % 32768));
}

void CCheckConnection::StartChecking() {
    if (checkTimerId)
        loop().killTimer(hwnd(), checkTimerId);
    loop().setTimer(hwnd(), kTimerCheck,
                    connectionStatus == kStatusUnknown ? kPeriodWhileUnknownMs
                                                       : kPeriodWhileKnownMs);
    checkTimerId = kTimerCheck;
    Fetch();
}

void CCheckConnection::StopChecking() {
    if (checkTimerId)
        loop().killTimer(hwnd(), checkTimerId);
    checkTimerId = 0;
    idle_ = 1;
}

void CCheckConnection::Fetch() {
    SetCheckUrl();
    if (idle_) {
        watchdog = 0;
        startExchange(request);
        return;
    }
    watchdog += kWatchdogStep;
    if (watchdog > kWatchdogLimit)
        idle_ = 1; // the exchange never reported: the next tick starts a new one
}

void CCheckConnection::ApplyServerInterval() {
    if (connectionStatus > 0 && checkTimerId) {
        loop().killTimer(hwnd(), checkTimerId);
        loop().setTimer(hwnd(), kTimerCheck, static_cast<int64_t>(connectionStatus) * 1000);
        checkTimerId = kTimerCheck;
    }
}

intptr_t CCheckConnection::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    switch (msg) {
    case platform::kMsgTimer:
        if (idle_)
            StartChecking();
        return 0;
    case kMsgCheckDone: {
        exchangeEnded();
        PublishConnectionStatus(connectionStatus);
        if (checkTimerId == 0)
            return 0; // checking stopped meanwhile: the reply is dropped
        int status = 0;
        if (!ParseCheckReply(request->responseText(), status))
            return 0;
        connectionStatus = status;
        ApplyServerInterval();
        MarkSuccess();
        PublishConnectionStatus(connectionStatus);
        loop().post(hwndParent, kMsgCheckDone, 1, 0);
        return 0;
    }
    case kMsgCheckFailed:
        exchangeEnded();
        connectionStatus = kStatusUnknown;
        PublishConnectionStatus(connectionStatus);
        loop().post(hwndParent, kMsgCheckDone, 1, 0);
        return 0;
    default:
        return 0;
    }
}

} // namespace data
