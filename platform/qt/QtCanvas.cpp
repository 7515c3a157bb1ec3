#include "platform/qt/QtCanvas.h"

#include "platform/qt/QtConvert.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <cstring>
#include <deque>
#include <vector>

namespace platform::qt {

namespace {

QFont toQFont(const FontSpec& spec) {
    QFont font(toQString(spec.face));
    font.setPixelSize(std::max(1, spec.pixelSize));
    font.setWeight(QFont::Weight(std::clamp(spec.weight, 100, 900)));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setKerning(false); // advances add up character by character, as the layout expects
    return font;
}

// A font and its metrics for one spec. Making them resolves the family and loads the face each
// time, which cost more than the drawing of a short reading: the window draws the same few
// fonts again and again, so each thread keeps the last ones it used.
struct ResolvedFont {
    FontSpec spec;
    QFont font;
    QFontMetrics metrics;
    // Widths of the texts drawn in this font: measuring shapes the whole text again, and the
    // compass and the readings draw the same few texts several times a second.
    mutable QHash<QString, int> widths;

    int width(const QString& text) const {
        constexpr qsizetype kKeptWidths = 256;
        if (auto found = widths.constFind(text); found != widths.cend())
            return *found;
        if (widths.size() >= kKeptWidths)
            widths.clear();
        const int w = metrics.horizontalAdvance(text);
        widths.insert(text, w);
        return w;
    }
};

const ResolvedFont& resolved(const FontSpec& spec) {
    constexpr size_t kKept = 32;
    thread_local std::deque<ResolvedFont> fonts;
    for (const ResolvedFont& f : fonts)
        if (f.spec.pixelSize == spec.pixelSize && f.spec.weight == spec.weight &&
            f.spec.italic == spec.italic && f.spec.underline == spec.underline &&
            f.spec.face == spec.face)
            return f;
    if (fonts.size() == kKept)
        fonts.pop_back();
    QFont font = toQFont(spec);
    fonts.push_front({spec, font, QFontMetrics(font), {}});
    return fonts.front();
}

} // namespace

void installFontSubstitutes() {
    QFont::insertSubstitution("Arial", "Liberation Sans");
}

TextMetrics QtCanvas::measureText(std::string_view text, const FontSpec& font) const {
    const ResolvedFont& cached = resolved(font);
    return {cached.width(toQString(text)), cached.metrics.ascent(), cached.metrics.descent()};
}

void QtCanvas::drawText(Point anchor, std::string_view text, const FontSpec& font, Color colour,
                        TextAnchor how, std::span<const int> advances) {
    if (width() <= 0 || height() <= 0 || text.empty())
        return;
    const QString qtext = toQString(text);
    const ResolvedFont& cached = resolved(font);
    const QFont& qfont = cached.font;
    const QFontMetrics& fm = cached.metrics;
    QImage target(reinterpret_cast<uchar*>(bits()), width(), height(), qsizetype(width()) * 4,
                  QImage::Format_RGB32);
    QPainter painter(&target);
    painter.setFont(qfont);
    painter.setPen(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    int x = anchor.x;
    int baseline = anchor.y;
    if (how == TextAnchor::LeftTop)
        baseline += fm.ascent();
    if (advances.empty()) {
        const int width = cached.width(qtext);
        if (how == TextAnchor::CentreBaseline)
            x -= width / 2;
        else if (how == TextAnchor::RightBaseline)
            x -= width;
        painter.drawText(QPoint(x, baseline), qtext);
        return;
    }
    // Fixed advances: one character at a time; characters beyond the list keep their own.
    const QList<uint> chars = qtext.toUcs4();
    std::vector<int> steps(size_t(chars.size()));
    int total = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i] = i < advances.size() ? advances[i]
                                       : fm.horizontalAdvance(QString::fromUcs4(
                                             reinterpret_cast<const char32_t*>(&chars[i]), 1));
        total += steps[i];
    }
    if (how == TextAnchor::CentreBaseline)
        x -= total / 2;
    else if (how == TextAnchor::RightBaseline)
        x -= total;
    for (size_t i = 0; i < steps.size(); ++i) {
        painter.drawText(QPoint(x, baseline),
                         QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1));
        x += steps[i];
    }
}

std::unique_ptr<Canvas> QtImageDecoder::decodeFile(const std::string& path) {
    QImageReader reader(toQString(path));
    QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    if (image.hasAlphaChannel()) {
        // See-through parts of a picture show as black, as when copied onto a fresh canvas.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    } else {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    auto canvas = std::make_unique<QtCanvas>(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(canvas->row(y), image.constScanLine(y), size_t(image.width()) * 4);
    return canvas;
}

} // namespace platform::qt
