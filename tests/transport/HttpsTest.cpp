// https exchanges against a local TLS server with its own certificate.
#include "data/FetchThread.h"
#include "data/Transport.h"
#include "tests/transport/TransportFixture.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace transport_test {
namespace {

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A self-signed certificate for 127.0.0.1, made for this test.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
            " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + certificate + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            GTEST_SKIP() << "openssl could not make a certificate";
        server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
        ASSERT_TRUE(server->is_valid());
        server->Get("/secure", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret page", "text/plain");
        });
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        data::SetCaBundlePath("");
        if (server)
            server->stop();
        if (thread.joinable())
            thread.join();
    }

    int fetchSecurePage() {
        request->hwndNotify = recorder.id;
        request->setUrl("https://127.0.0.1:" + std::to_string(port) + "/secure");
        const int rc = data::FetchThreadProc(request, env.loop);
        EXPECT_TRUE(env.runUntilIdle());
        return rc;
    }

    testing_support::TempDir dir;
    const std::string certificate = dir.file("cert.pem");
    const std::string key = dir.file("key.pem");
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    testing_support::TaskEnvironment env;
    RecordingTarget recorder{env.loop};
    std::shared_ptr<data::CFetchRequest> request = std::make_shared<data::CFetchRequest>();
};

TEST_F(HttpsTest, TrustedServerDeliversThePage) {
    data::SetCaBundlePath(certificate);
    EXPECT_EQ(fetchSecurePage(), 0);
    EXPECT_EQ(request->responseText(), "secret page");
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{data::kMsgFetchDone});
}

TEST_F(HttpsTest, CertificateIsChecked) {
    EXPECT_EQ(fetchSecurePage(), 1); // self-signed, not in the system's bundle
    EXPECT_EQ(recorder.ids(), std::vector<uint32_t>{data::kMsgFetchFailed});
}

} // namespace
} // namespace transport_test
