#pragma once

#include "data/DesignData.h"
#include "data/LiveSamples.h"
#include "data/Observation.h"
#include "platform/EventLoop.h"
#include "ui/drawing/BoltDrawing.h"
#include "ui/drawing/Fonts.h"

namespace ui::drawing {

// The wind compass element: its place, fonts, colours and its own message target for the
// replay timer. The arrow, its texts and the replay of wind samples are drawn by the compass
// code that fills in SetData and the timer.
class CBoltDrawingWindArrow : public CBoltDrawing, public platform::MessageTarget {
public:
    static constexpr uint32_t kTimerId = 230;
    static constexpr platform::Point kCentre{285, 267};
    static constexpr int kTipRadius = 20;
    static constexpr int kBarbLength = 30;
    static constexpr platform::Point kSpeedAnchor{285, 277};
    static constexpr platform::Point kUnitsAnchor{285, 287};

    CBoltDrawingWindArrow(platform::EventLoop& loop, platform::TargetId owner);
    ~CBoltDrawingWindArrow() override;
    CBoltDrawingWindArrow(const CBoltDrawingWindArrow&) = delete;
    CBoltDrawingWindArrow& operator=(const CBoltDrawingWindArrow&) = delete;

    int CreateFonts();
    int ApplyDesign(const data::CDesignData* design);
    // Called with the observation and the wind samples on every data repaint.
    void SetData(platform::Canvas& canvas, const data::Observation& observation,
                 const data::CLiveSamples& samples);

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    platform::TargetId id() const { return id_; }

    const data::Observation* observation = nullptr;
    const data::CLiveSamples* samples = nullptr;
    const platform::Canvas* background = nullptr;
    int arrowR = 240, arrowG = 0, arrowB = 0;
    COrvexFont speedFont;
    COrvexFont speedTextFont;
    COrvexFont unitsFont;
    COrvexFont extraFont;
    COrvexFont clockFont;
    platform::Color colour = 0;
    platform::Color shadow = 0;
    int depth = 0;

private:
    platform::EventLoop& loop_;
    platform::TargetHandle id_;
};

} // namespace ui::drawing
