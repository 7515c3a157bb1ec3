#include "platform/qt/QtTray.h"

#include "platform/Trace.h"
#include "platform/qt/QtConvert.h"

#include <QPixmap>

#include <string>

namespace platform::qt {

QtTray::QtTray()
    : notifications_({[this] { balloonClicked(); },
                      [this](const QString& title, const QString& text, int timeoutMs) {
                          showOwnBalloon(title, text, timeoutMs);
                      }}) {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](auto reason) {
        iconActivated_ = true;
        // Later, from the loop: the program's answer may open a menu or a dialog, whose loop
        // must not run inside the icon's own mouse handler (an exit from that loop removes the
        // icon under it, and Qt crashes once the handler goes on).
        QMetaObject::invokeMethod(
            &icon_, [this, reason] { activated(reason); }, Qt::QueuedConnection);
    });
    QObject::connect(&icon_, &QSystemTrayIcon::messageClicked, [this] {
        Trace("tray: balloon clicked");
        ownBalloonShown_ = false;
        // A click on the icon while its balloon shows is reported as a click on the balloon
        // as well, just before the icon's own; the icon's click answers the notice, so the
        // balloon's is dropped then and one click is answered once.
        iconActivated_ = false;
        QMetaObject::invokeMethod(
            &icon_,
            [this] {
                if (iconActivated_)
                    Trace("tray: the balloon went with a click on the icon");
                else
                    balloonClicked();
            },
            Qt::QueuedConnection);
    });
}

void QtTray::balloonClicked() {
    QMetaObject::invokeMethod(
        &icon_,
        [this] {
            if (listener_)
                listener_->balloonClicked();
        },
        Qt::QueuedConnection);
}

void QtTray::activated(QSystemTrayIcon::ActivationReason reason) {
    if (!listener_)
        return;
    Trace("tray: activated " + std::to_string(static_cast<int>(reason)));
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::MiddleClick:
        listener_->trayClicked(TrayClick::Single);
        break;
    case QSystemTrayIcon::DoubleClick:
        listener_->trayClicked(TrayClick::Double);
        break;
    case QSystemTrayIcon::Context:
        listener_->trayClicked(TrayClick::Context);
        break;
    default:
        break;
    }
}

bool QtTray::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}
void QtTray::show() {
    icon_.show();
}
void QtTray::hide() {
    icon_.hide();
}
bool QtTray::isShown() const {
    return icon_.isVisible();
}

// Each poll sets the icon and the tip again, most often unchanged: a new icon makes the tray
// host redraw it, so only a different picture or text goes out.
void QtTray::setIcon(const Canvas& image, const Canvas* mask) {
    QImage picture = withMask(image, mask);
    if (!shownIcon_.isNull() && picture == shownIcon_)
        return;
    icon_.setIcon(QIcon(QPixmap::fromImage(picture)));
    shownIcon_ = std::move(picture);
}

void QtTray::setTip(const std::string& tip) {
    const QString text = toQString(tip);
    if (text != icon_.toolTip())
        icon_.setToolTip(text);
}

void QtTray::showBalloon(const std::string& title, const std::string& text, int timeoutMs) {
    if (text.empty()) {
        Trace("tray: balloon hidden");
        notifications_.close();
        // Qt takes a message with neither title nor text as "hide" (any title would show a
        // balloon of its own); only a balloon of the icon's own is hidden that way.
        if (ownBalloonShown_)
            icon_.showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
        ownBalloonShown_ = false;
        return;
    }
    Trace("tray: balloon " + title + " | " + text); // what the user was shown, for the record
    if (notifications_.available())
        notifications_.show(toQString(title), toQString(text), timeoutMs);
    else
        showOwnBalloon(toQString(title), toQString(text), timeoutMs);
}

void QtTray::showOwnBalloon(const QString& title, const QString& text, int timeoutMs) {
    icon_.showMessage(title, text, QSystemTrayIcon::Warning, timeoutMs);
    ownBalloonShown_ = true;
}

} // namespace platform::qt
