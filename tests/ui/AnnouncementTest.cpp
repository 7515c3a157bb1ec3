// The announcement popup: when it is due, where it goes, what its page's links and title ask,
// and the main window making, showing and deleting it for the service's announcements.
#include "ui/AnnounceDlg.h"
#include "ui/Announcements.h"

#include "platform/Messages.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/AltoviewDlg.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

using platform::Point;
using ui::AnnounceLink;

TEST(AnnouncementRulesTest, DueByTrigger) {
    struct Case {
        int id, lastShown;
        bool popup;
        int trigger, lastAction;
        bool due;
    };
    const Case cases[] = {
        {7, 0, true, 12, -1, true}, // 12: the first chance, whatever the user did
        {7, 0, true, 12, 11, true},
        {7, 0, true, 10, 3, true}, // 10: any last action from 3 to 9
        {7, 0, true, 10, 9, true},
        {7, 0, true, 10, 2, false},
        {7, 0, true, 10, 10, true}, // ... and its own number, as every trigger
        {7, 0, true, 10, 11, false},
        {7, 0, true, 0, 0, true}, // 0: only right after the full display was shown
        {7, 0, true, 0, 1, false},
        {7, 0, true, 1, 1, true}, // 1: minimised or closed
        {7, 0, true, 1, 0, false},
        {0, 0, true, 12, 0, false},  // no announcement
        {7, 7, true, 12, 0, false},  // shown already in this run
        {7, 0, false, 12, 0, false}, // no popup to show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.trigger << ", last action "
                                        << c.lastAction << ", id " << c.id);
        EXPECT_EQ(ui::AnnouncementIsDue(c.id, c.lastShown, c.popup, c.trigger, c.lastAction),
                  c.due);
    }
}

TEST(AnnouncementRulesTest, TitleMarkers) {
    struct Case {
        const char* title;
        bool marked, close;
        int level;
    };
    const Case cases[] = {
        {"Nimbolt news", false, false, 0}, {"#@ SP=1; @#", true, true, 1},
        {"$@ SP=1; @$", true, false, 1},   {"#@SP=12;@#", true, true, 12},
        {"#@SP=123;@#", true, true, 12}, // at most two characters count
        {"#@ SP=7 @#", true, true, 7},   // no ";": the end marker ends the value
        {"$@ SP=4 @$", true, false, 4},    {"#@ close @#", true, true, 0}, // no level
        {"#@ SP 1; @#", true, true, 0},                                    // no "="
        {"#@ SP=x; @#", true, true, 0},    {"$@ #@ SP=1;", true, true, 1}, // "#@" wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ui::TitleMarkers markers = ui::ReadTitleMarkers(c.title);
        EXPECT_EQ(markers.marked, c.marked);
        EXPECT_EQ(markers.close, c.close);
        EXPECT_EQ(markers.level, c.level);
    }
}

TEST(AnnouncementRulesTest, LinkTargets) {
    const std::pair<const char*, AnnounceLink> cases[] = {
        {"http://h/news.html", AnnounceLink::Navigate},
        {"http://h/news.html?x=_blank", AnnounceLink::Navigate}, // no "target" before it
        {"http://h/news.html?target=_blank_open", AnnounceLink::OpenKeepOpen},
        {"http://h/news.html?TARGET=_BLANK_OPEN", AnnounceLink::OpenKeepOpen},
        {"http://h/news.html?target=_blank", AnnounceLink::OpenAndClose},
        {"http://h/p?target=_close", AnnounceLink::Close},
        {"http://h/p?target=_print", AnnounceLink::Print},
        {"http://h/p?target=_change_skin", AnnounceLink::ChangeSkin},
        {"http://h/p?target=_self", AnnounceLink::Navigate},
        {"http://h/_close/p?target=x", AnnounceLink::Navigate}, // only words after "target"
    };
    for (const auto& [address, link] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(ui::ReadAnnounceLink(address), link);
    }
}

