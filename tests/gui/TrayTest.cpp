#include "DesktopFixture.h"

#include "platform/MemoryCanvas.h"

#include <QGuiApplication>

#include <cstdlib>
#include <string>

namespace {

using namespace platform;

// The run tells what the desktop offers: offscreen has no tray; under Xvfb a tray program runs.
TEST(TrayTest, ReportsWhetherTheDesktopHasATray) {
    std::string expected =
        std::getenv("NIMBOLT_EXPECT_TRAY") ? std::getenv("NIMBOLT_EXPECT_TRAY") : "";
    if (expected.empty() && QGuiApplication::platformName() == "offscreen")
        expected = "0";
    if (expected.empty())
        GTEST_SKIP() << "the run does not say whether a tray exists";
    SystemClock clock;
    EventLoop loop(clock);
    int argc = 0;
    auto desktop = qt::createQtDesktop(argc, nullptr, loop);
    auto tray = desktop->createTray();
    EXPECT_EQ(tray->available(), expected == "1");

    // Showing, tips and balloons work either way; without a tray nothing appears.
    MemoryCanvas icon(32, 32, rgb(150, 150, 150));
    tray->setIcon(icon, nullptr);
    tray->setTip("Live Nimbolt");
    tray->show();
    tray->showBalloon("Nimbolt Tip", "Nimbolt is now minimized.", 15);
    tray->hide();
    EXPECT_FALSE(tray->isShown());
}

} // namespace
