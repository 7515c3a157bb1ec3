#include "ServiceFixture.h"

#include "server/source/NwsReplies.h"
#include "server/source/RadarLoop.h"
#include "tests/support/FakeNwsUpstream.h"
#include "tests/support/HostileNwsReplies.h"
#include "tests/support/TaskEnvironment.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>

namespace vederiv::test {
namespace {

using testing_support::FakeNwsUpstream;

constexpr const char* kObservation = "/stations/KNYC/observations/latest";
constexpr const char* kForecast = "/gridpoints/OKX/33,36/forecast";
constexpr const char* kHourly = "/gridpoints/OKX/33,36/forecast/hourly";
constexpr const char* kRadarLoop = "/ridge/standard/KDIX_loop.gif";
constexpr const char* kNewYork = "ZipCode=10001&StationID=";

// Positions in the full reply: the tag, 34 readings, then the trailer.
constexpr std::size_t kValue = 1, kStationName1 = 35, kStationName2 = 36, kFieldCount = 43;

double fahrenheit(double celsius) {
    return celsius * 9 / 5 + 32;
}

// The reference service answering from the National Weather Service API, here a fake one on
// loopback that serves New York's replies around the service's clock.
class NwsSourceTest : public ServiceTest {
protected:
    void SetUp() override {
        upstream = std::make_unique<FakeNwsUpstream>([this] { return now.load(); });
        upstream->serveFile(kObservation, "observation-knyc.json");
        upstream->serveFile("/points/*", "points-10001.json");
        upstream->serveFile(kForecast, "forecast-tonight.json");
        upstream->serveFile("/alerts/active*", "alerts-10001.json");
        startNws();
    }

    void startNws(const std::string& cacheFolder = "", SourceKind kind = SourceKind::Nws,
                  bool online = true) {
        ReferenceService::Options options;
        options.source = kind;
        options.nws.base = upstream->baseUrl();
        options.nws.radarBase = upstream->baseUrl(); // the radar pictures' host, here the same
        options.nws.contact = "weather-desk@example.org";
        options.nws.cacheFolder = cacheFolder;
        options.nws.timeoutSeconds = exchangeSeconds;
        options.online = [online] { return online; };
        server.restart(options);
    }

    std::vector<std::string> full(const std::string& fields = kNewYork,
                                  const std::string& units = "0") {
        auto reply = splitFields(observation(fields + "&Units=" + units));
        EXPECT_EQ(reply.size(), kFieldCount);
        reply.resize(kFieldCount);
        return reply;
    }

    static bool readingsEmpty(const std::vector<std::string>& reply) {
        for (std::size_t i = 0; i < 34; ++i)
            if (!reply[kValue + i].empty())
                return false;
        return true;
    }

    // A source of its own on the same fake, for the forecast and warnings.
    std::unique_ptr<WeatherSource> nwsSource() const {
        NwsSettings settings;
        settings.base = upstream->baseUrl();
        settings.timeoutSeconds = 2;
        return makeNwsSource(settings);
    }
    Place newYork() const { return PlaceDirectory("/usr/share/weather-util").resolve("10001", ""); }

