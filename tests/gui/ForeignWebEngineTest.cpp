#include "DesktopFixture.h"

#include "platform/qt/WebPaneLoader.h"

#include <QLibrary>

namespace {

// Another library of the program loads the web engine before any pane was shown: the desktop
// sets the engine up on the spot instead of letting the first page crash the program.
TEST(ForeignWebEngineTest, ALateLoadedLibraryCanShowAPageBeforeAnyPane) {
    platform::SystemClock clock;
    platform::EventLoop loop(clock);
    int argc = 0;
    auto desktop = platform::qt::createQtDesktop(argc, nullptr, loop);
    ASSERT_FALSE(platform::qt::webPanesLoaded());

    QLibrary module(NIMBOLT_FOREIGN_VIEW_MODULE);
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    using Entry = bool (*)(const char*);
    auto loads = reinterpret_cast<Entry>(module.resolve("foreign_view_loads"));
    ASSERT_TRUE(loads);
    EXPECT_TRUE(loads("data:text/html,<title>kit</title><p>page box</p>"));
}

} // namespace
