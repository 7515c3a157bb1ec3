#pragma once

#include "data/DesignRecord.h"
#include "platform/EventLoop.h"
#include "ui/drawing/BoltDrawing.h"
#include "ui/drawing/Fonts.h"
#include "ui/drawing/TitleLine.h"

#include <cstdint>
#include <string>

namespace ui::drawing {

// The running download counter of the title line: it climbs from the design's start count at
// local midnight to its end count at the next midnight, repainting itself every 5 s while both
// counts are set, and asks the owner to copy its region to the window.
class CBoltDrawingTotalDownload : public CBoltDrawing, public platform::MessageTarget {
public:
    static constexpr uint32_t kTimerId = 233;
    static constexpr int64_t kPeriodMs = 5000;
    static constexpr platform::Point kAnchor{670, 117};
    static constexpr size_t kMaxLineChars = 23;

    CBoltDrawingTotalDownload(platform::EventLoop& loop, platform::TargetId owner);
    ~CBoltDrawingTotalDownload() override;
    CBoltDrawingTotalDownload(const CBoltDrawingTotalDownload&) = delete;
    CBoltDrawingTotalDownload& operator=(const CBoltDrawingTotalDownload&) = delete;

    // Registers the element's own message target (for its timer), then makes the font.
    int CreateFonts();
    int ApplyDesign(const data::DesignRecord* design);
    // Paints and keeps the timer running while both counts are set; stops it otherwise.
    void Draw(platform::Canvas& canvas);
    // Erases the counter from the background and draws the value of now.
    void Paint();

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

    // start + (end − start) × (seconds since local midnight) / 86400.
    static int64_t CounterValue(int start, int end, int64_t wallSeconds);
    // "1500000" -> "1,500,000"; a leading "-" stays in front.
    static std::string GroupThousands(const std::string& digits);
    // The counter line: grouped value, a blank and the suffix, at most 23 characters.
    static std::string CounterLine(int64_t value, const std::string& suffix);

    platform::TargetId id() const { return id_; }
    bool timerRunning() const { return timerId != 0; }

    COrvexFont font;
    TitleStyle style;
    int startCount = 0;
    int endCount = 0;
    std::string suffix;
    uint32_t timerId = 0;
    const platform::Canvas* background = nullptr;
    bool windowShown = false; // the full display is active: the counter counts on screen

private:
    platform::EventLoop& loop_;
    platform::TargetHandle id_;
};

} // namespace ui::drawing
