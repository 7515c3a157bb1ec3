#pragma once

#include "platform/Tray.h"
#include "platform/qt/DesktopNotifications.h"

#include <QImage>
#include <QSystemTrayIcon>

namespace platform::qt {

class QtTray : public Tray {
public:
    QtTray();

    bool available() const override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    void setIcon(const Canvas& image, const Canvas* mask) override;
    void setTip(const std::string& tip) override;
    void showBalloon(const std::string& title, const std::string& text, int timeoutMs) override;
    void setListener(TrayListener* listener) override { listener_ = listener; }

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    // The program hears of a click on a balloon later, from the loop, as of a click on the icon.
    void balloonClicked();
    void showOwnBalloon(const QString& title, const QString& text, int timeoutMs);

    QSystemTrayIcon icon_;
    QImage shownIcon_; // what the icon shows: the same picture again is not sent to the tray
    TrayListener* listener_ = nullptr;
    // Balloons go to the session's notification service when it has one, else to the icon's
    // own balloon.
    DesktopNotifications notifications_;
    bool ownBalloonShown_ = false;
    bool iconActivated_ = false; // since the last click reported on the balloon
};

} // namespace platform::qt
