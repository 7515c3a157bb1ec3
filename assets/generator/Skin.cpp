#include "Skin.h"

#include "Conditions.h"
#include "Emblem.h"
#include "Layout.h"
#include "Paint.h"
#include "WeatherArt.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace gen {
namespace {

using namespace layout;

const QColor kLabel(86, 110, 145);
const QColor kLink(30, 92, 178);
const QColor kPanelTop(248, 251, 255);
const QColor kPanelBottom(222, 234, 247);
const QColor kPanelEdge(150, 178, 212);

const char* const kLeftTabs[10] = {"Live Weather", "Forecast", "Alerts",  "MyAlerts",  "Radar",
                                   "Satellite",    "Maps",     "Almanac", "Locations", "Help"};
const char* const kTopTabs[5] = {"Home", "News", "Videos", "Air Quality", "Community"};

SkinLook gLook = DefaultLook(); // the look being drawn

void BodyFace(QPainter& p) {
    const int kBodyRadius = gLook.radius;
    QPainterPath body;
    body.addRoundedRect(QRectF(kBody), kBodyRadius, kBodyRadius);
    QLinearGradient g(0, kBody.top(), 0, kBody.bottom());
    g.setColorAt(0, gLook.top);
    g.setColorAt(0.3, gLook.middle);
    g.setColorAt(1, gLook.bottom);
    p.fillPath(body, g);
    // A soft light from the top left and two faint horizon arcs give the face some depth.
    p.save();
    p.setClipPath(body);
    QRadialGradient glow(QPointF(180, 20), 520);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(kBody, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 10));
    p.drawEllipse(QPointF(620, 900), 760, 420);
    p.setBrush(QColor(255, 255, 255, 8));
    p.drawEllipse(QPointF(160, 980), 700, 420);
    p.restore();
    p.setPen(QPen(QColor(8, 30, 66), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(kBody).adjusted(0.75, 0.75, -0.75, -0.75), kBodyRadius, kBodyRadius);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.drawRoundedRect(QRectF(kBody).adjusted(2.5, 2.5, -2.5, -2.5), kBodyRadius - 2,
                      kBodyRadius - 2);
}

void Header(QPainter& p) {
    p.save();
    p.translate(kLogo.center().x() - 30, kLogo.top() + 2);
    p.scale(0.6, 0.6);
    DrawEmblem(p, false);
    p.restore();
    Text(p, kLogo.center().x() + 1, 106, "Nimbolt", UiFont(14, true), QColor(0, 20, 60, 90),
         Align::Centre);
    Text(p, kLogo.center().x(), 105, "Nimbolt", UiFont(14, true), QColor(255, 255, 255),
         Align::Centre);
    Text(p, kBrand.right(), 86, "live local weather", UiFont(8, false), QColor(220, 236, 255, 190),
         Align::Right);

    for (int i = 0; i < 3; ++i) {
        const QRectF b = QRectF(kButtons[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        p.save();
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.setBrush(i == 2 ? QColor(220, 70, 60, 170) : QColor(255, 255, 255, 40));
        p.drawRoundedRect(b, 4, 4);
        p.setPen(QPen(QColor(255, 255, 255), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = b.center();
        if (i == 0) {
            const QPointF tri[3] = {c + QPointF(-3.5, -1.5), c + QPointF(3.5, -1.5),
                                    c + QPointF(0, 2.5)};
            p.setBrush(Qt::white);
            p.drawPolygon(tri, 3);
        } else if (i == 1) {
            p.drawLine(c + QPointF(-3.5, 3), c + QPointF(3.5, 3));
        } else {
            p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
            p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
        }
        p.restore();
    }
}

void TitleLine(QPainter& p) {
    const QRectF r = QRectF(kTitleLine).adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    p.setBrush(QColor(6, 28, 68, 95));
    p.drawRoundedRect(r, 8, 8);
    p.restore();
}

// The live data, compass and forecast panel; the weather window pane covers its right part.
void CentrePanel(QPainter& p) {
    const QRectF r = QRectF(kCentre).adjusted(-2, 1, 2, 2);
    SoftShadow(p, r, 10, 6, 60, {0, 3});
    Panel(p, r, 10, kPanelTop, kPanelBottom, kPanelEdge);
    p.save();
    p.setPen(QPen(QColor(170, 192, 220), 1));
    p.drawLine(QPointF(348.5, 140), QPointF(348.5, 436));
    p.drawLine(QPointF(467.5, 134), QPointF(467.5, 440));
    p.restore();
    Text(p, 480, 142, "LOCAL OUTLOOK", UiFont(7, true), kLabel);
    Text(p, 407, 142, "FORECAST", UiFont(7, true), kLabel, Align::Centre);
}

void StationHeader(QPainter& p) {
    const QRectF r(160.5, 130.5, 180, 62);
    p.save();
    p.setPen(QPen(QColor(190, 208, 230), 1));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(r, 7, 7);
    p.restore();
}

void ThermometerTube(QPainter& p) {
    const QRect bar = kThermometer;
    const QRectF tube(bar.left() - 3.5, bar.top() - 6.5, bar.width() + 7, bar.height() + 14);
    const QPointF bulb(bar.center().x() + 0.5, bar.bottom() + 12);
    p.save();
    QPainterPath shape;
    shape.addRoundedRect(tube, tube.width() / 2, tube.width() / 2);
    shape.addEllipse(bulb, 10.5, 10.5);
    shape = shape.simplified();
    p.setPen(QPen(QColor(120, 146, 180), 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(shape);
    // The program fills the bar itself from the bottom; the bulb and the joint below the bar
    // stay red.
    QRadialGradient g(bulb - QPointF(3, 3), 11);
    g.setColorAt(0, QColor(255, 120, 110));
    g.setColorAt(1, QColor(210, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(bulb, 7.5, 7.5);
    p.fillRect(QRect(bar.left(), bar.bottom() + 1, bar.width(), 5), QColor(250, 0, 0));
    // Ticks every ten degrees of the program's scale (0.561 px per degree from -25).
    p.setPen(QPen(QColor(120, 146, 180), 1));
    for (int t = -20; t <= 110; t += 10) {
        const double y = std::floor(bar.bottom() + 1 - (t + 25) * 0.561) + 0.5;
        const double len = (t % 20 == 0) ? 5 : 3;
        p.drawLine(QPointF(tube.left() - 2 - len, y), QPointF(tube.left() - 2, y));
    }
    p.restore();
}

void CompassRose(QPainter& p) {
    const QPointF c = QPointF(kCompass) + QPointF(0.5, 0.5);
    p.save();
    QRadialGradient g(c - QPointF(10, 14), 62);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(214, 228, 245));
    p.setBrush(QColor(20, 50, 100, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0, 2), 54, 54);
    p.setBrush(g);
    p.setPen(QPen(QColor(128, 156, 192), 1.3));
    p.drawEllipse(c, 52, 52);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(180, 200, 226), 1));
    p.drawEllipse(c, 39, 39);
    for (int i = 0; i < 16; ++i) {
        const double a = i * std::numbers::pi / 8;
        const double inner = (i % 4 == 0) ? 0 : (i % 2 == 0 ? 45 : 48);
        if (inner == 0)
            continue;
        p.setPen(QPen(QColor(120, 146, 180), i % 2 == 0 ? 1.3 : 1.0));
        p.drawLine(c + QPointF(inner * std::sin(a), -inner * std::cos(a)),
                   c + QPointF(51 * std::sin(a), -51 * std::cos(a)));
    }
    p.setPen(QPen(QColor(186, 204, 228), 1));
    p.setBrush(QColor(246, 250, 255));
    p.drawEllipse(c, 25, 25);
    p.restore();
    const QFont f = UiFont(7, true);
    const char* names[4] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        const double a = i * std::numbers::pi / 2;
        const QPointF at = c + QPointF(45.5 * std::sin(a), -45.5 * std::cos(a) + 3.5);
        Text(p, at.x(), at.y(), names[i], f, i == 0 ? QColor(200, 40, 30) : QColor(60, 84, 120),
             Align::Centre);
    }
}

void Labels(QPainter& p) {
    const QFont f = UiFont(7, false);
    Text(p, 206, 405, "High", f, kLabel, Align::Right);
    Text(p, 206, 418, "Low", f, kLabel, Align::Right);
    Text(p, 280, 405, "Rain", f, kLabel, Align::Right);
    Text(p, 280, 419, "Gust", f, kLabel, Align::Right);
    Text(p, 296, 349, "Humidity", f, kLabel, Align::Right);
    Text(p, 296, 362, "Dew Point", f, kLabel, Align::Right);
    QFont link = UiFont(7, false);
    link.setUnderline(true);
    Text(p, 248, 434, QString::fromUtf8("Sunrise, pressure & more \u203a"), link, kLink,
         Align::Centre);
}

QRectF CardRect(int top) {
    return QRectF(352.5, top - 23.5, 112, 94);
}

void ForecastCards(QPainter& p) {
    for (int top : kForecastTops) {
        const QRectF r = CardRect(top);
        SoftShadow(p, r, 7, 3, 40, {0, 1});
        Panel(p, r, 7, QColor(255, 255, 255), QColor(236, 243, 251), QColor(190, 208, 230));
        // The "more" mark of the seven-day link at the card's lower right corner.
        const QPointF m(456.5, top + 62.5);
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(214, 230, 248));
        p.drawEllipse(m, 5.5, 5.5);
        p.setPen(QPen(kLink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(
            QVector<QPointF>{m + QPointF(-1.2, -2.5), m + QPointF(1.3, 0), m + QPointF(-1.2, 2.5)});
        p.restore();
    }
}

void AffiliateCard(QPainter& p) {
    const QRectF r = QRectF(kAffiliate).adjusted(0.5, 0.5, -0.5, -0.5);
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawRoundedRect(r, 8, 8);
    p.translate(r.center().x() - 24, r.top() + 8);
    p.scale(0.48, 0.48);
    art::Moon(p, {30, 36}, 20);
    art::Sun(p, {70, 40}, 17);
    p.restore();
    const QFont f = UiFont(7, false);
    Text(p, r.center().x(), r.top() + 68, "Stay ahead", f, QColor(230, 240, 255), Align::Centre);
    Text(p, r.center().x(), r.top() + 80, "of the weather", f, QColor(230, 240, 255),
         Align::Centre);
}

void BottomFrame(QPainter& p) {
    const QRectF r = QRectF(kBottom).adjusted(-4.5, -4.5, 4.5, 4.5);
    SoftShadow(p, r, 9, 5, 55, {0, 3});
    Panel(p, r, 9, QColor(243, 248, 254), QColor(226, 236, 248), kPanelEdge);
    Text(p, kBottom.center().x(), 530,
         QString::fromUtf8("Nimbolt \u00b7 live weather, forecasts and alerts"), UiFont(8, false),
         QColor(150, 170, 198), Align::Centre);
}

QImage Crop(const QImage& img, const QRect& r) {
    return img.copy(r).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LeftSheet(const QImage& face) {
    QImage sheet = NewImage(470, kLeftBar.height(), QColor(20, 60, 120));
    QPainter p(&sheet);
    Smooth(p);
    const QImage under = Crop(face, kLeftBar);
    const QFont regular = UiFont(8, false);
    const QFont bold = UiFont(8, true);
    for (int state = 0; state < 4; ++state) {
        const int x0 = kLeftStateX[state];
        p.drawImage(x0, 0, under);
        p.save();
        p.translate(x0, 0);
        const QRectF panel(0.5, 0.5, 114, kLeftBar.height() - 1);
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        p.setBrush(QColor(6, 30, 72, 90));
        p.drawRoundedRect(panel, 9, 9);
        for (int i = 0; i < 10; ++i) {
            const QRectF row(3, i * kLeftTabHeight + 1, 109, kLeftTabHeight - 2);
            QColor text(228, 240, 255);
            QColor bullet(120, 190, 255);
            bool strong = false;
            if (state == 1) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 48));
                p.drawRoundedRect(row, 5, 5);
                text = Qt::white;
                bullet = QColor(255, 210, 90);
            } else if (state == 2) {
                QLinearGradient g(row.topLeft(), row.bottomLeft());
                g.setColorAt(0, QColor(255, 255, 255));
                g.setColorAt(1, QColor(214, 232, 252));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawRoundedRect(row, 5, 5);
                p.setBrush(QColor(255, 180, 0));
                p.drawRoundedRect(QRectF(row.left() + 2, row.top() + 3, 3, row.height() - 6), 1.5,
                                  1.5);
                text = QColor(14, 44, 110);
                bullet = QColor(255, 170, 0);
                strong = true;
            } else if (state == 3) {
                QLinearGradient g(row.topLeft(), row.bottomLeft());
                g.setColorAt(0, QColor(238, 86, 70));
                g.setColorAt(1, QColor(186, 34, 28));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawRoundedRect(row, 5, 5);
                text = Qt::white;
                bullet = QColor(255, 230, 120);
                strong = true;
            } else if (i > 0) {
                p.setPen(QPen(QColor(255, 255, 255, 26), 1));
                p.drawLine(QPointF(12, i * kLeftTabHeight + 0.5),
                           QPointF(103, i * kLeftTabHeight + 0.5));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(bullet);
            p.drawEllipse(QPointF(14, row.center().y()), 2.6, 2.6);
            Text(p, 23, i * kLeftTabHeight + 14, kLeftTabs[i], strong ? bold : regular, text);
        }
        p.restore();
    }
    return sheet;
}

QImage TopSheet(const QImage& face) {
    const QRect band(kTopBar.left(), kTopBar.top(), kTopBar.width(), kTopTabHeight);
    QImage sheet = NewImage(band.width(), 3 * kTopTabHeight, QColor(20, 60, 120));
    QPainter p(&sheet);
    Smooth(p);
    const QImage under = Crop(face, band);
    for (int state = 0; state < 3; ++state) {
        const int y0 = state * kTopTabHeight;
        p.drawImage(0, y0, under);
        p.save();
        p.setClipRect(QRect(0, y0, band.width(), kTopTabHeight));
        p.translate(0, y0);
        for (int i = 0; i < 5; ++i) {
            const double l = kTopTabLefts[i], r = kTopTabLefts[i + 1];
            const QRectF tab(l + 1.5, 0.5, r - l - 3, 15);
            QColor text(232, 242, 255);
            bool strong = false;
            if (state == 1) {
                p.setPen(QPen(QColor(255, 255, 255, 80), 1));
                p.setBrush(QColor(255, 255, 255, 42));
                p.drawRoundedRect(tab, 6, 6);
                text = Qt::white;
            } else if (state == 2) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255));
                p.drawRoundedRect(tab, 6, 6);
                p.setBrush(QColor(255, 180, 0));
                p.drawRoundedRect(QRectF(l + 14, 16.5, r - l - 28, 2.5), 1.2, 1.2);
                text = QColor(14, 44, 110);
                strong = true;
            } else if (i > 0) {
                p.setPen(QPen(QColor(255, 255, 255, 60), 1));
                p.drawLine(QPointF(l + 0.5, 4), QPointF(l + 0.5, 12));
            }
            Text(p, (l + r) / 2, 12, kTopTabs[i], UiFont(8, strong), text, Align::Centre);
        }
        p.restore();
    }
    return sheet;
}

// Text for the areas the program swaps in: drawn over a copy of what lies under the target.
QImage SwapSource(const QImage& face, const Swap& s, const std::function<void(QPainter&)>& draw) {
    QImage img = Crop(face, QRect(s.target, s.size));
    QPainter p(&img);
    Smooth(p);
    draw(p);
    return img;
}

void LocationLink(QPainter& p) {
    QFont f = UiFont(7, false);
    f.setUnderline(true);
    Text(p, 44, 10, "Change location", f, QColor(200, 226, 255), Align::Centre);
}

void HeatIndexLabel(QPainter& p, const char* text) {
    Text(p, 56, 9, text, UiFont(7, false), kLabel, Align::Right);
}

void LiveBadge(QPainter& p, bool live) {
    if (!live) {
        Text(p, 80, 12, "CURRENT CONDITIONS", UiFont(7, true), kLabel, Align::Centre);
        return;
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 40, 30));
    p.drawRoundedRect(QRectF(28.5, 2.5, 34, 12), 6, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(35.5, 8.5), 2.3, 2.3);
    p.restore();
    Text(p, 40, 12, "LIVE", UiFont(7, true), Qt::white);
    Text(p, 68, 12, "real-time wind", UiFont(7, false), kLabel);
}

} // namespace

