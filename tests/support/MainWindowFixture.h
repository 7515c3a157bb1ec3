#pragma once

#include "data/ServerHosts.h"
#include "platform/Registry.h"
#include "settings/ProcessValues.h"
#include "settings/Profile.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/AltoviewDlg.h"
#include "ui/DialogLauncher.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The main window on virtual time, its desktop faked, its settings in a private store and its
// servers a real reference service: what the window tests and the live-data tests share.
class MainWindowFixture : public StoreAndServiceFixture {
protected:
    void SetUp() override {
        settings::ResetProcessValues();
        settings::Process().programDir = "/opt/nimbolt";
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
    }
    void TearDown() override {
        window.reset();
        server.stop();
        env.runUntilIdle();
        settings::ResetProcessValues();
    }
    // Starts the window the way the program does, with this start mode and these dialogs.
    void startWindow(int startMode, ui::DialogLauncher& dialogs) {
        settings::Process().startMode = startMode;
        window = std::make_unique<ui::CAltoviewDlg>(env.loop, profile, desktop, &dialogs);
        ASSERT_TRUE(window->Create());
    }

    fakes::FakeDesktop desktop;
    std::unique_ptr<ui::CAltoviewDlg> window;
};

} // namespace testing_support
