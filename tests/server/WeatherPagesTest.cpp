// The weather tab pages: the live, forecast and warnings pages for the place their address
// names, and the design that gives the tabs that place.
#include "ServiceFixture.h"

#include "server/model/PlaceDirectory.h"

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
    // Named as the alert settings name their types; the end to the minute (7:00 AM in New York
    // by longitude, now).
    EXPECT_TRUE(has(listed, "Tornado Watch")) << listed;
    EXPECT_TRUE(has(listed, "until 7:10 AM"));
    EXPECT_TRUE(has(listed, "in 10 min"));
    EXPECT_TRUE(has(listed, "Flash Flood Warning"));
    EXPECT_TRUE(has(listed, "until 8:30 AM"));
    EXPECT_TRUE(has(listed, "in 90 min"));
    EXPECT_FALSE(has(listed, "Severe Thunderstorm Warning")) << "already expired";
    EXPECT_FALSE(has(listed, "of type"));
    EXPECT_FALSE(has(listed, "No warnings in force"));
    EXPECT_FALSE(has(listed, "(demo)")) << "a test's warnings are not the model's";

    for (const char* none : {"list=", "list=6:25:-10"}) {
        ASSERT_EQ(post("/_control/warnings", none), 200);
        EXPECT_TRUE(has(get(page), "No warnings in force.")) << none;
    }
}

// Every page about a place, reached by the names the design gives it: each names the place it
// was asked for, in the units asked for where it shows readings, and has its own content.
TEST_F(WeatherPagesTest, EveryPlacePageShowsThePlaceAskedFor) {
    struct Case {
        const char* page;
        const char* content; // an element only this page has
        bool readings;       // shows temperatures, in the units asked for
    };
    const Case cases[] = {
        {"weather-window", "id=\"hours\"", true},
        {"top0", "id=\"hours\"", true},
        {"tab3", "id=\"watchable\"", true},
        {"more-observations", "id=\"about\"", true},
        {"tab4", "Radar pictures", false},
        {"tab5", "Satellite pictures", false},
        {"tab6", "Weather maps", false},
        {"radar", "id=\"locator\"", false},
        {"maps", "id=\"locator\"", false},
        {"tab7", "id=\"normals\"", true},
        {"tab8", "_BOLT_ACTION_CHANGE_LOCATION_", false},
        {"station", "id=\"station\"", false},
        {"top3", "Air quality readings", false},
    };
    for (const Case& c : cases) {
        for (const char* units : {"0", "1"}) {
            SCOPED_TRACE(std::string(c.page) + " units " + units);
            const std::string body =
                get(std::string("/Pages/") + c.page + ".html?ZipCode=90210&Units=" + units);
            EXPECT_TRUE(has(body, "(ZIP 90210)")) << body;
            EXPECT_TRUE(has(body, c.content));
            EXPECT_FALSE(has(body, "No place was given"));
            if (c.readings) {
                EXPECT_TRUE(has(body, units[0] == '1' ? "&deg;C" : "&deg;F"));
                EXPECT_FALSE(has(body, units[0] == '1' ? "&deg;F" : "&deg;C"));
            }
        }
        EXPECT_TRUE(has(get(std::string("/Pages/") + c.page + ".html"), "default place")) << c.page;
    }
    // The pages with nothing from this service say so, and the browser's pages exist.
    for (const char* page : {"top1", "top2", "top4", "share", "affiliate", "outside"})
        EXPECT_TRUE(has(get(std::string("/Pages/") + page + ".html"), "<h2>")) << page;
}

