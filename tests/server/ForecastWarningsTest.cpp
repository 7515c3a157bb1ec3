// Forecast, condition pictures and warnings: replies from the model and the test scenarios.
#include "tests/server/ServiceFixture.h"

#include <sstream>

namespace vederiv::test {
namespace {

// Splits a reply at each '|'; an empty reply gives no fields, and a trailing '|' adds no empty
// field.
std::vector<std::string> fields(const std::string& reply) {
    std::vector<std::string> out;
    std::istringstream in(reply);
    for (std::string field; std::getline(in, field, '|');)
        out.push_back(field);
    return out;
}

class ForecastWarningsTest : public ServiceTest {
protected:
    // Posts a control form and returns its status, or -1 when there was no reply.
    int post(const std::string& path, const std::string& form) const {
        auto cli = client();
        auto res = cli.Post(path, form, "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    }
    std::string forecast(const std::string& units = "0") const {
        return get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&Magic=63529&ZipCode=10001&"
                   "Units=" +
                   units);
    }
    std::string warnings() const {
        return get("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&Magic=839&ZipCode=10001");
    }
};

// The forecast holds tag 31, then for each period p its name at 2 + 6p, its high at 3 + 6p, its
// low at 4 + 6p and its picture code at 5 + 6p, for three periods, and "600" in the last field.
TEST_F(ForecastWarningsTest, ForecastHasTheTagAndTwentyTwoFieldsThatAScenarioChanges) {
    const auto model = fields(forecast());
    ASSERT_EQ(model.size(), 23u);
    EXPECT_EQ(model[0], "31");
    EXPECT_EQ(model[2], "Today (demo)"); // invented weather says so
    EXPECT_EQ(model[22], "600");
    for (size_t p = 0; p < 3; ++p) {
        EXPECT_LE(std::stoi(model[4 + 6 * p]), std::stoi(model[3 + 6 * p])) << "low <= high";
        EXPECT_LE(std::stoi(model[5 + 6 * p]), 157) << "the model uses built-in pictures";
        EXPECT_TRUE(model[2 + 6 * p].ends_with(" (demo)")) << model[2 + 6 * p];
    }
    EXPECT_EQ(fields(forecast()), model) << "one instant, one forecast";

    const auto metric = fields(forecast("1"));
    // change=1 raises the first high by one degree, and the three codes set the pictures of
    // periods 0, 1 and 2 at fields 5, 11 and 17; two codes or an unknown field are refused.
    ASSERT_EQ(post("/_control/forecast", "change=1&codes=158,2,200"), 200);
    const auto changed = fields(forecast("1"));
    EXPECT_EQ(std::stoi(changed[3]), std::stoi(metric[3]) + 1) << "one degree more";
    EXPECT_EQ(changed[5], "158");
    EXPECT_EQ(changed[17], "200");
    EXPECT_EQ(post("/_control/forecast", "codes=1,2"), 400);
    EXPECT_EQ(post("/_control/forecast", "colour=red"), 400);
    // Reset must give back exactly the model's forecast.
    ASSERT_TRUE(server.reset());
    EXPECT_EQ(fields(forecast()), model);
}

// Pictures exist for codes from 158 up (157 is refused), only by the name Cond<number>.bmp, and
// Cond159 differs from Cond158, so each code has its own picture.
TEST_F(ForecastWarningsTest, PicturesOnlyForDownloadedCodes) {
    auto cli = client();
    auto picture = cli.Get("/ForecastIsapi/ForecastIcons/Cond158.bmp");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/bmp");
    ASSERT_EQ(picture->body.size(), 54u + 152u * 42u); // rows padded to four bytes
    EXPECT_EQ(picture->body.substr(0, 2), "BM");
    EXPECT_NE(get("/ForecastIsapi/ForecastIcons/Cond159.bmp"), picture->body);
    for (const char* missing : {"Cond157.bmp", "Cond1580.bmp", "Cond15a.bmp", "158.bmp"})
        get(std::string("/ForecastIsapi/ForecastIcons/") + missing, 404);
}

TEST_F(ForecastWarningsTest, WarningsScenarioListsItsWarningsWithExpiryFromNow) {
    EXPECT_EQ(warnings().substr(0, 4), "839|");
    // Each warning is id:code:seconds, the seconds added to kFixedNow, so 5:181:600 becomes
    // 5|181|kFixedNow+600, after the interval 30 and the count 2.
    ASSERT_EQ(post("/_control/warnings", "interval=30&list=5:181:600,6:25:-10"), 200);
    EXPECT_EQ(warnings(), "839|30|2|5|181|" + std::to_string(kFixedNow + 600) + "|6|25|" +
                              std::to_string(kFixedNow - 10));
    // An empty list gives count 0, and with no interval given the interval is 60.
    ASSERT_EQ(post("/_control/warnings", "list="), 200);
    EXPECT_EQ(warnings(), "839|60|0");
    // A warning without its seconds is refused, and so is a list of eleven warnings.
    EXPECT_EQ(post("/_control/warnings", "list=5:181"), 400);
    std::string eleven = "list=1:2:3";
    for (int i = 0; i < 10; ++i)
        eleven += ",1:2:3";
    EXPECT_EQ(post("/_control/warnings", eleven), 400);
    ASSERT_EQ(post("/_control/warnings", "clear=1"), 200);
    // After clear the reply still holds tag, interval and count, plus three fields per warning, so
    // its size is a multiple of 3.
    EXPECT_EQ(fields(warnings()).size() % 3, 0u); // tag, interval, count and triples
}

} // namespace
} // namespace vederiv::test
