// The request values as the data objects send them: every address is built from the object's
// own copy of the context, and an exchange keeps the values it started with.
#include "data/ForecastData.h"
#include "data/WarningData.h"
#include "data/WeatherDataLogger.h"
#include "tests/data/DataObjectFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using data::RequestContext;

TEST(RequestAddressTest, EachAddressSendsTheContextItIsGiven) {
    RequestContext context;
    context.zipCode = "60601";
    context.stationId = "KORD";
    context.clientNumber = "777";
    context.units = 1;
    context.level = 4;
    context.fullDisplayActive = true;
    constexpr int64_t kNow = 1780315200;
    struct Case {
        const char* name;
        std::function<std::string(const RequestContext&)> build;
    };
    const Case cases[] = {
        {"forecast",
         [](const RequestContext& c) { return data::ForecastRequestUrl("p?", c, kNow); }},
        {"warnings",
         [](const RequestContext& c) { return data::WarningRequestUrl("p?", c, kNow); }},
        {"live", [](const RequestContext& c) { return data::LiveRequestUrl("p?", c, kNow); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = c.build(context);
        EXPECT_EQ(url.rfind("p?Magic=", 0), 0u) << url;
        for (const char* part :
             {"&ZipCode=60601&", "&StationID=KORD&", "&Units=1&", "&RegNum=777&", "&t=1780315200&"})
            EXPECT_NE(url.find(part), std::string::npos) << part << " in " << url;
        EXPECT_TRUE(url.ends_with("&lv=4")) << url;
        // Another context gives another address: nothing is taken from elsewhere.
        RequestContext imperial = context;
        imperial.units = 0;
        imperial.zipCode = "10001";
        const std::string other = c.build(imperial);
        EXPECT_NE(other.find("&Units=0&"), std::string::npos) << other;
        EXPECT_NE(other.find("&ZipCode=10001&"), std::string::npos) << other;
    }
    EXPECT_NE(data::LiveRequestUrl("p?", context, kNow).find("&Fore=1&"), std::string::npos);
    context.fullDisplayActive = false;
    EXPECT_NE(data::LiveRequestUrl("p?", context, kNow).find("&Fore=0&"), std::string::npos);
}

// The window changes the place while a forecast exchange runs: the running exchange asks for
// the place it started with, the next one for the new place.
class ForecastContextTest : public testing_support::DataObjectFixture<data::CForecastData> {
protected:
    void SetUp() override {
        DataObjectFixture::SetUp();
        ASSERT_EQ(object.CreateDataWindow(), 1);
        object.SetForecastUrl(server.baseUrl() + "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&");
    }
    size_t asked(const std::string& zip) {
        size_t n = 0;
        for (const std::string& line : server.requests())
            n += line.find("ZipCode=" + zip + "&") != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(ForecastContextTest, ARunningExchangeKeepsThePlaceItStartedWith) {
    object.FetchNow();
    request.zipCode = "60601"; // before the exchange has ended
    request.units = 1;
    handRequest();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(asked("10001"), 1u);
    EXPECT_EQ(asked("60601"), 0u);

    object.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(asked("60601"), 1u);
    const std::vector<std::string> lines = server.requests();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("&Units=1&"), std::string::npos) << lines.back();
}

TEST_F(ForecastContextTest, NothingIsAskedUntilThePlaceIsKnown) {
    request = {};
    handRequest();
    object.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(server.requests().empty());
    request.stationId = "KORD"; // a station alone is a place
    handRequest();
    object.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