    std::unique_ptr<FakeNwsUpstream> upstream;
    int exchangeSeconds = 2;
};

TEST_F(NwsSourceTest, ObservationShowsWhatTheStationReportsInBothUnits) {
    auto imperial = full(kNewYork, "0");
    EXPECT_EQ(imperial[kValue + 2], "71.1");  // 21.7 °C
    EXPECT_EQ(imperial[kValue + 3], "230");   // wind from
    EXPECT_EQ(imperial[kValue + 4], "9");     // 14.76 km/h
    EXPECT_EQ(imperial[kValue + 9], "29.99"); // 101560 Pa
    EXPECT_EQ(imperial[kValue + 10], "61");
    EXPECT_EQ(imperial[kValue + 13], "57.4"); // dew point 14.1 °C
    EXPECT_EQ(imperial[kValue + 14], "71.1"); // feels like: neither hot nor cold
    EXPECT_EQ(imperial[kValue + 31], "4987"); // lowest cloud layer, 1520 m
    EXPECT_EQ(imperial[kValue + 32], "10.0"); // 16090 m
    // Null in the reply (gust, rain, the day's extremes) and never reported: empty.
    for (std::size_t i : {5, 6, 7, 8, 11, 12, 15, 17, 19, 24, 29, 30, 33})
        EXPECT_EQ(imperial[kValue + i], "") << "reading " << i;
    EXPECT_EQ(imperial[kStationName1], "New York City Central Park");
    EXPECT_EQ(imperial[kStationName2], "Station KNYC");

    auto metric = full(kNewYork, "1");
    EXPECT_EQ(metric[kValue + 2], "21.7");
    EXPECT_EQ(metric[kValue + 4], "15");
    EXPECT_EQ(metric[kValue + 9], "1015.6");
    EXPECT_EQ(metric[kValue + 32], "16.1");

    // One upstream request for both, asking as the API wants to be asked.
    EXPECT_EQ(upstream->requests(), std::vector<std::string>{kObservation});
    EXPECT_NE(upstream->lastUserAgent().find("weather-desk@example.org"), std::string::npos);

    // The compact poll agrees, with the one wind the station reported in every sample.
    auto compact = splitFields(compactObservation(std::string(kNewYork) + "&Units=0"));
    ASSERT_EQ(compact.size(), 9u + 6 * 3);
    EXPECT_EQ(compact[1], "71.1");
    EXPECT_EQ(compact[3], ""); // no gust reported
    for (std::size_t sample = 0; sample < 6; ++sample) {
        EXPECT_EQ(compact[9 + sample * 3], "230");
        EXPECT_EQ(compact[10 + sample * 3], "9");
    }
}

// Whatever goes wrong upstream, the reply says so and shows no reading at all.
TEST_F(NwsSourceTest, WithoutAUsableObservationTheReplySaysSo) {
    struct Case {
        const char* what;
        FakeNwsUpstream::Reply reply;
    };
    const Case cases[] = {
        {"two hours old",
         {200, FakeNwsUpstream::fixture("observation-knyc-stale.json"), {}, false}},
        {"server error", {500, "{}", {}, false}},
        {"malformed", {200, R"({"properties": {"temperature": )", {}, false}},
        {"unknown station", {404, R"({"status": 404})", {}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        upstream->serve(kObservation, c.reply);
        startNws();
        auto reply = full();
        EXPECT_TRUE(readingsEmpty(reply));
        EXPECT_EQ(reply[kStationName1], "New York City Central Park");
        EXPECT_EQ(reply[kStationName2], "No recent observation");
    }
}

// Without a wind reading the compact poll carries no wind samples: an empty direction would turn
// the compass north. A wind without a direction still gives its speed.
TEST_F(NwsSourceTest, CompactPollsCarryNoWindSamplesWithoutAWindReading) {
    const std::string observation = FakeNwsUpstream::fixture("observation-knyc.json");
    const std::string direction = R"j("value": 230)j";
    std::string noDirection = observation;
    noDirection.replace(noDirection.find(direction), direction.size(), R"("value": null)");
    struct Case {
        const char* what;
        FakeNwsUpstream::Reply reply;
        std::size_t samples;
    };
    const Case cases[] = {
        {"no values",
         {200,
          R"j({"properties": {"timestamp": "@NOW-540@",
              "temperature": {"unitCode": "wmoUnit:degC", "value": null},
              "windDirection": {"unitCode": "wmoUnit:degree_(angle)", "value": null},
              "windSpeed": {"unitCode": "wmoUnit:km_h-1", "value": null}}})j",
          {},
          false},
         0},
        {"two hours old",
         {200, FakeNwsUpstream::fixture("observation-knyc-stale.json"), {}, false},
         0},
        {"unknown station", {404, R"({"status": 404})", {}, false}, 0},
        {"no direction", {200, noDirection, {}, false}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        upstream->serve(kObservation, c.reply);
        startNws();
        full(); // what the poll is answered from
        const std::string body = compactObservation(std::string(kNewYork) + "&Units=0");
        const auto compact = splitFields(body);
        ASSERT_EQ(compact.size(), 9 + 3 * c.samples) << body;
        EXPECT_EQ(compact[8], std::to_string(c.samples));
        for (std::size_t sample = 0; sample < c.samples; ++sample) {
            EXPECT_EQ(compact[9 + sample * 3], "");
            EXPECT_EQ(compact[10 + sample * 3], "9");
        }
        EXPECT_FALSE(compact.back().empty()) << "the client drops a reply that ends empty";
    }
}

TEST_F(NwsSourceTest, CompactPollsAreAnsweredFromWhatIsKept) {
    // Nothing kept yet: the poll fails rather than asking the upstream.
    get("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&Magic=63514&RegNum=0&ZipCode=10001&StationID="
        "&Units=0&Version=6.07&Fore=1&t=77&lv=0",
        503);
    EXPECT_EQ(upstream->requestsTo(kObservation), 0u);

    full();
    for (int poll = 1; poll <= 150; ++poll) { // five minutes of 2-second polls
        now += 2;
        EXPECT_EQ(splitFields(compactObservation(std::string(kNewYork) + "&Units=0"))[1], "71.1");
        if (poll % 15 == 0)
            full(); // and a full request every 30 s
    }
    EXPECT_EQ(upstream->requestsTo(kObservation), 1u);

    now += 15 * 60; // the observation is due again
    full();
    EXPECT_EQ(upstream->requestsTo(kObservation), 2u);
}

// Requests that arrive together each read the clock before waiting for the one exchange: the
// one that read it a second earlier still gets the reply just fetched.
TEST_F(NwsSourceTest, RequestsThatArriveTogetherAskTheUpstreamOnce) {
    full();
    now -= 1;
    full();
    EXPECT_EQ(upstream->requestsTo(kObservation), 1u);
}

TEST_F(NwsSourceTest, RefusalsAndErrorsMakeItWait) {
    const std::string httpDate = [&] {
        std::time_t at = static_cast<std::time_t>(now.load() + 300);
        std::tm parts{};
        gmtime_r(&at, &parts);
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
        return std::string(text);
    }();
    struct Case {
        int status;
        std::map<std::string, std::string> headers;
        std::int64_t quietSeconds;
    };
    const Case cases[] = {
        {429, {{"Retry-After", "120"}}, 120},
        {503, {{"Retry-After", httpDate}}, 300},
        {500, {}, 60}, // without Retry-After: a minute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        now = kFixedNow;
        upstream = std::make_unique<FakeNwsUpstream>([this] { return now.load(); });
        upstream->serve(kObservation, {c.status, R"({"status": 0})", c.headers, false});
        startNws();
        EXPECT_TRUE(readingsEmpty(full()));
        now += c.quietSeconds - 1;
        full();
        EXPECT_EQ(upstream->requestsTo(kObservation), 1u) << "asked again too soon";
        now += 2;
        upstream->serveFile(kObservation, "observation-knyc.json");
        EXPECT_EQ(full()[kValue + 2], "71.1");
        EXPECT_EQ(upstream->requestsTo(kObservation), 2u);
    }
}

TEST_F(NwsSourceTest, AHungUpstreamIsGivenUp) {
    upstream->serve(kObservation, {200, "", {}, /*hang=*/true});
    auto reply = full(); // answered once the exchange's time is up
    EXPECT_TRUE(readingsEmpty(reply));
    EXPECT_EQ(reply[kStationName2], "No recent observation");
    full(); // waits, as after any failure: not a second hung exchange
    EXPECT_EQ(upstream->requestsTo(kObservation), 1u);
}

// However long an exchange may take, stopping the service ends it: a program's exit waits for
// its built-in service.
TEST_F(NwsSourceTest, StoppingEndsAnExchangeUnderWay) {
    upstream->serve(kObservation, {200, "", {}, /*hang=*/true});
    exchangeSeconds = 24 * 3600;
    startNws();
    std::thread asker([this] {
        auto cli = client();
        cli.set_read_timeout(24 * 3600);
        cli.Get("/WxDataIsapi/WxDataIsapi.cgi?GetData60&ZipCode=10001&Units=0");
    });
    for (int i = 0; i < 1000 && upstream->requestsTo(kObservation) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(upstream->requestsTo(kObservation), 1u);
    server.stop(); // returns once the exchange has been given up
    asker.join();
    EXPECT_EQ(server.port(), -1);
}

TEST_F(NwsSourceTest, KeptRepliesOutliveTheServiceAndABadReply) {
    testing_support::TempDir cache;
    startNws(cache.path());
    full();
    startNws(cache.path()); // a new run finds the reply on disk
    EXPECT_EQ(full()[kValue + 2], "71.1");
    EXPECT_EQ(upstream->requestsTo(kObservation), 1u);

    now += 16 * 60; // due again, but the new reply is broken: the kept one still stands
    upstream->serve(kObservation, {200, "{\"properties\": [", {}, false});
    EXPECT_EQ(full()[kValue + 2], "71.1");
    EXPECT_EQ(upstream->requestsTo(kObservation), 2u);
}

TEST_F(NwsSourceTest, PlacesWithoutAStationOfTheirOwn) {
    if (!PlaceDirectory("/usr/share/weather-util").usesInstalledTables())
        GTEST_SKIP() << "weather-util-data is not installed";
    // The API's own reply for a ZIP code that has no station of its own is never asked for.
    // 10008 (post office boxes) has no area of its own; 10007 and 10009 stand in for it.
    auto reply = full("ZipCode=10008&StationID=");
    EXPECT_TRUE(readingsEmpty(reply));
    EXPECT_EQ(reply[kStationName2], "No station for this ZIP code");
    EXPECT_EQ(upstream->requests().size(), 0u);

    // Chosen automatically: the labelled model stands in there, and whenever offline.
    struct Case {
        const char* fields;
        bool online;
        bool demo;
    };
    for (const Case& c : {Case{"ZipCode=10008&StationID=", true, true},
                          Case{"ZipCode=10001&StationID=", false, true},
                          Case{"ZipCode=10001&StationID=", true, false},
                          Case{"ZipCode=&StationID=KNYC", true, false}}) {
        SCOPED_TRACE(std::string(c.fields) + (c.online ? " online" : " offline"));
        startNws("", SourceKind::Automatic, c.online);
        reply = full(c.fields);
        EXPECT_EQ(reply[kStationName1].ends_with(" (demo)"), c.demo) << reply[kStationName1];
        EXPECT_FALSE(readingsEmpty(reply));
    }
}

// Chosen automatically, an API that cannot be reached at all means the machine is not really
// online: the labelled model stands in. An API that answers badly is said to have failed.
TEST_F(NwsSourceTest, AutomaticChoiceTakesTheModelOnlyWhenTheApiCannotBeReached) {
    upstream->serve(kObservation, {500, "{}", {}, false});
    startNws("", SourceKind::Automatic);
    auto reply = full();
    EXPECT_EQ(reply[kStationName2], "No recent observation");
    EXPECT_TRUE(readingsEmpty(reply));

    const std::string closed = "http://127.0.0.1:1"; // nothing listens there
    for (SourceKind kind : {SourceKind::Automatic, SourceKind::Nws}) {
        ReferenceService::Options options;
        options.source = kind;
        options.nws.base = closed;
        options.online = [] { return true; };
        server.restart(options);
        reply = full();
        const bool automatic = kind == SourceKind::Automatic;
        SCOPED_TRACE(automatic ? "automatic" : "nws");
        EXPECT_EQ(reply[kStationName1].ends_with(" (demo)"), automatic);
        EXPECT_EQ(readingsEmpty(reply), !automatic);
        // The compact polls follow the same choice.
        auto cli = client();
        auto compact = cli.Get("/WxDataIsapi/WxDataIsapi.cgi?GetCData60&ZipCode=10001&Units=0");
        ASSERT_TRUE(compact);
        EXPECT_EQ(compact->status, automatic ? 200 : 503);
    }
}

TEST_F(NwsSourceTest, ForecastDaysFollowThePeriodsStartingTonight) {
    auto source = nwsSource();
    ForecastRecord forecast = source->forecast(newYork(), now);
    ASSERT_EQ(forecast.days.size(), 3u) << forecast.problem;
    const ForecastDayRecord& tonight = forecast.days[0];
    EXPECT_EQ(tonight.title, "Tonight");
    EXPECT_FALSE(tonight.highC);
    ASSERT_TRUE(tonight.lowC);
    EXPECT_NEAR(fahrenheit(*tonight.lowC), 58, 1e-9);
    EXPECT_EQ(tonight.condition, 2 + 79); // partly cloudy, at night
    EXPECT_EQ(tonight.text1, "Partly Cloudy");

    const ForecastDayRecord& tuesday = forecast.days[1];
    EXPECT_EQ(tuesday.title, "Tuesday");
    ASSERT_TRUE(tuesday.highC && tuesday.lowC);
    EXPECT_NEAR(fahrenheit(*tuesday.highC), 75, 1e-9);
    EXPECT_NEAR(fahrenheit(*tuesday.lowC), 60, 1e-9);
    EXPECT_EQ(tuesday.condition, 56 + 5); // a chance of thunderstorms
    EXPECT_EQ(tuesday.text1, "Chance Showers And");
    EXPECT_EQ(tuesday.text2, "Thunderstorms");
    EXPECT_EQ(forecast.days[2].title, "Wednesday");
    EXPECT_EQ(forecast.days[2].condition, 1); // mostly clear

    // Within the hour the kept forecast serves; a period that is over drops out of it.
    upstream->serve(kForecast, {500, "{}", {}, false});
    EXPECT_EQ(source->forecast(newYork(), now + 1800).days[0].title, "Tonight");
    now += 36000 + 1;
    forecast = source->forecast(newYork(), now);
    ASSERT_FALSE(forecast.days.empty());
    EXPECT_EQ(forecast.days[0].title, "Tuesday");
    EXPECT_EQ(upstream->requestsTo("/points/40.7506,-73.9973"), 1u); // the grid is kept for days
    EXPECT_EQ(upstream->requestsTo(kForecast), 2u);
}

TEST_F(NwsSourceTest, WarningsInForceKeepTheirIdentity) {
    auto source = nwsSource();
    AlertsRecord first = source->alerts(newYork(), now);
    ASSERT_EQ(first.alerts.size(), 2u) << "the expired advisory is left out";
    EXPECT_EQ(first.alerts[0].event, "Winter Storm Warning");
    EXPECT_EQ(first.alerts[0].typeCode, 81);
    EXPECT_EQ(first.alerts[0].expires, now + 36000); // when it ends, not when the message does
    EXPECT_EQ(first.alerts[1].typeCode, 181);        // tornado watch
    EXPECT_GT(first.alerts[0].id, 0);
    EXPECT_NE(first.alerts[0].id, first.alerts[1].id);

    AlertsRecord again =
        makeNwsSource({upstream->baseUrl(), "", "", 2, {}})->alerts(newYork(), now);
    ASSERT_EQ(again.alerts.size(), 2u);
    EXPECT_EQ(again.alerts[0].id, first.alerts[0].id); // the same warning, the same id
    EXPECT_EQ(upstream->requestsTo("/alerts/active?point=40.7506,-73.9973"), 2u);
}

// The program's forecast and warning replies carry the real records as they are.
TEST_F(NwsSourceTest, ForecastAndWarningRepliesCarryTheRealRecords) {
    const std::string forecast =
        get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&Magic=63529&RegNum=0&ZipCode=10001"
            "&StationID=&Version=6.07&Units=0&t=77&lv=0");
    EXPECT_EQ(forecast, "31|0|Tonight||58|81|Partly Cloudy||Tuesday|75|60|61|Chance Showers "
                        "And|Thunderstorms|Wednesday|80|62|1|Sunny||||600");
    const std::string metric =
        get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&ZipCode=10001&Units=1");
    EXPECT_EQ(splitFields(metric)[4], "14"); // tonight's low, 58 °F

    const auto warnings = splitFields(
        get("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&Magic=839&ZipCode=10001&StationID="
            "&Units=0&RegNum=0&Version=6.07&t=77&lv=0"));
    ASSERT_EQ(warnings.size(), 3u + 2 * 3);
    EXPECT_EQ(warnings[2], "2");
    EXPECT_EQ(warnings[4], "81");
    EXPECT_EQ(warnings[5], std::to_string(now + 36000));
    EXPECT_EQ(warnings[7], "181");

    // Unknown warnings are not "none": the client keeps what it has. An unknown forecast says so.
    server.restart([this] {
        ReferenceService::Options options;
        options.source = SourceKind::Nws;
        options.nws.base = "http://127.0.0.1:1";
        return options;
    }());
    get("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&ZipCode=10001", 503);
    EXPECT_EQ(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&ZipCode=10001"),
              "31|0|No forecast|||-1||||||-1||||||-1|||||600");
}

// Alerts sound as the type their event code names: a flood watch is not a flash flood watch,
// and look-alikes no alert setting names are the "other" type.
TEST_F(NwsSourceTest, FloodLookAlikesAreTheirOwnWarningTypes) {
    upstream->serveFile("/alerts/active*", "alerts-10001-floods.json");
    const auto warnings =
        splitFields(get("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&Magic=839&ZipCode=10001"));
    ASSERT_EQ(warnings.size(), 3u + 4 * 3);
    std::vector<std::string> types;
    for (std::size_t i = 0; i < 4; ++i)
        types.push_back(warnings[4 + 3 * i]);
    // Flood Watch, Flash Flood Watch, Coastal Flood Advisory, Flood Warning (river point).
    EXPECT_EQ(types, (std::vector<std::string>{"101", "30", "101", "21"}));
}

// The Alerts tab shows each alert by the API's own words (event, headline, area) and its end to
// the minute; the live page gives the observation's minute too.
TEST_F(NwsSourceTest, PagesShowTheApisTextsAndTimesToTheMinute) {
    upstream->serveFile("/alerts/active*", "alerts-10001-floods.json");
    // The service's clock stands at 8:00 AM EDT in New York (7:00 AM by longitude); the watch
    // ends 4 h 59 min later, written on the EDT clock as the API does; the observation was made
    // 9 minutes before now.
    const std::string alerts = get("/Pages/tab2.html?ZipCode=10001&Units=0");
    for (const char* part : {"<strong>Flood Watch</strong>",
                             "Flood Watch issued June 1 at 4:00AM EDT until June 1 at 12:59PM EDT "
                             "by NWS Upton NY",
                             "New York (Manhattan); Bronx; Kings (Brooklyn)", "until 12:59 PM",
                             "in 299 min", "<strong>Coastal Flood Advisory</strong>"})
        EXPECT_NE(alerts.find(part), std::string::npos) << part << "\n" << alerts;
    EXPECT_EQ(alerts.find("until 12 PM"), std::string::npos);
    EXPECT_EQ(alerts.find("Warning of type"), std::string::npos);

    const std::string live = get("/Pages/tab0.html?ZipCode=10001&Units=0");
    EXPECT_NE(live.find("observed at 6:51 AM"), std::string::npos) << live;
}

// The tab pages show the real records: the warnings by their names, with text from the upstream
// escaped, and the forecast's days without the model's hours or demo mark.
TEST_F(NwsSourceTest, TabPagesShowTheRealRecordsEscaped) {
    std::string alerts = FakeNwsUpstream::fixture("alerts-10001.json");
    const std::string event = "Winter Storm Warning";
    alerts.replace(alerts.find(event), event.size(), "<img src=x onerror=alert(1)> & Co");
    upstream->serve("/alerts/active*", {200, alerts, {}, false});
    const std::string page = get("/Pages/tab2.html?ZipCode=10001&Units=0");
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt; &amp; Co"), std::string::npos) << page;
    EXPECT_EQ(page.find("(demo)"), std::string::npos);

    const std::string forecast = get("/Pages/tab1.html?ZipCode=10001&Units=0");
    EXPECT_NE(forecast.find("<td class=\"l\">Tuesday</td><td>Chance Showers And Thunderstorms</td>"
                            "<td>75</td><td>60</td>"),
              std::string::npos)
        << forecast;
    EXPECT_NE(forecast.find("Hourly detail is not available"), std::string::npos);
    EXPECT_EQ(forecast.find("(demo)"), std::string::npos);

    // The weather window's outlook: the station's reading, the forecast's periods, no hours,
    // and the warnings counted.
    const std::string outlook = get("/Pages/weather-window.html?ZipCode=10001&Units=0");
    EXPECT_NE(outlook.find("<span class=\"big\">71.1 &deg;F</span>"), std::string::npos) << outlook;
    EXPECT_NE(outlook.find("<td class=\"l\">Tuesday</td><td>Chance Showers And "
                           "Thunderstorms</td><td>75</td><td>60</td>"),
              std::string::npos);
    EXPECT_NE(outlook.find("Tonight: Partly Cloudy &middot; Low 58&deg;F"), std::string::npos);
    EXPECT_NE(outlook.find(">2 warnings in force</a>"), std::string::npos);
    EXPECT_EQ(outlook.find("id=\"hours\""), std::string::npos);
    EXPECT_EQ(outlook.find("(demo)"), std::string::npos);
}

// The weather window's outlook shows the next six hours of the API's hourly forecast as it
// shows the model's: each hour on the clock the API wrote it on, hours already over left out,
// a missing value as a dash; fewer hours when the forecast has fewer, in whatever units it
// gives them; the forecast's periods when it has no hours.
TEST_F(NwsSourceTest, TheOutlookShowsTheNextHoursOfTheHourlyForecast) {
    upstream->serveFile(kHourly, "forecast-hourly.json");
    const auto hoursOf = [](const std::string& page) {
        const std::size_t start = page.find("<table id=\"hours\">");
        if (start == std::string::npos)
            return std::vector<std::string>{};
        std::vector<std::string> rows;
        const std::size_t end = page.find("</table>", start);
        for (std::size_t at = page.find("<tr>", start); at < end; at = page.find("<tr>", at + 1))
            rows.push_back(page.substr(at, page.find("</tr>", at) + 5 - at));
        return rows;
    };
    const std::string imperial = get("/Pages/weather-window.html?ZipCode=10001&Units=0");
    const auto rows = hoursOf(imperial);
    ASSERT_EQ(rows.size(), 1u + 6) << imperial;
    EXPECT_EQ(rows[0], "<tr><th class=\"l\">Hour</th><th>Temp &deg;F</th><th>Wind</th>"
                       "<th>Rain</th></tr>");
    // The service's clock stands at 8 AM EDT: the hour from 7 is over.
    EXPECT_EQ(rows[1], "<tr><td class=\"l\">8 AM</td><td>68</td><td>SW 5 mph</td>"
                       "<td>10%</td></tr>");
    EXPECT_EQ(rows[2], "<tr><td class=\"l\">9 AM</td><td>&ndash;</td><td>S 10 mph</td>"
                       "<td>&ndash;</td></tr>");
    EXPECT_EQ(rows[6], "<tr><td class=\"l\">1 PM</td><td>75</td><td>SW 12 mph</td>"
                       "<td>30%</td></tr>");
    EXPECT_NE(imperial.find("Tonight: Partly Cloudy &middot; Low 58&deg;F"), std::string::npos);
    EXPECT_EQ(imperial.find("id=\"periods\""), std::string::npos);
    EXPECT_EQ(imperial.find("(demo)"), std::string::npos);

    // The Forecast tab shows the same hours (as many as the API has, up to a day), then the days.
    const std::string tab = get("/Pages/tab1.html?ZipCode=10001&Units=0");
    EXPECT_EQ(tab.find("Hourly detail is not available"), std::string::npos) << tab;
    const std::size_t hourly = tab.find("<table id=\"hourly\">");
    ASSERT_NE(hourly, std::string::npos) << tab;
    EXPECT_NE(tab.find("<tr><td class=\"l\">8 AM</td><td>68</td><td>SW 5 mph</td><td>10%</td></tr>",
                       hourly),
              std::string::npos)
        << tab;
    EXPECT_GT(tab.find("<table id=\"daily\">"), hourly);
    EXPECT_EQ(tab.find("(demo)"), std::string::npos);

    const auto metric = hoursOf(get("/Pages/weather-window.html?ZipCode=10001&Units=1"));
    ASSERT_EQ(metric.size(), 7u);
    EXPECT_EQ(metric[1], "<tr><td class=\"l\">8 AM</td><td>20</td><td>SW 8 km/h</td>"
                         "<td>10%</td></tr>");
    EXPECT_EQ(upstream->requestsTo(kHourly), 1u) << "kept for the hour";

    // Three hours left, in Celsius and with values in unit codes; a wind in knots.
    const std::string period = R"j({"startTime": "@NOW+%d -04:00@", "endTime": "@NOW+%d -04:00@",
        "temperature": %s, "temperatureUnit": "C",
        "probabilityOfPrecipitation": {"unitCode": "wmoUnit:percent", "value": null},
        "windSpeed": %s, "windDirection": "%s", "shortForecast": "Rain"})j";
    const auto periodAt = [&](int hour, const char* temperature, const char* wind,
                              const char* direction) {
        char text[1024];
        std::snprintf(text, sizeof text, period.c_str(), hour * 3600, hour * 3600 + 3600,
                      temperature, wind, direction);
        return std::string(text);
    };
    const std::string few = R"({"properties": {"periods": [)" +
                            periodAt(0, "21", R"("18 km/h")", "N") + "," +
                            periodAt(1, R"j({"unitCode": "wmoUnit:degC", "value": 22})j",
                                     R"j({"unitCode": "wmoUnit:km_h-1", "value": 25})j", "E") +
                            "," + periodAt(2, "null", R"("10 kt")", "VRB") + "]}}";
    upstream->serve(kHourly, {200, few, {}, false});
    startNws();
    const auto three = hoursOf(get("/Pages/weather-window.html?ZipCode=10001&Units=1"));
    ASSERT_EQ(three.size(), 1u + 3);
    EXPECT_EQ(three[1], "<tr><td class=\"l\">8 AM</td><td>21</td><td>N 18 km/h</td>"
                        "<td>&ndash;</td></tr>");
    EXPECT_EQ(three[2], "<tr><td class=\"l\">9 AM</td><td>22</td><td>E 25 km/h</td>"
                        "<td>&ndash;</td></tr>");
    EXPECT_EQ(three[3], "<tr><td class=\"l\">10 AM</td><td>&ndash;</td><td>19 km/h</td>"
                        "<td>&ndash;</td></tr>");

