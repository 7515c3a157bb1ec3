#include "Emblem.h"

#include "WeatherArt.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace gen {

void DrawEmblem(QPainter& p, bool muted) {
    p.save();
    if (muted) {
        // No live data: a pale disc in place of the sun and no bolt.
        QRadialGradient g(QPointF(58, 28), 24);
        g.setColorAt(0, QColor(246, 248, 251));
        g.setColorAt(1, QColor(196, 204, 216));
        p.setBrush(g);
        p.setPen(QPen(QColor(150, 160, 176), 1.2));
        p.drawEllipse(QPointF(64, 34), 19, 19);
    } else {
        art::Sun(p, {64, 34}, 19);
    }
    art::Cloud(p, QRectF(6, 34, 84, 50), muted ? art::CloudTone::Grey : art::CloudTone::White);
    if (!muted)
        art::Bolt(p, {38, 58}, 40);
    p.restore();
}

void DrawEmblemTile(QPainter& p, double size, bool muted) {
    p.save();
    const QRectF tile(size * 0.03, size * 0.03, size * 0.94, size * 0.94);
    QLinearGradient g(tile.topLeft(), tile.bottomRight());
    g.setColorAt(0, muted ? QColor(150, 165, 185) : QColor(74, 160, 240));
    g.setColorAt(1, muted ? QColor(90, 104, 124) : QColor(22, 76, 160));
    p.setBrush(g);
    p.setPen(QPen(muted ? QColor(70, 80, 96) : QColor(14, 52, 118), qMax(1.0, size / 32)));
    p.drawRoundedRect(tile, size * 0.22, size * 0.22);
    p.translate(size * 0.06, size * 0.02);
    p.scale(size * 0.0088, size * 0.0088);
    DrawEmblem(p, muted);
    p.restore();
}

} // namespace gen
