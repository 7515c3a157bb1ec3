#include "server/model/DesignLook.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <vector>

namespace vederiv {

namespace {

struct Colour {
    int r, g, b;
};

struct Look {
    const char* name;
    const char* partner;
    Colour data, dataShadow, arrow, condition, filler, title, titleShadow;
    int titleShadowDepth;
    const char* counter;
    const char* share;
};

// The default look is the program's own (its built-in defaults); dusk is warm with white
// values and an orange arrow.
constexpr Look kLooks[] = {
    {"default",
     "Nimbolt",
     {15, 33, 135},
     {0, 0, 0},
     {250, 0, 0},
     {15, 33, 135},
     {250, 0, 0},
     {253, 253, 253},
     {0, 0, 0},
     0,
     "1500000-2500000-Downloads",
     "Share Nimbolt"},
    {"dusk",
     "Nimbolt Dusk",
     {96, 20, 72},
     {255, 214, 170},
     {255, 120, 0},
     {96, 20, 72},
     {255, 120, 0},
     {255, 236, 200},
     {60, 10, 40},
     1,
     "2000000-3000000-Happy Users",
     "Tell a friend"},
};

const Look& lookOf(const std::string& name) {
    for (const Look& look : kLooks)
        if (name == look.name)
            return look;
    return kLooks[0];
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

const char* const kLeftTabs[10][2] = {
    {"Live Weather", "_TAB_LIVE_"}, {"Forecast", "_TAB_FORECAST_"}, {"Alerts", "_TAB_ALERT_"},
    {"MyAlerts", "_TAB_MYALERTS_"}, {"Radar", "_TAB_RADAR_"},       {"Satellite", "_TAB_SAT_"},
    {"Maps", "_TAB_MAPS_"},         {"Almanac", "_TAB_ALMANAC_"},   {"Locations", "_TAB_LOC_"},
    {"Help", "_TAB_HELP_"}};
constexpr int kMyAlertsTab = 3;
const char* const kTopTabs[5] = {"Home", "News", "Videos", "Air Quality", "Community"};
constexpr int kTopTabLefts[6] = {0, 82, 164, 246, 328, 406};

} // namespace

bool isKnownSkin(const std::string& name) {
    for (const Look& look : kLooks)
        if (name == look.name)
            return true;
    return false;
}

std::string tabPlaceQuery(const std::string& zip, const std::string& stationId,
                          const std::string& units) {
    auto all = [](const std::string& text, std::size_t most, auto keep) {
        if (text.empty() || text.size() > most)
            return false;
        for (unsigned char c : text)
            if (!keep(c))
                return false;
        return true;
    };
    std::string query;
    auto add = [&query](const std::string& field) { query += (query.empty() ? "" : "&") + field; };
    if (all(zip, 5, [](unsigned char c) { return std::isdigit(c) != 0; }))
        add("ZipCode=" + zip);
    if (all(stationId, 8, [](unsigned char c) { return std::isalnum(c) != 0; }))
        add("StationID=" + stationId);
    if (units == "0" || units == "1")
        add("Units=" + units);
    return query;
}

std::string designReplyText(const std::string& base, const DesignScenario::State& scenario,
                            const std::string& skinFolder, const std::string& placeQuery) {
    const Look& look = lookOf(scenario.skin);
    const std::string skins = base + "/Skins/" + look.name + "/" + look.name + "_";
    const std::string files = skinFolder + "/" + look.name + "/" + look.name + "_";
    auto size = [&files](const char* name) { return std::to_string(fileSize(files + name)); };
    auto rgb = [](const Colour& c) {
        return std::to_string(c.r) + "|" + std::to_string(c.g) + "|" + std::to_string(c.b);
    };
    // Pages about the place carry it as the left tabs do; the alerts page keeps its open query
    // so that the program's "&MyAlert=n" fields append to it.
    const std::string place = placeQuery.empty() ? "" : "?" + placeQuery;
    const std::string alertsPage = base + "/Pages/more-observations.html?" + placeQuery;
    std::vector<std::string> f;
    auto put = [&f](std::string value) { f.push_back(std::move(value)); };
    // 0 version offered (the program's own unless a test offers another), 1 where it comes
    // from: the offer page, or the update list itself in automatic mode, 2 the mode.
    put(scenario.offeredVersion.empty() ? NIMBOLT_VERSION : scenario.offeredVersion);
    put(base + (scenario.upgradeMode == 1 ? "/Updates/list.aspx?" : "/Upgrade/Upgrade.aspx?"));
    put(std::to_string(scenario.upgradeMode));
    put("3600");                                                          // 3 design interval
    put("300");                                                           // 4 bottom page refresh
    put(skins + "background.jpg");                                        // 5
    put(size("background.jpg"));                                          // 6
    put(skins + "mask.bmp");                                              // 7
    put(size("mask.bmp"));                                                // 8
    put(base + "/Pages/weather-window.html" + place);                     // 9
    put("3600");                                                          // 10
    put(alertsPage);                                                      // 11
    put(look.counter);                                                    // 12
    put(look.share);                                                      // 13
    put(base + "/Pages/share.html");                                      // 14
    put(base + "/Pages/station.html" + place);                            // 15
    put(skins + "brand.png");                                             // 16
    put(size("brand.png"));                                               // 17
    put(base + "/Pages/brand.html?skin=" + look.name);                    // 18
    put(base + "/Pages/bottom.html");                                     // 19
    put(skins + "affiliate.png");                                         // 20
    put(base + "/Pages/affiliate.html?");                                 // 21
    put(size("affiliate.png"));                                           // 22
    put(base + "/LocationManager/Location.aspx?");                        // 23
    put("");                                                              // 24 install wizard
    put(scenario.warningIcon.empty() ? "" : base + scenario.warningIcon); // 25 extra file
    put(look.partner);                                                    // 26
    put(std::to_string(scenario.warningLevel)); // 27 warning display option
    put("");                                    // 28 zone
    put("");                                    // 29 FIPS
    put("0");                                   // 30 level
    std::string colours = rgb(look.data) + "|" + rgb(look.dataShadow) + "|1|" + rgb(look.arrow) +
                          "|" + rgb(look.condition) + "|" + rgb(look.dataShadow) + "|0|" +
                          rgb(look.filler) + "|" + rgb(look.title) + "|" + rgb(look.titleShadow) +
                          "|" + std::to_string(look.titleShadowDepth); // 31..57
    put(colours);
    put("60"); // 58 dormant refresh
    put("60"); // 59 time to dormant
    const int id = scenario.announcementId;
    put(std::to_string(id > 0 ? -id : 0));                            // 60
    put(id > 0 ? std::to_string(scenario.announcementTrigger) : "0"); // 61 trigger
    put(id > 0 ? "Nimbolt news" : "");                                // 62
    put(id > 0 ? base + "/Announce/popup.aspx?" : std::string());     // 63
    put("20|20|500|400|0");                                           // 64..68
    put("|||");                                                       // 69..72
    put("2|Radar|" + base + "/Pages/radar.html" + place + "|Maps|" + base + "/Pages/maps.html" +
        place);                    // 73
    put(skins + "LeftNavbar.jpg"); // 74
    put(size("LeftNavbar.jpg"));   // 75
    std::string left = "10";       // 76
    for (int i = 0; i < 10; ++i) {
        // name, start, size, page, tip, action: the live tab draws the window's own face, the
        // others show their page in the centre pane. The MyAlerts tab's page is the alerts page
        // itself, so that the program marks that tab when it opens the page for a notice.
        const std::string page = i == kMyAlertsTab
                                     ? alertsPage
                                     : base + "/Pages/tab" + std::to_string(i) + ".html" + place;
        left += std::string("|") + kLeftTabs[i][1] + "|" + std::to_string(20 * i) + "|20|" + page +
                "|" + kLeftTabs[i][0] + "|" +
                (i == 0 ? "_BOLT_ACTION_LIVE_" : "_BOLT_ACTION_GUTS_");
    }
    put(left);
    put(skins + "TopNavbar.jpg"); // 77
    put(size("TopNavbar.jpg"));   // 78
    std::string top = "5";        // 79
    for (int i = 0; i < 5; ++i)
        top += "|_TAB_TOP" + std::to_string(i) + "_|" + std::to_string(kTopTabLefts[i]) + "|" +
               std::to_string(kTopTabLefts[i + 1] - kTopTabLefts[i]) + "|" + base + "/Pages/top" +
               std::to_string(i) + ".html" + place + "|" + kTopTabs[i] + "|_BOLT_ACTION_GUTS_";
    put(top);
    put("|");                        // 80, 81
    put("");                         // 82 extra request names
    put("");                         // 83 skin codes
    put(base + "/Pages/track.html"); // 84
    std::string reply = "52807";
    for (const std::string& field : f)
        reply += "|" + field;
    return reply;
}

std::string announcementReplyText(const std::string& base, const DesignScenario::State& scenario,
                                  int id) {
    const std::string n = std::to_string(id);
    return "617|" + n + "|" + std::to_string(scenario.announcementTrigger) + "|Nimbolt news|" +
           base + "/Announce/page.html?id=" + n + "&zip=$$ZIPCODE$$|20|20|500|400|0";
}

std::string announcementPageText(const std::string& base, const DesignScenario::State& scenario,
                                 int id) {
    const std::string n = std::to_string(id);
    // Fixed places, so that a test knows where to click.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
           std::string(scenario.announcementCloses ? "#@ SP=1; @#" : "Nimbolt news") +
           "</title><style>"
           "body{margin:0;width:500px;height:400px;overflow:hidden;background:#1f6fb2;"
           "color:#fff;font:15px 'Liberation Sans',Arial,sans-serif}"
           "h1{position:absolute;left:20px;top:16px;margin:0;font-size:22px}"
           "p{position:absolute;left:20px;top:56px;width:460px;margin:0}"
           "a{position:absolute;left:20px;width:220px;height:44px;line-height:44px;"
           "text-align:center;background:#ffb000;color:#202020;text-decoration:none;"
           "font-weight:bold}"
           "#more{top:120px}#close{top:190px}#away{top:260px}"
           "</style></head><body><h1>Nimbolt news #" +
           n +
           "</h1><p>Live weather, forecasts and alerts for your place.</p>"
           "<a id=\"more\" href=\"" +
           base + "/Pages/news.html?id=" + n +
           "&amp;target=_blank_open\">Read more</a>"
           "<a id=\"close\" href=\"" +
           base + "/Announce/page.html?id=" + n +
           "&amp;target=_close\">Close</a>"
           "<a id=\"away\" href=\"" +
           base + "/Pages/news.html?id=" + n +
           "&amp;target=_blank\">Read and close</a></body></html>\n";
}

} // namespace vederiv
