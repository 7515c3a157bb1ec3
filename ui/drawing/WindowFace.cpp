#include "ui/drawing/WindowFace.h"

#include "ui/drawing/ScreenRegions.h"

#include <iterator>
#include <tuple>

namespace ui::drawing {

namespace {
// Pieces of the background copied over the face.
constexpr platform::Point kLocationLinkSource{332, 474};
constexpr platform::Rect kLocationLink{448, 106, 448 + 89, 106 + 13};
constexpr platform::Point kLiveMarkSource{152, 474};
constexpr platform::Rect kLiveMark{169, 131, 169 + 160, 131 + 16};
} // namespace

CWindowFace::CWindowFace(platform::EventLoop& loop, platform::TargetId owner,
                         platform::ImageDecoder& decoder)
    : windArrow(loop, owner),
      downloadCounter(loop, owner), forecastDays{ForecastDayElement(decoder),
                                                 ForecastDayElement(decoder),
                                                 ForecastDayElement(decoder)} {
    weatherData.owner = owner;
    title.owner = owner;
    shareLink.owner = owner;
    partnerName.owner = owner;
}

int CWindowFace::Create() {
    int ok = 1;
    static_assert(std::size(ForecastDayElement::kTops) ==
                  std::tuple_size_v<decltype(forecastDays)>);
    for (size_t i = 0; i < std::size(ForecastDayElement::kTops); ++i) {
        const int top = ForecastDayElement::kTops[i];
        ok &= forecastDays[i].Create({ForecastDayElement::kLeft, top, ForecastDayElement::kRight,
                                      top + ForecastDayElement::kHeight});
    }
    ok &= weatherData.CreateFonts();
    ok &= windArrow.CreateFonts();
    ok &= title.CreateFonts();
    ok &= shareLink.CreateFonts();
    ok &= downloadCounter.CreateFonts();
    ok &= partnerName.CreateFonts();
    return ok;
}

bool CWindowFace::ReloadBackground() {
    if (asleep_)
        return background && design; // loaded when the window wakes
    if (!background || !skin::ReloadBackground(*background, design))
        return false;
    SetBackground(background);
    return true;
}

void CWindowFace::Sleep() {
    asleep_ = true;
    windArrow.Stop();
    if (background) {
        background->Release();
        SetBackground(background);
    }
    if (backBuffer)
        backBuffer->releasePixels();
}

void CWindowFace::Wake() {
    if (!asleep_)
        return;
    asleep_ = false;
    ReloadBackground();
}

void CWindowFace::SetBackground(skin::CSkinPicture* picture) {
    background = picture;
    const platform::Canvas* source = picture ? picture->picture() : nullptr;
    windArrow.background = source;
    downloadCounter.background = source;
    thermometer.background = source;
}

bool CWindowFace::backgroundShown() const {
    return background && background->shown && background->picture();
}

void CWindowFace::DrawBackground() {
    if (asleep_ || !backBuffer || !background)
        return;
    if (backgroundShown()) {
        const platform::Canvas& picture = *background->picture();
        backBuffer->copyFrom(picture, {0, 0}, picture.bounds());
    }
    background->DrawPart(*backBuffer, kLocationLinkSource, kLocationLink);
    if (liveMarkShown())
        background->DrawPart(*backBuffer, kLiveMarkSource, kLiveMark);
}

void CWindowFace::DrawForecastDays() {
    if (!backBuffer || !design)
        return;
    for (const ForecastDayElement& day : forecastDays)
        day.Draw(*design, *backBuffer);
}

void CWindowFace::Present(int region) {
    if (surface && backBuffer)
        CopyScreenRegion(*surface, *backBuffer, uintptr_t(region));
}

void CWindowFace::RestoreBackground(const platform::Rect& area) {
    if (!backBuffer || !backgroundShown())
        return;
    backBuffer->copyFrom(*background->picture(), {area.left, area.top}, area);
    if (!area.intersected(kLocationLink).empty())
        background->DrawPart(*backBuffer, kLocationLinkSource, kLocationLink);
    if (liveMarkShown() && !area.intersected(kLiveMark).empty())
        background->DrawPart(*backBuffer, kLiveMarkSource, kLiveMark);
}

void CWindowFace::RepaintLiveValues(bool toScreen) {
    if (!hasLive() || !backBuffer)
        return;
    if (!observation->zipCityState.empty())
        placeText = observation->zipCityState;
    if (asleep_ || !backgroundShown())
        return;
    // Only the area that is drawn again: the rest of the back buffer keeps what was composed.
    RestoreBackground(kScreenRegions[kRegionWeatherData]);
    thermometer.ApplyDesign(design);
    thermometer.Draw(*backBuffer, observation->temperature.value());
    if (weatherData.ApplyDesign(design))
        weatherData.Draw(*backBuffer, *observation, *screenPositions);
    windArrow.ApplyDesign(design);
    windArrow.SetData(*backBuffer, *observation, *samples, screenPositions);
    if (toScreen)
        Present(kRegionWeatherData);
}

void CWindowFace::RepaintData(bool toScreen) {
    RepaintLiveValues(toScreen);
    if (asleep_ || !hasLive() || !backBuffer || !backgroundShown())
        return;
    RestoreBackground(kScreenRegions[kRegionForecastDays]);
    DrawForecastDays();
    if (toScreen)
        Present(kRegionForecastDays);
}

std::string CWindowFace::TitleText() const {
    return CBoltDrawingTitle::BuildText(placeText, zipCode_);
}

void CWindowFace::SetRequestContext(const data::RequestContext& context) {
    zipCode_ = context.zipCode;
    windArrow.units = context.units;
    downloadCounter.windowShown = context.fullDisplayActive;
}

void CWindowFace::RepaintTextLine(bool toScreen) {
    if (asleep_) {
        if (surface)
            surface->setTitle(WindowTitle()); // the window's title follows the place all the same
        return;
    }
    if (!backBuffer)
        return;
    RestoreBackground(kScreenRegions[kRegionTitleLine]);
    RestoreBackground(kScreenRegions[kRegionPartnerName]);
    DrawTextLine();
    if (toScreen) {
        Present(kRegionTitleLine);
        Present(kRegionPartnerName);
    }
}

void CWindowFace::DrawTextLine() {
    title.text = TitleText();
    title.ApplyDesign(design);
    title.Draw(*backBuffer);
    shareLink.ApplyDesign(design);
    shareLink.Draw(*backBuffer);
    downloadCounter.ApplyDesign(design);
    downloadCounter.Draw(*backBuffer);
    partnerName.ApplyDesign(design);
    partnerName.Draw(*backBuffer);
    if (surface)
        surface->setTitle(WindowTitle());
}

void CWindowFace::FullRepaint(const std::function<void(platform::Canvas&)>& drawNavigationBars) {
    if (asleep_) {
        if (surface)
            surface->setTitle(WindowTitle());
        return;
    }
    if (!backBuffer)
        return;
    DrawBackground();
    RepaintData(false);
    // The data repaint drew the strip over a fresh background already; drawing it again would
    // thicken the edges of its text.
    if (!(hasLive() && backgroundShown()))
        DrawForecastDays();
    if (brandLogo)
        brandLogo->Draw(*backBuffer);
    if (affiliateLogo)
        affiliateLogo->Draw(*backBuffer);
    DrawTextLine(); // over the fresh background and the logos
    if (drawNavigationBars)
        drawNavigationBars(*backBuffer);
    ResetHotAreaHighlights(hotAreas);
}

} // namespace ui::drawing
