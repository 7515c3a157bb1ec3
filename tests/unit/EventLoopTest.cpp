#include "platform/Messages.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::kMsgTimer;

using testing_support::RecordingTarget;

class EventLoopTest : public ::testing::Test {
protected:
    testing_support::TaskEnvironment env;
};

// A handle registers its target once however often it is asked, and its reset or its end
// removes the target.
TEST_F(EventLoopTest, TargetHandleRegistersOnceAndRemovesAtItsEnd) {
    RecordingTarget owner(env.loop);
    platform::TargetId first = 0;
    {
        platform::TargetHandle handle;
        EXPECT_EQ(handle.id(), 0u);
        first = handle.add(env.loop, &owner);
        EXPECT_EQ(handle.add(env.loop, &owner), first); // a second Create keeps the first id
        EXPECT_TRUE(env.loop.isWindow(first));
        handle.reset();
        EXPECT_FALSE(env.loop.isWindow(first));
        EXPECT_NE(handle.add(env.loop, &owner), first); // registered anew after a reset
        first = handle;
    }
    EXPECT_FALSE(env.loop.isWindow(first));
    EXPECT_TRUE(env.loop.isWindow(owner.id));
}

TEST_F(EventLoopTest, PostToRemovedTargetIsDropped) {
    auto target = std::make_unique<RecordingTarget>(env.loop);
    const platform::TargetId id = target->id;
    EXPECT_TRUE(env.loop.post(id, 0x8001));
    env.loop.setTimer(id, 7, 100);
    target.reset(); // queued message and timer go with it
    EXPECT_FALSE(env.loop.isWindow(id));
    EXPECT_FALSE(env.loop.post(id, 0x8001));
    EXPECT_TRUE(env.fastForwardBy(1000));
    EXPECT_EQ(env.loop.nextDeadline(), -1);
}

TEST_F(EventLoopTest, TimersFireInDueOrderAndReplaceById) {
    RecordingTarget target(env.loop);
    env.loop.setTimer(target.id, 1, 300);
    env.loop.setTimer(target.id, 2, 200);
    env.loop.setTimer(target.id, 2, 1000); // replaces the 200 ms timer
    ASSERT_TRUE(env.fastForwardBy(2000));
    std::vector<std::pair<uintptr_t, int64_t>> fired;
    for (const auto& r : target.log)
        fired.emplace_back(r.wParam, r.atMs);
    const std::vector<std::pair<uintptr_t, int64_t>> expected = {
        {1, 300}, {1, 600}, {1, 900}, {2, 1000}, {1, 1200}, {1, 1500}, {1, 1800}, {2, 2000}};
    EXPECT_EQ(fired, expected);
}

TEST_F(EventLoopTest, LatePeriodicTimerFiresOnceThenKeepsItsPeriod) {
    RecordingTarget target(env.loop);
    env.loop.setTimer(target.id, 5, 100);
    env.clock.advanceMs(1050); // the loop was busy for ten periods
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(target.count(kMsgTimer, 5), 1u);
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(target.count(kMsgTimer, 5), 2u);
    EXPECT_EQ(target.log.back().atMs, 1150);
}

