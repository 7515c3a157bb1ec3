#include "server/http/OnDemandPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace vederiv {
namespace {

using std::chrono::milliseconds;

// Waits (bounded) for a condition that other threads bring about.
template <typename Condition> bool eventually(Condition condition) {
    for (int i = 0; i < 2000 && !condition(); ++i)
        std::this_thread::sleep_for(milliseconds(5));
    return condition();
}

// Three jobs that run at once (so three workers start), then end together.
// The latches are shared with the jobs, which may still be leaving them when this returns.
void RunBurstOfThree(OnDemandPool& pool) {
    auto started = std::make_shared<std::latch>(3);
    auto release = std::make_shared<std::latch>(1);
    for (int i = 0; i < 3; ++i)
        pool.enqueue([started, release] {
            started->count_down();
            release->wait();
        });
    started->wait();
    release->count_down();
}

TEST(OnDemandPool, StartsWorkersAsJobsArriveUpToItsLimitAndEndsThemWhenIdle) {
    OnDemandPool pool(2, milliseconds(50));
    EXPECT_EQ(pool.threadCount(), 0u);
    std::latch release(1);
    std::atomic<int> done{0};
    for (int i = 0; i < 3; ++i)
        pool.enqueue([&] {
            release.wait();
            ++done;
        });
    EXPECT_EQ(pool.threadCount(), 2u); // the third job waits for one of them
    release.count_down();
    EXPECT_TRUE(eventually([&] { return done == 3; }));
    EXPECT_TRUE(eventually([&] { return pool.threadCount() == 0; }));
    pool.enqueue([&] { ++done; }); // and starts again
    EXPECT_TRUE(eventually([&] { return done == 4; }));
}

// After a burst that started three workers, jobs one after the other all run on the worker that
// became free last, and the two others end once idle for the pool's time.
TEST(OnDemandPool, JobsOneAfterTheOtherRunOnTheWorkerFreeLastWhileTheOthersEnd) {
    OnDemandPool pool(3, milliseconds(300));
    RunBurstOfThree(pool);
    ASSERT_TRUE(eventually([&] { return pool.idleCount() == 3; }));

    std::set<std::thread::id> ranOn;
    std::mutex mutex;
    for (int i = 0; i < 30; ++i) {
        std::atomic<bool> done{false};
        pool.enqueue([&] {
            std::lock_guard lock(mutex);
            ranOn.insert(std::this_thread::get_id());
            done = true;
        });
        ASSERT_TRUE(eventually([&] { return done && pool.idleCount() == pool.threadCount(); }));
        std::this_thread::sleep_for(milliseconds(20)); // 600 ms in all, twice the idle time
    }
    EXPECT_EQ(ranOn.size(), 1u);
    EXPECT_TRUE(eventually([&] { return pool.threadCount() == 1; }));
}

// A burst's extra workers end soon after it, whichever of them became free last; the one left
// waits the whole idle time and takes the next job.
TEST(OnDemandPool, ABurstsSpareWorkersEndSoonAfterItAndOneStays) {
    OnDemandPool pool(3, std::chrono::hours(1), 0, milliseconds(30));
    RunBurstOfThree(pool);
    EXPECT_TRUE(eventually([&] { return pool.threadCount() == 1; }));
    std::this_thread::sleep_for(milliseconds(150)); // five spare times
    EXPECT_EQ(pool.threadCount(), 1u);
    std::atomic<bool> done{false};
    pool.enqueue([&] { done = true; });
    EXPECT_TRUE(eventually([&] { return done.load(); }));
    EXPECT_EQ(pool.threadCount(), 1u);
}

TEST(OnDemandPool, ShutdownRunsTheQueuedJobsAndRefusesNewOnes) {
    std::atomic<int> done{0};
    {
        OnDemandPool pool(1);
        std::latch release(1);
        pool.enqueue([&] { release.wait(); });
        for (int i = 0; i < 3; ++i)
            pool.enqueue([&] { ++done; });
        release.count_down();
        pool.shutdown();
        EXPECT_EQ(done, 3);
        pool.enqueue([&] { ++done; });
    }
    EXPECT_EQ(done, 3);
}

TEST(OnDemandPool, WorkersRunAtItsNicenessAndLeaveTheCallersAlone) {
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::atomic<int> seen{-100};
    {
        OnDemandPool pool(1, milliseconds(50), 10);
        pool.enqueue([&] { seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
        pool.shutdown();
    }
    EXPECT_EQ(seen, std::min(own + 10, 19)); // a thread's niceness stops at 19
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), own);
}

} // namespace
} // namespace vederiv
