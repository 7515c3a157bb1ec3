#pragma once

#include "platform/Tray.h"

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

    QSystemTrayIcon icon_;
    QImage shownIcon_; // what the icon shows: the same picture again is not sent to the tray
    TrayListener* listener_ = nullptr;
};

} // namespace platform::qt
