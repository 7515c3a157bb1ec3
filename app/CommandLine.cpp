#include "app/CommandLine.h"

#include <strings.h>

namespace app {

StartCommand ParseCommandLine(const std::vector<std::string>& args) {
    StartCommand command;
    bool haveFileName = false;
    for (const auto& arg : args) {
        const bool flagged = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
        if (!flagged && !haveFileName) {
            haveFileName = true;
            command.startMode = arg == "1" ? 0 : arg == "2" ? 2 : 1;
        }
        command.switches.push_back(flagged ? arg.substr(1) : arg);
    }
    if (command.switches.empty())
        return command;
    const std::string& first = command.switches.front();
    if (first == "CL") {
        command.message = kMsgOpenLocationDialog;
    } else if (strcasecmp(first.c_str(), "SP") == 0) {
        command.message = kMsgOpenPreferences;
    } else if (first == "EXIT") {
        command.message = kMsgExitProgram;
    } else if (first == "ZS") {
        command.message = kMsgLocationChange;
        command.writesLocation = true;
        if (command.switches.size() > 1)
            command.zipCode = command.switches[1];
        if (command.switches.size() > 2)
            command.stationId = command.switches[2];
    }
    return command;
}

} // namespace app
