// Recent locations, the launcher's list, the close prompt and the context menu.
#include "ui/Locations.h"
#include "platform/JumpList.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/WindowsVersion.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/StoreFixture.h"
#include "ui/ContextMenu.h"

#include "tests/support/fakes/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using platform::MenuItem;

// Returns the whole file as one string by streaming its buffer into a string stream; when the file
// cannot be opened nothing is copied, so the result is empty and any later find on it fails.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets the store of StoreFixture, and the list under test works directly on that same
// `profile`, so what it writes can be read back key by key.
class RecentLocationsTest : public testing_support::StoreFixture {
protected:
    ui::RecentLocations recent{profile};

    // Reads the list in stored order: "Total" gives the count, then "zip0" up to "zip<Total-1>",
    // decoded. When "Total" is missing the default -1 stops the loop at once and the result is
    // empty.
    std::vector<std::string> storedZips() {
        std::vector<std::string> zips;
        const int total = profile.GetProfileInt("MyLocations", "Total", -1);
        for (int i = 0; i < total; ++i)
            zips.push_back(
                profile.GetProfileStringDecoded("MyLocations", "zip" + std::to_string(i)));
        return zips;
    }
};

// Eleven places are remembered, 10000 to 10010. Each new one goes to slot 0, and only ten slots
// are kept, so 10000, the oldest, falls off and slot 0 holds 10010.
TEST_F(RecentLocationsTest, KeepsTheTenNewestAndUpdatesARevisitWhereItStands) {
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(
            recent.RememberLocation("Place " + std::to_string(i), std::to_string(10000 + i), ""));
    EXPECT_EQ(storedZips(),
              (std::vector<std::string>{"10010", "10009", "10008", "10007", "10006", "10005",
                                        "10004", "10003", "10002", "10001"}));
    // The same place again changes nothing; a new name or station updates the entry in place.
    EXPECT_FALSE(recent.RememberLocation("Place 5", "10005", ""));
    EXPECT_TRUE(recent.RememberLocation("Renamed", "10005", "KXYZ"));
    // With 10010 in slot 0, 10005 sits in slot 5. It is still there after the rename, so an
    // updated entry is not moved to the front.
    EXPECT_EQ(storedZips()[5], "10005");
    EXPECT_EQ(profile.GetProfileStringDecoded("MyLocations", "locationString5"), "Renamed, 10005");
    EXPECT_EQ(profile.GetProfileStringDecoded("MyLocations", "stationID5"), "KXYZ");
    // A fresh list read back from the store has the same order.
    ui::RecentLocations reloaded{profile};
    // Task arguments are "ZS" and the ZIP code, plus the station only when one was stored. That is
    // why slot 0 has two arguments and slot 5, which has "KXYZ", has three.
    const platform::JumpListCategory category = reloaded.LoadRecentLocations();
    ASSERT_EQ(category.tasks.size(), 10u);
    EXPECT_EQ(category.tasks[0].arguments, (std::vector<std::string>{"ZS", "10010"}));
    EXPECT_EQ(category.tasks[5].arguments, (std::vector<std::string>{"ZS", "10005", "KXYZ"}));
    EXPECT_EQ(category.tasks[5].title, "Renamed, 10005");
    EXPECT_FALSE(recent.RememberLocation("Nowhere", "", "")); // no ZIP code, nothing kept
}

// Slot 0 has an empty ZIP code. The launcher list skips it and keeps one task, but the menu shows
// both slots.
TEST_F(RecentLocationsTest, AnEntryWithoutZipIsInTheMenuButNotInTheJumpList) {
    profile.WriteProfileInt("MyLocations", "Total", 2);
    profile.WriteProfileStringEncoded("MyLocations", "zip0", "");
    profile.WriteProfileStringEncoded("MyLocations", "locationString0", "Somewhere, ");
    profile.WriteProfileStringEncoded("MyLocations", "zip1", "60601");
    profile.WriteProfileStringEncoded("MyLocations", "locationString1", "Chicago, IL, 60601");
    const platform::JumpListCategory category = recent.LoadRecentLocations();
    ASSERT_EQ(category.tasks.size(), 1u);
    EXPECT_EQ(category.tasks[0].title, "Chicago, IL, 60601");
    const MenuItem menu = recent.RecentLocationsMenu();
    EXPECT_EQ(menu.text, "Recent Locations");
    ASSERT_EQ(menu.submenu.size(), 2u);
    // Menu ids are 6020 plus the stored slot, so the zip-less entry still takes 6020 and Chicago
    // gets 6021.
    EXPECT_EQ(menu.submenu[0].id, 6020);
    EXPECT_EQ(menu.submenu[0].text, "Somewhere, ");
    EXPECT_EQ(menu.submenu[1].id, 6021);
}