// An idle program wakes once for its minute tick and its warnings poll: a slow timer due within
// a second or two of another slow timer fires with it, and they keep meeting from then on. A
// fast timer is never drawn forward, and a slow one never by a fast one.
TEST_F(EventLoopTest, SlowTimersDueCloseTogetherFireInOneWakeUp) {
    RecordingTarget target(env.loop);
    env.loop.setTimer(target.id, 1, 60000);
    env.clock.advanceMs(500);
    env.loop.setTimer(target.id, 2, 60000); // due half a second after timer 1
    env.clock.advanceMs(1000);
    env.loop.setTimer(target.id, 3, 5000); // fast
    env.clock.advanceMs(57000);            // the loop did not run: timer 3 fires once, at 58500

    env.loop.setTimer(target.id, 4, 1000); // fast, due at 59500 and 60500: draws nothing forward
    ASSERT_TRUE(env.fastForwardBy(61600 - env.clock.nowMs()));
    std::vector<std::pair<uintptr_t, int64_t>> slow;
    for (const auto& r : target.log)
        if (r.wParam <= 2)
            slow.emplace_back(r.wParam, r.atMs);
    const std::vector<std::pair<uintptr_t, int64_t>> together = {{1, 60000}, {2, 60000}};
    EXPECT_EQ(slow, together);
    ASSERT_TRUE(env.fastForwardBy(120000 - env.clock.nowMs()));
    EXPECT_EQ(target.count(kMsgTimer, 1), 2u);
    EXPECT_EQ(target.count(kMsgTimer, 2), 2u); // with timer 1 again
    EXPECT_EQ(target.log.back().atMs, 120000);
    for (const auto& r : target.log) {
        if (r.wParam == 3) {
            EXPECT_EQ((r.atMs - 58500) % 5000, 0) << "a fast timer keeps its own time";
        }
    }
}
TEST_F(EventLoopTest, CrossThreadSendWaitsUntilHandled) {
    RecordingTarget target(env.loop);
    std::atomic<intptr_t> result{0};
    std::thread sender([&] { result = env.loop.send(target.id, 0x8010, 40, 2); });
    // Nothing happens until the loop dispatches.
    while (!env.loop.dispatchOnce())
        std::this_thread::yield();
    sender.join();
    EXPECT_EQ(result.load(), 42);
    ASSERT_EQ(target.log.size(), 1u);
}

// Tells when the loop was woken, which a cross-thread send does once its message is queued.
class WakeLatch : public platform::IdleWaiter {
public:
    void wait(int64_t) override {}
    void wake() override {
        std::lock_guard lock(mutex_);
        woken_ = true;
        cv_.notify_all();
    }
    void waitForWake() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return woken_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
};

TEST_F(EventLoopTest, SendToTargetRemovedMeanwhileReturnsZero) {
    auto target = std::make_unique<RecordingTarget>(env.loop);
    WakeLatch queued;
    env.loop.setIdleWaiter(&queued);
    std::atomic<intptr_t> result{-1};
    const platform::TargetId id = target->id;
    std::thread sender([&] { result = env.loop.send(id, 0x8010, 5, 0); });
    queued.waitForWake();
    EXPECT_EQ(result.load(), -1); // queued, and the sender waits for it to be handled
    target.reset();               // the target goes before the loop got to it
    sender.join();
    EXPECT_EQ(result.load(), 0); // handled, it would have answered 5
    env.loop.setIdleWaiter(nullptr);
}

TEST_F(EventLoopTest, NestedModalLoopKeepsDispatching) {
    RecordingTarget outer(env.loop);
    RecordingTarget inner(env.loop);
    platform::ModalRun dialog;
    outer.onMessage = [&](uint32_t msg, uintptr_t) {
        if (msg == 0x8001) {
            env.loop.setTimer(inner.id, 1, 5000);
            env.loop.runModal(dialog); // as a modal dialog does inside a handler
            env.loop.post(outer.id, 0x8003);
        }
    };
    inner.onMessage = [&](uint32_t msg, uintptr_t) {
        if (msg == kMsgTimer) {
            env.loop.killTimer(inner.id, 1);
            env.loop.endModal(dialog, 7);
        }
    };
    env.loop.post(outer.id, 0x8001);
    ASSERT_TRUE(env.runUntilIdle());
    // The nested loop ran on virtual time up to the inner timer, then returned.
    EXPECT_EQ(inner.count(kMsgTimer, 1), 1u);
    EXPECT_EQ(dialog.result, 7);
    EXPECT_EQ(outer.count(0x8003, 0), 1u);
    EXPECT_EQ(env.clock.nowMs(), 5000);
}

