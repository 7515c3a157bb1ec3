#pragma once

#include "data/DesignData.h"
#include "platform/Desktop.h"
#include "platform/EventLoop.h"
#include "settings/Profile.h"
#include "ui/DialogLauncher.h"
#include "ui/FeaturePart.h"
#include "ui/WindowOptions.h"
#include "update/Upgrader.h"

#include <array>
#include <memory>
#include <string>

namespace ui {

// What upgrades ask of the main window.
class UpgradeHost {
public:
    virtual bool exiting() const = 0;
    virtual bool modalDialogOpen() const = 0;
    virtual void setModalDialogOpen(bool open) = 0;
    virtual bool substituteKeywords(std::string& address) = 0;
    // The tray icon, while there is one.
    virtual platform::Tray* trayIcon() = 0;
    // The window's title says how a download goes; restoreTitle names the place again.
    virtual void setTitle(const std::string& title) = 0;
    virtual void restoreTitle() = 0;

protected:
    ~UpgradeHost() = default;
};

// Newer versions: the offer in manual mode, the upgrader in automatic mode or once the user
// took the offer.
class UpgradePart : public FeaturePart {
public:
    UpgradePart(platform::EventLoop& loop, platform::TargetId window, settings::Profile& profile,
                platform::Desktop& desktop, DialogLauncher* dialogs, const WindowOptions& options,
                const data::CDesignData& design, UpgradeHost& host)
        : loop_(loop), id_(window), profile_(profile), desktop_(desktop), dialogs_(dialogs),
          options_(options), designData(&design), host_(host) {}

    static constexpr std::array<uint32_t, 2> kMessages{update::kMsgForcedUpgrade,
                                                       update::kMsgGiveUp};
    std::span<const uint32_t> messages() const override { return kMessages; }
    intptr_t onMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // After each design: a newer version is offered or, in automatic mode, installed.
    void CheckDesignVersion();
    // Deferred action 4.
    void ShowUpgradeOffer();
    // Whether the upgrader's downloads still run (the exit waits for them).
    bool DownloadsRunning() const;

private:
    void StartAutomaticUpgrade(bool userAccepted = false);
    void OpenDownloadPage(); // a taken offer in a build that installs no update
    // How an upgrade the user asked for goes: a tray balloon (and the window's title).
    void TellUpgrade(const std::string& text);
    void ShowUpgradeProgress(int done, int total);
    void OnUpgradeGaveUp(); // message 32927: the upgrader goes
    bool TrayShown();
    bool exiting() const { return host_.exiting(); }

    platform::EventLoop& loop_;
    platform::TargetId id_;
    settings::Profile& profile_;
    platform::Desktop& desktop_;
    DialogLauncher* dialogs_;
    const WindowOptions& options_;
    const data::CDesignData* designData;
    UpgradeHost& host_;
    std::unique_ptr<update::CUpgrader> upgrader; // while an upgrade runs
};

} // namespace ui
