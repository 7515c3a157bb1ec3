// The design object against a real reference service: its key table, the reply and its
// rejections, the counter text, the local files and downloads, the refresh timer.
#include "data/DesignData.h"
#include "data/DataFolder.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "settings/MainWindowSettings.h"
#include "settings/ProgramFolder.h"
#include "tests/data/DesignReplyBuilder.h"
#include "tests/data/KeyTableChecks.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using data::CDesignData;
using testing_support::RecordingTarget;

using design_test::ReplyBuilder;

class DesignDataTest : public testing_support::StoreAndServiceFixture {
protected:
    DesignDataTest() {
        settings::SetProgramFolder("/opt/nimbolt");
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
    }
    ~DesignDataTest() override {
        design.reset();
        env.runUntilIdle();
        settings::SetProgramFolder("");
    }

    std::unique_ptr<CDesignData> makeDesign() {
        auto d = std::make_unique<CDesignData>(env.loop, window.id, profile, downloadId);
        d->SetRequestContext(request);
        d->levelChanged = [this](int level) { toldLevels.push_back(level); };
        d->CreateDataWindow();
        d->LoadFromSettings();
        return d;
    }
    data::DesignRecord loadedRecord() { return makeDesign()->record(); }

    data::RequestContext request; // as the main window hands it
    int downloadId = 0;           // the installation's
    std::vector<int> toldLevels;  // the levels the object told the main window of

    // The service answers the next design request with `reply`; the object asks at once.
    void answer(const std::string& reply) {
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", reply}, {"times", "1"}}));
        if (!design)
            design = makeDesign();
        design->FetchNow();
        env.runUntilIdle();
    }
    // A picture the service serves under /Skins/ with `bytes` bytes: the signature of the kind
    // its name gives, then filler.
    std::string picture(const std::string& name, size_t bytes) {
        std::string body = signatureOf(name);
        body.resize(bytes, 'x');
        server.override({{"kind", "image"}, {"body", body}});
        return server.baseUrl() + "/Skins/" + name;
    }
    // The service answers the next request under /Skins/ with `body`, cut or filled to
    // `bytes`.
    std::string served(const std::string& name, std::string body, size_t bytes) {
        body.resize(bytes, 'x');
        server.override({{"kind", "image"}, {"body", body}, {"times", "1"}});
        return server.baseUrl() + "/Skins/" + name;
    }
    static std::string signatureOf(const std::string& name) {
        if (name.ends_with(".png"))
            return "\x89PNG\r\n\x1A\n";
        if (name.ends_with(".gif"))
            return "GIF89a";
        if (name.ends_with(".bmp"))
            return "BM";
        return "\xFF\xD8\xFF\xE0"; // JPEG
    }
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    RecordingTarget window{env.loop};
    std::unique_ptr<CDesignData> design;
};

// -- key tables --------------------------------------------------------------------------

TEST_F(DesignDataTest, DesignKeysGiveTheirDefaultsWhenMissingOrMistyped) {
    key_checks::ExpectDefaultsWhenMissingOrMistyped<data::DesignRecord>(
        data::DesignKeys(), profile, [this] { return loadedRecord(); });
    key_checks::ExpectEncodedKeysDecoded<data::DesignRecord>(data::DesignKeys(), profile,
                                                             [this] { return loadedRecord(); });
}

TEST_F(DesignDataTest, MainWindowKeysGiveTheirDefaultsAndDecodeEncodedOnes) {
    using S = settings::MainWindowSettings;
    auto load = [this] { return settings::LoadMainWindowSettings(profile); };
    key_checks::ExpectDefaultsWhenMissingOrMistyped<S>(settings::MainWindowKeys(), profile, load);
    key_checks::ExpectEncodedKeysDecoded<S>(settings::MainWindowKeys(), profile, load);
}

TEST_F(DesignDataTest, EverySavedDesignKeyReadsBackIntoItsOwnField) {
    data::DesignRecord record = loadedRecord();
    record.customLinkNum = data::kMaxCustomLinks;
    record.leftNavTabCount = record.topNavTabCount = data::kMaxTabs;
    int n = 4000;
    for (const auto& e : data::DesignKeys().entries()) {
        const std::string& name = e.name();
        if (name == "CustomLinkNum" || name == "LeftNavTabCount" || name == "TopNavTabCount")
            continue;
        if (std::holds_alternative<settings::IntKey>(e.key))
            e.intField(record) = ++n;
        else
            e.textField(record) = "v" + name;
    }
    data::DesignKeys().Save(profile, record);
    data::DesignRecord back = loadedRecord();
    for (const auto& e : data::DesignKeys().entries()) {
        if (!e.loads)
            continue;
        EXPECT_EQ(key_checks::valueOf<data::DesignRecord>(e, back),
                  key_checks::valueOf<data::DesignRecord>(e, record))
            << e.name();
    }
}

