#include "data/ForecastIcons.h"
#include "platform/Paths.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/transport/TransportFixture.h"

#include <gtest/gtest.h>

namespace transport_test {
namespace {

using data::ForecastIconPath;
using data::ForecastIconUrl;

TEST(ForecastIconPath, CodesUpTo156HaveNoFile) {
    testing_support::IsolatedDesktop desktop;
    EXPECT_EQ(ForecastIconPath(156), "");
    EXPECT_EQ(ForecastIconPath(0), "");
    EXPECT_EQ(ForecastIconPath(-3), "");
}

TEST(ForecastIconPath, LaterCodesLiveInTheDataFolderWhichIsCreated) {
    testing_support::IsolatedDesktop desktop;
    const std::string folder = desktop.dataHome() + "/Nimbolt";
    ASSERT_FALSE(platform::FileExists(folder));

    EXPECT_EQ(ForecastIconPath(157), folder + "/Cond157.bmp");
    EXPECT_TRUE(platform::FileExists(folder));
    EXPECT_EQ(ForecastIconPath(1234), folder + "/Cond1234.bmp");
}

TEST(ForecastIconPath, UnusableDataFolderFallsBackToTheCurrentFolder) {
    testing_support::IsolatedDesktop desktop;
    const std::string blocker = desktop.root().file("not-a-folder");
    testing_support::WriteFile(blocker, "x");
    ScopedEnv dataHome("XDG_DATA_HOME", blocker);

    EXPECT_EQ(ForecastIconPath(200), "./Cond200.bmp");
}

TEST(ForecastIconUrl, NamesTheIconUnderTheForecastIconPath) {
    EXPECT_EQ(ForecastIconUrl(7, "http://127.0.0.1:8470"),
              "http://127.0.0.1:8470/ForecastIsapi/ForecastIcons/Cond007.bmp");
    EXPECT_EQ(ForecastIconUrl(157, "http://img.example/"),
              "http://img.example/ForecastIsapi/ForecastIcons/Cond157.bmp");
}

} // namespace
} // namespace transport_test
