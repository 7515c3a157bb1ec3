/*
 * Checks the directory reply of the command path, its tag "44" and seven URLs back at the service,
 * each of which reaches the kind of request it names when a client appends its own query fields.
 * The URLs are built from the Host header the client sent. The connection check must answer "22|0"
 * whatever its t value.
 */
#include "ServiceFixture.h"

namespace vederiv::test {
namespace {

using DirectoryCheckTest = ServiceTest;

TEST_F(DirectoryCheckTest, DirectoryNamesSevenUrlsBackAtTheService) {
    auto fields = splitFields(get("/command/Commandv6.07.asp?Key=&t=1234"));
    // Eight fields: the tag and the seven URLs.
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0], "44");
    const std::string base = server.baseUrl();
    const char* expectedPaths[] = {
        "/AltoWx/GetStations.asp?",
        "/GetDesign60.aspx?",
        "/WxDataIsapi/WxDataIsapi.cgi?GetData60&",
        "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&",
        "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&",
        "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&",
        "/GetDesign60.aspx?",
    };
    for (std::size_t i = 0; i < std::size(expectedPaths); ++i)
        EXPECT_EQ(fields[i + 1], base + expectedPaths[i]) << "field " << i + 1;
}

// A client that appends its query fields to each directory URL must land on the kind the
// URL stands for; a marker body per kind shows which handler answered.
TEST_F(DirectoryCheckTest, DirectoryUrlsReachTheirKinds) {
    // Position i - 1 names the kind that URL i must reach; design appears twice, at URLs 2 and 7,
    // so overrides for six kinds cover all seven. The overrides have no times, so they answer
    // every request.
    const char* kinds[] = {"page", "design", "data", "compact", "forecast", "warnings", "design"};
    for (const char* kind : {"page", "design", "data", "compact", "forecast", "warnings"})
        ASSERT_EQ(server.overrideStatus({{"kind", kind}, {"body", std::string("marker-") + kind}}),
                  200);
    auto fields = splitFields(get("/command/Commandv6.07.asp?Key=&t=1"));
    ASSERT_EQ(fields.size(), 8u);
    const std::string base = server.baseUrl();
    for (std::size_t i = 1; i < fields.size(); ++i) {
        ASSERT_TRUE(fields[i].starts_with(base));
        // The query fields are appended as a client would: base + "/GetDesign60.aspx?" becomes
        // "/GetDesign60.aspx?Magic=1&ZipCode=10001" once the base is stripped.
        std::string target = fields[i].substr(base.size()) + "Magic=1&ZipCode=10001";
        EXPECT_EQ(get(target), std::string("marker-") + kinds[i - 1]) << target;
    }
}

// With Host set to localhost and the port, every URL must start with that host instead of the
// address the client connected to.
TEST_F(DirectoryCheckTest, DirectoryFollowsTheHostTheClientUsed) {
    auto cli = client();
    httplib::Headers headers{{"Host", "localhost:" + std::to_string(server.port())}};
    auto res = cli.Get("/command/Commandv6.07.asp?Key=abc&t=9", headers);
    ASSERT_TRUE(res);
    auto fields = splitFields(res->body);
    ASSERT_EQ(fields.size(), 8u);
    for (std::size_t i = 1; i < fields.size(); ++i)
        EXPECT_TRUE(
            fields[i].starts_with("http://localhost:" + std::to_string(server.port()) + "/"))
            << fields[i];
}

TEST_F(DirectoryCheckTest, ConnectionCheckReportsStatusZero) {
    EXPECT_EQ(get("/connection/connectionv6.07.htm?t=31999"), "22|0");
}

} // namespace
} // namespace vederiv::test