// -- the reply ---------------------------------------------------------------------------

TEST_F(DesignDataTest, RejectedRepliesKeepTheSavedDesign) {
    ReplyBuilder saved;
    saved.fields[26] = "Saved partner";
    answer(saved.text());
    ASSERT_EQ(design->record().partnerName, "Saved partner");

    ReplyBuilder liveCode = saved;
    liveCode.magic = "63514";
    liveCode.fields[26] = "Live";
    ReplyBuilder tooManyLinks = saved;
    tooManyLinks.fields[26] = "Links";
    tooManyLinks.links.assign(11, {"n", "http://x/"});
    ReplyBuilder tooManyTabs = saved;
    tooManyTabs.fields[26] = "Tabs";
    tooManyTabs.leftTabs.assign(16, {"t", "0", "20", "u", "tip", "a"});
    std::string cutShort = saved.text();
    cutShort = cutShort.substr(0, cutShort.rfind('|', cutShort.rfind('|') - 1));
    for (const auto& [what, reply] :
         std::vector<std::pair<std::string, std::string>>{{"live code", liveCode.text()},
                                                          {"11 links", tooManyLinks.text()},
                                                          {"16 tabs", tooManyTabs.text()},
                                                          {"a field missing", cutShort}}) {
        answer(reply);
        EXPECT_EQ(design->record().partnerName, "Saved partner") << what;
        EXPECT_EQ(profile.GetProfileString("Design", "PartnerName"), "Saved partner") << what;
    }
    EXPECT_EQ(window.count(data::kMsgDesignReady), 1u);
}

TEST_F(DesignDataTest, FifteenTabsWithTheirNinetyFieldsAreAccepted) {
    ReplyBuilder reply;
    for (int i = 0; i < 15; ++i)
        reply.leftTabs.push_back({"Tab" + std::to_string(i), std::to_string(10 * i), "10",
                                  "http://tab/" + std::to_string(i), "tip", "_TAB_X_"});
    reply.topTabs.push_back({"Home", "5", "80", "http://home/", "Home page", "_TAB_HOME_"});
    reply.links = {{"Radar", "http://radar/"}, {"Maps", "http://maps/"}};
    reply.fields[82] = "ZIP&CITY";
    answer(reply.text());
    EXPECT_EQ(design->record().leftNavTabCount, 15);
    EXPECT_EQ(design->record().leftTabs[14].name, "Tab14");
    EXPECT_EQ(design->record().leftTabs[14].top, 140);
    EXPECT_EQ(design->record().leftTabs[14].bottom, 150);
    EXPECT_EQ(design->record().topTabs[0].left, 5);
    EXPECT_EQ(design->record().topTabs[0].right, 85);
    EXPECT_EQ(design->record().customLinks[1].url, "http://maps/");
    EXPECT_EQ(design->record().reqParas, "ZIP&CITY");
    // Saved, and read back by the next start.
    data::DesignRecord next = loadedRecord();
    EXPECT_EQ(next.leftTabs[14].bottom, 150);
    EXPECT_EQ(next.customLinks[1].name, "Maps");
}

TEST_F(DesignDataTest, RepliedValuesAreBoundedAndDefaulted) {
    ReplyBuilder reply;
    reply.fields[3] = "600";
    reply.fields[26] = "";
    reply.fields[30] = "7";
    answer(reply.text());
    EXPECT_EQ(design->record().partnerName, "Nimbolt");
    EXPECT_EQ(design->record().designInterval, 3600);
    EXPECT_EQ(profile.GetProfileStringDecoded("Reg", "LVL"), "7");
    // Sent as lv from now on: by this object at once, by the others once the window passed it.
    EXPECT_EQ(design->requestContext().level, 7);
    EXPECT_EQ(toldLevels, std::vector<int>{7});
    // Timer 209 runs every 3600 s: the next request goes out after an hour, not ten minutes.
    const size_t before = server.requestsTo("/GetDesign60.aspx");
    env.fastForwardBy(3599 * 1000);
    EXPECT_EQ(server.requestsTo("/GetDesign60.aspx"), before);
    env.fastForwardBy(1000);
    env.runUntilIdle();
    EXPECT_EQ(server.requestsTo("/GetDesign60.aspx"), before + 1);
}

