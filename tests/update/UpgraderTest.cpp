// The version check, the offer's chances and the upgrader that starts a verified installer.
#include "update/Upgrader.h"
#include "server/update/UpdateFeed.h"
#include "tests/update/UpdateFixture.h"
#include "update/OldInstallCleanup.h"
#include "update/StartProgram.h"
#include "update/UpdateList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <sstream>

namespace {

using update::CUpgrader;
using update::VersionCheck;

class UpgraderTest : public ::testing::Test, public update_testing::UpdateFixture {};

TEST_F(UpgraderTest, VersionCheckComparesTextAndRecordsManualOffers) {
    const std::string address(30, 'a');
    struct Case {
        const char* version;
        std::string address;
        int mode;
        VersionCheck expected;
    };
    const Case cases[] = {
        {"6.1", address, 0, VersionCheck::OfferRecorded},
        {"6.07", address, 0, VersionCheck::Nothing},
        {"6.065", address, 0, VersionCheck::Nothing},
        {"6.1", "abcde", 0, VersionCheck::Nothing},
        {"6.5", address, 1, VersionCheck::Automatic},
        {"10.0", address, 1, VersionCheck::Nothing}, // "1" sorts below "6"
    };
    for (const Case& c : cases) {
        update::UpgradeOfferWaiting() = false;
        EXPECT_EQ(update::CheckForNewVersion(profile, c.version, c.address, c.mode), c.expected)
            << c.version;
        EXPECT_EQ(update::UpgradeOfferWaiting(), c.expected == VersionCheck::OfferRecorded);
    }
    EXPECT_EQ(profile.GetProfileString("Design", "NewVersion", ""), "6.1");
    EXPECT_EQ(profile.GetProfileString("Design", "NewManuVersionURL", ""), address);
    EXPECT_EQ(update::UpgradeOfferAddress(profile, "77", "unused"),
              address + "RegID=77&CurVersion=6.07&NewVersion=6.1&_cy=400");
    // An offer stored without its page goes to the configured page, not to a bare query.
    profile.WriteProfileString("Design", "NewManuVersionURL", "");
    EXPECT_EQ(update::UpgradeOfferAddress(profile, "77", "https://base/Upgrade.aspx?"),
              "https://base/Upgrade.aspx?RegID=77&CurVersion=6.07&NewVersion=6.1&_cy=400");

    // Automatic mode with 6.5: newer than 6.07, yet not above 7.0, so the upgrader stays idle.
    CUpgrader upgrader(env.loop, owner.id, profile, {folder.path(), "1", {}, {}, {}});
    upgrader.Start("6.5", listUrl());
    EXPECT_EQ(upgrader.downloader(), nullptr);
    upgrader.Start("7.01", listUrl());
    EXPECT_NE(upgrader.downloader(), nullptr);
}

TEST_F(UpgraderTest, OfferChancesCountDownFromFive) {
    EXPECT_FALSE(update::TakeOfferChance(profile)); // nothing waits
    update::UpgradeOfferWaiting() = true;
    EXPECT_TRUE(update::TakeOfferChance(profile)); // default count 1: at once
    profile.WriteProfileInt("Design", "UpgradeCount", 5);
    for (int expected : {4, 3, 2, 1}) {
        EXPECT_FALSE(update::TakeOfferChance(profile));
        EXPECT_EQ(profile.GetProfileInt("Design", "UpgradeCount", 0), expected);
    }
    EXPECT_TRUE(update::TakeOfferChance(profile));
}

// Runs an automatic upgrade of `offered` against the service, whose list and files the case
// may replace (and whose store and folder it may fill first), until the upgrader asks for the
// exit or gives up.
struct UpgradeRun {
    int runs = 0; // how often the installer ran
    int exits = 0;
    int giveUps = 0;
    int notices = 0;
    size_t fileRequests = 0;
    std::vector<std::string> strayFiles; // files left in the folder that are not the genuine ones
};

using Arrange = std::function<void(update_testing::UpdateFixture&)>;

int MarkerLines(const std::string& path) {
    std::istringstream in(testing_support::ReadFile(path));
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        lines += line == std::string("ran ") + vederiv::kInstallerMarker;
    return lines;
}

UpgradeRun RunUpgrade(const Arrange& arrange,
                      const std::string& offered = vederiv::kOfferedVersion) {
    update_testing::UpdateFixture f;
    arrange(f);
    UpgradeRun run;
    CUpgrader upgrader(f.env.loop, f.owner.id, f.profile,
                       {f.folder.path(),
                        "1",
                        [&run](const std::string&) { ++run.notices; },
                        [](const std::string&) {},
                        {}});
    upgrader.Start(offered, f.listUrl());
    for (int tick = 0; tick < 20 && !f.owner.log.size(); ++tick)
        EXPECT_TRUE(f.env.fastForwardBy(60000));
    run.exits = static_cast<int>(f.owner.count(update::kMsgUpgradeExit));
    run.giveUps = static_cast<int>(f.owner.count(update::kMsgGiveUp));
    if (upgrader.installerPid() > 0) {
        int status = 0;
        EXPECT_EQ(::waitpid(upgrader.installerPid(), &status, 0), upgrader.installerPid());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // A second all-ready in the same process ends the program again, installs nothing.
        f.env.loop.post(upgrader.hwnd(), update::kMsgAllFilesReady, 1, 0);
        EXPECT_TRUE(f.env.runUntilIdle());
        EXPECT_EQ(f.owner.count(update::kMsgUpgradeExit), 2u);
    }
    run.runs = MarkerLines(f.folder.file(vederiv::kInstallerMarker));
    run.fileRequests = f.server.requestsTo("/Files/");
    for (const char* name : {vederiv::kPackageName, vederiv::kInstallerName}) {
        const std::string path = f.folder.file(name);
        if (std::filesystem::exists(path) &&
            testing_support::ReadFile(path) != vederiv::UpdateFileContents(name))
            run.strayFiles.push_back(name);
    }
    return run;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

void ServeList(testing_support::TestServer& server, const std::string& body) {
    EXPECT_TRUE(server.override({{"kind", "updates"}, {"body", body}}));
}

// The service's files listed for 7.1, valid for another hour by the service's clock.
std::string FreshList(testing_support::TestServer& s) {
    return update_testing::ListText(s.baseUrl(), vederiv::kOfferedVersion, s.now + 3600);
}

// The package with one byte changed and two more chosen so that its CRC-16 still matches:
// what the list's checksum alone cannot tell apart.
std::string ForgedPackage() {
    std::string bytes = vederiv::UpdateFileContents(vederiv::kPackageName);
    const uint16_t wanted = update::Crc16Arc(bytes);
    const size_t n = bytes.size();
    bytes[n - 4] = bytes[n - 4] == 'A' ? 'B' : 'A';
    const uint16_t prefix = update::Crc16Arc(std::string_view(bytes).substr(0, n - 3));
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char a : alphabet) {
        for (char b : alphabet) {
            for (char c : alphabet) {
                const char tail[3] = {a, b, c};
                if (update::Crc16Arc({tail, 3}, prefix) == wanted) {
                    bytes.replace(n - 3, 3, tail, 3);
                    return bytes;
                }
            }
        }
    }
    ADD_FAILURE() << "no forgery found";
    return bytes;
}

TEST(UpgraderSafetyTest, OnlyTheValidSignedListRunsItsInstallerOnce) {
    // The service's own list: signed for 7.1, fresh, every file verified.
    const UpgradeRun valid = RunUpgrade([](update_testing::UpdateFixture&) {});
    EXPECT_EQ(valid.runs, 1);
    EXPECT_EQ(valid.exits, 1);
    EXPECT_EQ(valid.notices, 0); // run mode 1: no notice
    EXPECT_EQ(valid.fileRequests, 2u);

    struct Case {
        const char* name;
        Arrange arrange;
        // A list that cannot be trusted is refused before any of its files is fetched.
        bool filesFetched = false;
        std::string offered = vederiv::kOfferedVersion;
    };
    const Case cases[] = {
        {"a flipped byte in a file",
         [](update_testing::UpdateFixture& f) {
             std::string bytes = vederiv::UpdateFileContents(vederiv::kInstallerName);
             bytes[12] ^= 1;
             // The installer is the second file: the package passes, the installer never does.
             EXPECT_TRUE(
                 f.server.override({{"kind", "file"},
                                    {"body", vederiv::UpdateFileContents(vederiv::kPackageName)},
                                    {"times", "1"}}));
             EXPECT_TRUE(f.server.override({{"kind", "file"}, {"body", bytes}}));
         },
         true},
        {"a file forged to keep its CRC-16, every time",
         [](update_testing::UpdateFixture& f) {
             EXPECT_TRUE(f.server.override({{"kind", "file"}, {"body", ForgedPackage()}}));
         },
         true},
        {"a flipped byte in the list",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server, Replace(vederiv::SignUpdateList(FreshList(f.server)),
                                         "installer-ran.txt", "installer-ran.txu"));
         }},
        {"a list signed by another key",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server,
                       vederiv::SignUpdateList(FreshList(f.server), std::string(32, '\x42')));
         }},
        {"no signature over plain HTTP",
         [](update_testing::UpdateFixture& f) { ServeList(f.server, FreshList(f.server)); }},
        {"a signed list that names no version nor expiry",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server, vederiv::SignUpdateList(
                                     update_testing::ListText(f.server.baseUrl(), "", 0)));
         }},
        {"the signed list of 7.1 replayed for an offer of 9.9",
         [](update_testing::UpdateFixture&) {}, false, "9.9"},
        {"an expired signed list",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server, vederiv::SignUpdateList(update_testing::ListText(
                                     f.server.baseUrl(), vederiv::kOfferedVersion, f.server.now)));
         }},
        {"an installer that is not a listed file",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server, vederiv::SignUpdateList(Replace(
                                     FreshList(f.server), "47|nimbolt-setup ", "47|/bin/sh ")));
         }},
        {"an installer name with ../",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server,
                       vederiv::SignUpdateList(Replace(FreshList(f.server), "47|nimbolt-setup ",
                                                       "47|../nimbolt-setup ")));
         }},
        {"a file name with ../",
         [](update_testing::UpdateFixture& f) {
             ServeList(f.server, vederiv::SignUpdateList(Replace(
                                     FreshList(f.server), "/Files/nimbolt-setup|", "/Files/..|")));
         }},
    };
    for (const Case& c : cases) {
        const UpgradeRun run = RunUpgrade(c.arrange, c.offered);
        EXPECT_EQ(run.runs, 0) << c.name;
        EXPECT_EQ(run.exits, 0) << c.name; // the program keeps running
        EXPECT_EQ(run.giveUps, 1) << c.name;
        EXPECT_EQ(run.fileRequests > 0, c.filesFetched) << c.name;
        EXPECT_TRUE(run.strayFiles.empty()) << c.name << ": " << run.strayFiles.front();
    }
}