TEST_F(EventLoopTest, RunUntilIdleWaitsForWorkersAndTheirPosts) {
    RecordingTarget target(env.loop);
    std::vector<platform::Worker> workers;
    for (int i = 0; i < 4; ++i)
        workers.push_back(env.loop.startWorker([&, i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10 * i));
            env.loop.post(target.id, 0x8066, static_cast<uintptr_t>(i));
        }));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(target.log.size(), 4u);
    for (const auto& w : workers)
        EXPECT_TRUE(w->finished());
    EXPECT_EQ(env.loop.workersInFlight(), 0);
}

TEST_F(EventLoopTest, WorkerSleepFollowsVirtualTime) {
    RecordingTarget target(env.loop);
    std::atomic<bool> keepGoing{true};
    auto worker = env.loop.startWorker([&] {
        for (int i = 0; i < 3; ++i) {
            env.loop.workerSleep(2000, [&] { return keepGoing.load(); });
            env.loop.post(target.id, 0x8083);
        }
    });
    ASSERT_TRUE(env.fastForwardBy(4500));
    ASSERT_EQ(target.log.size(), 2u);
    EXPECT_EQ(target.log[0].atMs, 2000);
    EXPECT_EQ(target.log[1].atMs, 4000);
    keepGoing = false; // the third sleep ends early, within a few real milliseconds
    ASSERT_TRUE(testing_support::WaitUntil([&] { return worker->finished(); }, 5000));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(target.log.size(), 3u);
}

// On the real clock with nothing else to do, the loop sleeps until a watched descriptor can be
// read, and reads it from its own thread; two descriptors that stay readable take turns; an
// unwatched one wakes nobody.
TEST(EventLoopWatchTest, WatchedDescriptorsWakeTheIdleLoopAndTakeTurns) {
    platform::SystemClock clock;
    platform::EventLoop loop(clock);
    int first[2], second[2];
    ASSERT_EQ(pipe(first), 0);
    ASSERT_EQ(pipe(second), 0);
    std::vector<char> seen;
    platform::ModalRun run;
    // The second pipe is never read: it stays readable and must not starve the first.
    const auto stuck = loop.watchReadable(second[0], [&] {
        seen.push_back('s');
        if (seen.size() > 100)
            loop.endModal(run, -1);
    });
    const auto reader = loop.watchReadable(first[0], [&] {
        char c = 0;
        ASSERT_EQ(read(first[0], &c, 1), 1);
        EXPECT_TRUE(loop.isLoopThread());
        seen.push_back(c);
        if (c == 'a') { // both readable from now on
            ASSERT_EQ(write(second[1], "x", 1), 1);
            ASSERT_EQ(write(first[1], "b", 1), 1);
        }
        if (c == 'b')
            loop.endModal(run, 1);
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the loop sleeps by then
        ASSERT_EQ(write(first[1], "a", 1), 1);
    });
    EXPECT_EQ(loop.runModal(run), 1);
    writer.join();
    EXPECT_EQ(std::string(seen.begin(), seen.end()), "asb");

    // Unwatched, neither wakes the loop any more: only the timer ends the run.
    loop.unwatch(stuck);
    loop.unwatch(reader);
    ASSERT_EQ(write(first[1], "c", 1), 1);
    RecordingTarget target(loop);
    platform::ModalRun quiet;
    target.onMessage = [&](uint32_t msg, uintptr_t) {
        if (msg == kMsgTimer)
            loop.endModal(quiet, 2);
    };
    seen.clear();
    loop.setTimer(target.id, 1, 30);
    EXPECT_EQ(loop.runModal(quiet), 2);
    EXPECT_TRUE(seen.empty());
    for (int fd : {first[0], first[1], second[0], second[1]})
        close(fd);
}

TEST(ManualClockTest, LocalTimeHonoursTimeZone) {
    const char* old = std::getenv("TZ");
    setenv("TZ", "America/New_York", 1);
    platform::ManualClock clock(1780315200); // 12:00 UTC
    EXPECT_EQ(clock.localTime().tm_hour, 8);
    if (old)
        setenv("TZ", old, 1);
    else
        unsetenv("TZ");
}

} // namespace
