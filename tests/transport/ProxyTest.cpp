// Exchanges through an HTTP proxy that asks for credentials.
#include "data/FetchThread.h"
#include "data/ProxySettings.h"
#include "tests/transport/LocalServer.h"
#include "tests/transport/TinyProxy.h"
#include "tests/transport/TransportFixture.h"

#include <atomic>
#include <optional>

namespace transport_test {
namespace {

using data::kMsgFetchDone;
using data::kMsgFetchFailed;

constexpr const char* kUser = "weather";
constexpr const char* kPassword = "s3cret";

class ProxyTest : public ServiceTest {
protected:
    void SetUp() override {
        if (!TinyProxy::available())
            GTEST_SKIP() << TinyProxy::kProgram << " is not installed";
        ServiceTest::SetUp();
        ASSERT_TRUE(proxy.start(kUser, kPassword));
        addOverride({{"kind", "page"}, {"body", "through"}});
    }
    void TearDown() override {
        data::SetProxySettings({});
        ServiceTest::TearDown();
    }

    static data::ProxySettings Settings(std::string address, int port, std::string user,
                                        std::string password) {
        data::ProxySettings settings;
        settings.proxyEnabled = 1;
        settings.proxyAddress = std::move(address);
        settings.proxyPort = port;
        settings.proxyUserName = std::move(user);
        settings.proxyPassword = std::move(password);
        return settings;
    }

    // One fetch of a page of the service; the body when it completed, nullopt when it failed.
    std::optional<std::string> fetchPage() {
        recorder.log.clear();
        auto request = block(url("/pages/p.htm"));
        const int rc = fetch(request);
        EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{rc == 0 ? kMsgFetchDone : kMsgFetchFailed});
        if (rc != 0) {
            EXPECT_EQ(request->responseText(), "");
            return std::nullopt;
        }
        return request->responseText();
    }

    TinyProxy proxy;
};

struct ProxyCase {
    const char* name;
    bool portInAddress; // the address carries the port and proxyPort is 0
    const char* user;
    const char* password;
    bool done;           // the exchange completed
    bool reachesService; // ... with the service's page
};

class ProxyTable : public ProxyTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyTable, PassesOnlyWithTheRightCredentials) {
    const ProxyCase& c = GetParam();
    const std::string port = std::to_string(proxy.port());
    data::SetProxySettings(c.portInAddress
                               ? Settings("127.0.0.1:" + port, 0, c.user, c.password)
                               : Settings("127.0.0.1", proxy.port(), c.user, c.password));

    const std::optional<std::string> body = fetchPage();
    ASSERT_EQ(body.has_value(), c.done);
    if (c.done) {
        EXPECT_EQ(*body == "through", c.reachesService) << *body;
    }
    EXPECT_EQ(serverLog().size(), c.reachesService ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ProxyTable,
    ::testing::Values(ProxyCase{"AddressAndPort", false, kUser, kPassword, true, true},
                      ProxyCase{"BareAddressWhenPortIsZero", true, kUser, kPassword, true, true},
                      // The proxy's 407 is the one status that fails an exchange.
                      ProxyCase{"NoUserNameFails", false, "", "", false, false},
                      // tinyproxy answers wrong credentials with a 401 page: a reply like any
                      // other, which the owner's parser rejects.
                      ProxyCase{"WrongPasswordGetsTheProxysPage", false, kUser, "wrong", true,
                                false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProxyTest, ProxyOffFollowsTheEnvironment) {
    const std::string proxyAddress = "127.0.0.1:" + std::to_string(proxy.port());
    {
        ScopedEnv env("http_proxy",
                      "http://" + std::string(kUser) + ":" + kPassword + "@" + proxyAddress);
        EXPECT_EQ(fetchPage(), "through");
    }
    {
        // The same proxy without credentials refuses: the request did go through it.
        ScopedEnv env("http_proxy", "http://" + proxyAddress);
        EXPECT_EQ(fetchPage(), std::nullopt);
    }
    EXPECT_EQ(serverLog().size(), 1u);
}

TEST_F(ProxyTest, ConfiguredProxyTakesHostsThatTheEnvironmentExempts) {
    ScopedEnv env("no_proxy", "127.0.0.1,localhost");
    data::SetProxySettings(Settings("127.0.0.1", proxy.port(), "", ""));

    EXPECT_EQ(fetchPage(), std::nullopt);
    EXPECT_TRUE(serverLog().empty());
}

// A stand-in proxy inside the test: it refuses (407, asking for Basic) every request without
// these credentials and the first `refusals` requests with them, and admits the rest.
class StandInProxy {
public:
    StandInProxy(const std::string& user, const std::string& password, int refusals)
        : expected_(httplib::make_basic_authentication_header(user, password, true).second),
          refusals_(refusals) {
        server_.http().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests_;
            if (req.get_header_value("Proxy-Authorization") != expected_ || refusals_-- > 0) {
                res.status = 407;
                res.set_header("Proxy-Authenticate", "Basic realm=\"stand-in\"");
                res.set_content("refused", "text/plain");
                return;
            }
            res.set_content("through", "text/plain");
        });
    }
    int start() { return server_.start(); }
    int requests() const { return requests_; }

private:
    LocalServer server_;
    std::string expected_;
    std::atomic<int> refusals_;
    std::atomic<int> requests_{0};
};

class StandInProxyTest : public ServiceTest {
protected:
    void TearDown() override {
        data::SetProxySettings({});
        ServiceTest::TearDown();
    }
    // One fetch through the stand-in; the body, or nullopt when the exchange failed.
    std::optional<std::string> fetchThrough(StandInProxy& proxy, const std::string& user,
                                            const std::string& password) {
        const int proxyPort = proxy.start();
        EXPECT_GT(proxyPort, 0);
        data::ProxySettings settings;
        settings.proxyEnabled = 1;
        settings.proxyAddress = "127.0.0.1";
        settings.proxyPort = proxyPort;
        settings.proxyUserName = user;
        settings.proxyPassword = password;
        data::SetProxySettings(settings);
        auto request = block(url("/pages/p.htm"));
        if (fetch(request) != 0)
            return std::nullopt;
        return request->responseText();
    }
};

// tinyproxy's configuration cannot hold such a password.
TEST_F(StandInProxyTest, CredentialsWithReservedCharactersArriveIntact) {
    StandInProxy proxy("odd@user", "p:a%4s@w/rd", 0);
    EXPECT_EQ(fetchThrough(proxy, "odd@user", "p:a%4s@w/rd"), "through");
}

TEST_F(StandInProxyTest, RefusalIsAnsweredBySendingAgain) {
    // Two refusals of the credentials: the first send and the first send again.
    StandInProxy proxy(kUser, kPassword, 2);
    EXPECT_EQ(fetchThrough(proxy, kUser, kPassword), "through");
}

TEST_F(StandInProxyTest, LastingRefusalEndsAfterTwoMoreSends) {
    StandInProxy proxy(kUser, kPassword, 1000);
    EXPECT_EQ(fetchThrough(proxy, kUser, kPassword), std::nullopt);
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{kMsgFetchFailed});
    // Each send may take two requests (one to learn the method, one with the credentials);
    // more than one send happened, and no more than three.
    EXPECT_GT(proxy.requests(), 2);
    EXPECT_LE(proxy.requests(), 6);
}

} // namespace
} // namespace transport_test
