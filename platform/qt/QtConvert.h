#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

// Conversions between the platform's plain types and Qt's.
namespace platform::qt {

inline QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}
inline Rect fromQRect(const QRect& r) {
    return Rect::fromSize(r.x(), r.y(), r.width(), r.height());
}
inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string fromQString(const QString& s) {
    return s.toUtf8().toStdString();
}

// A QImage that reads the canvas's own pixels (no copy); valid while the canvas lives.
QImage viewOf(const Canvas& canvas);
// The canvas as an image with an alpha channel: pixels whose mask pixel is not black are
// transparent. No mask: fully opaque.
QImage withMask(const Canvas& image, const Canvas* mask);
// The union of the rectangles.
QRegion toQRegion(const Region& region);

} // namespace platform::qt