// A file that fails its check goes and is fetched again, whether it came in this run or was
// left marked done by an earlier one: a forgery must not block the genuine update for good.
TEST(UpgraderSafetyTest, AForgedFileIsReplacedAndTheGenuineUpdateInstalls) {
    const Arrange forgedOnce = [](update_testing::UpdateFixture& f) {
        EXPECT_TRUE(
            f.server.override({{"kind", "file"}, {"body", ForgedPackage()}, {"times", "1"}}));
    };
    const Arrange forgedByAnEarlierRun = [](update_testing::UpdateFixture& f) {
        const std::string forged = ForgedPackage();
        testing_support::WriteFile(f.folder.file(vederiv::kPackageName), forged);
        f.profile.WriteProfileStringEncoded("Download", "FileUrl0",
                                            f.server.baseUrl() + "/Files/" + vederiv::kPackageName);
        f.profile.WriteProfileInt("Download", "FileSize0", static_cast<int>(forged.size()));
        f.profile.WriteProfileInt("Download", "FileFlag0", update::Crc16Arc(forged));
        f.profile.WriteProfileInt("Download", "File0Done", 1);
    };
    for (const Arrange& arrange : {forgedOnce, forgedByAnEarlierRun}) {
        const UpgradeRun run = RunUpgrade(arrange);
        EXPECT_EQ(run.runs, 1);
        EXPECT_EQ(run.exits, 1);
        EXPECT_EQ(run.giveUps, 0);
        EXPECT_TRUE(run.strayFiles.empty());
    }
}

