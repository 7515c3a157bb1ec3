#include "ServiceFixture.h"

#include <chrono>
#include <future>
#include <thread>

namespace vederiv::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using ControlTest = ServiceTest;

const std::string kCheck = "/connection/connectionv6.07.htm?t=1";
const std::string kDirectory = "/command/Commandv6.07.asp?Key=&t=1";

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
    };
    for (const auto& c : cases) {
        auto fields = c.fields;
        fields.emplace("kind", "check");
        fields.emplace("times", "1");
        ASSERT_EQ(addOverride(fields), 200);
        EXPECT_EQ(get(kCheck, c.status), c.body);
    }
    EXPECT_EQ(get(kCheck), "22|0");
}

TEST_F(ControlTest, BodyAnswersAKindThatHasNoHandler) {
    ASSERT_EQ(addOverride({{"kind", "file"}, {"body", "file text"}}), 200);
    EXPECT_EQ(get("/Files/readme.txt"), "file text");
}

TEST_F(ControlTest, TruncateAnnouncesTheWholeBodyAndSendsItsStart) {
    ASSERT_EQ(addOverride({{"kind", "check"}, {"truncate", "2"}, {"times", "1"}}), 200);
    std::string raw = rawExchange(service->port(), kCheck);
    auto split = raw.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos) << raw;
    EXPECT_NE(raw.find("Content-Length: 4\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.substr(split + 4), "22");

    ASSERT_EQ(addOverride({{"kind", "check"}, {"truncate", "4"}, {"times", "1"}}), 200);
    EXPECT_EQ(get(kCheck), "22|0"); // nothing to cut
}

TEST_F(ControlTest, TimesLimitsTheRequestsServed) {
    ASSERT_EQ(addOverride({{"kind", "check"}, {"body", "x"}, {"times", "2"}}), 200);
    EXPECT_EQ(get(kCheck), "x");
    EXPECT_EQ(get(kCheck), "x");
    EXPECT_EQ(get(kCheck), "22|0");
}

TEST_F(ControlTest, OverridesOfOneKindServeInOrderAndLeaveOtherKindsAlone) {
    ASSERT_EQ(addOverride({{"kind", "check"}, {"body", "first"}, {"times", "1"}}), 200);
    ASSERT_EQ(addOverride({{"kind", "check"}, {"body", "second"}, {"times", "2"}}), 200);
    ASSERT_EQ(addOverride({{"kind", "check"}, {"body", "for ever"}}), 200);
    ASSERT_EQ(addOverride({{"kind", "check"}, {"body", "never reached"}}), 200);
    EXPECT_EQ(get(kDirectory).substr(0, 3), "44|");
    for (const char* expected : {"first", "second", "second", "for ever", "for ever", "for ever"})
        EXPECT_EQ(get(kCheck), expected);
}

TEST_F(ControlTest, DelayHoldsOnlyTheOverriddenRequest) {
    ASSERT_EQ(addOverride({{"kind", "check"}, {"delay_ms", "400"}, {"times", "1"}}), 200);
    auto started = steady_clock::now();
    auto delayed = std::async(std::launch::async, [&] { return get(kCheck); });
    EXPECT_EQ(get(kDirectory).substr(0, 3), "44|");
    EXPECT_LT(steady_clock::now() - started, milliseconds(350));
    EXPECT_EQ(delayed.get(), "22|0");
    EXPECT_GE(steady_clock::now() - started, milliseconds(400));
}

TEST_F(ControlTest, HungRequestsBlockNothingElseAndStopReleasesThem) {
    constexpr int kHung = 4;
    ASSERT_EQ(addOverride({{"kind", "data"}, {"hang", "1"}}), 200);
    std::vector<std::future<bool>> hung;
    for (int i = 0; i < kHung; ++i) {
        hung.push_back(std::async(std::launch::async, [this] {
            httplib::Client cli(service->baseUrl());
            cli.set_read_timeout(20);
            auto res = cli.Get("/WxDataIsapi/WxDataIsapi.cgi?GetData60&Magic=63514");
            return res && res->status == 200;
        }));
    }
    ASSERT_TRUE(waitForLoggedRequests(kHung));
    EXPECT_EQ(get(kCheck), "22|0");
    for (auto& request : hung)
        EXPECT_EQ(request.wait_for(milliseconds(0)), std::future_status::timeout);

    auto stopping = steady_clock::now();
    service->stop();
    EXPECT_LT(steady_clock::now() - stopping, milliseconds(1500));
    for (auto& request : hung) {
        ASSERT_EQ(request.wait_for(std::chrono::seconds(2)), std::future_status::ready);
        EXPECT_FALSE(request.get()) << "a hung request must never be answered normally";
    }
}

TEST_F(ControlTest, StopInterruptsADelay) {
    ASSERT_EQ(addOverride({{"kind", "check"}, {"delay_ms", "60000"}}), 200);
    auto delayed = std::async(std::launch::async, [this] {
        httplib::Client cli(service->baseUrl());
        cli.set_read_timeout(20);
        return cli.Get(kCheck).error();
    });
    ASSERT_TRUE(waitForLoggedRequests(1));
    auto stopping = steady_clock::now();
    service->stop();
    EXPECT_LT(steady_clock::now() - stopping, milliseconds(1500));
    ASSERT_EQ(delayed.wait_for(std::chrono::seconds(2)), std::future_status::ready);
}

TEST_F(ControlTest, LogListsRequestsInOrderWithoutControlRequests) {
    get(kCheck);
    auto cli = client();
    cli.Post("/GetDesign60.aspx?Magic=52807&t=5", "a=b", "application/x-www-form-urlencoded");
    get("/Files/x%20y.txt", 404);
    EXPECT_EQ(get("/_control/log"), "GET " + kCheck + "\nPOST /GetDesign60.aspx?Magic=52807&t=5\n" +
                                        "GET /Files/x%20y.txt\n");
}

TEST_F(ControlTest, ResetClearsOverridesAndLog) {
    ASSERT_EQ(addOverride({{"kind", "check"}, {"body", "x"}}), 200);
    get(kCheck);
    resetControl();
    EXPECT_EQ(get("/_control/log"), "");
    EXPECT_EQ(get(kCheck), "22|0");
}

TEST_F(ControlTest, RefusesBadOrdersAndKeepsNothingOfThem) {
    const std::multimap<std::string, std::string> refused[] = {
        {{"body", "no kind"}},
        {{"kind", "weather"}, {"body", "x"}},
        {{"kind", "check"}, {"status", "abc"}},
        {{"kind", "check"}, {"status", "99"}},
        {{"kind", "check"}, {"times", "0"}},
        {{"kind", "check"}, {"hang", "2"}},
        {{"kind", "check"}, {"truncate", "-1"}},
        {{"kind", "check"}, {"delay", "100"}}, // misspelt field
    };
    for (const auto& fields : refused)
        EXPECT_EQ(addOverride(fields), 400) << fields.begin()->first;
    EXPECT_EQ(get(kCheck), "22|0");
}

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
