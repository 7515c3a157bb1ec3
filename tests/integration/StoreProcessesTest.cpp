// The settings store shared by several processes, and after a crash.
#include "platform/Registry.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::Hive;
using platform::RegValue;

// The key every writer in this file fills, under the current user's part of the store; the crash
// test later reads the same names back from it.
constexpr const char* kKey = "Software\\Orvex\\Vederiv\\Burst";

// Writes `count` values named prefix0..; reports each returned write as one line on `fd`.
[[noreturn]] void writerChild(const std::string& prefix, int count, int fd) {
    // Exit status for the parent to check: 0 means every setValue returned true, 3 means one
    // returned false and the loop stopped, 2 means something threw.
    int status = 0;
    try {
        platform::Registry registry(platform::Registry::defaultLocations());
        for (int i = 0; i < count; ++i) {
            if (!registry.setValue(Hive::CurrentUser, kKey, prefix + std::to_string(i),
                                   RegValue::dword(static_cast<uint32_t>(i)))) {
                status = 3;
                break;
            }
            // The line goes out only after setValue has returned true, so each number the parent
            // receives stands for a write the store already reported done.
            if (fd >= 0) {
                const std::string line = std::to_string(i) + "\n";
                (void)!::write(fd, line.data(), line.size());
            }
        }
    } catch (...) {
        status = 2;
    }
    // `_exit` ends the forked child without running the test framework's or the parent's exit
    // handlers, so only the status above reaches `waitpid`.
    _exit(status);
}

TEST(StoreProcessesTest, TwoWritersAtOnceLoseNothing) {
    testing_support::IsolatedDesktop desktop;
    constexpr int kWrites = 150;
    pid_t a = fork();
    if (a == 0)
        writerChild("a", kWrites, -1);
    pid_t b = fork();
    if (b == 0)
        writerChild("b", kWrites, -1);
    for (pid_t pid : {a, b}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    platform::Registry registry(platform::Registry::defaultLocations());
    // The prefixes differ ("a0".."a149" and "b0".."b149"), so 150 + 150 = 300 distinct names must
    // all be present; any fewer means one process's write wiped out the other's.
    EXPECT_EQ(registry.listValues(Hive::CurrentUser, kKey).size(), 2u * kWrites);
}

TEST(StoreProcessesTest, WriterKilledMidBurstKeepsEveryReturnedWrite) {
    testing_support::IsolatedDesktop desktop;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    if (child == 0) {
        ::close(fds[0]);
        // A million writes is far more than the child can finish before it is killed, so the kill
        // always lands in the middle of a burst.
        writerChild("v", 1000000, fds[1]);
    }
    ::close(fds[1]);
    std::set<int> acknowledged;
    std::string pending;
    char buffer[256];
    bool killed = false;
    for (;;) {
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        // One read can end partway through a line; `pending` keeps that tail until its newline
        // arrives, and each complete line adds one acknowledged index.
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            acknowledged.insert(std::stoi(pending.substr(0, nl)));
            pending.erase(0, nl + 1);
        }
        // The kill comes after 60 acknowledgements, but reading goes on so that lines already in
        // the pipe are still counted; the loop ends at end of file once the child is gone.
        if (!killed && acknowledged.size() >= 60) {
            ::kill(child, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Requires death by the signal; a normal exit such as status 3 would mean the burst ended some
    // other way.
    ASSERT_TRUE(WIFSIGNALED(status));

    platform::Registry registry(platform::Registry::defaultLocations());
    for (int i : acknowledged) {
        auto value = registry.query(Hive::CurrentUser, kKey, "v" + std::to_string(i));
        ASSERT_TRUE(value) << "lost write " << i;
        EXPECT_EQ(value->asDword(), static_cast<uint32_t>(i));
    }
    // And the store still takes writes.
    EXPECT_TRUE(registry.setValue(Hive::CurrentUser, kKey, "after", RegValue::sz("ok")));
}

} // namespace
