// One application object per test binary: starting Qt (and the web engine) costs seconds.
#include "platform/qt/QtApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Without a display the tests draw offscreen; a run under Xvfb sets the platform itself.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    auto app = platform::qt::startApplication(argc, argv);
    return RUN_ALL_TESTS();
}
