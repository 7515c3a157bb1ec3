#include "data/PollingLoop.h"

#include "data/Autodial.h"
#include "data/BodySink.h"
#include "data/CurlExchange.h"
#include "data/RequestUrl.h"

#include <optional>

namespace data {

namespace {

// Polls until the owner clears `running`; false when an exchange failed.
bool Poll(const PollingOrder& order, PollingFlags& flags, platform::EventLoop& loop) {
    const std::optional<RequestUrl> url = SplitRequestUrl(order.url);
    if (!url)
        return false;
    CurlExchange exchange(*url, order.connectTimeoutMs);
    const auto keepGoing = [&flags] { return flags.running.load() != 0; };
    while (keepGoing()) {
        MemoryBody body(kPollReplyMax);
        if (!exchange.perform(body) || body.text().empty())
            return false;
        if (order.parser && order.parser(body.text()))
            loop.post(order.target, kMsgCompactData, 0, 0);
        // Virtual time in tests follows the loop's clock; a real wait blocks until the interval
        // is over or the owner stops the loop.
        if (loop.clock().isManual())
            loop.workerSleep(flags.pollIntervalMs.load(), keepGoing);
        else
            flags.running.waitWhileSet(flags.pollIntervalMs.load());
    }
    return true;
}

} // namespace

int RunPollingLoop(const PollingOrder& order, const std::shared_ptr<PollingFlags>& flags,
                   platform::EventLoop& loop) {
    const bool suspended = AutodialActive();
    if (suspended)
        SuspendAutodial();

    const bool ok = Poll(order, *flags, loop);

    if (suspended)
        RestoreAutodial();
    flags->running.store(0);
    flags->finished.store(1);
    // Posted once the flags say so, so that the owner can start the next loop when it hears.
    if (!ok)
        loop.post(order.target, kMsgPollingFailed, 0, 0);
    loop.post(order.target, kMsgPollingEnded, 0, 0);
    return ok ? 0 : 1;
}

platform::Worker StartPollingLoop(PollingOrder order, std::shared_ptr<PollingFlags> flags,
                                  platform::EventLoop& loop) {
    flags->running.store(1);
    flags->finished.store(0);
    return loop.startWorker(
        [order = std::move(order), flags, &loop] { RunPollingLoop(order, flags, loop); },
        platform::ThreadPriority::Normal, "live-poll");
}

} // namespace data
