// The temperature icon as real pixels, drawn by the Qt desktop's canvas (offscreen).
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDesktop.h"
#include "ui/tray/TemperatureIcon.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::Color;

struct Glyph {
    const char* character;
    int x;
};

struct IconCase {
    int t;
    bool large;
    Color textColour; // expected
    std::vector<Glyph> glyphs;
};

class TemperatureIconGuiTest : public ::testing::TestWithParam<IconCase> {
protected:
    TemperatureIconGuiTest() {
        static int argc = 0;
        desktop = platform::qt::createQtDesktop(argc, nullptr, loop);
    }

    platform::SystemClock clock;
    platform::EventLoop loop{clock};
    std::unique_ptr<platform::Desktop> desktop;
};

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kKey = 0x969696;

TEST_P(TemperatureIconGuiTest, CharactersSitAtTheirPlacesOnTheKeyColour) {
    const IconCase& c = GetParam();
    const auto icon = ui::tray::BuildTemperatureIcon(*desktop, c.t, kWhite, c.large);
    ASSERT_TRUE(icon);
    const int size = c.large ? 48 : 32;
    ASSERT_EQ(icon->image->width(), size);
    ASSERT_EQ(icon->image->height(), size);

    // The same characters one by one at the stated places: Arial bold with a 19-pixel cell
    // (17-pixel em) on 32 × 32, a 28-pixel cell (25-pixel em) two pixels lower on 48 × 48.
    auto expected = desktop->createCanvas({size, size});
    expected->fillRect(expected->bounds(), kKey);
    platform::FontSpec font;
    font.pixelSize = c.large ? 25 : 17;
    font.weight = 700;
    for (const Glyph& g : c.glyphs)
        expected->drawText({g.x, c.large ? 2 : 0}, g.character, font, c.textColour,
                           platform::TextAnchor::LeftTop);

    // The text's own pixels as drawn alone; around them a one-pixel outline, dark around these
    // light digits, and the key colour elsewhere.
    const auto inkAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && expected->pixel(x, y) != kKey;
    };
    int textPixels = 0, outlinePixels = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color px = icon->image->pixel(x, y);
            if (inkAt(x, y)) {
                ASSERT_EQ(px, expected->pixel(x, y)) << c.t << " at " << x << "," << y;
            } else {
                bool touches = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        touches |= inkAt(x + dx, y + dy);
                ASSERT_EQ(px, touches ? ui::tray::OutlineFor(c.textColour) : kKey)
                    << c.t << " at " << x << "," << y;
                outlinePixels += touches;
            }
            // See-through exactly where the key colour remains.
            ASSERT_EQ(icon->mask->pixel(x, y) != 0, px == kKey) << x << "," << y;
            textPixels += px == c.textColour;
        }
    EXPECT_GT(textPixels, 20) << "solid strokes in the text colour";
    EXPECT_GT(outlinePixels, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Temperatures, TemperatureIconGuiTest,
    ::testing::Values(IconCase{72, false, kWhite, {{"7", -1}, {"2", 11}, {"°", 23}}},
                      IconCase{-5, false, kWhite, {{"-", -1}, {"5", 11}, {"°", 23}}},
                      // Three characters: narrow spacing and no degree sign.
                      IconCase{-12, false, kWhite, {{"-", -1}, {"1", 7}, {"2", 19}}},
                      IconCase{104, false, 0x0000FF, {{"1", -1}, {"0", 7}, {"4", 19}}},
                      IconCase{72, true, kWhite, {{"7", -1}, {"2", 18}, {"°", 36}}},
                      IconCase{-12, true, kWhite, {{"-", -1}, {"1", 13}, {"2", 31}}}));

// The icon over a light and a dark tray panel, through its mask, as the tray host shows it.
std::unique_ptr<platform::Canvas> OnPanel(platform::Desktop& desktop,
                                          const ui::tray::TrayImage& icon, Color panel) {
    auto shown = desktop.createCanvas({icon.image->width(), icon.image->height()});
    for (int y = 0; y < shown->height(); ++y)
        for (int x = 0; x < shown->width(); ++x)
            shown->setPixel(x, y, icon.mask->pixel(x, y) != 0 ? panel : icon.image->pixel(x, y));
    return shown;
}

int Luma(Color c) {
    return (299 * static_cast<int>(c & 0xFF) + 587 * static_cast<int>((c >> 8) & 0xFF) +
            114 * static_cast<int>((c >> 16) & 0xFF)) /
           1000;
}

// Readable means strokes that stand out from the panel by brightness: every colour a user may
// choose, on a light panel (light grey) and on a dark one, gets a good number of pixels at least
// 100 levels of luma away from the panel. The pictures go to test-artifacts/ for a look.
TEST_F(TemperatureIconGuiTest, DigitsStandOutOnLightAndDarkPanelsInEveryColour) {
    const Color panels[] = {0xDCDCDC, 0x202020};
    const std::pair<const char*, Color> colours[] = {
        {"white", 0xFFFFFF},  {"black", 0x000000}, {"red", 0x0000FF},        {"blue", 0xFF0000},
        {"yellow", 0x00FFFF}, {"grey", 0x969696},  {"light grey", 0xDCDCDC}, {"navy", 0x401010},
    };
    const int size = 32;
    QImage sheet(size * static_cast<int>(std::size(colours)), size * 2, QImage::Format_RGB32);
    int column = 0;
    for (const auto& [name, colour] : colours) {
        const auto icon = ui::tray::BuildTemperatureIcon(*desktop, 72, colour, false);
        ASSERT_TRUE(icon);
        for (int row = 0; row < 2; ++row) {
            const Color panel = panels[row];
            const auto shown = OnPanel(*desktop, *icon, panel);
            int standOut = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const Color px = shown->pixel(x, y);
                    standOut += std::abs(Luma(px) - Luma(panel)) >= 100;
                    sheet.setPixel(column * size + x, row * size + y,
                                   qRgb(px & 0xFF, (px >> 8) & 0xFF, (px >> 16) & 0xFF));
                }
            EXPECT_GE(standOut, 60)
                << name << " on " << (row == 0 ? "a light" : "a dark") << " panel";
        }
        ++column;
    }
    std::filesystem::create_directories(NIMBOLT_ARTIFACT_DIR);
    sheet.scaled(sheet.size() * 4).save(NIMBOLT_ARTIFACT_DIR "/tray-digits-on-panels.png");
}

TEST_F(TemperatureIconGuiTest, TheDegreeSignIsUpAndSmall) {
    // Ink right of the second digit (its outline aside): only the degree ring, in the upper
    // half.
    const auto icon = ui::tray::BuildTemperatureIcon(*desktop, 72, kWhite, false);
    ASSERT_TRUE(icon);
    int upper = 0, lower = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 24; x < 32; ++x)
            if (const Color px = icon->image->pixel(x, y);
                px != kKey && px != ui::tray::OutlineFor(kWhite)) // the text's ink
                (y < 10 ? upper : lower)++;
    EXPECT_GT(upper, 4);
    EXPECT_EQ(lower, 0);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    auto app = platform::qt::startApplication(argc, argv);
    return RUN_ALL_TESTS();
}