// The ZIP code is the five characters after the first "=" that follows the action name. Fewer than
// five gives no value and more are cut to five. With no "=" after the name, or with another
// action, there is no value. In "x=9_BOLT_ACTION_ENTER_ZIP_&a=54321" the "=" before the name is
// ignored, so "54321" is taken.
TEST(EnterZipActionTest, TakesExactlyFiveCharactersAfterTheEqualsSign) {
    const struct {
        std::string action;
        std::optional<std::string> zip;
    } cases[] = {
        {"_BOLT_ACTION_ENTER_ZIP_=1234", std::nullopt},
        {"_BOLT_ACTION_ENTER_ZIP_=12345", "12345"},
        {"_BOLT_ACTION_ENTER_ZIP_=123456", "12345"},
        {"x=9_BOLT_ACTION_ENTER_ZIP_&a=54321", "54321"}, // the "=" after the action name
        {"_BOLT_ACTION_ENTER_ZIP_12345", std::nullopt},
        {"_BOLT_ACTION_LIVE_=12345", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::ZipOfEnterZipAction(c.action), c.zip) << c.action;
}

// Titles lose their newlines: "Evil\nExec=..." becomes one Name line, "EvilExec=...". They are
// also cut to 49 characters, so 60 'M's become 49.
TEST(JumpListEntryTest, TitlesStayOnOneLineAndArgumentsReachTheProgramUnchanged) {
    const std::string entry = platform::JumpListDesktopEntry(
        "/opt/my apps/Vederiv",
        {{"Recent Locations",
          {{{"ZS", "10001", "K\"$(x)`\\%u"}, "Evil\nExec=rm -rf ~, 10001"},
           {{"ZS", "33101"}, std::string(60, 'M')}}},
         ui::JumpListTasks()},
        "/opt/my apps/res/icon128.png");
    EXPECT_NE(entry.find("Icon=/opt/my apps/res/icon128.png\n"), std::string::npos);
    EXPECT_NE(entry.find("StartupWMClass=Vederiv\n"), std::string::npos);
    EXPECT_NE(entry.find("\nTryExec=/opt/my apps/Vederiv\n"), std::string::npos) << entry;
    // Five actions: the two recent places plus the three entries that ui::JumpListTasks
    // contributes (Change Location, Exit Nimbolt, Set Preferences).
    EXPECT_NE(entry.find("Actions=Task0;Task1;Task2;Task3;Task4;\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Name=EvilExec=rm -rf ~, 10001\n"), std::string::npos) << entry;
    // No line starts with "Exec=rm", so a newline in a place's name cannot add a key of its own to
    // the entry.
    EXPECT_EQ(entry.find("\nExec=rm"), std::string::npos);
    // Quoted per argument; inside the quotes " ` $ \ are escaped, % doubled; then the value's
    // own backslashes are doubled.
    EXPECT_NE(entry.find("Exec=\"/opt/my apps/Vederiv\" \"ZS\" \"10001\" "
                         "\"K\\\\\"\\\\$(x)\\\\`\\\\\\\\%%u\"\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("Name=" + std::string(49, 'M') + "\n"), std::string::npos);
    EXPECT_NE(entry.find("Name=Change Location\nExec=\"/opt/my apps/Vederiv\" \"CL\"\n"),
              std::string::npos);
    EXPECT_NE(entry.find("Name=Exit Nimbolt\nExec=\"/opt/my apps/Vederiv\" \"EXIT\"\n"),
              std::string::npos);
}

// The entry's path is made a symbolic link to another file before the commit. The commit must
// replace the link with the new entry. The file behind the link keeps "keep", and the path then
// holds the new tasks.
TEST(JumpListEntryTest, ALinkAtTheEntrysNameIsReplacedNotFollowed) {
    testing_support::IsolatedDesktop isolated;
    const std::string path = platform::JumpListPath(ui::kAppModelId);
    ASSERT_TRUE(platform::MakeDirs(platform::DirName(path)));
    const std::string victim = isolated.root().file("victim");
    std::ofstream(victim) << "keep";
    // symlink fails if the path already exists, so this relies on the isolated desktop giving a
    // fresh data folder.
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_TRUE(platform::CommitJumpList(ui::kAppModelId, "/bin/true", {ui::JumpListTasks()}));
    EXPECT_EQ(ReadFile(victim), "keep");
    EXPECT_NE(ReadFile(path).find("Name=Set Preferences"), std::string::npos);
}

// Windows here use fakes::RecordingDialogs, so every dialog the window opens is recorded as a
// string in `dialogs.calls`.
class LocationsWindowTest : public testing_support::MainWindowFixture {
protected:
    // One test changes the process-wide system version. It is reset before the base teardown so
    // later tests see the default version again.
    void TearDown() override {
        platform::CurrentSystemVersion() = {};
        MainWindowFixture::TearDown();
    }
    // The service's own design (with its custom links) is refused: the stored one stays. With
    // `designLater`, only the start's design is refused, as the test serves its own later.
    void start(int startMode = 1, bool designLater = false) {
        // A design body of "-" is refused, so the stored design stays. With "times" set to 1, only
        // the first design request gets that body, and later ones can come from serveDesignWith.
        if (designLater)
            ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}, {"times", "1"}}));
        else
            ASSERT_TRUE(server.override({{"kind", "design"}, {"body", "-"}}));
        startWindow(startMode, dialogs);
    }
    // Clears the recorded popups, opens the context menu at (10, 10) and expects exactly one
    // popup. If none was shown it returns an empty list, so callers that index into the result
    // should check its size first.
    std::vector<MenuItem> openMenu() {
        desktop.popupMenu.shown.clear();
        window->TrackContextMenu({10, 10});
        EXPECT_EQ(desktop.popupMenu.shown.size(), 1u);
        return desktop.popupMenu.shown.empty() ? std::vector<MenuItem>{}
                                               : desktop.popupMenu.shown[0].items;
    }
    // Counts the tray balloons with this title; each comparison adds 1 when it matches and 0
    // otherwise.
    size_t balloons(const std::string& title) {
        size_t n = 0;
        for (const auto& balloon : desktop.tray().balloons)
            n += balloon.title == title;
        return n;
    }
    fakes::RecordingDialogs dialogs;
};

