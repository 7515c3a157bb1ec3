#include "GuiHelpers.h"

#include "platform/MemoryCanvas.h"
#include "platform/qt/QtCanvas.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

using namespace platform;
using gui_test::inkBounds;

constexpr Color kBlack = 0, kWhite = 0xFFFFFF;

// Pixel work must come out the same on the toolkit-free canvas the core tests use and on the
// desktop's canvas.
enum class Kind { Memory, Qt };
class PixelTest : public testing::TestWithParam<Kind> {
protected:
    std::unique_ptr<Canvas> make(int w, int h, int scale = 1) {
        if (GetParam() == Kind::Memory)
            return std::make_unique<MemoryCanvas>(w, h, kBlack, scale);
        return std::make_unique<qt::QtCanvas>(w, h, kBlack, scale);
    }
    // The device pixels of a canvas that are not black, as a rectangle.
    static Rect deviceInk(const Canvas& c) {
        Rect r{c.deviceWidth(), c.deviceHeight(), 0, 0};
        for (int y = 0; y < c.deviceHeight(); ++y)
            for (int x = 0; x < c.deviceWidth(); ++x)
                if ((c.row(y)[x] & 0xFFFFFF) != 0)
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
        return r.empty() ? Rect{} : r;
    }
};

TEST_P(PixelTest, ColoursKeepTheirChannelsAndOutsideReadsInvalid) {
    auto c = make(4, 3);
    c->setPixel(1, 2, rgb(10, 20, 30));
    EXPECT_EQ(c->pixel(1, 2), rgb(10, 20, 30));
    EXPECT_EQ(c->row(2)[1], 0xFF0A141Eu); // stored as 0xFFRRGGBB for the window to show as is
    EXPECT_EQ(c->pixel(0, 0), kBlack);
    EXPECT_EQ(c->pixel(4, 0), kInvalidColor);
    EXPECT_EQ(c->pixel(-1, 0), kInvalidColor);
    c->setPixel(9, 9, kWhite); // ignored
}

