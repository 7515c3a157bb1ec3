#include "data/BoltData.h"

#include "data/FetchThread.h"

namespace data {

CBoltData::CBoltData(platform::EventLoop& loop, platform::TargetId parent)
    : hwndParent(parent), loop_(loop) {}

CBoltData::~CBoltData() = default;

void CBoltData::GoOnline() {
    online_ = 1;
    if (hasData_ && now() - lastSuccess_ <= intervalSeconds_)
        return;
    if (attempts_++ < kMaxFetchesBetweenSuccesses)
        Fetch();
}

void CBoltData::GoOffline() {
    online_ = 0;
}

int CBoltData::CreateDataWindow() {
    return hwnd_.add(loop_, this) != 0 ? 1 : 0;
}

bool CBoltData::RefreshTickStarts(int64_t& totalMs, int64_t tickMs, int64_t limitMs) {
    if (idle_) {
        totalMs = 0;
        return true;
    }
    totalMs += tickMs;
    if (totalMs > limitMs)
        idle_ = 1;
    return false;
}

void CBoltData::startExchange(const std::shared_ptr<CFetchRequest>& block) {
    idle_ = 0;
    worker_ = StartFetch(block, loop_);
}

void CBoltData::exchangeEnded() {
    idle_ = 1;
    worker_.reset();
}

void CBoltData::MarkSuccess() {
    attempts_ = 0;
    lastSuccess_ = now();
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
