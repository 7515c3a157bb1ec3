#include "platform/qt/QtSurface.h"

#include "platform/Trace.h"
#include "platform/qt/QtConvert.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QHideEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QToolTip>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#ifdef NIMBOLT_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace platform::qt {

namespace {

MouseEvent toMouseEvent(const QMouseEvent* e) {
    MouseEvent m;
    m.client = {int(e->position().x()), int(e->position().y())};
    m.screen = {int(e->globalPosition().x()), int(e->globalPosition().y())};
    m.state.left = e->buttons() & Qt::LeftButton;
    m.state.right = e->buttons() & Qt::RightButton;
    m.state.middle = e->buttons() & Qt::MiddleButton;
    m.state.shift = e->modifiers() & Qt::ShiftModifier;
    m.state.control = e->modifiers() & Qt::ControlModifier;
    return m;
}

#ifdef NIMBOLT_HAVE_XCB
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The 32-bit items of a window property (empty when it is absent).
std::vector<uint32_t> readProperty(xcb_connection_t* connection, xcb_window_t window,
                                   xcb_atom_t property, xcb_atom_t type, uint32_t maxItems) {
    std::vector<uint32_t> items;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, maxItems);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->format == 32) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            items.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return items;
}
#endif

// Before a hidden window is shown, its X properties ask the window manager for the normal
// state. Qt writes the iconic start state into the hints, and _NET_WM_STATE_HIDDEN into the
// state list, when the program minimises the window, but it clears neither when the window
// manager changes the state or when the window is hidden: a window minimised and then hidden
// could carry both into its next map, and openbox then kept it iconic although the program had
// shown it (Qt also maps the window once, to leave the minimised state, before it rewrites the
// hints).
void requestNormalState(QWidget& widget) {
#ifdef NIMBOLT_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(widget.winId());

    constexpr uint32_t kStateHint = 1u << 1; // WM_HINTS flags: initial_state is set
    constexpr uint32_t kNormalState = 1;
    constexpr size_t kHintsLength = 9; // flags, input, initial_state, ..., window_group
    std::vector<uint32_t> hints =
        readProperty(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, kHintsLength);
    hints.resize(kHintsLength, 0);
    hints[0] |= kStateHint;
    hints[2] = kNormalState;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, kHintsLength, hints.data());

    const xcb_atom_t netState = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t hidden = internAtom(connection, "_NET_WM_STATE_HIDDEN");
    if (netState != XCB_ATOM_NONE && hidden != XCB_ATOM_NONE) {
        std::vector<uint32_t> states =
            readProperty(connection, window, netState, XCB_ATOM_ATOM, 1024);
        const auto end = std::remove(states.begin(), states.end(), hidden);
        if (end != states.end()) {
            states.erase(end, states.end());
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netState, XCB_ATOM_ATOM,
                                32, static_cast<uint32_t>(states.size()), states.data());
        }
    }
    xcb_flush(connection);
#else
    (void)widget;
#endif
}

// Sends what is queued for the display server now: the caller goes on with work that can wait
// (data, settings), and the window should reach the screen first.
void flushToDisplay() {
#ifdef NIMBOLT_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
#endif
}

// Wayland: the compositor places windows and takes no shape from the program, only pixels.
bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

SurfaceWidget::SurfaceWidget(Size size) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setFixedSize(size.width, size.height);
    shapedByAlpha = onWayland();
    if (shapedByAlpha)
        setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

bool SurfaceWidget::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (tooltipsEnabled) {
            for (const Tooltip& tip : tooltips) {
                if (tip.rect.contains({help->pos().x(), help->pos().y()})) {
                    QToolTip::showText(help->globalPos(), toQString(tip.text), this,
                                       toQRect(tip.rect));
                    return true;
                }
            }
        }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    if (e->type() == QEvent::WindowActivate && listener)
        listener->activated();
    return QWidget::event(e);
}

