#include "tests/support/ProgramProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testing_support {

ProgramProcess::ProgramProcess(const std::string& program, const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& extraEnv,
                               const std::string& stdoutFile) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!extraEnv.count(name))
            envStrings.push_back(entry);
    }
    for (const auto& [name, value] : extraEnv)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // The child must not inherit the test's blocked signals.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
}

ProgramProcess::~ProgramProcess() {
    if (!status_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitFor(5000);
    }
}

bool ProgramProcess::running() {
    return !waitFor(0).has_value();
}

std::optional<int> ProgramProcess::waitFor(int timeoutMs) {
    if (status_)
        return status_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ProgramProcess::kill(int signal) {
    if (!status_)
        ::kill(pid_, signal);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutMs) {
    char path[] = "/tmp/nimbolt-out-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0)
        ::close(fd);
    ProgramResult result;
    {
        ProgramProcess process(program, args, {}, path);
        result.status = process.waitFor(timeoutMs);
    }
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    result.out = ss.str();
    ::unlink(path);
    return result;
}

std::string BuiltProgram(const std::string& name) {
    return std::string(NIMBOLT_BIN_DIR) + "/" + name;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace testing_support
