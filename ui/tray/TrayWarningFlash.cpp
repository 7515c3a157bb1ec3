// The severe-weather warning flash: timer 201, its balloon rule and its sound.
#include "platform/Trace.h"
#include "settings/Keys.h"
#include "ui/tray/TrayNotifier.h"

namespace ui::tray {

namespace {

constexpr int64_t kWarningBalloonGapSeconds = 1200; // in the tray: one balloon in 20 minutes
constexpr int64_t kWarningBalloonGraceSeconds = 10;

int WarningIconFor(int level) {
    static constexpr int kByLevel[] = {169, 180, 181, 182};
    return level >= 1 && level <= 4 ? kByLevel[level - 1] : kIconStart;
}

} // namespace

SoundChoice TrayNotifier::ReadSoundChoice(const settings::IntKey& enabled,
                                          const settings::IntKey& builtIn,
                                          const settings::TextKey& file, int resourceId) {
    SoundChoice c;
    c.enabled = enabled.Read(profile_) != 0;
    c.builtIn = builtIn.Read(profile_) != 0;
    if (!c.builtIn)
        c.file = file.Read(profile_);
    c.resourceId = resourceId;
    return c;
}

SoundChoice TrayNotifier::WarningSound() {
    namespace keys = settings::keys;
    return ReadSoundChoice(keys::kBeep, keys::kDefaultSound, keys::kSoundName, 1017);
}

void TrayNotifier::WarningsChanged() {
    if (warnings_ && warnings_->HasNewWarning()) {
        stopTimer(kTimerForecastFlash);
        stopTimer(kTimerCustomAlertFlash);
        if (!WarningFlashing()) {
            platform::Trace("tray: warning flash started");
            startTimer(kTimerWarningFlash, kFlashTickMs);
            flashSound_.Restart();
            warningBalloonDue_ = true;
            if (settings::keys::kTaskbarOption.Read(profile_) == 1 && !owner_.FullDisplayActive() &&
                !owner_.IsWindowVisible())
                owner_.MinimiseToTaskbar();
        }
        warningLook_ = owner_.DesignWarningLook();
        warningIconId_ = WarningIconFor(warningLook_.level);
        return;
    }
    if (WarningFlashing()) {
        platform::Trace("tray: warning flash ended");
        stopTimer(kTimerWarningFlash);
        ClearBalloon();
        if (overlaysSupported())
            owner_.SetAlertOverlay(false);
        owner_.FetchLiveData();
    }
}

void TrayNotifier::DesignChanged() {
    if (!WarningFlashing())
        return;
    warningLook_ = owner_.DesignWarningLook();
    warningIconId_ = WarningIconFor(warningLook_.level);
}

TrayImagePtr TrayNotifier::WarningFlashIcon() {
    if (warningLook_.level >= 5 && !warningLook_.iconFile.empty())
        if (TrayImagePtr fromFile = icons_.iconFile(warningLook_.iconFile))
            return fromFile;
    return StockIcon(warningIconId_);
}

std::string TrayNotifier::WarningBalloonText() {
    static const std::string kText =
        "Click the Nimbolt icon below to access the alert for your area.";
    const int64_t now = loop_.clock().wallSeconds();
    if (owner_.FullDisplayActive()) {
        warningBalloonTime_ = now;
        return kText;
    }
    const int64_t since = now - warningBalloonTime_;
    if (since > kWarningBalloonGapSeconds) {
        warningBalloonTime_ = now;
        return kText;
    }
    return since <= kWarningBalloonGraceSeconds ? kText : std::string();
}

void TrayNotifier::OnWarningTick() {
    warningPhase_ = !warningPhase_;
    const TrayImagePtr icon = warningPhase_ ? currentIcon_ : WarningFlashIcon();
    if (warningBalloonDue_) {
        warningBalloonDue_ = false;
        Balloon(icon, "Nimbolt Alert Message!", WarningBalloonText(), "Alert: Click for details",
                10000);
    } else {
        SetIcon(icon, WarningTip());
    }
    if (overlaysSupported())
        owner_.SetAlertOverlay(true);
    owner_.BlinkAlertTab(warningPhase_);
    if (warnings_ && warnings_->WarningSoundDue())
        flashSound_.WarningStep(WarningSound());
}

void TrayNotifier::EndWarningFlash() {
    if (warnings_)
        warnings_->SaveSeenAlerts();
    if (WarningFlashing()) {
        platform::Trace("tray: warning flash ended");
        flashSound_.Silence();
        stopTimer(kTimerWarningFlash);
    }
    ClearBalloon();
    if (overlaysSupported())
        owner_.SetAlertOverlay(false);
}

void TrayNotifier::StopWarningFlash() {
    if (!WarningFlashing())
        return;
    platform::Trace("tray: warning flash ended");
    stopTimer(kTimerWarningFlash);
    ClearBalloon();
    if (overlaysSupported())
        owner_.SetAlertOverlay(false);
}

} // namespace ui::tray
