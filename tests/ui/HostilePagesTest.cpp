// Pages that try to use the program: files in the panes, foreign pages driving its actions and
// its stored values, new windows and outside links without a click, oversized values.
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"
#include "ui/PageOrigins.h"

#include <gtest/gtest.h>

namespace {

using platform::NavigationCause;

TEST(PageOriginsTest, PanesShowWebPagesAndTheProgramsOwnPagesOnly) {
    const std::string dir = "/opt/nimbolt";
    const std::pair<const char*, bool> cases[] = {
        {"http://h/page", true},
        {"HTTPS://h:8443/page?x=1", true},
        {"about:blank", true},
        {"file:///opt/nimbolt/Local/center_failed.html", true},
        {"file:///opt/nimbolt/Local/center_failed.html?_TARGET:_BOLT_ACTION_LIVE_", true},
        {"/opt/nimbolt/Local/bot_loading.html", true},
        // Files anywhere else, and tricks to leave the folder.
        {"file:///home/u/.local/share/Nimbolt/brand.html", false},
        {"file:///etc/passwd", false},
        {"/tmp/page.html", false},
        {"file:///opt/nimbolt/Local/../data/evil.html", false},
        {"file:///opt/nimbolt/Local/%2e%2e/evil.html", false},
        {"file:///opt/nimbolt/Local/sub/page.html", false},
        {"file:///opt/nimbolt/Localx/page.html", false},
        {"file://other/opt/nimbolt/Local/page.html", false},
        // Schemes the desktop would hand to some other program.
        {"ssh://h/", false},
        {"smb://h/share", false},
        {"javascript:alert(1)", false},
        {"http://", false},
    };
    for (const auto& [address, shown] : cases)
        EXPECT_EQ(ui::MayShowInPane(address, dir), shown) << address;
    // Inside a page, frames may also hold generated content; files and other schemes never.
    EXPECT_TRUE(ui::MayLoadInPane("data:text/html,x", false, dir));
    EXPECT_FALSE(ui::MayLoadInPane("data:text/html,x", true, dir));
    EXPECT_FALSE(ui::MayLoadInPane("file:///etc/passwd", false, dir));
    EXPECT_FALSE(ui::MayLoadInPane("ssh://h/", false, dir));
}

TEST(PageOriginsTest, OnlyPagesOfTheOwnHostsDriveTheProgram) {
    ui::OwnHosts hosts;
    hosts.Add("http://Design.Example/GetDesign60.aspx?");
    hosts.Add("https://pages.example");
    hosts.Add("http://data.example:8080/x");
    hosts.Add("not an address");
    const std::string dir = "/opt/nimbolt";
    struct Case {
        const char* source;
        const char* target;
        bool drives;
    } cases[] = {
        {"http://design.example/tab", "http://design.example/p?_TARGET:x", true},
        {"", "https://pages.example:443/p", true}, // a pane without a page yet
        {"file:///opt/nimbolt/Local/center_failed.html",
         "file:///opt/nimbolt/Local/center_failed.html?_TARGET:x", true},
        {"http://data.example:8080/", "http://design.example:80/p", true},
        // A foreign page, or a foreign target.
        {"http://evil.example/", "http://design.example/p?_TARGET:x", false},
        {"http://design.example/", "http://evil.example/p?$$REGID$$", false},
        {"http://design.example.evil.example/", "http://design.example/p", false},
        {"http://design.example@evil.example/", "http://design.example/p", false},
        {"http://data.example/", "http://design.example/p", false}, // another port
        {"https://design.example/", "http://design.example/p", false},
        {"file:///home/u/.local/share/Nimbolt/x.html", "http://design.example/p", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::PageMayDriveProgram(c.source, c.target, hosts, dir), c.drives)
            << c.source << " -> " << c.target;
}

class NoDialogs : public ui::DialogLauncher {
public:
    bool Preferences(int) override { return true; }
    bool Locations(const std::string&) override { return true; }
    bool InstallWizard(const std::string&) override { return true; }
    bool UpgradeOffer(const std::string&) override { return true; }
};

class HostilePagesTest : public testing_support::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        profile.WriteProfileString("Reg", "A1", "default");
        watchBrowser();
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(1000));
        ASSERT_TRUE(desktop.surface().visible);
    }
    // The centre pane shows `url` as the page the user turned to.
    void showInCentre(const std::string& url) {
        window->ShowPage(url);
        ASSERT_TRUE(env.fastForwardBy(100));
        ASSERT_EQ(centrePane().location(), url);
        centrePane().finishLoad();
    }
    // A link in the centre page, clicked or followed by its script: true when it was refused
    // or ran as an action (the pane did not follow it).
    bool follow(const std::string& url, NavigationCause cause = NavigationCause::UserClick) {
        return centrePane().requestNavigation(url, true, cause);
    }
    std::string own(const std::string& path) const { return server.baseUrl() + path; }
    std::string reg(const char* key) { return profile.GetProfileStringDecoded("Reg", key, ""); }

    NoDialogs dialogs;
};

