#include "platform/qt/QtCanvas.h"

#include "platform/qt/QtConvert.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QTextLayout>

#include <cstring>
#include <deque>
#include <optional>
#include <sys/stat.h>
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

// Text as it is drawn: its glyphs, placed with the baseline at 0 and the pen at 0, and its
// advance rounded as QFontMetrics rounds it.
struct LaidOutText {
    QList<QGlyphRun> runs;
    int width = 0;
};

// A font and its metrics for one spec. Making them resolves the family and loads the face each
// time, which cost more than the drawing of a short reading: the window draws the same few
// fonts again and again, so each thread keeps the last ones it used.
struct ResolvedFont {
    FontSpec spec;
    QFont font;
    QFontMetrics metrics;
    // The texts drawn in this font, laid out: measuring or drawing them again shapes nothing,
    // and drawing only places the glyphs kept in Qt's glyph cache. The compass and the readings
    // measure and draw the same few texts several times a second, and a new text (the clock's
    // next second) is shaped once for both.
    mutable QHash<QString, LaidOutText> layouts;

    int width(const QString& text) const {
        // Tabs and other control characters are measured as Qt measures them, not laid out.
        for (QChar c : text)
            if (c.unicode() < 0x20)
                return metrics.horizontalAdvance(text);
        return laidOut(text).width;
    }

    const LaidOutText& laidOut(const QString& text) const {
        constexpr qsizetype kKeptLayouts = 256;
        if (auto found = layouts.constFind(text); found != layouts.cend())
            return *found;
        if (layouts.size() >= kKeptLayouts)
            layouts.clear();
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        LaidOutText result;
        if (line.isValid()) {
            result.width = qRound(line.horizontalAdvance());
            // The line's top is at 0: move the glyphs up so that the baseline is.
            const qreal ascent = line.ascent();
            result.runs = layout.glyphRuns();
            for (QGlyphRun& run : result.runs) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions)
                    p.ry() -= ascent;
                run.setPositions(positions);
            }
        }
        return *layouts.insert(text, std::move(result));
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

void warmUpDrawing() {
    // Reading the font configuration and listing the installed fonts is shared by every thread;
    // the first face to measure pays for it unless it was done here before.
    QFontDatabase::families();
    const FontSpec plain;
    QFontMetrics(toQFont(plain)).horizontalAdvance(QStringLiteral("0"));
    // So are the image readers that come as plugins (JPEG, GIF and icons; a reader may ask them
    // before the built-in formats): asking a reader whether it can read loads its plugin, which
    // the first picture would otherwise wait for.
    for (const char* format : {"jpeg", "gif", "ico"}) {
        QBuffer empty;
        QImageReader(&empty, format).canRead();
    }
}

TextMetrics QtCanvas::measureText(std::string_view text, const FontSpec& font) const {
    const ResolvedFont& cached = resolved(font);
    return {cached.width(toQString(text)), cached.metrics.ascent(), cached.metrics.descent()};
}

QImage& QtCanvas::paintTarget() {
    // Qt keeps a paint engine with the image it paints on: making one for every text cost more
    // than drawing a short reading, so the image over the pixels lives as long as they stay put.
    const auto* pixels = reinterpret_cast<const uchar*>(bits());
    if (target_.constBits() != pixels || target_.width() != deviceWidth() ||
        target_.height() != deviceHeight())
        target_ = QImage(reinterpret_cast<uchar*>(bits()), deviceWidth(), deviceHeight(),
                         qsizetype(deviceWidth()) * 4, QImage::Format_RGB32);
    return target_;
}

void QtCanvas::releasePixels() {
    target_ = QImage();
    MemoryCanvas::releasePixels();
}

void QtCanvas::drawText(Point anchor, std::string_view text, const FontSpec& font, Color colour,
                        TextAnchor how, std::span<const int> advances) {
    if (width() <= 0 || height() <= 0 || text.empty())
        return;
    const QString qtext = toQString(text);
    const ResolvedFont& cached = resolved(font);
    const QFontMetrics& fm = cached.metrics;
    QPainter painter(&paintTarget());
    // In units: the glyphs are drawn at the device pixels, as sharp as the screen allows.
    if (scale() != 1)
        painter.scale(scale(), scale());
    painter.setFont(cached.font);
    painter.setPen(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    auto drawAt = [&](int x, int baseline, const QString& piece) {
        for (const QGlyphRun& run : cached.laidOut(piece).runs)
            painter.drawGlyphRun(QPointF(x, baseline), run);
    };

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
        drawAt(x, baseline, qtext);
        return;
    }
    // Fixed advances: one character at a time; characters beyond the list keep their own.
    const QList<uint> chars = qtext.toUcs4();
    std::vector<int> steps(size_t(chars.size()));
    int total = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i] =
            i < advances.size()
                ? advances[i]
                : cached.width(QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1));
        total += steps[i];
    }
    if (how == TextAnchor::CentreBaseline)
        x -= total / 2;
    else if (how == TextAnchor::RightBaseline)
        x -= total;
    for (size_t i = 0; i < steps.size(); ++i) {
        drawAt(x, baseline, QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[i]), 1));
        x += steps[i];
    }
}

namespace {

std::unique_ptr<Canvas> decodeNow(const std::string& path) {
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

// What tells one file from its replacement: a picture saved again under the same name differs
// in inode (written beside and renamed) or in size and time of change.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_ctim};
}

} // namespace

struct QtImageDecoder::Ahead {
    std::optional<FileStamp> before;
    std::optional<FileStamp> after;
    std::unique_ptr<Canvas> canvas;
};

QtImageDecoder::QtImageDecoder() = default;

QtImageDecoder::~QtImageDecoder() {
    dropDecodedAhead();
}

void QtImageDecoder::decodeAhead(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (ahead_.count(path))
        return;
    ahead_[path] = std::async(std::launch::async, [path] {
        Ahead result;
        result.before = stampOf(path);
        if (result.before)
            result.canvas = decodeNow(path);
        result.after = stampOf(path);
        return result;
    });
}

void QtImageDecoder::finishDecodingAhead() {
    std::lock_guard lock(mutex_); // the decoding threads never take it
    for (auto& [path, pending] : ahead_)
        pending.wait();
}

void QtImageDecoder::dropDecodedAhead() {
    std::map<std::string, std::future<Ahead>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(ahead_);
    } // waits here, without the lock, for decodings still running
}

std::unique_ptr<Canvas> QtImageDecoder::decodeFile(const std::string& path) {
    std::future<Ahead> pending;
    {
        std::lock_guard lock(mutex_);
        if (auto found = ahead_.find(path); found != ahead_.end()) {
            pending = std::move(found->second);
            ahead_.erase(found);
        }
    }
    if (pending.valid()) {
        Ahead ahead = pending.get();
        const std::optional<FileStamp> now = stampOf(path);
        if (ahead.canvas && now && ahead.before == now && ahead.after == now)
            return std::move(ahead.canvas);
    }
    return decodeNow(path);
}

} // namespace platform::qt
