#pragma once

#include "ui/tabs/Navbar.h"

#include <functional>
#include <string>

namespace ui::tabs {

// What the bars ask of the window they sit in.
class TabHost {
public:
    // Where the bars draw: the window's back buffer, none while the window's face sleeps.
    virtual platform::Canvas* tabsDrawTarget() = 0;
    // Part of the back buffer copied to the window.
    virtual void presentTabs(const platform::Canvas& backBuffer, const platform::Rect& rect) = 0;
    // A tab was clicked or selected by name: its action runs.
    virtual void runTabAction(CTab& tab) = 0;
    // The window's current tab ("_TAB_UNKOWN_" for a page of no tab).
    virtual void setActiveTab(const std::string& name) = 0;

protected:
    ~TabHost() = default;
};

// The main window's two bars: the left bar is searched first, then the top bar. Clicks go to
// the window's tab action; the bars keep the looks.
class NavigationBars {
public:
    static constexpr int kFirstLeftTooltip = 300;
    static constexpr int kFirstTopTooltip = 320;

    NavigationBars(TabHost& host, const data::CDesignData& design, platform::ImageDecoder& decoder);

    // Pictures and tabs from the design (each bar only when asked); tabs ignore the mouse while
    // this runs.
    void Load(bool left, bool top);
    bool rebuilding() const { return rebuilding_; }
    // While the window is hidden the bars keep their tabs but not their pictures; a design
    // that arrives meanwhile is read and its pictures let go again.
    void Sleep();
    void Wake();
    // Both bars into the back buffer (the face's full repaint calls this).
    void Draw(platform::Canvas& backBuffer) const;
    // Both bars drawn and copied to the window.
    void Present();
    std::vector<platform::Tooltip> Tooltips() const;

    CTab* TabAt(platform::Point point);
    CTab* TabByName(const std::string& name);
    // Runs the tab's action, then marks it selected. False when no bar has the name.
    bool SelectTabByName(const std::string& name);
    void MarkSelected(CTab& tab);
    // A page opened by the window itself, not by a tab: the tab whose page it is (its address
    // up to the query, in any case) is marked selected; when no tab has it, no tab is marked
    // and the window's current tab is "_TAB_UNKOWN_".
    void MarkPageShown(const std::string& url);
    // Runs the tab's action without marking it.
    bool ClickTabByName(const std::string& name);
    void HighlightAlertTab(bool on);
    // Looks follow the mouse: `state` kTabSelected for a press, kTabNormal for a move. True when
    // the point is over a tab.
    bool HoverUpdate(platform::Point point, int state);
    void ResetStates(int key);

    CNavbar left;
    CNavbar top;

private:
    platform::Canvas* drawTarget() const;

    bool asleep_ = false;
    bool rebuilding_ = false;

    TabHost& host_;
    const data::CDesignData& design_;
};

} // namespace ui::tabs
