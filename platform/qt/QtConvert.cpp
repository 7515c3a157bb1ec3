#include "platform/qt/QtConvert.h"

namespace platform::qt {

QImage viewOf(const Canvas& canvas) {
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return QImage();
    QImage view(reinterpret_cast<const uchar*>(canvas.row(0)), canvas.deviceWidth(),
                canvas.deviceHeight(), qsizetype(canvas.deviceWidth()) * 4, QImage::Format_RGB32);
    view.setDevicePixelRatio(canvas.scale());
    return view;
}

QImage withMask(const Canvas& image, const Canvas* mask) {
    QImage out = viewOf(image).convertToFormat(QImage::Format_ARGB32);
    if (!mask)
        return out;
    const int scale = image.scale();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const Color m = mask->pixel(x / scale, y / scale);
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
