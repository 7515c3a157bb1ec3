/*
 * Tests that check how the About values are loaded per view, saved back and turned into an upgrade
 * link, all through the sheet store fixture's `profile`, `registry` and `store`. Each test writes
 * raw profile entries, calls `LoadAbout`, `SaveAbout` or `UpgradePageLink`, and compares the
 * result with what the stored text should produce.
 */
#include "optsheet/About.h"
#include "tests/optsheet/SheetStore.h"

namespace {

using namespace optsheet;

class AboutTest : public optsheet_test::SheetStore {};

TEST_F(AboutTest, UpdateChoiceReadsAndWritesEachViewsOwnWay) {
    struct Case {
        const char* stored; // nullptr: absent
        int pageBox, dialogRadio;
        const char* pageWrites; // OK with the control as read
        const char* dialogWrites;
    };
    // The page's box is 1 only for an absent or "1" value, and the dialog's radio is 1 only for
    // "3". On save the page writes "1" or "2" and the dialog writes "3" or "2". Trace for "3": the
    // page reads 0 and writes "2", while the dialog reads 1 and writes "3".
    const Case cases[] = {
        {nullptr, 1, 0, "1", "2"}, {"1", 1, 0, "1", "2"}, {"2", 0, 0, "2", "2"},
        {"3", 0, 1, "2", "3"},     {"x", 0, 0, "2", "2"}, {"-7", 0, 0, "2", "2"},
    };
    for (const auto& c : cases) {
        if (c.stored)
            profile.WriteProfileString("Web", "UPDN", c.stored);
        for (AboutView view : {AboutView::Page, AboutView::Dialog}) {
            // The value is reset before each view because the previous view's `SaveAbout` has just
            // overwritten "UPDN".
            if (c.stored)
                profile.WriteProfileString("Web", "UPDN", c.stored);
            else
                registry.deleteValue(platform::Hive::CurrentUser, "Software\\Orvex\\Vederiv\\Web",
                                     "UPDN");
            const AboutValues v = LoadAbout(store, view);
            const bool page = view == AboutView::Page;
            EXPECT_EQ(v.updateChoice, page ? c.pageBox : c.dialogRadio) << c.stored;
            SaveAbout(store, view, v);
            EXPECT_EQ(profile.GetProfileString("Web", "UPDN"),
                      page ? c.pageWrites : c.dialogWrites);
        }
    }
}

TEST_F(AboutTest, NewestVersionIsNeverShownBelowTheInstalledOneAsText) {
    struct Case {
        const char* version;
        const char* newest;
        const char* shown;
    };
    // The newer version replaces the installed one only when it sorts above it as text. "9.0"
    // beats "10.0" because '9' > '1', and "6.07A" loses to "6.07b" because 'A' < 'b'.
    const Case cases[] = {
        {"7.0", "6.07", "7.0"},
        {"10.0", "9.0", "9.0"}, // compared as text
        {"6.07", "7.0", "7.0"},
        {"6.07b", "6.07A", "6.07b"},
    };
    for (const auto& c : cases) {
        profile.WriteProfileStringEncoded("Options", "version", c.version);
        profile.WriteProfileString("Design", "NewVersion", c.newest);
        const AboutValues v = LoadAbout(store, AboutView::Page);
        EXPECT_EQ(v.version, c.version);
        EXPECT_EQ(v.newestVersion, c.shown) << c.version << " " << c.newest;
    }
}

TEST_F(AboutTest, ClientNumberIsCutTo16AndGoesIntoTheUpgradeLink) {
    profile.WriteProfileStringEncoded("Reg", "WXID", "12345678901234567890");
    const AboutValues v = LoadAbout(store, AboutView::Dialog);
    // The 20 stored digits are cut to their first 16.
    EXPECT_EQ(v.clientNumber, "1234567890123456");
    EXPECT_EQ(v.version, "7.0");
    const std::string query =
        "RegID=1234567890123456&CurVersion=7.0&NewVersion=7.0&_cx=565&_cy=224";
    // The offer's address first, else the design's upgrade page.
    profile.WriteProfileString("Design", "NewVersionURL", "http://design/Upgrade/Upgrade.aspx?");
    EXPECT_EQ(UpgradePageLink(store, v), "http://design/Upgrade/Upgrade.aspx?" + query);
    // Once "NewManuVersionURL" is set, it takes the place of "NewVersionURL", and the same query
    // follows it.
    profile.WriteProfileString("Design", "NewManuVersionURL", "http://offer/Upgrade.aspx?");
    EXPECT_EQ(UpgradePageLink(store, v), "http://offer/Upgrade.aspx?" + query);

    // "DEC" 0: the number is stored plain, and read so.
    profile.WriteProfileInt("Reg", "DEC", 0);
    // This value is written plain, unlike the encoded one above, to match "DEC" 0.
    profile.WriteProfileString("Reg", "WXID", "777");
    EXPECT_EQ(LoadAbout(store, AboutView::Page).clientNumber, "777");
}

} // namespace
