#pragma once

#include "platform/Canvas.h"
#include "platform/EventLoop.h"
#include "platform/Surface.h"

#include <functional>

namespace ui {

constexpr uint32_t kTimerLoadingFrame = 1;

// The small spinner the window shows while a page loads: twelve spokes turning at the right end
// of the title strip. It paints into the back buffer over what the face drew there and presents
// only its own rectangle; stopping it has the face draw that part again (the share link's text
// ends under it).
class LoadingAnimation final : private platform::MessageTarget {
public:
    static constexpr platform::Rect kRect{744, 102, 764, 122};
    static constexpr int kFrames = 12;
    static constexpr int64_t kFrameMs = 80;

    // `redrawUnder` draws the face under the spinner's rectangle again into the back buffer.
    LoadingAnimation(platform::EventLoop& loop, platform::Canvas& backBuffer,
                     platform::Surface& surface, std::function<void()> redrawUnder);
    ~LoadingAnimation() override;
    LoadingAnimation(const LoadingAnimation&) = delete;
    LoadingAnimation& operator=(const LoadingAnimation&) = delete;

    void Play(); // from the first frame, repeating
    void Stop(); // hidden, the face under it drawn again
    // Frames stop while the window is hidden or minimised; showing it again resumes a playing
    // spinner.
    void WindowShown();
    bool playing() const { return playing_; }
    int frame() const { return frame_; }

private:
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void DrawFrame();
    void RestoreBackground();

    platform::EventLoop& loop_;
    platform::Canvas& backBuffer_;
    platform::Surface& surface_;
    std::function<void()> redrawUnder_;
    platform::TargetHandle id_;
    bool playing_ = false;
    int frame_ = 0;
};

} // namespace ui
