#pragma once

#include "app/CommandLine.h"
#include "app/Profile.h"
#include "platform/EventLoop.h"
#include "platform/Registry.h"

#include <memory>
#include <string>
#include <vector>

namespace vederiv {
class ReferenceService;
}

namespace app {

// The application object: prepares the settings store, hands a second start's command line
// to the running copy, reads the install-time files and runs the main window.
class CAltoviewApp {
public:
    struct Options {
        std::vector<std::string> args; // after the program name
        std::string programPath;       // full path of the program file
        std::string instanceFolder;    // empty: the default beside the user's runtime files
    };

    CAltoviewApp(platform::EventLoop& loop, Options options);
    ~CAltoviewApp();

    // Runs the whole program; returns the process's exit code.
    int InitInstance();

    Profile& profile() { return *profile_; }
    bool classRegistered() const { return classRegistered_; }

private:
    static constexpr int kEmbeddedServicePort = 8470;

    bool openStore();
    void forgetDirectoryOfEarlierService(const std::string& baseUrl);
    void writeLocationSwitch(const StartCommand& command);

    platform::EventLoop& loop_;
    Options options_;
    std::unique_ptr<platform::Registry> registry_;
    std::unique_ptr<Profile> profile_;
    bool classRegistered_ = false;
    std::unique_ptr<vederiv::ReferenceService> embeddedService_; // when no hosts are configured
};

} // namespace app
