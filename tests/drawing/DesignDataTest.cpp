// The design record as the first start sees it, and as the settings store gives it back.
#include "DrawingFixture.h"

namespace {

using DesignDataTest = drawing_test::StoreFixture;

TEST_F(DesignDataTest, EmptyStoreGivesTheDefaultLook) {
    auto d = loadDesign();
    EXPECT_EQ(d->designInterval, 86400);
    EXPECT_EQ(d->intervalSeconds, 86400);
    EXPECT_EQ(d->adFreshInterval, 300);
    EXPECT_EQ(d->adDormantFreshInterval, 60);
    EXPECT_EQ(d->timeToDormant, 60);
    EXPECT_EQ(d->tdInterval, 3600);
    EXPECT_EQ(std::vector<int>({d->dataR, d->dataG, d->dataB}), std::vector<int>({15, 33, 135}));
    EXPECT_EQ(std::vector<int>({d->arrowR, d->fillerR, d->titleR, d->titleG, d->titleB}),
              std::vector<int>({250, 250, 253, 253, 253}));
    EXPECT_EQ(d->titleShadowDepth, 0);
    EXPECT_EQ(d->partnerName, "Nimbolt");
    EXPECT_EQ(d->downloadText, "Downloads");
    EXPECT_EQ(d->shreBoltText, "Share Nimbolt");
    EXPECT_EQ(d->newVersion, "7.0");
    EXPECT_EQ(d->startCount, 0);
    EXPECT_EQ(d->endCount, 0);
    EXPECT_EQ(d->backgroundImageFile, "");
    EXPECT_EQ(d->maskImageFile, "Local/skinmask60.bmp");
    EXPECT_EQ(d->leftNavImageFileName, "Local/LeftNavbar60.jpg");
    EXPECT_EQ(d->topNavImageFileName, "Local/TopNavbar60.jpg");
    EXPECT_EQ(d->bottomUrl, "/opt/nimbolt/Local/bot_loading.html");
    EXPECT_EQ(d->locMan, "http://127.0.0.1:9/LocationManager/Location.aspx?");
    EXPECT_EQ(d->newVersionUrl, "http://127.0.0.1:9/Upgrade/Upgrade.aspx?");
    EXPECT_EQ(d->leftNavTabCount, 10);
    EXPECT_EQ(d->topNavTabCount, 10);
    EXPECT_EQ(d->idle, 1);
    for (int i = 0; i < data::CDesignData::kMaxTabs; ++i) {
        EXPECT_EQ(d->leftTabs[i].top, 20 * i);
        EXPECT_EQ(d->leftTabs[i].bottom, 20 * i + 20);
        EXPECT_EQ(d->leftTabs[i].right, 115);
        EXPECT_EQ(d->topTabs[i].right, 0);
        EXPECT_EQ(d->topTabs[i].bottom, 20);
    }
}

TEST_F(DesignDataTest, StoredValuesAreReadBackWithTheirBounds) {
    struct IntCase {
        const char* section;
        const char* key;
        int stored;
        int data::CDesignData::*field;
        int expected;
    };
    const IntCase ints[] = {
        {"Design", "DesignInterval", 600, &data::CDesignData::designInterval, 3600},
        {"Design", "TdInterval", 0, &data::CDesignData::tdInterval, 3600},
        {"Design", "TdInterval", 301, &data::CDesignData::tdInterval, 301},
        {"Design", "LeftNavTabCount", 99, &data::CDesignData::leftNavTabCount, 15},
        {"Design", "TopNavTabCount", -4, &data::CDesignData::topNavTabCount, 0},
        {"Links", "CustomLinkNum", 11, &data::CDesignData::customLinkNum, 10},
        {"Warning", "TVNetwork", 2, &data::CDesignData::tvNetwork, 2},
        {"Design", "DataShadownDepth", -2, &data::CDesignData::dataShadowDepth, -2},
        {"Design", "TitleShadowDepth", 65536, &data::CDesignData::titleShadowDepth, 65536},
        {"Design", "StartCount", 1000000, &data::CDesignData::startCount, 1000000},
    };
    for (const IntCase& c : ints) {
        profile.WriteProfileInt(c.section, c.key, c.stored);
        auto d = loadDesign();
        EXPECT_EQ((*d).*c.field, c.expected) << c.key << " stored as " << c.stored;
    }
}

TEST_F(DesignDataTest, TextsLinksAndTabsComeFromTheirSections) {
    profile.WriteProfileString("Design", "PartnerName", "");
    profile.WriteProfileString("Design", "NewVersion", "");
    profile.WriteProfileString("Design", "BackgroundImageFile", "/somewhere/else.jpg");
    profile.WriteProfileString("Design", "DownloadText", "Friends");
    profile.WriteProfileInt("Links", "CustomLinkNum", 2);
    profile.WriteProfileString("Links", "CLinkName1", "Radar");
    profile.WriteProfileString("Links", "CLinkURL1", "http://radar.example/");
    profile.WriteProfileString("Links", "CLinkName2", "beyond the count");
    profile.WriteProfileInt("Design", "LeftNavTabCount", 3);
    profile.WriteProfileString("Design", "LeftTabName2", "_TAB_ALERT_");
    profile.WriteProfileInt("Design", "LeftTabTop2", 77);
    profile.WriteProfileInt("Design", "TopTabRight0", 90);

    auto d = loadDesign();
    EXPECT_EQ(d->partnerName, ""); // drawn as "Nimbolt"
    EXPECT_EQ(d->newVersion, "7.0");
    EXPECT_EQ(d->backgroundImageFile, ""); // only a design reply names it
    EXPECT_EQ(d->downloadText, "Friends");
    EXPECT_EQ(d->customLinkNum, 2);
    EXPECT_EQ(d->customLinks[1].name, "Radar");
    EXPECT_EQ(d->customLinks[1].url, "http://radar.example/");
    EXPECT_EQ(d->customLinks[2].name, "");
    EXPECT_EQ(d->leftTabs[2].name, "_TAB_ALERT_");
    EXPECT_EQ(d->leftTabs[2].top, 77);
    EXPECT_EQ(d->leftTabs[2].bottom, 60);
    EXPECT_EQ(d->topTabs[0].right, 90);
}

} // namespace