TEST(DesignCounterTextTest, RangeAndSuffix) {
    struct Case {
        const char* text;
        int start, end;
        const char* suffix;
    } cases[] = {
        {"5000-3000-Downloads", 0, 0, "Downloads"},          // the end below the start
        {"1000-2000-Happy Users", 1000, 2000, "HappyUsers"}, // the blank goes
        {"", 0, 0, ""},
        {"1500", 0, 0, ""},
        {"10-20", 10, 20, "before"}, // no second "-": the suffix stays
    };
    for (const Case& c : cases) {
        data::DesignRecord r;
        r.downloadText = "before";
        data::ApplyCounterText(c.text, r);
        EXPECT_EQ(r.startCount, c.start) << c.text;
        EXPECT_EQ(r.endCount, c.end) << c.text;
        EXPECT_EQ(r.downloadText, c.suffix) << c.text;
    }
}

// -- local files and downloads ----------------------------------------------------------

TEST_F(DesignDataTest, PicturesDownloadOnlyWhenTheirSizeDiffersByMoreThanFiveBytes) {
    const std::string folder = data::DataFolder();
    std::ofstream(folder + "back.jpg") << std::string(1000, 'b');
    ReplyBuilder reply;
    reply.fields[5] = picture("back.jpg", 1005);
    reply.fields[6] = "1005"; // the local file is 5 bytes shorter: close enough
    reply.fields[16] = picture("brand.png", 300);
    reply.fields[17] = "300";
    answer(reply.text());
    EXPECT_EQ(server.requestsTo("/Skins/back.jpg"), 0u);
    EXPECT_EQ(server.requestsTo("/Skins/brand.png"), 1u);
    EXPECT_EQ(design->record().backgroundImageFile, folder + "back.jpg");
    EXPECT_EQ(design->record().brandImageFile, folder + "brand.png");
    EXPECT_EQ(window.count(data::kMsgDesignReady), 1u); // once the brand logo is in

    reply.fields[6] = "1006";
    answer(reply.text());
    EXPECT_EQ(server.requestsTo("/Skins/back.jpg"), 1u);
}

TEST_F(DesignDataTest, UnsafeNamesNeverBecomeFiles) {
    const std::string folder = data::DataFolder();
    for (const char* url : {"http://h/Skins/", "http://h/Skins/.hidden", "http://h/Skins/..",
                            "http://h/Skins/a\\b.jpg", "http://h/Skins/a%00b", "http:/x.jpg"}) {
        const std::string file = data::DesignLocalFile(url, folder);
        EXPECT_TRUE(file.empty() || file == folder + "a%00b") << url;
    }
    EXPECT_EQ(data::DesignLocalFile(std::string("http://h/Skins/a\nb"), folder), "");
    EXPECT_EQ(data::DesignLocalFile("http://h/Skins/ok.jpg", folder), folder + "ok.jpg");

    ReplyBuilder reply;
    reply.fields[5] = "http://h/Skins/..";
    reply.fields[7] = "http://h/Skins/.mask";
    answer(reply.text());
    EXPECT_EQ(design->record().backgroundImageFile, data::kLocalBackgroundFile);
    EXPECT_EQ(design->record().maskImageFile, data::kLocalMaskFile);
    EXPECT_EQ(server.requestsTo("/Skins/"), 0u);
}

