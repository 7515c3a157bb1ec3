/*
 * Exercises the reference service's control API: POST /_control/override queues per-kind overrides
 * that change a reply's status, body, repetition, truncation, delay or hang; GET /_control/log
 * lists the requests served; POST /_control/reset clears both. Every test compares replies with
 * the normal check reply "22|0" or the directory prefix "44|". Tests with held requests start the
 * client on std::async and call server.waitForRequests first, so the held request has surely
 * arrived before the test goes on.
 */
#include "ServiceFixture.h"

#include <chrono>
#include <future>

namespace vederiv::test {
namespace {

using std::chrono::milliseconds;
using ControlTest = ServiceTest;

const std::string kCheck = "/connection/connectionv6.07.htm?t=1";
const std::string kDirectory = "/command/Commandv6.07.asp?Key=&t=1";

// One override order: its fields, and the status and body the next check request must then get.
struct ShapeCase {
    std::multimap<std::string, std::string> fields;
    int status;
    std::string body;
};

TEST_F(ControlTest, StatusAndBodyReplaceTheNormalReply) {
    const ShapeCase cases[] = {
        {{{"status", "500"}}, 500, "22|0"},
        {{{"body", "22|600"}}, 200, "22|600"},
        {{{"body", ""}}, 200, ""},
        {{{"body", "oops"}, {"status", "404"}}, 404, "oops"},
        {{{"body", "ab|"}, {"repeat", "3"}}, 200, "ab|ab|ab|"},
    };
    // Each case adds kind=check and times=1, so its override serves exactly one request and the
    // next case starts from the normal reply; for example body "ab|" with repeat 3 gives
    // "ab|ab|ab|", and a status alone keeps the normal body.
    for (const auto& c : cases) {
        auto fields = c.fields;
        fields.emplace("kind", "check");
        fields.emplace("times", "1");
        ASSERT_EQ(server.overrideStatus(fields), 200);
        EXPECT_EQ(get(kCheck, c.status), c.body);
    }
    EXPECT_EQ(get(kCheck), "22|0");
}

// Files have no handler of their own, yet an override body still answers a file request.
TEST_F(ControlTest, BodyAnswersAKindThatHasNoHandler) {
    ASSERT_EQ(server.overrideStatus({{"kind", "file"}, {"body", "file text"}}), 200);
    EXPECT_EQ(get("/Files/readme.txt"), "file text");
}

TEST_F(ControlTest, TruncateAnnouncesTheWholeBodyAndSendsItsStart) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"truncate", "2"}, {"times", "1"}}), 200);
    // The raw bytes are read so that a body shorter than announced can be seen: Content-Length 4
    // matches "22|0", while only its first 2 bytes follow the blank line that split + 4 skips.
    std::string raw = rawExchange(server.port(), kCheck);
    auto split = raw.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos) << raw;
    EXPECT_NE(raw.find("Content-Length: 4\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.substr(split + 4), "22");

    // A cut at 4 equals the whole body's length, so the full reply arrives.
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"truncate", "4"}, {"times", "1"}}), 200);
    EXPECT_EQ(get(kCheck), "22|0"); // nothing to cut
}

TEST_F(ControlTest, TimesLimitsTheRequestsServed) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"body", "x"}, {"times", "2"}}), 200);
    EXPECT_EQ(get(kCheck), "x");
    EXPECT_EQ(get(kCheck), "x");
    EXPECT_EQ(get(kCheck), "22|0");
}

// Overrides queue per kind: "first" serves once, "second" twice, and "for ever" has no times, so
// it is never used up and "never reached" behind it is never served; the directory kind is
// untouched.
TEST_F(ControlTest, OverridesOfOneKindServeInOrderAndLeaveOtherKindsAlone) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"body", "first"}, {"times", "1"}}), 200);
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"body", "second"}, {"times", "2"}}), 200);
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"body", "for ever"}}), 200);
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"body", "never reached"}}), 200);
    EXPECT_EQ(get(kDirectory).substr(0, 3), "44|");
    for (const char* expected : {"first", "second", "second", "for ever", "for ever", "for ever"})
        EXPECT_EQ(get(kCheck), expected);
}

// A request far longer held than this test may run: it can only end by being answered after
// its delay (it is not) or by the service releasing it. So no clock is needed to tell.
constexpr const char* kLongerThanAnyTest = "3600000";

// A client that waits longer than any test may run, so that only the service ends its wait.
httplib::Client patientClient(const std::string& baseUrl) {
    // Two hours of reading outlasts the one-hour delay of kLongerThanAnyTest.
    httplib::Client cli(baseUrl);
    cli.set_read_timeout(7200);
    return cli;
}

TEST_F(ControlTest, DelayHoldsOnlyTheOverriddenRequest) {
    ASSERT_EQ(server.overrideStatus(
                  {{"kind", "check"}, {"delay_ms", kLongerThanAnyTest}, {"times", "1"}}),
              200);
    // The held request's error is returned; Success would mean it was answered.
    auto held = std::async(std::launch::async,
                           [this] { return patientClient(server.baseUrl()).Get(kCheck).error(); });
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(get(kDirectory).substr(0, 3), "44|");
    EXPECT_EQ(get(kCheck), "22|0"); // the same kind, once the override is used up
    // A zero wait only polls: the held request is still open after the others were answered.
    EXPECT_EQ(held.wait_for(milliseconds(0)), std::future_status::timeout);

    // A delay that runs out ends in the normal reply.
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"delay_ms", "50"}, {"times", "1"}}), 200);
    EXPECT_EQ(get(kCheck), "22|0");

    // Stopping must end the held request, and it must end without a reply.
    server.stop();
    EXPECT_NE(held.get(), httplib::Error::Success) << "a held request must not be answered";
}

