#pragma once

#include "app/CommandLine.h"
#include "app/StoreNotice.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "settings/Profile.h"
#include "ui/DialogLauncher.h"

#include "platform/Registry.h"
#include <chrono>
#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vederiv {
class ReferenceService;
}
namespace platform {
class SingleInstance;
}
namespace ui {
class CAltoviewDlg;
}

namespace app {

class ProgramTermination;

// The application object: prepares the settings store, hands a second start's command line
// to the running copy, reads the install-time files and runs the main window.
class CAltoviewApp {
public:
    struct Options {
        std::vector<std::string> args; // after the program name
        std::string programPath;       // full path of the program file
        std::string instanceFolder;    // empty: the default beside the user's runtime files
        // Makes the desktop once this copy knows it runs (a hand-over needs none).
        std::function<std::unique_ptr<platform::Desktop>()> makeDesktop;
        ui::DialogLauncher* dialogs = nullptr;
        // How long after a termination signal a program that has not ended is ended at once;
        // zero: never.
        std::chrono::milliseconds forceEndAfter{0};
    };

    CAltoviewApp(platform::EventLoop& loop, Options options);
    ~CAltoviewApp();

    // Runs the whole program; returns the process's exit code.
    int InitInstance();

    settings::Profile& profile() { return *profile_; }
    bool classRegistered() const { return classRegistered_; }

private:
    // How long a start waits for a copy that is ending (its exit sequence takes a few seconds).
    static constexpr int kWaitForEndingCopyMs = 10000;
    static constexpr std::chrono::milliseconds kEndingCopyPollMs{50};
    static constexpr int kStoreWaitMs = 250; // longest wait of a write for another process

    bool openStore();
    bool writeLocationSwitch(const StartCommand& command); // false when it was not stored
    std::optional<int> handOverToRunningCopy(platform::SingleInstance& instance,
                                             const StartCommand& command, bool locationStored);
    void runDialog(ui::CAltoviewDlg& dialog, platform::SingleInstance& instance);

    platform::EventLoop& loop_;
    Options options_;
    std::unique_ptr<platform::Registry> registry_;
    std::unique_ptr<settings::Profile> profile_;
    std::unique_ptr<StoreNotice> storeNotice_;
    bool classRegistered_ = false;
    std::unique_ptr<vederiv::ReferenceService> embeddedService_; // when no hosts are configured
    std::unique_ptr<platform::Desktop> desktop_;
    // Last, so that it goes first: it closes the boxes of the desktop above.
    std::unique_ptr<ProgramTermination> termination_;
};

} // namespace app
