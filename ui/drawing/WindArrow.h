#pragma once

#include "data/DesignRecord.h"
#include "data/LiveSamples.h"
#include "data/Observation.h"
#include "platform/EventLoop.h"
#include "ui/drawing/BoltDrawing.h"
#include "ui/drawing/Fonts.h"
#include "ui/drawing/WindArrowShape.h"

#include <optional>
#include <string>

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
    int ApplyDesign(const data::DesignRecord* design);
    // Called with the observation and the wind samples on every data repaint: the newest
    // sample at once, or (live station) the replay from the newest sample to the oldest.
    void SetData(platform::Canvas& canvas, const data::Observation& observation,
                 data::CLiveSamples& samples, const data::ScreenPositions* positions = nullptr);
    // Redraws the compass at the current angle: arrow, speed and units, extra text, clock.
    void Repaint();
    // Ends a running replay where it is (the window is hidden); the next SetData starts anew.
    void Stop();

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    platform::TargetId id() const { return id_; }

    const data::Observation* observation = nullptr;
    data::CLiveSamples* samples = nullptr;
    const data::ScreenPositions* positions = nullptr;
    int sampleIndex = 0;
    float temperature = 0;
    int units = 0;      // of the readings: 0 imperial, 1 metric (the window's request values)
    uint32_t timer = 0; // kTimerId while a replay runs
    float angularStep = 0.018f;
    float remaining = 0;
    float currentAngle = kNeverDrawn;
    float targetAngle = 0;
    int steps = 0;
    int stepsDone = 0;
    unsigned timePerSample = 0;
    unsigned periodMs = 0;
    std::string speedText;
    std::string extraText;
    static constexpr float kNeverDrawn = -9999.0f;
    const platform::Canvas* background = nullptr;
    int arrowR = 0, arrowG = 0, arrowB = 0; // the design's (ApplyDesign)
    COrvexFont speedFont;
    COrvexFont speedTextFont;
    COrvexFont unitsFont;
    COrvexFont extraFont;
    COrvexFont clockFont;
    platform::Color colour = 0;
    platform::Color shadow = 0;
    int depth = 0;

private:
    // Everything a repaint draws besides the arrow, and where. A replay step that changes only
    // the arrow and the clock redraws only what lies around them.
    struct Scene {
        platform::Canvas* target = nullptr;
        const platform::Canvas* background = nullptr;
        int arrowR = 0, arrowG = 0, arrowB = 0;
        platform::Color colour = 0, shadow = 0;
        int depth = 0;
        std::string speedText, extraText;
        int units = 0;
        bool cold = false;
        bool clockShown = false;
        platform::Point clockAt;
        std::string clock;
        friend bool operator==(const Scene&, const Scene&) = default;
    };
    // The boxes the scene's pieces can ink (shadows included), in drawing order.
    struct SceneBoxes {
        platform::Rect speed, units, label, extra, clock;
    };

    void ShowSampleAtOnce(int index);
    void StartAnimation(int index);
    void OnReplayTimer();
    // A replay step: the whole compass, or only the area the arrow and the clock changed when
    // nothing else did.
    void RepaintStep();
    Scene CurrentScene() const;
    SceneBoxes BoxesOf(const Scene& scene) const;
    // The area a step must restore and redraw, every piece that reaches into it included whole;
    // none when the step must draw the whole compass.
    std::optional<platform::Rect> StepArea(const Scene& scene,
                                           const std::optional<ArrowHead>& head) const;
    // Draws the scene over the background: within `area` only, or the whole element.
    void DrawScene(const Scene& scene, const std::optional<ArrowHead>& head,
                   const platform::Rect* area);
    // The arrow at the current angle; none while the sample shown has no direction.
    std::optional<ArrowHead> HeadNow() const;
    void DrawArrow(const ArrowHead& head);

    Scene drawn_;
    std::optional<ArrowHead> drawnHead_;
    bool arrowShown_ = false; // the sample shown has a direction
    bool drawnValid_ = false;
    platform::EventLoop& loop_;
    platform::TargetHandle id_;
};

} // namespace ui::drawing
