#pragma once

#include "assets/ResourceNames.h"

#include <array>
#include <string>

namespace data {

constexpr int kMaxCustomLinks = 10;
constexpr int kMaxTabs = 15;

// Fixed local skin files, relative to the program folder.
constexpr const char* kLocalBackgroundFile = nimbolt::assets::kBackgroundFile;
constexpr const char* kLocalMaskFile = nimbolt::assets::kSkinMaskFile;
constexpr const char* kLocalLeftNavbarFile = nimbolt::assets::kLeftNavbarFile;
constexpr const char* kLocalTopNavbarFile = nimbolt::assets::kTopNavbarFile;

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

// The announcement the design points at (its id is the record's lastPopupId).
struct Announcement {
    int trigger = 0;
    std::string caption;
    std::string pageUrl;
    int x = 20;
    int y = 20;
    int width = 500;
    int height = 400;
    int preload = 0;
    std::string trackingUrl;
};

// The look of the main window as the design server sent it. The stored fields' defaults are
// those of their keys (DesignKeys()); the rest is kept in memory only.
struct DesignRecord {
    // Refresh periods (seconds).
    int designInterval = 0;
    int adFreshInterval = 0;
    int adDormantFreshInterval = 0;
    int timeToDormant = 0;
    std::string tdUrl6;
    int tdInterval = 0;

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
    int dataR = 0, dataG = 0, dataB = 0;
    int dataShadowR = 0, dataShadowG = 0, dataShadowB = 0, dataShadowDepth = 0;
    int arrowR = 0, arrowG = 0, arrowB = 0;
    int conditionR = 0, conditionG = 0, conditionB = 0;
    int conditionShadowR = 0, conditionShadowG = 0, conditionShadowB = 0;
    int conditionShadowDepth = 0;
    int fillerR = 0, fillerG = 0, fillerB = 0;
    int titleR = 0, titleG = 0, titleB = 0;
    int titleShadowR = 0, titleShadowG = 0, titleShadowB = 0, titleShadowDepth = 0;

    // Texts and pages.
    int lastPopupId = 0;
    std::string newVersion;
    int tvNetwork = 0;
    int customLinkNum = 0;
    std::array<DesignLink, kMaxCustomLinks> customLinks;
    std::string partnerName;
    int startCount = 0;
    int endCount = 0;
    std::string downloadText;
    std::string shreBoltText;
    std::string reqParas;
    std::string moreObs;
    std::string statClks;
    std::string newVersionUrl;
    std::string locMan;
    std::string insWiz;
    std::string zone;

    // Navigation bars.
    int leftNavTabCount = 0;
    std::string leftNavImageUrl;
    std::string leftNavImageFileName;
    int leftNavImageSize = 0;
    std::array<DesignTab, kMaxTabs> leftTabs;
    int topNavTabCount = 0;
    std::string topNavImageUrl;
    std::string topNavImageFileName;
    int topNavImageSize = 0;
    std::array<DesignTab, kMaxTabs> topTabs;

    // Kept in memory only.
    int level = 0; // written to "Reg"/"LVL"
    int upgradeMode = 0;
    std::string shareLinkUrl;
    std::string counterSourceText;
    std::string fips;
    Announcement announcement;
    bool backgroundChanged = false;
    bool maskChanged = false;
    bool leftBarChanged = false;
    bool topBarChanged = false;
    bool affiliateChanged = false;
    bool brandChanged = false;

    // Left tab i covers 0, 20·i, 115, 20·i + 20; top tab i 0, 0, 0, 20.
    void SetDefaultTabs();
};

} // namespace data
