/*
 * Draws weather pictograms with a QPainter at fixed coordinates. The public primitives (sun, moon,
 * cloud, bolt, drop, flake, pellet, lines, gusts, thermometer) each draw one shape. DrawCondition
 * combines them from a Condition's sky, precip, extra and night fields. It paints in a fixed
 * order: a corner moon, then the sky's body and clouds, then precipitation marks, then the extra
 * overlay, so later layers cover earlier ones. Most primitives save and restore the painter, but
 * Star, Spiral, Puffs, Tornado and the dust case change the pen or brush and leave them set.
 */
#include "WeatherArt.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

namespace gen::art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Interpolates each channel, alpha included, linearly from a at t = 0 to b at t = 1. For example,
// white's red of 255 mixed toward 70 at 0.18 gives 255 - 185 * 0.18 ≈ 222.
QColor Mix(QColor a, QColor b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

const QColor kRain(40, 120, 215);
const QColor kSnow(80, 160, 230);
const QColor kIce(110, 205, 235);

// Places eight vertices every 45 degrees, starting straight up, alternating between the full
// radius and 0.32 of it. This gives a four-pointed star.
void Star(QPainter& p, QPointF c, double r) {
    QPainterPath s;
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        const double rr = (i % 2) ? r * 0.32 : r;
        const QPointF pt(c.x() + rr * std::sin(a), c.y() - rr * std::cos(a));
        i ? s.lineTo(pt) : s.moveTo(pt);
    }
    s.closeSubpath();
    p.fillPath(s, QColor(255, 236, 150));
}

// At night the moon is drawn at 0.95 of the radius a sun would get at the same spot.
void Body(QPainter& p, const Condition& c, QPointF centre, double radius) {
    if (c.night)
        Moon(p, centre, radius * 0.95);
    else
        Sun(p, centre, radius);
}

// Where the precipitation falls: marks spread across x from..to, starting at y.
void Marks(QPainter& p, const Condition& c, double y, double from, double to) {
    // D and d are long and short drops, F and f are large and small flakes, P and H are small and
    // large pellets, and B is a bolt, as the drawing switch below shows.
    enum M { D, d, F, f, P, B, H };
    std::vector<M> marks;
    switch (c.precip) {
    case Precip::None:
        return;
    case Precip::Drizzle:
        marks = {d, d, d, d};
        break;
    case Precip::LightRain:
        marks = {D, D};
        break;
    case Precip::Rain:
        marks = {D, D, D};
        break;
    case Precip::HeavyRain:
        marks = {D, D, D, D, D};
        break;
    case Precip::Showers:
        marks = {D, d, D, d};
        break;
    case Precip::Thunder:
        marks = {D, B, D};
        break;
    case Precip::SevereThunder:
        marks = {D, D, B, D, D};
        break;
    case Precip::DryThunder:
        marks = {B};
        break;
    case Precip::Flurries:
        marks = {f, f};
        break;
    case Precip::LightSnow:
        marks = {F, F};
        break;
    case Precip::Snow:
        marks = {F, F, F};
        break;
    case Precip::HeavySnow:
        marks = {F, F, F, F};
        break;
    case Precip::BlowingSnow:
        marks = {f, f, f};
        break;
    case Precip::Sleet:
        marks = {P, D, P};
        break;
    case Precip::FreezingRain:
        marks = {D, D, D};
        break;
    case Precip::FreezingDrizzle:
        marks = {d, d, d, d};
        break;
    case Precip::RainSnow:
        marks = {D, F, D};
        break;
    case Precip::RainSleet:
        marks = {D, P, D};
        break;
    case Precip::Hail:
        marks = {H, H, H, H};
        break;
    }
    // A chance drops one mark from lists longer than two, for example Rain's three drops become
    // two. Lists of one or two stay whole but are still faded to 72%.
    if (c.chance && marks.size() > 2)
        marks.resize(marks.size() - 1);
    p.save();
    if (c.chance)
        p.setOpacity(0.72);
    const double n = double(marks.size());
    // Each mark is centred in an equal slot. With from 16, to 88 and three marks, the step is 24
    // and x is 28, 52 and 76.
    const double step = (to - from) / n;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double x = from + step * (double(i) + 0.5);
        // Odd-numbered marks sit 4 units lower so the row looks staggered.
        const double wobble = (i % 2) ? 4.0 : 0.0;
        switch (marks[i]) {
        case D:
            Drop(p, {x, y + wobble}, 15, kRain);
            break;
        case d:
            Drop(p, {x, y + 2 + wobble}, 8, kRain);
            break;
        case F:
            Flake(p, {x, y + 8 + wobble}, 7, kSnow);
            break;
        case f:
            Flake(p, {x, y + 8 + wobble}, 5, kSnow);
            break;
        case P:
            Pellet(p, {x, y + 8 + wobble}, 4.2);
            break;
        case H:
            Pellet(p, {x, y + 7 + wobble}, 5.5);
            break;
        case B:
            // Bolt takes the top-left corner, and a 26-high bolt is about 16 wide. Shifting left
            // by 9 roughly centres it on its slot, and the severe bolt is drawn taller.
            Bolt(p, {x - 9, y - 4}, c.precip == Precip::SevereThunder ? 30 : 26);
            break;
        }
    }
    if (c.precip == Precip::FreezingRain || c.precip == Precip::FreezingDrizzle) {
        QPen ice(kIce, 3.2, Qt::SolidLine, Qt::RoundCap);
        p.setPen(ice);
        // The ice line is drawn at a fixed y of 80, whatever y the marks were given.
        p.drawLine(QPointF(from + 4, 80), QPointF(to - 4, 80));
    }
    if (c.precip == Precip::BlowingSnow)
        Gusts(p, QRectF(from - 6, y + 16, to - from + 8, 8), QColor(110, 140, 180), 2.4);
    // Undoes the chance opacity and the ice pen set above.
    p.restore();
}