// The station page (the live view's "Sunrise, pressure & more"): the day's sun, the pressure
// and its trend, visibility and the other readings the live view has no room for, as the full
// reply has them, and where and how long ago they were observed.
TEST_F(WeatherPagesTest, TheStationPageHasTheSunPressureAndMore) {
    for (const char* units : {"0", "1"}) {
        SCOPED_TRACE(units);
        const std::string place = std::string("ZipCode=10001&StationID=&Units=") + units;
        const auto live = splitFields(observation(place));
        ASSERT_GT(live.size(), 41u);
        const auto forecast =
            splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&" + place));
        ASSERT_EQ(forecast.size(), 23u);
        const std::string page = get("/Pages/station.html?" + place);
        const std::string pressure = units[0] == '1' ? " hPa" : " inHg";
        for (const std::string& part : {
                 "<td class=\"l\">Sunrise</td><td>" + forecast[20] + "</td>",
                 "<td class=\"l\">Sunset</td><td>" + forecast[21] + "</td>",
                 "<td class=\"l\">Pressure</td><td>" + live[10] + pressure + "</td>",
                 live[19] + pressure + "/h</td>",
                 "<td class=\"l\">Visibility</td><td>" + live[33] +
                     (units[0] == '1' ? " km" : " mi") + "</td>",
                 "<td class=\"l\">Rain this month</td><td>" + live[16],
                 std::string("(KNYC)"),
                 std::string("<span id=\"age\">just now</span>"),
             })
            EXPECT_TRUE(has(page, part)) << part << "\n" << page;
        EXPECT_TRUE(has(page, "Rising ") || has(page, "Falling ") || has(page, "Steady"));
    }
}

// A number that is no ZIP code has no weather: the replies say the code is not known (empty
// readings, names that say so, a forecast that says so, no warnings) instead of showing another
// place's weather; a code without an area of its own takes its neighbour's.
TEST_F(WeatherPagesTest, AZipCodeThatIsNoneHasNoWeather) {
    if (!PlaceDirectory("/usr/share/weather-util").usesInstalledTables())
        GTEST_SKIP() << "weather-util-data is not installed";
    for (const char* zip : {"00000", "99999", "00123"}) {
        SCOPED_TRACE(zip);
        const std::string place = std::string("ZipCode=") + zip + "&StationID=&Units=0";
        const auto live = splitFields(observation(place));
        ASSERT_EQ(live.size(), 43u);
        for (std::size_t i = 1; i <= 34; ++i)
            EXPECT_EQ(live[i], "") << "reading " << i - 1;
        EXPECT_EQ(live[35], std::string("Unknown ZIP code ") + zip);
        EXPECT_EQ(live[36], "No weather for this ZIP code");
        EXPECT_EQ(live[41], "") << "no station";
        EXPECT_EQ(live[42], std::string("Unknown ZIP code ") + zip);
        const auto forecast =
            splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&" + place));
        ASSERT_EQ(forecast.size(), 23u);
        EXPECT_EQ(forecast[2], "Unknown ZIP code");
        EXPECT_EQ(forecast[3], "");
        EXPECT_EQ(get("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&Magic=839&" + place), "839|60|0");
        // The compact poll: no readings and no wind samples, so that none of another place's
        // stays (its last field is not empty: the client would drop the reply).
        EXPECT_EQ(compactObservation(place), "2" + std::string(6, '|') + "|3|0");
        for (const char* page : {"tab0", "tab1", "tab2", "station"})
            EXPECT_TRUE(has(get(std::string("/Pages/") + page + ".html?" + place),
                            std::string("ZIP code ") + zip + " is not known"))
                << page;
    }
    // Text that is no ZIP code at all is not known either.
    const auto text = splitFields(observation("ZipCode=abcde&StationID=&Units=0"));
    ASSERT_EQ(text.size(), 43u);
    EXPECT_EQ(text[3], "");
    EXPECT_EQ(text[35], "Unknown ZIP code");
    // Post office boxes of Manhattan (10008) have no area: a neighbour's weather stands in.
    const auto boxes = splitFields(observation("ZipCode=10008&StationID=&Units=0"));
    ASSERT_EQ(boxes.size(), 43u);
    EXPECT_NE(boxes[3], "");
    EXPECT_NE(boxes[41], "");
    EXPECT_EQ(boxes[42].find("Unknown"), std::string::npos) << boxes[42];
    // A station of one's own wins over a code that is none.
    EXPECT_EQ(splitFields(observation("ZipCode=00000&StationID=KNYC&Units=0"))[41], "KNYC");
}

