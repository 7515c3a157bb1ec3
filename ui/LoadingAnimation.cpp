#include "ui/LoadingAnimation.h"

#include "platform/Messages.h"

#include <cmath>

namespace ui {

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

LoadingAnimation::LoadingAnimation(platform::EventLoop& loop, platform::Canvas& backBuffer,
                                   platform::Surface& surface, std::function<void()> redrawUnder)
    : loop_(loop), backBuffer_(backBuffer), surface_(surface), redrawUnder_(std::move(redrawUnder)),
      id_(loop, this) {}

LoadingAnimation::~LoadingAnimation() = default;

void LoadingAnimation::Play() {
    frame_ = 0;
    playing_ = true;
    DrawFrame();
    loop_.setTimer(id_, kTimerLoadingFrame, kFrameMs);
}

void LoadingAnimation::WindowShown() {
    if (playing_ && !loop_.hasTimer(id_, kTimerLoadingFrame))
        loop_.setTimer(id_, kTimerLoadingFrame, kFrameMs);
}

void LoadingAnimation::Stop() {
    if (!playing_)
        return;
    playing_ = false;
    loop_.killTimer(id_, kTimerLoadingFrame);
    RestoreBackground();
    surface_.present(backBuffer_, kRect);
}

intptr_t LoadingAnimation::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg == platform::kMsgTimer && wParam == kTimerLoadingFrame && playing_) {
        if (!surface_.isVisible() || surface_.isMinimised()) {
            loop_.killTimer(id_, kTimerLoadingFrame);
            return 0;
        }
        frame_ = (frame_ + 1) % kFrames;
        DrawFrame();
    }
    return 0;
}

void LoadingAnimation::RestoreBackground() {
    if (redrawUnder_)
        redrawUnder_();
}

void LoadingAnimation::DrawFrame() {
    RestoreBackground();
    const double cx = (kRect.left + kRect.right) / 2.0;
    const double cy = (kRect.top + kRect.bottom) / 2.0;
    for (int spoke = 0; spoke < kFrames; ++spoke) {
        // The spoke of the current frame is brightest; the ones behind it fade out.
        const int age = (frame_ - spoke + kFrames) % kFrames;
        const int level = 255 - age * 17;
        const double angle = 2 * kPi * spoke / kFrames - kPi / 2;
        const int x = static_cast<int>(std::lround(cx + 7 * std::cos(angle)));
        const int y = static_cast<int>(std::lround(cy + 7 * std::sin(angle)));
        const auto shade = static_cast<uint8_t>(level);
        backBuffer_.fillRect({x - 1, y - 1, x + 2, y + 2}, platform::rgb(shade, shade, 255));
    }
    surface_.present(backBuffer_, kRect);
}

} // namespace ui