// A compact picture of a menu: ids, "-" for separators, "[text]" for a popup.
std::vector<std::string> Shape(const std::vector<MenuItem>& items) {
    std::vector<std::string> shape;
    // Separators are checked first and the recent-locations popup is matched by its text; every
    // other item shows as its numeric id.
    for (const MenuItem& item : items)
        shape.push_back(item.isSeparator()                ? "-"
                        : item.text == "Recent Locations" ? "[recent]"
                                                          : std::to_string(item.id));
    return shape;
}

TEST_F(LocationsWindowTest, TheContextMenuHasItsOrderWithAndWithoutCustomLinks) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    watchBrowser();
    // Start mode 2 leaves the window hidden, and `designLater` lets the test serve its own design
    // with links afterwards.
    start(2, true);
    ASSERT_TRUE(env.fastForwardBy(100));
    std::vector<MenuItem> menu = openMenu();
    EXPECT_EQ(Shape(menu),
              (std::vector<std::string>{"7001", "-", "8012", "32783", "8010", "-", "-", "[recent]",
                                        "-", "8002", "8013", "-", "8005"}));
    EXPECT_TRUE(menu[2].isDefault); // the window is hidden: "Open" is the default
    EXPECT_EQ(menu[4].text, "&Close Nimbolt ");

    // Links take ids 6000 plus their index. Radar becomes 6000, the "-" link becomes a separator
    // in the 6001 slot, and Blog becomes 6002. That is why the shape has "6000", "-", "6002".
    serveDesignWith({}, Links{{"Radar", "http://example.com/radar"},
                              {"-", ""},
                              {"Blog", "http://example.com/blog"}});
    window->ShowFullDisplay(false);
    // The queued choice 6002 is picked when the menu opens, so the Blog address should be opened
    // outside once the loop runs.
    desktop.popupMenu.choices = {6002};
    menu = openMenu();
    EXPECT_EQ(Shape(menu), (std::vector<std::string>{"7001", "-", "8012", "32783", "8010", "-",
                                                     "6000", "-", "6002", "-", "[recent]", "-",
                                                     "8002", "8013", "-", "8005"}));
    EXPECT_FALSE(menu[2].isDefault);
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(opened, std::vector<std::string>{"http://example.com/blog"});

    desktop.popupMenu.choices = {ui::kCmdAbout}; // the preferences' sixth page
    openMenu();
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"preferences 5"});
    // The connection came back after the dialog: the live data are asked for again.
    const size_t asked = server.requestsTo("/WxDataIsapi/");
    ASSERT_TRUE(env.fastForwardBy(60 * 1000));
    EXPECT_GT(server.requestsTo("/WxDataIsapi/"), asked);
}

