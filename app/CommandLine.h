#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Messages a second start hands to the running copy.
constexpr uint32_t kMsgLocationChange = 32877;     // "ZS"
constexpr uint32_t kMsgOpenLocationDialog = 32928; // "CL"
constexpr uint32_t kMsgOpenPreferences = 32929;    // "SP"
constexpr uint32_t kMsgExitProgram = 32930;        // "EXIT"
constexpr uint32_t kCmdShowFullDisplay = 8012;

struct StartCommand {
    int startMode = 1;                  // from the first argument not starting with - or /
    std::vector<std::string> switches;  // every argument, one leading - or / removed
    uint32_t message = 0;               // for the running copy; 0 = none
    bool writesLocation = false;        // "ZS": store ZIP code and station before handing over
    std::optional<std::string> zipCode; // written only when given
    std::string stationId;              // written always, empty when not given
};

StartCommand ParseCommandLine(const std::vector<std::string>& args);

} // namespace app
