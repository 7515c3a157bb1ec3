// The main window leaves the reading on show in the store for the status bar feed: what arrived,
// when, the program's refresh period, and whether the data are still live and the connection up.
// Virtual time, the desktop faked, a real service and a real store.
#include "settings/CurrentReading.h"
#include "platform/Messages.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/fakes/RecordingDialogs.h"
#include "ui/AltoviewDlg.h"
#include "ui/CurrentReadingKeeper.h"

#include <gtest/gtest.h>

namespace {

using settings::CurrentReading;

class CurrentReadingTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    }
    std::optional<CurrentReading> stored() { return settings::LoadCurrentReading(profile); }

    fakes::RecordingDialogs dialogs;
};

TEST_F(CurrentReadingTest, LiveDataLeaveTheShownReadingAndItsTimeInTheStore) {
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(liveDataShown());
    const auto reading = stored();
    ASSERT_TRUE(reading);
    const data::Observation& shown = window->shownObservation();
    EXPECT_EQ(reading->temperature, shown.temperature.text());
    EXPECT_EQ(reading->wind, shown.windText);
    EXPECT_EQ(reading->humidity, shown.humidity.text());
    EXPECT_FALSE(reading->place.empty());
    EXPECT_EQ(reading->time, static_cast<int>(shown.receivedAt));
    EXPECT_GE(reading->refreshSeconds, 30);
    EXPECT_EQ(reading->live, 1);
    EXPECT_EQ(reading->connection, 0);
}

TEST_F(CurrentReadingTest, FailedPollsAndALostConnectionAreStoredAndGoWithTheNextData) {
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(2000));
    ASSERT_TRUE(liveDataShown());
    // A poll breaks off: the data on show stop being live.
    ASSERT_TRUE(server.override({{"kind", "compact"}, {"truncate", "0"}, {"times", "1"}}));
    ASSERT_TRUE(env.fastForwardBy(4000));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->live, 0);
    ASSERT_TRUE(env.fastForwardBy(30000)); // the next full request
    EXPECT_EQ(stored()->live, 1);

    // The connection check gets no answer.
    for (const char* kind : {"data", "compact"})
        ASSERT_TRUE(server.override({{"kind", kind}, {"truncate", "0"}}));
    ASSERT_TRUE(server.override({{"kind", "check"}, {"truncate", "0"}}));
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
    ASSERT_TRUE(env.fastForwardBy(500));
    EXPECT_EQ(stored()->connection, 1);
    EXPECT_EQ(stored()->live, 0);

    server.reset();
    ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
    window->handleMessage(platform::kMsgCommand, ui::kCmdEnable, 0);
    ASSERT_TRUE(env.fastForwardBy(2000));
    EXPECT_EQ(stored()->connection, 0);
    EXPECT_EQ(stored()->live, 1);
}

// The record is written when what it shows changed, or once a refresh period passed (so the
// feed sees that readings keep coming); never for every poll that brings the same values.
TEST_F(CurrentReadingTest, TheKeeperWritesChangesAndOneRecordARefreshPeriod) {
    ui::CurrentReadingKeeper keeper(profile);
    CurrentReading reading;
    reading.time = 1000;
    reading.refreshSeconds = 30;
    reading.temperature = "70.1";
    const struct {
        int64_t atMs;
        int time;
        const char* temperature;
        int storedTime; // the time in the store afterwards
    } steps[] = {
        {0, 1000, "70.1", 1000},     // the first reading
        {3000, 1003, "70.1", 1000},  // the same values a poll later
        {6000, 1006, "70.4", 1006},  // a new temperature
        {33000, 1033, "70.4", 1006}, // the same, within the period since the last write
        {36000, 1036, "70.4", 1036}, // the same, a period after the last write
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.atMs);
        reading.time = step.time;
        reading.temperature = step.temperature;
        keeper.ReadingArrived(reading, step.atMs);
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->time, step.storedTime);
    }
}

} // namespace