TEST(AnnouncementRulesTest, PlacementKeepsPopupAndWindowOnTheScreen) {
    struct Case {
        Point window;
        int x, y, width, height;
        Point popup, movedTo;
        bool moves;
    };
    const platform::Size screen{1280, 1024};
    const Case cases[] = {
        {{100, 100}, 20, 20, 500, 400, {120, 120}, {100, 100}, false},
        // Near the top left corner the popup still keeps 10 pixels from the edge.
        {{0, 0}, 5, 2, 500, 400, {10, 10}, {0, 0}, false},
        // Off the left edge: the popup goes to the edge, the window moves right to follow.
        {{100, 200}, -300, 20, 500, 400, {10, 220}, {300, 200}, true},
        // Past the right edge: the popup comes back, the window moves left by the excess.
        {{300, 100}, 600, 20, 500, 400, {780, 120}, {180, 100}, true},
        {{300, 100}, 900, 20, 500, 400, {780, 120}, {0, 100}, true}, // never off the left
        // Past the bottom: the window moves up, but never above the screen.
        {{100, 300}, 20, 800, 500, 400, {120, 624}, {100, 0}, true},
        // The window's own limits: at most screen - 940 across.
        {{340, 100}, -500, 20, 500, 400, {10, 120}, {340, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.x << "," << c.window.y << " + " << c.x << "," << c.y);
        data::Announcement record;
        record.x = c.x;
        record.y = c.y;
        record.width = c.width;
        record.height = c.height;
        const ui::AnnouncementPlace place = ui::PlaceAnnouncement(c.window, record, screen);
        EXPECT_EQ(place.popup, c.popup);
        EXPECT_EQ(place.window, c.movedTo);
        EXPECT_EQ(place.windowMoves, c.moves);
    }
}

// The main window against the reference service, whose design announces record 7.
class AnnouncementWindowTest : public testing_support::MainWindowFixture {
protected:
    void start(const std::string& scenario = "announcement=7") {
        profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
        ASSERT_TRUE(server.control("/_control/design", scenario));
        watchBrowser();
        startWindow(1, dialogs);
        ASSERT_TRUE(env.fastForwardBy(3000));
    }
    void command(uint32_t id) {
        env.loop.send(window->id(), platform::kMsgCommand, id, 0);
        ASSERT_TRUE(env.fastForwardBy(200)); // the deferred action runs
    }
    const std::vector<fakes::FakePageWindow*>& popups() const { return desktop.pageWindows(); }
    fakes::FakeBrowserPane& page() const { return *popups().at(0)->panes.at(0); }
    fakes::FakeBrowserPane& tracking() const { return *popups().at(0)->panes.at(1); }
    // The popup shown by minimising the window (its trigger is 1).
    void showByMinimising() {
        ASSERT_EQ(popups().size(), 1u);
        ASSERT_FALSE(popups()[0]->visible);
        command(ui::kCmdMinimise);
        ASSERT_EQ(popups().size(), 1u);
        ASSERT_TRUE(popups()[0]->visible);
    }
    std::string pageUrl() const { return server.baseUrl() + "/Announce/page.html?id=7&zip=10001"; }

    fakes::RecordingDialogs dialogs;
};

TEST_F(AnnouncementWindowTest, MinimisingShowsItOnceWithItsPageAndTracking) {
    start();
    // Made with the design, hidden, and nothing loaded before it is due.
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_TRUE(page().navigations.empty());
    env.loop.send(window->id(), ui::kMsgShowFullDisplay, 0, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_FALSE(popups()[0]->visible); // the full display is not its trigger

    showByMinimising();
    const fakes::FakePageWindow& popup = *popups()[0];
    EXPECT_EQ(popup.titleText, "Nimbolt news");
    const Point at = desktop.surface().position();
    EXPECT_EQ(popup.at, (Point{std::max(at.x + 20, 10), std::max(at.y + 20, 10)}));
    EXPECT_EQ(popup.inside, (platform::Size{500, 400}));
    // The place in its address was filled in.
    EXPECT_EQ(page().location(), pageUrl());
    EXPECT_EQ(tracking().location(), server.baseUrl() + "/Pages/track.html");
    EXPECT_FALSE(tracking().visible);
    // The page asks for another size: the window and its page take it, the place stays.
    page().listener->resizeRequested({640, 300});
    EXPECT_EQ(popup.inside, (platform::Size{640, 300}));
    EXPECT_EQ(popup.at, (Point{std::max(at.x + 20, 10), std::max(at.y + 20, 10)}));
    EXPECT_EQ(page().rect, platform::Rect::fromSize(1, 1, 640, 300));

    // Shown once in a run: the same announcement in the next design makes no popup.
    popups()[0]->pressCloseBox();
    ASSERT_TRUE(env.fastForwardBy(3000));
    ASSERT_TRUE(popups().empty());
    env.loop.send(window->id(), ui::kMsgAnnouncementText, 0, 0); // the design again
    ASSERT_TRUE(env.runUntilIdle());
    env.loop.send(window->id(), ui::kMsgShowFullDisplay, 0, 0);
    command(ui::kCmdMinimise);
    EXPECT_TRUE(popups().empty());
}

TEST_F(AnnouncementWindowTest, LinkTargetsOpenOutsideAndClose) {
    start();
    showByMinimising();
    page().finishLoad();
    // Opened outside, the popup stays.
    const std::string more = server.baseUrl() + "/Pages/news.html?id=7&target=_blank_open";
    EXPECT_TRUE(page().requestNavigation(more));
    EXPECT_EQ(opened, std::vector<std::string>{more});
    ASSERT_TRUE(env.fastForwardBy(5000));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_TRUE(popups()[0]->visible);
    // A plain link navigates inside the popup.
    EXPECT_FALSE(page().requestNavigation(server.baseUrl() + "/Pages/other.html"));

    // Opened outside, and the popup goes a second later.
    const std::string away = server.baseUrl() + "/Pages/news.html?id=7&target=_blank";
    EXPECT_TRUE(page().requestNavigation(away));
    EXPECT_EQ(opened.back(), away);
    ASSERT_TRUE(env.fastForwardBy(999));
    EXPECT_EQ(popups().size(), 1u);
    ASSERT_TRUE(env.fastForwardBy(1));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
}

TEST_F(AnnouncementWindowTest, TheCloseLinkClosesWithoutOpeningAnything) {
    start();
    showByMinimising();
    EXPECT_TRUE(page().requestNavigation(server.baseUrl() + "/x?target=_close"));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
}

// A page that opens a window of its own ends the popup a second later.
TEST_F(AnnouncementWindowTest, ANewWindowOfThePageEndsIt) {
    start();
    showByMinimising();
    page().requestNewWindow("ssh://h/elsewhere", false); // refused: another scheme, no click
    page().requestNewWindow("http://h/elsewhere", true); // opens in the browser
    EXPECT_EQ(opened, std::vector<std::string>{"http://h/elsewhere"});
    ASSERT_TRUE(env.fastForwardBy(999));
    EXPECT_EQ(popups().size(), 1u);
    ASSERT_TRUE(env.fastForwardBy(1));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
}

// A skin change asked for by the page has the design fetched at once and ends the popup.
TEST_F(AnnouncementWindowTest, ASkinChangeFetchesTheDesignAndEndsIt) {
    start();
    showByMinimising();
    profile.WriteProfileStringEncoded("Reg", "A1", "blue");
    const size_t designs = server.requestsTo("/GetDesign60.aspx");
    EXPECT_TRUE(page().requestNavigation("http://h/p?target=_change_skin"));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(server.requestsTo("/GetDesign60.aspx"), designs + 1);
    // The popup names no skin: the stored one stays.
    EXPECT_EQ(profile.GetProfileStringDecoded("Reg", "A1", ""), "blue");
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
}

TEST_F(AnnouncementWindowTest, CloseBoxHidesAtOnceAndDeletesAfterThreeSeconds) {
    start();
    showByMinimising();
    popups()[0]->pressCloseBox();
    EXPECT_FALSE(popups()[0]->visible);
    ASSERT_TRUE(env.fastForwardBy(2900));
    EXPECT_EQ(popups().size(), 1u);
    ASSERT_TRUE(env.fastForwardBy(100));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
}

TEST_F(AnnouncementWindowTest, AClosingTitleEndsItAfterASecondAndFetchesTheDesign) {
    start("announcement=7&closes=1");
    showByMinimising();
    const size_t designs = server.requestsTo("/GetDesign60.aspx");
    page().changeTitle("#@ SP=1; @#");
    page().finishLoad();
    EXPECT_EQ(page().stops, 1);
    ASSERT_TRUE(env.fastForwardBy(999));
    EXPECT_EQ(popups().size(), 1u);
    ASSERT_TRUE(env.fastForwardBy(1));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(server.requestsTo("/GetDesign60.aspx"), designs + 1);
}

// A level other than 1 closes the popup without asking for the design.
TEST_F(AnnouncementWindowTest, AClosingTitleWithoutLevelOneLeavesTheDesign) {
    start();
    showByMinimising();
    const size_t designs = server.requestsTo("/GetDesign60.aspx");
    page().changeTitle("#@ SP=2; @#");
    page().finishLoad();
    ASSERT_TRUE(env.fastForwardBy(1000));
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(server.requestsTo("/GetDesign60.aspx"), designs);
}

// A record that asks to be loaded early loads with the design; trigger 12 shows it at the first
// chance, here the full display.
TEST_F(AnnouncementWindowTest, PreloadedAnnouncementWithTriggerTwelve) {
    ASSERT_TRUE(server.override(
        {{"kind", "announcement"},
         {"body", "617|5|12|Early news|http://h/early?zip=$$ZIPCODE$$|-50|20|300|200|1"}}));
    start("announcement=5");
    ASSERT_EQ(popups().size(), 1u);
    ASSERT_EQ(page().navigations.size(), 1u);
    EXPECT_EQ(page().navigations[0].url, "http://h/early?zip=10001");
    EXPECT_EQ(popups()[0]->titleText, "Early news");
    EXPECT_FALSE(popups()[0]->visible);

    env.loop.send(window->id(), ui::kMsgShowFullDisplay, 0, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_TRUE(popups()[0]->visible);
    EXPECT_EQ(popups()[0]->inside, (platform::Size{300, 200}));
    EXPECT_EQ(page().navigations.size(), 1u); // loaded once
}

// Trigger 0 comes with the full display; a popup that would stick out on the left makes the
// window move right so that both fit.
TEST_F(AnnouncementWindowTest, TriggerZeroMovesTheWindowToMakeRoom) {
    ASSERT_TRUE(server.override(
        {{"kind", "announcement"}, {"body", "617|5|0|Left news|http://h/left|-300|20|500|400|0"}}));
    start("announcement=5");
    ASSERT_EQ(desktop.surface().position(), (Point{100, 100}));
    env.loop.send(window->id(), ui::kMsgShowFullDisplay, 0, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_TRUE(popups()[0]->visible);
    EXPECT_EQ(popups()[0]->at, (Point{10, 120}));
    EXPECT_EQ(desktop.surface().position(), (Point{300, 100}));
}

} // namespace
