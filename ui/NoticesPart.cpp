#include "ui/NoticesPart.h"

#include "settings/ProgramFolder.h"

namespace ui {

NoticesPart::NoticesPart(Host host)
    : host_(std::move(host)), warningNotices(host_.warnings),
      alertNotices(host_.live, host_.loop.clock()), forecastNotices(host_.forecast) {}

NoticesPart::~NoticesPart() {
    if (trayNotifier)
        trayNotifier->RemoveIcon();
}

intptr_t NoticesPart::onMessage(uint32_t msg, uintptr_t /*wParam*/, intptr_t lParam) {
    switch (msg) {
    case kMsgTrayCallback:
        if (trayNotifier)
            trayNotifier->OnTrayCallback(lParam);
        return 0;
    case data::kMsgWarningsArrived:
    case kMsgWarningsChangedAlt:
        if (trayNotifier)
            trayNotifier->WarningsChanged();
        return msg == kMsgWarningsChangedAlt ? -1 : 0;
    case kMsgPreferencesClosed:
        host_.live.alerts().LoadAlertSettings();
        if (trayNotifier)
            trayNotifier->RestartSoundAccounting();
        return 0;
    default:
        return 0;
    }
}

void NoticesPart::CreateTrayIcon(tray::IconLibrary& icons, platform::Color trayColor,
                                 const std::string& tip) {
    if (trayAdded_)
        return;
    trayAdded_ = true;
    platform::Desktop& desktop_ = host_.desktop;
    tray = desktop_.createTray();
    if (!tray)
        return;
    if (!sound)
        sound = desktop_.createSound(settings::ProgramFolder() + "/res");
    trayNotifier = std::make_unique<tray::TrayNotifier>(host_.loop, host_.profile, desktop_, *tray,
                                                        host_.owner, *sound, icons);
    trayNotifier->SetTrayColor(trayColor);
    trayNotifier->SetLargeFonts(desktop_.screen().dpi() > 96);
    trayNotifier->SetSources(&warningNotices, &alertNotices, &forecastNotices);
    trayNotifier->AddIcon(tip);
    // A user start shows the window before the icon: what arrived meanwhile is told now, not
    // one refresh period later.
    if (host_.warnings.hasData())
        trayNotifier->WarningsChanged();
    if (host_.forecast.hasData())
        trayNotifier->ForecastChanged();
}

bool NoticesPart::ShowPendingNotice() {
    if (!trayNotifier)
        return false;
    if (trayNotifier->WarningFlashing()) {
        host_.selectTab("_TAB_ALERT_");
    } else if (trayNotifier->CustomAlertFlashing()) {
        trayNotifier->StopCustomAlertFlash();
        host_.openCustomAlertPage();
    } else if (trayNotifier->ForecastNotificationPending()) {
        host_.selectTab("_TAB_FORECAST_");
    } else {
        return false;
    }
    trayNotifier->EndWarningFlash();
    trayNotifier->EndForecastNotification();
    return true;
}

} // namespace ui
