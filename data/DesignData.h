#pragma once

#include "assets/ResourceNames.h"
#include "data/BoltData.h"
#include "settings/Profile.h"

#include <array>
#include <string>

namespace data {

// One custom link of the context menu.
struct DesignLink {
    std::string name;
    std::string url;
};

// One tab of a navigation bar. Left tabs use only top and bottom of the rectangle, top tabs only
// left and right.
struct DesignTab {
    std::string tip;
    std::string name;
    std::string action;
    std::string url;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 20;
};

// The look of the main window as the design server last sent it, kept in the settings store
// (section "Design", plus "Links" and "Warning"). Until a design arrives the defaults below give
// the window its colours, texts and refresh periods.
class CDesignData : public CBoltData {
public:
    static constexpr int kMaxCustomLinks = 10;
    static constexpr int kMaxTabs = 15;
    static constexpr int kMinDesignInterval = 3600;

    CDesignData(platform::EventLoop& loop, platform::TargetId parent, app::Profile& profile);

    // Reads every stored key with its default.
    void LoadFromSettings();

    int ready = 0;

    // Refresh periods (seconds).
    int designInterval = 86400;
    int adFreshInterval = 300;
    int adDormantFreshInterval = 60;
    int timeToDormant = 60;
    std::string tdUrl6;
    int tdInterval = 3600;

    // Skin pictures: address, local file, size of the file the server offers.
    std::string backgroundImageUrl;
    std::string backgroundImageFile;
    int backgroundImageSize = 0;
    std::string maskImageUrl;
    std::string maskImageFile;
    int maskImageSize = 0;
    std::string brandImageUrl;
    std::string brandImageFile;
    std::string brandClickUrl;
    int brandImageSize = 0;
    std::string affiliateLogo;
    std::string affiliateLogoFile;
    std::string affiliateClick;
    int affiliateImageSize = 0;
    std::string bottomUrl;

    // Colour triples (each value taken as a byte) and shadow depths.
    int dataR = 15, dataG = 33, dataB = 135;
    int dataShadowR = 0, dataShadowG = 0, dataShadowB = 0, dataShadowDepth = 0;
    int arrowR = 250, arrowG = 0, arrowB = 0;
    int conditionR = 15, conditionG = 33, conditionB = 135;
    int conditionShadowR = 0, conditionShadowG = 0, conditionShadowB = 0;
    int conditionShadowDepth = 0;
    int fillerR = 250, fillerG = 0, fillerB = 0;
    int titleR = 253, titleG = 253, titleB = 253;
    int titleShadowR = 0, titleShadowG = 0, titleShadowB = 0, titleShadowDepth = 0;

    // Texts and pages.
    int lastPopupId = 0;
    std::string newVersion = "7.0";
    int tvNetwork = 0;
    int customLinkNum = 0;
    std::array<DesignLink, kMaxCustomLinks> customLinks;
    std::string partnerName = "Nimbolt";
    int startCount = 0;
    int endCount = 0;
    std::string downloadText = "Downloads";
    std::string shreBoltText = "Share Nimbolt";
    std::string reqParas;
    std::string moreObs;
    std::string statClks;
    std::string newVersionUrl;
    std::string locMan;
    std::string insWiz;
    std::string zone;

    // Navigation bars.
    int leftNavTabCount = 10;
    std::string leftNavImageUrl;
    std::string leftNavImageFileName;
    int leftNavImageSize = 0;
    std::array<DesignTab, kMaxTabs> leftTabs;
    int topNavTabCount = 10;
    std::string topNavImageUrl;
    std::string topNavImageFileName;
    int topNavImageSize = 0;
    std::array<DesignTab, kMaxTabs> topTabs;

    // Kept in memory only.
    int upgradeMode = 0;
    std::string shareLinkUrl;
    std::string counterSourceText;
    bool backgroundChanged = false;
    bool maskChanged = false;
    bool leftBarChanged = false;
    bool topBarChanged = false;
    bool affiliateChanged = false;
    bool brandChanged = false;

private:
    void SetDefaultTabs();

    app::Profile& profile_;
};

// Fixed local skin files, relative to the program folder.
constexpr const char* kLocalBackgroundFile = nimbolt::assets::kBackgroundFile;
constexpr const char* kLocalMaskFile = nimbolt::assets::kSkinMaskFile;
constexpr const char* kLocalLeftNavbarFile = nimbolt::assets::kLeftNavbarFile;
constexpr const char* kLocalTopNavbarFile = nimbolt::assets::kTopNavbarFile;

} // namespace data
