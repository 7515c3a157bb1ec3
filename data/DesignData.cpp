#include "data/DesignData.h"

#include "data/ServerHosts.h"
#include "settings/ProcessValues.h"

#include <algorithm>

namespace data {

namespace {
constexpr const char* kSection = "Design";
constexpr const char* kLinks = "Links";
constexpr const char* kWarning = "Warning";

std::string numbered(const char* name, int i) {
    return name + std::to_string(i);
}
} // namespace

CDesignData::CDesignData(platform::EventLoop& loop, platform::TargetId parent,
                         app::Profile& profile)
    : CBoltData(loop, parent), profile_(profile) {
    maskImageFile = kLocalMaskFile;
    leftNavImageFileName = kLocalLeftNavbarFile;
    topNavImageFileName = kLocalTopNavbarFile;
    bottomUrl = app::Process().programDir + "/Local/bot_loading.html";
    newVersionUrl = Hosts().pages + "/Upgrade/Upgrade.aspx?";
    locMan = Hosts().pages + "/LocationManager/Location.aspx?";
    intervalSeconds = designInterval;
    SetDefaultTabs();
}

void CDesignData::SetDefaultTabs() {
    for (int i = 0; i < kMaxTabs; ++i) {
        leftTabs[i] = DesignTab{};
        leftTabs[i].right = 115;
        leftTabs[i].top = 20 * i;
        leftTabs[i].bottom = 20 * i + 20;
        topTabs[i] = DesignTab{};
    }
}

void CDesignData::LoadFromSettings() {
    app::Profile& p = profile_;
    auto integer = [&](const char* key, int fallback) {
        return p.GetProfileInt(kSection, key, fallback);
    };
    auto text = [&](const char* key, const std::string& fallback = "") {
        return p.GetProfileString(kSection, key, fallback);
    };

    designInterval = std::max(integer("DesignInterval", 86400), kMinDesignInterval);
    intervalSeconds = designInterval;
    adFreshInterval = integer("AdFreshInterval", 300);
    // The background's local name is derived from a reply only; it is never read back.
    backgroundImageUrl = text("BackgroundImageURL");
    backgroundImageSize = integer("BackgroundImageSize", 0);
    maskImageUrl = text("MaskImageURL");
    maskImageFile = text("MaskImageFile", kLocalMaskFile);
    maskImageSize = integer("MaskImageSize", 0);
    brandImageUrl = text("BrandImageURL");
    brandImageFile = text("BrandImageFile");
    brandClickUrl = text("BrandClickURL");
    brandImageSize = integer("BrandImageSize", 0);
    affiliateLogo = text("AffiliateLogo");
    affiliateLogoFile = text("AffiliateLogoFile");
    affiliateClick = text("AffiliateClick");
    affiliateImageSize = integer("AffiliateImageSize", 0);
    bottomUrl = text("BottomURL", app::Process().programDir + "/Local/bot_loading.html");

    dataR = integer("DataR", 15);
    dataG = integer("DataG", 33);
    dataB = integer("DataB", 135);
    dataShadowR = integer("DataShadownR", 0);
    dataShadowG = integer("DataShadownG", 0);
    dataShadowB = integer("DataShadownB", 0);
    dataShadowDepth = integer("DataShadownDepth", 0);
    arrowR = integer("ArrowR", 250);
    arrowG = integer("ArrowG", 0);
    arrowB = integer("ArrowB", 0);
    conditionR = integer("ConditionR", 15);
    conditionG = integer("ConditionG", 33);
    conditionB = integer("ConditionB", 135);
    conditionShadowR = integer("ConditionShadowR", 0);
    conditionShadowG = integer("ConditionShadowG", 0);
    conditionShadowB = integer("ConditionShadowB", 0);
    conditionShadowDepth = integer("ConditionShadowDepth", 0);
    fillerR = integer("FillerR", 250);
    fillerG = integer("FillerG", 0);
    fillerB = integer("FillerB", 0);
    titleR = integer("TitleR", 253);
    titleG = integer("TitleG", 253);
    titleB = integer("TitleB", 253);
    titleShadowR = integer("TitleShadowR", 0);
    titleShadowG = integer("TitleShadowG", 0);
    titleShadowB = integer("TitleShadowB", 0);
    titleShadowDepth = integer("TitleShadowDepth", 0);

    newVersion = text("NewVersion", "7.0");
    if (newVersion.empty())
        newVersion = "7.0";
    adDormantFreshInterval = integer("AdDormantFreshInterval", 60);
    timeToDormant = integer("TimeToDormant", 60);
    tvNetwork = p.GetProfileInt(kWarning, "TVNetwork", 0);

    // Counts index fixed tables: a stored value out of range must not reach past them.
    customLinkNum = std::clamp(p.GetProfileInt(kLinks, "CustomLinkNum", 0), 0, kMaxCustomLinks);
    for (int i = 0; i < kMaxCustomLinks; ++i) {
        customLinks[i] = DesignLink{};
        if (i < customLinkNum) {
            customLinks[i].name = p.GetProfileString(kLinks, numbered("CLinkName", i), "");
            customLinks[i].url = p.GetProfileString(kLinks, numbered("CLinkURL", i), "");
        }
    }

    tdUrl6 = text("TdURL6");
    tdInterval = integer("TdInterval", 3600);
    if (tdInterval < 1)
        tdInterval = 3600;
    partnerName = text("PartnerName", "Nimbolt");

    SetDefaultTabs();
    leftNavTabCount = std::clamp(integer("LeftNavTabCount", 10), 0, kMaxTabs);
    leftNavImageUrl = text("LeftNavImageURL");
    leftNavImageFileName = text("LeftNavImageFileName", kLocalLeftNavbarFile);
    leftNavImageSize = integer("LeftNavImageSize", 0);
    for (int i = 0; i < leftNavTabCount; ++i) {
        DesignTab& tab = leftTabs[i];
        tab.tip = text(numbered("LeftTabTip", i).c_str());
        tab.name = text(numbered("LeftTabName", i).c_str());
        tab.action = text(numbered("LeftTabAction", i).c_str());
        tab.url = text(numbered("LeftTabURL", i).c_str());
        tab.top = integer(numbered("LeftTabTop", i).c_str(), 20 * i);
        tab.bottom = integer(numbered("LeftTabBottom", i).c_str(), 20 * i + 20);
    }
    topNavTabCount = std::clamp(integer("TopNavTabCount", 10), 0, kMaxTabs);
    topNavImageUrl = text("TopNavImageURL");
    topNavImageFileName = text("TopNavImageFileName", kLocalTopNavbarFile);
    topNavImageSize = integer("TopNavImageSize", 0);
    for (int i = 0; i < topNavTabCount; ++i) {
        DesignTab& tab = topTabs[i];
        tab.tip = text(numbered("TopTabTip", i).c_str());
        tab.name = text(numbered("TopTabName", i).c_str());
        tab.action = text(numbered("TopTabAction", i).c_str());
        tab.url = text(numbered("TopTabURL", i).c_str());
        tab.left = integer(numbered("TopTabLeft", i).c_str(), 0);
        tab.right = integer(numbered("TopTabRight", i).c_str(), 0);
    }

    startCount = integer("StartCount", 0);
    endCount = integer("EndCount", 0);
    downloadText = text("DownloadText", "Downloads");
    shreBoltText = text("ShreBoltText", "Share Nimbolt");
    reqParas = text("ReqParas");
    moreObs = text("MoreObs");
    statClks = text("StatClks");
    newVersionUrl = text("NewVersionURL", Hosts().pages + "/Upgrade/Upgrade.aspx?");
    locMan = text("LocMan", Hosts().pages + "/LocationManager/Location.aspx?");
    insWiz = text("InsWiz");
    zone = text("Zone");
}

} // namespace data
