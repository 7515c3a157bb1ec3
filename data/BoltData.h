#pragma once

#include "data/FetchRequest.h"
#include "data/RequestContext.h"
#include "platform/EventLoop.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace data {

// Base of every data object: a hidden message target (the object's window, registered with the
// loop by CreateDataWindow and removed by the destructor) that receives the completion messages
// of its fetches, and the bookkeeping of fetches and successes. Lives on the UI thread.
class CBoltData : public platform::MessageTarget {
public:
    // GoOnline starts at most this many fetches between two successes.
    static constexpr int kMaxFetchesBetweenSuccesses = 6;

    CBoltData(platform::EventLoop& loop, platform::TargetId parent);
    ~CBoltData() override;
    CBoltData(const CBoltData&) = delete;
    CBoltData& operator=(const CBoltData&) = delete;

    // online = 1; fetches unless the data is still fresh (hasData and no older than
    // intervalSeconds) or kMaxFetchesBetweenSuccesses fetches were started since the last
    // success.
    virtual void GoOnline();
    virtual void GoOffline();
    virtual void Fetch() {}    // start a fetch if due and idle
    virtual void FetchNow() {} // start a fetch at once
    // Registers the hidden window; derived classes then make their request blocks. Returns 1,
    // or 0 when that fails.
    virtual int CreateDataWindow();

    // Every successful parse ends with this: attempts = 0, lastSuccess = now.
    void MarkSuccess();

    // Whether an exchange of any of the object's request blocks still runs (however many
    // were started, and whether or not their completion arrived yet). The exit waits for it.
    virtual bool WorkersRunning() const;

    platform::TargetId hwnd() const { return hwnd_; } // 0 until CreateDataWindow
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    int idle() const { return idle_; }         // no exchange runs (or the watchdog gave it up)
    int online() const { return online_; }     // the main window considers the servers reachable
    int hasData() const { return hasData_; }   // a reply was parsed successfully
    int attempts() const { return attempts_; } // fetches started since the last success
    int64_t lastSuccess() const { return lastSuccess_; }     // seconds since 1970
    int intervalSeconds() const { return intervalSeconds_; } // data younger than this is fresh
    int changed() const { return changed_; } // the last parse found different content

    // The values the object's next requests send; the main window hands a new copy whenever one
    // of them changes. A request copies them into its address when it starts.
    void SetRequestContext(const RequestContext& context) { context_ = context; }
    const RequestContext& requestContext() const { return context_; }

protected:
    int idle_ = 1;
    int online_ = 0;
    int hasData_ = 0;
    int attempts_ = 0;
    int64_t lastSuccess_ = 0;
    int intervalSeconds_ = 0;
    int changed_ = 0;
    platform::TargetId hwndParent = 0; // the main window: receives the object's notifications

    // A request block whose completion messages come to this object's window.
    std::shared_ptr<CFetchRequest> NewRequestBlock(int32_t bufferSize, uint32_t connectTimeoutMs,
                                                   uint32_t msgDone = kMsgFetchDone,
                                                   uint32_t msgFailed = kMsgFetchFailed) const;
    // The object's one exchange at a time: starting it makes the object busy, its end (the
    // block's done or failed message) idle again.
    void startExchange(const std::shared_ptr<CFetchRequest>& block);
    // One tick of a refresh timer: true when no exchange runs, so a new one may start; otherwise
    // the tick counts against totalMs, and an exchange silent for longer than limitMs is given up
    // (the next tick asks again).
    bool RefreshTickStarts(int64_t& totalMs, int64_t tickMs, int64_t limitMs);
    void exchangeEnded();
    platform::EventLoop& loop() const { return loop_; }
    int64_t now() const { return loop_.clock().wallSeconds(); }

private:
    platform::EventLoop& loop_;
    RequestContext context_;
    platform::TargetHandle hwnd_;
    platform::Worker worker_; // the exchange startExchange started
    mutable std::vector<std::shared_ptr<CFetchRequest>> blocks_; // made by NewRequestBlock
};

} // namespace data
