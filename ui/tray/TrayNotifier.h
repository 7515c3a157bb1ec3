#pragma once

#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/Sound.h"
#include "platform/Tray.h"
#include "settings/KeyTable.h"
#include "settings/Profile.h"
#include "ui/tray/FlashSound.h"
#include "ui/tray/IconLibrary.h"
#include "ui/tray/TrayOwner.h"
#include "ui/tray/TraySources.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ui::tray {

// Timers, on the notifier's own message target.
constexpr uint32_t kTimerWarningFlash = 201;
constexpr uint32_t kTimerCustomAlertFlash = 218;
constexpr uint32_t kTimerForecastFlash = 232;
constexpr uint32_t kTimerTrayRefresh = 217;
constexpr int64_t kFlashTickMs = 600;
constexpr int64_t kForecastTickMs = 1000;
constexpr int64_t kForecastNotifyMs = 16000;
constexpr int64_t kFirstRefreshMs = 300000;
constexpr int64_t kRefreshMs = 3600000;

// lParam values of the tray callback message 32868.
constexpr intptr_t kTrayLeftUp = 514;
constexpr intptr_t kTrayLeftDouble = 515;
constexpr intptr_t kTrayRightDown = 516;
constexpr intptr_t kTrayContextMenu = 32869;

// The notification-area icon: the temperature, its tip, and the flashing icons, balloons and
// sounds of warnings, custom alerts and forecast updates. The main window owns it and the tray;
// it listens to the tray's clicks and runs its timers (201, 218, 232, 217) on a message target
// of its own, so the main window forwards nothing.
class TrayNotifier final : private platform::MessageTarget, private platform::TrayListener {
public:
    TrayNotifier(platform::EventLoop& loop, settings::Profile& profile, platform::Desktop& desktop,
                 platform::Tray& tray, TrayOwner& owner, platform::Sound& sound,
                 IconLibrary& icons);
    ~TrayNotifier() override;
    TrayNotifier(const TrayNotifier&) = delete;
    TrayNotifier& operator=(const TrayNotifier&) = delete;

    // The objects that report news; any may be absent (nothing to report).
    void SetSources(WarningSource* warnings, AlertSource* alerts, ForecastSource* forecast);
    // "Setup"/"TrayColor" as the main window loaded it, and whether the screen uses large fonts.
    void SetTrayColor(platform::Color colour) { trayColor_ = colour; }
    void SetLargeFonts(bool large) { largeFonts_ = large; }

    // The icon appears with icon 297 and `tip`; RemoveIcon at exit.
    void AddIcon(const std::string& tip);
    void RemoveIcon();
    // `UpdateTemperatureIcon`: the icon of the observation's temperature (icon 128 when there is
    // none, or when it cannot be built) becomes the current icon and the window icon; `tip` the
    // current tip.
    void UpdateTemperatureIcon(std::optional<double> temperature, const std::string& tip);
    // The whole degrees the temperature icon shows; nothing while it shows none.
    std::optional<int> shownTemperature() const { return shownTemperature_; }
    // Icon 297 with the current tip followed by `suffix`, the current icon staying as it is
    // (connection switched off, failed checks).
    void ShowDisabled(const std::string& suffix);
    // A new tip for the current icon, saying the data on show are not live: it stays when a
    // balloon or a flash ends, in place of the live tip, until the next temperature icon.
    void SetTip(const std::string& tip);
    // Timer 217: first after 300 s, then hourly the icon is removed and added again.
    void StartRefreshTimer();

    // Tray callback 32868 with its lParam; clicks on the tray arrive here by themselves.
    void OnTrayCallback(intptr_t mouseMessage);

    // Messages 32885/32886.
    void WarningsChanged();
    // The design arrived with its files: a running warning flash takes the design's warning
    // look now (at start the warnings may come before the design and its picture).
    void DesignChanged();
    // After every live-data update.
    void CustomAlertCheck();
    // Message 32881.
    void ForecastChanged();