// A design's tab (or any address the program is given) naming a file outside the program's own
// pages: the pane does not load it.
TEST_F(HostilePagesTest, TabsAndLinksToFilesAreNotLoaded) {
    const std::string dataFile = "file:///home/u/.local/share/Nimbolt/brand.html";
    window->ShowPage(dataFile);
    ASSERT_TRUE(env.fastForwardBy(100));
    ASSERT_FALSE(centrePane().navigations.empty());
    EXPECT_EQ(centrePane().navigations.back().url, dataFile);
    EXPECT_TRUE(centrePane().navigations.back().cancelled);
    EXPECT_NE(centrePane().location(), dataFile);

    showInCentre(own("/Pages/help.html"));
    for (const char* address : {"file:///etc/passwd", "ssh://host/", "smb://host/share"}) {
        EXPECT_TRUE(follow(address, NavigationCause::Page)) << address;
        EXPECT_TRUE(centrePane().requestNavigation(address, false)) << address << " in a frame";
    }
    EXPECT_TRUE(bottomPane().requestNavigation("file:///etc/passwd"));
    EXPECT_TRUE(weatherWindowPane().requestNavigation("file:///etc/passwd"));
    EXPECT_EQ(centrePane().location(), own("/Pages/help.html"));

    // The program's own pages still load, their links still act.
    window->ShowPage(window->LocalPage("center_failed.html"));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(centrePane().location(), window->LocalPage("center_failed.html"));
    centrePane().finishLoad();
    window->SelectTab("_TAB_FORECAST_");
    EXPECT_TRUE(follow(window->LocalPage("center_failed.html?_TARGET:_BOLT_ACTION_LIVE_")));
    EXPECT_EQ(window->activeTabName(), "_TAB_LIVE_");
}

// A page of another server can neither run the program's actions nor store or read its values,
// not even through an address of the program's own servers.
TEST_F(HostilePagesTest, ForeignPagesCannotDriveTheProgram) {
    profile.WriteProfileStringEncoded("Web", "secret", "kept");
    showInCentre("http://evil.example/page");
    const std::string asks[] = {
        "http://evil.example/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=A1;",
        own("/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=A1;"),
        "http://evil.example/p?_KWS_color=red_KWE_",
        own("/p?_KWS_color=red_KWE_"),
        "http://evil.example/p?id=$$REGID$$&s=$$secret$$",
        "http://evil.example/p?s=_KRS_secret_KRE_",
        own("/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=90210"),
    };
    for (const std::string& ask : asks)
        EXPECT_TRUE(follow(ask)) << ask;
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(reg("A1"), "default");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "color", ""), "");
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "10001");
    EXPECT_EQ(centrePane().location(), "http://evil.example/page");
    for (const auto& navigation : centrePane().navigations)
        EXPECT_EQ(navigation.url.find("kept"), std::string::npos) << navigation.url;

    // A foreign frame inside a page of the program's own servers alike.
    showInCentre(own("/Pages/help.html"));
    EXPECT_TRUE(centrePane().requestNavigation(
        "http://ads.example/f?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=A1;", false));
    EXPECT_EQ(reg("A1"), "default");
    // A link the page follows without a click may not open outside.
    EXPECT_TRUE(follow(own("/out_TARGET:_BOLT_ACTION_IE_"), NavigationCause::Page));
    EXPECT_TRUE(opened.empty());
}