// The location finder (the design's location-manager address, and the Locations tab): places by
// name or ZIP code, each a link that hands its ZIP code to the program.
TEST_F(WeatherPagesTest, TheLocationFinderFindsPlacesByNameOrZipCode) {
    if (!PlaceDirectory("/usr/share/weather-util").usesInstalledTables())
        GTEST_SKIP() << "weather-util-data is not installed";
    const std::string empty = get("/LocationManager/Location.aspx?");
    EXPECT_TRUE(has(empty, "<title>Nimbolt: find your place</title>"));
    EXPECT_TRUE(has(empty, "<input id=\"q\" name=\"q\""));
    EXPECT_TRUE(has(empty, "autofocus"));
    EXPECT_FALSE(has(empty, "_BOLT_ACTION_ENTER_ZIP_"));

    struct Case {
        const char* query;
        const char* name; // a place among the answers
        const char* zip;  // the code it hands over
    };
    for (const Case& c : {Case{"Boulder%2C+CO", "Boulder, CO", "80310"},
                          Case{"beverly hills", "Beverly Hills, CA", "90212"},
                          Case{"10001", "New York (Manhattan), New York County, NY", "10001"}}) {
        SCOPED_TRACE(c.query);
        const std::string page = get(std::string("/LocationManager/Location.aspx?q=") + c.query);
        EXPECT_TRUE(has(page, std::string(">") + c.name + "</a>")) << page;
        EXPECT_TRUE(has(page, std::string("Location.aspx?_TARGET:_BOLT_ACTION_ENTER_ZIP_=") +
                                  c.zip + "\">" + c.name + "</a>"))
            << page;
    }
    // Every answer hands over exactly five digits; the state narrows the answers.
    const std::string boulder = get("/LocationManager/Location.aspx?q=Boulder%2C+CO");
    for (std::size_t at = boulder.find("_ENTER_ZIP_="); at != std::string::npos;
         at = boulder.find("_ENTER_ZIP_=", at + 1)) {
        const std::string code = boulder.substr(at + 12, 6);
        EXPECT_EQ(code.find_first_not_of("0123456789"), 5u) << code;
    }
    EXPECT_FALSE(has(boulder, ", MT</a>"));
    EXPECT_TRUE(has(get("/LocationManager/Location.aspx?q=00000"), "ZIP code 00000 is not known."));
    EXPECT_TRUE(has(get("/LocationManager/Location.aspx?q=Xqzzyv"), "No place named"));
    EXPECT_TRUE(has(get("/LocationManager/Location.aspx?q=%3Cscript%3E"), "&lt;script&gt;"));

    // The Locations tab finds places too, keeping its own place in the search.
    const std::string tab = get("/Pages/tab8.html?ZipCode=10001&Units=0&q=Boulder%2C+CO");
    EXPECT_TRUE(has(tab, "<input type=\"hidden\" name=\"ZipCode\" value=\"10001\">"));
    EXPECT_TRUE(has(tab, "tab8.html?_TARGET:_BOLT_ACTION_ENTER_ZIP_=80310\">Boulder, CO</a>"))
        << tab;
}

// The weather window's outlook agrees with the forecast the program shows: today's high and low
// are the forecast reply's first day, the hours are the Forecast tab's first six, and the
// warnings in force are counted with a link to the Alerts tab.
TEST_F(WeatherPagesTest, TheOutlookAgreesWithTheForecastAndCountsTheWarnings) {
    const std::string place = "ZipCode=10001&StationID=&Units=0";
    const auto days = splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&" + place));
    ASSERT_EQ(days.size(), 23u);
    const std::string outlook = get("/Pages/weather-window.html?" + place);
    EXPECT_TRUE(has(outlook, "High " + days[3] + "&deg;F / Low " + days[4] + "&deg;F")) << outlook;
    EXPECT_TRUE(has(outlook, "(demo)"));
    const std::string forecast = get("/Pages/tab1.html?" + place);
    const std::size_t hours = forecast.find("id=\"hourly\"");
    ASSERT_NE(hours, std::string::npos);
    std::size_t at = forecast.find("</tr>", hours) + 5; // past the heading
    for (int h = 0; h < 6; ++h) {
        const std::size_t end = forecast.find("</tr>", at) + 5;
        const std::string hourRow = forecast.substr(at, end - at);
        // Hour and temperature cells, as the outlook has them.
        const std::size_t cells = hourRow.find("</td><td>", hourRow.find("</td><td>") + 9);
        EXPECT_TRUE(has(outlook, hourRow.substr(0, cells))) << hourRow;
        at = end;
    }
    EXPECT_EQ(count(outlook, "<tr>"), 7u);

    ASSERT_EQ(post("/_control/warnings", "list=5:181:600,6:25:-10,7:26:5400"), 200);
    const std::string warned = get("/Pages/weather-window.html?" + place);
    EXPECT_TRUE(has(warned, ">2 warnings in force</a>")) << warned;
    EXPECT_TRUE(has(warned, "_TARGET:_BOLT_ACTION_SET_TAB_=_TAB_ALERT_&amp;"));
    ASSERT_EQ(post("/_control/warnings", "list=6:25:-10"), 200);
    EXPECT_TRUE(has(get("/Pages/weather-window.html?" + place), "No warnings in force."));
}

