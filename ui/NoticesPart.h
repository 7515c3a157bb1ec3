#pragma once

#include "data/ForecastData.h"
#include "data/WarningData.h"
#include "data/WeatherDataLogger.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "platform/Sound.h"
#include "platform/Tray.h"
#include "settings/Profile.h"
#include "ui/FeaturePart.h"
#include "ui/MainWindowIds.h"
#include "ui/NoticeSources.h"
#include "ui/tray/IconLibrary.h"
#include "ui/tray/TrayNotifier.h"
#include "ui/tray/TrayOwner.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace ui {

// The tray icon and what it tells: the flashes for warnings, custom alerts and new forecasts,
// their balloons and sounds. Takes the tray's callback, the warnings' changes and the end of
// the preferences (which may change the custom alerts and their sounds).
class NoticesPart : public FeaturePart {
public:
    // What the main window lends.
    struct Host {
        platform::EventLoop& loop;
        settings::Profile& profile;
        platform::Desktop& desktop;
        tray::TrayOwner& owner;
        data::CWeatherDataLogger& live;
        data::CWarningData& warnings;
        data::CForecastData& forecast;
        std::function<void(const std::string&)> selectTab = {};
        std::function<void()> openCustomAlertPage = {};
    };

    explicit NoticesPart(Host host);
    ~NoticesPart() override;

    static constexpr std::array<uint32_t, 4> kMessages{
        kMsgTrayCallback, data::kMsgWarningsArrived, kMsgWarningsChangedAlt, kMsgPreferencesClosed};
    std::span<const uint32_t> messages() const override { return kMessages; }
    intptr_t onMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // The tray icon with this tip, once (nothing when the desktop has no tray).
    void CreateTrayIcon(tray::IconLibrary& icons, platform::Color trayColor,
                        const std::string& tip);
    tray::TrayNotifier* notifier() const { return trayNotifier.get(); }
    platform::Tray* trayIcon() const { return tray.get(); }

    // When the full display is shown: a flashing warning, a custom alert or a new forecast is
    // shown instead of a prompt. True when one was.
    bool ShowPendingNotice();

private:
    Host host_;
    bool trayAdded_ = false;
    std::unique_ptr<platform::Tray> tray;
    std::unique_ptr<platform::Sound> sound;
    WarningNotices warningNotices;
    AlertNotices alertNotices;
    ForecastNotices forecastNotices;
    std::unique_ptr<tray::TrayNotifier> trayNotifier; // goes before the tray and the notices
};

} // namespace ui
