// Fixed places in the 940 x 715 window that the program draws into or copies from; the skin is
// laid out around them.
#pragma once

#include <QPoint>
#include <QRect>

namespace gen::layout {

inline constexpr int kWidth = 940;
inline constexpr int kHeight = 715;

// The window's visible shape (outside it the mask is white).
inline const QRect kBody(14, 14, 780, 560);
inline constexpr int kBodyRadius = 22;

inline QRect Span(int l, int t, int r, int b) {
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

inline const QRect kLogo = Span(27, 25, 144, 113);
inline const QRect kButtons[3] = {Span(729, 38, 746, 53), Span(748, 39, 763, 53),
                                  Span(764, 39, 780, 53)}; // options, minimise, close
inline const QRect kBrand = Span(675, 59, 766, 93);
inline const QRect kTopBar = Span(152, 69, 558, 85);
inline const QRect kLeftBar = Span(36, 125, 151, 345);
inline const QRect kAffiliate = Span(41, 353, 142, 448);
inline const QRect kTitleLine = Span(150, 101, 767, 124);
inline const QRect kCentre = Span(154, 125, 767, 447);
inline const QRect kBottom = Span(50, 465, 777, 554);
inline const QRect kWeatherWindow = Span(468, 148, 768, 448);

// Live values (baselines) and the thermometer bar.
inline const QRect kThermometer = Span(193, 225, 203, 299);
inline constexpr QPoint kCompass(285, 267);
inline const QRect kCompassRect = Span(230, 190, 343, 338);
inline constexpr int kForecastTops[3] = {176, 275, 374};
inline constexpr int kForecastLeft = 354;
inline constexpr int kForecastIconW = 50;
inline constexpr int kForecastIconH = 42;

// Areas the program copies over other places: source, size, destination.
struct Swap {
    QPoint source;
    QSize size;
    QPoint target;
};
inline const Swap kLocationLink{{332, 474}, {89, 13}, {448, 106}};
inline const Swap kLiveBadge{{152, 474}, {160, 16}, {169, 131}};
inline const Swap kWindChill{{442, 474}, {58, 11}, {240, 327}};

// Tabs the navigation sheets are drawn for (left: 20 px rows; top: columns of these widths).
inline constexpr int kLeftTabHeight = 20;
inline constexpr int kLeftStateX[4] = {0, 117, 235, 354};
inline constexpr int kTopTabHeight = 20;
inline constexpr int kTopTabLefts[6] = {0, 82, 164, 246, 328, 406};

} // namespace gen::layout
