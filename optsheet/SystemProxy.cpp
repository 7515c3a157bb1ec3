#include "optsheet/SystemProxy.h"

#include "settings/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace optsheet {

namespace {

// The system text is read into a buffer of this size; a longer one is cut.
constexpr size_t kLongestServerText = 259;
constexpr size_t kFirstPortColon = 7;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n'");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n'");
    return text.substr(first, last - first + 1);
}

// Standard output of a program started directly (no shell), or nothing when it did not run or
// failed.
std::optional<std::string> Output(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0 && text.size() < 4096)
            text.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Trimmed(text);
}

} // namespace

DetectedProxy InterpretSystemProxy(const SystemProxySetting& setting) {
    DetectedProxy detected;
    if (!setting.enabled) {
        detected.port = 0;
        return detected;
    }
    detected.useProxy = true;
    std::string text = Lower(setting.server.substr(0, kLongestServerText));
    if (text.empty()) {
        detected.address = "";
        detected.port = 80;
        return detected;
    }
    if (const auto http = text.find("http="); http != std::string::npos)
        text = text.substr(http + 5);
    if (const auto semicolon = text.find(';'); semicolon != std::string::npos)
        text.resize(semicolon);
    detected.port = 80;
    // Before position 7 a colon followed by "//" is a scheme's ("http://gate"), not a port's.
    const auto colon = text.rfind(':');
    if (colon != std::string::npos &&
        (colon >= kFirstPortColon || text.compare(colon + 1, 2, "//") != 0)) {
        detected.port = settings::IntOrZero(text.substr(colon + 1));
        text.resize(colon);
    }
    detected.address = text;
    return detected;
}

SystemProxySetting ReadSystemProxy(const EnvironmentReader& getenv,
                                   const DesktopProxyReader& desktop) {
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        if (const char* value = getenv(name); value && *value) {
            std::string server = value;
            // A trailing slash belongs to the address form of the variable, not to the port.
            while (!server.empty() && server.back() == '/')
                server.pop_back();
            return {true, server};
        }
    }
    if (desktop) {
        if (auto setting = desktop())
            return *setting;
    }
    return {};
}

SystemProxySetting ReadSystemProxy() {
    return ReadSystemProxy([](const char* name) { return std::getenv(name); },
                           &ReadDesktopProxySettings);
}

std::optional<SystemProxySetting> ReadDesktopProxySettings() {
    const auto mode = Output({"gsettings", "get", "org.gnome.system.proxy", "mode"});
    if (!mode)
        return std::nullopt;
    if (*mode != "manual")
        return SystemProxySetting{};
    const auto host = Output({"gsettings", "get", "org.gnome.system.proxy.http", "host"});
    const auto port = Output({"gsettings", "get", "org.gnome.system.proxy.http", "port"});
    if (!host || host->empty())
        return SystemProxySetting{true, ""};
    std::string server = *host;
    if (port && settings::IntOrZero(*port) > 0)
        server += ":" + *port;
    return SystemProxySetting{true, server};
}

} // namespace optsheet