TEST_F(LocationsWindowTest, LiveDataFillsTheRecentMenuAndTheLauncherAndAChoiceSwitchesPlace) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(5000));
    // The launcher entry's file is named after the program's model id, and its Exec lines carry
    // "ZS" with each place's ZIP code.
    EXPECT_EQ(desktop.desktopFileName, "Orvex.Nimbolt.EXE");
    ASSERT_EQ(profile.GetProfileInt("MyLocations", "Total", 0), 1);
    const std::string first = profile.GetProfileStringDecoded("MyLocations", "locationString0");
    EXPECT_TRUE(first.ends_with(", 10001") && !first.starts_with(",")) << first; // named

    // A second place, by the hand-over of a second start.
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "33101");
    env.loop.post(window->id(), ui::kMsgLocationChange);
    ASSERT_TRUE(env.fastForwardBy(5000));
    ASSERT_EQ(profile.GetProfileInt("MyLocations", "Total", 0), 2);
    // After the second place the entry is written again. It holds the new ZIP code as an argument
    // and the first place's full title as a Name line.
    const std::string entry =
        ReadFile(isolated.dataHome() + "/applications/Orvex.Nimbolt.EXE.desktop");
    EXPECT_NE(entry.find("\"ZS\" \"33101\""), std::string::npos) << entry;
    EXPECT_NE(entry.find("Name=" + first + "\n"), std::string::npos) << entry;

    // The older place, chosen in the menu: its ZIP code is asked for from then on.
    const size_t before = server.requests().size();
    // The newest place is in slot 0, so 6021 (slot 1) is the older place, 10001.
    desktop.popupMenu.choices = {6021};
    const std::vector<MenuItem> menu = openMenu();
    // Without custom links the recent-locations popup is item 7 of the menu, as in the shape of
    // the first menu test.
    ASSERT_EQ(menu[7].submenu.size(), 2u);
    EXPECT_EQ(menu[7].submenu[1].text, first);
    ASSERT_TRUE(env.fastForwardBy(5000));
    // Kept encoded, as every other way of choosing a place keeps it.
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "10001");
    // The raw stored text differs from the decoded one, which shows the ZIP code was written
    // through the encoding.
    EXPECT_NE(profile.GetProfileString("Setup", "ZIPCode"), "10001");
    EXPECT_EQ(window->requestContext().zipCode, "10001");
    const std::vector<std::string> requests = server.requests();
    bool asked = false;
    // Only requests made after the choice are scanned, so a request from before the switch cannot
    // count.
    for (size_t i = before; i < requests.size(); ++i)
        asked = asked || requests[i].find("ZipCode=10001") != std::string::npos;
    EXPECT_TRUE(asked);
    // Choosing a place from the menu leaves it in slot 1; it is not moved to the front.
    EXPECT_EQ(profile.GetProfileStringDecoded("MyLocations", "zip1"), "10001"); // in place
}

