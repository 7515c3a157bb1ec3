#include "data/BoltData.h"

namespace data {

CBoltData::CBoltData(platform::EventLoop& loop, platform::TargetId parent)
    : hwndParent(parent), loop_(loop) {}

CBoltData::~CBoltData() {
    if (hwnd_ != 0)
        loop_.removeTarget(hwnd_);
}

void CBoltData::GoOnline() {
    online = 1;
    if (hasData && now() - lastSuccess <= intervalSeconds)
        return;
    if (attempts++ < kMaxFetchesBetweenSuccesses)
        Fetch();
}

void CBoltData::GoOffline() {
    online = 0;
}

int CBoltData::CreateDataWindow() {
    if (hwnd_ == 0)
        hwnd_ = loop_.addTarget(this);
    return hwnd_ != 0 ? 1 : 0;
}

void CBoltData::MarkSuccess() {
    attempts = 0;
    lastSuccess = now();
}

bool CBoltData::WorkersRunning() const {
    for (const auto& block : blocks_)
        if (block->exchangesRunning > 0)
            return true;
    return false;
}

intptr_t CBoltData::handleMessage(uint32_t, uintptr_t, intptr_t) {
    return 0;
}

std::shared_ptr<CFetchRequest> CBoltData::NewRequestBlock(int32_t bufferSize,
                                                          uint32_t connectTimeoutMs,
                                                          uint32_t msgDone,
                                                          uint32_t msgFailed) const {
    auto request = std::make_shared<CFetchRequest>();
    request->hwndNotify = hwnd_;
    request->notifyParam = 0;
    request->bufferSize = bufferSize;
    request->connectTimeoutMs = connectTimeoutMs;
    request->msgDone = msgDone;
    request->msgFailed = msgFailed;
    blocks_.push_back(request);
    return request;
}

} // namespace data
