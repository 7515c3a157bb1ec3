// Who may use the service: the control API only when asked for, other local users not at all
// when the service is the program's own, and hung requests that cannot pile up.
#include "ServiceFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <future>

namespace vederiv::test {
namespace {

const std::string kCheck = "/connection/connectionv6.07.htm?t=1";

TEST(ServiceAccess, WithoutTestControlThereIsNoControlApiAndNoLog) {
    ReferenceService service;
    ASSERT_GT(service.start(), 0);
    httplib::Client client(service.baseUrl());
    client.set_read_timeout(5);
    auto override =
        client.Post("/_control/override", httplib::Params{{"kind", "check"}, {"body", "-40"}});
    ASSERT_TRUE(override);
    EXPECT_NE(override->status, 200);
    auto check = client.Get(kCheck);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->body, "22|0"); // the override did not take
    auto log = client.Get("/_control/log");
    ASSERT_TRUE(log);
    EXPECT_NE(log->status, 200);
    EXPECT_EQ(log->body.find("connection"), std::string::npos);
}

// Status of a GET made from a child process running as another user (nobody); -3 when the
// connection ended without a reply.
int statusSeenByAnotherUser(int port) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        int status = -2;
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(5);
            auto reply = client.Get(kCheck);
            status = reply ? reply->status : -3;
        }
        (void)!write(pipeFds[1], &status, sizeof status);
        _exit(0);
    }
    close(pipeFds[1]);
    int status = -1;
    (void)!read(pipeFds[0], &status, sizeof status);
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return status;
}

TEST(ServiceAccess, SameUserOnlyRefusesOtherLocalUsers) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ReferenceService::Options options;
    options.sameUserOnly = true;
    ReferenceService own(options);
    ASSERT_GT(own.start(), 0);
    EXPECT_EQ(statusSeenByAnotherUser(own.port()), -3); // closed as it was accepted
    httplib::Client client(own.baseUrl());
    auto check = client.Get(kCheck);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->status, 200);

    ReferenceService open; // a service started on its own answers everyone
    ASSERT_GT(open.start(), 0);
    EXPECT_EQ(statusSeenByAnotherUser(open.port()), 200);
}

class HungRequests : public ServiceTest {
protected:
    void SetUp() override {
        ReferenceService::Options options;
        options.workerThreads = 2;
        server.restart(options);
    }
};

// With two workers, hung requests whose clients gave up must not keep the service from
// answering.
TEST_F(HungRequests, ClientsThatGoReleaseTheirWorkers) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"hang", "1"}, {"times", "4"}}), 200);
    for (int i = 0; i < 4; ++i) {
        httplib::Client impatient(server.baseUrl());
        impatient.set_read_timeout(0, 300000);
        EXPECT_FALSE(impatient.Get(kCheck));
    }
    httplib::Client client(server.baseUrl());
    client.set_read_timeout(20);
    auto reply = client.Get(kCheck);
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->body, "22|0");
}

TEST_F(HungRequests, ResetReleasesThem) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"hang", "1"}}), 200);
    auto hung = std::async(std::launch::async, [this] {
        httplib::Client patient(server.baseUrl());
        patient.set_read_timeout(120);
        return static_cast<bool>(patient.Get(kCheck));
    });
    ASSERT_TRUE(server.waitForRequests(1)); // the hung request has arrived
    ASSERT_TRUE(server.reset());
    // Let go well before the client's own time-out (a liveness bound, not a speed goal).
    ASSERT_EQ(hung.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(hung.get()); // dropped, not answered
    EXPECT_EQ(get(kCheck), "22|0");
}

} // namespace
} // namespace vederiv::test
