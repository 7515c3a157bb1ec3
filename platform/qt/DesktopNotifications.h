#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform::qt {

// The session's notification service (org.freedesktop.Notifications on the session bus), which
// shows a tray balloon as a desktop notification: one at a time, each replacing the one before,
// with a default action that stands for a click on the balloon.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        // The user invoked the shown notification's default action.
        std::function<void()> clicked;
        // The service refused a notification; the caller shows it another way.
        std::function<void(const QString& title, const QString& text, int timeoutMs)> refused;
    };
    explicit DesktopNotifications(Handlers handlers);

    // Whether the session has the service, running or started by the bus on demand.
    bool available() const;
    void show(const QString& title, const QString& text, int timeoutMs);
    // Closes the notification that is up (or that is on its way).
    void close();

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    void closeNow();

    Handlers handlers_;
    bool connected_ = false; // the signals reach us
    uint shown_ = 0;         // the service's id of the notification up; 0 for none
    int pending_ = 0;        // Notify calls whose answer has not come yet
    bool closeWhenShown_ = false;
    std::optional<bool> bodyMarkup_; // asked once: whether the service reads markup
};

} // namespace platform::qt