void SurfaceWidget::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    // Device pixels one to one when the screen's density is the back buffer's; smoothly
    // scaled on a screen of another (a fractional one).
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != scale);
    if (shapedByAlpha) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : e->region())
            painter.fillRect(r, Qt::transparent);
        if (!mask().isEmpty())
            painter.setClipRegion(mask());
    }
    for (const QRect& r : e->region()) {
        if (screen.isNull())
            painter.fillRect(r, Qt::black);
        else
            painter.drawImage(
                r, screen,
                QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale));
    }
    if (!paintedSinceShown) {
        paintedSinceShown = true;
        emit firstPaintShown();
    }
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e) {
    if (!listener)
        return;
    if (e->button() == Qt::LeftButton)
        listener->leftPressed(toMouseEvent(e));
    else if (e->button() == Qt::RightButton)
        listener->rightPressed(toMouseEvent(e));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!listener)
        return;
    if (e->button() == Qt::LeftButton)
        listener->leftReleased(toMouseEvent(e));
    else if (e->button() == Qt::RightButton)
        listener->rightReleased(toMouseEvent(e));
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e) {
    if (listener)
        listener->mouseMoved(toMouseEvent(e));
}

void SurfaceWidget::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (listener)
        listener->mouseLeft();
}

void SurfaceWidget::moveEvent(QMoveEvent*) {
    if (listener)
        listener->moved({x(), y()});
}

void SurfaceWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !listener)
        return;
    const auto old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    if (isMinimized() && !(old & Qt::WindowMinimized))
        listener->minimised();
    else if (!isMinimized() && (old & Qt::WindowMinimized))
        listener->restored({width(), height()});
}

void SurfaceWidget::closeEvent(QCloseEvent* e) {
    e->ignore(); // the window outlives every close request; the program decides what happens
    if (listener)
        listener->closeRequested();
}

void SurfaceWidget::keyPressEvent(QKeyEvent* e) {
    std::optional<SurfaceKey> key;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = SurfaceKey::Enter;
        break;
    case Qt::Key_Escape:
        key = SurfaceKey::Escape;
        break;
    case Qt::Key_F1:
    case Qt::Key_Help:
        key = SurfaceKey::Help;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    if (listener)
        listener->keyPressed(*key);
}

void SurfaceWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    paintedSinceShown = false;
}

void SurfaceWidget::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    paintedSinceShown = false;
}

QtSurface::QtSurface(Size size) : widget_(std::make_unique<SurfaceWidget>(size)) {}

QtSurface::~QtSurface() = default;

void SurfaceWidget::keepScreen(int newScale) {
    if (screen.size() == size() * newScale && scale == newScale)
        return;
    QImage sized(size() * newScale, QImage::Format_RGB32);
    sized.fill(Qt::black);
    if (!screen.isNull()) {
        QPainter painter(&sized);
        painter.scale(double(newScale) / scale, double(newScale) / scale);
        painter.drawImage(0, 0, screen);
    }
    screen = sized;
    scale = newScale;
}

void QtSurface::show() {
    widget_->keepScreen(widget_->scale);
    // A Wayland compositor gives a program no way to take its window out of the minimised
    // state, nor tells it that the window is minimised: a window the program minimised is
    // mapped anew instead.
    if (minimisedOnWayland_ && widget_->isVisible())
        widget_->hide();
    minimisedOnWayland_ = false;
    if (!widget_->isVisible())
        requestNormalState(*widget_);
    widget_->showNormal();
    widget_->raise();
    widget_->activateWindow();
    flushToDisplay();
}

