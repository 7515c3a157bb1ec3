// The weather tab pages: the live, forecast and warnings pages for the place their address
// names, and the design that gives the tabs that place.
#include "ServiceFixture.h"

namespace vederiv::test {
namespace {

class WeatherPagesTest : public ServiceTest {
protected:
    int post(const std::string& path, const std::string& form) const {
        auto res = client().Post(path, form, "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
};

// Each page shows the weather of the ZIP code asked for, the same numbers the program's own
// replies carry for it, and says that the weather is made up.
TEST_F(WeatherPagesTest, PagesCarryTheModelsValuesForThePlaceAsked) {
    for (const char* zip : {"10001", "90210", "60614"}) {
        SCOPED_TRACE(zip);
        const std::string place = std::string("ZipCode=") + zip + "&StationID=&Units=0";
        const auto days =
            splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&" + place));
        ASSERT_EQ(days.size(), 23u);
        const std::string forecast = get("/Pages/tab1.html?" + place);
        EXPECT_TRUE(has(forecast, std::string("(ZIP ") + zip + ")"));
        EXPECT_TRUE(has(forecast, "(demo)"));
        EXPECT_FALSE(has(forecast, "No place was given"));
        for (std::size_t d = 0; d < 3; ++d) {
            const std::size_t at = 2 + 6 * d; // name, high, low, code, two lines
            EXPECT_TRUE(has(forecast, "<td>" + days[at + 4] + ", " + days[at + 5] + "</td><td>" +
                                          days[at + 1] + "</td><td>" + days[at + 2] + "</td>"))
                << "day " << d << ": " << days[at];
        }
        EXPECT_EQ(count(forecast, "<tr>"), 1u + 24 + 1u + 5) << "24 hours and five days";
        EXPECT_EQ(forecast, get("/Pages/forecast.html?" + place));

        const auto live = splitFields(observation(place));
        ASSERT_GT(live.size(), 41u);
        const std::string page = get("/Pages/tab0.html?" + place);
        EXPECT_TRUE(has(page, "<td>" + live[3] + " &deg;F</td>")) << live[3];
        EXPECT_TRUE(has(page, "(" + live[41] + ")")) << live[41];
        EXPECT_TRUE(has(page, "(demo)"));
    }
    // Metric units, and a change of the forecast moves the page's days as it moves the reply's.
    const std::string metric = "ZipCode=10001&Units=1";
    const auto before =
        splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&" + metric));
    ASSERT_EQ(post("/_control/forecast", "change=1"), 200);
    const auto after = splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&" + metric));
    ASSERT_NE(before[3], after[3]);
    const std::string page = get("/Pages/tab1.html?" + metric);
    EXPECT_TRUE(has(page, "High &deg;C"));
    EXPECT_TRUE(has(page, "</td><td>" + after[3] + "</td><td>" + after[4] + "</td>"));
}

TEST_F(WeatherPagesTest, WithoutAPlaceThePageSaysItShowsTheDefault) {
    for (const char* page : {"/Pages/tab0.html", "/Pages/tab1.html", "/Pages/tab2.html"})
        EXPECT_TRUE(has(get(page), "No place was given: showing the default place.")) << page;
}

TEST_F(WeatherPagesTest, TheAlertsPageListsTheScenariosWarningsStillInForce) {
    const std::string page = "/Pages/tab2.html?ZipCode=10001&Units=0";
    ASSERT_EQ(post("/_control/warnings", "list=5:181:600,6:25:-10,7:26:5400"), 200);
    const std::string listed = get(page);
    EXPECT_TRUE(has(listed, "Warning of type 181")) << listed;
    EXPECT_TRUE(has(listed, "in 10 min"));
    EXPECT_TRUE(has(listed, "Warning of type 26"));
    EXPECT_TRUE(has(listed, "in 90 min"));
    EXPECT_FALSE(has(listed, "type 25")) << "already expired";
    EXPECT_FALSE(has(listed, "No warnings in force"));
    EXPECT_FALSE(has(listed, "(demo)")) << "a test's warnings are not the model's";

    for (const char* none : {"list=", "list=6:25:-10"}) {
        ASSERT_EQ(post("/_control/warnings", none), 200);
        EXPECT_TRUE(has(get(page), "No warnings in force.")) << none;
    }
}

// What a request carries never reaches the page or the design as markup or as a field of its own.
TEST_F(WeatherPagesTest, HostileTextIsEscaped) {
    for (const char* page : {"tab0", "tab1", "tab2"}) {
        const std::string body = get(std::string("/Pages/") + page +
                                     ".html?ZipCode=%3Cscript%3Ex%3C%2Fscript%3E%22'"
                                     "&StationID=%3Cb%3E");
        EXPECT_FALSE(has(body, "<script>")) << page;
        EXPECT_FALSE(has(body, "<b>")) << page;
        EXPECT_TRUE(has(body, "&quot;&lt;script&gt;x&lt;/script&gt;&quot;&#39;&quot; is not a ZIP"))
            << page;
    }
}

// The design gives the tab pages the place and units it was asked for, and drops anything that
// is not a plain ZIP code, station id or units digit.
TEST_F(WeatherPagesTest, TheDesignsTabAddressesCarryThePlace) {
    struct Case {
        const char* request;
        const char* query;
    };
    const Case cases[] = {
        {"ZipCode=90210&StationID=KLAX&Units=1", "?ZipCode=90210&StationID=KLAX&Units=1"},
        {"ZipCode=10001&StationID=&Units=0", "?ZipCode=10001&Units=0"},
        {"ZipCode=1%7C2&StationID=K%26X&Units=7", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string design = get(std::string("/GetDesign60.aspx?Magic=52807&") + c.request);
        const std::string tab = server.baseUrl() + "/Pages/tab1.html" + c.query + "|Forecast|";
        EXPECT_TRUE(has(design, tab)) << c.request;
        EXPECT_EQ(splitFields(design).size(), splitFields(get("/GetDesign60.aspx?")).size())
            << c.request;
    }
    // The address the design gives is the page of that place.
    EXPECT_TRUE(has(get("/Pages/tab1.html?ZipCode=90210&StationID=KLAX&Units=1"), "(ZIP 90210)"));
}

} // namespace
} // namespace vederiv::test