TEST_F(LocationsWindowTest, EnterZipSetsAFiveCharacterZipWithoutStation) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    profile.WriteProfileStringEncoded("CurrentStation", "StationID", "KNYC");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    // Four characters are too few, so the ZIP code stays 10001. Six characters are cut to the
    // first five, 60601.
    window->EnterZip("_BOLT_ACTION_ENTER_ZIP_=1234");
    EXPECT_EQ(window->requestContext().zipCode, "10001");
    window->EnterZip("_BOLT_ACTION_ENTER_ZIP_=606015");
    EXPECT_EQ(window->requestContext().zipCode, "60601");
    EXPECT_EQ(window->requestContext().stationId, "");
    // The default "x" would come back if the key were gone. Getting "" shows the station is stored
    // as empty, not removed.
    EXPECT_EQ(profile.GetProfileStringDecoded("CurrentStation", "StationID", "x"), "");
    // Kept encoded, as every other way of choosing a place keeps it.
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "60601");
    EXPECT_NE(profile.GetProfileString("Setup", "ZIPCode"), "60601");
}

// A new place goes with every object's next request and into the addresses' keywords.
TEST_F(LocationsWindowTest, ANewPlaceGoesWithEveryObjectsNextRequestAndTheKeywords) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(3000));
    window->EnterZip("_BOLT_ACTION_ENTER_ZIP_=60601");
    // The keyword $$Z3$$ already gives the new ZIP code right after EnterZip, with no wait in
    // between.
    EXPECT_EQ(window->TargetAgent().KeywordValue("$$Z3$$"), "60601");
    expectEachDataRequestCarries("ZipCode=60601&");
}

TEST_F(LocationsWindowTest, SetLocationAndOpenDialogStoresThePlaceThenAsks) {
    start(1);
    ASSERT_TRUE(env.fastForwardBy(100));
    // The place is stored at once; the locations dialog only opens once the loop runs, 200 ms
    // later.
    window->SetLocationAndOpenDialog("90210", "KCQT");
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "90210");
    EXPECT_EQ(profile.GetProfileStringDecoded("CurrentStation", "StationID"), "KCQT");
    ASSERT_TRUE(env.fastForwardBy(200));
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"locations"});
    // Opening the dialog also records a place-change time, which must be above zero.
    EXPECT_GT(profile.GetProfileInt("Options", "LocChangeTime", 0), 0);
}

TEST_F(LocationsWindowTest, TheInstallWizardStopsTheDataWhileOpenAndIsRefusedDuringAnother) {
    start(1, true);
    ASSERT_TRUE(env.fastForwardBy(100));
    serveDesignWith({{kDesignInstallWizard, "http://example.com/wizard"}});
    dialogs.calls.clear(); // the start asked for a place
    std::string tipDuringWizard;
    size_t askedDuringWizard = 0;
    // Runs while each recorded dialog is open. During preferences it tries to open the wizard,
    // which must be refused. During the wizard it saves the tray tip and the request count at that
    // moment.
    dialogs.whileOpen = [&] {
        if (dialogs.calls.back() == "preferences 5") {
            window->OpenInstallWizard(); // refused: another dialog is open
            return;
        }
        tipDuringWizard = desktop.tray().tip;
        askedDuringWizard = server.requests().size();
    };
    // kCmdAbout opens the preferences on their sixth page, recorded as "preferences 5".
    window->handleMessage(platform::kMsgCommand, ui::kCmdAbout, 0);
    ASSERT_TRUE(env.fastForwardBy(200));
    // The wizard asked for during preferences does not appear, so it was refused rather than
    // queued.
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"preferences 5"});
    window->OpenInstallWizard();
    EXPECT_EQ(dialogs.calls,
              (std::vector<std::string>{"preferences 5", "wizard http://example.com/wizard"}));
    // The data stopped while it was open, and started again after it.
    EXPECT_TRUE(tipDuringWizard.ends_with(" Disabled: Click to Enable!")) << tipDuringWizard;
    ASSERT_TRUE(env.runUntilIdle());
    // More requests after the wizard closed than while it was open: the data started again.
    EXPECT_GT(server.requests().size(), askedDuringWizard);
    EXPECT_FALSE(window->modalDialogOpen());
}

