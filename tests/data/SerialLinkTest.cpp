#include "data/SerialLink.h"
#include "platform/Clock.h"
#include "tests/support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using testing_support::PseudoTerminal;

// Local time is read in the zone of the process; the record's clock fields are checked in UTC.
class UtcZone {
public:
    UtcZone() {
        if (const char* tz = getenv("TZ"))
            saved_ = tz, hadZone_ = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (hadZone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool hadZone_ = false;
};

constexpr int64_t kMarch5At1407 = 1772719620; // 2026-03-05 14:07 UTC

data::Observation KnownObservation() {
    data::Observation o;
    const std::pair<int, const char*> texts[] = {
        {27, "55.3"}, {2, "-20"},  {28, "80"},    {10, "75%"},   {9, "29.92 in"},
        {29, "3"},    {7, "0.12"}, {15, "1.5"},   {30, "10.25"}, {4, "12"},
        {3, "349"},   {8, "0.4"},  {26, "7"},     {25, "0"},     {31, "-1.5"},
        {16, "2"},    {32, "--"},  {18, "-0.03"}, {17, "4"},     {33, "-2"},
    };
    for (const auto& [position, text] : texts)
        o.setTextAt(position, text);
    return o;
}

// The exact bytes for a known observation: clock fields, the scales as 32-bit readings
// truncated toward zero (0.12 × 100 gives 11), the wrap of negative temperatures by 65535
// (−20 → 64942), direction 349 → 16, a missing reading as 0, and the "0,\r" end.
const char kKnownRecord[] = "14,07,03,05,8337,64942,11267,760,3700,11286,7344,459,11,150,1025,"
                            "19,16,10,11,0,65358,237,0,65421,477,65229,0,\r";

TEST(SerialLinkTest, RecordOfAKnownObservation) {
    UtcZone utc;
    EXPECT_EQ(data::ComposeSerialRecord(KnownObservation(), kMarch5At1407), kKnownRecord);
}

TEST(SerialLinkTest, RecordGoesOutUnchangedOnTheDeviceAtNineThousandSixHundredBaud) {
    UtcZone utc;
    PseudoTerminal device;
    ASSERT_TRUE(device.ok());
    // A line that would turn carriage returns into newlines, with two stop bits and hardware
    // flow control set by whoever configured it: the bytes must still go out exactly, and the
    // line keeps its stop bits and flow control (a pseudo-terminal keeps no parity to check).
    termios tio = device.lineSettings();
    tio.c_oflag |= OPOST | OCRNL;
    tio.c_cflag |= CSTOPB | CRTSCTS;
    cfsetospeed(&tio, B38400);
    device.setLineSettings(tio);

    data::CSerialLink link;
    int openedPort = 0;
    link.devicePath = [&](int port) {
        openedPort = port;
        return device.devicePath();
    };
    ASSERT_TRUE(link.SendObservation(KnownObservation(), 0, 3, kMarch5At1407, 0));
    EXPECT_EQ(openedPort, 3);
    EXPECT_FALSE(link.isOpen()); // closed again after each record
    EXPECT_EQ(device.readAvailable(), kKnownRecord);

    termios after = device.lineSettings();
    EXPECT_EQ(cfgetospeed(&after), B9600);
    EXPECT_EQ(after.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(after.c_cflag & CSTOPB);
    EXPECT_TRUE(after.c_cflag & CRTSCTS);
}

TEST(SerialLinkTest, MetricUnitsAndMissingDevicesSendNothing) {
    PseudoTerminal device;
    ASSERT_TRUE(device.ok());
    data::CSerialLink link;
    link.devicePath = [&](int) { return device.devicePath(); };
    EXPECT_FALSE(link.SendObservation(KnownObservation(), 1, 1, kMarch5At1407, 0));
    EXPECT_EQ(device.readAvailable(), "");

    link.devicePath = [](int) { return std::string("/nonexistent/ttyS9"); };
    EXPECT_FALSE(link.SendObservation(KnownObservation(), 0, 1, kMarch5At1407, 0));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.WriteBytes(3, "abc"), 0); // nothing is written on a closed port

    link.devicePath = [](int) { return std::string("/dev/null"); }; // not a terminal
    EXPECT_FALSE(link.OpenPort(1));
}

TEST(SerialLinkTest, AnOpenDeviceIsNotSharedWithAnotherLink) {
    PseudoTerminal device;
    ASSERT_TRUE(device.ok());
    data::CSerialLink first, second;
    first.devicePath = second.devicePath = [&](int) { return device.devicePath(); };
    ASSERT_TRUE(first.OpenPort(1));
    EXPECT_TRUE(first.OpenPort(1)); // already open
    EXPECT_FALSE(second.OpenPort(1));
    first.ClosePort();
    EXPECT_TRUE(second.OpenPort(1));
}

// A display that stops reading (XOFF) never holds up the sender: the record is given up within
// a short deadline and dropped whole, the device is left alone for a while, the user is told
// once, and when it reads again the records go out whole.
TEST(SerialLinkTest, AStalledDeviceIsLeftAloneAndTriedAgainLater) {
    UtcZone utc;
    PseudoTerminal device;
    ASSERT_TRUE(device.ok());
    platform::ManualClock clock;
    data::CSerialLink link;
    int opens = 0;
    link.devicePath = [&](int) {
        ++opens;
        return device.devicePath();
    };
    const auto send = [&] {
        return link.SendObservation(KnownObservation(), 0, 1, kMarch5At1407, clock.nowMs());
    };

    ASSERT_TRUE(device.stopReading());
    EXPECT_FALSE(send());
    EXPECT_TRUE(link.stalled());
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(link.TakeStallNotice());
    EXPECT_FALSE(link.TakeStallNotice()) << "told once";
    EXPECT_EQ(opens, 1);

    clock.advanceMs(data::CSerialLink::kStalledRetryMs - 1); // left alone meanwhile
    EXPECT_FALSE(send());
    EXPECT_EQ(opens, 1);

    clock.advanceMs(1); // tried again: still stalled, and not told again
    EXPECT_FALSE(send());
    EXPECT_EQ(opens, 2);
    EXPECT_FALSE(link.TakeStallNotice());

    ASSERT_TRUE(device.resumeReading());
    clock.advanceMs(data::CSerialLink::kStalledRetryMs);
    EXPECT_TRUE(send());
    EXPECT_FALSE(link.stalled());
    // Only whole records: what a stalled line held was dropped.
    EXPECT_EQ(device.readAvailable(), kKnownRecord);

    // Stalling again after a good record is news again.
    ASSERT_TRUE(device.stopReading());
    EXPECT_FALSE(send());
    EXPECT_TRUE(link.TakeStallNotice());
}

} // namespace
