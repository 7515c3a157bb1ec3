#include "platform/qt/QtConvert.h"

namespace platform::qt {

QImage viewOf(const Canvas& canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return QImage();
    return QImage(reinterpret_cast<const uchar*>(canvas.row(0)), canvas.width(), canvas.height(),
                  qsizetype(canvas.width()) * 4, QImage::Format_RGB32);
}

QImage withMask(const Canvas& image, const Canvas* mask) {
    QImage out = viewOf(image).convertToFormat(QImage::Format_ARGB32);
    if (!mask)
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const Color m = mask->pixel(x, y);
            if (m != 0 && m != kInvalidColor)
                line[x] = 0;
        }
    }
    return out;
}

QRegion toQRegion(const Region& region) {
    QRegion out;
    for (const Rect& r : region)
        if (!r.empty())
            out += toQRect(r);
    return out;
}

} // namespace platform::qt
