// The design server of the reference service: the design of the chosen skin, its pictures,
// the pages it names and the announcement, and the control that picks the skin.
#include "ServiceFixture.h"

#include <filesystem>
#include <fstream>

namespace vederiv::test {
namespace {

// Each test gets its own skin folder, named by process id and test name, holding skins "default"
// and "dusk"; each mask file is "BM" followed by the skin name, so its size is 2 plus the name's
// length (9 for default, 6 for dusk).
class DesignServiceTest : public ServiceTest {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("skins-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* skin : {"default", "dusk"}) {
            std::filesystem::create_directories(folder / skin);
            std::ofstream(folder / skin / (std::string(skin) + "_mask.bmp")) << "BM" << skin;
        }
        ReferenceService::Options options;
        options.skinFolder = folder.string();
        server.restart(options);
    }
    // The folder is removed after each test so none is left in the temporary directory.
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Returns the status of the control reply, or 0 when there was no reply.
    int setDesign(const std::string& form) {
        auto res = client().Post("/_control/design", form, "application/x-www-form-urlencoded");
        return res ? res->status : 0;
    }
    // Field i of the design reply (0 is the code "52807").
    std::string field(const std::string& reply, size_t i) {
        // Each step moves start just past the next '|': for "a|b|c" and i = 1, start becomes 2 and
        // the field ends before the '|' at 3, giving "b"; the last field runs to the end of the
        // reply.
        size_t start = 0;
        for (size_t n = 0; n < i; ++n)
            start = reply.find('|', start) + 1;
        return reply.substr(start, reply.find('|', start) - start);
    }