// A picture lands in the data folder only when its name says picture and its bytes are of that
// kind: a page saved as the brand logo could otherwise be opened from there.
TEST_F(DesignDataTest, PicturesAreKeptOnlyWhenTheyAreOfTheKindTheirNameSays) {
    const std::string folder = data::DataFolder();
    const std::string page = "<html><script>/* reads your files */</script></html>";

    ReplyBuilder reply;
    const std::string skins = server.baseUrl() + "/Skins/";
    reply.fields[16] = skins + "brand.html"; // the brand logo named as a page
    reply.fields[17] = "300";
    reply.fields[20] = skins + "logo"; // no kind at all
    reply.fields[22] = "300";
    reply.fields[5] = skins + "back.exe"; // the background falls back to its own
    answer(reply.text());
    EXPECT_EQ(design->record().brandImageFile, "");
    EXPECT_EQ(design->record().affiliateLogoFile, "");
    EXPECT_EQ(design->record().backgroundImageFile, data::kLocalBackgroundFile);
    EXPECT_EQ(server.requestsTo("/Skins/"), 0u);
    EXPECT_FALSE(platform::FileExists(folder + "brand.html"));

    // Named as a picture, served as a page: the picture that was there stays as it was.
    const std::string good = signatureOf("brand.png") + std::string(100, 'g');
    std::ofstream(folder + "brand.png", std::ios::binary) << good;
    reply.fields[16] = served("brand.png", page, 300);
    reply.fields[5] = served("back.jpg", page, 300);
    reply.fields[6] = "300";
    answer(reply.text());
    EXPECT_EQ(server.requestsTo("/Skins/brand.png"), 1u);
    EXPECT_EQ(contentOf(folder + "brand.png"), good);
    EXPECT_FALSE(platform::FileExists(folder + "back.jpg"));
    EXPECT_EQ(window.count(data::kMsgDesignReady), 2u); // a refused picture still ends its job

    // Each kind by its own signature, whatever the letter case of the name (the brand logo the
    // only download).
    reply.fields.erase(5);
    reply.fields.erase(6);
    for (const std::string name : {"brand.PNG", "brand.gif", "brand.bmp", "brand.jpeg"}) {
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.fields[16] = served(name, signatureOf(lower), 300);
        answer(reply.text());
        EXPECT_EQ(contentOf(folder + name).substr(0, 2), signatureOf(lower).substr(0, 2)) << name;
        // Another kind's bytes under this name are refused.
        reply.fields[16] = served(name, signatureOf(lower == "brand.gif" ? "x.png" : "x.gif"), 300);
        std::remove((folder + name).c_str());
        answer(reply.text());
        EXPECT_FALSE(platform::FileExists(folder + name)) << name;
    }
}

TEST_F(DesignDataTest, ChangeFlagsAsTheMainWindowSeesThem) {
    struct Flags {
        bool background, mask, left, top;
    };
    std::vector<Flags> seen;
    window.onMessage = [this, &seen](uint32_t msg, uintptr_t) {
        if (msg == data::kMsgDesignReady)
            seen.push_back({design->record().backgroundChanged, design->record().maskChanged,
                            design->record().leftBarChanged, design->record().topBarChanged});
    };
    const std::string folder = data::DataFolder();
    for (const char* name : {"Back.jpg", "mask.bmp", "left.jpg", "top.jpg"})
        std::ofstream(folder + name) << std::string(100, 'p');
    ReplyBuilder reply;
    reply.fields[5] = "http://h/Skins/Back.jpg";
    reply.fields[6] = "100";
    reply.fields[7] = "http://h/Skins/mask.bmp";
    reply.fields[8] = "100";
    reply.fields[74] = "http://h/Skins/left.jpg";
    reply.fields[75] = "100";
    reply.fields[77] = "http://h/Skins/top.jpg";
    reply.fields[78] = "100";
    answer(reply.text());
    reply.fields[5] = "http://h/Skins/BACK.JPG"; // the same name in other letters
    answer(reply.text());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].background && seen[0].mask); // new names
    EXPECT_FALSE(seen[1].background);
    EXPECT_FALSE(seen[1].mask);
    EXPECT_TRUE(seen[1].left && seen[1].top);      // the bars always reload
    EXPECT_FALSE(design->record().leftBarChanged); // cleared once told
}

TEST_F(DesignDataTest, AnnouncementIsFetchedForANegativeIdAndSaved) {
    ReplyBuilder reply;
    reply.fields[60] = "-42";
    reply.fields[63] = server.baseUrl() + "/Announce/popup.aspx?";
    server.override({{"kind", "announcement"},
                     {"body", "617|42|1|Storm season|http://a/page|30|40|600|450|1"}});
    answer(reply.text());
    bool sawAnnouncement = false;
    for (const auto& line : server.requests())
        sawAnnouncement |= line.find("/Announce/popup.aspx?Magic=617&ID=42") != std::string::npos;
    EXPECT_TRUE(sawAnnouncement);
    EXPECT_EQ(design->record().lastPopupId, 42);
    EXPECT_EQ(design->record().announcement.caption, "Storm season");
    EXPECT_EQ(design->record().announcement.width, 600);
    EXPECT_EQ(profile.GetProfileInt("Design", "LastPopupID", 0), 42);
    EXPECT_EQ(window.count(data::kMsgDesignReady), 1u);
}

