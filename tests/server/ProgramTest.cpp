// The stand-alone vederiv-server program: first line, serving, ending on SIGTERM.
#include "ServiceFixture.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vederiv::test {
namespace {

TEST(Program, AnnouncesItsAddressServesAndEndsOnSigterm) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = VEDERIV_SERVER_PROGRAM;
    char portFlag[] = "--port";
    char anyPort[] = "0";
    char* argv[] = {program, portFlag, anyPort, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, stream), nullptr);
    std::string first(line);
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_TRUE(first.starts_with(prefix)) << first;
    int port = std::stoi(first.substr(prefix.size()));
    EXPECT_EQ(first, prefix + std::to_string(port) + "\n");

    httplib::Client cli("127.0.0.1", port);
    auto res = cli.Get("/connection/connectionv6.07.htm?t=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "22|0");

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fclose(stream);
}

} // namespace
} // namespace vederiv::test
