#include "platform/qt/QtScreen.h"

#include "platform/qt/QtConvert.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace platform::qt {

Size QtScreen::size() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? Size{s->geometry().width(), s->geometry().height()} : Size{};
}

Rect QtScreen::workArea() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? fromQRect(s->availableGeometry()) : Rect{};
}

int QtScreen::dpi() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(s->logicalDotsPerInchY() + 0.5) : 96;
}

int QtScreen::pixelScale() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? std::clamp(int(std::ceil(s->devicePixelRatio() - 0.01)), 1, 4) : 1;
}

bool QtScreen::visibleToUser() const {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

} // namespace platform::qt
