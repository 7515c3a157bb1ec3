#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// A program started as a real child process (with the test's environment plus `extraEnv`).
class ProgramProcess {
public:
    // `stdoutFile`: where the child's standard output goes (empty: the test's own).
    ProgramProcess(const std::string& program, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& extraEnv = {},
                   const std::string& stdoutFile = "");
    ~ProgramProcess(); // kills the child if it still runs
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Exit status once ended within the time; nullopt on time-out. -signal when killed.
    std::optional<int> waitFor(int timeoutMs);
    void kill(int signal);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct ProgramResult {
    std::optional<int> status; // nullopt: did not end in time (killed)
    std::string out;
};
// Runs a program to its end and returns its exit status and standard output.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         int timeoutMs = 30000);

// Path of a program built beside the tests (build/bin).
std::string BuiltProgram(const std::string& name);

// Polls `condition` every 10 ms of real time until it holds or `timeoutMs` passes. For waiting
// on other processes only; in-process tests use virtual time.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

} // namespace testing_support