// The alerts page shows each reading that "MyAlert=n" names with the value the observation
// reply has for it now; indices that name no watched reading are left out, and the feels-like
// alert (indices 1 and 14) is one row named by the temperature.
TEST_F(WeatherPagesTest, TheAlertsPageShowsTheCrossedReadingsNow) {
    const std::string place = "ZipCode=10001&StationID=&Units=1";
    const auto live = splitFields(observation(place));
    ASSERT_GT(live.size(), 20u);
    auto value = [&live](int index) { return live[static_cast<std::size_t>(index) + 1]; };
    struct Case {
        const char* alerts;
        std::vector<std::string> rows; // "name</td><td>value"
    };
    const std::string feelsLike =
        std::stod(value(2)) > 21 ? "Heat Index</td><td>" : "Wind Chill</td><td>";
    const Case cases[] = {
        {"&MyAlert=2&MyAlert=10",
         {"Temperature</td><td>" + value(2) + " &deg;C", "Humidity</td><td>" + value(10) + " %"}},
        {"&MyAlert=9&MyAlert=18&MyAlert=26",
         {"Pressure</td><td>" + value(9) + " hPa",
          "Pressure Change</td><td>" + value(18) + " hPa/h",
          "Sustained Wind</td><td>" + value(26) + " km/h"}},
        {"&MyAlert=6&MyAlert=7&MyAlert=8&MyAlert=11&MyAlert=12&MyAlert=13",
         {"Wind Gust</td><td>" + value(6) + " km/h", "Daily Rain</td><td>" + value(7) + " mm",
          "Rainfall Rate</td><td>" + value(8) + " mm/h",
          "High Temp</td><td>" + value(11) + " &deg;C", "Low Temp</td><td>" + value(12) + " &deg;C",
          "Dew Point</td><td>" + value(13) + " &deg;C"}},
        {"&MyAlert=14&MyAlert=1&myalert=14", {feelsLike + value(14) + " &deg;C"}},
        // Out of range, not watched, not a number: left out, the rest still shown.
        {"&MyAlert=0&MyAlert=33&MyAlert=3&MyAlert=-2&MyAlert=2x&MyAlert=002&MyAlert=&MyAlert=10",
         {"Humidity</td><td>" + value(10) + " %"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alerts);
        const std::string page = get("/Pages/more-observations.html?" + place + c.alerts);
        EXPECT_TRUE(has(page, "id=\"crossed\""));
        EXPECT_EQ(count(page, "<tr>"), 1 + c.rows.size()) << page;
        for (const std::string& r : c.rows)
            EXPECT_TRUE(has(page, "<td class=\"l\">" + r + "</td>")) << r << "\n" << page;
        EXPECT_TRUE(has(page, "_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_4"));
    }
    // None that names a watched reading: what MyAlerts is, where to set it, and every reading
    // it can watch.
    for (const char* none : {"", "&MyAlert=33&MyAlert=5"}) {
        const std::string page = get("/Pages/more-observations.html?" + place + none);
        EXPECT_TRUE(has(page, "id=\"about\"")) << none;
        EXPECT_FALSE(has(page, "id=\"crossed\"")) << none;
        EXPECT_TRUE(has(page, "_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_4"));
        EXPECT_EQ(count(page, "<tr>"), 1u + 13) << none;
        // When the same reading alerts again, as the program decides it.
        EXPECT_TRUE(has(page, "has passed since you opened it. Until you open it, a reading "
                              "that crosses its limit again alerts again."))
            << none;
    }
}

// The almanac's sunrise and sunset follow the season, and far north, where the sun stays up in
// June and down in December, it says so in place of a time; the forecast's days alike.
TEST_F(WeatherPagesTest, TheAlmanacFollowsTheSunAllYearRound) {
    struct Case {
        const char* place;
        std::int64_t daysLater;
        std::vector<std::string> has;
        std::vector<std::string> hasNot;
    };
    const Case cases[] = {
        {"ZipCode=10001", 0, {"Today</td><td>4:", " PM</td><td>14 h "}, {"all day"}},
        {"ZipCode=10001", 195, {"Today</td><td>7:", " PM</td><td>9 h "}, {"all day"}},
        {"ZipCode=99723", 0, {"Today</td><td>Up all day</td><td>&ndash;</td><td>24 h 0 min"}, {}},
        {"ZipCode=99723",
         195,
         {"Today</td><td>Down all day</td><td>&ndash;</td><td>0 h 0 min"},
         {}},
    };
    const std::int64_t start = now.load();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " +" + std::to_string(c.daysLater) + " days");
        now = start + c.daysLater * 86400;
        const std::string page = get(std::string("/Pages/tab7.html?") + c.place + "&Units=0");
        for (const std::string& part : c.has)
            EXPECT_TRUE(has(page, part)) << part << "\n" << page;
        for (const std::string& part : c.hasNot)
            EXPECT_FALSE(has(page, part)) << part;
        EXPECT_TRUE(has(page, "Normal high</td><td>"));
    }
    EXPECT_TRUE(has(get("/Pages/tab1.html?ZipCode=99723&Units=0"), "Down all day</td><td>&ndash;"));
    now = start;
}

