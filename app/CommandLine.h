#pragma once

#include "platform/SingleInstance.h"
#include "ui/HandOverMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Messages a second start hands to the running copy (the main window's own numbers).
using ui::kCmdShowFullDisplay;
using ui::kMsgExitProgram;
using ui::kMsgLocationChange;
using ui::kMsgOpenLocationDialog;
using ui::kMsgOpenPreferences;

struct StartCommand {
    int startMode = 1;                  // from the first argument not starting with - or /
    std::vector<std::string> switches;  // every argument, one leading - or / removed
    uint32_t message = 0;               // for the running copy; 0 = none
    bool writesLocation = false;        // "ZS": store ZIP code and station before handing over
    std::optional<std::string> zipCode; // written only when given
    std::string stationId;              // written always, empty when not given
    bool showHelp = false;              // "-h" or "--help" anywhere: print the usage and end
    bool showVersion = false;           // "--version" anywhere: print the version and end
};

StartCommand ParseCommandLine(const std::vector<std::string>& args);

// What "Vederiv --help" prints.
std::string UsageText();

// The messages a second start sends to the running copy, in order: the full display, then the
// switch's message when there is one.
std::vector<platform::HandOverMessage> HandOverMessages(const StartCommand& command);

// Whether the running copy takes `message` at `position` (0 = first) of one connection: exactly
// what a second start sends, and nothing else. Others could send any number with any
// parameters, and some messages carry pointers in their parameters within this program.
bool IsHandOverStep(int position, const platform::HandOverMessage& message);

} // namespace app