TEST_F(DesignDataTest, RequestCarriesTheQueryAndPostsTheReqParasBody) {
    request.zipCode = "10001";
    request.clientNumber = "0";
    downloadId = 77;
    EXPECT_EQ(data::DesignRequestBody("ZIP&&averyveryverylongname20&CITY"),
              "ZIP=$$ZIP$$&CITY=$$CITY$$");
    profile.WriteProfileString("Design", "ReqParas", "ZIP");
    design = makeDesign();
    std::vector<std::string> rewritten; // both the address and the body pass the agent
    design->substituteKeywords = [&rewritten](std::string& text) {
        rewritten.push_back(text);
        if (const size_t at = text.find("$$ZIP$$"); at != std::string::npos)
            text.replace(at, 7, "10001");
    };
    design->FetchNow();
    env.runUntilIdle();
    const auto lines = server.requests();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("POST /GetDesign60.aspx?Magic=52807&ZipCode=10001&", 0), 0u)
        << lines.front();
    EXPECT_NE(lines.front().find("&RegNum=-1&Version=6.07&"), std::string::npos);
    EXPECT_NE(lines.front().find("&DMA=77"), std::string::npos);
    EXPECT_EQ(design->requestBody(), "ZIP=10001");
    ASSERT_EQ(rewritten.size(), 2u);
    EXPECT_EQ(rewritten[0], "ZIP=$$ZIP$$");
    EXPECT_EQ(rewritten[1].rfind("http://", 0), 0u);
}

TEST_F(DesignDataTest, AHungRequestIsGivenUpAfterTheStallLimit) {
    design = makeDesign();
    ASSERT_TRUE(server.override({{"kind", "design"}, {"hang", "1"}}));
    design->Fetch();
    EXPECT_FALSE(design->designRequestIdle());
    // Each tick that finds the request still running adds the period (3600 s here).
    int ticks = 0;
    while (!design->designRequestIdle() && ticks < 1000) {
        design->Fetch();
        ++ticks;
    }
    EXPECT_EQ(ticks, 600000 / 86400 + 1);
    server.reset();
}

// -- the reference service's own designs ----------------------------------------------------

TEST_F(DesignDataTest, ServiceDesignsAreAcceptedAndTheirPicturesDownloadedOnce) {
    if (!platform::FileExists(platform::DirName(platform::ExecutablePath()) + "/Skins/dusk"))
        GTEST_SKIP() << "the skins are drawn only in a build with the asset generator";
    design = makeDesign();
    design->SetRequestAddress(server.baseUrl() + "/GetDesign60.aspx?");
    design->FetchNow();
    env.runUntilIdle();
    const std::string folder = data::DataFolder();
    EXPECT_EQ(design->record().backgroundImageFile, folder + "default_background.jpg");
    EXPECT_EQ(design->record().leftNavTabCount, 10);
    EXPECT_EQ(design->record().leftTabs[9].name, "_TAB_HELP_");
    EXPECT_EQ(design->record().leftTabs[9].tip, "Help");
    EXPECT_EQ(design->record().leftTabs[0].action, "_BOLT_ACTION_LIVE_");
    EXPECT_EQ(design->record().customLinkNum, 2);
    EXPECT_EQ(design->record().startCount, 1500000);
    EXPECT_EQ(server.requestsTo("/Skins/default/"), 6u);
    EXPECT_EQ(window.count(data::kMsgDesignReady), 1u);

    // Another skin: new colours and every picture again.
    httplib::Client control(server.baseUrl());
    ASSERT_TRUE(control.Post("/_control/design", "skin=dusk", "application/x-www-form-urlencoded"));
    env.fastForwardBy(11000);
    design->FetchNow();
    env.runUntilIdle();
    EXPECT_EQ(design->record().partnerName, "Nimbolt Dusk");
    EXPECT_EQ(design->record().arrowG, 120);
    EXPECT_EQ(design->record().downloadText, "HappyUsers");
    EXPECT_EQ(server.requestsTo("/Skins/dusk/"), 5u); // the affiliate logo once per run
    EXPECT_EQ(window.count(data::kMsgDesignReady), 2u);

    // The same design again: the files are in place, nothing is downloaded.
    env.fastForwardBy(11000);
    design->FetchNow();
    env.runUntilIdle();
    EXPECT_EQ(server.requestsTo("/Skins/"), 11u);
    EXPECT_EQ(window.count(data::kMsgDesignReady), 3u);
}

} // namespace
