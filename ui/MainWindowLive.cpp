// What the connection part asks of the main window: its timers when the user switches the
// connection, the live data on the face and in the tray, and the pages for the failure pages.
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "ui/AltoviewDlg.h"

namespace ui {

void CAltoviewDlg::connectionSwitched(bool enabled) {
    if (enabled) {
        StartTimerIfStopped(kTimerMinute, 60000);
    } else {
        loop_.killTimer(id_, kTimerMinute);
        loop_.killTimer(id_, kTimerBottomRefresh);
    }
    ArmNavigationPump();
}

void CAltoviewDlg::redraw() {
    ComposeBackBuffer();
    PresentAll();
}

void CAltoviewDlg::showLiveData(bool live, const std::string& tip) {
    if (!(activeTab == "_TAB_LIVE_" && panes_->centre().busy()))
        loadingAnimation->Stop();
    // New readings change the data area only; the forecast strip keeps its pixels, and the title
    // line is drawn again only when the place it names changed.
    face->RepaintLiveValues(true);
    if (settings::keys::kCheckSerialPort.Read(profile_) == 1)
        serial_->SendObservation(requestContext_.current().units);
    const data::Observation& observation = weatherData->observation();
    if (Notifier()) {
        Notifier()->UpdateTemperatureIcon(observation.temperature.value(), tip);
        if (!live)
            Notifier()->SetTip(tip); // kept over the ends of balloons and flashes
    }
    if (face->TitleText() != drawnTitle_) {
        face->RepaintTextLine(true); // the title line, and the place as the window's title
        drawnTitle_ = face->TitleText();
    }
    if (Notifier())
        Notifier()->CustomAlertCheck();
    // The place of this reply; the stored one is kept only for registered users.
    locations_->RememberLocation(!observation.zipCityState.empty()
                                     ? observation.zipCityState
                                     : settings::keys::kZipCityState.Read(profile_));
    platform::Trace("main window: live data " + observation.temperature.text() + " at " +
                    observation.cityState);
}

void CAltoviewDlg::showLiveDataStale(const std::string& tip) {
    if (Notifier())
        Notifier()->SetTip(tip);
    face->RepaintLiveValues(true); // without the live mark
}

bool CAltoviewDlg::hasTab(const std::string& name) const {
    return navbars && navbars->TabByName(name);
}

} // namespace ui