// Builds two comma arms that are mirror images through the centre (s flips both axes) and unites
// them with a ring of half the radius. Subtracting the 0.2-radius eye leaves a hole. filled picks
// the red palette over the blue-grey one. The painter is not saved, so the brush and pen stay set.
void Spiral(QPainter& p, QPointF c, double r, bool filled) {
    QPainterPath arm;
    // Two comma-shaped arms turning around an eye.
    for (int side = 0; side < 2; ++side) {
        const double s = side ? -1.0 : 1.0;
        QPainterPath a;
        a.moveTo(c.x() + s * r * 0.15, c.y() - s * r);
        a.cubicTo(c.x() - s * r * 0.9, c.y() - s * r * 0.95, c.x() - s * r * 0.95, c.y() + s * 0.1,
                  c.x() - s * r * 0.35, c.y() + s * r * 0.35);
        a.lineTo(c.x() + s * r * 0.1, c.y() - s * r * 0.05);
        a.cubicTo(c.x() - s * r * 0.2, c.y() - s * r * 0.4, c.x() - s * r * 0.1,
                  c.y() - s * r * 0.75, c.x() + s * r * 0.15, c.y() - s * r);
        arm.addPath(a);
    }
    QPainterPath ring;
    ring.addEllipse(c, r * 0.5, r * 0.5);
    QPainterPath shape = arm.united(ring);
    QPainterPath eye;
    eye.addEllipse(c, r * 0.2, r * 0.2);
    shape = shape.subtracted(eye);
    QRadialGradient g(c, r);
    g.setColorAt(0, filled ? QColor(230, 80, 60) : QColor(120, 150, 190));
    g.setColorAt(1, filled ? QColor(170, 35, 30) : QColor(70, 100, 145));
    p.setBrush(g);
    p.setPen(QPen(filled ? QColor(120, 20, 20) : QColor(50, 75, 115), 1.6));
    p.drawPath(shape);
}

// Five puffs step up and to the right, their alpha falling by 30 from 210 to 90, so the higher
// puffs are fainter. The pen and brush stay set afterwards.
void Puffs(QPainter& p, QColor colour) {
    p.setPen(Qt::NoPen);
    const double xs[] = {30, 46, 62, 50, 70};
    const double ys[] = {62, 48, 36, 24, 18};
    const double rs[] = {15, 14, 13, 10, 8};
    for (int i = 0; i < 5; ++i) {
        QColor c = colour;
        c.setAlpha(210 - i * 30);
        p.setBrush(c);
        p.drawEllipse(QPointF(xs[i], ys[i]), rs[i], rs[i] * 0.85);
    }
}

