#include "app/CommandLine.h"

#include "platform/Messages.h"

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
        command.showHelp |= arg == "-h" || arg == "--help";
        command.showVersion |= arg == "--version";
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

std::string UsageText() {
    return R"(Usage: Vederiv [SWITCH] [1|2]
Nimbolt shows the live weather in the tray and in its window. Started again while it runs, it
hands its switch to the running copy, which shows its window, and ends.

Switches (a leading - or / is allowed):
  CL                 open the location dialog
  SP                 open the preferences
  EXIT               end the running copy
  ZS ZIP [STATION]   change the location to this ZIP code and station
  1                  start as at log-in (the window shows as the preferences say)
  2                  start in the tray only
  -h, --help         print this help and end
  --version          print the version and end

Environment:
  NIMBOLT_SERVER     base URL of one server for every request, in place of hosts.ini
  NIMBOLT_TRACE      file in which the program notes what its window handled
  NIMBOLT_DEBUG=1    show the messages of the toolkit and the web engine
  NIMBOLT_WEATHER_SOURCE=model|nws|auto
                     where the built-in service's weather comes from, in place of the
                     setting Options/WeatherSource (default auto: the National Weather
                     Service when online, the demo model otherwise)
  NIMBOLT_NWS_BASE   address of the National Weather Service API (https://api.weather.gov)
  NIMBOLT_RADAR_BASE address of its radar loops (https://radar.weather.gov)
  DISPLAY, WAYLAND_DISPLAY
                     the desktop to show on; without one, Nimbolt runs without a window
  XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR
                     where the settings, the downloaded pictures and the running copy's
                     socket live

Files:
  hosts.ini          beside the program: "kind = URL" lines naming the servers; without it
                     Nimbolt starts its own weather service
  download.txt, weather.adm, _cache.adm
                     beside the program: install-time values and markers
  $XDG_CONFIG_HOME/Nimbolt/user.db
                     the settings (vederiv-reg reads and changes them)
  $XDG_CONFIG_HOME/autostart/Vederiv.desktop
                     start at log-in
  $XDG_DATA_HOME/Nimbolt/
                     downloaded pictures
  $XDG_RUNTIME_DIR/nimbolt/
                     the running copy's lock and socket (without XDG_RUNTIME_DIR:
                     /run/user/UID/nimbolt/, else $XDG_CACHE_HOME/nimbolt-runtime/nimbolt/)
  $XDG_CACHE_HOME/Nimbolt/nws/
                     the weather service's replies, kept between runs
)";
}

std::vector<platform::HandOverMessage> HandOverMessages(const StartCommand& command) {
    std::vector<platform::HandOverMessage> messages{
        {platform::kMsgCommand, kCmdShowFullDisplay, 0}};
    if (command.message)
        messages.push_back({command.message, 0, 0});
    return messages;
}

bool IsHandOverStep(int position, const platform::HandOverMessage& message) {
    if (position == 0)
        return message == platform::HandOverMessage{platform::kMsgCommand, kCmdShowFullDisplay, 0};
    if (position != 1 || message.wParam != 0 || message.lParam != 0)
        return false;
    switch (message.msg) {
    case kMsgLocationChange:
    case kMsgOpenLocationDialog:
    case kMsgOpenPreferences:
    case kMsgExitProgram:
        return true;
    default:
        return false;
    }
}

} // namespace app
