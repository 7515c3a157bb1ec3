// Which program folders belong to the system's package manager.
#include "update/PackagedInstall.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(PackagedInstallTest, TheMarkerOrAFolderTheUserCannotWriteMakesAProgramPackaged) {
    testing_support::TempDir marked, plain, locked;
    testing_support::WriteFile(marked.file("packaged"), "deb\n");
    ::chmod(locked.path().c_str(), 0555);
    const struct {
        const char* what;
        std::string dir;
        bool packaged;
    } cases[] = {
        {"the package's marker", marked.path(), true},
        {"a build folder", plain.path(), false},
        {"no program folder known", "", false},
        {"a folder that is not there", plain.file("gone"), false},
        // The superuser may write anywhere: only the marker tells for it.
        {"a folder the user cannot write to", locked.path(), ::geteuid() != 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(update::IsPackagedInstall(c.dir), c.packaged) << c.what;
    ::chmod(locked.path().c_str(), 0755);
}

} // namespace
