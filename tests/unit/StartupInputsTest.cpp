#include "app/CommandLine.h"
#include "app/StartupFiles.h"
#include "platform/Paths.h"
#include "platform/WindowsVersion.h"
#include "settings/MainWindowSettings.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

struct DownloadCase {
    const char* name;
    std::optional<std::string> content;
    int downloadId;
    std::string promoCode;
    int allUsers;
};

class DownloadFileTest : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(DownloadFileTest, Reads) {
    TempDir dir;
    const auto& c = GetParam();
    if (c.content)
        WriteFile(dir.file("download.txt"), *c.content);
    const auto info = app::ReadDownloadInfo(dir.file("download.txt"));
    EXPECT_EQ(info.downloadId, c.downloadId);
    EXPECT_EQ(info.promoCode, c.promoCode);
    EXPECT_EQ(info.allUsersInstall, c.allUsers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFileTest,
    ::testing::Values(DownloadCase{"missing", std::nullopt, 0, "", 0},
                      DownloadCase{"onlyANumber", "4711", 4711, "", 0},
                      DownloadCase{"allFive", "4711\nSPRING\n3 9 1\n", 4711, "SPRING", 1},
                      // A longer code keeps its first 9 characters; the numbers after it count.
                      DownloadCase{"promoTooLong", "12\nABCDEFGHIJK\n0 0 1\n", 12, "ABCDEFGHI", 1},
                      DownloadCase{"crLf", "4711\r\nSPRING\r\n3 9 1\r\n", 4711, "SPRING", 1},
                      DownloadCase{"crLfNineAndMore", "7\r\nABCDEFGHI\r\n0 0 1", 7, "ABCDEFGHI", 1},
                      DownloadCase{"shortTail", "12\nX\n5\n", 12, "X", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    std::vector<std::string> args;
    uint32_t message;
    int startMode;
};

TEST(CommandLineTest, SwitchesAndStartMode) {
    const SwitchCase cases[] = {
        {{}, 0, 1},
        {{"SP"}, app::kMsgOpenPreferences, 1},
        {{"sp"}, app::kMsgOpenPreferences, 1},
        {{"/sp"}, app::kMsgOpenPreferences, 1},
        {{"-Sp"}, app::kMsgOpenPreferences, 1},
        {{"CL"}, app::kMsgOpenLocationDialog, 1},
        {{"cl"}, 0, 1}, // only the exact spelling
        {{"-EXIT"}, app::kMsgExitProgram, 1},
        {{"exit"}, 0, 1},
        {{"ZS", "12345"}, app::kMsgLocationChange, 1},
        {{"1"}, 0, 0},
        {{"2"}, 0, 2},
        {{"-x", "2"}, 0, 2}, // the first argument without - or / is the file name
        {{"3"}, 0, 1},
    };
    for (const auto& c : cases) {
        const auto command = app::ParseCommandLine(c.args);
        EXPECT_EQ(command.message, c.message) << ::testing::PrintToString(c.args);
        EXPECT_EQ(command.startMode, c.startMode) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, LocationSwitchCarriesZipAndStation) {
    auto full = app::ParseCommandLine({"ZS", "12345", "KXYZ"});
    EXPECT_TRUE(full.writesLocation);
    EXPECT_EQ(full.zipCode, "12345");
    EXPECT_EQ(full.stationId, "KXYZ");
    auto zipOnly = app::ParseCommandLine({"/ZS", "12345"});
    EXPECT_EQ(zipOnly.zipCode, "12345");
    EXPECT_EQ(zipOnly.stationId, ""); // the station is cleared
    auto bare = app::ParseCommandLine({"ZS"});
    EXPECT_FALSE(bare.zipCode.has_value());
}

TEST(CommandLineTest, HelpAndVersionAreSeenAnywhere) {
    struct Case {
        std::vector<std::string> args;
        bool help, version;
    };
    const Case cases[] = {
        {{"--help"}, true, false},    {{"-h"}, true, false},  {{"SP", "--help"}, true, false},
        {{"--version"}, false, true}, {{"/h"}, false, false}, {{"-help"}, false, false},
        {{"h"}, false, false},
    };
    for (const auto& c : cases) {
        const auto command = app::ParseCommandLine(c.args);
        EXPECT_EQ(command.showHelp, c.help) << ::testing::PrintToString(c.args);
        EXPECT_EQ(command.showVersion, c.version) << ::testing::PrintToString(c.args);
    }
}

// What the running copy takes from a connection: exactly what a second start sends.
TEST(CommandLineTest, RunningCopyTakesOnlyWhatASecondStartSends) {
    using platform::HandOverMessage;
    // Everything a start can send is taken, in its order.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"SP"}, {"CL"}, {"EXIT"}, {"ZS", "12345"}, {"2"}}) {
        const auto messages = app::HandOverMessages(app::ParseCommandLine(args));
        for (size_t i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(app::IsHandOverStep(static_cast<int>(i), messages[i]))
                << ::testing::PrintToString(args) << " " << i;
    }
    struct Refused {
        int position;
        HandOverMessage message;
    };
    const Refused refused[] = {
        {0, {32910, 0, 1}},  // a message whose parameter the window reads as a pointer
        {0, {32929, 0, 0}},  // a switch without the full display first
        {0, {273, 8012, 1}}, // parameters other than 0
        {0, {273, 8005, 0}}, // another command
        {1, {273, 8012, 0}}, // the full display twice
        {1, {32929, 1, 0}},  // a switch with parameters
        {1, {32930, 0, 5}},   {1, {32916, 0, 4096}}, // a message no start sends
        {2, {32929, 0, 0}},                          // more than one switch
        {-1, {273, 8012, 0}},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(app::IsHandOverStep(r.position, r.message))
            << r.position << ": " << platform::FormatHandOver(r.message);
}

class MainWindowSettingsTest : public testing_support::StoreFixture {
protected:
    void TearDown() override { platform::CurrentSystemVersion() = {}; }
};

TEST_F(MainWindowSettingsTest, TaskbarOptionDefaultsByVersionAndIsStored) {
    for (auto [major, minor, expected] : {std::tuple{6, 1, 0}, {5, 1, 2}, {6, 2, 0}}) {
        registry.deleteValue(platform::Hive::CurrentUser, "Software\\Orvex\\Vederiv\\Options",
                             "TaskbarOption");
        platform::CurrentSystemVersion() = {major, minor};
        const auto s = settings::LoadMainWindowSettings(profile);
        EXPECT_EQ(s.taskbarOption, expected);
        settings::ApplyMainWindowSettings(profile, s, "", false);
        EXPECT_EQ(profile.GetProfileInt("Options", "TaskbarOption", -1), expected);
    }
}

TEST_F(MainWindowSettingsTest, RequestValuesAreReadAsTheRequestsSendThem) {
    profile.WriteProfileInt("Setup", "UNIT", 1);
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    profile.WriteProfileStringEncoded("CurrentStation", "StationID", "KNYC-VERY-LONG-STATION-ID");
    profile.WriteProfileStringEncoded("Reg", "LVL", "3");
    const auto s = settings::LoadMainWindowSettings(profile);
    EXPECT_EQ(s.stationCityState, "Orvex Headquarters");
    EXPECT_EQ(s.trayColor, 0xFFFFFF);
    EXPECT_EQ(s.units, 1);
    EXPECT_EQ(s.zipCode, "10001");
    EXPECT_EQ(s.stationId, "KNYC-VERY-LONG-STAT"); // 19 characters
    EXPECT_EQ(s.levelNumber, 3);
}

TEST_F(MainWindowSettingsTest, OlderVersionMarksTheUpgrade) {
    for (auto [stored, upgraded] : {std::pair{"0", 0}, {"6.07", 0}, {"6.05", 1}, {"5.1", 1}}) {
        profile.WriteProfileStringEncoded("Options", "OldVersion", stored);
        const auto s = settings::LoadMainWindowSettings(profile);
        EXPECT_EQ(s.upgradedFromOlder, upgraded) << stored;
        settings::ApplyMainWindowSettings(profile, s, "", false);
    }
    EXPECT_EQ(profile.GetProfileStringDecoded("Reg", "UA5"),
              std::to_string(env.clock.wallSeconds()));
}

// Loading only reads: the writes that follow from it (the autostart entry, the upgrade's time,
// the taskbar option) are the window's to make, once it applies what it loaded.
TEST_F(MainWindowSettingsTest, LoadingWritesNothing) {
    profile.WriteProfileStringEncoded("Options", "OldVersion", "5.1"); // an upgrade
    profile.WriteProfileInt("Reg", "Dec", 1);
    profile.WriteProfileStringEncoded("Reg", "WXID", "not digits"); // an encoding to put right
    const std::string root = "Software\\Orvex\\Vederiv\\";
    const auto storedValues = [&] {
        std::vector<std::string> all;
        for (const char* section : {"Options", "Setup", "Reg", "Local", "CurrentStation"})
            for (const auto& [name, value] :
                 registry.listValues(platform::Hive::CurrentUser, root + section))
                all.push_back(std::string(section) + "/" + name + "=" + value.data);
        return all;
    };
    const auto before = storedValues();
    const std::string autostart = platform::ConfigHome() + "/autostart";

    const auto s = settings::LoadMainWindowSettings(profile);
    EXPECT_EQ(storedValues(), before);
    EXPECT_FALSE(std::filesystem::exists(autostart));

    settings::ApplyMainWindowSettings(profile, s, "", false);
    EXPECT_NE(storedValues(), before);
    EXPECT_TRUE(std::filesystem::exists(autostart));
}

} // namespace
