// What a request carries on the wire, seen by a local server.
#include "data/FetchThread.h"
#include "data/Transport.h"
#include "tests/transport/LocalServer.h"
#include "tests/transport/TransportFixture.h"

#include <mutex>

namespace transport_test {
namespace {

struct Seen {
    std::string method;
    std::string target;
    std::string contentType;
    bool hasContentType = false;
    bool hasExpect = false;
    std::string agent;
    std::string body;
};

class WireTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler runs on the server's thread while the test reads seen from its own thread,
        // so both sides take mutex.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seen = {req.method,
                    req.target,
                    req.get_header_value("Content-Type"),
                    req.has_header("Content-Type"),
                    req.has_header("Expect"),
                    req.get_header_value("User-Agent"),
                    req.body};
            // Echoing the body lets each test check that the reply comes back through responseText
            // unchanged.
            res.set_content("echo:" + req.body, "text/plain");
        };
        local.http().Get(".*", record);
        local.http().Post(".*", record);
        ASSERT_GT(local.start(), 0);
    }

    // Unlike ServiceTest::block, this leaves bufferSize at its default and aims the request at the
    // local server.
    std::shared_ptr<data::CFetchRequest> block(const std::string& path) {
        auto request = std::make_shared<data::CFetchRequest>();
        request->hwndNotify = recorder.id;
        request->setUrl(local.baseUrl() + path);
        return request;
    }
    Seen lastSeen() {
        std::lock_guard lock(mutex);
        return seen;
    }

    testing_support::TaskEnvironment env;
    LocalServer local;
    RecordingTarget recorder{env.loop};
    std::mutex mutex;
    Seen seen;
};

TEST_F(WireTest, PostSendsTheFormWithItsType) {
    // Larger than the size at which an HTTP client would otherwise wait for "100 Continue".
    const std::string form = "Zip=20001&Name=" + std::string(2000, 'x') + "&Units=1";
    auto request = block("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&");
    request->isPost = true;
    request->postData = form;

    // FetchThreadProc runs on this thread, and 0 is the result of a completed exchange.
    EXPECT_EQ(data::FetchThreadProc(request, env.loop), 0);

    const Seen s = lastSeen();
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.target, "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&");
    EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded");
    // No Expect header means the 2000-byte form went out at once, with no wait for a 100 Continue
    // reply.
    EXPECT_FALSE(s.hasExpect);
    EXPECT_EQ(s.body, form);
    EXPECT_EQ(s.agent, data::kUserAgent);
    EXPECT_EQ(request->responseText(), "echo:" + form);
}

TEST_F(WireTest, EmptyPostCarriesNoType) {
    auto request = block("/post/empty");
    request->isPost = true;

    EXPECT_EQ(data::FetchThreadProc(request, env.loop), 0);

    const Seen s = lastSeen();
    EXPECT_EQ(s.method, "POST");
    // With no form data, no Content-Type header is sent at all, not even an empty one.
    EXPECT_FALSE(s.hasContentType);
    EXPECT_EQ(s.body, "");
}

TEST_F(WireTest, GetIgnoresPostData) {
    auto request = block("/get/page?x=1");
    request->postData = "a=1"; // isPost not set

    EXPECT_EQ(data::FetchThreadProc(request, env.loop), 0);

    const Seen s = lastSeen();
    EXPECT_EQ(s.method, "GET");
    // postData is ignored when isPost is false, so the request is a GET with an empty body.
    EXPECT_EQ(s.body, "");
    EXPECT_EQ(s.agent, data::kUserAgent);
    EXPECT_EQ(request->responseText(), "echo:");
}

} // namespace
} // namespace transport_test