TEST(UpgraderSafetyTest, RunModeZeroTellsTheUserFirst) {
    const UpgradeRun run = RunUpgrade([](update_testing::UpdateFixture& f) {
        ServeList(f.server,
                  vederiv::SignUpdateList(update_testing::ListText(
                      f.server.baseUrl(), vederiv::kOfferedVersion, f.server.now + 3600, "0")));
    });
    EXPECT_EQ(run.notices, 1);
    EXPECT_EQ(run.runs, 1);
}

// After an automatic install this program still runs as the old version: the installer did
// not take. The next run finds every file in place at once, yet does not run the installer by
// itself again (that would end the program at every start); a user who takes the offer does.
TEST_F(UpgraderTest, AnInstallerThatDidNotTakeRunsAgainOnlyWhenTheUserAsks) {
    struct Run {
        bool userAccepted;
        size_t exits, giveUps;
        int markerLines;
    };
    const Run runs[] = {
        {false, 1, 0, 1}, // the first run installs and ends the program
        {false, 0, 1, 1}, // the next start: all files there, nothing run, the program goes on
        {true, 1, 0, 2},  // the user takes the offer
    };
    for (const Run& r : runs) {
        update::InstallerStarted() = false; // a new process
        owner.log.clear();
        CUpgrader upgrader(env.loop, owner.id, profile, {folder.path(), "1", {}, {}, {}});
        upgrader.Start(vederiv::kOfferedVersion, listUrl(), r.userAccepted);
        for (int tick = 0; tick < 300 && owner.log.empty(); ++tick)
            ASSERT_TRUE(env.fastForwardBy(1000));
        EXPECT_EQ(owner.count(update::kMsgUpgradeExit), r.exits);
        EXPECT_EQ(owner.count(update::kMsgGiveUp), r.giveUps);
        if (upgrader.installerPid() > 0) {
            int status = 0;
            EXPECT_EQ(::waitpid(upgrader.installerPid(), &status, 0), upgrader.installerPid());
        }
        EXPECT_EQ(MarkerLines(folder.file(vederiv::kInstallerMarker)), r.markerLines);
    }
    EXPECT_EQ(server.requestsTo("/Files/"), 2u); // fetched once, kept since
}

