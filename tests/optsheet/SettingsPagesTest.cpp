#include "optsheet/SettingsPages.h"
#include "platform/WindowsVersion.h"
#include "settings/MainWindowSettings.h"
#include "tests/optsheet/SheetStore.h"

namespace {

using namespace optsheet;

class SettingsPagesTest : public optsheet_test::SheetStore {};

TEST_F(SettingsPagesTest, GeneralLoadsDefaultsWritesAtOkAndTheColourAtOnce) {
    GeneralPage page(store);
    page.load();
    EXPECT_EQ(page.values.visualToolTip, 1);
    EXPECT_EQ(page.values.units, 0);
    EXPECT_EQ(page.taskbarIndex(), 0);
    EXPECT_EQ(page.trayColor(), 0xFFFFFF); // white, as the tray shows it on this desktop

    page.chooseTrayColor(0x0000FF); // kept even when the sheet is cancelled: nothing else saved
    EXPECT_EQ(profile.GetProfileInt("Setup", "TrayColor", 0), 0x0000FF);
    EXPECT_FALSE(stored("Setup", "UNIT"));

    page.values = {0, 1, 2};
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "VisualToolTip", -1), 0);
    EXPECT_EQ(profile.GetProfileInt("Setup", "UNIT", -1), 1);
    EXPECT_EQ(profile.GetProfileInt("Options", "TaskbarOption", -1), 2);

    profile.WriteProfileInt("Options", "TaskbarOption", 7);
    page.load();
    EXPECT_EQ(page.taskbarIndex(), -1);
}

TEST_F(SettingsPagesTest, ForecastSilenceControlsFollowTheBoxes) {
    struct Case {
        int iconNotify, silenceTime, allDayOff;
        bool silenceBox, allDayBox, times;
    };
    const Case cases[] = {
        {0, 1, 0, false, false, false},
        {1, 0, 0, true, false, false},
        {1, 1, 0, true, true, true},
        {1, 1, 1, true, true, false},
    };
    for (const auto& c : cases) {
        ForecastValues v;
        v.iconNotify = c.iconNotify;
        v.silenceTime = c.silenceTime;
        v.allDayOff = c.allDayOff;
        const ForecastEnabled e = ForecastEnableRules(v);
        EXPECT_EQ(e.silenceBox, c.silenceBox);
        EXPECT_EQ(e.allDayBox, c.allDayBox);
        EXPECT_EQ(e.times, c.times);
    }
}

TEST_F(SettingsPagesTest, ForecastTimesGoBackUnchangedOrAsDefaultsWhenNoControlCanHoldThem) {
    profile.WriteProfileInt("Options", "FcstIconNotify", 0);
    profile.WriteProfileInt("Options", "FcstOffStartTimeH", 5);
    profile.WriteProfileInt("Options", "FcstOffStartTimeM", 30);
    profile.WriteProfileInt("Options", "FcstOffEndTimeH", 31); // no such hour
    ForecastPage page(store);
    page.load();
    EXPECT_FALSE(page.enabled().times);
    EXPECT_EQ(page.values.start, (ClockTime{5, 30, 0}));
    EXPECT_EQ(page.values.end, (ClockTime{7, 59, 0}));
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "FcstOffStartTimeH", -1), 5);
    EXPECT_EQ(profile.GetProfileInt("Options", "FcstOffStartTimeM", -1), 30);
    EXPECT_EQ(profile.GetProfileInt("Options", "FcstOffEndTimeH", -1), 7);
    EXPECT_EQ(profile.GetProfileInt("Options", "FcstIconNotify", -1), 0);
    EXPECT_EQ(profile.GetProfileInt("Options", "FcstToolTip", -1), 1);
}

TEST_F(SettingsPagesTest, ConnectionProxyTextsAreEncodedAndThePortIsANumber) {
    ConnectionPage page(store);
    page.load();
    EXPECT_EQ(page.values.portText, "80");
    EXPECT_FALSE(page.enabled().proxyFields);
    page.values.checkProxy = 1;
    page.values.proxyAddress = "gate.example";
    page.values.proxyUserName = "ann";
    page.values.proxyPassword = "s3cret";
    page.values.portText = "3128x";
    EXPECT_TRUE(page.enabled().proxyFields);
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "ProxyPort", -1), 3128);
    EXPECT_NE(profile.GetProfileString("Options", "ProxyPassword"), "s3cret");
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "ProxyPassword"), "s3cret");
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "ProxyAddress"), "gate.example");

    ConnectionPage again(store);
    again.load();
    EXPECT_EQ(again.values.proxyUserName, "ann");
    EXPECT_EQ(again.values.portText, "3128");
}

TEST_F(SettingsPagesTest, AutoDetectOffUnchecksAndOkStoresPortZero) {
    ConnectionPage page(store);
    page.load();
    page.values = {1, 1, 0, 0, 1, "kept", 80, "ann", "pw", "8080", ""};
    page.autoDetect({false, ""});
    EXPECT_EQ(page.values.checkProxy, 0);
    EXPECT_EQ(page.values.proxyAddress, "kept");
    EXPECT_EQ(page.values.portText, "0");
    EXPECT_EQ(page.values.proxyUserName, "");
    EXPECT_EQ(page.values.proxyPassword, "");
    EXPECT_FALSE(stored("Options", "ProxyPort")); // nothing before OK
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "ProxyPort", -1), 0);

    page.autoDetect({true, "http=gate:8080;ftp=gate:21"});
    EXPECT_EQ(page.values.checkProxy, 1);
    EXPECT_EQ(page.values.proxyAddress, "gate");
    EXPECT_EQ(page.values.portText, "8080");
}

