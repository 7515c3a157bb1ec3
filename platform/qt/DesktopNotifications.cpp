#include "platform/qt/DesktopNotifications.h"

#include "platform/Trace.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QGuiApplication>
#include <QVariantMap>

#include <string>

namespace platform::qt {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
constexpr int kCallTimeoutMs = 3000;

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

std::string number(uint id) {
    return std::to_string(id);
}

} // namespace

DesktopNotifications::DesktopNotifications(Handlers handlers) : handlers_(std::move(handlers)) {}

bool DesktopNotifications::available() const {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon->isServiceRegistered(kService).value())
        return true;
    const QDBusReply<QStringList> startable = daemon->activatableServiceNames();
    return startable.isValid() && startable.value().contains(kService);
}

void DesktopNotifications::show(const QString& title, const QString& text, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!connected_) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
        connected_ = true;
    }
    // The service reads the body as markup when it can; the program's texts are plain.
    if (!bodyMarkup_) {
        const QDBusReply<QStringList> caps =
            bus.call(call(QStringLiteral("GetCapabilities")), QDBus::Block, kCallTimeoutMs);
        bodyMarkup_ = caps.isValid() && caps.value().contains(QStringLiteral("body-markup"));
    }
    QVariantMap hints;
    const QString entry = QGuiApplication::desktopFileName();
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);

    QDBusMessage notify = call(QStringLiteral("Notify"));
    notify << QStringLiteral("Nimbolt") << shown_ << QString() << title
           << (*bodyMarkup_ ? text.toHtmlEscaped() : text)
           << QStringList{kDefaultAction, QStringLiteral("Open")} << hints << timeoutMs;
    closeWhenShown_ = false;
    ++pending_;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, title, text, timeoutMs] {
                watcher->deleteLater();
                --pending_;
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isError()) {
                    Trace("tray: notification refused: " + reply.error().message().toStdString());
                    if (handlers_.refused && !closeWhenShown_)
                        handlers_.refused(title, text, timeoutMs);
                    return;
                }
                const uint id = reply.value();
                // A notification that went out before the last one's id came back is one too
                // many: only the newest stays.
                if (shown_ != 0 && shown_ != id)
                    closeNow();
                shown_ = id;
                Trace("tray: notification " + number(id) + " shown");
                if (closeWhenShown_ && pending_ == 0)
                    closeNow();
            });
}

void DesktopNotifications::close() {
    if (pending_ > 0)
        closeWhenShown_ = true;
    closeNow();
}

void DesktopNotifications::closeNow() {
    if (shown_ == 0)
        return;
    QDBusMessage closing = call(QStringLiteral("CloseNotification"));
    closing << shown_;
    QDBusConnection::sessionBus().asyncCall(closing, kCallTimeoutMs);
    Trace("tray: notification " + number(shown_) + " closed");
    shown_ = 0;
}

void DesktopNotifications::actionInvoked(uint id, const QString& action) {
    if (id == 0 || id != shown_ || action != kDefaultAction)
        return;
    Trace("tray: notification " + number(id) + " clicked");
    if (handlers_.clicked)
        handlers_.clicked();
}

void DesktopNotifications::notificationClosed(uint id, uint) {
    if (id != 0 && id == shown_)
        shown_ = 0; // gone by itself, or the user dismissed it: nothing left to close
}

} // namespace platform::qt
