// The custom-alert flash (timer 218) and the forecast notification (timer 232).
#include "settings/Keys.h"
#include "ui/tray/TrayNotifier.h"

namespace ui::tray {

namespace {
const std::string kMyAlertsText = "Nimbolt MyAlerts, click here to view!";
const std::string kForecastText =
    "Click the icon below to access the updated forecast for your area.";
} // namespace

SoundChoice TrayNotifier::CustomAlertSound() {
    namespace keys = settings::keys;
    return ReadSoundChoice(keys::kLocalSound, keys::kLocalDefaultSound, keys::kLocalSoundName,
                           1417);
}

void TrayNotifier::CustomAlertCheck() {
    if (!alerts_)
        return;
    if (alerts_->EvaluateAlerts()) {
        customBalloonDue_ = true;
        flashSound_.soundActive = true;
        if (!CustomAlertFlashing() && !WarningFlashing())
            startTimer(kTimerCustomAlertFlash, kFlashTickMs);
    } else if (alerts_->FirstDueAlert() == 0) {
        stopTimer(kTimerCustomAlertFlash); // nothing is waiting to be shown any more
    }
}

void TrayNotifier::StopCustomAlertFlash() {
    stopTimer(kTimerCustomAlertFlash);
}

void TrayNotifier::OnCustomAlertTick() {
    customPhase_ = !customPhase_;
    if (WarningFlashing() || !alerts_ || alerts_->FirstDueAlert() == 0)
        return;
    const TrayImagePtr icon = customPhase_ ? currentIcon_ : StockIcon(kIconMyAlert);
    if (settings::keys::kBalloonToolTip.Read(profile_) && customBalloonDue_) {
        customBalloonDue_ = false;
        const std::string which = alerts_->DueAlertText();
        Balloon(icon, "Nimbolt MyAlerts Update", which.empty() ? kMyAlertsText : which,
                "MyAlert Update: Click for details", 15000);
    } else {
        SetIcon(icon, kMyAlertsText);
    }
    const SoundChoice sound = CustomAlertSound();
    if (sound.enabled && !WarningFlashing())
        flashSound_.CustomAlertStep(sound);
}

void TrayNotifier::ForecastChanged() {
    if (forecast_ && forecast_->IsNew() && settings::keys::kFcstIconNotify.Read(profile_) != 0) {
        if (ForecastNotificationPending() || WarningFlashing())
            return;
        startTimer(kTimerForecastFlash, kForecastTickMs);
        forecastNotifyStartMs_ = loop_.clock().nowMs();
        if (forecast_->ForecastNotifyAllowed())
            sound_.playResource(1018);
        forecastBalloonDue_ = true;
        return;
    }
    // Only a notification that runs has anything to clear; a warning's balloon stays.
    forecastBalloonDue_ = false;
    if (ForecastNotificationPending()) {
        stopTimer(kTimerForecastFlash);
        ClearBalloon();
    }
}

void TrayNotifier::OnForecastTick() {
    // Counted on the monotonic clock, so that a change of the system time cannot stretch it.
    if (loop_.clock().nowMs() - forecastNotifyStartMs_ >= kForecastNotifyMs) {
        if (forecast_)
            forecast_->ClearNewMark();
        stopTimer(kTimerForecastFlash);
        ClearBalloon();
        forecastBalloonDue_ = false;
        return;
    }
    forecastPhase_ = !forecastPhase_;
    const TrayImagePtr icon = forecastPhase_ ? StockIcon(kIconForecast) : currentIcon_;
    if (forecastBalloonDue_) {
        forecastBalloonDue_ = false;
        if (settings::keys::kFcstToolTip.Read(profile_))
            Balloon(icon, "Nimbolt Forecast Update Message!", kForecastText,
                    "Nimbolt Forecast Update: Click for details", 10);
        else
            Balloon(icon, "", "", WarningTip(), 10);
    } else {
        SetIcon(icon, kForecastText);
    }
}

void TrayNotifier::EndForecastNotification() {
    if (forecast_)
        forecast_->ClearNewMark();
    stopTimer(kTimerForecastFlash);
    ClearBalloon();
}

} // namespace ui::tray