TEST_F(SettingsPagesTest, TurningOffStartUpAsksFirst) {
    struct Case {
        int before;
        bool checked;
        bool asked;
        std::optional<bool> answer;
        int after;
    };
    const Case cases[] = {
        {1, false, true, false, 1}, // No: checked again
        {1, false, true, true, 0},
        {0, true, false, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        ConnectionPage page(store);
        page.values.autoStart = c.before;
        EXPECT_EQ(page.startupClickNeedsQuestion(c.checked), c.asked);
        if (c.answer)
            page.answerStartupQuestion(*c.answer);
        EXPECT_EQ(page.values.autoStart, c.after);
    }
    EXPECT_FALSE(stored("Options", "AutoStart"));
}

TEST_F(SettingsPagesTest, SerialPortOutsideTheListIsStoredAsNone) {
    profile.WriteProfileInt("Options", "SerialPort", 5);
    ConnectionPage page(store);
    page.load();
    EXPECT_EQ(page.serialIndex(), -1);
    page.values.serialPort = page.serialIndex(); // what the list holds
    page.save();
    EXPECT_EQ(profile.GetProfileInt("Options", "SerialPort", 0), -1);
}

// The serial list: the numbered ports, then the devices of this machine by path. A device is
// stored by its path under a key of its own, so "SerialPort" keeps what it meant; a stored device
// that is unplugged now stays chosen.
TEST_F(SettingsPagesTest, SerialDevicesAreOfferedAndStoredByPath) {
    const std::string adapter = "/dev/serial/by-id/usb-Maker_Display_A1-if00-port0";
    const std::vector<std::string> found = {"/dev/ttyS0", adapter};
    const struct {
        const char* name;
        int storedPort;
        const char* storedDevice;
        std::vector<std::string> labels; // after "COM 1".."COM 3"
        int selected;
        int chosen; // the entry the user picks then
        int port;   // what OK stores
        const char* device;
    } cases[] = {
        {"a numbered port stays", 1, "", {"/dev/ttyS0", adapter}, 1, 1, 1, ""},
        {"a device is picked", 2, "", {"/dev/ttyS0", adapter}, 2, 4, 2, adapter.c_str()},
        {"a stored device", 0, adapter.c_str(), {"/dev/ttyS0", adapter}, 4, 4, 0, adapter.c_str()},
        {"back to a numbered port", 0, adapter.c_str(), {"/dev/ttyS0", adapter}, 4, 2, 2, ""},
        {"an unplugged device stays",
         0,
         "/dev/ttyACM3",
         {"/dev/ttyS0", adapter, "/dev/ttyACM3 (not connected)"},
         5,
         5,
         0,
         "/dev/ttyACM3"},
        {"nothing chosen", 7, "", {"/dev/ttyS0", adapter}, -1, -1, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.WriteProfileInt("Options", "SerialPort", c.storedPort);
        profile.WriteProfileString("Options", "SerialDevice", c.storedDevice);
        ConnectionPage page(store);
        page.setSerialDevices(found);
        page.load();
        std::vector<std::string> labels;
        for (const SerialChoice& choice : page.serialChoices())
            labels.push_back(choice.label);
        std::vector<std::string> expected = {"COM 1", "COM 2", "COM 3"};
        expected.insert(expected.end(), c.labels.begin(), c.labels.end());
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(page.serialIndex(), c.selected);
        page.chooseSerial(c.chosen);
        page.save();
        EXPECT_EQ(profile.GetProfileInt("Options", "SerialPort", -9), c.port);
        EXPECT_EQ(profile.GetProfileString("Options", "SerialDevice", "-"), c.device);
    }
}

TEST_F(SettingsPagesTest, OverlongProxyTextsAreRefused) {
    ConnectionPage page(store);
    page.values.proxyAddress = std::string(100, 'a');
    page.values.proxyPassword = std::string(100, 'p');
    std::string accented;
    for (int i = 0; i < 50; ++i)
        accented += "\xC3\xA9";
    page.values.proxyUserName = std::string(50, 'u') + accented; // 100 characters, 150 bytes
    EXPECT_EQ(page.validate(), std::nullopt);
    page.values.proxyUserName = std::string(100, 'u') + "\xC3\xA9"; // 101 characters
    EXPECT_EQ(page.validate(), "Enter no more than 100 characters.");
}

// The chooser opens on the colour the tray draws with, whatever the system's default is.
TEST_F(SettingsPagesTest, TheColourChooserStartsFromTheTraysColour) {
    const platform::SystemVersion saved = platform::CurrentSystemVersion();
    for (const platform::SystemVersion version :
         {platform::SystemVersion{5, 1}, {6, 0}, {6, 1}, {10, 0}}) {
        SCOPED_TRACE(std::to_string(version.major) + "." + std::to_string(version.minor));
        platform::CurrentSystemVersion() = version;
        settings::MainWindowSettings tray;
        settings::MainWindowKeys().Load(profile, tray);
        EXPECT_EQ(GeneralPage(store).trayColor(), tray.trayColor);
    }
    profile.WriteProfileInt("Setup", "TrayColor", 0x00A5FF);
    settings::MainWindowSettings tray;
    settings::MainWindowKeys().Load(profile, tray);
    EXPECT_EQ(tray.trayColor, 0x00A5FF);
    EXPECT_EQ(GeneralPage(store).trayColor(), 0x00A5FF);
    platform::CurrentSystemVersion() = saved;
}
} // namespace
