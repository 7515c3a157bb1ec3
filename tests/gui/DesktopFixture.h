#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/qt/QtDesktop.h"

#include <gtest/gtest.h>

#include <memory>

namespace gui_test {

// The real Qt desktop on the real clock, with the program's loop waiting inside Qt.
class DesktopFixture : public testing::Test {
protected:
    DesktopFixture() {
        static int argc = 0;
        desktop = platform::qt::createQtDesktop(argc, nullptr, loop);
    }

    platform::SystemClock clock;
    platform::EventLoop loop{clock};
    std::unique_ptr<platform::Desktop> desktop;
};

} // namespace gui_test
