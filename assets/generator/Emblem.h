// The product's emblem: a sun behind a cloud with a lightning bolt.
#pragma once

#include <QPainter>

namespace gen {

// The emblem in a 100 x 100 box at the painter's origin; muted draws it in greys.
void DrawEmblem(QPainter& p, bool muted);

// The emblem on a rounded blue tile filling a square of the given size (the program icon).
void DrawEmblemTile(QPainter& p, double size, bool muted);

} // namespace gen