    // No hourly forecast to be had: the periods, as before.
    upstream->serve(kHourly, {500, "{}", {}, false});
    startNws();
    const std::string without = get("/Pages/weather-window.html?ZipCode=10001&Units=0");
    EXPECT_TRUE(hoursOf(without).empty());
    EXPECT_NE(without.find("<td class=\"l\">Tuesday</td>"), std::string::npos) << without;
}

// The Radar tab shows the loop of the radar the point's reply names, as the radar's operators
// publish it, with its time; the page takes the picture from this service, never from outside.
// A reply that is no GIF or is too large is not shown; the model has the locator map only.
TEST_F(NwsSourceTest, TheRadarTabShowsTheLoopOfThePointsRadar) {
    const std::string loop = FakeNwsUpstream::fixture("radar-kdix-loop.gif");
    const std::string published = [&] {
        std::time_t at = static_cast<std::time_t>(now.load() - 300);
        std::tm parts{};
        gmtime_r(&at, &parts);
        char text[64];
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
        return std::string(text);
    }();
    upstream->serve(kRadarLoop, {200, loop, {{"Last-Modified", published}}, false});
    const std::string page = get("/Pages/tab4.html?ZipCode=10001&Units=0");
    // 11:55 UTC on the place's clock by longitude.
    EXPECT_NE(page.find("Radar KDIX &middot; loop of 6:55 AM (5 min ago)"), std::string::npos)
        << page;
    const std::string address = "/Radar/loop.gif?ZipCode=10001";
    EXPECT_NE(page.find("<img id=\"radar\""), std::string::npos);
    EXPECT_NE(page.find("src=\"" + address + "\""), std::string::npos) << page;
    EXPECT_EQ(page.find("://"), std::string::npos) << "the page loads nothing from outside";
    auto cli = client();
    auto picture = cli.Get(address);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/gif");
    EXPECT_TRUE(picture->body == loop) << "the operators' loop as it came";
    EXPECT_EQ(upstream->requestsTo(kRadarLoop), 1u) << "the page and its picture: one fetch";

    struct Case {
        const char* what;
        FakeNwsUpstream::Reply reply;
    };
    const Case refused[] = {
        {"not a picture", {200, "<html>maintenance</html>", {}, false}},
        {"a GIF's start only", {200, "GIF89a", {}, false}},
        {"too large", {200, loop + std::string(kMaxLoopBytes, 'x'), {}, false}},
        {"not there", {404, "", {}, false}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        upstream->serve(kRadarLoop, c.reply);
        startNws();
        const std::string without = get("/Pages/tab4.html?ZipCode=10001&Units=0");
        EXPECT_EQ(without.find("<img"), std::string::npos);
        EXPECT_NE(without.find("The loop of radar KDIX cannot be had now."), std::string::npos)
            << without;
        EXPECT_NE(without.find("id=\"locator\""), std::string::npos);
        get(address, 404);
    }

    // Offline, the automatic choice has the model: the locator map and a plain sentence.
    upstream->serve(kRadarLoop, {200, loop, {}, false});
    startNws("", SourceKind::Automatic, /*online=*/false);
    const std::string offline = get("/Pages/tab4.html?ZipCode=10001&Units=0");
    EXPECT_EQ(offline.find("<img"), std::string::npos);
    EXPECT_NE(offline.find("Radar pictures are not available from this service."),
              std::string::npos)
        << offline;
    EXPECT_NE(offline.find("id=\"locator\""), std::string::npos);
    get(address, 404);
}

// Hostile values from the upstream reach no page or reply as they are: a wind from −450° once
// took the service down with the page that named its compass point.
TEST_F(NwsSourceTest, HostileValuesAreNoReadingsOnAnyPage) {
    const std::string observation = FakeNwsUpstream::fixture("observation-knyc.json");
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string body = observation;
        body.replace(body.find(from), from.size(), to);
        return body;
    };
    const std::string direction = R"j(degree_(angle)", "value": 230)j";
    const std::string temperature = R"(degC", "value": 21.7)";
    struct Case {
        const char* what;
        std::string body;
        bool readings;         // the reply has readings at all
        const char* direction; // the wind's, as the replies give it
        const char* wind;      // as the pages show it
    };
    const Case cases[] = {
        {"wind from -450", with(direction, R"j(degree_(angle)", "value": -450)j"), true, "",
         "9 mph"},
        {"wind from -517.5", with(direction, R"j(degree_(angle)", "value": -517.5)j"), true, "",
         "9 mph"},
        {"wind from -585", with(direction, R"j(degree_(angle)", "value": -585)j"), true, "",
         "9 mph"},
        {"wind from -652.5", with(direction, R"j(degree_(angle)", "value": -652.5)j"), true, "",
         "9 mph"},
        {"wind from 1e300", with(direction, R"j(degree_(angle)", "value": 1e300)j"), true, "",
         "9 mph"},
        {"infinite temperature", with(temperature, R"(degF", "value": 1e308)"), true, "230",
         "SW 9 mph"},
        {"year 9999", with("\"@NOW-540@\"", "\"9999-12-31T23:59:59+00:00\""), false, "", ""},
        {"offset +99:99", with("\"@NOW-540@\"", "\"2026-06-01T11:51:00+99:99\""), false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        upstream->serve(kObservation, {200, c.body, {}, false});
        startNws();
        const auto reply = full();
        EXPECT_EQ(readingsEmpty(reply), !c.readings);
        const bool hotCase = std::string(c.what) == "infinite temperature";
        EXPECT_EQ(reply[kValue + 2], c.readings && !hotCase ? "71.1" : "");
        EXPECT_EQ(reply[kValue + 3], c.direction);
        EXPECT_EQ(reply[kStationName2], c.readings ? "Station KNYC" : "No recent observation");
        if (c.readings) {
            EXPECT_EQ(reply[kValue + 4], "9"); // the wind's speed stays
        }
        for (const char* page : {"tab0", "weather-window", "home"}) {
            const std::string text =
                get(std::string("/Pages/") + page + ".html?" + kNewYork + "&Units=0");
            EXPECT_EQ(text.find("inf &deg;"), std::string::npos) << page;
            EXPECT_EQ(text.find("9999"), std::string::npos) << page;
            // "<td>9 mph</td>" on the live tab, "Wind 9 mph &middot;" in the outlooks.
            if (c.readings) {
                EXPECT_TRUE(text.find(std::string(">") + c.wind + "<") != std::string::npos ||
                            text.find(std::string("Wind ") + c.wind + " &middot;") !=
                                std::string::npos)
                    << page << text;
            }
        }
        auto compact = splitFields(compactObservation(std::string(kNewYork) + "&Units=0"));
        ASSERT_EQ(compact.size(), c.readings ? 9u + 6 * 3 : 9u); // no wind, no samples
        if (c.readings) {
            EXPECT_EQ(compact[9], c.direction); // the first sample's direction
        }
    }
}