TEST_P(PixelTest, CopyClipsOnBothSidesAndKeepsSourceAndDestinationInStep) {
    auto src = make(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            src->setPixel(x, y, rgb(uint8_t(x), uint8_t(y), 7));
    struct Case {
        Point from;
        Rect to;
        Point probe;    // destination pixel
        Color expected; // kBlack: untouched
    };
    const Case cases[] = {
        {{2, 3}, {0, 0, 4, 4}, {1, 1}, rgb(3, 4, 7)},   // plain copy
        {{2, 3}, {0, 0, 4, 4}, {4, 0}, kBlack},         // right of the destination
        {{8, 8}, {0, 0, 5, 5}, {1, 1}, rgb(9, 9, 7)},   // source runs out
        {{8, 8}, {0, 0, 5, 5}, {2, 2}, kBlack},         // ... and nothing beyond it
        {{0, 0}, {-2, -3, 3, 3}, {0, 0}, rgb(2, 3, 7)}, // destination starts outside
        {{-1, -1}, {0, 0, 3, 3}, {0, 0}, kBlack},       // source starts outside
        {{-1, -1}, {0, 0, 3, 3}, {1, 1}, rgb(0, 0, 7)},
    };
    for (const Case& k : cases) {
        auto dst = make(6, 6);
        dst->copyFrom(*src, k.from, k.to);
        EXPECT_EQ(dst->pixel(k.probe.x, k.probe.y), k.expected)
            << "from (" << k.from.x << "," << k.from.y << ") probe (" << k.probe.x << ","
            << k.probe.y << ")";
    }
}

TEST_P(PixelTest, CopyWithinOneCanvasDownwardsDoesNotSmear) {
    auto c = make(3, 4);
    for (int y = 0; y < 4; ++y)
        c->fillRect({0, y, 3, y + 1}, rgb(uint8_t(y * 10), 0, 0));
    c->copyFrom(*c, {0, 0}, {0, 1, 3, 4});
    EXPECT_EQ(c->pixel(1, 1), rgb(0, 0, 0));
    EXPECT_EQ(c->pixel(1, 2), rgb(10, 0, 0));
    EXPECT_EQ(c->pixel(1, 3), rgb(20, 0, 0));
}

TEST_P(PixelTest, FillRectCoversLeftAndTopButNotRightAndBottom) {
    auto c = make(10, 10);
    c->fillRect({2, 3, 5, 6}, kWhite);
    EXPECT_EQ(inkBounds(*c, kBlack), (Rect{2, 3, 5, 6}));
    c->fillRect({-5, -5, 1, 1}, kWhite); // clipped, no crash
    EXPECT_EQ(c->pixel(0, 0), kWhite);
}

// A hidden window's back buffer lets its pixels go; whatever touches it next finds it whole again.
TEST_P(PixelTest, ReleasedPixelsComeBackInTheFirstColourAtTheSameSize) {
    auto c = make(6, 4);
    c->fillRect(c->bounds(), kWhite);
    c->releasePixels();
    EXPECT_EQ(c->bounds(), (Rect{0, 0, 6, 4}));
    EXPECT_EQ(c->pixel(5, 3), kBlack);
    c->releasePixels();
    c->setPixel(2, 1, kWhite);
    EXPECT_EQ(inkBounds(*c, kBlack), (Rect{2, 1, 3, 2}));
    c->releasePixels();
    c->drawText({0, 4}, "W", FontSpec::fromPoints(9), kWhite); // text finds its pixels too
    EXPECT_NE(inkBounds(*c, kBlack), Rect{});

    MemoryCanvas filled(3, 3, rgb(1, 2, 3));
    filled.releasePixels();
    EXPECT_FALSE(filled.holdsPixels());
    EXPECT_EQ(filled.pixel(2, 2), rgb(1, 2, 3));

    MemoryCanvas fresh(3, 3, rgb(1, 2, 3)); // made for a hidden window: no pixels until used
    EXPECT_FALSE(fresh.holdsPixels());
    EXPECT_EQ(fresh.pixel(2, 2), rgb(1, 2, 3));
    EXPECT_TRUE(fresh.holdsPixels());
}

TEST_P(PixelTest, PolygonFillsPixelsWhoseCentresAreInsideAndTracesItsOutline) {
    auto c = make(20, 20);
    const Point square[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    c->polygon(square, kWhite);
    EXPECT_EQ(inkBounds(*c, kBlack), (Rect{2, 2, 12, 12}));

    auto d = make(20, 20);
    const Color red = rgb(255, 0, 0);
    d->polygon(square, kWhite, red);
    EXPECT_EQ(inkBounds(*d, kBlack), (Rect{2, 2, 13, 13})); // the outline includes its end points
    EXPECT_EQ(d->pixel(12, 12), red);
    EXPECT_EQ(d->pixel(2, 7), red);
    EXPECT_EQ(d->pixel(7, 7), kWhite);

    // A triangle: every filled pixel lies under the slanted edge.
    auto t = make(20, 20);
    const Point triangle[] = {{0, 0}, {16, 0}, {0, 16}};
    t->polygon(triangle, kWhite);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(t->pixel(x, y) == kWhite, x + y + 1 < 16) << x << "," << y;
}

// A back buffer at twice the density: every call takes units and covers their device pixels;
// polygons are sampled at the device pixels, pictures of the plain density are enlarged
// smoothly, and copies between canvases of the same density stay exact.
TEST_P(PixelTest, AtTwiceTheDensityCallsTakeUnitsAndDrawAtTheDevicePixels) {
    auto c = make(20, 10, 2);
    EXPECT_EQ(c->scale(), 2);
    EXPECT_EQ(c->bounds(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ((Size{c->deviceWidth(), c->deviceHeight()}), (Size{40, 20}));
    c->fillRect({2, 3, 5, 6}, kWhite);
    EXPECT_EQ(deviceInk(*c), (Rect{4, 6, 10, 12}));
    c->fillRect(c->bounds(), kBlack);
    c->setPixel(7, 1, rgb(1, 2, 3));
    EXPECT_EQ(c->pixel(7, 1), rgb(1, 2, 3));
    EXPECT_EQ(deviceInk(*c), (Rect{14, 2, 16, 4}));

    // The slanted edge of a triangle steps once per device pixel, not once per unit.
    auto t = make(20, 20, 2);
    const Point triangle[] = {{0, 0}, {16, 0}, {0, 16}};
    t->polygon(triangle, kWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ((t->row(y)[x] & 0xFFFFFF) != 0, x + y + 1 < 32) << x << "," << y;

    // A picture of the plain density, black on the left and white on the right: enlarged, the
    // edge between them passes through greys, and away from it the colours stay as they were.
    auto picture = make(8, 4);
    picture->fillRect({4, 0, 8, 4}, kWhite);
    auto enlarged = make(8, 4, 2);
    enlarged->copyFrom(*picture, {0, 0}, picture->bounds());
    const uint32_t* line = enlarged->row(3);
    EXPECT_EQ(line[0] & 0xFF, 0u);
    EXPECT_EQ(line[15] & 0xFF, 255u);
    int greys = 0;
    for (int x = 1; x < 16; ++x) {
        EXPECT_GE(line[x] & 0xFF, line[x - 1] & 0xFF) << x; // rises steadily
        greys += (line[x] & 0xFF) > 0 && (line[x] & 0xFF) < 255;
    }
    EXPECT_GE(greys, 2);
    // Only the part copied is read: a piece of a sheet does not take in its neighbours.
    auto piece = make(4, 4, 2);
    piece->copyFrom(*picture, {0, 0}, {0, 0, 4, 4});
    EXPECT_EQ(deviceInk(*piece), Rect{});

    auto same = make(8, 4, 2);
    same->copyFrom(*enlarged, {0, 0}, enlarged->bounds());
    EXPECT_EQ(std::memcmp(same->row(3), enlarged->row(3), 16 * 4), 0);
}

// Polygons that share an edge (the faces of the compass arrow) meet without a gap between them,
// whichever way round each one runs, at the plain density and at twice it.
TEST_P(PixelTest, PolygonsSharingAnEdgeLeaveNoGap) {
    for (int scale : {1, 2}) {
        for (const auto& [w, h] : {std::pair{37, 23}, std::pair{29, 41}, std::pair{61, 17}}) {
            auto c = make(70, 50, scale);
            const Point upper[] = {{0, 0}, {w, 0}, {0, h}};
            const Point lower[] = {{w, 0}, {w, h}, {0, h}};
            c->polygon(upper, kWhite);
            c->polygon(lower, kWhite);
            int gaps = 0;
            for (int y = 0; y < h * scale; ++y)
                for (int x = 0; x < w * scale; ++x)
                    gaps += (c->row(y)[x] & 0xFFFFFF) == 0;
            EXPECT_EQ(gaps, 0) << w << "x" << h << " at " << scale;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Canvases, PixelTest, testing::Values(Kind::Memory, Kind::Qt),
                         [](const auto& info) {
                             return info.param == Kind::Memory ? "Memory" : "Qt";
                         });

// Real glyphs.
class TextTest : public testing::Test {
protected:
    qt::QtCanvas canvas{300, 100};
    void clear() { canvas.fillRect(canvas.bounds(), kBlack); }
};

TEST_F(TextTest, ArialIsServedByLiberationSans) {
    EXPECT_EQ(QFontInfo(QFont("Arial")).family().toStdString(), "Liberation Sans");
}

TEST_F(TextTest, SizesFollowPointsAtNinetySixDpi) {
    // A 20-point capital H is 27 pixels of em, so about 19 pixels of ink (cap height 0.716 em),
    // whatever dots per inch the screen reports.
    EXPECT_EQ(FontSpec::pixelsFromPoints(20), 27);
    EXPECT_EQ(FontSpec::pixelsFromPoints(9), 12);
    EXPECT_EQ(FontSpec::pixelsFromPoints(7), 9);
    canvas.drawText({50, 60}, "H", FontSpec::fromPoints(20, 700), kWhite);
    const Rect ink = inkBounds(canvas, kBlack);
    EXPECT_NEAR(ink.height(), 19, 1);
}

TEST_F(TextTest, AnchorsOnTheBaselineAtLeftCentreOrRight) {
    const FontSpec font = FontSpec::fromPoints(9, 700);
    const int advance = canvas.measureText("HHHH", font).width;
    ASSERT_GT(advance, 20);
    struct Case {
        TextAnchor anchor;
        int expectedLeft;
    };
    for (const Case& k :
         {Case{TextAnchor::LeftBaseline, 150}, Case{TextAnchor::CentreBaseline, 150 - advance / 2},
          Case{TextAnchor::RightBaseline, 150 - advance}}) {
        clear();
        canvas.drawText({150, 50}, "HHHH", font, kWhite, k.anchor);
        const Rect ink = inkBounds(canvas, kBlack);
        EXPECT_EQ(ink.bottom, 50) << "capitals stand on the baseline";
        EXPECT_NEAR(ink.left, k.expectedLeft, 2) << int(k.anchor);
        EXPECT_NEAR(ink.right, k.expectedLeft + advance, 3) << int(k.anchor);
    }
    clear();
    canvas.drawText({150, 50}, "H", font, kWhite, TextAnchor::LeftTop);
    const TextMetrics m = canvas.measureText("H", font);
    EXPECT_EQ(inkBounds(canvas, kBlack).bottom, 50 + m.ascent);
}

TEST_F(TextTest, UnderlineDrawsBelowTheBaselineAndBackgroundStaysTransparent) {
    const Color back = rgb(0, 0, 120);
    canvas.fillRect(canvas.bounds(), back);
    canvas.drawText({20, 50}, "Tell a friend", FontSpec::fromPoints(7, 400, true), kWhite);
    const Rect ink = inkBounds(canvas, back);
    EXPECT_GT(ink.bottom, 50);
    // Between the letters the old background shows.
    EXPECT_EQ(canvas.pixel(ink.left + 1, ink.top), back);

    clear();
    canvas.drawText({20, 50}, "Tell a friend", FontSpec::fromPoints(7, 400, false), kWhite);
    EXPECT_LE(inkBounds(canvas, kBlack).bottom, 50);
}

// Text laid out once and drawn again from what was kept must come out exactly as Qt draws it
// itself, on any background, in any of the window's fonts, the first time and every time after.
TEST_F(TextTest, DrawsTheSamePixelsAsQtsOwnTextDrawingEveryTime) {
    auto paintBackground = [](QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 5 % 256, y * 7 % 256, (x * y) % 256));
    };
    auto qtFont = [](const FontSpec& spec) {
        QFont f(QString::fromStdString(spec.face));
        f.setPixelSize(spec.pixelSize);
        f.setWeight(QFont::Weight(spec.weight));
        f.setUnderline(spec.underline);
        f.setStyleStrategy(QFont::PreferAntialias);
        f.setKerning(false);
        return f;
    };
    struct Case {
        const char* text;
        FontSpec font;
        Color colour;
        TextAnchor how;
    };
    const Case cases[] = {
        {"12", FontSpec::fromPoints(22, 700), rgb(255, 255, 255), TextAnchor::CentreBaseline},
        {"12", FontSpec::fromPoints(10, 700), rgb(255, 255, 255), TextAnchor::CentreBaseline},
        {"MPH", FontSpec::fromPoints(7, 700), rgb(20, 40, 60), TextAnchor::CentreBaseline},
        {"Feels like 68°F", FontSpec::fromPoints(8, 700), rgb(250, 200, 0),
         TextAnchor::LeftBaseline},
        {"10:41:07 AM", FontSpec::fromPoints(9, 700), rgb(0, 0, 0), TextAnchor::CentreBaseline},
        {"1,500,000 downloads", FontSpec::fromPoints(7), rgb(200, 0, 0), TextAnchor::RightBaseline},
        {"Tell a friend", FontSpec::fromPoints(7, 400, true), rgb(255, 255, 255),
         TextAnchor::LeftBaseline},
        {"Øresund – Zürich", FontSpec::fromPoints(11), rgb(90, 255, 90), TextAnchor::LeftTop},
        {"N 12 ", FontSpec::fromPoints(10, 700), rgb(255, 255, 255), TextAnchor::RightBaseline},
        {"AVA Wave", FontSpec::fromPoints(20, 700), rgb(0, 0, 255), TextAnchor::CentreBaseline},
    };
    QImage background(300, 100, QImage::Format_RGB32);
    paintBackground(background);
    for (int round = 0; round < 2; ++round) {
        for (const Case& k : cases) {
            const QFont font = qtFont(k.font);
            const QFontMetrics metrics(font);
            int x = 150, y = 50;
            const int width = metrics.horizontalAdvance(QString::fromUtf8(k.text));
            EXPECT_EQ(canvas.measureText(k.text, k.font).width, width) << k.text;
            if (k.how == TextAnchor::CentreBaseline)
                x -= width / 2;
            else if (k.how == TextAnchor::RightBaseline)
                x -= width;
            else if (k.how == TextAnchor::LeftTop)
                y += metrics.ascent();
            QImage expected = background.copy();
            {
                QPainter painter(&expected);
                painter.setFont(font);
                painter.setPen(QColor(redOf(k.colour), greenOf(k.colour), blueOf(k.colour)));
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                painter.drawText(QPoint(x, y), QString::fromUtf8(k.text));
            }
            for (int row = 0; row < 100; ++row)
                std::memcpy(canvas.row(row), background.constScanLine(row), 300 * 4);
            canvas.drawText({150, 50}, k.text, k.font, k.colour, k.how);
            int differing = 0;
            for (int row = 0; row < 100; ++row)
                for (int col = 0; col < 300; ++col)
                    differing +=
                        (canvas.row(row)[col] | 0xFF000000u) !=
                        (reinterpret_cast<const uint32_t*>(expected.constScanLine(row))[col] |
                         0xFF000000u);
            EXPECT_EQ(differing, 0)
                << k.text << " at " << k.font.pixelSize << " px, round " << round;
        }
    }
}

// Text on a canvas of twice the density lands where it does at the plain density and is drawn
// with its own detail: no enlargement of the plain text (where each unit is one colour) looks
// like it.
TEST_F(TextTest, AtTwiceTheDensityTextLandsInPlaceWithDetailOfItsOwn) {
    const FontSpec font = FontSpec::fromPoints(9);
    canvas.drawText({20, 40}, "Humidity 53% Wind W 8", font, kWhite);
    const Rect plain = inkBounds(canvas, kBlack);
    qt::QtCanvas sharp(300, 100, kBlack, 2);
    sharp.drawText({20, 40}, "Humidity 53% Wind W 8", font, kWhite);
    const Rect units = inkBounds(sharp, kBlack);
    EXPECT_LE(std::abs(units.left - plain.left), 1);
    EXPECT_LE(std::abs(units.right - plain.right), 1);
    EXPECT_LE(std::abs(units.top - plain.top), 1);
    EXPECT_LE(std::abs(units.bottom - plain.bottom), 1);
    // Units whose four device pixels differ: the glyphs' own edges inside a unit.
    int inked = 0, detailed = 0;
    for (int y = units.top; y < units.bottom; ++y)
        for (int x = units.left; x < units.right; ++x) {
            const uint32_t a = sharp.row(2 * y)[2 * x], b = sharp.row(2 * y)[2 * x + 1];
            const uint32_t c = sharp.row(2 * y + 1)[2 * x], d = sharp.row(2 * y + 1)[2 * x + 1];
            if (((a | b | c | d) & 0xFFFFFF) == 0)
                continue;
            ++inked;
            detailed += !(a == b && b == c && c == d);
        }
    ASSERT_GT(inked, 100);
    EXPECT_GT(detailed * 2, inked) << detailed << " of " << inked;
}

TEST_F(TextTest, FixedAdvancesPlaceEachCharacter) {
    const FontSpec font{.face = "Arial", .pixelSize = 19, .weight = 700};
    const int advances[] = {12, 12, 6};
    canvas.drawText({0, 0}, "111", font, kWhite, TextAnchor::LeftTop, advances);
    // Each "1" is narrow; its ink starts one advance after the previous one.
    std::vector<int> starts;
    bool inside = false;
    for (int x = 0; x < 60; ++x) {
        bool any = false;
        for (int y = 0; y < 30; ++y)
            any = any || canvas.pixel(x, y) != kBlack;
        if (any && !inside)
            starts.push_back(x);
        inside = any;
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1] - starts[0], 12);
    EXPECT_EQ(starts[2] - starts[1], 12);
}

} // namespace
