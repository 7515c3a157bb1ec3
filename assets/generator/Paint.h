// Drawing helpers shared by every picture: fonts, panels with soft shadows, colour steps.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace gen {

// Registers the Liberation Sans faces shipped with the system; false when one is missing.
bool RegisterFonts();

// The interface face at a point size on a 96 dpi screen (as the program sizes its fonts).
QFont UiFont(double points, bool bold);

// A transparent ARGB canvas, or an opaque one filled with a colour.
QImage NewImage(int w, int h, QColor fill = Qt::transparent);

// A painter with antialiasing for shapes and text.
void Smooth(QPainter& p);

// A blurred drop shadow under a rounded rectangle, built from stacked translucent outlines.
void SoftShadow(QPainter& p, const QRectF& r, double radius, double spread, int alpha,
                QPointF offset = {0, 2});

// A rounded panel with a vertical gradient and a one-pixel border.
void Panel(QPainter& p, const QRectF& r, double radius, QColor top, QColor bottom, QColor border);

// Text drawn with its baseline at y: aligned left, centred or right on x.
enum class Align { Left, Centre, Right };
void Text(QPainter& p, double x, double y, const QString& text, const QFont& font, QColor colour,
          Align align = Align::Left);

} // namespace gen