// Draws a dark cloud over the top, then a funnel narrowing to a point at (48, 82), then three
// lighter bands that shorten down the funnel.
void Tornado(QPainter& p) {
    Cloud(p, QRectF(6, 0, 88, 34), CloudTone::Dark);
    QPainterPath funnel;
    funnel.moveTo(26, 28);
    funnel.cubicTo(44, 34, 62, 32, 76, 28);
    funnel.cubicTo(66, 44, 58, 56, 56, 64);
    funnel.cubicTo(54, 72, 52, 78, 48, 82);
    funnel.cubicTo(46, 74, 44, 62, 40, 52);
    funnel.cubicTo(36, 42, 30, 34, 26, 28);
    QLinearGradient g(0, 28, 0, 82);
    g.setColorAt(0, QColor(120, 128, 140));
    g.setColorAt(1, QColor(80, 88, 100));
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 66, 76), 1.4));
    p.drawPath(funnel);
    p.setPen(QPen(QColor(170, 178, 190), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 38), QPointF(64, 38));
    p.drawLine(QPointF(42, 50), QPointF(60, 50));
    p.drawLine(QPointF(46, 62), QPointF(56, 62));
}

} // namespace

void Sun(QPainter& p, QPointF c, double r, bool rays) {
    p.save();
    if (rays) {
        p.setPen(QPen(QColor(255, 176, 0), r * 0.17, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4 + kPi / 8;
            p.drawLine(QPointF(c.x() + r * 1.28 * std::cos(a), c.y() + r * 1.28 * std::sin(a)),
                       QPointF(c.x() + r * 1.56 * std::cos(a), c.y() + r * 1.56 * std::sin(a)));
        }
    }
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
    g.setColorAt(0, QColor(255, 246, 170));
    g.setColorAt(0.45, QColor(255, 214, 64));
    g.setColorAt(1, QColor(255, 160, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(235, 140, 0), qMax(0.8, r * 0.06)));
    p.drawEllipse(c, r, r);
    p.restore();
}

// Subtracts a 0.84-radius circle offset right and upward from the disc, leaving a crescent whose
// bright side faces lower left.
void Moon(QPainter& p, QPointF c, double r) {
    p.save();
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(r * 0.7, -r * 0.42), r * 0.84, r * 0.84);
    const QPainterPath crescent = disc.subtracted(bite);
    QLinearGradient g(c - QPointF(r, r), c + QPointF(r, r));
    g.setColorAt(0, QColor(255, 250, 215));
    g.setColorAt(1, QColor(228, 210, 120));
    p.setBrush(g);
    p.setPen(QPen(QColor(190, 165, 70), qMax(0.8, r * 0.07)));
    p.drawPath(crescent);
    p.restore();
}

// Fits the cloud to the box b: a rounded base fills the lower 52%, and three circles make the top.
// The middle circle of radius 0.40h, centred at 0.40h, just touches the box top. For example, with
// h = 44 it has radius 17.6 at y + 17.6.
void Cloud(QPainter& p, const QRectF& b, CloudTone tone, bool night) {
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    auto circle = [](QPointF c, double r) {
        QPainterPath e;
        e.addEllipse(c, r, r);
        return e;
    };
    QPainterPath shape;
    shape.addRoundedRect(QRectF(x, y + h * 0.48, w, h * 0.52), h * 0.26, h * 0.26);
    shape = shape.united(circle({x + w * 0.27, y + h * 0.56}, h * 0.30));
    shape = shape.united(circle({x + w * 0.52, y + h * 0.40}, h * 0.40));
    shape = shape.united(circle({x + w * 0.76, y + h * 0.58}, h * 0.27));
    QColor top, bottom, edge;
    switch (tone) {
    case CloudTone::White:
        top = QColor(255, 255, 255), bottom = QColor(214, 226, 240), edge = QColor(140, 162, 190);
        break;
    case CloudTone::Light:
        top = QColor(240, 244, 250), bottom = QColor(190, 203, 220), edge = QColor(126, 146, 172);
        break;
    case CloudTone::Grey:
        top = QColor(200, 208, 219), bottom = QColor(140, 152, 168), edge = QColor(104, 117, 135);
        break;
    case CloudTone::Dark:
        top = QColor(150, 160, 175), bottom = QColor(88, 98, 114), edge = QColor(66, 75, 90);
        break;
    }
    // Night tints only the fill, 18% toward dusk at the top and 22% at the bottom. The edge colour
    // is left unchanged.
    if (night) {
        const QColor dusk(70, 86, 125);
        top = Mix(top, dusk, 0.18), bottom = Mix(bottom, dusk, 0.22);
    }
    p.save();
    p.setPen(Qt::NoPen);
    // A faint copy offset by (1.2, 2) is drawn first, so it shows as a shadow below and right of
    // the cloud.
    p.setBrush(QColor(20, 40, 80, 40));
    p.drawPath(shape.translated(1.2, 2.0));
    // The gradient uses absolute y and y + h, so it spans the cloud's box wherever that box sits.
    QLinearGradient g(0, y, 0, y + h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(edge, qMax(1.0, h * 0.035)));
    p.drawPath(shape);
    p.restore();
}

