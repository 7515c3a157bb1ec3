#include "tests/transport/TinyProxy.h"

#include "tests/transport/TransportFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace transport_test {

bool TinyProxy::available() {
    return ::access(kProgram, X_OK) == 0;
}

bool TinyProxy::start(const std::string& user, const std::string& password) {
    port_ = UnusedLoopbackPort();
    const std::string config = dir_.file("tinyproxy.conf");
    testing_support::WriteFile(config, "Port " + std::to_string(port_) +
                                           "\n"
                                           "Listen 127.0.0.1\n"
                                           "Timeout 10\n"
                                           "MaxClients 20\n"
                                           "Allow 127.0.0.1\n"
                                           "BasicAuth " +
                                           user + " " + password +
                                           "\n"
                                           "LogLevel Warning\n"
                                           "LogFile \"" +
                                           dir_.file("tinyproxy.log") + "\"\n");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {kProgram, "-d", "-c", config.c_str(), nullptr};
    const int rc =
        posix_spawn(&pid_, kProgram, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        return false;
    }
    // The proxy starts in the background of the test; wait (bounded) until it listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (LoopbackPortAcceptsConnections(port_))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TinyProxy::~TinyProxy() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

} // namespace transport_test
