// Weather symbols drawn with vector shapes: the pieces of every condition picture and emblem.
#pragma once

#include "Conditions.h"

#include <QPainter>

namespace gen::art {

enum class CloudTone { White, Light, Grey, Dark };

void Sun(QPainter& p, QPointF centre, double radius, bool rays = true);
void Moon(QPainter& p, QPointF centre, double radius);
void Cloud(QPainter& p, const QRectF& box, CloudTone tone, bool night = false);
void Bolt(QPainter& p, QPointF top, double height);
void Drop(QPainter& p, QPointF top, double length, QColor colour);
void Flake(QPainter& p, QPointF centre, double radius, QColor colour);
void Pellet(QPainter& p, QPointF centre, double radius);
void Lines(QPainter& p, const QRectF& box, int count, QColor colour, double width);
void Gusts(QPainter& p, const QRectF& box, QColor colour, double width);
void Thermometer(QPainter& p, const QRectF& box, QColor fill, double level);

// A condition picture in a 100 x 84 box at the painter's origin (scale the painter to fit).
void DrawCondition(QPainter& p, const Condition& c);

} // namespace gen::art
