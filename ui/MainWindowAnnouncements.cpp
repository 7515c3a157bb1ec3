// The main window's side of the announcement popup: made when a design brings an announcement,
// shown by deferred action 8 when its trigger comes.
#include "platform/Shell.h"
#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"
#include "ui/Announcements.h"

namespace ui {

void CAltoviewDlg::CreateAnnouncements() {
    Announcements::Host host{loop_, id_, desktop_};
    host.substituteKeywords = [this](std::string& address) {
        TargetAgent().SubstituteKeywords(address);
    };
    host.openOutside = [this](const std::string& url) {
        if (options_.openInBrowser)
            options_.openInBrowser(url);
        else
            platform::OpenInBrowser(url);
    };
    host.lastAction = [this] { return lastAction; };
    host.windowPosition = [this] { return position; };
    host.screen = [this] { return screen; };
    host.moveWindow = [this](platform::Point to) {
        position = to;
        surface->move(to);
    };
    host.profile = &profile_;
    host.fetchDesign = [this] {
        PassAddresses();
        designData->FetchNow();
    };
    announcements_ = std::make_unique<Announcements>(std::move(host));
    AddPart(*announcements_);
}

void CAltoviewDlg::UpdateAnnouncement() {
    if (announcements_)
        announcements_->UpdateAnnouncement(designData->record().lastPopupId,
                                           designData->record().announcement);
}

bool CAltoviewDlg::AnnouncementDue() {
    return announcements_ && announcements_->AnnouncementDue(designData->record().lastPopupId,
                                                             designData->record().announcement);
}

void CAltoviewDlg::ShowAnnouncement() {
    if (announcements_)
        announcements_->ShowAnnouncement(designData->record().lastPopupId,
                                         designData->record().announcement);
}

} // namespace ui