// Replies beyond the depth or size any reply of the API has are refused unread, as a reply that
// is not JSON is: no readings, and the upstream is asked again only later.
TEST_F(NwsSourceTest, RepliesTooDeepOrTooLargeAreRefused) {
    const std::string observation = FakeNwsUpstream::fixture("observation-knyc.json");
    const std::string open = "\"properties\": {";
    const auto withExtra = [&](const std::string& extra) {
        std::string body = observation;
        body.insert(body.find(open) + open.size(), "\"extra\": " + extra + ", ");
        return body;
    };
    const std::string deep = std::string(kMaxReplyDepth, '[') + std::string(kMaxReplyDepth, ']');
    const std::string large = "\"" + std::string(kMaxReplyBytes, 'x') + "\"";
    struct Case {
        const char* what;
        std::string body;
        bool readings;
    };
    const Case cases[] = {
        {"as deep as taken", withExtra(deep.substr(2, deep.size() - 4)), true},
        {"too deep", withExtra(deep), false},
        {"too large", withExtra(large), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        upstream->serve(kObservation, {200, c.body, {}, false});
        startNws();
        EXPECT_EQ(readingsEmpty(full()), !c.readings);
    }
}

// The fake upstream's hostile mode, as the soak's service meets it all day: every other reply of
// each kind is one of its hostile variants (values no station reports, junk types, nesting,
// sizes, cut and empty bodies, errors, stalls). Whatever a variant is, the service answers every
// request, shows nothing impossible, keeps no reading of what the variant touched, and shows
// the good replies between them whole.
TEST_F(NwsSourceTest, EveryHostileReplyOfTheUpstreamIsNoReadingAndTheServiceGoesOn) {
    using testing_support::NwsReplyKind;
    upstream->serveFile(kHourly, "forecast-hourly.json");
    upstream->setHostile(true, std::chrono::milliseconds(150)); // slow: 0.6 s; stalled: 3 s
    exchangeSeconds = 2;
    startNws();
    std::size_t variants = 0;
    for (auto kind : {NwsReplyKind::Observation, NwsReplyKind::Point, NwsReplyKind::Forecast,
                      NwsReplyKind::Hourly, NwsReplyKind::Alerts})
        variants += testing_support::hostileVariantCount(kind);

    const auto plausible = [](const std::string& field, double low, double high) {
        if (field.empty())
            return true;
        char* end = nullptr;
        const double value = std::strtod(field.c_str(), &end);
        return *end == '\0' && std::isfinite(value) && value >= low && value <= high;
    };
    // What the upstream served for this kind since `from`: its variant, or empty.
    const auto servedSince = [&](std::size_t from, NwsReplyKind kind) {
        const auto served = upstream->served();
        std::optional<FakeNwsUpstream::Served> last;
        for (std::size_t i = from; i < served.size(); ++i)
            if (testing_support::nwsReplyKindOf(served[i].target) == kind)
                last = served[i];
        return last;
    };
    const auto observationRound = [&] {
        const std::size_t from = upstream->served().size();
        const auto reply = full();
        EXPECT_TRUE(plausible(reply[kValue + 2], -130, 140)) << reply[kValue + 2];
        EXPECT_TRUE(plausible(reply[kValue + 3], 0, 360)) << reply[kValue + 3];
        const auto served = servedSince(from, NwsReplyKind::Observation);
        if (!served)
            return;
        SCOPED_TRACE("observation: " + served->variant);
        if (served->usable) {
            EXPECT_EQ(reply[kValue + 2], "71.1");
            EXPECT_EQ(reply[kValue + 3], "230");
        } else if (served->variant.starts_with("wind")) {
            EXPECT_EQ(reply[kValue + 3], "");
            if (served->variant != "wind NaN") { // NaN is no JSON: the whole reply is refused
                EXPECT_EQ(reply[kValue + 2], "71.1");
            }
        } else if (served->variant.starts_with("temperature")) {
            EXPECT_EQ(reply[kValue + 2], ""); // the number, or the whole reply, refused
        } else {
            // The time of a reply that was read may stay; no reading does.
            for (std::size_t i = 2; i < 34; ++i)
                EXPECT_EQ(reply[kValue + i], "") << "reading " << i;
        }
    };
    const auto forecastRound = [&] {
        const std::size_t from = upstream->served().size();
        const auto reply = splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&"
                                           "ZipCode=10001&Units=0"));
        for (std::size_t day = 0; day < 3 && 4 + day * 6 < reply.size(); ++day) {
            EXPECT_TRUE(plausible(reply[3 + day * 6], -130, 140)) << reply[3 + day * 6];
            EXPECT_TRUE(plausible(reply[4 + day * 6], -130, 140)) << reply[4 + day * 6];
        }
        const auto point = servedSince(from, NwsReplyKind::Point);
        const auto served = servedSince(from, NwsReplyKind::Forecast);
        if (served && (!point || point->usable)) {
            SCOPED_TRACE("forecast: " + served->variant);
            EXPECT_EQ(served->usable, reply.size() > 4 && reply[4] == "58");
        }
    };
    const auto warningsRound = [&] {
        const std::size_t from = upstream->served().size();
        auto res = client().Get("/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&ZipCode=10001");
        ASSERT_TRUE(res);
        const auto served = servedSince(from, NwsReplyKind::Alerts);
        SCOPED_TRACE("warnings: " + (served ? served->variant : std::string("none asked")));
        if (res->status == 503) { // not known now: the program keeps its list
            EXPECT_FALSE(served && served->usable);
            return;
        }
        ASSERT_EQ(res->status, 200);
        const auto reply = splitFields(res->body);
        for (std::size_t at = 5; at < reply.size(); at += 3)
            EXPECT_TRUE(plausible(reply[at], double(now), double(now) + 30 * 86400)) << reply[at];
        if (served && served->usable) {
            EXPECT_EQ(reply[2], "2");
        }
    };
    const auto outlookRound = [&] {
        const std::size_t from = upstream->served().size();
        const std::string page = get("/Pages/weather-window.html?ZipCode=10001&Units=0");
        for (const char* impossible : {">inf", ">-inf", ">nan", ">-nan", "e+", "9999"})
            EXPECT_EQ(page.find(impossible), std::string::npos) << impossible;
        const auto point = servedSince(from, NwsReplyKind::Point);
        const auto served = servedSince(from, NwsReplyKind::Hourly);
        if (served && served->usable && (!point || point->usable)) {
            EXPECT_NE(page.find("<table id=\"hours\">"), std::string::npos) << page;
        }
    };

    std::set<std::string> seen;
    const std::vector<std::function<void()>> rounds = {observationRound, warningsRound,
                                                       forecastRound, outlookRound};
    for (int round = 0; round < 400 && seen.size() < variants; ++round) {
        now += 8 * 86400; // every kept reply, the grid too, and every wait are over
        for (std::size_t i = 0; i < rounds.size(); ++i)
            rounds[(round + i) % rounds.size()]();
        for (const auto& served : upstream->served())
            if (served.variant != "good")
                seen.insert(std::to_string(int(testing_support::nwsReplyKindOf(served.target))) +
                            " " + served.variant);
    }
    EXPECT_EQ(seen.size(), variants) << "not every hostile variant reached the service";

    // Good again: everything is shown as before.
    upstream->setHostile(false);
    now += 8 * 86400;
    EXPECT_EQ(full()[kValue + 2], "71.1");
    EXPECT_EQ(splitFields(get("/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&ZipCode=10001"
                              "&Units=0"))[4],
              "58");
}