TEST_F(ControlTest, HungRequestsBlockNothingElseAndStopReleasesThem) {
    constexpr int kHung = 4;
    // No times is given, so every data request hangs.
    ASSERT_EQ(server.overrideStatus({{"kind", "data"}, {"hang", "1"}}), 200);
    std::vector<std::future<bool>> hung;
    for (int i = 0; i < kHung; ++i) {
        hung.push_back(std::async(std::launch::async, [this] {
            auto res = patientClient(server.baseUrl())
                           .Get("/WxDataIsapi/WxDataIsapi.cgi?GetData60&Magic=63514");
            return res && res->status == 200;
        }));
    }
    // Waiting until all four hung requests have arrived makes the check below prove that they
    // block nothing.
    ASSERT_TRUE(server.waitForRequests(kHung));
    EXPECT_EQ(get(kCheck), "22|0");
    for (auto& request : hung)
        EXPECT_EQ(request.wait_for(milliseconds(0)), std::future_status::timeout);

    // Stopping returns although they hang, and lets each of them go without an answer.
    server.stop();
    for (auto& request : hung)
        EXPECT_FALSE(request.get()) << "a hung request must never be answered normally";
}

TEST_F(ControlTest, StopInterruptsADelay) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"delay_ms", kLongerThanAnyTest}}), 200);
    auto delayed = std::async(
        std::launch::async, [this] { return patientClient(server.baseUrl()).Get(kCheck).error(); });
    ASSERT_TRUE(server.waitForRequests(1));
    server.stop(); // returns only once the delayed request was let go
    EXPECT_NE(delayed.get(), httplib::Error::Success);
}

// The log keeps each method, path and query as sent, percent-encoding included, and leaves out the
// control requests, among them this GET of the log.
TEST_F(ControlTest, LogListsRequestsInOrderWithoutControlRequests) {
    get(kCheck);
    auto cli = client();
    cli.Post("/GetDesign60.aspx?Magic=52807&t=5", "a=b", "application/x-www-form-urlencoded");
    get("/Files/x%20y.txt", 404);
    EXPECT_EQ(get("/_control/log"), "GET " + kCheck + "\nPOST /GetDesign60.aspx?Magic=52807&t=5\n" +
                                        "GET /Files/x%20y.txt\n");
}

// Reset must drop both the queued override and the logged request.
TEST_F(ControlTest, ResetClearsOverridesAndLog) {
    ASSERT_EQ(server.overrideStatus({{"kind", "check"}, {"body", "x"}}), 200);
    get(kCheck);
    ASSERT_TRUE(server.reset());
    EXPECT_EQ(get("/_control/log"), "");
    EXPECT_EQ(get(kCheck), "22|0");
}

// Each order is refused with 400: a missing or unknown kind, a status that is not a number or is
// below 100, times 0, hang other than 1, a negative cut, repeat 0, a repeated body of 128 MiB, and
// an unknown field name.
TEST_F(ControlTest, RefusesBadOrdersAndKeepsNothingOfThem) {
    const std::multimap<std::string, std::string> refused[] = {
        {{"body", "no kind"}},
        {{"kind", "weather"}, {"body", "x"}},
        {{"kind", "check"}, {"status", "abc"}},
        {{"kind", "check"}, {"status", "99"}},
        {{"kind", "check"}, {"times", "0"}},
        {{"kind", "check"}, {"hang", "2"}},
        {{"kind", "check"}, {"truncate", "-1"}},
        {{"kind", "check"}, {"body", "x"}, {"repeat", "0"}},
        {{"kind", "check"}, {"body", "wxyz1234"}, {"repeat", "16777216"}}, // 128 MiB
        {{"kind", "check"}, {"delay", "100"}},                             // misspelt field
    };
    for (const auto& fields : refused)
        EXPECT_EQ(server.overrideStatus(fields), 400) << fields.begin()->first;
    // The normal reply afterwards shows that no refused order was kept.
    EXPECT_EQ(get(kCheck), "22|0");
}

// A control path called with the wrong method gets 405, and an unknown control path gets 404.
TEST_F(ControlTest, ControlPathsWantTheirMethods) {
    auto cli = client();
    EXPECT_EQ(cli.Get("/_control/override?kind=check&body=x")->status, 405);
    EXPECT_EQ(cli.Post("/_control/log", httplib::Params{})->status, 405);
    EXPECT_EQ(cli.Get("/_control/reset")->status, 405);
    EXPECT_EQ(cli.Get("/_control/other")->status, 404);
    // Fields in the query of a POST count as well as form fields.
    EXPECT_EQ(cli.Post("/_control/override?kind=check&times=1", "body=q",
                       "application/x-www-form-urlencoded")
                  ->status,
              200);
    EXPECT_EQ(get(kCheck), "q");
}

} // namespace
} // namespace vederiv::test
