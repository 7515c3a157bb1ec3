#include "ui/Announcements.h"

#include "platform/Trace.h"
#include "settings/Keys.h"
#include "ui/WindowPlacement.h"

#include <algorithm>

namespace ui {

using platform::Point;

bool AnnouncementIsDue(int id, int lastShownId, bool popupExists, int trigger, int lastAction) {
    if (id == 0 || id == lastShownId || !popupExists)
        return false;
    return lastAction == trigger || trigger == 12 ||
           (trigger == 10 && lastAction >= 3 && lastAction <= 9);
}

AnnouncementPlace PlaceAnnouncement(Point window, const data::Announcement& record,
                                    platform::Size screen) {
    AnnouncementPlace place;
    Point popup{window.x + record.x, window.y + record.y};
    Point shift;
    // Off the left or top edge: the popup goes to the edge and the window follows it.
    if (popup.x < 0) {
        shift.x = -popup.x;
        popup.x = 0;
    }
    if (popup.y < 0) {
        shift.y = -popup.y;
        popup.y = 0;
    }
    // Past the right or bottom edge: the popup comes back inside, the window with it.
    if (popup.x + record.width > screen.width) {
        const int excess = popup.x + record.width - screen.width;
        popup.x = screen.width - record.width;
        shift.x -= excess;
    }
    if (popup.y + record.height > screen.height) {
        const int excess = popup.y + record.height - screen.height;
        popup.y = screen.height - record.height;
        shift.y -= excess;
    }
    const int maxX = screen.width - kWindowWidth;
    const int maxY = screen.height - kWindowHeight;
    place.window = {std::max(0, std::min(window.x + shift.x, maxX)),
                    std::max(0, std::min(window.y + shift.y, maxY))};
    place.windowMoves = !(place.window == window);
    place.popup = {std::max(popup.x, 10), std::max(popup.y, 10)};
    return place;
}

intptr_t Announcements::onMessage(uint32_t msg, uintptr_t /*wParam*/, intptr_t lParam) {
    switch (msg) {
    case kMsgPopupClosed:
        popupState_ = -1;
        break;
    case kMsgPopupDeleted:
        DeletePopup();
        popupState_ = -1;
        break;
    case kMsgAnnouncementText:
        // The popup sends no text: the stored skin code stays.
        if (lParam && host_.profile) {
            settings::keys::kSkinCode.Write(*host_.profile, reinterpret_cast<const char*>(lParam));
            settings::keys::kSkinChosenAt.Write(*host_.profile,
                                                std::to_string(host_.loop.clock().wallSeconds()));
        }
        if (host_.fetchDesign)
            host_.fetchDesign();
        break;
    default:
        break;
    }
    return 0;
}

void Announcements::UpdateAnnouncement(int id, const data::Announcement& record) {
    pageLoaded_ = false; // each design's announcement loads its page again
    // An announcement without a page has nothing to show.
    if (id == 0 || id == lastShownId_ || record.pageUrl.empty()) {
        DeletePopup();
        return;
    }
    std::string address = record.pageUrl;
    if (host_.substituteKeywords)
        host_.substituteKeywords(address);
    if (!popup_) {
        auto popup = std::make_unique<CAnnounceDlg>(host_.loop, host_.window, host_.desktop,
                                                    host_.openOutside);
        if (!popup->Create()) {
            platform::Trace("announcement: no popup window");
            return;
        }
        popup_ = std::move(popup);
    }
    popup_->SetPage(address, record.caption);
    platform::Trace("announcement: " + std::to_string(id) + " waits, trigger " +
                    std::to_string(record.trigger));
    if (record.preload) {
        pageLoaded_ = true;
        popup_->Navigate();
    }
}

void Announcements::NavigatePopup() {
    if (popup_ && !pageLoaded_) {
        pageLoaded_ = true;
        popup_->Navigate();
    }
}

bool Announcements::AnnouncementDue(int id, const data::Announcement& record) {
    if (popup_ && record.preload)
        NavigatePopup();
    return AnnouncementIsDue(id, lastShownId_, popup_ != nullptr, record.trigger,
                             host_.lastAction ? host_.lastAction() : -1);
}

void Announcements::ShowAnnouncement(int id, const data::Announcement& record) {
    if (!popup_)
        return;
    NavigatePopup();
    const Point window = host_.windowPosition();
    const AnnouncementPlace place = PlaceAnnouncement(window, record, host_.screen());
    popup_->Show(place.popup, {record.width, record.height});
    std::string tracking = record.trackingUrl;
    if (host_.substituteKeywords)
        host_.substituteKeywords(tracking);
    popup_->NavigateTracking(tracking);
    if (record.trigger == 0 && place.windowMoves && host_.moveWindow)
        host_.moveWindow(place.window);
    lastShownId_ = id;
}

void Announcements::DeletePopup() {
    if (popup_)
        platform::Trace("announcement: popup deleted");
    popup_.reset();
}

} // namespace ui