// A contact with a line break cannot add a header of its own to the requests.
TEST_F(NwsSourceTest, TheContactStaysInsideTheUserAgent) {
    NwsSettings settings;
    settings.base = upstream->baseUrl();
    settings.contact = "ops@example.org\r\nX-Injected: 1";
    makeNwsSource(settings)->live(newYork(), now);
    EXPECT_EQ(upstream->lastUserAgent(),
              "Nimbolt/7.0 (desktop weather program; ops@example.orgX-Injected: 1)");
}

TEST(NwsReplies, TimesIconsAndEventsAreRead) {
    struct TimeCase {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    for (const auto& c :
         {TimeCase{"2026-06-01T12:00:00+00:00", 1780315200},
          TimeCase{"2026-06-01T08:00:00-04:00", 1780315200},
          TimeCase{"2026-06-01T12:00:00.250Z", 1780315200},
          TimeCase{"2026-06-01T12:00:00", std::nullopt},
          TimeCase{"2026-13-01T12:00:00Z", std::nullopt}, TimeCase{"", std::nullopt}})
        EXPECT_EQ(parseIsoTime(c.text), c.seconds) << c.text;

    struct IconCase {
        const char* url;
        int condition;
    };
    for (const auto& c : {
             IconCase{"https://api.weather.gov/icons/land/day/skc?size=medium", 0},
             IconCase{"https://api.weather.gov/icons/land/night/ovc?size=medium", 4 + 79},
             IconCase{"https://api.weather.gov/icons/land/day/rain,80?size=small", 38 + 2},
             IconCase{"https://api.weather.gov/icons/land/day/snow,30/ovc", 56 + 9},
             IconCase{"https://api.weather.gov/icons/land/day/tsra_hi", 13 + 5},
             IconCase{"https://api.weather.gov/icons/land/day/blizzard", 34},
             IconCase{"https://api.weather.gov/icons/land/day/volcano", -1},
             IconCase{"", -1},
         })
        EXPECT_EQ(conditionOfIcon(c.url), c.condition) << c.url;
}

// Units are read from each value; values quality control rejected are missing.
TEST(NwsReplies, ObservationUnitsAreConverted) {
    const std::int64_t at = 1780315200;
    const std::string body = R"({"properties": {
        "timestamp": "2026-06-01T11:54:00+00:00",
        "temperature": {"unitCode": "wmoUnit:degF", "value": 50},
        "dewpoint": {"unitCode": "wmoUnit:degC", "value": 3, "qualityControl": "X"},
        "windSpeed": {"unitCode": "wmoUnit:m_s-1", "value": 10},
        "windGust": {"unitCode": "wmoUnit:furlong_fortnight-1", "value": 3},
        "windChill": {"unitCode": "unit:degC", "value": 7.5},
        "barometricPressure": {"unitCode": "wmoUnit:Pa", "value": null},
        "seaLevelPressure": {"unitCode": "wmoUnit:hPa", "value": 1002.5}}})";
    LiveRecord record = readObservation(body, at);
    EXPECT_EQ(record.problem, "");
    ASSERT_TRUE(record.temperatureC && record.wind.speedKmh && record.pressureHpa);
    EXPECT_NEAR(*record.temperatureC, 10, 1e-9);
    EXPECT_FALSE(record.dewPointC);
    EXPECT_NEAR(*record.wind.speedKmh, 36, 1e-9);
    EXPECT_FALSE(record.gust.speedKmh);
    EXPECT_EQ(record.feelsLikeC, 7.5); // the wind chill
    EXPECT_EQ(record.pressureHpa, 1002.5);
    EXPECT_EQ(readObservation(body, at + kStaleObservationSeconds + 400).problem,
              "No recent observation");
}

} // namespace
} // namespace vederiv::test