    std::filesystem::path folder;
};

// Field 8 names the chosen skin's mask picture and field 9 its size in bytes; reset must bring
// back the default skin.
TEST_F(DesignServiceTest, TheControlPicksTheSkinAndResetPutsTheDefaultBack) {
    const std::string standard = get("/GetDesign60.aspx?Magic=52807");
    EXPECT_EQ(field(standard, 0), "52807");
    EXPECT_EQ(field(standard, 8), server.baseUrl() + "/Skins/default/default_mask.bmp");
    EXPECT_EQ(field(standard, 9), "9"); // the size of "BMdefault"
    EXPECT_EQ(setDesign("skin=dusk"), 200);
    const std::string dusk = get("/GetDesign60.aspx?Magic=52807");
    EXPECT_EQ(field(dusk, 8), server.baseUrl() + "/Skins/dusk/dusk_mask.bmp");
    EXPECT_EQ(field(dusk, 9), "6");
    EXPECT_EQ(get("/Skins/dusk/dusk_mask.bmp"), "BMdusk");
    // An unknown skin, a negative announcement and an unknown field are each refused with 400.
    for (const char* bad : {"skin=neon", "announcement=-1", "colour=red"})
        EXPECT_EQ(setDesign(bad), 400) << bad;
    client().Post("/_control/reset", "", "application/x-www-form-urlencoded");
    // The design path answers without a Magic field too.
    EXPECT_EQ(field(get("/GetDesign60.aspx?"), 8), field(standard, 8));
}

// Each of these gets 404: an encoded step out of the skin folder, a skin that does not exist, a
// hidden file, a missing file, and a file outside any skin's own folder.
TEST_F(DesignServiceTest, PicturesComeOnlyFromTheSkinFolder) {
    std::ofstream(folder / "secret.txt") << "secret";
    for (const char* target :
         {"/Skins/dusk/..%2Fsecret.txt", "/Skins/other/dusk_mask.bmp", "/Skins/dusk/.hidden",
          "/Skins/dusk/missing.jpg", "/Skins/dusk_mask.bmp"})
        get(target, 404);
}

// Without an announcement field 61 is "0"; announcement 42 turns it into "-42" and field 64 into
// the service's popup URL.
TEST_F(DesignServiceTest, AnAnnouncementIsNamedWhenTheScenarioAsksForOne) {
    EXPECT_EQ(field(get("/GetDesign60.aspx?"), 61), "0");
    EXPECT_EQ(setDesign("announcement=42"), 200);
    const std::string design = get("/GetDesign60.aspx?");
    EXPECT_EQ(field(design, 61), "-42");
    EXPECT_EQ(field(design, 64), server.baseUrl() + "/Announce/popup.aspx?");
    // The record echoes Magic and ID, then names the service's own announcement page with the zip
    // placeholder left for the client to fill.
    const std::string record = get("/Announce/popup.aspx?Magic=617&ID=42");
    EXPECT_EQ(record, "617|42|1|Nimbolt news|" + server.baseUrl() +
                          "/Announce/page.html?id=42&zip=$$ZIPCODE$$|20|20|500|400|0");
    EXPECT_NE(get("/Pages/bottom.html").find("<html>"), std::string::npos);
}

// The offered version and its mode: the upgrade page for the user, or the update list itself.
TEST_F(DesignServiceTest, TheControlOffersAVersionAsPageOrList) {
    // Without a control order the design offers the program's own version in field 1 and mode 0 in
    // field 3.
    const std::string standard = get("/GetDesign60.aspx?");
    EXPECT_EQ(field(standard, 1), NIMBOLT_VERSION);
    EXPECT_EQ(field(standard, 3), "0");
    EXPECT_EQ(setDesign("version=7.1"), 200);
    std::string design = get("/GetDesign60.aspx?");
    EXPECT_EQ(field(design, 1), "7.1");
    EXPECT_EQ(field(design, 2), server.baseUrl() + "/Upgrade/Upgrade.aspx?");
    EXPECT_EQ(field(design, 3), "0");
    // Mode 1 turns the URL in field 2 from the upgrade page into the update list and sets field 3
    // to 1, keeping the offered version.
    EXPECT_EQ(setDesign("upgrade_mode=1"), 200);
    design = get("/GetDesign60.aspx?");
    EXPECT_EQ(field(design, 1), "7.1");
    EXPECT_EQ(field(design, 2), server.baseUrl() + "/Updates/list.aspx?");
    EXPECT_EQ(field(design, 3), "1");
    // An empty version, markup in it, a version of 17 characters and mode 2 are refused.
    for (const char* bad :
         {"version=", "version=7.1<b>", "version=12345678901234567", "upgrade_mode=2"})
        EXPECT_EQ(setDesign(bad), 400) << bad;
    client().Post("/_control/reset", "", "application/x-www-form-urlencoded");
    EXPECT_EQ(field(get("/GetDesign60.aspx?"), 1), NIMBOLT_VERSION);
}

// The Help tab's page offers the program's actions as links; the radar window offers the way
// back to the live view.
TEST_F(DesignServiceTest, TheHelpPageCarriesTheActionLinks) {
    // The tab 9 page is the help page itself.
    const std::string help = get("/Pages/tab9.html");
    EXPECT_EQ(help, get("/Pages/help.html"));
    for (const char* action :
         {"_TARGET:_BOLT_ACTION_SET_TAB_=_TAB_FORECAST_&amp;",
          "_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_3",
          "outside.html?from=help_TARGET:_BOLT_ACTION_IE_",
          "popup.html?_TARGET:_EXT_WIN&amp;_cx=420&amp;_cy=300&amp;_title=Nimbolt+Radar&amp;",
          "_TARGET:_BOLT_ACTION_CHANGE_LOCATION_",
          "_TARGET:_BOLT_ACTION_GO_LIVE_&amp;_ZIP_=90210;&amp;_STATION_ID_=klax;",
          "_TARGET:_BOLT_ACTION_MENU_", "_TARGET:_BOLT_ACTION_LIVE_"})
        EXPECT_NE(help.find(action), std::string::npos) << action;
    EXPECT_NE(get("/Pages/popup.html").find("_TARGET:_RETURN_LIVE"), std::string::npos);
}

// The page the record names is the service's own, with links whose targets the popup obeys.
TEST_F(DesignServiceTest, TheAnnouncedPageCarriesItsLinksAndOnRequestItsClosingTitle) {
    // Trigger 0 sets field 62 of the design to "0" and the third field of the record to 0, where
    // the default record has 1.
    EXPECT_EQ(setDesign("announcement=7&trigger=0"), 200);
    EXPECT_EQ(field(get("/GetDesign60.aspx?"), 62), "0");
    EXPECT_EQ(get("/Announce/popup.aspx?Magic=617&ID=7").rfind("617|7|0|", 0), 0u);
    const std::string page = get("/Announce/page.html?id=7&zip=10001");
    EXPECT_NE(page.find("<title>Nimbolt news</title>"), std::string::npos) << page;
    for (const char* target : {"target=_blank_open", "target=_close", "target=_blank\""})
        EXPECT_NE(page.find(target), std::string::npos) << target;

    // closes=1 gives the page the title "#@ SP=1; @#" in place of its normal title.
    EXPECT_EQ(setDesign("closes=1"), 200);
    EXPECT_NE(get("/Announce/page.html?id=7").find("<title>#@ SP=1; @#</title>"),
              std::string::npos);
    // A trigger of 100, a trigger that is not a number and closes=2 are refused; the page has no
    // announcement 0, and one without an id gets 404.
    for (const char* bad : {"trigger=100", "trigger=x", "closes=2"})
        EXPECT_EQ(setDesign(bad), 400) << bad;
    get("/Announce/page.html?id=0", 404);
    get("/Announce/page.html", 404);
}

} // namespace
} // namespace vederiv::test
