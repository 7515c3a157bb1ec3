// Files the program writes are never written through a link someone planted at their name, and
// a write that fails leaves the old file as it was.
#include "platform/SafeFile.h"
#include "data/BodySink.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/RegistryHelpers.h"
#include "tests/support/TaskEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::IsolatedDesktop;
using testing_support::ReadFile;
using testing_support::WriteFile;

class SafeFileTest : public ::testing::Test {
protected:
    IsolatedDesktop desktop;
    std::string dir = platform::DataHome() + "/files";
    std::string victim = platform::DataHome() + "/victim";

    void SetUp() override {
        ASSERT_TRUE(platform::MakeDirs(dir));
        WriteFile(victim, "precious");
    }
    bool isLink(const std::string& path) const {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
};

TEST_F(SafeFileTest, LinksAtTheNameOrAtTheOldTemporaryNameAreNotFollowed) {
    const std::string target = dir + "/entry";
    ASSERT_EQ(::symlink(victim.c_str(), (target + ".tmp").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    ASSERT_TRUE(platform::WriteFileSafely(target, "new text", 0600));
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(isLink(target));
    EXPECT_EQ(ReadFile(target), "new text");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SafeFileTest, AnUnfinishedWriteLeavesTheOldFileAndNoTemporary) {
    const std::string target = dir + "/icon.bmp";
    WriteFile(target, "old picture");
    {
        data::FileBody body(target);
        ASSERT_TRUE(body.take("new pic", 7)); // the exchange then fails: no finish()
    }
    EXPECT_EQ(ReadFile(target), "old picture");
    {
        data::FileBody body(target);
        ASSERT_TRUE(body.take("new picture", 11));
        ASSERT_TRUE(body.finish());
    }
    EXPECT_EQ(ReadFile(target), "new picture");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "a temporary was left behind";
}

TEST_F(SafeFileTest, AWriteIntoAMissingFolderFailsWithItsReason) {
    std::string error;
    EXPECT_FALSE(platform::WriteFileSafely(dir + "/none/entry", "x", 0644, &error));
    EXPECT_NE(error.find(dir + "/none/entry"), std::string::npos) << error;
}

TEST_F(SafeFileTest, TheAutostartEntryReplacesPlantedLinks) {
    platform::Registry registry{platform::Registry::defaultLocations()};
    const auto places = settings::AutoStartPlaces::fromEnvironment("/opt/nimbolt/Vederiv");
    ASSERT_TRUE(platform::MakeDirs(places.userAutostartDir));
    const std::string entry = places.userAutostartDir + "/Vederiv.desktop";
    ASSERT_EQ(::symlink(victim.c_str(), (entry + ".tmp").c_str()), 0);
    settings::SetAutoStart(registry, places, true, false);
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_NE(ReadFile(entry).find("Exec=\"/opt/nimbolt/Vederiv\" 1"), std::string::npos);
}

} // namespace
