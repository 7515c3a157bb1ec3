#pragma once

#include "ui/tabs/Navbar.h"

#include <functional>
#include <string>

namespace ui {
class CAltoviewDlg;
}

namespace ui::tabs {

// The main window's two bars: the left bar is searched first, then the top bar. Clicks go to
// the window's tab action; the bars keep the looks.
class NavigationBars {
public:
    static constexpr int kFirstLeftTooltip = 300;
    static constexpr int kFirstTopTooltip = 320;

    NavigationBars(CAltoviewDlg& window, platform::ImageDecoder& decoder);

    // Pictures and tabs from the design (each bar only when asked); tabs ignore the mouse while
    // this runs.
    void Load(bool left, bool top);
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

    CAltoviewDlg& window_;
};

} // namespace ui::tabs