// t is the top-left corner of a box h high and 0.62h wide. The seven points trace a zigzag whose
// lower tip is at 0.20 of the width.
void Bolt(QPainter& p, QPointF t, double h) {
    const double w = h * 0.62;
    QPainterPath bolt;
    bolt.moveTo(t.x() + w * 0.30, t.y());
    bolt.lineTo(t.x() + w * 0.88, t.y());
    bolt.lineTo(t.x() + w * 0.58, t.y() + h * 0.38);
    bolt.lineTo(t.x() + w * 0.96, t.y() + h * 0.38);
    bolt.lineTo(t.x() + w * 0.20, t.y() + h);
    bolt.lineTo(t.x() + w * 0.42, t.y() + h * 0.52);
    bolt.lineTo(t.x() + w * 0.04, t.y() + h * 0.52);
    bolt.closeSubpath();
    QLinearGradient g(t, t + QPointF(0, h));
    g.setColorAt(0, QColor(255, 236, 90));
    g.setColorAt(1, QColor(255, 166, 0));
    p.save();
    p.setBrush(g);
    p.setPen(QPen(QColor(196, 112, 0), qMax(0.8, h * 0.045), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(bolt);
    p.restore();
}

// The drop is built around the origin, with its tip at (0, 0) and a half-ellipse bottom. It is
// then moved so the tip lands on t and tilted 18 degrees, so t is the tip, not the centre.
void Drop(QPainter& p, QPointF t, double len, QColor colour) {
    const double w = len * 0.5;
    QPainterPath d;
    d.moveTo(0, 0);
    d.cubicTo(w * 0.2, len * 0.35, w * 0.5, len * 0.55, w * 0.5, len * 0.72);
    d.arcTo(QRectF(-w * 0.5, len * 0.44, w, w * 1.1), 0, -180);
    d.cubicTo(-w * 0.5, len * 0.55, -w * 0.2, len * 0.35, 0, 0);
    p.save();
    p.translate(t);
    p.rotate(18);
    QLinearGradient g(0, 0, 0, len);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(QPen(colour.darker(140), qMax(0.7, len * 0.06)));
    p.drawPath(d);
    p.restore();
}

// Three spokes 60 degrees apart, the first vertical, each cross the centre. At 0.62 along each
// half-spoke, two branches of 0.32 radius split at ±45 degrees. The half-turn for the negative
// half makes those branches point outward too.
void Flake(QPainter& p, QPointF c, double r, QColor colour) {
    p.save();
    p.setPen(QPen(colour, qMax(1.0, r * 0.24), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3 + kPi / 2;
        const QPointF d(r * std::cos(a), r * std::sin(a));
        p.drawLine(c - d, c + d);
        for (int s : {-1, 1}) {
            const QPointF tip = c + d * (0.62 * s);
            for (int k : {-1, 1}) {
                const double b = a + k * kPi / 4 + (s < 0 ? kPi : 0);
                p.drawLine(tip, tip + QPointF(r * 0.32 * std::cos(b), r * 0.32 * std::sin(b)));
            }
        }
    }
    p.restore();
}

void Pellet(QPainter& p, QPointF c, double r) {
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(170, 220, 245));
    p.save();
    p.setBrush(g);
    p.setPen(QPen(QColor(70, 140, 200), qMax(0.8, r * 0.22)));
    p.drawEllipse(c, r, r);
    p.restore();
}

// Spaces count lines evenly from the top to the bottom of b. Each line is 84% of the width, and
// odd lines are shifted right by 16%. A count of 1 gives one line at the top, and 0 draws nothing.
// For example, a height of 34 with 4 lines gives a step of about 11.3.
void Lines(QPainter& p, const QRectF& b, int count, QColor colour, double width) {
    p.save();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    const double step = count > 1 ? b.height() / (count - 1) : 0;
    for (int i = 0; i < count; ++i) {
        const double inset = (i % 2) ? b.width() * 0.16 : 0;
        const double y = b.top() + step * i;
        p.drawLine(QPointF(b.left() + inset, y), QPointF(b.right() - b.width() * 0.16 + inset, y));
    }
    p.restore();
}

void Gusts(QPainter& p, const QRectF& b, QColor colour, double width) {
    p.save();
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const double h = b.height();
    // Three strokes sit at 15%, 50% and 85% of the height and end at 72%, 92% and 60% of the
    // width. Only the middle stroke starts at the left edge.
    const double rows[] = {0.15, 0.5, 0.85};
    const double ends[] = {0.72, 0.92, 0.6};
    for (int i = 0; i < 3; ++i) {
        const double y = b.top() + h * rows[i];
        const double end = b.left() + b.width() * ends[i];
        const double curl = qMax(2.5, h * 0.16);
        QPainterPath s;
        s.moveTo(b.left() + (i == 1 ? 0 : b.width() * 0.1), y);
        s.lineTo(end, y);
        // The curl circle's bottom point is exactly (end, y). Starting at -90 degrees and sweeping
        // 250 degrees anticlockwise continues the stroke upward into a hook.
        s.arcTo(QRectF(end - curl, y - 2 * curl, 2 * curl, 2 * curl), -90, 250);
        p.drawPath(s);
    }
    p.restore();
}

void Thermometer(QPainter& p, const QRectF& b, QColor fill, double level) {
    const double w = b.width();
    const double bulb = w * 0.5;
    // The tube is 44% of the width and stops 1.4 bulb radii above the bottom. The bulb has a
    // radius of half the width and sits its own radius above the bottom.
    const QRectF tube(b.center().x() - w * 0.22, b.top(), w * 0.44, b.height() - bulb * 1.4);
    const QPointF bc(b.center().x(), b.bottom() - bulb);
    QPainterPath shape;
    shape.addRoundedRect(tube, tube.width() / 2, tube.width() / 2);
    shape.addEllipse(bc, bulb, bulb);
    // Simplifying merges the tube and bulb into one outline, so no seam is stroked where they
    // overlap.
    shape = shape.simplified();
    p.save();
    p.setBrush(QColor(250, 252, 255));
    p.setPen(QPen(QColor(110, 125, 145), qMax(1.0, w * 0.08)));
    p.drawPath(shape);
    const double inner = tube.width() * 0.42;
    // level runs from 0 to 1. At 1 the column top is half the column width below the tube top, and
    // at 0 it is that much above the tube bottom. The column reaches down to the bulb centre,
    // where the inner disc joins it.
    const double top = tube.top() + (tube.height() - inner) * (1.0 - level) + inner / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(b.center().x() - inner / 2, top, inner, bc.y() - top), inner / 2,
                      inner / 2);
    p.drawEllipse(bc, bulb * 0.68, bulb * 0.68);
    p.restore();
}

void DrawCondition(QPainter& p, const Condition& c) {
    const bool wet = c.precip != Precip::None;
    // With precipitation the clouds are raised 12 units, so the marks drawn at y 60 fit below
    // them.
    const double lift = wet ? 12 : 0;
    const bool stormy = c.precip == Precip::SevereThunder || c.precip == Precip::Thunder ||
                        c.precip == Precip::HeavyRain || c.precip == Precip::HeavySnow ||
                        c.precip == Precip::DryThunder;
    const CloudTone front = stormy ? CloudTone::Grey : CloudTone::Light;
    const CloudTone back = stormy ? CloudTone::Dark : CloudTone::Grey;
    // A clear sky with no extra gets a large centred sun or moon. Any other clear sky gets a
    // smaller one up and to the left.
    const bool lone = c.sky == Sky::Clear && c.extra == Extra::None;

    // Night pictures without a moon of their own get a small one in the corner.
    const bool ownBody = c.sky == Sky::Clear || c.sky == Sky::MostlyClear || c.sky == Sky::Partly ||
                         c.sky == Sky::MostlyCloudy ||
                         (c.sky == Sky::None && c.extra == Extra::Fog);
    if (c.night && !ownBody)
        Moon(p, {13, 13}, 10);

    switch (c.sky) {
    case Sky::None:
        break;
    case Sky::Clear:
        if (lone) {
            if (c.night) {
                Moon(p, {46, 44}, 27);
                Star(p, {76, 18}, 6);
                Star(p, {84, 44}, 4.5);
                Star(p, {66, 66}, 3.5);
            } else {
                Body(p, c, {50, 42}, 20);
            }
        } else {
            Body(p, c, {36, 32}, 16);
        }
        break;
    case Sky::MostlyClear:
        Body(p, c, {42, 36}, 18);
        Cloud(p, QRectF(46, 46, 46, 30), CloudTone::White, c.night);
        break;
    case Sky::Partly:
        // With precipitation the body shrinks from 16 to 12 and rises 5 units, matching the lifted
        // cloud.
        Body(p, c, {34, wet ? 23.0 : 28.0}, wet ? 12 : 16);
        Cloud(p, QRectF(20, 30 - lift, 72, 44), CloudTone::White, c.night);
        break;
    case Sky::MostlyCloudy:
        Body(p, c, {28, wet ? 20.0 : 24.0}, 11);
        Cloud(p, QRectF(40, 12 - lift, 54, 34), back, c.night);
        Cloud(p, QRectF(10, 30 - lift, 70, 44), front, c.night);
        break;
    case Sky::Overcast:
        // The back cloud rises only half the lift, keeping it behind the front cloud.
        Cloud(p, QRectF(38, 8 - lift * 0.5, 56, 36), back, c.night);
        Cloud(p, QRectF(8, 26 - lift, 74, 46), front, c.night);
        break;
    }

    // Marks run from x 16 to 88 and are drawn after the clouds, so the drops paint over the cloud
    // bottoms.
    if (wet)
        Marks(p, c, 60, 16, 88);

    switch (c.extra) {
    case Extra::None:
        break;
    case Extra::Fog:
        if (c.sky == Sky::None)
            Body(p, c, {50, 26}, 14);
        // Fog with no sky fills the frame below its body with four lines. Under a sky it adds two
        // lines low at y 62.
        Lines(p, QRectF(12, c.sky == Sky::None ? 44 : 62, 76, c.sky == Sky::None ? 34 : 16),
              c.sky == Sky::None ? 4 : 2, QColor(128, 142, 160), 4.2);
        break;
    case Extra::Haze:
        Lines(p, QRectF(14, 48, 74, 28), 4, QColor(196, 168, 120), 4.0);
        break;
    case Extra::Smoke:
        Puffs(p, QColor(128, 132, 140));
        break;
    case Extra::Dust:
        Gusts(p, QRectF(12, 22, 70, 40), QColor(184, 142, 86), 4.0);
        // The dust dots set the pen and brush without saving, so both stay set after this call.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(184, 142, 86));
        for (QPointF d : {QPointF(24, 72), QPointF(40, 76), QPointF(58, 72), QPointF(74, 77)})
            p.drawEllipse(d, 2.2, 2.2);
        break;
    case Extra::Wind:
        // The gusts take the space left: the whole frame with no sky, a band below dry clouds, or
        // a small patch at the right when marks fill the bottom.
        if (c.sky == Sky::None)
            Gusts(p, QRectF(12, 18, 74, 48), QColor(80, 120, 170), 5.0);
        else if (!wet)
            Gusts(p, QRectF(22, 64, 62, 18), QColor(80, 120, 170), 3.4);
        else
            Gusts(p, QRectF(56, 54, 40, 14), QColor(80, 120, 170), 3.0);
        break;
    case Extra::Hot:
        Thermometer(p, QRectF(66, 8, 22, 70), QColor(230, 50, 40), 0.85);
        break;
    case Extra::Cold:
        Thermometer(p, QRectF(24, 8, 22, 70), QColor(40, 110, 220), 0.2);
        Flake(p, {66, 38}, 17, kSnow);
        break;
    case Extra::Tornado:
        Tornado(p);
        break;
    case Extra::TropicalStorm:
        Spiral(p, {50, 42}, 32, false);
        break;
    case Extra::Hurricane:
        Spiral(p, {50, 42}, 34, true);
        break;
    case Extra::Frost:
        // With no sky, frost is drawn as freezing fog: fog lines plus a flake in the upper right.
        if (c.sky == Sky::None) { // freezing fog
            Lines(p, QRectF(12, 30, 76, 40), 4, QColor(128, 142, 160), 4.2);
            Flake(p, {72, 20}, 11, kIce.darker(120));
        } else {
            Flake(p, {66, 56}, 14, kIce.darker(115));
            Flake(p, {34, 68}, 8, kIce.darker(115));
        }
        break;
    }
}

} // namespace gen::art
