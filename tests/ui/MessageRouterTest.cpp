// The main window's routing: each message and timer goes to the one part that declared it.
#include "ui/MessageRouter.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/RecordingDialogs.h"
#include "ui/TimerTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Part : public ui::FeaturePart {
public:
    Part(std::string name, std::vector<uint32_t> messages, std::vector<uint32_t> timers,
         std::vector<std::string>& log)
        : name_(std::move(name)), messages_(std::move(messages)), timers_(std::move(timers)),
          log_(log) {}
    std::span<const uint32_t> messages() const override { return messages_; }
    std::span<const uint32_t> timers() const override { return timers_; }
    intptr_t onMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override {
        log_.push_back(name_ + " message " + std::to_string(msg) + " " + std::to_string(wParam) +
                       " " + std::to_string(lParam));
        return static_cast<intptr_t>(msg % 7);
    }
    void onTimer(uint32_t timerId) override {
        log_.push_back(name_ + " timer " + std::to_string(timerId));
    }

private:
    std::string name_;
    std::vector<uint32_t> messages_;
    std::vector<uint32_t> timers_;
    std::vector<std::string>& log_;
};

TEST(MessageRouterTest, EachIdReachesTheOnePartThatDeclaredIt) {
    std::vector<std::string> log;
    Part upgrade("upgrade", {32903, 32927}, {}, log);
    Part popup("popup", {32897, 32898}, {234}, log);
    // Takes a message the upgrade part has: refused as a whole, its other ids with it.
    Part greedy("greedy", {32900, 32927}, {203}, log);
    ui::MessageRouter router;
    ASSERT_TRUE(router.add(upgrade));
    ASSERT_TRUE(router.add(popup));
    EXPECT_FALSE(router.add(greedy));

    EXPECT_EQ(router.routeMessage(32927, 1, 2), 32927 % 7);
    EXPECT_EQ(router.routeMessage(32898, 0, 5), 32898 % 7);
    EXPECT_EQ(router.routeMessage(32900, 0, 0), std::nullopt);
    EXPECT_EQ(router.routeMessage(234, 0, 0), std::nullopt); // a timer's id is not a message
    EXPECT_TRUE(router.routeTimer(234));
    EXPECT_FALSE(router.routeTimer(203));
    EXPECT_FALSE(router.routeTimer(32903));
    EXPECT_EQ(log, (std::vector<std::string>{"upgrade message 32927 1 2", "popup message 32898 0 5",
                                             "popup timer 234"}));
}

// The window's own timers are declared to the router as a part's: a part that claims one of
// them is refused, and each reaches its own handler.
TEST(MessageRouterTest, TheWindowsOwnTimersHaveOneOwnerAsThePartsDo) {
    std::vector<std::string> log;
    ui::TimerTable own({{203, [&] { log.push_back("minute"); }},
                        {214, [&] { log.push_back("strip"); }},
                        {9999, [&] { log.push_back("exit"); }}});
    Part pump("pump", {}, {215}, log);
    Part greedy("greedy", {}, {214}, log);
    ui::MessageRouter router;
    ASSERT_TRUE(router.add(own));
    ASSERT_TRUE(router.add(pump));
    EXPECT_FALSE(router.add(greedy));
    for (uint32_t timer : {9999u, 215u, 214u, 203u, 208u})
        router.routeTimer(timer);
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "pump timer 215", "strip", "minute"}));
}

// The window's answer to a message is its owner's: a part the window forgot to route to would
// leave its messages to the window's default answer.
class WindowRoutingTest : public testing_support::MainWindowFixture {
protected:
    fakes::RecordingDialogs dialogs;
};

TEST_F(WindowRoutingTest, TheWindowAnswersEachMessageAsItsOwnerDoes) {
    startWindow(1, dialogs);
    struct Case {
        uint32_t msg;
        intptr_t answer;
    };
    const Case cases[] = {
        {ui::kMsgWarningsChangedAlt, -1}, // the notices
        {data::kMsgWarningsArrived, 0},   // the notices
        {data::kMsgCheckFailed, 1},       {ui::kMsgRedrawData, -1}, {ui::kMsgQuietMinusOne, -1},
        {ui::kMsgAdFirstLoad, -1},        {ui::kMsgQuietOne, 1},    {ui::kMsgQuiet, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_EQ(window->handleMessage(c.msg, 0, 0), c.answer);
    }
}

} // namespace
