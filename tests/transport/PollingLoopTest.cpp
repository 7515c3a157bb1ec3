// The live object's polling loop against the reference service's compact replies.
#include "data/PollingLoop.h"
#include "tests/transport/TransportFixture.h"

#include <mutex>

namespace transport_test {
namespace {

using data::kMsgCompactData;
using data::kMsgPollingEnded;
using data::kMsgPollingFailed;

// The interval is long so that only the virtual clock starts the next poll; tests move the clock
// by exactly this amount.
constexpr int kIntervalMs = 60'000;

class PollingLoopTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        flags->pollIntervalMs = kIntervalMs;
    }
    // Clearing running first lets the loop end, so the worker can be waited for before the base
    // TearDown stops the server.
    void TearDown() override {
        flags->running = 0;
        if (worker) {
            EXPECT_TRUE(RunUntilFinished(env, worker));
        }
        ServiceTest::TearDown();
    }

    // Starts polling the service's compact request; the parser keeps each reply and accepts
    // the ones that start with "C|" when `acceptReplies`.
    void startPolling(bool acceptReplies = true) {
        data::PollingOrder order;
        order.url = url("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&ZipCode=20001");
        order.target = recorder.id;
        // The parser runs on the worker's side while the test reads replies here, hence the mutex.
        // Its return value decides whether a reply is announced to the target.
        order.parser = [this, acceptReplies](std::string& reply) {
            std::lock_guard lock(mutex);
            replies.push_back(reply);
            return acceptReplies && reply.rfind("C|", 0) == 0;
        };
        worker = data::StartPollingLoop(std::move(order), flags, env.loop);
    }
    std::vector<std::string> parsed() {
        std::lock_guard lock(mutex);
        return replies;
    }

    std::shared_ptr<data::PollingFlags> flags = std::make_shared<data::PollingFlags>();
    platform::Worker worker;
    std::mutex mutex;
    std::vector<std::string> replies;
};

TEST_F(PollingLoopTest, PollsOnItsIntervalAndAnnouncesAcceptedReplies) {
    addOverride({{"kind", "compact"}, {"body", "C|71.3|5"}});
    startPolling();
    ASSERT_TRUE(env.runUntilIdle());

    EXPECT_EQ(serverLog().size(), 1u);
    EXPECT_EQ(parsed(), std::vector<std::string>{"C|71.3|5"});
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgCompactData});
    EXPECT_EQ(flags->running, 1);
    EXPECT_EQ(flags->finished, 0);

    // One millisecond short of the interval, no second request has gone out; the last millisecond
    // sends it.
    ASSERT_TRUE(env.fastForwardBy(kIntervalMs - 1));
    EXPECT_EQ(serverLog().size(), 1u);
    ASSERT_TRUE(env.fastForwardBy(1));
    EXPECT_EQ(serverLog().size(), 2u);
    EXPECT_EQ(recorder.ids(), (std::vector<uint32_t>{kMsgCompactData, kMsgCompactData}));

    // Cleared while waiting: the loop ends at once, without a failure, and says it ended.
    flags->running = 0;
    ASSERT_TRUE(RunUntilFinished(env, worker));
    EXPECT_EQ(flags->finished, 1);
    EXPECT_EQ(serverLog().size(), 2u);
    EXPECT_EQ(recorder.ids(),
              (std::vector<uint32_t>{kMsgCompactData, kMsgCompactData, kMsgPollingEnded}));
}

TEST_F(PollingLoopTest, RejectedRepliesAreNotAnnouncedButPollingGoesOn) {
    // A 404 reply still reaches the parser and the loop keeps running. The status alone does not
    // fail the exchange; only the parser's rejection keeps the reply from being announced.
    addOverride({{"kind", "compact"}, {"status", "404"}, {"body", "not found"}});
    startPolling(false);
    ASSERT_TRUE(env.runUntilIdle());
    ASSERT_TRUE(env.fastForwardBy(kIntervalMs));

    EXPECT_EQ(parsed(), (std::vector<std::string>{"not found", "not found"}));
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(flags->running, 1);
}

TEST_F(PollingLoopTest, FailedExchangeEndsTheLoop) {
    addOverride({{"kind", "compact"}, {"body", "C|1"}, {"times", "1"}});
    // The first override serves once, and then empty bodies follow. The empty reply at the second
    // poll fails the exchange and never reaches the parser, as the expected parsed() shows.
    addOverride({{"kind", "compact"}, {"body", ""}}); // then empty replies
    startPolling();
    ASSERT_TRUE(env.runUntilIdle());
    ASSERT_TRUE(env.fastForwardBy(kIntervalMs));
    ASSERT_TRUE(RunUntilFinished(env, worker));

    EXPECT_EQ(recorder.ids(),
              (std::vector<uint32_t>{kMsgCompactData, kMsgPollingFailed, kMsgPollingEnded}));
    EXPECT_EQ(parsed(), std::vector<std::string>{"C|1"});
    EXPECT_EQ(flags->running, 0);
    EXPECT_EQ(flags->finished, 1);
    // Nothing more is sent afterwards.
    ASSERT_TRUE(env.fastForwardBy(10 * kIntervalMs));
    // Two requests in all, the first poll and the failing one; ten more intervals send nothing.
    EXPECT_EQ(serverLog().size(), 2u);
}

TEST_F(PollingLoopTest, ParserSeesAtMostAThousandBytes) {
    const std::string reply = "C|" + std::string(1500, '7');
    addOverride({{"kind", "compact"}, {"body", reply}});
    startPolling();
    ASSERT_TRUE(env.runUntilIdle());

    ASSERT_EQ(parsed().size(), 1u);
    // The reply is cut to kPollReplyMax characters before the parser sees it, so 1502 bytes become
    // the first kPollReplyMax.
    EXPECT_EQ(parsed()[0], reply.substr(0, data::kPollReplyMax));
}

} // namespace
} // namespace transport_test
