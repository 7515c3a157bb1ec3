// The loader as the toolkit-free core uses it: this binary links no Qt.
#include "dlgkit/DialogKitLoader.h"
#include "dlgkit/KitDialogLauncher.h"
#include "tests/support/StoreFixture.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

class DialogKitLoaderTest : public testing_support::StoreFixture {};

TEST_F(DialogKitLoaderTest, FindsTheKitInTheProgramsLibraryFolder) {
    // Tests run from bin/, the kit is built into lib/.
    std::string error = "stale";
    const NimboltDialogKit* kit = dlgkit::loadDialogKit(error);
    ASSERT_TRUE(kit) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(kit->version, dlgkit::kDialogKitVersion);
    EXPECT_TRUE(kit->preferences && kit->location && kit->installWizard && kit->upgradePage);
    EXPECT_EQ(dlgkit::loadDialogKit(error), kit); // loaded once

    // Without a desktop application nothing is shown and nothing is written.
    EXPECT_FALSE(kit->location(&profile, ""));
    EXPECT_FALSE(kit->preferences(&profile, 0));
    EXPECT_FALSE(kit->upgradePage(&profile, "file:///nowhere.html"));
    EXPECT_EQ(profile.GetProfileString("Setup", "ZIPCode", "<none>"), "<none>");
}

TEST_F(DialogKitLoaderTest, AnExplicitLibraryIsTriedFirst) {
    setenv("NIMBOLT_DLGKIT_LIBRARY", "/opt/kit/libDlgkit.so", 1);
    const auto candidates = dlgkit::dialogKitCandidates();
    unsetenv("NIMBOLT_DLGKIT_LIBRARY");
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates.front(), "/opt/kit/libDlgkit.so");
    EXPECT_EQ(candidates.back(), "libDlgkit.so"); // the dynamic loader's own search comes last
}

TEST_F(DialogKitLoaderTest, ReportsWhyTheKitCannotBeLoaded) {
    TempDir dir;
    WriteFile(dir.file("libDlgkit.so"), "not a library");
    struct Case {
        std::vector<std::string> candidates;
        std::string expected;
    };
    const Case cases[] = {
        {{dir.file("none/libDlgkit.so"), "libNimboltNoSuchKit.so"},
         "libDlgkit.so not found (looked in " + dir.file("none/libDlgkit.so") +
             " and the library search path)"},
        {{dir.file("libDlgkit.so")}, "cannot load " + dir.file("libDlgkit.so") + ": "},
        {{FAKE_OPTSHEET_LIBRARY},
         std::string(FAKE_OPTSHEET_LIBRARY) + " has no entry point nimbolt_dialog_kit"},
        // A broken copy ahead of a missing one is what gets reported.
        {{dir.file("libDlgkit.so"), dir.file("none/libDlgkit.so")}, "cannot load "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(dlgkit::loadDialogKitFrom(c.candidates, error), nullptr);
        EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
    }
}

TEST_F(DialogKitLoaderTest, TheKitAndItsPageBoxStayLoadedWhenClosed) {
    // Unloading would tear down the toolkit and web engine under the program.
    std::vector<std::string> libraries{DLGKIT_LIBRARY};
#ifdef PAGEBOX_LIBRARY
    libraries.push_back(PAGEBOX_LIBRARY);
#endif
    for (const auto& path : libraries) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(handle) << dlerror();
        dlclose(handle);
        EXPECT_TRUE(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) << path << " was unloaded";
    }
}

TEST_F(DialogKitLoaderTest, TheLauncherReportsAMissingKitOnce) {
    std::vector<std::string> reports;
    bool profileGiven = false;
    dlgkit::KitDialogLauncher launcher(
        [&]() -> settings::Profile* { return profileGiven ? &profile : nullptr; },
        [&](const std::string& why) { reports.push_back(why); }, {"libNimboltNoSuchKit.so"});

    // No store yet: nothing is tried.
    EXPECT_FALSE(launcher.Preferences(0));
    EXPECT_TRUE(reports.empty());

    profileGiven = true;
    EXPECT_FALSE(launcher.Locations(""));
    EXPECT_FALSE(launcher.UpgradeOffer("file:///nowhere.html"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "libDlgkit.so not found (looked in the library search path)");
}

} // namespace
