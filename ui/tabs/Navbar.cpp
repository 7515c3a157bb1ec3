#include "ui/tabs/Navbar.h"

#include "assets/ResourceNames.h"

#include <algorithm>
#include <cctype>

namespace ui::tabs {
namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

CNavbar::CNavbar(int kind, platform::ImageDecoder& decoder, int firstTooltipId)
    : kind_(kind), picture_(decoder), rect_(kind == kLeft ? kLeftRect : kTopRect),
      firstTooltipId_(firstTooltipId) {
    if (kind_ == kLeft)
        offsets_ = {platform::Point{0, 0}, {117, 0}, {235, 0}, {354, 0}};
    else
        offsets_ = {platform::Point{0, 0}, {0, 20}, {0, 40}, {0, 0}};
}

void CNavbar::Load(const data::CDesignData& design) {
    const bool left = kind_ == kLeft;
    const std::string& file =
        left ? design.record().leftNavImageFileName : design.record().topNavImageFileName;
    if (!picture_.LoadFromFile(file))
        picture_.LoadFromFile(left ? nimbolt::assets::kLeftNavbarFile
                                   : nimbolt::assets::kTopNavbarFile);
    picture_.rect = rect_;
    if (left)
        BuildTabs(design.record().leftTabs, design.record().leftNavTabCount);
    else
        BuildTabs(design.record().topTabs, design.record().topNavTabCount);
}

void CNavbar::ReloadPicture() {
    if (picture_.loaded && !picture_.picture())
        picture_.LoadFromFile(picture_.fileName);
}

void CNavbar::BuildTabs(const std::array<data::DesignTab, data::kMaxTabs>& tabs, int count) {
    tabs_.clear();
    count = std::clamp(count, 0, data::kMaxTabs);
    for (int i = 0; i < count; ++i) {
        const data::DesignTab& from = tabs[static_cast<size_t>(i)];
        CTab tab;
        // Left tabs span the bar's width, top tabs its height.
        tab.relative = kind_ == kLeft ? platform::Rect{0, from.top, 115, from.bottom}
                                      : platform::Rect{from.left, 0, from.right, 20};
        tab.window = tab.relative.translated(rect_.left, rect_.top);
        tab.tooltipId = firstTooltipId_ + i;
        tab.tip = from.tip;
        tab.name = from.name;
        tab.action = from.action;
        tab.url = from.url;
        tabs_.push_back(std::move(tab));
    }
    if (kind_ == kTop && tabs_.size() > 1) {
        const int h = tabs_.front().relative.height();
        offsets_[kTabHover] = {0, h};
        offsets_[kTabSelected] = {0, 2 * h};
    }
}

void CNavbar::Draw(platform::Canvas& backBuffer) const {
    if (!picture_.loaded)
        return;
    picture_.DrawPart(backBuffer, {0, 0}, rect_);
    for (const CTab& tab : tabs_) {
        const platform::Point offset =
            tab.state == kTabNormal ? platform::Point{} : offsets_[static_cast<size_t>(tab.state)];
        picture_.DrawPart(backBuffer, {tab.relative.left + offset.x, tab.relative.top + offset.y},
                          tab.window);
    }
}

CTab* CNavbar::HitTest(platform::Point point) {
    for (CTab& tab : tabs_)
        if (tab.window.contains(point))
            return &tab;
    return nullptr;
}

CTab* CNavbar::FindByName(const std::string& name) {
    for (CTab& tab : tabs_)
        if (SameName(tab.name, name))
            return &tab;
    return nullptr;
}

CTab* CNavbar::FindByPage(const std::string& url) {
    const auto page = [](const std::string& address) {
        return address.substr(0, address.find('?'));
    };
    const std::string wanted = page(url);
    if (wanted.empty())
        return nullptr;
    for (CTab& tab : tabs_)
        if (SameName(page(tab.url), wanted))
            return &tab;
    return nullptr;
}

void CNavbar::ResetStates(int key) {
    for (CTab& tab : tabs_) {
        if (key != kResetAll && tab.state != key)
            continue;
        if (tab.state != kTabNormal)
            dirty = true;
        tab.state = kTabNormal;
    }
}

std::vector<platform::Tooltip> CNavbar::Tooltips() const {
    std::vector<platform::Tooltip> tips;
    for (const CTab& tab : tabs_)
        tips.push_back({tab.tooltipId, tab.window, tab.tip});
    return tips;
}

} // namespace ui::tabs
