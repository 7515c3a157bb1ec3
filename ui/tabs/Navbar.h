#pragma once

#include "data/DesignData.h"
#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Image.h"
#include "platform/Surface.h"
#include "ui/skin/SkinPicture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ui::tabs {

// How a tab looks: which part of the bar's sprite sheet it shows.
enum TabState { kTabNormal = 0, kTabHover = 1, kTabSelected = 2, kTabAlert = 3 };
// ResetStates with this key resets every tab whatever its state.
constexpr int kResetAll = 4;

// One tab of a navigation bar: a rectangle with a name, an action, an address and a tip.
struct CTab {
    platform::Rect relative; // inside the bar
    platform::Rect window;   // in window coordinates
    std::string url;
    std::string name;
    std::string action;
    std::string tip;
    int state = kTabNormal;
    int tooltipId = 0;
};

// A navigation bar: one picture holding the bar in every state, and the design's tabs on it.
class CNavbar {
public:
    enum Kind { kLeft = 1, kTop = 2 };
    static constexpr platform::Rect kLeftRect{36, 125, 151, 345};
    static constexpr platform::Rect kTopRect{152, 69, 558, 85};

    CNavbar(int kind, platform::ImageDecoder& decoder, int firstTooltipId);

    // Takes the bar picture from the design's file (the program's own picture when that fails)
    // and the design's tabs. The tabs hit-test even when no picture loaded.
    void Load(const data::CDesignData& design);
    // The bar in its normal look, then each tab in its state.
    void Draw(platform::Canvas& backBuffer) const;
    // A hidden window's bar lets its picture go (the tabs stay) and loads it again to be shown.
    void ReleasePicture() { picture_.Release(); }
    void ReloadPicture();
    // The first tab whose rectangle holds the point; nullptr when none does.
    CTab* HitTest(platform::Point point);
    // The first tab with this name (without regard to case); nullptr when none has it.
    CTab* FindByName(const std::string& name);
    // The first tab whose page is at this address (both cut before their query, compared
    // without regard to case); nullptr when none has it.
    CTab* FindByPage(const std::string& url);
    // Tabs in state `key` (every tab for kResetAll) return to normal; marks the bar dirty when
    // one of them changed.
    void ResetStates(int key);
    std::vector<platform::Tooltip> Tooltips() const;

    int kind() const { return kind_; }
    const platform::Rect& rect() const { return rect_; }
    const std::vector<CTab>& tabs() const { return tabs_; }
    const skin::CSkinPicture& picture() const { return picture_; }
    // The picture offset of each state (normal, hover, selected, alert).
    const std::array<platform::Point, 4>& stateOffsets() const { return offsets_; }

    bool dirty = false;

private:
    void BuildTabs(const std::array<data::DesignTab, data::kMaxTabs>& tabs, int count);

    int kind_;
    skin::CSkinPicture picture_;
    std::vector<CTab> tabs_;
    platform::Rect rect_;
    std::array<platform::Point, 4> offsets_{};
    int firstTooltipId_;
};

} // namespace ui::tabs
