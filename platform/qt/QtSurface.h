#pragma once

#include "platform/Surface.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace platform::qt {

// The widget behind the main window surface: paints the presented pixels and relays input.
class SurfaceWidget : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceWidget(Size size);

    SurfaceListener* listener = nullptr;
    std::vector<Tooltip> tooltips;
    bool tooltipsEnabled = true;
    // What was presented, in window coordinates; none until something is presented or the
    // window is shown, and none again once it is hidden.
    QImage screen;                  // device pixels: scale × the widget's size
    int scale = 1;                  // of the back buffer presented last
    bool paintedSinceShown = false; // the window's face has reached the screen
    // The display server shapes the window by its see-through pixels, not by its mask
    // (Wayland): the widget paints nothing outside the mask.
    bool shapedByAlpha = false;

    // Makes `screen` the widget's size at `scale` device pixels per unit, keeping what it shows
    // (black where it showed nothing).
    void keepScreen(int newScale);

signals:
    // The first paint after the window was shown has been done.
    void firstPaintShown();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

class QtSurface : public Surface {
public:
    explicit QtSurface(Size size);
    ~QtSurface() override;

    void show() override;
    void hide() override;
    void minimise() override;
    bool isVisible() const override;
    bool isMinimised() const override;
    void move(Point topLeft) override;
    Point position() const override;
    bool positionable() const override;
    void startMove() override;
    Size size() const override;
    void resize(Size size) override;
    void setMask(const Region& region) override;
    void clearMask() override;
    void present(const Canvas& backBuffer, const Rect& rect) override;
    void setStandardCursor(StandardCursor cursor) override;
    void setCursorImage(const Canvas& image, const Canvas* mask, Point hotSpot) override;
    void setTitle(const std::string& title) override;
    void setIcon(const Canvas& image, const Canvas* mask) override;
    void setTooltips(const std::vector<Tooltip>& tips) override;
    void setTooltipsEnabled(bool enabled) override;
    void setListener(SurfaceListener* listener) override;

    SurfaceWidget* widget() const { return widget_.get(); }

private:
    std::unique_ptr<SurfaceWidget> widget_;
    QImage shownIcon_; // the window's icon: the same picture again is not sent to the server
    bool minimisedOnWayland_ = false;
};

} // namespace platform::qt
