#pragma once

#include "data/DesignReplies.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "settings/Profile.h"
#include "ui/AnnounceDlg.h"
#include "ui/FeaturePart.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace ui {

// Whether an announcement waits to be shown: it is one (id not 0) not shown yet in this run,
// its popup exists, and what the user did last (the main window's last action) matches its
// trigger. Trigger 12 takes the first chance, 10 any last action from 3 to 9, any other trigger
// only the same last action (0: the full display was shown, 1: minimised or closed).
bool AnnouncementIsDue(int id, int lastShownId, bool popupExists, int trigger, int lastAction);

// Where the popup goes: at its offset from the main window, kept on the screen; where the main
// window moves to make room (within the screen), and whether it moves at all.
struct AnnouncementPlace {
    platform::Point popup;
    platform::Point window;
    bool windowMoves = false;
};
AnnouncementPlace PlaceAnnouncement(platform::Point window, const data::Announcement& record,
                                    platform::Size screen);

// The main window's side of the announcements: one popup at most, made when a design brings a
// new announcement, shown when its trigger comes, never twice in a run. Takes the popup's
// messages to the window.
class Announcements : public FeaturePart {
public:
    // What the main window lends.
    struct Host {
        platform::EventLoop& loop;
        platform::TargetId window;
        platform::Desktop& desktop;
        std::function<void(std::string&)> substituteKeywords = {};
        CAnnounceDlg::OpenOutside openOutside = {};
        std::function<int()> lastAction = {};
        std::function<platform::Point()> windowPosition = {};
        std::function<platform::Size()> screen = {};
        std::function<void(platform::Point)> moveWindow = {};
        // Where the popup's skin code is kept, and who asks for the design again after it.
        settings::Profile* profile = nullptr;
        std::function<void()> fetchDesign = {};
    };

    static constexpr std::array<uint32_t, 3> kMessages{kMsgPopupClosed, kMsgPopupDeleted,
                                                       kMsgAnnouncementText};
    std::span<const uint32_t> messages() const override { return kMessages; }
    intptr_t onMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    explicit Announcements(Host host) : host_(std::move(host)) {}

    // After each design arrival: the record's announcement gets a popup (hidden), or the popup
    // goes when there is none.
    void UpdateAnnouncement(int id, const data::Announcement& record);
    // When the main window looks for something to show (also loads a popup that asked to be
    // loaded early).
    bool AnnouncementDue(int id, const data::Announcement& record);
    // The main window's deferred action 8.
    void ShowAnnouncement(int id, const data::Announcement& record);
    // The popup's 32898.
    void DeletePopup();

    CAnnounceDlg* popup() const { return popup_.get(); }
    int lastShownId() const { return lastShownId_; }
    // -1 once the popup closed or went.
    int popupState() const { return popupState_; }

private:
    void NavigatePopup();

    Host host_;
    std::unique_ptr<CAnnounceDlg> popup_;
    int lastShownId_ = 0;
    bool pageLoaded_ = false; // the popup loaded the page of the design it was last given
    int popupState_ = -1;
};

} // namespace ui
