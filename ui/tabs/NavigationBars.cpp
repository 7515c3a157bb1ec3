#include "ui/tabs/NavigationBars.h"

namespace ui::tabs {

NavigationBars::NavigationBars(TabHost& host, const data::CDesignData& design,
                               platform::ImageDecoder& decoder)
    : left(CNavbar::kLeft, decoder, kFirstLeftTooltip),
      top(CNavbar::kTop, decoder, kFirstTopTooltip), host_(host), design_(design) {}

void NavigationBars::Load(bool loadLeft, bool loadTop) {
    rebuilding_ = true;
    if (loadLeft)
        left.Load(design_);
    if (loadTop)
        top.Load(design_);
    rebuilding_ = false;
    if (asleep_)
        Sleep();
}

void NavigationBars::Sleep() {
    asleep_ = true;
    left.ReleasePicture();
    top.ReleasePicture();
}

void NavigationBars::Wake() {
    asleep_ = false;
    left.ReloadPicture();
    top.ReloadPicture();
}

void NavigationBars::Draw(platform::Canvas& backBuffer) const {
    left.Draw(backBuffer);
    top.Draw(backBuffer);
}

platform::Canvas* NavigationBars::drawTarget() const {
    // A hidden window's face sleeps: the bars are drawn with the rest when it is shown.
    return host_.tabsDrawTarget();
}

void NavigationBars::Present() {
    platform::Canvas* backBuffer = drawTarget();
    if (!backBuffer)
        return;
    Draw(*backBuffer);
    host_.presentTabs(*backBuffer, top.rect());
    host_.presentTabs(*backBuffer, left.rect());
    left.dirty = top.dirty = false;
}

std::vector<platform::Tooltip> NavigationBars::Tooltips() const {
    std::vector<platform::Tooltip> tips = left.Tooltips();
    for (platform::Tooltip& tip : top.Tooltips())
        tips.push_back(std::move(tip));
    return tips;
}

CTab* NavigationBars::TabAt(platform::Point point) {
    if (rebuilding_)
        return nullptr;
    for (CNavbar* bar : {&left, &top})
        if (bar->rect().contains(point))
            if (CTab* tab = bar->HitTest(point))
                return tab;
    return nullptr;
}

CTab* NavigationBars::TabByName(const std::string& name) {
    if (CTab* tab = left.FindByName(name))
        return tab;
    return top.FindByName(name);
}

bool NavigationBars::SelectTabByName(const std::string& name) {
    CTab* tab = TabByName(name);
    if (!tab)
        return false;
    host_.runTabAction(*tab);
    MarkSelected(*tab);
    return true;
}

void NavigationBars::MarkSelected(CTab& tab) {
    host_.setActiveTab(tab.name);
    ResetStates(kResetAll);
    tab.state = kTabSelected;
    Present();
}

void NavigationBars::MarkPageShown(const std::string& url) {
    for (CNavbar* bar : {&left, &top})
        if (CTab* tab = bar->FindByPage(url)) {
            MarkSelected(*tab);
            return;
        }
    host_.setActiveTab("_TAB_UNKOWN_");
    ResetStates(kResetAll);
    Present();
}

bool NavigationBars::ClickTabByName(const std::string& name) {
    CTab* tab = TabByName(name);
    if (!tab)
        return false;
    host_.runTabAction(*tab);
    return true;
}

void NavigationBars::HighlightAlertTab(bool on) {
    CTab* tab = left.FindByName("_TAB_ALERT_");
    if (!tab)
        return;
    ResetStates(kTabHover);
    tab->state = on ? kTabAlert : kTabHover;
    Present();
}

void NavigationBars::ResetStates(int key) {
    left.ResetStates(key);
    top.ResetStates(key);
}

bool NavigationBars::HoverUpdate(platform::Point point, int state) {
    if (rebuilding_)
        return false;
    CTab* tab = TabAt(point);
    if (tab) {
        ResetStates(state == kTabSelected ? kResetAll : kTabHover);
        if (state == kTabSelected)
            tab->state = kTabSelected;
        else if (tab->state != kTabSelected)
            tab->state = kTabHover;
        Present();
        return true;
    }
    ResetStates(kTabHover);
    if (left.dirty || top.dirty) {
        Present(); // the hover look leaves the screen as well
        left.dirty = top.dirty = false;
    }
    return false;
}

} // namespace ui::tabs
