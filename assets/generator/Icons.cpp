#include "Icons.h"

#include "Emblem.h"
#include "Paint.h"
#include "ResourceNames.h"
#include "WeatherArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace gen {
namespace {

constexpr double kPi = std::numbers::pi;

// A rounded warning triangle in the level's colour (yellow, orange, red, purple for levels 1..4)
// with an exclamation mark.
void WarningTriangle(QPainter& p, QColor light, QColor dark, int level) {
    p.translate(0, 1);
    QPainterPath tri;
    tri.moveTo(16, 2.5);
    tri.lineTo(30, 28);
    tri.lineTo(2, 28);
    tri.closeSubpath();
    QPainterPathStroker round;
    round.setWidth(3);
    round.setJoinStyle(Qt::RoundJoin);
    const QPainterPath shape = tri.united(round.createStroke(tri)).simplified();
    QLinearGradient g(0, 2, 0, 30);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(dark.darker(160), 1.2));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    const QColor mark = level == 1 ? QColor(60, 40, 0) : QColor(255, 255, 255);
    p.setBrush(mark);
    QPainterPath bar;
    bar.moveTo(14.2, 10);
    bar.lineTo(17.8, 10);
    bar.lineTo(16.9, 20);
    bar.lineTo(15.1, 20);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(16, 23.6), 1.8, 1.8);
}

void Bell(QPainter& p) {
    QPainterPath bell;
    bell.moveTo(16, 4);
    bell.cubicTo(9, 4, 8, 11, 8, 15);
    bell.cubicTo(8, 20, 6, 22, 4, 24);
    bell.lineTo(28, 24);
    bell.cubicTo(26, 22, 24, 20, 24, 15);
    bell.cubicTo(24, 11, 23, 4, 16, 4);
    QLinearGradient g(0, 4, 0, 24);
    g.setColorAt(0, QColor(255, 226, 110));
    g.setColorAt(1, QColor(240, 160, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(160, 96, 0), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(bell);
    p.drawEllipse(QPointF(16, 26.5), 2.8, 2.8);
    p.setPen(QPen(QColor(40, 120, 220), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(1.6, 4, 7, 13), 110 * 16, 90 * 16);
    p.drawArc(QRectF(23.4, 4, 7, 13), -20 * 16, 90 * 16);
}

QImage Canvas32() {
    return NewImage(32, 32);
}

} // namespace

QImage DrawIcon(int id) {
    QImage img = Canvas32();
    QPainter p(&img);
    Smooth(p);
    switch (id) {
    case 128:
        DrawEmblemTile(p, 32, false);
        break;
    case 297:
        DrawEmblemTile(p, 32, true);
        break;
    case 169:
        WarningTriangle(p, QColor(255, 236, 110), QColor(236, 186, 0), 1);
        break;
    case 180:
        WarningTriangle(p, QColor(255, 176, 80), QColor(232, 110, 0), 2);
        break;
    case 181:
        WarningTriangle(p, QColor(250, 90, 80), QColor(200, 20, 20), 3);
        break;
    case 182:
        WarningTriangle(p, QColor(196, 100, 220), QColor(120, 20, 150), 4);
        break;
    case 290: {
        QRadialGradient g(QPointF(12, 11), 20);
        g.setColorAt(0, QColor(255, 110, 95));
        g.setColorAt(1, QColor(196, 20, 18));
        p.setBrush(g);
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(13.5, 6.5, 5, 13), 2.2, 2.2);
        p.drawEllipse(QPointF(16, 24), 2.7, 2.7);
        break;
    }
    case 300: {
        p.save();
        p.scale(0.32, 0.32);
        art::Sun(p, {60, 36}, 18);
        art::Cloud(p, QRectF(4, 38, 80, 50), art::CloudTone::White);
        p.restore();
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(30, 140, 60));
        p.drawEllipse(QPointF(24.5, 24.5), 6.5, 6.5);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QVector<QPointF>{{21.5, 24.5}, {23.8, 27}, {27.6, 22}});
        break;
    }
    case 303:
        Bell(p);
        break;
    default:
        break;
    }
    return img;
}

QImage DrawCursor(int id) {
    QImage img = Canvas32();
    QPainter p(&img);
    Smooth(p);
    const auto spot = nimbolt::assets::CursorHotSpot(id);
    QPen outline(Qt::black, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (id == 170) {
        // A pointing hand; the index finger's tip is the hot spot.
        p.translate(spot.x - 11, spot.y - 2);
        QPainterPath hand;
        hand.moveTo(9, 16);
        hand.lineTo(9, 4);
        hand.cubicTo(9, 1, 13, 1, 13, 4);
        hand.lineTo(13, 12);
        hand.cubicTo(13, 10, 17, 10, 17, 12.5);
        hand.cubicTo(17, 10.5, 21, 10.5, 21, 13);
        hand.cubicTo(21, 11.5, 25, 11.5, 25, 14);
        hand.lineTo(25, 21);
        hand.cubicTo(25, 25, 23, 27, 22, 29);
        hand.lineTo(11, 29);
        hand.cubicTo(9, 26, 6, 23, 4, 19);
        hand.cubicTo(2.5, 16.5, 5.5, 14, 7.5, 16.5);
        hand.lineTo(9, 18.5);
        hand.closeSubpath();
        p.setBrush(Qt::white);
        p.setPen(outline);
        p.drawPath(hand);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(13, 12), QPointF(13, 18));
        p.drawLine(QPointF(17, 12.5), QPointF(17, 18));
        p.drawLine(QPointF(21, 13), QPointF(21, 18.5));
    } else {
        // The standard arrow with a small spinning ring: a page is loading after a link.
        p.translate(spot.x, spot.y);
        QPainterPath arrow;
        arrow.moveTo(0, 0);
        arrow.lineTo(0, 17);
        arrow.lineTo(4, 13);
        arrow.lineTo(7, 20);
        arrow.lineTo(10, 18.6);
        arrow.lineTo(7, 12);
        arrow.lineTo(12.5, 12);
        arrow.closeSubpath();
        p.setBrush(Qt::white);
        p.setPen(outline);
        p.drawPath(arrow);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255), 4.6));
        p.drawEllipse(QPointF(20, 20), 5, 5);
        p.setPen(QPen(QColor(40, 120, 220), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(15, 15, 10, 10), 90 * 16, 270 * 16);
    }
    return img;
}

QImage DrawAnimationStrip() {
    using nimbolt::assets::kAnimationFrameCount;
    using nimbolt::assets::kAnimationFrameSize;
    const int s = kAnimationFrameSize;
    QImage strip = NewImage(s * kAnimationFrameCount, s);
    QPainter p(&strip);
    Smooth(p);
    p.setPen(Qt::NoPen);
    for (int f = 0; f < kAnimationFrameCount; ++f) {
        const QPointF c(f * s + s / 2.0, s / 2.0);
        for (int d = 0; d < 12; ++d) {
            // The brightest dot leads; the others trail behind it, fading.
            const int age = (f - d + 12) % 12;
            const double a = d * 2 * kPi / 12 - kPi / 2;
            const double fade = 1.0 - age / 12.0;
            p.setBrush(QColor(40, 130, 230, int(40 + 215 * fade * fade)));
            const double r = 1.6 + 1.6 * fade;
            p.drawEllipse(c + QPointF(11 * std::cos(a), 11 * std::sin(a)), r, r);
        }
    }
    return strip;
}

} // namespace gen
