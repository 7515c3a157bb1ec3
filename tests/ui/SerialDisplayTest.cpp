// The main window forwards each new observation to the display on the serial port.
#include "data/SerialLink.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PseudoTerminal.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

class SerialDisplayTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(device.ok());
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        profile.WriteProfileInt("Options", "CheckSerialPort", 1);
        profile.WriteProfileInt("Options", "SerialPort", 2); // the third port, "COM3"
        profile.WriteProfileString("SerialPorts", "COM3", device.devicePath());
    }
    // The records the device received, each up to its carriage return.
    std::vector<std::string> records() {
        std::vector<std::string> out;
        std::string bytes = device.readAvailable();
        size_t start = 0;
        for (size_t end; (end = bytes.find('\r', start)) != std::string::npos; start = end + 1)
            out.push_back(bytes.substr(start, end + 1 - start));
        EXPECT_EQ(start, bytes.size()) << "an unfinished record: " << bytes.substr(start);
        return out;
    }

    fakes::RecordingDialogs dialogs;
    testing_support::PseudoTerminal device;
};

TEST_F(SerialDisplayTest, EachNewObservationReachesTheMappedPort) {
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(liveDataShown());
    std::vector<std::string> received = records();
    ASSERT_FALSE(received.empty());
    // Past the clock fields ("HH,MM,mm,dd,"), the record is the shown observation's.
    std::string expected =
        data::ComposeSerialRecord(window->shownObservation(), env.clock.wallSeconds());
    EXPECT_EQ(received.back().substr(12), expected.substr(12));
}

// A device chosen by its path (a USB display by its by-id link) is used whatever the numbered
// port says, and the numbered port's mapping is not.
TEST_F(SerialDisplayTest, ADeviceChosenByPathGetsTheRecords) {
    testing_support::PseudoTerminal chosen;
    ASSERT_TRUE(chosen.ok());
    profile.WriteProfileString("Options", "SerialDevice", chosen.devicePath());
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(liveDataShown());
    const std::string received = chosen.readAvailable();
    EXPECT_NE(received.find('\r'), std::string::npos) << received;
    EXPECT_TRUE(records().empty()); // "COM3"'s device got nothing
}

TEST_F(SerialDisplayTest, NothingIsSentInMetricUnitsOrWhenTurnedOff) {
    for (auto [units, enabled] : {std::pair{1, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE("units " + std::to_string(units) + " enabled " + std::to_string(enabled));
        profile.WriteProfileInt("Setup", "UNIT", units);
        profile.WriteProfileInt("Options", "CheckSerialPort", enabled);
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(1000));
        ASSERT_TRUE(liveDataShown());
        EXPECT_TRUE(records().empty());
        window.reset();
        env.runUntilIdle();
    }
}

// A display that stops reading holds nothing up: live data keeps coming, the user is told once,
// and the display gets whole records again once it reads again.
TEST_F(SerialDisplayTest, AStalledDisplayHoldsNothingUpAndIsToldOnce) {
    const auto stalledBalloons = [&] {
        size_t count = 0;
        for (const auto& balloon : desktop.tray().balloons)
            count += balloon.title == "Nimbolt Serial Display" ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(device.stopReading());
    startWindow(1, dialogs);
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(liveDataShown());
    EXPECT_EQ(stalledBalloons(), 1u);

    ASSERT_TRUE(env.fastForwardBy(30 * 60 * 1000)); // many observations later
    EXPECT_EQ(stalledBalloons(), 1u);
    EXPECT_TRUE(liveDataShown());

    ASSERT_TRUE(device.resumeReading());
    ASSERT_TRUE(env.fastForwardBy(30 * 60 * 1000));
    EXPECT_FALSE(records().empty());
    EXPECT_EQ(stalledBalloons(), 1u);
}

} // namespace
