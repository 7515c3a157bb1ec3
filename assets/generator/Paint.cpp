#include "Paint.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>

namespace gen {
namespace {
QString family;
} // namespace

bool RegisterFonts() {
    const char* dir = "/usr/share/fonts/truetype/liberation/";
    for (const char* face : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString(dir) + face);
        if (id < 0)
            return false;
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (names.isEmpty())
            return false;
        family = names.front();
    }
    return true;
}

QFont UiFont(double points, bool bold) {
    QFont f(family);
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return f;
}

QImage NewImage(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void SoftShadow(QPainter& p, const QRectF& r, double radius, double spread, int alpha,
                QPointF offset) {
    p.save();
    p.setPen(Qt::NoPen);
    const int steps = qMax(1, int(spread));
    for (int i = steps; i >= 1; --i) {
        const double grow = i;
        const double fade = 1.0 - double(i) / (steps + 1);
        p.setBrush(QColor(0, 0, 0, qRound(alpha * fade * fade / steps * 2.0)));
        p.drawRoundedRect(r.translated(offset).adjusted(-grow, -grow, grow, grow), radius + grow,
                          radius + grow);
    }
    p.restore();
}

void Panel(QPainter& p, const QRectF& r, double radius, QColor top, QColor bottom, QColor border) {
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(border.alpha() ? QPen(border, 1) : QPen(Qt::NoPen));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void Text(QPainter& p, double x, double y, const QString& text, const QFont& font, QColor colour,
          Align align) {
    p.save();
    p.setFont(font);
    p.setPen(colour);
    const double w = QFontMetricsF(font).horizontalAdvance(text);
    if (align == Align::Centre)
        x -= w / 2;
    else if (align == Align::Right)
        x -= w;
    p.drawText(QPointF(x, y), text);
    p.restore();
}

} // namespace gen
