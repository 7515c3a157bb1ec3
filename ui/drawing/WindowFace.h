#pragma once

#include "data/DesignRecord.h"
#include "data/LiveSamples.h"
#include "data/Observation.h"
#include "data/RequestContext.h"
#include "platform/Canvas.h"
#include "platform/EventLoop.h"
#include "platform/Image.h"
#include "platform/Surface.h"
#include "ui/drawing/ForecastDay.h"
#include "ui/drawing/HotAreas.h"
#include "ui/drawing/Thermometer.h"
#include "ui/drawing/TitleLine.h"
#include "ui/drawing/TotalDownload.h"
#include "ui/drawing/WeatherDataElement.h"
#include "ui/drawing/WindArrow.h"
#include "ui/skin/SkinLoader.h"
#include "ui/skin/SkinPicture.h"

#include <array>
#include <functional>
#include <string>

namespace ui::drawing {

// Everything the main window paints into its back buffer, and the routines that compose it:
// the background, the data area (thermometer, readings, compass, forecast strip) and the title
// line. The main window owns one, points it at its back buffer, pictures, live object and
// design, and presents the regions to its window.
class CWindowFace {
public:
    CWindowFace(platform::EventLoop& loop, platform::TargetId owner,
                platform::ImageDecoder& decoder);

    // Places the forecast days and makes every element's fonts (and the timed elements'
    // message targets). 0 when something could not be made.
    int Create();

    // Hands the background picture to the elements that erase from it. Needed again whenever
    // the holder loads another picture; ReloadBackground does both.
    void SetBackground(skin::CSkinPicture* picture);
    // Loads the design's background (or the local one) into the background holder and hands
    // it to the elements. False without a design or a holder.
    bool ReloadBackground();

    // The skin background, the location link and, with live data flowing, the live mark.
    void DrawBackground();
    // Whether the live mark shows: the station sends live data and they are not stale.
    bool liveMarkShown() const { return observation && observation->liveFlag && !liveStale; }
    // The data area (readings, thermometer, compass) and the forecast strip, each over its own
    // piece of the background; with `toScreen` regions 3 and 5 are then copied to the window.
    void RepaintData(bool toScreen);
    // The readings, thermometer and compass alone (region 3), for new live values.
    void RepaintLiveValues(bool toScreen);
    // Title, share link, download counter and partner name over their piece of the
    // background; the window's title becomes the place; with `toScreen` regions 6 and 7 are
    // then copied to the window.
    void RepaintTextLine(bool toScreen);
    // What the title line shows for the place and ZIP code now.
    std::string TitleText() const;
    // The window's title (taskbar, window list): the place, or the program's name until a
    // place is known.
    std::string WindowTitle() const { return placeText.empty() ? "Nimbolt" : placeText; }
    // The whole face: background, data, logos, title line, then `drawNavigationBars` (when
    // set) and the hot areas' highlights cleared. The caller presents region 0.
    void FullRepaint(const std::function<void(platform::Canvas&)>& drawNavigationBars = {});

    // The window is hidden: the back buffer and the background picture give their memory back
    // and nothing is drawn (the compass stops turning) until Wake, which loads the background
    // again for the full repaint that shows the window. Sleeping again lets go of whatever was
    // drawn meanwhile.
    void Sleep();
    void Wake();
    bool asleep() const { return asleep_; }
    // The back buffer to draw into now: none while asleep.
    platform::Canvas* drawTarget() const { return asleep_ ? nullptr : backBuffer; }

    // Inputs, set by the main window (any may be null; what is missing is not drawn).
    platform::Canvas* backBuffer = nullptr;
    platform::Surface* surface = nullptr; // the window: regions and title go here
    skin::CSkinPicture* background = nullptr;
    const skin::CSkinPicture* brandLogo = nullptr;
    const skin::CSkinPicture* affiliateLogo = nullptr;
    // The live object's observation, screen places and wind samples (all or none).
    const data::Observation* observation = nullptr;
    const data::ScreenPositions* screenPositions = nullptr;
    data::CLiveSamples* samples = nullptr; // the compass marks a finished replay in it
    const data::DesignRecord* design = nullptr;
    // The data shown are not live wind (they stopped coming, carry no reading or no wind): the
    // live mark is left out (RepaintLiveValues shows the change).
    bool liveStale = false;

    // The last non-empty place text of the observation.
    std::string placeText;

    // The window's request values: the ZIP code of the title, the units of the compass and
    // whether the window is shown (the download counter). The main window hands a copy
    // whenever they change.
    void SetRequestContext(const data::RequestContext& context);

    CBoltDrawingWeatherData weatherData;
    CBoltDrawingWindArrow windArrow;
    CBoltDrawingTitle title;
    CBoltDrawingShareBolt shareLink;
    CBoltDrawingTotalDownload downloadCounter;
    CBoltDrawingPartnerName partnerName;
    ThermometerBar thermometer;
    std::array<ForecastDayElement, 3> forecastDays;
    HotAreas hotAreas = MakeHotAreas();

private:
    bool asleep_ = false;
    std::string zipCode_;

    bool backgroundShown() const;
    bool hasLive() const { return observation && screenPositions && samples; }
    // The background picture over one area of the back buffer, with the fixed pieces in it.
    void RestoreBackground(const platform::Rect& area);
    void DrawTextLine();
    void DrawForecastDays();
    void Present(int region);
};

} // namespace ui::drawing