    void EndWarningFlash();
    void EndForecastNotification();
    void ClearBalloon();
    void ShowMinimiseTip();
    // Disable: the warning flash ends with its clean-up; the custom-alert flash stops.
    void StopWarningFlash();
    void StopCustomAlertFlash();
    // Message 32902 (preferences closed): the flash-sound accounting restarts.
    void RestartSoundAccounting() { flashSound_.Restart(); }

    // What the full display shows instead of a prompt.
    bool WarningFlashing() const { return running(kTimerWarningFlash); }
    bool CustomAlertFlashing() const { return running(kTimerCustomAlertFlash); }
    bool ForecastNotificationPending() const { return running(kTimerForecastFlash); }

    const TrayImagePtr& currentIcon() const { return currentIcon_; }
    const std::string& currentTip() const { return tip_; }
    const FlashSound& flashSound() const { return flashSound_; }
    platform::TargetId targetId() const { return id_; }

private:
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void trayClicked(platform::TrayClick click) override;
    void balloonClicked() override;

    // `TrayIconSet` with NIM_MODIFY and `TrayBalloon`.
    void SetIcon(const TrayImagePtr& icon, const std::string& tip);
    void Balloon(const TrayImagePtr& icon, const std::string& title, const std::string& text,
                 const std::string& tip, int timeoutMs);
    TrayImagePtr StockIcon(int id);
    std::string WarningTip() const;
    bool running(uint32_t timer) const { return loop_.hasTimer(id_, timer); }
    void startTimer(uint32_t timer, int64_t periodMs) { loop_.setTimer(id_, timer, periodMs); }
    void stopTimer(uint32_t timer) { loop_.killTimer(id_, timer); }
    bool overlaysSupported() const;

    void OnWarningTick();
    std::string WarningBalloonText();
    TrayImagePtr WarningFlashIcon();
    void OnCustomAlertTick();
    void OnForecastTick();
    void OnRefresh();
    SoundChoice WarningSound();
    SoundChoice CustomAlertSound();
    // The sound settings of one section: whether it sounds, the built-in sound or the file.
    SoundChoice ReadSoundChoice(const settings::IntKey& enabled, const settings::IntKey& builtIn,
                                const settings::TextKey& file, int resourceId);

    platform::EventLoop& loop_;
    settings::Profile& profile_;
    platform::Desktop& desktop_;
    platform::Tray& tray_;
    TrayOwner& owner_;
    IconLibrary& icons_;
    platform::Sound& sound_;
    FlashSound flashSound_;
    platform::TargetHandle id_;

    WarningSource* warnings_ = nullptr;
    AlertSource* alerts_ = nullptr;
    ForecastSource* forecast_ = nullptr;

    platform::Color trayColor_ = 0xFFFFFF;
    bool largeFonts_ = false;
    TrayImagePtr currentIcon_;
    std::optional<int> shownTemperature_;
    // The last temperature icon built, and what it was built from: the icon is drawn again
    // only when one of them changed (most readings keep the shown whole degree).
    struct BuiltTemperatureIcon {
        int whole = 0;
        platform::Color colour = 0;
        bool largeFonts = false;
        TrayImagePtr icon;
    } lastBuilt_;
    std::string tip_ = "Live Nimbolt";
    bool tipSaysNotLive_ = false; // tip_ came by SetTip
    bool refreshed_ = false;      // timer 217 moved to its hourly period

    WarningLook warningLook_;
    int warningIconId_ = 297;
    bool warningBalloonDue_ = false;
    int64_t warningBalloonTime_ = 0; // seconds since 1970
    bool warningPhase_ = false;

    bool customBalloonDue_ = false;
    bool customPhase_ = false;

    bool forecastBalloonDue_ = false;
    bool forecastPhase_ = false;
    int64_t forecastNotifyStartMs_ = 0; // monotonic
};

} // namespace ui::tray