TEST_F(UpgraderTest, OldInstallCleanUpRemovesTheOlderEditionsLeftovers) {
    const std::string program = folder.file("prog");
    const std::string temp = folder.file("tmp");
    for (const char* dir :
         {"prog", "MiniBolt", "MiniBolt/sub", "prog/Install", "prog/Local", "tmp", "tmp/deep"})
        ::mkdir(folder.file(dir).c_str(), 0700);
    const char* gone[] = {"MiniBolt/a.dll",       "MiniBolt/sub/b",   "prog/Install/setup.exe",
                          "prog/minibolt.ini",    "prog/WxBolt2.exe", "tmp/WxBolt9.exe",
                          "tmp/deep/MiniBolt.log"};
    const char* kept[] = {"prog/Vederiv", "prog/Local/page.html", "tmp/other.exe",
                          "prog/wxbolt.txt"};
    for (const char* name : gone)
        testing_support::WriteFile(folder.file(name), "x");
    for (const char* name : kept)
        testing_support::WriteFile(folder.file(name), "x");
    registry.setValue(platform::Hive::CurrentUser, "Software\\Orvex\\MiniBolt\\Sub", "v",
                      platform::RegValue::dword(1));
    profile.WriteProfileInt("Setup", "UNIT", 1);

    update::CleanUpOldInstall(program, temp, registry, ::time(nullptr) + 1);
    struct stat st {};
    for (const char* name : gone)
        EXPECT_NE(::lstat(folder.file(name).c_str(), &st), 0) << name;
    EXPECT_NE(::lstat(folder.file("MiniBolt").c_str(), &st), 0);
    EXPECT_NE(::lstat(folder.file("prog/Install").c_str(), &st), 0);
    for (const char* name : kept)
        EXPECT_EQ(::lstat(folder.file(name).c_str(), &st), 0) << name;
    EXPECT_FALSE(registry.keyExists(platform::Hive::CurrentUser, "Software\\Orvex\\MiniBolt"));
    EXPECT_EQ(profile.GetProfileInt("Setup", "UNIT", 0), 1);

    // Nothing left: a second run finds nothing and changes nothing.
    update::CleanUpOldInstall(program, temp, registry, ::time(nullptr) + 1);
    for (const char* name : kept)
        EXPECT_EQ(::lstat(folder.file(name).c_str(), &st), 0) << name;
}

} // namespace

namespace {

// The installer starts without a shell, in the download folder, with its own arguments and none
// of the program's open files.
TEST(StartProgramTest, ArgumentsStayLiteralAndOpenFilesStayBehind) {
    testing_support::TempDir folder;
    const std::string script = folder.file("probe");
    testing_support::WriteFile(script, "#!/bin/sh\n"
                                       "printf '%s\\n' \"$@\" > args.txt\n"
                                       "[ -e /proc/$$/fd/57 ] && echo open > fd.txt || "
                                       "echo closed > fd.txt\n");
    const int held = ::open(script.c_str(), O_RDONLY); // inheritable
    ASSERT_GE(held, 0);
    ASSERT_EQ(::dup2(held, 57), 57);
    std::string error;
    const int pid =
        update::StartProgramDirectly(script, "/q  a;touch${IFS}x $(id)", folder.path(), &error);
    ::close(57);
    ::close(held);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(testing_support::ReadFile(folder.file("args.txt")), "/q\na;touch${IFS}x\n$(id)\n");
    EXPECT_EQ(testing_support::ReadFile(folder.file("fd.txt")), "closed\n");
    struct stat st {};
    EXPECT_NE(::stat(folder.file("x").c_str(), &st), 0);
    EXPECT_EQ(update::StartProgramDirectly(folder.file("missing"), "", folder.path(), &error), 0);
    EXPECT_FALSE(error.empty());
}

} // namespace