void QtSurface::hide() {
    widget_->hide();
    widget_->screen = QImage(); // nobody sees it: whoever shows the window presents it again
}
void QtSurface::minimise() {
    // A hidden window only takes the minimised state: showMinimized() would map it, and without
    // a window manager (or before one iconifies it) the whole window flashes on the screen.
    if (!widget_->isVisible()) {
        widget_->setWindowState((widget_->windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
        return;
    }
    widget_->showMinimized();
    minimisedOnWayland_ = onWayland();
}
bool QtSurface::isVisible() const {
    return widget_->isVisible();
}
bool QtSurface::isMinimised() const {
    return widget_->isMinimized();
}
void QtSurface::move(Point topLeft) {
    widget_->move(topLeft.x, topLeft.y);
}
Point QtSurface::position() const {
    return {widget_->x(), widget_->y()};
}
bool QtSurface::positionable() const {
    return !onWayland();
}

void QtSurface::startMove() {
    QWindow* window = widget_->windowHandle();
    const bool started = window && window->startSystemMove();
    Trace(started ? "surface: the desktop moves the window"
                  : "surface: the desktop refused a move");
}

Size QtSurface::size() const {
    return {widget_->width(), widget_->height()};
}

void QtSurface::resize(Size size) {
    widget_->setFixedSize(size.width, size.height);
    if (!widget_->screen.isNull())
        widget_->keepScreen(widget_->scale);
}

void QtSurface::setMask(const Region& region) {
    QRegion mask = toQRegion(region);
    // An empty QRegion would mean "no mask"; a pixel outside the window shows nothing instead.
    if (mask.isEmpty())
        mask = QRegion(-1, -1, 1, 1);
    widget_->setMask(mask);
}

void QtSurface::clearMask() {
    widget_->clearMask();
}

namespace {

// The part of `r` (device pixels) where the back buffer differs from what the window shows;
// empty when nothing does. A replay step or a poll changes a few readings inside a large region.
Rect changedPart(const Canvas& backBuffer, const QImage& screen, const Rect& r) {
    const size_t rowBytes = size_t(r.width()) * 4;
    auto shownRow = [&](int y) {
        return reinterpret_cast<const uint32_t*>(screen.constScanLine(y)) + r.left;
    };
    int top = r.top;
    while (top < r.bottom &&
           std::memcmp(backBuffer.row(top) + r.left, shownRow(top), rowBytes) == 0)
        ++top;
    if (top == r.bottom)
        return {};
    int bottom = r.bottom;
    while (std::memcmp(backBuffer.row(bottom - 1) + r.left, shownRow(bottom - 1), rowBytes) == 0)
        --bottom;
    int left = r.right, right = r.left;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* now = backBuffer.row(y) + r.left;
        const uint32_t* shown = shownRow(y);
        const int width = r.width();
        int first = 0;
        while (first < width && now[first] == shown[first])
            ++first;
        if (first == width)
            continue;
        int last = width;
        while (now[last - 1] == shown[last - 1])
            --last;
        left = std::min(left, r.left + first);
        right = std::max(right, r.left + last);
    }
    return {left, top, right, bottom};
}

} // namespace

void QtSurface::present(const Canvas& backBuffer, const Rect& rect) {
    const int scale = backBuffer.scale();
    widget_->keepScreen(scale);
    QImage& screen = widget_->screen;
    const Rect units = rect.intersected(backBuffer.bounds())
                           .intersected({0, 0, widget_->width(), widget_->height()});
    if (units.empty())
        return;
    // Only what changed is copied and painted again: the window's paint goes through the
    // display server's shared image, and a smaller one costs less all the way down.
    const Rect r = changedPart(
        backBuffer, screen,
        {units.left * scale, units.top * scale, units.right * scale, units.bottom * scale});
    if (r.empty())
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(screen.scanLine(y) + r.left * 4, backBuffer.row(y) + r.left,
                    size_t(r.width()) * 4);
    // The units that hold the changed device pixels.
    widget_->update(
        QRect(QPoint(r.left / scale, r.top / scale),
              QPoint((r.right + scale - 1) / scale - 1, (r.bottom + scale - 1) / scale - 1)));
}

void QtSurface::setStandardCursor(StandardCursor cursor) {
    switch (cursor) {
    case StandardCursor::Arrow:
        widget_->setCursor(Qt::ArrowCursor);
        break;
    case StandardCursor::Hand:
        widget_->setCursor(Qt::PointingHandCursor);
        break;
    case StandardCursor::Wait:
        widget_->setCursor(Qt::WaitCursor);
        break;
    }
}

void QtSurface::setCursorImage(const Canvas& image, const Canvas* mask, Point hotSpot) {
    widget_->setCursor(QCursor(QPixmap::fromImage(withMask(image, mask)), hotSpot.x, hotSpot.y));
}

void QtSurface::setTitle(const std::string& title) {
    widget_->setWindowTitle(toQString(title));
}

void QtSurface::setIcon(const Canvas& image, const Canvas* mask) {
    QImage picture = withMask(image, mask);
    if (!shownIcon_.isNull() && picture == shownIcon_)
        return;
    widget_->setWindowIcon(QIcon(QPixmap::fromImage(picture)));
    shownIcon_ = std::move(picture);
}

void QtSurface::setTooltips(const std::vector<Tooltip>& tips) {
    widget_->tooltips = tips;
}
void QtSurface::setTooltipsEnabled(bool enabled) {
    widget_->tooltipsEnabled = enabled;
}
void QtSurface::setListener(SurfaceListener* listener) {
    widget_->listener = listener;
}

} // namespace platform::qt
