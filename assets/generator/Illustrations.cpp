#include "Illustrations.h"

#include "Emblem.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace gen {
namespace {

const QColor kDialog(240, 242, 246);
const QColor kHighlight(255, 190, 30);

void Taskbar(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(44, 56, 76));
    g.setColorAt(1, QColor(24, 32, 46));
    p.fillRect(r, g);
    p.setPen(QPen(QColor(90, 106, 132), 1));
    p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
}

void Clock(QPainter& p, double right, double mid) {
    Text(p, right, mid - 1, "10:42 AM", UiFont(7, false), QColor(235, 240, 248), Align::Right);
    Text(p, right, mid + 10, "6/14/2026", UiFont(7, false), QColor(190, 200, 215), Align::Right);
}

// Small generic tray glyphs: network bars and a speaker.
void TrayGlyphs(QPainter& p, double x, double mid) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 228, 240));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(x + i * 3, mid + 5 - i * 3, 2, 2 + i * 3));
    QPainterPath spk;
    spk.moveTo(x + 18, mid - 2);
    spk.lineTo(x + 21, mid - 2);
    spk.lineTo(x + 25, mid - 6);
    spk.lineTo(x + 25, mid + 6);
    spk.lineTo(x + 21, mid + 2);
    spk.lineTo(x + 18, mid + 2);
    spk.closeSubpath();
    p.drawPath(spk);
    p.setPen(QPen(QColor(220, 228, 240), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(x + 23, mid - 5, 6, 10), -60 * 16, 120 * 16);
    p.restore();
}

// The temperature as the program shows it in the tray.
void Temperature(QPainter& p, QPointF centre, bool ghost) {
    QFont f = UiFont(11, true);
    Text(p, centre.x(), centre.y() + 5, QString::fromUtf8("72\u00b0"), f,
         ghost ? QColor(255, 255, 255, 120) : QColor(255, 255, 255), Align::Centre);
}

void Ring(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(QPen(kHighlight, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 4, 4);
    p.restore();
}

void Pointer(QPainter& p, QPointF tip) {
    QPainterPath a;
    a.moveTo(tip);
    a.lineTo(tip + QPointF(0, 15));
    a.lineTo(tip + QPointF(3.6, 11.6));
    a.lineTo(tip + QPointF(6.2, 17.5));
    a.lineTo(tip + QPointF(8.8, 16.3));
    a.lineTo(tip + QPointF(6.2, 10.5));
    a.lineTo(tip + QPointF(11, 10.5));
    a.closeSubpath();
    p.save();
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(a);
    p.restore();
}

} // namespace

QImage DrawTrayIllustration() {
    QImage img = NewImage(320, 72, kDialog);
    QPainter p(&img);
    Smooth(p);
    const QRectF bar(0, 34, 320, 38);
    Taskbar(p, bar);
    const double mid = bar.center().y();
    // Running programs on the left, the tray on the right.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 88, 116));
        p.drawRoundedRect(QRectF(10 + i * 34, mid - 12, 26, 24), 4, 4);
    }
    p.save();
    p.translate(44, mid - 12);
    p.scale(0.24, 0.24);
    DrawEmblem(p, false);
    p.restore();
    TrayGlyphs(p, 190, mid);
    Temperature(p, {242, mid}, false);
    Ring(p, QRectF(226, mid - 13, 32, 26));
    Clock(p, 312, mid);
    Pointer(p, {250, mid + 2});
    // A callout above the icon.
    Text(p, 242, 22, "Click here", UiFont(9, true), QColor(30, 60, 120), Align::Centre);
    p.setPen(QPen(kHighlight, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(242, 26), QPointF(242, 33));
    return img;
}

QImage DrawOverflowIllustration() {
    QImage img = NewImage(240, 160, kDialog);
    QPainter p(&img);
    Smooth(p);
    const QRectF bar(0, 122, 240, 38);
    Taskbar(p, bar);
    const double mid = bar.center().y();
    // The overflow box, opened from the up arrow.
    const QRectF box(96, 40, 92, 66);
    SoftShadow(p, box, 6, 4, 70, {0, 2});
    p.setPen(QPen(QColor(90, 106, 132), 1));
    p.setBrush(QColor(36, 46, 64));
    p.drawRoundedRect(box, 6, 6);
    for (int i = 0; i < 6; ++i) {
        const QRectF slot(box.left() + 8 + (i % 3) * 27, box.top() + 8 + (i / 3) * 27, 22, 22);
        if (i == 4)
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 88, 116));
        p.drawRoundedRect(slot.adjusted(3, 3, -3, -3), 3, 3);
    }
    const QPointF from(box.left() + 8 + 27 + 11, box.top() + 8 + 27 + 11);
    Temperature(p, from, false);
    Ring(p, QRectF(from.x() - 14, from.y() - 12, 28, 24));
    // The up arrow that opened it.
    p.setPen(QPen(QColor(220, 228, 240), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QVector<QPointF>{{100, mid + 3}, {104, mid - 2}, {108, mid + 3}});
    TrayGlyphs(p, 118, mid);
    // Where it goes: next to the clock.
    const QPointF to(170, mid);
    Temperature(p, to, true);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(to.x() - 14, to.y() - 12, 28, 24), 4, 4);
    Clock(p, 236, mid);
    QPainterPath path;
    path.moveTo(from + QPointF(14, -4));
    path.cubicTo(QPointF(214, 72), QPointF(206, 108), to + QPointF(5, -14));
    p.setPen(QPen(kHighlight, 2.2, Qt::DashLine, Qt::RoundCap));
    p.drawPath(path);
    const QPointF head = to + QPointF(5, -14);
    p.setPen(Qt::NoPen);
    p.setBrush(kHighlight);
    p.drawPolygon(QPolygonF{head + QPointF(0, 3), head + QPointF(-5, -5), head + QPointF(5, -4)});
    Text(p, 8, 22, "Drag the temperature", UiFont(8, true), QColor(30, 60, 120));
    Text(p, 8, 35, "next to the clock", UiFont(8, true), QColor(30, 60, 120));
    return img;
}

} // namespace gen