// The program's own pages keep their actions, but what they store must fit what it is used for.
TEST_F(HostilePagesTest, OwnPagesActWithValuesThatFit) {
    showInCentre(own("/Pages/help.html"));
    for (const char* zip : {"9%27%", "1234x", "12 45"}) {
        EXPECT_TRUE(follow(own("/p?_TARGET:_BOLT_ACTION_ENTER_ZIP_=") + zip)) << zip;
        EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "10001") << zip;
    }
    EXPECT_TRUE(follow(own("/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=9%27%1;&_STATION_ID_=k;")));
    EXPECT_TRUE(follow(own("/p?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=90210;&_STATION_ID_=k&x;")));
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "10001");

    // Values enter addresses escaped, so that none ends the field or the query early.
    profile.WriteProfileStringEncoded("Reg", "A3", "a&b=c d");
    EXPECT_TRUE(follow(own("/p?_KWS_note=x%26y_KWE_v=$$A3$$&n=_KRS_note_KRE_")));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "note", ""), "x&y");
    EXPECT_EQ(centrePane().location(), own("/p?v=a%26b%3Dc%20d&n=x%26y"));

    centrePane().finishLoad();
    EXPECT_TRUE(follow(own("/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=../../EVIL<B>;")));
    EXPECT_EQ(reg("A1"), "default");
    EXPECT_TRUE(follow(own("/p?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=dusk2;")));
    EXPECT_EQ(reg("A1"), "DUSK2");
}

// New windows and outside links: web and mail addresses, and only after a click of the user's.
TEST_F(HostilePagesTest, NewWindowsOpenOutsideOnlyForWebAddressesTheUserClicked) {
    showInCentre(own("/Pages/help.html"));
    fakes::FakeBrowserPane& centre = centrePane();
    centre.requestNewWindow("ssh://host/", false);
    centre.requestNewWindow("smb://host/share", true);
    centre.requestNewWindow("file:///etc/passwd", true);
    centre.requestNewWindow("http://popup.example/ad", false);
    EXPECT_TRUE(opened.empty());

    centre.requestNewWindow("http://news.example/story", true);
    weatherWindowPane().requestNewWindow("https://news.example/other", true);
    bottomPane().requestNewWindow("mailto:someone@example.com", true);
    EXPECT_EQ(opened,
              (std::vector<std::string>{"http://news.example/story", "https://news.example/other",
                                        "mailto:someone@example.com"}));
}

TEST(OutsideOpenTest, WebAndMailAddressesAfterAClick) {
    using ui::OutsideOpen;
    const std::tuple<const char*, bool, OutsideOpen> cases[] = {
        {"http://h/page", true, OutsideOpen::Open},
        {"HTTPS://h/page", true, OutsideOpen::Open},
        {"mailto:a@b.example", true, OutsideOpen::Open},
        {"http://h/page", false, OutsideOpen::RefusedNoClick},
        {"ssh://host/", true, OutsideOpen::RefusedAddress},
        {"smb://host/share", false, OutsideOpen::RefusedAddress},
        {"file:///etc/passwd", true, OutsideOpen::RefusedAddress},
        {"javascript:alert(1)", true, OutsideOpen::RefusedAddress},
        {"http://h", true, OutsideOpen::RefusedAddress},
    };
    for (const auto& [address, click, verdict] : cases)
        EXPECT_EQ(ui::DecideOutsideOpen(address, click), verdict) << address << " " << click;
}

// A page that stores a large value and then asks for an address that repeats it: refused at
// both steps, the window stays responsive and its memory small.
TEST_F(HostilePagesTest, OversizedValuesAndAddressesAreRefused) {
    showInCentre(own("/Pages/help.html"));
    EXPECT_TRUE(follow(own("/p?_KWS_B=" + std::string(200 * 1024, 'B') + "_KWE_")));
    EXPECT_TRUE(follow(own("/p?_KWS_B=" + std::string(300, 'B') + "_KWE_")));
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "B", ""), "");

    // A value that got into the store some other way still cannot blow an address up.
    profile.WriteProfileStringEncoded("Web", "B", std::string(20 * 1024, 'B'));
    std::string repeated = own("/p?");
    for (int i = 0; i < 1000; ++i)
        repeated += "$$B$$";
    const size_t before = centrePane().navigations.size();
    EXPECT_TRUE(follow(repeated));
    ASSERT_TRUE(env.fastForwardBy(100));
    EXPECT_EQ(centrePane().navigations.size(), before) << "nothing was loaded";
    EXPECT_EQ(centrePane().location(), own("/Pages/help.html"));
}

} // namespace