SkinLook DefaultLook() {
    return {QColor(70, 148, 222), QColor(38, 108, 188), QColor(14, 50, 104), kBodyRadius,
            QColor(255, 180, 0)};
}

SkinLook DuskLook() {
    return {QColor(238, 134, 78), QColor(160, 62, 112), QColor(46, 20, 74), 60,
            QColor(255, 214, 120)};
}

QImage DrawBrandLogo(const SkinLook& look) {
    QImage img = NewImage(kBrand.width(), kBrand.height(), look.middle);
    QPainter p(&img);
    Smooth(p);
    p.setPen(QPen(look.accent, 2));
    p.setBrush(look.bottom);
    p.drawRoundedRect(QRectF(1, 1, img.width() - 2, img.height() - 2), 8, 8);
    Text(p, img.width() / 2.0, 22, "Nimbolt+", UiFont(10, true), look.accent, Align::Centre);
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage DrawAffiliateLogo(const SkinLook& look) {
    QImage img = NewImage(kAffiliate.width(), kAffiliate.height(), look.bottom);
    QPainter p(&img);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(look.accent);
    p.drawEllipse(QPointF(img.width() / 2.0, 38), 26, 26);
    Text(p, img.width() / 2.0, 46, "WRC", UiFont(14, true), look.bottom, Align::Centre);
    Text(p, img.width() / 2.0, 84, "Channel 7", UiFont(8, false), Qt::white, Align::Centre);
    return img.convertToFormat(QImage::Format_RGB32);
}

Skin DrawSkin(const SkinLook& look) {
    gLook = look;
    Skin s;
    QImage face = NewImage(kWidth, kHeight, look.bottom);
    {
        QPainter p(&face);
        Smooth(p);
        BodyFace(p);
        TitleLine(p);
        CentrePanel(p);
        StationHeader(p);
        ThermometerTube(p);
        CompassRose(p);
        ForecastCards(p);
        AffiliateCard(p);
        BottomFrame(p);
    }
    const QImage location = SwapSource(face, kLocationLink, LocationLink);
    const QImage live = SwapSource(face, kLiveBadge, [](QPainter& p) { LiveBadge(p, true); });
    const QImage chill =
        SwapSource(face, kWindChill, [](QPainter& p) { HeatIndexLabel(p, "Wind chill"); });
    s.leftNav = LeftSheet(face);
    s.topNav = TopSheet(face);

    QImage bg = face;
    {
        QPainter p(&bg);
        Smooth(p);
        Header(p);
        Labels(p);
        p.drawImage(kLocationLink.target, location);
        p.drawImage(kLiveBadge.target,
                    SwapSource(face, kLiveBadge, [](QPainter& q) { LiveBadge(q, false); }));
        p.drawImage(kWindChill.target, SwapSource(face, kWindChill, [](QPainter& q) {
                        HeatIndexLabel(q, "Heat index");
                    }));
        p.drawImage(kLocationLink.source, location);
        p.drawImage(kLiveBadge.source, live);
        p.drawImage(kWindChill.source, chill);
        p.drawImage(kLeftBar.topLeft(), s.leftNav,
                    QRect(0, 0, kLeftBar.width(), kLeftBar.height()));
        p.drawImage(kTopBar.topLeft(), s.topNav, QRect(0, 0, kTopBar.width(), kTopBar.height()));
    }
    s.background = bg.convertToFormat(QImage::Format_RGB32);
    s.leftNav = s.leftNav.convertToFormat(QImage::Format_RGB32);
    s.topNav = s.topNav.convertToFormat(QImage::Format_RGB32);

    QImage mask(kWidth, kHeight, QImage::Format_RGB32);
    mask.fill(Qt::white);
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(kBody), look.radius, look.radius);
    }
    s.mask = mask;
    return s;
}

QImage ConditionPicture(const QImage& background, int code) {
    const QRect at(kForecastLeft, kForecastTops[0], kForecastIconW, kForecastIconH);
    QImage pic = background.copy(at).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&pic);
        Smooth(p);
        p.scale(kForecastIconW / 100.0, kForecastIconH / 84.0);
        art::DrawCondition(p, ConditionFor(code));
    }
    return pic.convertToFormat(QImage::Format_RGB32);
}

} // namespace gen