// What a request carries never reaches the page or the design as markup or as a field of its own.
TEST_F(WeatherPagesTest, HostileTextIsEscaped) {
    for (const char* page : {"tab0", "tab1", "tab2", "tab3", "tab4", "tab7", "tab8",
                             "weather-window", "more-observations", "station", "top0", "top3"}) {
        const std::string body = get(std::string("/Pages/") + page +
                                     ".html?ZipCode=%3Cscript%3Ex%3C%2Fscript%3E%22'"
                                     "&StationID=%3Cb%3E");
        EXPECT_FALSE(has(body, "<script>")) << page;
        EXPECT_FALSE(has(body, "<b>")) << page;
        EXPECT_TRUE(has(body, "&quot;&lt;script&gt;x&lt;/script&gt;&quot;&#39;&quot; is not a ZIP"))
            << page;
    }
    for (const char* page : {"/Pages/more-observations.html?MyAlert=%3Cscript%3E&MyAlert=2",
                             "/Pages/brand.html?skin=%3Cscript%3E",
                             "/Pages/news.html?id=%3Cscript%3E", "/Pages/%3Cscript%3E.html"})
        EXPECT_FALSE(has(get(page), "<script>")) << page;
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

    // The weather window and the alerts page carry the place too; the alerts page's address
    // stays open, so that the program's "&MyAlert=n" appends to it, with or without a place.
    const std::string base = server.baseUrl() + "/Pages/";
    const auto placed = splitFields(get("/GetDesign60.aspx?Magic=52807&ZipCode=90210&Units=1"));
    ASSERT_GT(placed.size(), 12u);
    EXPECT_EQ(placed[10], base + "weather-window.html?ZipCode=90210&Units=1");
    EXPECT_EQ(placed[12], base + "more-observations.html?ZipCode=90210&Units=1");
    const auto bare = splitFields(get("/GetDesign60.aspx?Magic=52807"));
    EXPECT_EQ(bare[10], base + "weather-window.html");
    EXPECT_EQ(bare[12], base + "more-observations.html?");
    for (const std::string& alerts : {placed[12], bare[12]}) {
        const std::string page = get(alerts.substr(server.baseUrl().size()) + "&MyAlert=2");
        EXPECT_TRUE(has(page, "<td class=\"l\">Temperature</td>")) << alerts;
        EXPECT_EQ(has(page, "(ZIP 90210)"), alerts == placed[12]);
    }
}

} // namespace
} // namespace vederiv::test
