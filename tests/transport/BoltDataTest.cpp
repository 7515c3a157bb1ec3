// The data-object base on virtual time.
#include "data/BoltData.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

namespace {

class CountingData : public data::CBoltData {
public:
    using CBoltData::CBoltData;
    using CBoltData::hasData_;
    using CBoltData::intervalSeconds_;
    using CBoltData::NewRequestBlock;
    void Fetch() override { ++fetches; }
    intptr_t handleMessage(uint32_t msg, uintptr_t, intptr_t) override {
        received.push_back(msg);
        return 0;
    }
    int fetches = 0;
    std::vector<uint32_t> received;
};

constexpr int kIntervalSeconds = 600;

class BoltDataTest : public ::testing::Test {
protected:
    BoltDataTest() { object.intervalSeconds_ = kIntervalSeconds; }
    testing_support::TaskEnvironment env;
    CountingData object{env.loop, 0};
};

TEST_F(BoltDataTest, GoOnlineStartsAtMostSixFetchesBetweenSuccesses) {
    for (int i = 0; i < 10; ++i) {
        object.GoOnline();
        ASSERT_TRUE(env.fastForwardBy(60'000));
    }
    EXPECT_EQ(object.fetches, 6);
    EXPECT_EQ(object.online(), 1);

    // A success opens the way again once its data is older than the interval.
    object.hasData_ = 1;
    object.MarkSuccess();
    EXPECT_EQ(object.attempts(), 0);
    EXPECT_EQ(object.lastSuccess(), env.clock.wallSeconds());
    object.GoOnline();
    ASSERT_TRUE(env.fastForwardBy(kIntervalSeconds * 1000LL));
    object.GoOnline(); // exactly the interval old: still fresh
    EXPECT_EQ(object.fetches, 6);
    ASSERT_TRUE(env.fastForwardBy(1000));
    object.GoOnline();
    EXPECT_EQ(object.fetches, 7);
}

TEST_F(BoltDataTest, RecentSuccessWithoutDataStillFetches) {
    object.MarkSuccess(); // hasData still 0
    object.GoOnline();
    EXPECT_EQ(object.fetches, 1);
}

TEST_F(BoltDataTest, GoOfflineOnlyClearsOnline) {
    object.GoOnline();
    object.GoOffline();
    EXPECT_EQ(object.online(), 0);
    EXPECT_EQ(object.attempts(), 1);
}

TEST_F(BoltDataTest, HiddenWindowLivesAsLongAsTheObject) {
    platform::TargetId window = 0;
    {
        CountingData other(env.loop, 0);
        EXPECT_EQ(other.hwnd(), 0u);
        ASSERT_EQ(other.CreateDataWindow(), 1);
        window = other.hwnd();
        EXPECT_TRUE(env.loop.isWindow(window));
        EXPECT_EQ(other.NewRequestBlock(6096, 60000)->hwndNotify, window);

        env.loop.post(window, data::kMsgFetchDone);
        ASSERT_TRUE(env.runUntilIdle());
        EXPECT_EQ(other.received, std::vector<uint32_t>{data::kMsgFetchDone});
    }
    EXPECT_FALSE(env.loop.isWindow(window));
    EXPECT_FALSE(env.loop.post(window, data::kMsgFetchDone));
}

} // namespace