// Without a tray the closed window stays minimised on the taskbar: the prompt and the tip that
// say the temperature stays in the notification area would point at nothing, so they wait for a
// session with a tray.
TEST_F(LocationsWindowTest, TheClosePromptAndTheMinimiseTipWaitForATray) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    desktop.trayAvailable = false;
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->CloseToTray();
    EXPECT_TRUE(desktop.surface().minimised);
    EXPECT_TRUE(desktop.noteDialogs.empty());
    EXPECT_EQ(balloons("Nimbolt Tip"), 0u);
    // The default 1 comes back, so the first-minimise flag was not cleared and the tip is still
    // owed.
    EXPECT_EQ(profile.GetProfileInt("Options", "FirstMin", 1), 1); // still to be shown

    // Destroying the window ends the session; the next start runs against the same store, this
    // time with a tray.
    window.reset(); // the next session has a tray
    desktop.trayAvailable = true;
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->CloseToTray();
    EXPECT_EQ(desktop.noteDialogs.size(), 1u);
    EXPECT_EQ(balloons("Nimbolt Tip"), 1u);
    EXPECT_EQ(profile.GetProfileInt("Options", "FirstMin", -1), 0);
}

TEST_F(LocationsWindowTest, TheClosePromptShowsUntilTheUserTicksItsBox) {
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->CloseToTray();
    ASSERT_EQ(desktop.noteDialogs.size(), 1u);
    // The fake records deletion and show counts on the prompt object itself, so this reference is
    // still read after the window lets the prompt go.
    const auto& prompt = *desktop.noteDialogs[0];
    EXPECT_EQ(prompt.content.caption, "Nimbolt Message");
    EXPECT_NE(prompt.content.texts[1].find("next to the date and time"), std::string::npos);
    EXPECT_TRUE(prompt.open);
    EXPECT_EQ(balloons("Nimbolt Tip"), 1u);
    EXPECT_EQ(window->activeTabName(), "_TAB_LIVE_");

    window->CloseToTray(); // the open prompt is used again
    EXPECT_EQ(desktop.noteDialogs.size(), 1u);
    EXPECT_EQ(prompt.shows, 2);
    window->ShowFullDisplay(false); // the full display takes the prompt away
    EXPECT_TRUE(prompt.deleted);

    window->CloseToTray(); // a new one, and no second balloon
    ASSERT_EQ(desktop.noteDialogs.size(), 2u);
    EXPECT_EQ(balloons("Nimbolt Tip"), 1u);
    // OK without the box ticked stores ClosePrompt as 0, so the prompt will be shown again on the
    // next close.
    desktop.noteDialogs[1]->pressOk(false);
    EXPECT_EQ(profile.GetProfileInt("Options", "ClosePrompt", -1), 0);
    window->CloseToTray(); // closed by OK: made again
    ASSERT_EQ(desktop.noteDialogs.size(), 3u);
    desktop.noteDialogs[2]->pressOk(true);
    EXPECT_EQ(profile.GetProfileInt("Options", "ClosePrompt", -1), 1);
    window->ShowFullDisplay(false);
    // With the box ticked (ClosePrompt 1) no new prompt is made; the window is only minimised.
    window->CloseToTray();
    EXPECT_EQ(desktop.noteDialogs.size(), 3u);
    EXPECT_TRUE(desktop.surface().minimised);
}

TEST_F(LocationsWindowTest, OlderSystemsGetTheTrayPicturePromptAndNoLauncherList) {
    // Version 5.1 takes the older-system path; TearDown resets it afterwards.
    platform::CurrentSystemVersion() = {5, 1};
    // Making the prompt fails here, and the close must still minimise the window.
    desktop.failNoteDialogs = true;
    start(1);
    ASSERT_TRUE(env.fastForwardBy(1000));
    window->CloseToTray(); // no prompt can be made: the window still goes
    EXPECT_TRUE(desktop.surface().minimised);
    desktop.failNoteDialogs = false;
    window->CloseToTray();
    ASSERT_EQ(desktop.noteDialogs.size(), 1u);
    // On older systems the prompt text points to a picture, "as shown below". No launcher file or
    // jump list is written.
    EXPECT_NE(desktop.noteDialogs[0]->content.texts[1].find("as shown below"), std::string::npos);
    EXPECT_TRUE(desktop.desktopFileName.empty());
    EXPECT_FALSE(platform::FileExists(platform::JumpListPath(ui::kAppModelId)));
}

} // namespace
